// The two error reports (the data-access object's and the common one), their dialog, the QMERR.LOG line and the
// answer protocol.
#include "BaseDemoTest.h"

#include "data/AvisoError.h"
#include "platform/vb/App.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The log's lines (CR LF ended) after checking each begins with a time stamp between `desde` and `hasta`; what
// follows the stamp is returned as bytes.
QList<QByteArray> lineas(const QByteArray& log, const QDateTime& desde, const QDateTime& hasta) {
    QList<QByteArray> r;
    EXPECT_TRUE(log.endsWith("\r\n"));
    for (QByteArray l : log.split('\n')) {
        if (l.isEmpty()) continue;
        EXPECT_TRUE(l.endsWith('\r'));
        l.chop(1);
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(l.left(19)), "MM-dd-yyyy hh:mm:ss");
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
    const QDateTime desde = QDateTime::currentDateTime();
    const QString mensaje =
        "Ha ocurrido el Siguiente Error (-2147217865) El nombre de objeto 'TA_NO_EXISTE' no es válido.";
    op.answer(ui::vbRetry, mensaje).answer(ui::vbIgnore, mensaje);
    ado::Recordset rs;
    gDB().AbrirRecordset("SELECT * FROM TA_NO_EXISTE", rs);
    ASSERT_EQ(op.prompts().size(), 2) << "Retry ran the open again";
    EXPECT_EQ(rs.State(), ado::adStateClosed) << "Ignore went on past the open";

    op.answer(ui::vbAbort, mensaje);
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
    EXPECT_EQ(l, QList<QByteArray>({cuerpo + "Reintentar", cuerpo + "Ignorar", cuerpo + "Abortar"}));
}

TEST_F(TratamientoErroresTest, DataAccessReportDetails) {
    DB_Dll& db = gDB();
    EXPECT_EQ(db.TratamientoErrores(vb::Error()), 0);
    EXPECT_FALSE(QFile::exists(logDatos())) << "no error pending: nothing shown, nothing written";

    const QDateTime desde = QDateTime::currentDateTime();
    op.answer(ui::vbNo);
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
    op.answer(ui::vbIgnore).answer(ui::vbRetry);
    EXPECT_EQ(db.TratamientoErrores(vb::Error(13, "Type mismatch", "unidarios"), 18, "Cfg"), ui::vbIgnore);
    EXPECT_TRUE(
        lee(otro).contains(" Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (13) Type mismatch "
                           "Respondi\xf3 : Ignorar\r\n"));
    db.setArchivoErrores(vb::Variant(tempFile("no/existe/QMERR.LOG")));
    EXPECT_EQ(db.TratamientoErrores(vb::Error(5, "x", "y")), ui::vbRetry);
}

class AvisoErrorTest : public UnidariosTest {
protected:
    void SetUp() override {
        UnidariosTest::SetUp();
        temp_ = qgetenv("TEMP");
        tmp_ = qgetenv("TMP");
    }
    void TearDown() override {
        qputenv("TEMP", temp_);
        qputenv("TMP", tmp_);
        UnidariosTest::TearDown();
    }
    QByteArray temp_, tmp_;
};

TEST_F(AvisoErrorTest, WritesIntoTheTemporaryFolder) {
    QDir().mkpath(tempFile("temp"));
    QDir().mkpath(tempFile("tmp"));
    qputenv("TEMP", (" " + tempFile("temp") + " ").toUtf8());
    qputenv("TMP", tempFile("tmp").toUtf8());

    EXPECT_EQ(AvisoError(vb::Error()), 0);
    EXPECT_TRUE(QFile::exists(tempFile("temp/QMERR.LOG"))) << "created empty";
    EXPECT_TRUE(lee(tempFile("temp/QMERR.LOG")).isEmpty());
    EXPECT_TRUE(op.prompts().isEmpty());

    const QDateTime desde = QDateTime::currentDateTime();
    op.answer(ui::vbRetry).answer(ui::vbCancel);
    EXPECT_EQ(AvisoError(vb::Error(53, "File not found", "unidarios"), 18, "Actualizar Datos"), ui::vbRetry);
    EXPECT_EQ(op.prompts()[0].title, "unidarios - Actualizar Datos Aviso al operador!!! - 2 ");
    EXPECT_EQ(op.prompts()[0].buttons, 18);
    EXPECT_EQ(lineas(lee(tempFile("temp/QMERR.LOG")), desde, QDateTime::currentDateTime()),
              QList<QByteArray>({" Rutina: - Actualizar Datos Mensaje Ha ocurrido el Siguiente Error (53) File not "
                                 "found Respondi\xf3 : Reintentar"}));

    qputenv("TEMP", "");
    EXPECT_EQ(AvisoError(vb::Error(7, "Out of memory", "unidarios")), ui::vbCancel);
    EXPECT_EQ(op.prompts()[1].title, "unidarios Aviso al operador!!! - 2 ");
    EXPECT_TRUE(lee(tempFile("tmp/QMERR.LOG")).endsWith("Respondi\xf3 : Cancelar\r\n"));
}

}  // namespace
