// The demo company's fleet as the program reads it through its own connection: the vehicles and their cost
// centres, the views of the main window, the year of expenses in the journal and the numbering after it.
#include "../data/BaseDemoTest.h"

#include "numbering/Asientos.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilTextos.h"

#include <QDate>
#include <QSet>

namespace {

class FlotaDemoTest : public BaseDemoTest {
protected:
    static QStringList columnas(const QString& sql) {
        ado::Recordset rs = gDB().gCnn.Execute(sql);
        QStringList nombres;
        for (int i = 0; i < rs.Fields().Count(); ++i) nombres << rs.Fields(i).Name().toUpper();
        return nombres;
    }
    static QString texto(const QString& sql) { return vb::CStr(consulta(sql)).trimmed(); }
};

TEST_F(FlotaDemoTest, EveryVehicleHasItsNumberItsCostCentreAndTheConfiguredAccounts) {
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS"), 40);
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT ID) FROM MA_UNIDARIOS WHERE ID > 0"), 40);
    for (const char* tipo : {"T", "S", "C"})
        EXPECT_GE(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE TIPO = '%1'").arg(tipo)), 8) << tipo;
    // Both plate formats; the old one is stored right-justified, as the vehicle form writes it.
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE PATENTE LIKE '[A-Z][A-Z][0-9][0-9][0-9][A-Z][A-Z]'"), 0);
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE PATENTE LIKE ' [A-Z][A-Z][A-Z][0-9][0-9][0-9]'"), 0);
    // A tractor's semi-trailer is a registered semi-trailer.
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE TIPO = 'T' AND SEMI_ASOCIADO IS NOT NULL"), 0);
    EXPECT_EQ(
        cuenta(
            "SELECT COUNT(*) FROM MA_UNIDARIOS t WHERE t.TIPO = 'T' AND t.SEMI_ASOCIADO IS NOT NULL AND NOT "
            "EXISTS (SELECT 1 FROM MA_UNIDARIOS s WHERE s.TIPO = 'S' AND LTRIM(s.PATENTE) = LTRIM(t.SEMI_ASOCIADO))"),
        0);

    const QStringList cuentas =
        texto("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'CUENTAS_UNIDARIOS_" + gDB().gDBName.toUpper() + "'")
            .split('|');
    ASSERT_EQ(cuentas.size(), 5);
    ado::Recordset rs = gDB().gCnn.Execute("SELECT ID, PATENTE FROM MA_UNIDARIOS");
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString patente = vb::CStr(rs.Fields("PATENTE").Value());
        const QString codigo = "V" + suite::gUtilTextos().FormatoCodigo(vb::CStr(rs.Fields("ID").Value()), 3);
        SCOPED_TRACE(patente.toStdString());
        EXPECT_EQ(
            vb::CStr(consulta("SELECT DESCRIPCION FROM TA_CCOSTO WHERE TITULO = 0 AND CODIGO = '" + codigo + "'")),
            patente);
        for (const QString& c : cuentas)
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_CUENTASCCOSTO WHERE CCOSTO = '" + codigo + "' AND CODIGO = '" +
                             c.trimmed() + "'"),
                      1)
                << c.toStdString();
    }
}

TEST_F(FlotaDemoTest, EachViewAnswersWithTheColumnsItsReadersUse) {
    struct Caso {
        const char* sql;
        QStringList columnas;
    };
    const Caso casos[] = {
        {"SELECT * FROM VT_UNIDARIOS", {"PATENTE", "ID", "MODELO", "GASTOS"}},
        {"SELECT * FROM VT_CCOSTOS_GASTOS",
         {"FECHA", "DESCRIPCION", "IMPORTE", "CODIGO", "COMPROBANTE", "TC", "CUENTA_PRINCIPAL"}},
        {"SELECT * FROM MA_UNIDARIOS_VENCIMIENTO", {"PATENTE", "VTO_SEGURO", "VTO_C_VERDE", "VTO_VTV"}},
        {"SELECT * FROM mv_viajes_en_transito", {"PATENTE", "PATENTE_SEMI", "NRO_COMPROBANTE", "FECHA_COMPROBANTE"}},
        {"SELECT * FROM VT_PROVEEDORES", {"CODIGO", "RAZON_SOCIAL", "DADA_DE_BAJA"}},
        {"SELECT * FROM TA_TIPOUNIDARIO", {"CODIGO", "DESCRIPCION"}},
        {"SELECT * FROM TA_MARCAUNIDARIO", {"CODIGO", "DESCRIPCION"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        const QStringList tiene = columnas(QString::fromLatin1(c.sql));
        for (const QString& col : c.columnas) EXPECT_TRUE(tiene.contains(col)) << col.toStdString();
        EXPECT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM (%1) x").arg(QString::fromLatin1(c.sql))), 0);
    }
    // The grid pages the expense list on CODIGO: one row per code.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VT_CCOSTOS_GASTOS"),
              cuenta("SELECT COUNT(DISTINCT CODIGO) FROM VT_CCOSTOS_GASTOS"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VT_CCOSTOS_GASTOS"), cuenta("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM VT_CCOSTOS_GASTOS WHERE COMPROBANTE IS NULL OR Cuenta_Principal IS NULL"),
              0);
    // The expense view filtered as the main window does: period and plate.
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM VT_CCOSTOS_GASTOS where fecha >= '01/03/2026' and fecha <= '31/03/2026'"
                     "AND DESCRIPCION = 'AC431KD'"),
              0);
    // The balance per vehicle as the summary view states it equals the general list's expense column.
    const QString resumen =
        " select (SELECT SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe * - 1 ELSE Importe END) AS IMPORTE  FROM        "
        "dbo.MV_ASIENTOSCCOSTO WHERE     CCOSTO = c.CODIGO   )  AS Total , PATENTE, MODELO, c.CODIGO  as ccosto from "
        "MA_UNIDARIOS  V INNER JOIN dbo.TA_CCOSTO AS c ON v.PATENTE  = c.DESCRIPCION and c.CODIGO like 'V%' ";
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM (" + resumen + ") r"), 40);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM (" + resumen +
                     ") r INNER JOIN VT_UNIDARIOS u ON u.PATENTE = r.PATENTE "
                     "WHERE ISNULL(u.GASTOS, 0) <> ISNULL(r.Total, 0)"),
              0);
    EXPECT_GT(cuenta("SELECT COUNT(*) FROM (" + resumen + ") r WHERE Total > 0"), 20);
}

// The expense view reads each line's voucher per row instead of joining the journal; it gives the rows and columns
// the joined form gives, a line whose entry has no journal line (empty voucher) and one of a cost centre that is no
// vehicle's (left out) included.
TEST_F(FlotaDemoTest, TheExpenseViewGivesTheRowsOfTheJoinedForm) {
    const QString centro = texto("SELECT TOP 1 CODIGO FROM TA_CCOSTO WHERE CODIGO LIKE 'V%' AND TITULO = 0");
    ejecuta(
        "INSERT INTO MV_ASIENTOSCCOSTO (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, [DEBE-HABER], "
        "IMPORTE, PERIODO, TIPO_REG, CCOSTO) VALUES ('20260705', 7, 9999, '422001', 2, 'H', 10.5, 2026, 'CAJ', '" +
        centro + "')");
    ejecuta(
        "INSERT INTO MV_ASIENTOSCCOSTO (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, [DEBE-HABER], "
        "IMPORTE, PERIODO, TIPO_REG, CCOSTO) VALUES ('20260706', 7, 1, '422001', 2, 'D', 7, 2026, 'CAJ', 'ADM')");
    const QString unida =
        "SELECT cc.ID AS CODIGO, cc.FECHA AS fecha, c.DESCRIPCION AS DESCRIPCION, cc.CCOSTO, cc.CUENTA, "
        "k.DESCRIPCION AS CUENTA_DESC, CASE WHEN cc.[DEBE-HABER] = 'H' THEN -cc.IMPORTE ELSE cc.IMPORTE END AS "
        "importe, "
        "a.TC AS tc, a.SUCURSAL + a.NUMERO + a.LETRA AS COMPROBANTE, a.CUENTA AS Cuenta_Principal, a.DETALLE, "
        "cc.PERIODO, cc.MES_OPERATIVO, cc.[NUMERO ASIENTO], cc.TIPO_REG FROM MV_ASIENTOSCCOSTO cc "
        "INNER JOIN TA_CCOSTO c ON c.CODIGO = cc.CCOSTO AND c.CODIGO LIKE 'V%' AND c.TITULO = 0 "
        "LEFT JOIN MA_CUENTAS k ON k.CODIGO = cc.CUENTA "
        "LEFT JOIN MV_ASIENTOS a ON a.PERIODO = cc.PERIODO AND a.MES_OPERATIVO = cc.MES_OPERATIVO "
        "AND a.TIPO_REG = cc.TIPO_REG AND a.[NUMERO ASIENTO] = cc.[NUMERO ASIENTO] AND a.SECUENCIA = 1";
    auto filas = [](const QString& sql) {
        QStringList r;
        ado::Recordset rs = gDB().gCnn.Execute(sql + " ORDER BY 1");
        QStringList nombres;
        for (int i = 0; i < rs.Fields().Count(); ++i) nombres << rs.Fields(i).Name();
        r << nombres.join('|');
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList celdas;
            for (int i = 0; i < rs.Fields().Count(); ++i) {
                const vb::Variant v = rs.Fields(i).Value();
                celdas << (v.isNull() ? QStringLiteral("<null>") : vb::CStr(v));
            }
            r << celdas.join('|');
        }
        return r;
    };
    const QStringList vista = filas("SELECT * FROM VT_CCOSTOS_GASTOS");
    EXPECT_EQ(vista, filas(unida));
    EXPECT_EQ(vista.size(), cuenta("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO"));  // the header row stands for 'ADM'
    EXPECT_TRUE(vista.last().contains("|<null>|<null>|<null>|<null>|")) << vista.last().toStdString();
}

TEST_F(FlotaDemoTest, TheFiscalYearsAndTheOperativeRangeFollowTheDayTheDatabaseIsMade) {
    // Made on each day: the year before, that year and the next, open; the range from the first day of the year
    // before to the last day of the next.
    for (const QDate& dia : {QDate(2026, 12, 15), QDate(2027, 1, 1), QDate(2031, 2, 28)}) {
        SCOPED_TRACE(dia.toString(Qt::ISODate).toStdString());
        FijaReloj(QDateTime(dia, QTime(8, 30)));
        const QString base = QStringLiteral("DIA") + dia.toString(QStringLiteral("yyyyMMdd"));
        DB_Dll otra;
        conecta(otra, base);
        const int y = dia.year();
        const auto texto = [&](const QString& sql) { return vb::CStr(consulta(sql, otra.gCnn)).trimmed(); };
        EXPECT_EQ(texto("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERDESDE'"),
                  QStringLiteral("01/01/%1").arg(y - 1));
        EXPECT_EQ(texto("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'"),
                  QStringLiteral("31/12/%1").arg(y + 1));
        QStringList ejercicios;
        for (ado::Recordset rs = otra.gCnn.Execute("SELECT PERIODO, DESCRIPCION, [FECHA DESDE], [FECHA HASTA], "
                                                   "CAST(CERRADO AS int) FROM MV_EJERCICIOS ORDER BY PERIODO");
             !rs.Eof(); rs.MoveNext()) {
            QStringList fila;
            for (int i = 0; i < 5; ++i) fila << vb::CStr(rs.Fields(i).Value());
            ejercicios << fila.join(u'|');
        }
        QStringList esperados;
        for (int a = y - 1; a <= y + 1; ++a) esperados << QStringLiteral("%1|Ejercicio %1|01/01/%1|31/12/%1|0").arg(a);
        EXPECT_EQ(ejercicios, esperados);
        otra.gCnn.Close();
    }
}

TEST_F(FlotaDemoTest, ExpiryDatesArePastNearAndFarOfMidDecember) {
    const QDate hoy(2026, 12, 15);
    for (const char* columna : {"VTO_SEGURO", "VTO_C_VERDE", "VTO_VTV"}) {
        SCOPED_TRACE(columna);
        int pasadas = 0, cercanas = 0, lejanas = 0;
        ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT %1 FROM MA_UNIDARIOS_VENCIMIENTO").arg(columna));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QDate d = vb::CDate(rs.Fields(0).Value()).date();
            if (d < hoy)
                ++pasadas;
            else if (hoy.daysTo(d) <= 30)
                ++cercanas;
            else
                ++lejanas;
        }
        EXPECT_GT(pasadas, 0);
        EXPECT_GT(cercanas, 0);
        EXPECT_GT(lejanas, 0);
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS_VENCIMIENTO WHERE VTO_SEGURO IS NULL OR VTO_VTV IS NULL"), 0);
}

TEST_F(FlotaDemoTest, TheYearOfExpensesBalancesAndTheNumberingContinuesAfterIt) {
    // The cash expenses (the demo's workshop invoice is posted in the purchases subdiary).
    const int asientos = cuenta("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE TIPO_REG = 'CAJ'");
    ASSERT_GT(asientos, 300);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TIPO_REG = 'CAJ'"), 2 * asientos);
    // Every entry: its debits equal its credits, and its cost-centre line mirrors its expense line.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM (SELECT PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO] FROM MV_ASIENTOS "
                     "GROUP BY PERIODO, MES_OPERATIVO, TIPO_REG, [NUMERO ASIENTO] HAVING "
                     "SUM(CASE WHEN [DEBE-HABER] = 'D' THEN IMPORTE ELSE -IMPORTE END) <> 0) x"),
              0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO c INNER JOIN MV_ASIENTOS a ON a.PERIODO = c.PERIODO AND "
                     "a.MES_OPERATIVO = c.MES_OPERATIVO AND a.TIPO_REG = c.TIPO_REG AND a.[NUMERO ASIENTO] = "
                     "c.[NUMERO ASIENTO] AND a.SECUENCIA = 2 AND a.CUENTA = c.CUENTA AND a.IMPORTE = c.IMPORTE AND "
                     "a.[DEBE-HABER] = c.[DEBE-HABER] AND a.FECHA = c.FECHA WHERE c.TIPO_REG = 'CAJ'"),
              asientos);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE CUENTA NOT LIKE '422%' OR YEAR(FECHA) <> 2026 OR "
                     "CCOSTO NOT IN (SELECT CODIGO FROM TA_CCOSTO WHERE CODIGO LIKE 'V%' AND TITULO = 0)"),
              0);
    // Every month of the year has expenses, and the next entry and voucher follow the last ones.
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT MES_OPERATIVO) FROM MV_ASIENTOS"), 12);
    const int ultimoDiciembre =
        cuenta("SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE PERIODO = 2026 AND MES_OPERATIVO = 12");
    EXPECT_EQ(ProximoNumeroAsiento(vb::Variant(12), vb::Variant(2026), vb::Variant(ObtieneTipoRegCont("CJA"))),
              ultimoDiciembre + 1);
    const int ultimoNumero = cuenta("SELECT MAX(CAST(NUMERO AS int)) FROM MV_ASIENTOS WHERE TC = ' CJA'");
    EXPECT_EQ(ultimoNumero, asientos);
    EXPECT_EQ(cuenta("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND TALONARIO = 1"), ultimoNumero + 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = ' CJA' AND SUCURSAL = '0001' AND LETRA = 'X'"),
              asientos);
}

// Plates are unique only in practice: a row written back through the form's recordset is found by the table's
// own key, so a second row with the same plate is left as it was.
TEST_F(FlotaDemoTest, ARecordsetWritesBackTheRowItReadEvenWhenPlatesRepeat) {
    ejecuta("INSERT INTO MA_UNIDARIOS (ID, PATENTE, MODELO, TIPO) VALUES (41, 'AC431KD', 'copia', 'T')");
    ado::Recordset rs;
    rs.Open("SELECT * FROM MA_UNIDARIOS WHERE PATENTE = 'AC431KD' ORDER BY ID DESC", gDB().gCnn, ado::adOpenDynamic,
            ado::adLockOptimistic);
    ASSERT_FALSE(rs.Eof());
    rs.MoveNext();  // the original row
    rs.Fields("MODELO").setValue(vb::Variant(QStringLiteral("Scania R450 2018")));
    rs.Update();
    rs.AddNew();
    rs.Fields("PATENTE").setValue(vb::Variant(QStringLiteral("AH999ZZ")));
    rs.Fields("ID").setValue(vb::Variant(42));
    rs.Update();
    rs.Close();
    EXPECT_EQ(texto("SELECT MODELO FROM MA_UNIDARIOS WHERE ID = 41"), "copia");
    EXPECT_EQ(texto("SELECT MODELO FROM MA_UNIDARIOS WHERE PATENTE = 'AC431KD' AND ID <> 41"), "Scania R450 2018");
    EXPECT_NE(cuenta("SELECT DISPONIBLE FROM MA_UNIDARIOS WHERE PATENTE = 'AH999ZZ'"), 0);  // the column's default
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS"), 42);
}

}  // namespace
