// Validation of a voucher number against its talonario and the recording of a used number.
#include "NumeracionTest.h"

#include "data/Configuracion.h"
#include "numbering/RegistroNumeracion.h"

namespace {

// Ends the range, zero-number and expiry refusals. A wrong letter gets its own text without it.
const QString kCierre = QStringLiteral("\r\rVerifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");

struct Validacion {
    bool valido;
    QString mensaje;
    QString letra;
};

// The default "previo" shows what happens to a message the caller already had: kept, cleared,
// replaced or added to.
Validacion valida(const QString& tc, const QString& numero, const QString& letra, const QString& fecha = QString(),
                  const QString& mensajePrevio = QStringLiteral("previo"), const QString& sucursal = "0001") {
    // The letter and the message go in and out through the same fields, since validation may fill
    // in an empty letter.
    Validacion v{false, mensajePrevio, letra};
    v.valido = ValidaNumeracionComprobante(tc, sucursal, numero, v.letra, v.mensaje, fecha);
    return v;
}

struct Registro {
    bool registrado;
    QString sql;
    QString tc;
    QString letra;
};

// proximo is the number after the one used, so passing 124 records voucher 123.
Registro registra(const QString& tc, const QString& proximo, const QString& letra = "X", bool enLote = true,
                  const QString& sucursal = "0001", const QString& sistema = "CONTABLE") {
    // The type and letter are passed by reference from the result, which lets a case check what
    // the caller's own variables hold afterwards.
    Registro r{false, QString(), tc, letra};
    r.registrado = ConsultaComprobante(r.tc, sistema, sucursal, proximo, r.letra, enLote, r.sql, true, false);
    return r;
}

// The leading line break lets this text follow an UPDATE in one batch. The type appears in its
// stored four-character form.
const QString kControl123 =
    QStringLiteral("\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (' CJA','0001','00000123','X')\r\n");

}  // namespace

class RegistroNumeracionTest : public NumeracionTest {
protected:
    void SetUp() override {
        NumeracionTest::SetUp();
        // Accepts 20 to 100, both ends included: 20 passes, 15 and 120 are refused.
        talonario("RG", 1, "A", {"A_SUC_DEFAULT", "1", "A_NRO_DESDE", "20", "A_NRO_HASTA", "100", "A_ULTIMO_NRO", "20"});
        ejecuta("DELETE FROM V_TA_CPTE WHERE CODIGO = ' FCC'");  // the demo's purchase type, made here as these cases need it
        talonario("FCC", 1, "A", {"EXTERNO", "'SI'", "A_SUC_DEFAULT", "1"});
        // With both bounds at 0 and MODIFICANUMERACION set to 'SI', neither 00000000 nor 98765432
        // is refused, whereas RG refuses a zero number.
        talonario("LIB", 1, "A", {"MODIFICANUMERACION", "'SI'", "A_SUC_DEFAULT", "1", "A_NRO_DESDE", "0", "A_NRO_HASTA", "0"});
        // VENCEA is the last valid day: a voucher of 10/01/2026 passes and one of the 11th is
        // refused.
        talonario("VEN", 1, "A", {"A_SUC_DEFAULT", "1", "A_NRO_DESDE", "1", "A_NRO_HASTA", "100", "VENCEA", "'10/01/2026'"});
        // A second cash talonario, range 100 to 200, whose X position is 124.
        talonario("CJA", 2, "X", {"SISTEMA", "'CONTABLE'", "X_SUC_DEFAULT", "1", "X_NRO_DESDE", "100", "X_NRO_HASTA", "200",
                                  "X_ULTIMO_NRO", "124"});
    }
    // Reads the position stored in the table, so it tells a statement merely built from one
    // already run.
    static int posicion(int talonario) {
        return cuenta(QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND TALONARIO = %1").arg(talonario));
    }
};

TEST_F(RegistroNumeracionTest, Validation) {
    const QString desde = "\rEl Número de comprobante (15) no respeta el parametro NRO DESDE del comprobante (20) , Nro de Control: 1";
    const QString hasta = "\rEl Número de comprobante (120) no respeta el parametro NRO HASTA del comprobante (100) , Nro de Control: 1";
    const QString vencida = "El rango de numeracion del comprobante VEN Control nro: 1 se encuenta vencida...! Debe dar de alta un "
                            "nuevo talonario para el comprobante VEN";
    // letraFinal is the letter after the call. The first CJA case passes none and gets X back.
    struct Caso {
        const char* tc;
        const char* numero;
        const char* letra;
        const char* fecha;
        bool valido;
        QString mensaje;
        const char* letraFinal;
    } casos[] = {
        {"CJA", "00000005", "", "", true, "", "X"},
        {"CJA", "00000005", "Q", "", false, " La letra Informada no es Valida, la misma debe ser A,B,C,E,R,X,M", "Q"},
        {"FCC", "00000005", "A", "", true, "", "A"},
        {"FCC", "00000005", "X", "", false, "previo", "X"},
        {"RG", "00000015", "A", "", false, "previo" + desde + kCierre, "A"},
        {"RG", "00000120", "A", "", false, "previo" + hasta + kCierre, "A"},
        {"RG", "00000020", "A", "", true, "", "A"},
        {"RG", "0", "A", "", false, "previo" + kCierre, "A"},
        {"LIB", "00000000", "A", "", true, "", "A"},
        {"LIB", "98765432", "A", "", true, "", "A"},
        {"VEN", "00000005", "A", "10/01/2026", true, "", "A"},
        {"VEN", "00000005", "A", "11/01/2026", false, vencida + kCierre, "A"},
    };
    for (const Caso& c : casos) {
        // Names the failing case, since all of them share the same assertions.
        SCOPED_TRACE(std::string(c.tc) + " " + c.numero + " " + c.letra + " " + c.fecha);
        const Validacion v = valida(c.tc, c.numero, c.letra, c.fecha);
        EXPECT_EQ(v.valido, c.valido);
        EXPECT_EQ(v.mensaje, c.mensaje);
        EXPECT_EQ(v.letra, QString::fromLatin1(c.letraFinal));
    }
}

// CJA has two talonarios here. Number 150 falls in the range 100 to 200 and selects the second; 50
// lies outside it and goes back to the first. The choice is left in gTalonarioActual, which
// recording relies on later.
TEST_F(RegistroNumeracionTest, ValidationFindsTheTalonarioHoldingTheNumber) {
    EXPECT_TRUE(valida("CJA", "00000150", "X").valido);
    EXPECT_EQ(gTalonarioActual(), 2);
    EXPECT_TRUE(valida("CJA", "00000050", "X").valido);
    EXPECT_EQ(gTalonarioActual(), 1);
    // No talonario of the branch: the one found last stays, and a type without it must be configured.
    gTalonarioActual() = 9;
    // Both RG's branch and its default are 1, so branch 0007 matches nothing. The 9 set beforehand
    // must survive the failed search.
    const Validacion v = valida("RG", "00000050", "A", QString(), QString(), "0007");
    EXPECT_FALSE(v.valido);
    EXPECT_EQ(v.mensaje, "Debe configurar la numeracióN de Comprobantes");
    EXPECT_EQ(gTalonarioActual(), 9);
}

TEST_F(RegistroNumeracionTest, RecordingInTheBatch) {
    // The position already at the next number: only the control row.
    Registro r = registra("CJA", "124");
    // Talonario 2 stands at 124, the very number passed as next, so no UPDATE is built.
    EXPECT_TRUE(r.registrado);
    EXPECT_EQ(r.sql, kControl123);
    // The position at the used number: it moves on.
    ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 123 WHERE CODIGO = ' CJA' AND TALONARIO = 2");
    // Position 123 is behind 124, so an UPDATE comes before the control row. The empty letter is
    // filled in with X, but the caller's "cja" stays as typed even though the SQL uses ' CJA'.
    r = registra("cja", "124", "");
    EXPECT_TRUE(r.registrado);
    EXPECT_EQ(r.sql, " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 124 WHERE CODIGO = ' CJA' AND TALONARIO=2" + kControl123);
    EXPECT_EQ(r.letra, "X");
    EXPECT_EQ(r.tc, "cja");
    // In batch mode the statements are only handed back. Nothing moves until the caller runs them,
    // so the position can change in the same transaction as the voucher.
    EXPECT_EQ(posicion(2), 123);

    gDB().gCnn.Execute(r.sql);
    EXPECT_EQ(posicion(2), 124);
    EXPECT_EQ(controles("CJA"), 1);
    // The same number again is a duplicate key: the second workstation renumbers.
    gDB().gCnn.Errors().Clear();
    int32_t afectados = 0;
    gDB().EjecutaConsultaSQL(kControl123, afectados);
    ASSERT_GT(gDB().gCnn.Errors().Count(), 0);
    // 2627 is SQL Server's error for a duplicate key. The concurrency test's saving loop tests for
    // this same code before taking new numbers.
    EXPECT_EQ(gDB().gCnn.Errors()[0].NativeError, 2627);
}

// With enLote false the routine updates the talonario itself. It returns no SQL and adds no
// control row, and it stamps the time of the change.
TEST_F(RegistroNumeracionTest, RecordingInTheRowItself) {
    ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 123 WHERE CODIGO = ' CJA' AND TALONARIO = 2");
    const Registro r = registra("CJA", "124", "X", false);
    EXPECT_TRUE(r.registrado);
    EXPECT_EQ(r.sql, QString());
    EXPECT_EQ(posicion(2), 124);
    EXPECT_EQ(controles("CJA"), 0);
    const vb::Variant cambio = consulta("SELECT FECHAHORA_MODIFICACION FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND TALONARIO = 2");
    ASSERT_TRUE(cambio.isDate());
    // The stamp may differ from this machine's clock by up to two minutes either way.
    EXPECT_LE(std::abs(cambio.dateValue().secsTo(QDateTime::currentDateTime())), 120);
}

// Each refusal must leave the talonario and the control table as they were. The wrong branch and
// the wrong letter fail silently; only the unknown type shows a message box.
TEST_F(RegistroNumeracionTest, NothingRecordedIsAFailureToTheCaller) {
    // Another branch than the talonario's, a letter that is no voucher letter, a type nobody knows.
    Registro r = registra("CJA", "124", "X", true, "0002");
    EXPECT_FALSE(r.registrado);
    EXPECT_EQ(r.sql, QString());
    r = registra("CJA", "124", "Q");
    EXPECT_FALSE(r.registrado);
    EXPECT_TRUE(op.prompts().isEmpty());
    // The answer is queued before the call because the box opens while the call is running.
    op.answer(ui::vbOK, "Error en grabación del Comprobante, no se ha encontrado el comprobante configurado");
    r = registra("ZZZ", "5");
    EXPECT_FALSE(r.registrado);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "ATENCION");
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbCritical);
    EXPECT_EQ(posicion(2), 124);
    EXPECT_EQ(controles("CJA"), 0);
}

TEST_F(RegistroNumeracionTest, ExternalTypeRecordsNothingAndPasses) {
    // No talonario numbered 42 is set up, so passing shows that an external type does not depend
    // on finding one. The "previo" in the SQL field shows that the text is emptied, not left
    // alone.
    gTalonarioActual() = 42;
    Registro r{false, "previo", "FCC", "A"};
    r.registrado = ConsultaComprobante(r.tc, "COMPRAS", "0001", "6", r.letra, true, r.sql, true, false);
    EXPECT_TRUE(r.registrado);
    EXPECT_EQ(r.sql, QString());
}

TEST_F(RegistroNumeracionTest, TalonarioOfAnotherSystemAndSharedNumbering) {
    // This talonario goes into TA_COMPROBANTES, the table used for other systems, and not into
    // V_TA_CPTE. With empty letters the LETRAS column is left out of the insert.
    talonario("CMP", 3, QString(), {"SISTEMA", "'COMPRAS'", "A_SUC_DEFAULT", "1", "A_ULTIMO_NRO", "10"},
              QStringLiteral("TA_COMPROBANTES"));
    // NUM_CMQ makes CMQ share the numbering of CMP: the SQL below names ' CMP' in both statements,
    // while the caller's type stays "cmq".
    GrabaCfg("NUM_CMQ", "CMP");
    // Recording takes the talonario from this shared value, which appears in the UPDATE as
    // TALONARIO =3.
    gTalonarioActual() = 3;
    Registro r = registra("cmq", "11", "A", true, "0001", "COMPRAS");
    EXPECT_TRUE(r.registrado);
    EXPECT_EQ(r.tc, "cmq");
    EXPECT_EQ(r.sql, " UPDATE TA_Comprobantes SET A_ULTIMO_NRO = 11 WHERE CODIGO = ' CMP' AND SISTEMA = 'COMPRAS' AND "
                     "TALONARIO =3\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (' CMP','0001','00000010','A')\r\n");
    // Running the text proves that the two joined statements are valid together: the position goes
    // from 10 to 11, and 10 is the number recorded as used.
    gDB().gCnn.Execute(r.sql);
    EXPECT_EQ(cuenta("SELECT A_ULTIMO_NRO FROM TA_COMPROBANTES WHERE CODIGO = ' CMP'"), 11);
}
