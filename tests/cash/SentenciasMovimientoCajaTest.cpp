// The statements of a cash-movement save as text, without a database: the worked expense exactly, blanks included,
// and the rules that change single columns (letters, signs, VAT-book columns, codes), then the VAT split.
#include "CajaTest.h"

#include "cash/SentenciasMovimientoCaja.h"

namespace {

// The 23 columns shared by both MV_ASIENTOS rows, in the order their literals are written. The
// comparison is on the whole text, so moving, renaming or adding a column means changing this list
// and the expected values together.
const QString kColumnas = QStringLiteral(
    "(Fecha,MES_OPERATIVO,[NUMERO ASIENTO],CUENTA,Secuencia,CabImporte,FechaSubdiario,[DEBE-HABER],Importe,Periodo,TC,"
    "Sucursal,Numero,Letra,Tipo_Reg,Detalle,Moneda,Cotizacion,Cpte_Origen,IdCajas,UNegocio,USUARIO_LOGEADO,"
    "Fechahora_Grabacion)");

// The value of one column in an INSERT of the field/value list (no commas inside the values used here).
QString valorColumna(const QString& insert, const QString& columna) {
    // The first parenthesis pair is taken as the column list, so no column name may contain a
    // parenthesis.
    const int abre = insert.indexOf(QLatin1Char('('));
    const int cierra = insert.indexOf(QLatin1Char(')'), abre);
    const QStringList columnas = insert.mid(abre + 1, cierra - abre - 1).split(QLatin1Char(','));
    const int valores = insert.indexOf(QLatin1String(" VALUES ("));
    // The marker " VALUES (" is 9 characters long. The length takes off those 9 plus the closing
    // parenthesis, so the statement must end exactly at that parenthesis.
    const QStringList literales = insert.mid(valores + 9, insert.size() - valores - 10).split(QLatin1Char(','));
    const int i = columnas.indexOf(columna);
    // Names must match exactly, case and brackets included. A missing column gives <absent>, so a
    // test can tell it from an empty literal; value() gives an empty string if there are fewer
    // literals than columns.
    return i < 0 ? QStringLiteral("<absent>") : literales.value(i);
}

}  // namespace

TEST(SentenciasMovimientoCajaTest, TheWorkedExpenseGivesItsThreeRowsAndTheBatch) {
    const MovimientoCaja m = CajaTest::gasto();
    const QStringList lista = ListaMovimientoCaja(m, CajaTest::valores(), QStringLiteral(" UPDATE NUMERACION"));
    // The last 14 literals, from Periodo to Fechahora_Grabacion, are the same for both entry
    // lines; only the first nine values differ between them. The padding blanks inside the quotes
    // are part of what is checked.
    const QString comunes = QStringLiteral("'2026',' CJA','0001','00000001','X','CAJ','Gasto de combustible','   1',1,'',"
                                           "'   1','   1','OPERADOR','14/12/2026 10:30:00')");
    const QString pago = QStringLiteral("INSERT INTO MV_ASIENTOS ") + kColumnas +
                         QStringLiteral(" VALUES ('14/12/2026','12',1,'111',1,150.5,'14/12/2026','H',150.5,") + comunes;
    // The counterpart differs from the payment line in just three values: account 521 instead of
    // 111, sequence 2 instead of 1, and D instead of H.
    const QString contra = QStringLiteral("INSERT INTO MV_ASIENTOS ") + kColumnas +
                           QStringLiteral(" VALUES ('14/12/2026','12',1,'521',2,150.5,'14/12/2026','D',150.5,") + comunes;
    // The cost-centre row repeats the account, sequence and side of the counterpart line, not of
    // the payment line. The two blanks after the table name are expected too.
    const QString centro = QStringLiteral(
        "INSERT INTO MV_ASIENTOSCCOSTO  (Fecha,MES_OPERATIVO,[NUMERO ASIENTO],CUENTA,Secuencia,[DEBE-HABER],Importe,"
        "Periodo,Tipo_Reg,CCOSTO,Moneda,UNegocio,Fechahora_Grabacion) VALUES ('14/12/2026','12',1,'521',2,'D',150.5,"
        "'2026','CAJ','V  7','   1','   1','14/12/2026 10:30:00')");
    // Empty entries surround each statement, and the numbering update passed in comes after the
    // three inserts.
    QStringList esperada{QString(), pago, QString(), contra, QString(), centro, QString(), " UPDATE NUMERACION", QString()};
    EXPECT_EQ(lista, esperada);
    // The batch puts BEGIN TRANSACTION first and ends every list entry with CRLF, so the empty
    // entries become the blank lines between statements.
    EXPECT_EQ(LoteMovimientoCaja(lista), QStringLiteral("BEGIN TRANSACTION\r\n\r\n") + esperada[1] + "\r\n\r\n" +
                                             esperada[3] + "\r\n\r\n" + centro + "\r\n\r\n UPDATE NUMERACION\r\n\r\n");
}

TEST(SentenciasMovimientoCajaTest, DebitAndCreditFollowTheMovementTypeNotTheSign) {
    // Only INGRESOS, in any letter case, debits the payment line; another text, even an unknown
    // one such as "otro", credits it. The amount goes in with a decimal comma and must come out
    // with a point.
    struct Caso {
        const char* tipo;
        const char* importe;
        const char* pago;
        const char* contra;
        const char* cabImporte;
    } casos[] = {
        {"Egresos", "150,50", "'H'", "'D'", "150.5"},
        {"INGRESOS", "150,50", "'D'", "'H'", "150.5"},
        {"ingresos", "150,50", "'D'", "'H'", "150.5"},
        {"InGrEsOs", "-20", "'D'", "'H'", "-20"},
        {"otro", "-20", "'H'", "'D'", "-20"},
    };
    for (const Caso& c : casos) {
        MovimientoCaja m = CajaTest::gasto();
        m.TipoMovimiento = QString::fromLatin1(c.tipo);
        m.Importe = QString::fromLatin1(c.importe);
        SCOPED_TRACE(c.tipo);
        // The last argument picks the line: 1 is the payment, 2 the counterpart, which takes the
        // opposite side.
        const QString pago = SentenciaLineaAsiento(m, CajaTest::valores(), 1);
        const QString contra = SentenciaLineaAsiento(m, CajaTest::valores(), 2);
        const QString centro = SentenciaLineaCentroCosto(m, CajaTest::valores());
        EXPECT_EQ(valorColumna(pago, "[DEBE-HABER]"), c.pago);
        EXPECT_EQ(valorColumna(contra, "[DEBE-HABER]"), c.contra);
        EXPECT_EQ(valorColumna(centro, "[DEBE-HABER]"), c.contra);
        EXPECT_EQ(valorColumna(pago, "CabImporte"), c.cabImporte);
        // CabImporte keeps the sign while Importe is its absolute value: -20 gives CabImporte -20
        // and Importe 20.
        EXPECT_EQ(valorColumna(pago, "Importe"), QString::fromLatin1(c.cabImporte).remove('-'));
        EXPECT_EQ(valorColumna(centro, "Importe"), QString::fromLatin1(c.cabImporte).remove('-'));
    }
}

TEST(SentenciasMovimientoCajaTest, VatBookColumnsOnlyOnThePaymentLineNegatedForACreditNote) {
    // The parts add up to the total: 124.38 + 3 + 26.12 + 4 + 3 = 160.5. The lower-case "ncc"
    // shows that the voucher type is recognised whatever its case.
    struct Caso {
        const char* tc;
        const char* total;
        const char* neto;
        const char* noGravado;
        const char* iva;
        const char* ib;
        const char* perc;
    } casos[] = {
        {"FCC", "160.5", "124.38", "3", "26.12", "4", "3"},
        {"ncc", "-160.5", "-124.38", "-3", "-26.12", "-4", "-3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        MovimientoCaja m = CajaTest::gasto();
        m.DatosIVA = CajaTest::libroIVA(QString::fromLatin1(c.tc));
        const QString pago = SentenciaLineaAsiento(m, CajaTest::valores(), 1);
        EXPECT_EQ(valorColumna(pago, "LIVA_TOTAL"), c.total);
        EXPECT_EQ(valorColumna(pago, "LIVA_IMPNETOGRAV"), c.neto);
        EXPECT_EQ(valorColumna(pago, "LIVA_IMPNETONGRAV"), c.noGravado);
        EXPECT_EQ(valorColumna(pago, "LIVA_ImpIVA"), c.iva);
        EXPECT_EQ(valorColumna(pago, "LIVA_RET_IBTOS"), c.ib);
        EXPECT_EQ(valorColumna(pago, "LIVA_RET_PERC"), c.perc);
        EXPECT_EQ(valorColumna(pago, "LIVA_ALICIVA"), "21");   // rates keep their sign
        EXPECT_EQ(valorColumna(pago, "CabCuenta"), "'111'");
        EXPECT_EQ(valorColumna(pago, "CabNombre"), "'Estación del Sur SA'");
        EXPECT_EQ(valorColumna(pago, "CabCondIVA"), "'1'");
        EXPECT_EQ(valorColumna(pago, "LIVA_SUC"), "'0012'");
        EXPECT_EQ(valorColumna(pago, "LIVA_NRO"), "'00000345'");
        EXPECT_EQ(valorColumna(pago, "LIVA_TIPO"), "'Compras'");
        // The counterpart line must leave these columns out altogether, not write them empty.
        EXPECT_EQ(valorColumna(SentenciaLineaAsiento(m, CajaTest::valores(), 2), "CabCuenta"), "<absent>");
    }
    // Without VAT-book data even the payment line has none of the VAT columns.
    EXPECT_EQ(valorColumna(SentenciaLineaAsiento(CajaTest::gasto(), CajaTest::valores(), 1), "LIVA_TC"), "<absent>");
}

TEST(SentenciasMovimientoCajaTest, ConceptVehicleAndBusinessUnitTexts) {
    MovimientoCaja m = CajaTest::gasto();
    m.Observaciones = QStringLiteral("Peaje d'Autopista");
    // The apostrophe is dropped, not doubled, so it cannot end the SQL literal early.
    EXPECT_EQ(valorColumna(SentenciaLineaAsiento(m, CajaTest::valores(), 1), "Detalle"), "'Peaje dAutopista'");
    m.Observaciones = QStringLiteral("nUlL");
    // A text reading "null" in any case becomes the unquoted SQL Null.
    EXPECT_EQ(valorColumna(SentenciaLineaAsiento(m, CajaTest::valores(), 1), "Detalle"), "Null");
    m.Observaciones = QString(300, QLatin1Char('x'));
    // 300 characters are cut to 254; the other 2 are the enclosing quotes.
    EXPECT_EQ(valorColumna(SentenciaLineaAsiento(m, CajaTest::valores(), 1), "Detalle").size(), 254 + 2);

    // The number is right-aligned in three places after the V. In the longer form it is what
    // follows the @, so 7 gives "V  7".
    EXPECT_EQ(CentroCostoUnidario(QStringLiteral("12")), QStringLiteral("V 12"));
    EXPECT_EQ(CentroCostoUnidario(QStringLiteral("AB123CD - X@7")), QStringLiteral("V  7"));
    EXPECT_EQ(CodigoUNegocio(QStringLiteral("A001 Sucursal norte")), QStringLiteral("A001"));
    ValoresAsiento v = CajaTest::valores();
    v.Caja = QStringLiteral("3");
    EXPECT_EQ(valorColumna(SentenciaLineaAsiento(CajaTest::gasto(), v, 2), "IdCajas"), "'   3'");
}

TEST(CalcularIVA, SplitsTheTotalSoThatNetAndTaxesAddUpToIt) {
    using vb::Currency;
    const auto c = [](const char* t) { return Currency::parse(QString::fromLatin1(t)); };
    // Worked case: 99.99 at 21 and 10.5 gives 99.99 / 1.315 = 76.04 net, with taxes of 15.97 and
    // 7.98, which add up to 99.99 again. With all rates at zero the whole total is net.
    struct Caso {
        const char* total;
        std::array<const char*, 4> alicuotas;
        const char* neto;
        std::array<const char*, 4> impuestos;
    } casos[] = {
        {"121", {"21", "0", "0", "0"}, "100", {"21", "0", "0", "0"}},
        {"100", {"10.5", "0", "0", "0"}, "90.5", {"9.5", "0", "0", "0"}},
        {"1000", {"10.5", "0", "0", "0"}, "904.98", {"95.02", "0", "0", "0"}},
        {"150.5", {"21", "0", "0", "0"}, "124.38", {"26.12", "0", "0", "0"}},
        {"99.99", {"21", "0", "10.5", "0"}, "76.04", {"15.97", "0", "7.98", "0"}},
        {"50", {"0", "0", "0", "0"}, "50", {"0", "0", "0", "0"}},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.total);
        std::array<Currency, 4> alicuotas;
        // Rates and taxes correspond by position: a rate in the third place gives its tax in the
        // third place, and a zero rate gives a zero tax.
        for (int i = 0; i < 4; ++i) alicuotas[i] = c(k.alicuotas[i]);
        const DivisionIVA d = CalcularIVA(c(k.total), alicuotas, 2);
        EXPECT_EQ(d.NetoGravado, c(k.neto)) << d.NetoGravado.toString().toStdString();
        Currency suma = d.NetoGravado;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(d.Impuestos[i], c(k.impuestos[i])) << i << ' ' << d.Impuestos[i].toString().toStdString();
            suma += d.Impuestos[i];
        }
        // The sum must match exactly, with no tolerance, so a cent lost in rounding fails here.
        EXPECT_EQ(suma, c(k.total));
    }
}
