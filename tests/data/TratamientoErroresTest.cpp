// The two error reports (the data-access object's and the common one), their dialog, the QMERR.LOG line and the
// answer protocol.
#include "BaseDemoTest.h"

#include "data/AvisoError.h"
#include "platform/vb/App.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace {

// Checks how a pending error reaches the operator and the log. Each test queues the operator's
// answers first, then triggers a report, and compares the dialog texts and the returned button
// with the log lines read back through `lee` and `lineas`. The answers are used up in the order
// they were queued, so that order decides which report gets which button. One fixture works on the
// demo database and its log in the program folder; the other exercises the common report, the
// permissions of the folders and files it makes, and links planted where a log should be.
QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The log's lines (CR LF ended) after checking each begins with a time stamp between `desde` and `hasta`; what
// follows the stamp is returned as bytes.
QList<QByteArray> lineas(const QByteArray& log, const QDateTime& desde, const QDateTime& hasta) {
    // Splitting at LF leaves the CR on each line and one empty piece after the last CR LF, which
    // is why empty pieces are skipped.
    QList<QByteArray> r;
    EXPECT_TRUE(log.endsWith("\r\n"));
    for (QByteArray l : log.split('\n')) {
        if (l.isEmpty()) continue;
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
        // The stamp "MM-dd-yyyy hh:mm:ss" takes exactly 19 characters: 10 for the date, a blank
        // and 8 for the time.
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(l.left(19)), "MM-dd-yyyy hh:mm:ss");
        // The stamp has whole seconds only, so a line written at 10:00:00.900 reads 10:00:00 and
        // may seem older than a `desde` of 10:00:00.700; hence the second of slack. `hasta` needs
        // none, since dropping the fraction only moves a stamp back.
        EXPECT_TRUE(t.isValid() && t >= desde.addSecs(-1) && t <= hasta) << l.toStdString();
        r.append(l.mid(19));
    }
    return r;
}

class TratamientoErroresTest : public BaseDemoTest {
protected:
    QString logDatos() const { return programFolder() + "/QMERR.LOG"; }
};

TEST_F(TratamientoErroresTest, FailingOpenAnsweredRetryIgnoreAbort) {
    // Taken before the first report, because it is the lower limit for the stamps of all three log
    // lines.
    const QDateTime desde = QDateTime::currentDateTime();
    const QString mensaje =
        "Ha ocurrido el Siguiente Error (-2147217865) El nombre de objeto 'TA_NO_EXISTE' no es válido.";
    // Retry makes the open fail a second time, and that second failure consumes the Ignore.
    op.answer(ui::vbRetry, mensaje).answer(ui::vbIgnore, mensaje);
    ado::Recordset rs;
    gDB().AbrirRecordset("SELECT * FROM TA_NO_EXISTE", rs);
    ASSERT_EQ(op.prompts().size(), 2) << "Retry ran the open again";
    EXPECT_EQ(rs.State(), ado::adStateClosed) << "Ignore went on past the open";

    op.answer(ui::vbAbort, mensaje);
    // The prompt count is cumulative: Abort adds one to the two above, with no further attempt at
    // the open.
    gDB().AbrirRecordset("SELECT * FROM TA_NO_EXISTE", rs);
    ASSERT_EQ(op.prompts().size(), 3);
    for (const ui::Prompt& p : op.prompts()) {
        EXPECT_EQ(p.text, mensaje);
        EXPECT_EQ(p.title, "SQLite - AbrirRecordset Aviso al operador!!! - 5 ");
        EXPECT_EQ(p.buttons, ui::vbAbortRetryIgnore + ui::vbCritical);
    }

    // CP1252 bytes: "á" is E1, "ó" F3.
    const QByteArray cuerpo =
        " Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error (-2147217865) El "
        "nombre de objeto 'TA_NO_EXISTE' no es v\xe1lido. Respondi\xf3 : ";
    const QList<QByteArray> l = lineas(lee(logDatos()), desde, QDateTime::currentDateTime());
    // Every answer leaves its own line, the Retry included, and the lines differ only in the word
    // for the button.
    EXPECT_EQ(l, QList<QByteArray>({cuerpo + "Reintentar", cuerpo + "Ignorar", cuerpo + "Abortar"}));
}

TEST_F(TratamientoErroresTest, DataAccessReportDetails) {
    DB_Dll& db = gDB();
    // No answer is queued here: an empty error returns 0 without asking.
    EXPECT_EQ(db.TratamientoErrores(vb::Error()), 0);
    EXPECT_FALSE(QFile::exists(logDatos())) << "no error pending: nothing shown, nothing written";

    const QDateTime desde = QDateTime::currentDateTime();
    op.answer(ui::vbNo);
    // The description comes back trimmed in both the dialog and the log, and the 4 is handed on as
    // the dialog's buttons. With no routine name the title loses its " - name" part, and the log
    // line keeps two blanks after "Rutina:".
    EXPECT_EQ(db.TratamientoErrores(vb::Error(-2147467259, "  Falla general  ", "Proveedor"), 4), ui::vbNo);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "Proveedor Aviso al operador!!! - 5 ");
    EXPECT_EQ(op.prompts()[0].text, "Ha ocurrido el Siguiente Error (-2147467259) Falla general");
    EXPECT_EQ(op.prompts()[0].buttons, 4);
    EXPECT_EQ(lineas(lee(logDatos()), desde, QDateTime::currentDateTime()),
              QList<QByteArray>({" Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147467259) Falla general "
                                 "Respondi\xf3 : No"}));

    // The log moved by ArchivoErrores; an unwritable one costs only the line.
    const QString otro = tempFile("errores.txt");
    db.setArchivoErrores(vb::Variant(otro));
    EXPECT_EQ(db.ArchivoErrores().stringValue(), otro);
    // Two answers for two reports: Ignore goes to the one logged in the new file, Retry to the one
    // whose log can't be opened.
    op.answer(ui::vbIgnore).answer(ui::vbRetry);
    EXPECT_EQ(db.TratamientoErrores(vb::Error(13, "Type mismatch", "unidarios"), 18, "Cfg"), ui::vbIgnore);
    EXPECT_TRUE(
        lee(otro).contains(" Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (13) Type mismatch "
                           "Respondi\xf3 : Ignorar\r\n"));
    // The folder "no/existe" is missing, so the log can't be created there; the operator must
    // still be asked and the answer returned.
    db.setArchivoErrores(vb::Variant(tempFile("no/existe/QMERR.LOG")));
    EXPECT_EQ(db.TratamientoErrores(vb::Error(5, "x", "y")), ui::vbRetry);
}

class AvisoErrorTest : public UnidariosTest {
protected:
    void SetUp() override {
        UnidariosTest::SetUp();
        // TEMP belongs to the whole process, so the value is kept here and put back in `TearDown`;
        // otherwise the change made by a test would reach the ones run after it.
        temp_ = qgetenv("TEMP");
    }
    void TearDown() override {
        qputenv("TEMP", temp_);
        UnidariosTest::TearDown();
    }
    static int modo(const QString& ruta) {
        // `lstat` describes a link itself and not its target. The mask drops the file type bits,
        // so a private regular file, 0100600, gives 0600; a missing path gives -1, which no mode
        // can equal.
        struct stat st {};
        return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    }
    QByteArray temp_;
};

TEST_F(AvisoErrorTest, WritesIntoTheProgramFoldersPrivateLogFolder) {
    // A program folder made on first use is private, and so are the files seeded into it.
    vb::App::setPath(tempFile("nuevo/unidarios"));
    EXPECT_EQ(modo(programFolder()), 0700);
    // Both missing levels of the path have to be private, not just the last one.
    EXPECT_EQ(modo(tempFile("nuevo")), 0700);
    EXPECT_EQ(modo(programFolder() + "/schema"), 0700);
    EXPECT_EQ(modo(programFolder() + "/schema/100_datos.sql"), 0600);
    // A shared temporary folder is never used, whatever TEMP says.
    QDir().mkpath(tempFile("temp"));
    // The folder exists and TEMP names it, so a log could really be written there; the last check
    // of the test shows that none was.
    qputenv("TEMP", tempFile("temp").toUtf8());
    const QString log = programFolder() + "/log/QMERR.LOG";

    // Unlike the data-access object's report, this one creates its log even with no error pending,
    // though it writes no line and asks nothing.
    EXPECT_EQ(AvisoError(vb::Error()), 0);
    EXPECT_TRUE(QFile::exists(log)) << "created empty";
    EXPECT_TRUE(lee(log).isEmpty());
    EXPECT_TRUE(op.prompts().isEmpty());
    EXPECT_EQ(modo(programFolder() + "/log"), 0700);
    EXPECT_EQ(modo(log), 0600);

    const QDateTime desde = QDateTime::currentDateTime();
    op.answer(ui::vbRetry).answer(ui::vbCancel);
    EXPECT_EQ(AvisoError(vb::Error(53, "File not found", "unidarios"), 18, "Actualizar Datos"), ui::vbRetry);
    // The common report's title ends in 2 where the data-access object's ends in 5; the rest is
    // put together the same way.
    EXPECT_EQ(op.prompts()[0].title, "unidarios - Actualizar Datos Aviso al operador!!! - 2 ");
    EXPECT_EQ(op.prompts()[0].buttons, 18);
    // A statement quoted in the description keeps its password out of the log.
    EXPECT_EQ(AvisoError(vb::Error(8152, "UPDATE TA_USUARIOS SET Password = 'Secreta1' WHERE Nombre = 'juan'",
                                   "SQLite")),
              ui::vbCancel);
    EXPECT_EQ(op.prompts()[1].title, "SQLite Aviso al operador!!! - 2 ");
    // Only the quoted value after Password is masked, and the user name stays readable. The log
    // was empty before these two reports, so the whole file must be these two lines.
    EXPECT_EQ(lineas(lee(log), desde, QDateTime::currentDateTime()),
              QList<QByteArray>({" Rutina: - Actualizar Datos Mensaje Ha ocurrido el Siguiente Error (53) File not "
                                 "found Respondi\xf3 : Reintentar",
                                 " Rutina:  Mensaje Ha ocurrido el Siguiente Error (8152) UPDATE TA_USUARIOS SET "
                                 "Password = '****' WHERE Nombre = 'juan' Respondi\xf3 : Cancelar"}));
    EXPECT_FALSE(QDir(tempFile("temp")).exists("QMERR.LOG"));
}

TEST_F(AvisoErrorTest, ALinkInPlaceOfTheLogIsNotFollowed) {
    // The folder has to exist beforehand, or the link could not be created in it.
    QDir().mkpath(programFolder() + "/log");
    const QString ajeno = tempFile("ajeno.txt");
    QFile f(ajeno);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("intacto");
    f.close();
    ASSERT_TRUE(QFile::link(ajeno, programFolder() + "/log/QMERR.LOG"));
    op.answer(ui::vbIgnore);
    EXPECT_EQ(AvisoError(vb::Error(5, "x", "unidarios")), ui::vbIgnore);
    // The target must keep its exact bytes: a report appended through the link would make it
    // longer, and a truncating open would empty it. The operator still gets the dialog and the
    // answer is returned.
    EXPECT_EQ(lee(ajeno), "intacto");
    // The data-access object's log, wherever ArchivoErrores puts it, is opened the same way.
    ASSERT_TRUE(QFile::link(ajeno, tempFile("enlace.LOG")));
    gDB().setArchivoErrores(vb::Variant(tempFile("enlace.LOG")));
    op.answer(ui::vbIgnore);
    // The answer must come back here too, although the log's path is a link.
    EXPECT_EQ(gDB().TratamientoErrores(vb::Error(5, "x", "unidarios")), ui::vbIgnore);
    gDB().setArchivoErrores(vb::Variant(QString()));
    EXPECT_EQ(lee(ajeno), "intacto");
}

}  // namespace
