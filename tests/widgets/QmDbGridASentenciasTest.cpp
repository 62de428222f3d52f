// Statement texts of the paged grid: exact blanks of what goes to SQL Server and Oracle, the alias table and the
// column lists.
#include "widgets/QmDbGridASentencias.h"

#include "platform/vb/Error.h"

#include <gtest/gtest.h>

using namespace grid;

namespace {

// The host SELECT of the worked example, with the blank the property adds and the one the loading adds.
const QString kSql = QStringLiteral("SELECT A, B, ID FROM T WHERE A > 0 ORDER BY B  ");
// Repeats the tail of kSql with its leading blank and both closing blanks. These blanks account
// for the runs of blanks in the expected statements, which are compared character by character.
const QString kOrderBy = QStringLiteral(" ORDER BY B  ");
// Goes only into the outermost SELECT; the derived table reads * so that the condition and the
// order can still use any column.
const QString kCampos = QStringLiteral("[A], [B], [ID]");

// A page of 20 rows over kSql, with the page number as text. No search is set, so tests that need
// one fill in filtro themselves.
EstadoPaginado estado(Dialecto d, const QString& pagina) {
    EstadoPaginado e;
    e.sql = kSql;
    e.primaryKey = QStringLiteral("ID");
    e.pageSize = 20;
    e.paginaTexto = pagina;
    e.orderBy = kOrderBy;
    e.dialecto = d;
    return e;
}

}  // namespace

TEST(QmDbGridASentencias, PageStatementOfBothDialects) {
    // The condition ends where the closing ORDER BY starts and keeps the one blank before it.
    EXPECT_EQ(ArmarWhere(kSql, {}), QStringLiteral("WHERE A > 0 "));
    // Page 3 of 20 rows skips (3 - 1) * 20 = 40 keys: the innermost query lists those 40, NOT IN
    // excludes them and TOP 20 takes the page. The host condition must be in the innermost query
    // as well, or the 40 would be counted over rows the list does not show. After the key test it
    // is joined with "and", since WHERE is already taken.
    EXPECT_EQ(SentenciaPagina(estado(Dialecto::SqlServer, QStringLiteral("3")), kCampos),
              QStringLiteral("SELECT  [A], [B], [ID]  FROM (SELECT TOP 20 *  FROM T WHERE ID NOT IN (SELECT TOP 40 ID "
                             "FROM T WHERE A > 0   ORDER BY B  )  and A > 0   ORDER BY B  ) AS Paginacion WHERE A > 0 "
                             "  ORDER BY B  "));
    // Oracle has no TOP, so both limits become ROWNUM conditions, 20 for the page and 40 for the
    // skipped keys. The derived table's alias stands without AS, which Oracle does not accept
    // before a table alias.
    EXPECT_EQ(SentenciaPagina(estado(Dialecto::Oracle, QStringLiteral("3")), kCampos),
              QStringLiteral("SELECT  [A], [B], [ID]  FROM (SELECT *  FROM T WHERE ROWNUM<=20 AND ID NOT IN (SELECT ID "
                             "FROM T WHERE A > 0  AND  ROWNUM<=40  ORDER BY B  )  and A > 0   ORDER BY B  )  "
                             "Paginacion WHERE A > 0   ORDER BY B  "));
    // Page 1 skips no key.
    EXPECT_TRUE(SentenciaPagina(estado(Dialecto::SqlServer, QStringLiteral("1")), kCampos)
                    .contains(QStringLiteral("NOT IN (SELECT TOP 0 ID FROM T ")));
    EXPECT_TRUE(SentenciaPagina(estado(Dialecto::Oracle, QStringLiteral("1")), kCampos)
                    .contains(QStringLiteral(" AND  ROWNUM<=0  ORDER BY B  ) ")));
}

TEST(QmDbGridASentencias, EmbeddedEngineSkipsOnTheKeyInKeyOrder) {
    // With keys 1 to 100 in ascending order, the first 40 end at MAX(ID) = 40, so ID > 40 with TOP
    // 20 gives 41 to 60. One comparison replaces the list of 40 keys, but it holds only while the
    // rows are ordered by the key alone.
    EstadoPaginado e = estado(Dialecto::Embebido, QStringLiteral("3"));
    e.orderBy = QStringLiteral(" ORDER BY ID  ");
    EXPECT_EQ(
        SentenciaPagina(e, kCampos),
        QStringLiteral("SELECT  [A], [B], [ID]  FROM (SELECT TOP 20 *  FROM T WHERE ID > (SELECT MAX(ID) FROM "
                       "(SELECT TOP 40 ID FROM T WHERE A > 0   ORDER BY ID  ) AS Salto)  and A > 0   ORDER BY ID  "
                       ") AS Paginacion WHERE A > 0   ORDER BY ID  "));
    // Descending order turns both the comparison and the aggregate round: of keys 100 to 1 the
    // first 40 are 100 to 61, MIN(ID) is 61, and ID < 61 starts the third page at 60.
    e.orderBy = QStringLiteral(" ORDER BY ID DESC");
    EXPECT_TRUE(
        SentenciaPagina(e, kCampos).contains(QStringLiteral("WHERE ID < (SELECT MIN(ID) FROM (SELECT TOP 40 ID")));
    // Another order, or the first page, keeps the server's text.
    for (const char* orden : {" ORDER BY B  ", " ORDER BY ID, B"}) {
        // In the second case the key comes first but B follows it, and that is enough to give up
        // the comparison on the key.
        e.orderBy = QString::fromUtf8(orden);
        EstadoPaginado s = e;
        s.dialecto = Dialecto::SqlServer;
        EXPECT_EQ(SentenciaPagina(e, kCampos), SentenciaPagina(s, kCampos)) << orden;
    }
    e.orderBy = QStringLiteral(" ORDER BY ID");
    // MAX over TOP 0 rows would be NULL, and ID > NULL matches no row, so the first page has to
    // stay with NOT IN, where an empty list excludes nothing.
    e.paginaTexto = QStringLiteral("1");
    EXPECT_TRUE(SentenciaPagina(e, kCampos).contains(QStringLiteral("NOT IN (SELECT TOP 0 ID")));
}

TEST(QmDbGridASentencias, WithoutHostConditionOrWithASearch) {
    EstadoPaginado e = estado(Dialecto::SqlServer, QStringLiteral("2"));
    e.sql = QStringLiteral("SELECT A, B, ID FROM T  ");
    e.orderBy.clear();
    // With no key set, the statement falls back on ID, as the expected text shows.
    e.primaryKey.clear();
    EXPECT_EQ(SentenciaPagina(e, kCampos),
              QStringLiteral("SELECT  [A], [B], [ID]  FROM (SELECT TOP 20 *  FROM T WHERE ID NOT IN (SELECT TOP 20 ID "
                             "FROM T  )  ) AS Paginacion  "));
    // A search over all pages: once inside the derived table, once after it; no host part.
    e.filtro = QStringLiteral("A LIKE '%x%'");
    // Without a host condition the search opens the clause itself with its own " where ".
    EXPECT_EQ(ArmarWhere(e.sql, e.filtro), QStringLiteral(" where A LIKE '%x%'"));
    // The query of skipped keys carries the search too, so the 20 keys skipped for page 2 are the
    // first 20 matches and not the first 20 rows of the table.
    EXPECT_EQ(SentenciaPagina(e, kCampos),
              QStringLiteral("SELECT  [A], [B], [ID]  FROM (SELECT TOP 20 *  FROM T WHERE ID NOT IN (SELECT TOP 20 ID "
                             "FROM T  where A LIKE '%x%' )  and A LIKE '%x%' ) AS Paginacion  where A LIKE '%x%' "));
    // Scope switched to the shown page: the search acts only after the derived table.
    e.find = 1;
    // The fragment looked for is the search joined on after the key exclusion, that is, the one
    // inside the derived table.
    EXPECT_FALSE(SentenciaPagina(e, kCampos).contains(QStringLiteral(")  and A LIKE")));
}

TEST(QmDbGridASentencias, ConditionsWithOrAreGroupedBeforeAnAnd) {
    const QString sql = QStringLiteral("SELECT A, ID FROM T WHERE A = 1 OR A = 2 ORDER BY A  ");
    // AND binds tighter than OR: without the parentheses, adding B = 3 would read as A = 1 OR (A =
    // 2 AND B = 3) and let through every row with A = 1.
    EXPECT_EQ(ArmarWhere(sql, {}), QStringLiteral("WHERE (A = 1 OR A = 2) "));
    // Host condition and search are grouped separately, and a lower-case "or" counts as well.
    EXPECT_EQ(ArmarWhere(sql, QStringLiteral("B = 3 or B = 4")),
              QStringLiteral("WHERE (A = 1 OR A = 2)  AND (B = 3 or B = 4)"));
    // Words that merely contain "or", and quoted or bracketed ORs, are no operator.
    EXPECT_EQ(CondicionAgrupada(QStringLiteral("ORDEN = 'a or b' AND [X OR Y] = 1 AND COLOR = 2")),
              QStringLiteral("ORDEN = 'a or b' AND [X OR Y] = 1 AND COLOR = 2"));
    EstadoPaginado e;
    e.sql = sql;
    e.pageSize = 5;
    e.paginaTexto = QStringLiteral("2");
    e.orderBy = QStringLiteral(" ORDER BY A  ");
    // Here the condition follows the NOT IN with "and", so the missing parentheses would let rows
    // of an earlier page back in.
    EXPECT_TRUE(SentenciaPagina(e, QStringLiteral("[A], [ID]"))
                    .contains(QStringLiteral(")  and (A = 1 OR A = 2)  ORDER BY A")));
    // The count drops the closing order. The column list can be empty here because a statement
    // with an ORDER BY keeps its own columns. The search B = 3 has no OR and stays without
    // parentheses.
    EXPECT_EQ(SentenciaCuenta(sql, QStringLiteral("B = 3"), {}),
              QStringLiteral("SELECT A, ID FROM T WHERE (A = 1 OR A = 2)  and B = 3"));
}

TEST(QmDbGridASentencias, UnpagedReads) {
    // Joins, grouping and procedure calls are read whole: the statement comes back unchanged,
    // closing blanks included, and page 2 has no effect on it.
    for (const char* s : {"SELECT A FROM T t join U u ON t.ID = u.ID  ", "SELECT A, COUNT(*) AS N FROM T GROUP BY A  ",
                          "exec SP_LISTA 1  ", "SELECT A FROM T INNER JOIN U ON 1=1  "}) {
        EstadoPaginado e = estado(Dialecto::SqlServer, QStringLiteral("2"));
        e.sql = QString::fromUtf8(s);
        EXPECT_TRUE(LecturaSinPaginar(e.sql)) << s;
        EXPECT_EQ(SentenciaPagina(e, kCampos), e.sql) << s;
    }
    // The counter-check: a plain SELECT over one table is still paged.
    EXPECT_FALSE(LecturaSinPaginar(kSql));
}

// Rows that tie on the order keep one place: the key is the last term of every paged order, and a list read
// whole is searched as a derived table by the names it shows.
TEST(QmDbGridASentencias, TheKeyEndsEveryPagedOrder) {
    // Each row pairs an order with the same order closed by the key. The key is added descending
    // after "fecha desc" and ascending after "[A] Asc", even though [B] before it is descending.
    // An order that already names the key is returned untouched, whatever its case, brackets or
    // table prefix; T.IDX only begins like the key and so gets it added.
    const struct {
        const char* orderBy;
        const char* conClave;
    } casos[] = {
        {"", " ORDER BY ID "},
        {" order by fecha desc ", " order by fecha desc, ID DESC "},
        {" Order by [B] Desc , [A] Asc ", " Order by [B] Desc , [A] Asc, ID "},
        {" Order by [ID] Desc ", " Order by [ID] Desc "},
        {" ORDER BY CONVERT(NVARCHAR,[F],103), id ", " ORDER BY CONVERT(NVARCHAR,[F],103), id "},
        // The key with its table's name or alias is the key: the server refuses it written twice.
        {" ORDER BY T.ID DESC ", " ORDER BY T.ID DESC "},
        {" ORDER BY [T].[Id] ", " ORDER BY [T].[Id] "},
        {" ORDER BY T.IDX ", " ORDER BY T.IDX, ID "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OrdenConClave(QString::fromUtf8(c.orderBy), QStringLiteral("ID")), QString::fromUtf8(c.conClave));
    // Only commas outside parentheses separate terms. Splitting at each comma would give four
    // pieces here, three of them fragments of CONVERT. The direction is taken off the expression,
    // and a term without one counts as ascending.
    const QList<TerminoOrden> t = TerminosOrden(QStringLiteral(" Order by  [B] Desc , CONVERT(NVARCHAR,[F],103) "));
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[0].expresion, QStringLiteral("[B]"));
    EXPECT_TRUE(t[0].desc);
    EXPECT_EQ(t[1].expresion, QStringLiteral("CONVERT(NVARCHAR,[F],103)"));
    EXPECT_FALSE(t[1].desc);

    // The JOIN makes this a list read whole. Total is an alias of the SELECT, which SQL does not
    // let the WHERE of that same SELECT use, so the search is placed outside, around the statement
    // as a derived table. It is trimmed and, having an OR, put in parentheses.
    EstadoPaginado e = estado(Dialecto::SqlServer, QStringLiteral("1"));
    e.sql = QStringLiteral("SELECT (SELECT SUM(I) FROM M WHERE M.C = c.C) AS Total, P FROM U JOIN C c ON 1=1  ");
    e.filtro = QStringLiteral(" CONVERT(NVARCHAR,[P]) LIKE '%AB%' or CONVERT(NVARCHAR,[Total]) LIKE '%AB%'");
    EXPECT_EQ(SentenciaPagina(e, kCampos), QStringLiteral("SELECT * FROM (") + e.sql +
                                               QStringLiteral(") AS Busqueda WHERE (") + e.filtro.trimmed() +
                                               QStringLiteral(") "));
}

TEST(QmDbGridASentencias, CountStatementUnderASearch) {
    const QString f = QStringLiteral("A LIKE 'x%'");
    const QString L = QStringLiteral("[A], [ID]");
    // Two choices show in the pairs. A statement with a closing ORDER BY loses it and keeps its
    // own columns, while one without it has its columns replaced by the list passed in. The search
    // is joined with "and" when the statement has a WHERE of its own and with "where" when it has
    // none. The result still reads rows; it is no COUNT(*).
    struct Caso {
        const char* sql;
        const char* cuenta;
    } casos[] = {
        {"SELECT A, ID FROM T WHERE B = 1 ORDER BY A  ", "SELECT A, ID FROM T WHERE B = 1  and A LIKE 'x%'"},
        {"SELECT A, ID FROM T WHERE B = 1  ", "SELECT [A], [ID] FROM T WHERE B = 1   and A LIKE 'x%'"},
        {"SELECT A, ID FROM T ORDER BY A  ", "SELECT A, ID FROM T  where A LIKE 'x%'"},
        {"SELECT A, ID FROM T  ", "SELECT [A], [ID] FROM T   where A LIKE 'x%'"},
        // Words inside literals and sub-queries are no clauses.
        {"SELECT A, ID FROM T WHERE B = 'order by' ORDER BY A  ", "SELECT A, ID FROM T WHERE B = 'order by'  and A LIKE 'x%'"},
        {"SELECT A, ID, 'where' AS W FROM T ORDER BY A  ", "SELECT A, ID, 'where' AS W FROM T  where A LIKE 'x%'"},
    };
    for (const Caso& c : casos) EXPECT_EQ(SentenciaCuenta(QString::fromUtf8(c.sql), f, L), QString::fromUtf8(c.cuenta));
    // A statement without a FROM has no place for the search, and the call raises an error instead
    // of returning a text.
    EXPECT_THROW(SentenciaCuenta(QStringLiteral("SELECT 1  "), f, L), vb::Error);
    // The ORDER BY inside the parentheses belongs to the derived table, so it neither ends nor
    // hides the outer condition.
    EXPECT_EQ(ArmarWhere(QStringLiteral("SELECT * FROM (SELECT A FROM T ORDER BY A) X WHERE A > 0 "), {}),
              QStringLiteral("WHERE A > 0 "));
}

TEST(QmDbGridASentencias, PageCountIsComputed) {
    // A started page counts as a whole one: 45 / 20 = 2.25 gives 3, and 40 / 20 gives exactly 2.
    // No rows give 0 pages, and a page size of 0 gives one page instead of a division by zero.
    struct Caso {
        int64_t filas;
        int32_t tam;
        int32_t paginas;
    } casos[] = {{45, 20, 3}, {45, 50, 1},          {40, 20, 2},       {0, 20, 0}, {1, 20, 1},
                 {7, 0, 1},   {1000000, 5, 200000}, {100000, 40000, 3}};  // more pages, and larger pages, than 16-bit
                                                                          // counters held
    for (const Caso& c : casos) EXPECT_EQ(CantidadPaginas(c.filas, c.tam), c.paginas) << c.filas << "/" << c.tam;
    // The rows before page 3 are (3 - 1) * 20 = 40; in the next check 39999 * 2000 = 79998000.
    EXPECT_EQ(FilasSaltadas(3, 20), 40);
    EXPECT_EQ(FilasSaltadas(40000, 2000), 79998000);
    // Only the digits at the start are read, so a text such as "12 de 40" gives its page number; a
    // text without any gives 0.
    EXPECT_EQ(NumeroInicial(QStringLiteral("12 de 40")), 12);
    EXPECT_EQ(NumeroInicial(QString()), 0);
}

TEST(QmDbGridASentencias, AliasTable) {
    // Flattens the table to "expression=alias" joined with semicolons, so that an empty pair shows
    // as a lone "=".
    auto pares = [](const char* sql) {
        QStringList r;
        for (const ParEquivalencia& p : CargarEquivalencias(QString::fromUtf8(sql))) r << p.Expresion + u'=' + p.Alias;
        return r.join(u';');
    };
    // A column without an alias, here ID, makes no pair, and the table closes with an empty one.
    // Names are put in brackets as a whole, prefix included, so c.NOMBRE becomes [c.NOMBRE]; a
    // name already in brackets gets no second pair.
    EXPECT_EQ(pares("SELECT CODIGO as Codigo, c.NOMBRE as [Razón Social], ID FROM C c  "),
              QStringLiteral("[CODIGO]=[Codigo];[c.NOMBRE]=[Razón Social];="));
    EXPECT_EQ(pares("SELECT isnull(SALDO,0) as Saldo FROM T  "), QStringLiteral("[0]=[Saldo];="));
    EXPECT_EQ(pares("SELECT [FECHA ALTA] as Alta, ID FROM T  "), QStringLiteral("[FECHA ALTA]=[Alta];="));
    EXPECT_EQ(pares("SELECT A, B FROM T  "), QStringLiteral("="));
    // Texts that would make the scan read the same " as " for ever still end.
    EXPECT_EQ(pares("SELECT A  as X, B as Y FROM T  "), QStringLiteral("[A]=[X];[B]=[Y];="));
    EXPECT_EQ(pares("SELECT CAST(P AS INT) as Entero, ID FROM T  ").count(u';'), 2);
    EXPECT_EQ(pares("SELECT A\tas X FROM T  "), QStringLiteral("="));
    EXPECT_FALSE(pares("SELECT CAST( P  as  INT) as Entero FROM T  ").isEmpty());

    const QList<ParEquivalencia> t = CargarEquivalencias(QStringLiteral("SELECT c.NOMBRE as C, ID FROM X c  "));
    // The last argument sets the direction: false goes from alias to expression, true from
    // expression to alias. Case is ignored in the search, the answer has the table's own spelling,
    // and a name not found comes back as given.
    EXPECT_EQ(EquiCampo(t, QStringLiteral("[c]"), false), QStringLiteral("[c.NOMBRE]"));
    EXPECT_EQ(EquiCampo(t, QStringLiteral("[C.nombre]"), true), QStringLiteral("[C]"));
    EXPECT_EQ(EquiCampo(t, QStringLiteral("[Z]"), false), QStringLiteral("[Z]"));
    // In a field list the alias is replaced by its expression and then named again, so the column
    // keeps the name [C]. Names without a pair stay as they are.
    EXPECT_EQ(AplicarEquivalencias(t, QStringLiteral("[A], [C]")), QStringLiteral("[A], [c.NOMBRE] as [C]"));
    EXPECT_EQ(AplicarEquivalencias(t, QStringLiteral("[A], [B]")), QStringLiteral("[A], [B]"));
}

TEST(QmDbGridASentencias, ColumnLists) {
    // One row is enough to learn the columns, so TOP 1 is put in and the closing order, which
    // would only cost a sort, is cut.
    EXPECT_EQ(SentenciaCampos(kSql, false), QStringLiteral("SELECT TOP 1 A, B, ID FROM T WHERE A > 0 "));
    // A statement with its own TOP is left whole, because its order decides which rows that TOP
    // takes.
    EXPECT_EQ(SentenciaCampos(QStringLiteral("SELECT TOP 100 A FROM T ORDER BY A "), false),
              QStringLiteral("SELECT TOP 100 A FROM T ORDER BY A "));
    // The nested SELECT gets its TOP 1 too.
    EXPECT_EQ(SentenciaCampos(QStringLiteral("SELECT A FROM (SELECT B FROM T) X "), false),
              QStringLiteral("SELECT TOP 1 A FROM (SELECT TOP 1 B FROM T) X "));
    EXPECT_EQ(SentenciaCampos(QStringLiteral("SELECT A FROM T "), true), QStringLiteral("SELECT A FROM T "));
    EXPECT_EQ(SentenciaCampos(QStringLiteral("SELECT TOP 5 A FROM T ORDER BY A "), true),
              QStringLiteral("SELECT TOP 5 A FROM T ORDER BY A "));

    // Each pair is a column's name and its type number. The lists below show how the types are
    // treated: 135 is converted as a date, and the columns of types 203 and 205, N and I, are left
    // out.
    const QList<CampoLeido> conId = {{"A", 202}, {"F", 135}, {"B", 3}, {"ID", 3}, {"N", 203}, {"I", 205}};
    ListasCampos l = ArmarListasCampos(conId, QStringLiteral("ID"), 103, false);
    EXPECT_EQ(l.campos, QStringLiteral("[A], CONVERT(NVARCHAR,[F],103) AS [F], [B], [ID]"));
    // The same columns by plain name, without the conversion.
    EXPECT_EQ(l.nombresCampos, QStringLiteral("[A],[F], [B], [ID]"));
    // Positions count from 0, so F, the second column, is 1. The bars on both sides keep a search
    // for |1| from matching 11.
    EXPECT_EQ(l.columnasFecha, QStringLiteral("|1|"));
    EXPECT_EQ(l.combo, QStringList({"A", "F", "B", "ID"}));

    const QList<CampoLeido> conPatente = {{"F", 135}, {"PATENTE", 202}, {"B", 3}};
    l = ArmarListasCampos(conPatente, QStringLiteral("PATENTE"), 103, false);
    EXPECT_EQ(l.campos, QStringLiteral(" CONVERT(NVARCHAR,[F],103) AS [F], [PATENTE], [B]"));
    EXPECT_EQ(l.nombresCampos, QStringLiteral("[F], [PATENTE], [B], PATENTE"));
    // With no key given, ID is added at the end. The style number is passed straight into each
    // CONVERT, here 3 instead of 103.
    l = ArmarListasCampos({{"A", 202}, {"F", 135}, {"G", 135}}, QString(), 3, false);
    EXPECT_EQ(l.campos, QStringLiteral("[A], CONVERT(NVARCHAR,[F],3) AS [F], CONVERT(NVARCHAR,[G],3) AS [G], ID"));
    // Each position brings its own two bars, hence the double bar between neighbours.
    EXPECT_EQ(l.columnasFecha, QStringLiteral("|1||2|"));

    // With the last argument true only the two field lists are filled; the combo names and the
    // date positions stay empty. The key is missing from the columns read, so it is added to both
    // lists.
    l = ArmarListasCampos({{"A", 202}, {"F", 135}, {"G", 135}}, QStringLiteral("ID"), 103, true);
    EXPECT_EQ(l.campos, QStringLiteral("[A],CONVERT(NVARCHAR,[F],103) as [F],CONVERT(NVARCHAR,[G],103) as [G], ID"));
    EXPECT_EQ(l.nombresCampos, QStringLiteral("[A],[F],[G], ID"));
    EXPECT_TRUE(l.combo.isEmpty());
    EXPECT_TRUE(l.columnasFecha.isEmpty());
    // A key the SELECT reads last is not added again.
    l = ArmarListasCampos({{"A", 202}, {"ID", 3}}, QStringLiteral("ID"), 103, true);
    EXPECT_EQ(l.campos, QStringLiteral("[A], [ID]"));
    EXPECT_EQ(l.nombresCampos, QStringLiteral("[A], [ID]"));

    // The names lose their brackets whether or not a blank follows the comma, and the closing key
    // is not offered as a choice.
    EXPECT_EQ(NombresEleccion(QStringLiteral("[A], [C],[F], [ID]")), QStringList({"A", "C", "F"}));
    EXPECT_TRUE(NombresEleccion(QString()).isEmpty());
}

// The field list shows a date as dd/mm/yyyy text under the column's own name: an order on that name after the
// derived table would sort the text, so it reads the derived table's column.
TEST(QmDbGridASentencias, AnOrderOnAConvertedDateReadsTheDerivedTablesColumn) {
    // Only fecha is converted. As text 31/12/2023 sorts after 01/02/2024, although it is the
    // earlier day.
    const QString campos = QStringLiteral(" CONVERT(NVARCHAR,[fecha],103) AS [fecha], [importe], CODIGO");
    struct Caso {
        const char* orden;
        const char* esperado;
    };
    // The name is matched whole, ignoring case and brackets, and keeps its written form behind the
    // prefix. Other terms of the same order stay untouched, and so does an expression that merely
    // contains the column.
    const Caso casos[] = {
        {"order by fecha desc ", "order by Paginacion.fecha desc "},
        {" Order by [FECHA] Desc ", " Order by Paginacion.[FECHA] Desc "},
        {" Order by importe Asc , [fecha] Asc", " Order by importe Asc , Paginacion.[fecha] Asc"},
        // Not the converted column alone: left as written.
        {" order by importe desc", " order by importe desc"},
        {" order by fechas", " order by fechas"},
        {" order by ISNULL(fecha, 0), CODIGO", " order by ISNULL(fecha, 0), CODIGO"},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(OrdenSobrePaginacion(QString::fromUtf8(c.orden), campos), QString::fromUtf8(c.esperado)) << c.orden;
    // Without a converted column nothing changes, and the derived table keeps the order as written.
    EXPECT_EQ(OrdenSobrePaginacion(QStringLiteral(" order by fecha desc"), kCampos),
              QStringLiteral(" order by fecha desc"));
    EstadoPaginado e = estado(Dialecto::SqlServer, QStringLiteral("1"));
    e.sql = QStringLiteral("SELECT * FROM VT_CCOSTOS_GASTOS order by fecha desc  ");
    e.primaryKey = QStringLiteral("CODIGO");
    e.orderBy = QStringLiteral(" order by fecha desc  ");
    // The prefix appears only in the last order. The two inner ones run where Paginacion does not
    // exist yet and where fecha is still the real date, so they keep the host's text. Both sides
    // are std::string, which gtest prints as readable text when they differ.
    EXPECT_EQ(SentenciaPagina(e, campos).toStdString(),
              std::string("SELECT   CONVERT(NVARCHAR,[fecha],103) AS [fecha], [importe], CODIGO  FROM (SELECT TOP 20 "
                          "*  FROM VT_CCOSTOS_GASTOS WHERE CODIGO NOT IN (SELECT TOP 0 CODIGO FROM VT_CCOSTOS_GASTOS  "
                          " order by fecha desc  )   order by fecha desc  ) AS Paginacion   order by Paginacion.fecha "
                          "desc  "));
}

// The engine's own count leaves out the closing order, which would have the whole list sorted before it is counted,
// unless the order chooses the rows.
TEST(QmDbGridASentencias, EmbeddedCountWithoutTheClosingOrder) {
    struct Caso {
        const char* sql;
        const char* esperado;
    };
    // Cutting the order after TOP 30 may change which rows are taken but not how many. WITH TIES
    // is different: for the values 1, 2, 3, 4, 5, 5 a TOP 5 returns six rows, and only the order
    // tells which ones tie. OFFSET is part of the ORDER BY clause and cannot stand without it. An
    // order inside a derived table is not the closing one, and words in literals, brackets or
    // longer names do not count.
    const Caso casos[] = {
        {"SELECT * FROM V order by fecha desc ", "SELECT * FROM V "},
        {"SELECT TOP 30 A FROM T WHERE B = 'x order by y' ORDER BY [order by] DESC",
         "SELECT TOP 30 A FROM T WHERE B = 'x order by y' "},
        {"SELECT A FROM (SELECT TOP 5 A FROM T ORDER BY A) X", "SELECT A FROM (SELECT TOP 5 A FROM T ORDER BY A) X"},
        {"SELECT TOP 5 WITH TIES A FROM T ORDER BY A", "SELECT TOP 5 WITH TIES A FROM T ORDER BY A"},
        {"SELECT A FROM T ORDER BY A OFFSET 5 ROWS", "SELECT A FROM T ORDER BY A OFFSET 5 ROWS"},
        {"SELECT BORDER, ORDERS FROM T", "SELECT BORDER, ORDERS FROM T"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SinOrdenFinal(QString::fromUtf8(c.sql)), QString::fromUtf8(c.esperado)) << c.sql;
    // The statement left after the cut becomes a derived table, so the engine counts its rows and
    // none has to be fetched.
    EXPECT_EQ(SentenciaCuentaEmbebida(QStringLiteral("SELECT * FROM V order by fecha desc ")),
              QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM V ) AS Cuenta"));
}
