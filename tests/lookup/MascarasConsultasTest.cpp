// consultas.qmb: the default definitions written byte for byte, read back by the lookup's rules, appended after
// what a file holds; and the shared lookup object's construction from the configuration.
#include "Raised.h"
#include "FormTest.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/MascarasConsultas.h"
#include "platform/vb/Conversions.h"

#include <QFile>

namespace {

// Points the shared lookup object at a path in temporary storage, because GrabaMascarasConsultas
// takes no argument and writes wherever gRutaMascaraConsultas says. SetUp does not create the
// file, so a test that needs earlier content must write it before saving the defaults.
class MascarasTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        ruta = tempFile("consultas.qmb");
        gConsulta().gRutaMascaraConsultas = ruta;
    }
    // A file that cannot be opened reads as empty, so the size assertions fail before any offset
    // is examined.
    QByteArray bytes() const {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString ruta;
};

}  // namespace

TEST_F(MascarasTest, AMissingFileGetsElevenRecordsOf1202Bytes) {
    GrabaMascarasConsultas();
    const QByteArray b = bytes();
    ASSERT_EQ(b.size(), 13222);
    // Each record is 100 bytes of title, 100 of table, 500 of fields and 500 of condition, then CR
    // LF: record k starts at k * 1202, its condition at +700 and its line end at +1200. The
    // defaults leave the condition blank.
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(b.mid(k * 1202 + 1200, 2), QByteArray("\r\n")) << k;
        EXPECT_EQ(b.mid(k * 1202 + 700, 500), QByteArray(500, ' ')) << k;
    }
    EXPECT_EQ(b.left(100), QByteArray("ARTICULOS").leftJustified(100, ' '));
    EXPECT_EQ(b.mid(100, 100), QByteArray("V_MA_ARTICULOS").leftJustified(100, ' '));
    EXPECT_EQ(b.mid(200, 500), QByteArray("|DESCRIPCION|IDARTICULO|").leftJustified(500, ' '));

    const QList<MascaraConsulta> filas = LeeMascarasConsultas(ruta);
    ASSERT_EQ(filas.size(), 11);
    const char* tablas[] = {"V_MA_ARTICULOS",  "VT_CLIENTES",        "VT_PROVEEDORES",      "MA_CONTACTOS",
                            "V_TA_VENDEDORES", "V_TA_TECNICOS",      "V_MA_MANTENIMIENTOS", "MA_CUENTAS",
                            "V_TA_Tareas",     "V_TA_UnidadNegocio", "V_TA_DEPOSITO"};
    // Trimmed here because the stored columns are padded to a fixed width; the order is that of
    // the records in the file.
    for (int k = 0; k < 11; ++k) EXPECT_EQ(filas[k].Tabla.trimmed(), tablas[k]) << k;
    EXPECT_EQ(filas[8].Titulo.trimmed(), "TAREAS");
    EXPECT_EQ(filas[8].Campos.trimmed(), "|Descripcion|IdTarea|");
    EXPECT_EQ(filas[9].Titulo.trimmed(), "UnidadNegocio");
}

TEST_F(MascarasTest, TheLookupFindsATableIgnoringCaseAndBlanks) {
    GrabaMascarasConsultas();
    const auto m = BuscaMascaraConsulta(ruta, "  v_ta_tareas ");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Tabla, "V_TA_Tareas");
    // The lookup hands the field list back with commas where the file holds bars, and without
    // padding.
    EXPECT_EQ(m->Campos, ",Descripcion,IdTarea,");
    EXPECT_EQ(m->Condicion, "");
    // An unlisted table and a missing file both give an empty optional, not an error.
    EXPECT_FALSE(BuscaMascaraConsulta(ruta, "MA_UNIDARIOS").has_value());
    EXPECT_FALSE(BuscaMascaraConsulta(tempFile("no-existe.qmb"), "MA_CUENTAS").has_value());
}

TEST_F(MascarasTest, DefaultsAreAppendedAfterWholeRecordsAndOverAPartialOne) {
    // A saved definition in CP1252, a null and a 255 byte in its table, then half a record.
    MascaraConsulta propia{"Cuentas propias", "MA_CUENTAS", "|CODIGO|DESCRIPCION|", "IMPUTABLE = 1 AND MONEDA = 'Ñ'"};
    QByteArray registro = RegistroMascaraConsulta(propia);
    // The table column starts at byte 100 and MA_CUENTAS fills ten bytes, so these two land on the
    // first padding blanks. The search below must still match the name.
    registro[100 + 10] = '\0';
    registro[100 + 11] = char(0xFF);
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(registro);
        // The file now has 1802 bytes, one whole record and 600 spare. The defaults start at 1202,
        // over the spare bytes, giving 1 + 11 records.
        f.write(QByteArray(600, 'x'));
    }
    GrabaMascarasConsultas();
    const QByteArray b = bytes();
    ASSERT_EQ(b.size(), 12 * 1202);
    EXPECT_EQ(b.mid(1202, 9), QByteArray("ARTICULOS"));
    EXPECT_EQ(b.mid(700 + 28, 1), QByteArray("\xD1"));  // "Ñ" as one CP1252 byte

    // The earlier record keeps precedence for its table.
    const auto m = BuscaMascaraConsulta(ruta, "ma_cuentas");
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(m->Campos, ",CODIGO,DESCRIPCION,");
    EXPECT_EQ(m->Condicion, QString::fromUtf8("IMPUTABLE = 1 AND MONEDA = 'Ñ'"));
}

TEST_F(MascarasTest, AFolderThatCannotBeWrittenReachesTheCaller) {
    // The parent folder does not exist, so the file cannot be created and the error must leave
    // GrabaMascarasConsultas.
    gConsulta().gRutaMascaraConsultas = tempFile("no-existe/consultas.qmb");
    EXPECT_NE(errorOf([] { GrabaMascarasConsultas(); }), 0);
}

// The demo company connected and no shared lookup object made yet.
using ConsultaCompartidaTest = FormTest;

TEST_F(ConsultaCompartidaTest, TheSharedObjectReadsItsSettingsWhenCreated) {
    ASSERT_TRUE(gDB().gOpenFlag);
    // These values must be saved before the first gConsulta() call below, which builds the object
    // and reads them.
    GrabaCfg("Stk_Nivel1", vb::Variant(QString("255")));
    GrabaCfg("Stk_Nivel2", vb::Variant(QString("")));
    GrabaCfg("MostrarStockenConsultas", vb::Variant(QString("SI")));
    GrabaCfg("UsaConsultaLike", vb::Variant(QString("si")));

    const Lib_ClsCons3& c = gConsulta();
    EXPECT_EQ(c.StkNivel1.stringValue(), "255");
    EXPECT_TRUE(c.StkNivel2.isNumber());  // stored empty: the number 0
    EXPECT_EQ(vb::CLng(c.StkNivel2), 0);
    EXPECT_EQ(c.StkNivel3.stringValue(), " ");  // missing: the blank stays
    EXPECT_EQ(c.MuestraStock, "SI");
    // Saved as lower-case "si", so the flag is read without regard to case.
    EXPECT_TRUE(c.UsaConsultaLike());
    ASSERT_TRUE(c.CmpsDevueltos && c.Valores);
    EXPECT_EQ(c.CmpsDevueltos->Count(), 0);
    EXPECT_EQ(c.Cantidades, nullptr);
    EXPECT_FALSE(c.gUsarMascarasConsultas);
    // The open connection does not fill this in; it has to be assigned separately.
    EXPECT_TRUE(c.gConnString.isEmpty());
}
