// The SQL of a view and the script that re-creates it: golden texts, refusals, and the same texts run on the demo
// database.
#include "FormTest.h"
#include "data/DB_Dll.h"
#include "platform/vb/Conversions.h"
#include "views/FrmFiltros.h"
#include "views/FrmFiltrosSentencias.h"

#include <gtest/gtest.h>

using namespace vistas;

namespace {

// The expected texts show how the type codes act: a value on ID is written bare, one on PATENTE or
// FECHA in quotes. With conFilas false the columns and types stay the same, yet a value on ID is
// quoted too.
ColumnasTabla columnas(bool conFilas = true) {
    ColumnasTabla c;
    c.conFilas = conFilas;
    c.nombres = {QStringLiteral("PATENTE"), QStringLiteral("ID"), QStringLiteral("FECHA")};
    c.tipos = {{QStringLiteral("PATENTE"), 200}, {QStringLiteral("ID"), 3}, {QStringLiteral("FECHA"), 135}};
    return c;
}

// The connector joins a row to the one after it: " Y " on the first row puts AND between it and
// the second. The default blank suits a single or last row.
FilaFiltro fila(const char* campo, const char* op, const char* valor, const char* conector = " ") {
    return {QString::fromUtf8(campo), QString::fromUtf8(op), QString::fromUtf8(valor), QString::fromUtf8(conector)};
}

}  // namespace

TEST(SentenciasVistas, WhereTexts) {
    struct Caso {
        const char* nombre;
        QList<FilaFiltro> filas;
        bool conFilas;
        const char* esperado;
    };
    // Connectors come as "O", " Y " and "Y\r\n", so blanks and line breaks around the letter must
    // not matter. A decimal comma is written as a point: "-3,5" becomes -3.5.
    const std::vector<Caso> casos{
        {"no rows", {}, true, "  "},
        {"one text row", {fila("PATENTE", "Igual a", "ABC123")}, true, " where   [PATENTE] = 'ABC123'   "},
        {"contains then numeric, Y",
         {fila("PATENTE", "Contiene", "AB", " Y "), fila("ID", "Igual a", "12")},
         true,
         " where   [PATENTE] like '%AB%' AND  [ID] = 12   "},
        {"each column by its type, O",
         {fila("FECHA", "Es mayor que", "01/01/2026", "O"), fila("ID", "Es menor o igual a", "-3,5", "")},
         true,
         " where   [FECHA] > '01/01/2026' OR  [ID] <= -3.5   "},
        {"numeric contains", {fila("ID", "Contiene", "12")}, true, " where   [ID] like '%12%'   "},
        {"apostrophe doubled",
         {fila("PATENTE", "Es distinto a", "O'Brien")},
         true,
         " where   [PATENTE] <> 'O''Brien'   "},
        {"empty table quotes all", {fila("ID", "Igual a", "0 OR 1=1")}, false, " where   [ID] = '0 OR 1=1'   "},
        {"unknown operator adds nothing", {fila("ID", "Parecido", "1")}, true, " where   [ID]1   "},
        {"what the script runner acts on is cut out of the literal",
         {fila("PATENTE", "Contiene", "x FMT_ESTADISTICAFH <date>\r\n", " Y "), fila("PATENTE", "Igual a", "Drop ")},
         true,
         " where   [PATENTE] like '%x F' + 'MT_ESTADISTICAFH <' + 'date>' + CHAR(13) + CHAR(10) + '%' AND  "
         "[PATENTE] = 'D' + 'rop '   "},
        {"connector followed by CR LF",
         {fila("ID", "Igual a", "1", "Y\r\n"), fila("ID", "Igual a", "2")},
         true,
         " where   [ID] = 1 AND  [ID] = 2   "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(TextoWhere(c.filas, columnas(c.conFilas)), QString::fromUtf8(c.esperado));
    }
    // With the third argument false the row is ignored, and the result is the same two blanks as
    // for no rows.
    EXPECT_EQ(TextoWhere({fila("ID", "Igual a", "1")}, columnas(), false), QStringLiteral("  "));
    // A connector left on the last row (after a removal) does not leave the clause dangling.
    EXPECT_EQ(TextoWhere({fila("ID", "Igual a", "1", " Y ")}, columnas()), QStringLiteral(" where   [ID] = 1   "));
}

TEST(SentenciasVistas, WhereRefusesForeignFieldsAndNonNumbers) {
    // The whole text has to be a number: 12abc is refused despite its leading digits, and so are
    // the empty value and the exponent form 1e5. The first value passes in WhereTexts with
    // conFilas false, where it becomes a quoted literal.
    for (const char* valor : {"0 OR 1=1", "1; DROP TABLE X", "", "1e5", "12abc"}) {
        SCOPED_TRACE(valor);
        EXPECT_THROW(TextoWhere({fila("ID", "Igual a", valor)}, columnas()), vb::Error);
    }
    // The field name is written between brackets, so one holding "]" would end them early and add
    // a condition of its own. MARCA is well formed and still refused, because it is not among the
    // columns given.
    EXPECT_THROW(TextoWhere({fila("ID] = 1 OR [ID", "Igual a", "1")}, columnas()), vb::Error);
    EXPECT_THROW(TextoWhere({fila("MARCA", "Igual a", "x")}, columnas()), vb::Error);
}

TEST(SentenciasVistas, SelectOrderAndNames) {
    EXPECT_EQ(
        TextoSelect({QStringLiteral("PATENTE"), QStringLiteral(" ID ")}, QStringLiteral("MA_X"), QStringLiteral("  ")),
        QStringLiteral("SELECT PATENTE , ID  from MA_X \r\n  \r\n"));
    EXPECT_EQ(TextoOrderBy(std::nullopt, true), QString());
    EXPECT_EQ(TextoOrderBy(QStringLiteral(" "), true), QString());
    EXPECT_EQ(TextoOrderBy(QStringLiteral("FECHA"), false), QStringLiteral(" order by  FECHA  desc"));
    EXPECT_EQ(NombreVistaBD(QStringLiteral("Flota Norte"), QStringLiteral("Mis Camiones")),
              QStringLiteral("VTP_FlotaNorte_MisCamiones"));

    for (const char* bueno : {"Mis Camiones", "Camiones_2026", "Vehículos Año"})
        EXPECT_TRUE(ProblemaNombreVista(QString::fromUtf8(bueno)).isEmpty()) << bueno;
    for (const char* malo : {"", "FAVORITOS", "a]b", "x'); drop view y --", "a-b", "a.b"})
        EXPECT_FALSE(ProblemaNombreVista(QString::fromUtf8(malo)).isEmpty()) << malo;
    // A table name may carry an owner and brackets, which a view name may not: a.b is refused
    // above, dbo.MA_CUENTAS is accepted here. Blanks go the other way.
    for (const char* bueno : {"MA_UNIDARIOS", "dbo.MA_CUENTAS", "[MA_CUENTAS]"})
        EXPECT_TRUE(ProblemaNombreTabla(QString::fromUtf8(bueno)).isEmpty()) << bueno;
    for (const char* malo : {"MA_X WHERE 1=1", "MA_X;", "", "MA_X--"})
        EXPECT_FALSE(ProblemaNombreTabla(QString::fromUtf8(malo)).isEmpty()) << malo;
}

TEST(SentenciasVistas, ScriptOfTheDatabaseView) {
    // The drop and the CREATE VIEW sit in separate batches because SQL Server requires CREATE VIEW
    // to be the first statement of its batch. EsquemaSentenciasTest cuts this script at its GO
    // lines with their CR LF, so the line ends matter as much as the words.
    const QString s = ScriptCrearVista(QStringLiteral("VTP_Flota_Mis"), QStringLiteral("SELECT A  from T \r\n  \r\n"));
    EXPECT_EQ(s, QStringLiteral(
                     "SET QUOTED_IDENTIFIER ON \r\nGO\r\nSET ANSI_NULLS ON \r\nGO\r\n"
                     "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[VTP_Flota_Mis]') and "
                     "OBJECTPROPERTY(id, N'IsView') = 1) \r\ndrop view [dbo].[VTP_Flota_Mis]\r\nGO\r\n"
                     "CREATE VIEW [dbo].[VTP_Flota_Mis]\r\nAS\r\n \r\nSELECT A  from T \r\n  \r\n\r\n \r\nGO\r\n"
                     "SET QUOTED_IDENTIFIER ON\r\nGO\r\nSET ANSI_NULLS ON\r\nGO\r\nSET NOCOUNT OFF\r\nGO\r\n \r\n"));
}

// A suite of its own, because googletest does not let TEST and TEST_F share a suite name.
class SentenciasVistasBase : public FormTest {};

TEST_F(SentenciasVistasBase, TheBuiltSelectRunsOnTheDemoDatabase) {
    const ColumnasTabla c = FrmFiltros::LeeColumnas(QStringLiteral("MA_CUENTAS"));
    ASSERT_TRUE(c.conFilas);
    EXPECT_TRUE(TipoNumerico(c.tipo(QStringLiteral("TITULO"))));
    EXPECT_FALSE(TipoNumerico(c.tipo(QStringLiteral("descripcion"))));
    const QString sql =
        TextoSelect({QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION")}, QStringLiteral("MA_CUENTAS"),
                    TextoWhere({fila("TITULO", "Igual a", "0", " Y "), fila("DESCRIPCION", "Contiene", "a")}, c));
    ado::Recordset rs;
    gDB().AbrirRecordset(sql, rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen) << sql.toStdString();
    int filas = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++filas;
        // Field 1 is DESCRIPCION, the second in the SELECT. Case is ignored because LIKE may match
        // A as well as a, depending on the collation.
        EXPECT_TRUE(vb::CStr(rs.Fields(1).Value()).contains(QLatin1Char('a'), Qt::CaseInsensitive));
    }
    // An empty result would skip the loop and check nothing.
    EXPECT_GT(filas, 0);
}
