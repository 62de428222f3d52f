// Sibling programs: started with their path and the run's parameter string as one argument (a test program
// records what it received), the three command forms, and the missing program. The desktop shortcut's launcher file.
#include "InicioTest.h"

#include "app/AccesoDirecto.h"
#include "app/Lanzador.h"
#include "app/ParametrosInicio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

// Starts real child processes and checks what reached them. The fixture points REGISTRO_ARGUMENTOS
// at a file in the test's folder; the launched copy of the recording program inherits the variable
// and writes its arguments there, and argumentos() waits for that file, reads it and deletes it.
// The globals filled in SetUp are the values MenuExes puts into the parameter string. The shortcut
// tests read Exec lines back through ArgumentosExec, which undoes the quoting done by
// LineaExecEscritorio.
class LanzadorTest : public InicioTest {
protected:
    void SetUp() override {
        InicioTest::SetUp();
        registro = tempFile("argumentos.txt");
        qputenv("REGISTRO_ARGUMENTOS", registro.toLocal8Bit());
        DB_Dll& db = gDB();
        db.gServidor = "SRV01";
        db.gDBName = "EMPRESA";
        Globales& g = gGlobales();
        g.gUsuarioLogeado = "ana";
        // Holds an @, the character that also opens a key in the parameter string, and is
        // distinctive enough to search for in an error box.
        g.gPasswordUsuario = "cl@ve";
        g.gCaja = "2";
    }
    void TearDown() override {
        qunsetenv("REGISTRO_ARGUMENTOS");
        InicioTest::TearDown();
    }
    // A copy of the recording program under `nombre` in `carpeta`.
    static QString instala(const QString& carpeta, const QString& nombre) {
        QDir().mkpath(carpeta);
        const QString destino = carpeta + '/' + nombre;
        // QFile::copy keeps the execute permission but does not overwrite, so a name can be
        // installed once per folder.
        EXPECT_TRUE(QFile::copy(REGISTRA_ARGUMENTOS, destino));
        return destino;
    }
    QStringList argumentos() const {
        // The launch does not wait for the program, so poll for up to 20 seconds. The recorder
        // renames a finished file into place, so existing means complete. On a time-out the list
        // is empty and value(0) gives an empty string.
        QElapsedTimer t;
        t.start();
        while (!QFile::exists(registro) && t.elapsed() < 20000) QThread::msleep(20);
        QFile f(registro);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList l = QString::fromLocal8Bit(f.readAll()).split('\n');
        // Each argument ends in a newline, so the split leaves one empty item after the last.
        l.removeLast();
        // Without this the next call would read the previous launch's arguments at once.
        QFile::remove(registro);
        return l;
    }
    QString registro;
};

}  // namespace

TEST_F(LanzadorTest, TheProgramGetsThePathAndTheStringAsOneArgument) {
    const QString programa = instala(programFolder() + "/programas con blancos", "ASIENTOS");
    ini("Programas", "Carpeta", programFolder() + "/programas con blancos");

    int32_t tarea = 0;
    // The prefix is in small letters here and in capitals below: its case does not matter.
    MenuExes("shell:ASIENTOS", "00010000000123A", tarea);
    EXPECT_GT(tarea, 0);
    const QString esperado = ParametrosLanzador("SRV01", "EMPRESA", "ana", "cl@ve", "00010000000123A", "2");
    EXPECT_EQ(argumentos(), QStringList({programa, esperado}));

    // A path after the six-character prefix is taken as it is; a bare name from the folder, unshortened.
    const QString otro = instala(tempFile("otra"), "PLANILLA");
    MenuExes("SHELL:" + otro, "", tarea);
    EXPECT_EQ(argumentos().value(0), otro);
    MenuExes("ASIENTOS", "", tarea);
    EXPECT_EQ(argumentos().value(0), programa);

    // MenuExesNuevo drops the additional parameter up to its first blank, in the caller's variable too.
    QString adicional = "MA_CUENTAS 1.1.01 Caja";
    MenuExesNuevo("SHELL:ASIENTOS", adicional, tarea);
    EXPECT_EQ(adicional, "1.1.01 Caja");
    // Only the first word goes; the blank inside "1.1.01 Caja" survives the trip to the child.
    EXPECT_EQ(LeeParametrosInicio(argumentos().value(1)).ParametroAdicional, "1.1.01 Caja");
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(LanzadorTest, AMissingProgramIsReportedThenNotImplemented) {
    op.answer(ui::vbIgnore, "NO_EXISTE");
    op.answer(ui::vbOK, "Opcion no Implementada!");
    // Starts at -1 so that the 0 below proves MenuExes wrote it.
    int32_t tarea = -1;
    MenuExes("SHELL:NO_EXISTE", "", tarea);
    EXPECT_EQ(tarea, 0);
    ASSERT_EQ(op.prompts().size(), 2);
    EXPECT_TRUE(op.prompts()[0].title.contains("MenuExes"));
    EXPECT_FALSE(op.prompts()[0].text.contains("cl@ve"));  // the string carries the password: never shown
    EXPECT_EQ(op.prompts()[1].title, "Atención");

    op.answer(ui::vbAbort, "NO_EXISTE");  // leaving: no further message
    MenuExes("SHELL:NO_EXISTE", "", tarea);
    // The list keeps growing: two boxes from the first call plus one now. A fourth would be the
    // "no Implementada" notice.
    EXPECT_EQ(op.prompts().size(), 3);
}

namespace {

// The arguments of an Exec line, unquoted by the Desktop Entry rules (string escapes first, then the quoting).
QStringList ArgumentosExec(QString linea) {
    // Must come before the quoting pass: four backslashes in the file become two here, and the
    // quoted branch below turns those into one.
    linea.replace("\\\\", "\\");
    QStringList out;
    QString actual;
    // `hay` marks that an argument has begun even if it has no text, so "" yields an empty
    // argument while a run of blanks yields none.
    bool comillas = false, hay = false;
    for (int i = 0; i < linea.size(); ++i) {
        const QChar c = linea[i];
        // Tested before the quotes, so %% becomes % both inside and outside them.
        if (c == '%' && i + 1 < linea.size() && linea[i + 1] == '%') {
            actual += linea[++i];
            hay = true;
        } else if (comillas) {
            if (c == '\\' && i + 1 < linea.size()) actual += linea[++i];
            else if (c == '"') comillas = false;
            else actual += c;
        } else if (c == '"') {
            comillas = hay = true;
        } else if (c == ' ') {
            if (hay) out << actual;
            actual.clear();
            hay = false;
        } else {
            actual += c;
            hay = true;
        }
    }
    if (hay) out << actual;
    return out;
}

}  // namespace

TEST(AccesoDirecto, ExecArgumentsAreQuotedByTheDesktopEntryRules) {
    const QStringList casos[] = {
        {"/opt/uni darios/bin/unidarios", " ; @server=SRV; @dbname=EMP; @usuario=ana; @Password=; dors@ ;"},
        {"/usr/bin/x", "a\"b`c$d\\e 100%"},
        {"/usr/bin/plain", "simple"},
    };
    for (const QStringList& args : casos) EXPECT_EQ(ArgumentosExec(LineaExecEscritorio(args)), args);
    EXPECT_EQ(LineaExecEscritorio({"/usr/bin/plain", "simple"}), "/usr/bin/plain simple");
    // The backslash is doubled by the quoting and again by the string escape: one becomes four in
    // the file.
    EXPECT_EQ(LineaExecEscritorio({"/b", "a\\b"}), "/b \"a\\\\\\\\b\"");
}

TEST_F(LanzadorTest, TheShortcutIsALauncherFileOnTheDesktopMadeOnce) {
    const QString config = tempFile("config");
    const QString escritorio = tempFile("Mi Escritorio");
    QDir().mkpath(config);
    {
        QFile f(config + "/user-dirs.dirs");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("XDG_DESKTOP_DIR=\"" + escritorio + "\"\n").toLocal8Bit());
    }
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    // Stops here if the redirected setting is not honoured, before a launcher is written to some
    // other desktop.
    ASSERT_EQ(CarpetaEscritorio(), escritorio);

    op.answer(ui::vbOK, "Acceso directo creado correctamente en el escritorio.");
    CrearAccesoDirecto("SRV01:1433", "EMPRESA", "ana");
    QFile f(escritorio + "/unidarios.desktop");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lineas = QString::fromUtf8(f.readAll()).split('\n');
    EXPECT_EQ(lineas.value(0), "[Desktop Entry]");
    EXPECT_TRUE(lineas.contains("Type=Application"));
    EXPECT_TRUE(lineas.contains("Name=unidarios"));
    QString exec;
    for (const QString& l : lineas)
        if (l.startsWith("Exec=")) exec = l.mid(5);
    EXPECT_EQ(ArgumentosExec(exec),
              QStringList({QCoreApplication::applicationFilePath(), ParametrosAccesoDirecto("SRV01:1433", "EMPRESA", "ana")}));
    EXPECT_TRUE(f.permissions() & QFileDevice::ExeOwner);

    op.answer(ui::vbOK, "El acceso directo ya existe.");
    CrearAccesoDirecto("OTRO", "OTRA", "x");
    // Reopened to read from the start; the first call's content must still be there.
    f.close();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.readAll().contains("OTRA"));

    // A null value means the variable was unset, which differs from set but empty, so each is
    // restored in its own way.
    if (antes.isNull()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", antes);
}
