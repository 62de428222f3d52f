// The program as a new user starts it: the README's run command on a fresh program folder, offscreen.
#include "TestEnv.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <sys/stat.h>

namespace {

struct Corrida {
    bool abierta = false;  // still running, its main window open, when the login line came
    QString salida;
};

// Runs the README's command until the program says who logged in, then closes it (the window stays open until the
// operator closes it).
Corrida corre(const QString& home, const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("UNIDARIOS_BIN", UNIDARIOS_BIN);
    env.insert("UNIDARIOS_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", QStringList{QString(UNIDARIOS_SOURCE_DIR) + "/scripts/run.sh"} + argumentos);
    Corrida c;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 120000 && !c.salida.contains("Sesión iniciada")) {
        if (!p.waitForReadyRead(1000) && p.state() == QProcess::NotRunning) break;
        c.salida += QString::fromUtf8(p.readAll());
    }
    // Given a moment, a program that ended by itself would be seen here.
    p.waitForFinished(500);
    c.abierta = p.state() == QProcess::Running;
    p.kill();
    p.waitForFinished(10000);
    c.salida += QString::fromUtf8(p.readAll());
    return c;
}

}  // namespace

TEST_F(UnidariosTest, TheRunCommandOpensTheMainWindowOnTheDemoCompany) {
    const QString home = tempFile("nuevo");
    // The usual umask, which would leave new files readable by everyone.
    const mode_t umaskAntes = ::umask(022);
    const Corrida c = corre(home, {});
    ::umask(umaskAntes);
    EXPECT_TRUE(c.abierta) << c.salida.toStdString();
    EXPECT_TRUE(c.salida.contains("Sesión iniciada: usuario OPERADOR en la base EMPRESA")) << c.salida.toStdString();
    EXPECT_TRUE(QFile::exists(home + "/EMPRESA.db"));
    EXPECT_TRUE(QFile::exists(home + "/consultas.qmb"));
    QFile bases(home + "/BASES.TXT");
    ASSERT_TRUE(bases.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bases.readAll().startsWith("EMPRESA / (EMBEBIDO),EMPRESA,EMPRESA,"));
    // Everything the run wrote in its folder is the user's alone: files 0600, folders 0700.
    int revisados = 0;
    for (QDirIterator it(home, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString ruta = it.next();
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(ruta).constData(), &st), 0) << ruta.toStdString();
        EXPECT_EQ(st.st_mode & 0777, S_ISDIR(st.st_mode) ? 0700u : 0600u) << ruta.toStdString();
        ++revisados;
    }
    EXPECT_TRUE(QFileInfo::exists(home + "/.creando.lock"));
    EXPECT_GT(revisados, 3);

    // A string of its own replaces the demo's: the database's own name as user passes as the suite allows.
    const Corrida d = corre(home, {" ; @server=(embebido); @dbname=EMPRESA; @usuario=EMPRESA; @Password=; @Caja=1;"});
    EXPECT_TRUE(d.abierta) << d.salida.toStdString();
    EXPECT_TRUE(d.salida.contains("usuario EMPRESA")) << d.salida.toStdString();
}

// Runs the run command offscreen on a new program folder, the program told to end once its first window is up.
struct CorridaRun {
    bool termino = false;
    QProcess::ExitStatus estado = QProcess::NormalExit;
    int codigo = -1;
    QString salida;
};
static CorridaRun correRunSh(const QString& home, const QStringList& argumentos = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("UNIDARIOS_BIN", UNIDARIOS_BIN);
    env.insert("UNIDARIOS_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("UNIDARIOS_SALIR_AL_MOSTRAR", "1");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", QStringList{QString(UNIDARIOS_SOURCE_DIR) + "/scripts/run.sh"} + argumentos);
    CorridaRun r;
    r.termino = p.waitForFinished(120000);
    r.salida = QString::fromUtf8(p.readAll());
    if (!r.termino) {
        p.kill();
        p.waitForFinished(10000);
    }
    r.estado = p.exitStatus();
    r.codigo = p.exitCode();
    return r;
}

// The fresh-machine check starts the run command so that the program ends once its main window is up.
TEST_F(UnidariosTest, TheRunCommandCanEndOnceTheMainWindowIsShown) {
    const CorridaRun r = correRunSh(tempFile("nuevo"));
    ASSERT_TRUE(r.termino) << r.salida.toStdString();
    EXPECT_EQ(r.estado, QProcess::NormalExit);
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains("Sesión iniciada: usuario OPERADOR en la base EMPRESA")) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains("Ventana principal mostrada")) << r.salida.toStdString();
}

// The switch --titulos-copiadores opens the copy-book titles form alone: the run command passes it on with the demo
// company's string, the form's Load logs in, and the program ends once the form is up.
TEST_F(UnidariosTest, TheRunCommandOpensTheCopyBookTitlesFormAloneWithItsSwitch) {
    const CorridaRun r = correRunSh(tempFile("nuevo"), {"--titulos-copiadores"});
    ASSERT_TRUE(r.termino) << r.salida.toStdString();
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains("Sesión iniciada: usuario OPERADOR en la base EMPRESA")) << r.salida.toStdString();
    EXPECT_TRUE(r.salida.contains("Ventana principal mostrada (Titulos Copiadores)")) << r.salida.toStdString();
    EXPECT_TRUE(QFile::exists(tempFile("nuevo") + "/reports/RP_QZ030.rpt"));
}

// Without a display the program says so in a line and ends with an error, before Qt would abort.
TEST_F(UnidariosTest, WithoutADisplayTheProgramSaysSoAndEnds) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
    const QString home = tempFile("nuevo");
    env.insert("UNIDARIOS_HOME", home);
    p.setProcessEnvironment(env);
    p.start(UNIDARIOS_BIN, QStringList{});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("unidarios: no hay pantalla"));
    EXPECT_FALSE(QFile::exists(home));  // nothing was set up for a window that can not open
}
