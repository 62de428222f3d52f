// The lookup object's statements as golden texts, blanks included.
#include "FormTest.h"

#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_ClsCons3Sentencias.h"

namespace {

using SentenciasConsultaTest = ProcessTest;

}  // namespace

// The first character decides the wrapping: a text that opens with a parenthesis stays as it is,
// while a blank before that parenthesis gets it wrapped again. Texts of one character or none also
// pass unchanged.
TEST(SentenciasConsulta, ConditionWrappingAndRowLimit) {
    const struct {
        const char* where;
        const char* envuelto;
    } condiciones[] = {{"A = 1", " (A = 1) "},       {"x", "x"}, {"(A = 1) OR B = 2", "(A = 1) OR B = 2"},
                       {" (A = 1)", " ( (A = 1)) "}, {" ", " "}, {"", ""}};
    for (const auto& c : condiciones) EXPECT_EQ(EnvuelveCondicion(c.where).toStdString(), c.envuelto) << c.where;

    // An empty, zero or unreadable limit falls back to 1000. Blanks inside a number are skipped,
    // reading stops at the first letter, and halves round to the even number: 12.5 gives 12, 13.5
    // gives 14.
    const struct {
        const char* texto;
        int limite;
    } limites[] = {{"", 1000},    {" ", 1000},  {"0", 1000},  {"abc", 1000},     {"250", 250},
                   {"2 50", 250}, {"12.5", 12}, {"13.5", 14}, {"300 filas", 300}};
    for (const auto& l : limites) EXPECT_EQ(LimiteFilasConsulta(l.texto), l.limite) << l.texto;
}

// SentenciaDada looks for WHERE, GROUP BY and ORDER BY at the outer level only, in either case.
// With a WHERE there the condition joins by AND, otherwise it brings its own WHERE, and it goes in
// before any grouping or order. The first case also shows V_MA_ARTICULOS read as VT_MA_ARTICULOS.
TEST(SentenciasConsulta, AGivenSelectGetsTheConditionBeforeItsOrderAndJoinedToItsFilter) {
    const struct {
        const char* sql;
        const char* where;
        const char* sentencia;
        // What the condition variable holds after the call: the inserted fragment with its
        // keyword, or nothing when no condition was given. The two blanks after WHERE are the
        // keyword's own and the one that opens a wrapped condition.
        const char* usado;
    } casos[] = {
        {"SELECT * FROM V_MA_ARTICULOS", "", "SELECT * FROM VT_MA_ARTICULOS", ""},
        {"SELECT A FROM T", " (SALDO > 0) ", "SELECT A FROM T WHERE  (SALDO > 0) ", " WHERE  (SALDO > 0) "},
        {"SELECT A FROM T ORDER BY A", " (SALDO > 0) ", "SELECT A FROM T WHERE  (SALDO > 0) ORDER BY A",
         " WHERE  (SALDO > 0) "},
        {"SELECT A FROM T where B = 1 ORDER BY A", " (SALDO > 0) ",
         "SELECT A FROM T where B = 1 AND  (SALDO > 0) ORDER BY A", " AND  (SALDO > 0) "},
        // Keywords inside a sub-query or a literal belong to it.
        {"SELECT A FROM T WHERE A IN (SELECT Y FROM U WHERE Z = 'order by') GROUP BY A", "B",
         "SELECT A FROM T WHERE A IN (SELECT Y FROM U WHERE Z = 'order by') AND B GROUP BY A", " AND B"},
        {"SELECT A FROM (SELECT A FROM T WHERE B = 1 ORDER BY A) q", " (C = 2) ",
         "SELECT A FROM (SELECT A FROM T WHERE B = 1 ORDER BY A) q WHERE  (C = 2) ", " WHERE  (C = 2) "},
        // A caller that wrote the keyword gets it once.
        {"SELECT A FROM T ORDER BY A", " (where SALDO > 0) ", "SELECT A FROM T WHERE  (SALDO > 0) ORDER BY A",
         " WHERE  (SALDO > 0) "},
        {"SELECT A FROM T WHERE B = 1", " (WHERE SALDO > 0) ", "SELECT A FROM T WHERE B = 1 AND  (SALDO > 0) ",
         " AND  (SALDO > 0) "},
        // A condition in parentheses after the keyword keeps its closing one (a first run gives this back).
        {"SELECT A FROM T ORDER BY A", " WHERE  (SALDO > 0) ", "SELECT A FROM T WHERE (SALDO > 0) ORDER BY A",
         " WHERE (SALDO > 0) "},
        {"SELECT A FROM T WHERE B = 1", "where (SALDO > 0)", "SELECT A FROM T WHERE B = 1 AND (SALDO > 0)",
         " AND (SALDO > 0)"},
    };
    for (const auto& c : casos) {
        // A fresh copy for each case, since the call overwrites it; the statement is checked first
        // and the rewritten condition after.
        QString where = c.where;
        EXPECT_EQ(SentenciaDada(c.sql, where).toStdString(), c.sentencia) << c.sql;
        EXPECT_EQ(where.toStdString(), c.usado) << c.sql;
    }
}

// Follows the whole path of a definition: the defaults are written to a file, found again by table
// name and turned into a statement.
TEST_F(SentenciasConsultaTest, TheDefaultDefinitionsGiveTheirStatements) {
    // The path comes first because GrabaMascarasConsultas takes no argument, and the searches
    // below read the file at this path.
    gConsulta().gRutaMascaraConsultas = tempFile("consultas.qmb");
    GrabaMascarasConsultas();
    const struct {
        const char* tabla;
        const char* sentencia;
    } casos[] = {
        {"V_MA_ARTICULOS",
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 ORDER BY "
         "DESCRIPCION"},
        {"VT_CLIENTES",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY "
         "RAZON_SOCIAL"},
        {"VT_PROVEEDORES",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY "
         "RAZON_SOCIAL"},
        {"MA_CONTACTOS",
         "SELECT TOP 1000 Nombre_y_Apellido,Domicilio,Localidad,Telefono FROM MA_CONTACTOS  with(nolock)  ORDER BY "
         "Nombre_y_Apellido"},
        {"V_TA_VENDEDORES", "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES  with(nolock)  ORDER BY NOMBRE"},
        {"V_TA_TECNICOS", "SELECT TOP 1000 NOMBRE,IDTECNICO FROM V_TA_TECNICOS  with(nolock)  ORDER BY NOMBRE"},
        {"V_MA_MANTENIMIENTOS",
         "SELECT TOP 1000 DESCRIPCION,CODIGO FROM V_MA_MANTENIMIENTOS  with(nolock)  ORDER BY DESCRIPCION"},
        {"MA_CUENTAS", "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION"},
        {" v_ta_tareas ", "SELECT TOP 1000 Descripcion,IdTarea FROM V_TA_Tareas  with(nolock)  ORDER BY Descripcion"},
        {"V_TA_UnidadNegocio",
         "SELECT TOP 1000 Descripcion,Codigo FROM V_TA_UnidadNegocio  with(nolock)  ORDER BY Descripcion"},
        {"V_TA_DEPOSITO",
         "SELECT TOP 1000 Descripcion,IdDeposito FROM V_TA_DEPOSITO  with(nolock)  ORDER BY Descripcion"},
    };
    for (const auto& c : casos) {
        // The search ignores case and surrounding blanks: " v_ta_tareas " finds the definition,
        // and the statement uses the name as V_TA_Tareas.
        const auto m = BuscaMascaraConsulta(gConsulta().gRutaMascaraConsultas, c.tabla);
        // ASSERT rather than EXPECT, because the definition is dereferenced two lines down and a
        // missing one would be undefined behaviour.
        ASSERT_TRUE(m) << c.tabla;
        // Declared inside the loop so that it starts empty and the definition's first column
        // orders the list; a value left by the previous table would be taken as the caller's
        // choice.
        QString busqueda;
        const auto s = SentenciaDeMascara(*m, 1000, "", busqueda);
        ASSERT_TRUE(s) << c.tabla;
        EXPECT_EQ(s->toStdString(), c.sentencia) << c.tabla;
    }

    // The caller's condition, wrapped, with its double blanks; the search column written back.
    const auto cuentas = BuscaMascaraConsulta(gConsulta().gRutaMascaraConsultas, "MA_CUENTAS");
    QString busqueda;
    // The limit of 250 becomes TOP 250, and MA_CUENTAS has no filter of its own, so the caller's
    // condition is the only one.
    EXPECT_EQ(SentenciaDeMascara(*cuentas, 250, EnvuelveCondicion("TITULO = 0"), busqueda)->toStdString(),
              "SELECT TOP 250 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  WHERE  (TITULO = 0)  ORDER BY "
              "DESCRIPCION");
    EXPECT_EQ(busqueda, "DESCRIPCION");
    // A search column given by the caller orders the list.
    busqueda = "CODIGO";
    // CODIGO is the second column of the definition, yet it orders the list because the variable
    // was not empty on entry.
    EXPECT_TRUE(SentenciaDeMascara(*cuentas, 1000, "", busqueda)->endsWith(" ORDER BY CODIGO"));
}

// Commas at the ends of a column list are dropped before it is used. A definition yields a
// statement only with a column to search by, taken from a list of at least two names or given by
// the caller. The articles view is renamed here too, written in lower case, and its SUSPENDIDO
// filter stays out because the caller filters.
TEST(SentenciasConsulta, DefinitionConditionsSearchColumnsAndColumnLists) {
    const struct {
        MascaraConsulta m;
        const char* where;
        const char* busqueda;
        const char* sentencia;  // "" when the definition needs configuring
    } casos[] = {
        // The definition's condition wins over the caller's; the default filters only when neither gives one.
        {{"", "VT_CLIENTES", ",RAZON_SOCIAL,CODIGO,", "ACTIVO = 1"},
         " (X = 1) ",
         "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES  with(nolock)  WHERE ACTIVO = 1 ORDER BY RAZON_SOCIAL"},
        {{"", "VT_CLIENTES", ",RAZON_SOCIAL,CODIGO,", ""},
         " (X = 1) ",
         "",
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_CLIENTES  with(nolock)  WHERE  (X = 1)  ORDER BY RAZON_SOCIAL"},
        {{"", "v_ma_articulos", "DESCRIPCION,IDARTICULO", ""},
         " (STOCK > 0) ",
         "",
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE  (STOCK > 0)  ORDER BY "
         "DESCRIPCION"},
        // One column or none: nothing to search by, unless the caller names it.
        {{"", "T", ",A,", ""}, "", "", ""},
        {{"", "T", "", ""}, "", "", ""},
        {{"", "T", "", ""}, "", "A", "SELECT TOP 1000 * FROM T  with(nolock)  ORDER BY A"},
        // A list that begins with an empty name: one blank before the hint and no order.
        {{"", "T", ",,A,", ""}, "", "", "SELECT TOP 1000 ,A FROM T with(nolock) "},
    };
    for (const auto& c : casos) {
        QString busqueda = c.busqueda;
        // The statement is optional, and value_or turns a definition that cannot give one into the
        // empty text the cases expect.
        const auto s = SentenciaDeMascara(c.m, 1000, c.where, busqueda);
        EXPECT_EQ(s.value_or("").toStdString(), c.sentencia) << c.m.Tabla.toStdString() << c.m.Campos.toStdString();
    }
}

// For a table without a definition the columns come out in reverse order, and ID and the two
// FECHAHORA columns are left out: ID, CODIGO, DESCRIPCION, ACTIVO becomes
// ACTIVO,DESCRIPCION,CODIGO. v_mv_mutuales keeps them all. Three views have fixed columns and
// ignore the list passed in, as the X given for V_TA_STATUS shows. These statements carry no
// nolock hint.
TEST(SentenciasConsulta, DefaultStatementFromTheTablesColumns) {
    const struct {
        const char* tabla;
        QStringList columnas;
        // Goes in after the builder's own WHERE and its two blanks, so a wrapped condition stands
        // three blanks away from the keyword.
        const char* where;
        const char* sentencia;
        // The column written back for the caller to search by; it is the one in ORDER BY, and
        // empty when there is no order.
        const char* busqueda;
    } casos[] = {
        {"T", {"CODIGO", "NOMBRE"}, "", "SELECT TOP 1000 NOMBRE,CODIGO FROM T  ORDER BY NOMBRE", "NOMBRE"},
        {"T",
         {"ID", "CODIGO", "DESCRIPCION", "ACTIVO"},
         "",
         "SELECT TOP 1000 ACTIVO,DESCRIPCION,CODIGO FROM T  ORDER BY DESCRIPCION",
         "DESCRIPCION"},
        {"T",
         {"ID", "CODIGO"},
         " (A = 1) ",
         "SELECT TOP 1000 CODIGO FROM T WHERE   (A = 1)  ORDER BY CODIGO",
         "CODIGO"},
        // No column left: the whole row, and no bare ORDER BY.
        {"T", {"ID", "FECHAHORA_MODIFICACION", "FECHAHORA_GRABACION"}, "", "SELECT TOP 1000  *  FROM T ", ""},
        {"T", {}, "", "SELECT TOP 1000  *  FROM T ", ""},
        {"v_mv_mutuales",
         {"ID", "NOMBRE", "FECHAHORA_GRABACION"},
         "",
         "SELECT TOP 1000 FECHAHORA_GRABACION,NOMBRE,ID FROM v_mv_mutuales  ORDER BY FECHAHORA_GRABACION",
         "FECHAHORA_GRABACION"},
        {"V_TA_STATUS",
         {"X"},
         "",
         "SELECT TOP 1000 Descripcion,Tipo,CodigoEstado FROM V_TA_STATUS  ORDER BY CodigoEstado",
         "CodigoEstado"},
        {"v_ta_unidad", {}, "", "SELECT TOP 1000 Descripcion,IdUnidad FROM v_ta_unidad  ORDER BY IdUnidad", "IdUnidad"},
        {"V_TA_DEPOSITO",
         {},
         "",
         "SELECT TOP 1000 Descripcion,Unidad,IdDeposito FROM V_TA_DEPOSITO  ORDER BY IdDeposito",
         "IdDeposito"},
    };
    for (const auto& c : casos) {
        // Empty for each case, so the column checked below can only come from this call.
        QString busqueda;
        EXPECT_EQ(SentenciaPorDefecto(c.tabla, c.columnas, 1000, c.where, busqueda).toStdString(), c.sentencia)
            << c.tabla;
        EXPECT_EQ(busqueda.toStdString(), c.busqueda) << c.tabla;
    }
    // A caller's search column stays when no column makes one.
    QString busqueda = "X";
    EXPECT_EQ(SentenciaPorDefecto("T", {}, 1000, "", busqueda).toStdString(), "SELECT TOP 1000  *  FROM T  ORDER BY X");
    // False for a view with fixed columns, whose list the builder would ignore anyway; V_TA_CAJAS
    // is no such view, so its columns have to be read.
    EXPECT_FALSE(LeeColumnasDeTabla("V_TA_STATUS"));
    EXPECT_TRUE(LeeColumnasDeTabla("V_TA_CAJAS"));
}
