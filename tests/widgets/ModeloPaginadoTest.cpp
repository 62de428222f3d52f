// The paged reading on the embedded demo database: the statements built for SQL Server run through the T-SQL
// engine and give the rows of the host's SELECT page by page; the count, the page list and the fall-back read.
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "platform/vb/Conversions.h"
#include "widgets/ModeloPaginado.h"

#include <QStringList>

using namespace grid;

namespace {

class ModeloPaginadoTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // 100 rows; B orders them in a fixed way that is not the key's, A > 0 keeps 56 of them.
        gDB().gCnn.Execute(QStringLiteral("CREATE TABLE GRILLA (ID int NOT NULL PRIMARY KEY, A int, B int, "
                                          "NOMBRE varchar(20), IMPORTE money)"));
        QStringList lote;
        for (int i = 1; i <= 100; ++i)
            lote << QStringLiteral("INSERT INTO GRILLA (ID, A, B, NOMBRE, IMPORTE) VALUES (%1, %2, %3, 'N%1', %4)")
                        .arg(i).arg(i % 7 - 2).arg(i * 37 % 101).arg(i * 1.25);
        gDB().gCnn.Execute(lote.join(QLatin1Char('\n')));
    }

    // The keys of a statement's rows, in order.
    static QStringList claves(const QString& sentencia, const QString& campo = QStringLiteral("ID")) {
        ado::Recordset rs = gDB().gCnn.Execute(sentencia);
        QStringList r;
        for (; !rs.Eof(); rs.MoveNext()) r << vb::CStr(rs.Fields(campo).Value());
        return r;
    }
    static QStringList claves(ado::Recordset rs, const QString& campo = QStringLiteral("ID")) {
        QStringList r;
        for (; !rs.Eof(); rs.MoveNext()) r << vb::CStr(rs.Fields(campo).Value());
        return r;
    }
};

}  // namespace

TEST_F(ModeloPaginadoTest, EveryPageHoldsItsRowsOfTheHostSelectInOrder) {
    struct Caso { const char* sql; const char* orderBy; const char* filtro; int16_t find; } casos[] = {
        {"SELECT A, B, ID FROM GRILLA WHERE A > 0 ORDER BY B  ", " ORDER BY B  ", "", 2},
        {"SELECT A, B, ID FROM GRILLA  ", " ORDER BY ID", "", 2},
        // Host condition with OR, and a search with OR: grouped, so the AND binds to the whole condition.
        {"SELECT A, B, ID FROM GRILLA WHERE A = 1 OR A = 2 ORDER BY B  ", " ORDER BY B  ", "", 2},
        {"SELECT A, B, ID FROM GRILLA WHERE A = 1 OR A = 2 ORDER BY B  ", " ORDER BY B  ", "B < 30 OR B > 80", 2},
        {"SELECT A, B, ID FROM GRILLA  ", " ORDER BY B DESC", "A = 0 or A = 4", 2},
    };
    for (const Caso& c : casos) {
        ModeloPaginado m;
        m.sql = QString::fromUtf8(c.sql);
        m.PageSize = 7;
        m.OrderBy = QString::fromUtf8(c.orderBy);
        m.gFiltroBusqueda = QString::fromUtf8(c.filtro);
        m.Find = c.find;
        const QString where = ArmarWhere(m.sql, m.gFiltroBusqueda);
        const QStringList todas = claves(QStringLiteral("SELECT ID FROM GRILLA ") + where + m.OrderBy);
        ASSERT_GT(todas.size(), 7) << c.sql;

        const QString campos = QStringLiteral("[A], [B], [ID]");
        ASSERT_EQ(m.Contar(campos), todas.size()) << c.sql << c.filtro;
        const QStringList paginas = m.ArmarPaginas();
        ASSERT_EQ(paginas.size(), (todas.size() + 6) / 7);
        QStringList leidas;
        for (const QString& p : paginas) {
            ModeloPaginado::Lectura l = m.LeerPagina(campos, p);
            ASSERT_FALSE(l.conErrores) << m.SentenciaLectura(campos, p).toStdString();
            ASSERT_FALSE(l.leidaEntera);
            leidas << claves(l.rs);
        }
        EXPECT_EQ(leidas, todas) << c.sql << " / " << c.filtro;
    }
    EXPECT_EQ(op.prompts().size(), 0);
}

TEST_F(ModeloPaginadoTest, KeyedFormOfTheEmbeddedEngineGivesTheRowsOfTheServerText) {
    struct Caso { const char* sql; const char* orderBy; const char* filtro; int16_t find; } casos[] = {
        {"SELECT A, B, ID FROM GRILLA  ", " ORDER BY ID", "", 2},
        {"SELECT A, B, ID FROM GRILLA WHERE A = 1 OR A = 3 ORDER BY ID DESC  ", " ORDER BY ID DESC  ", "", 2},
        {"SELECT A, B, ID FROM GRILLA WHERE A <> 0  ", " order by [ID] asc ", "B > 20 or B < 5", 2},
        {"SELECT A, B, ID FROM GRILLA WHERE A <> 0  ", " ORDER BY ID", "B > 20", 1},  // not keyed: scope is the page
    };
    for (const Caso& c : casos) {
        EstadoPaginado e;
        e.sql = QString::fromUtf8(c.sql);
        e.primaryKey = QStringLiteral("ID");
        e.pageSize = 6;
        e.orderBy = QString::fromUtf8(c.orderBy);
        e.filtro = QString::fromUtf8(c.filtro);
        e.find = c.find;
        int paginasConFilas = 0;
        for (int p = 1; p <= 20; ++p) {
            e.paginaTexto = QString::number(p);
            e.dialecto = Dialecto::SqlServer;
            const QStringList servidor = claves(SentenciaPagina(e, QStringLiteral("[A], [B], [ID]")));
            e.dialecto = Dialecto::Embebido;
            const QString embebida = SentenciaPagina(e, QStringLiteral("[A], [B], [ID]"));
            EXPECT_EQ(embebida.contains(QStringLiteral("AS Salto")), p > 1 && c.find != 1) << c.sql;
            EXPECT_EQ(claves(embebida), servidor) << c.sql << " page " << p;
            paginasConFilas += !servidor.isEmpty();
        }
        EXPECT_GT(paginasConFilas, 2) << c.sql;
    }
}

TEST_F(ModeloPaginadoTest, FortyFiveRowsAtTwentyThenFiftyAPage) {
    ModeloPaginado m;
    m.sql = QStringLiteral("SELECT NOMBRE, ID FROM GRILLA WHERE ID <= 45  ");
    m.PageSize = 20;
    m.OrderBy = QStringLiteral(" ORDER BY ID");
    EXPECT_EQ(m.Contar(QStringLiteral("[NOMBRE], [ID]")), 45);
    EXPECT_EQ(m.ArmarPaginas(), QStringList({"1", "2", "3"}));
    EXPECT_EQ(m.UltimaPagina, 3);
    const QStringList p3 = claves(m.LeerPagina(QStringLiteral("[NOMBRE], [ID]"), QStringLiteral("3")).rs);
    EXPECT_EQ(p3, QStringList({"41", "42", "43", "44", "45"}));

    // A larger page keeps the count and brings the current page down to the last.
    m.PaginaActual = 3;
    m.PageSize = 50;
    EXPECT_EQ(m.ArmarPaginas(), QStringList({"1"}));
    EXPECT_EQ(m.PaginaActual, 1);
    EXPECT_EQ(m.gTotalRegistros, 45);
}

TEST_F(ModeloPaginadoTest, EmptyResultAndFruitlessSearch) {
    ModeloPaginado m;
    m.sql = QStringLiteral("SELECT NOMBRE, ID FROM GRILLA WHERE ID > 1000  ");
    QStringList campos;
    EXPECT_EQ(m.Contar(QStringLiteral("[NOMBRE], [ID]"), &campos), 0);
    EXPECT_EQ(campos, QStringList({"NOMBRE", "ID"}));
    EXPECT_EQ(m.ArmarPaginas(), QStringList({"1"}));
    EXPECT_EQ(m.PaginaActual, 0);  // the page display raises it to 1
    EXPECT_EQ(m.UltimaPagina, 0);

    // A search that finds nothing is dropped: the next count is the unsearched one.
    m.sql = QStringLiteral("SELECT NOMBRE, ID FROM GRILLA  ");
    m.gFiltroBusqueda = QStringLiteral("NOMBRE = 'nadie'");
    EXPECT_EQ(m.Contar(QStringLiteral("[NOMBRE], [ID]")), 0);
    EXPECT_TRUE(m.gFiltroBusqueda.isEmpty());
    EXPECT_EQ(m.Contar(QStringLiteral("[NOMBRE], [ID]")), 100);
}

TEST_F(ModeloPaginadoTest, PagedReadNamingAMissingColumnFallsBackToTheHostSelect) {
    // The host's key is an alias, which the table lacks: 207, reported by the data layer, then the host's SELECT
    // read whole.
    ModeloPaginado m;
    m.sql = QStringLiteral("SELECT ID AS CODIGO, NOMBRE FROM GRILLA WHERE ID <= 30  ");
    m.PrimaryKey = QStringLiteral("CODIGO");
    m.PageSize = 10;
    op.answer(3);
    ModeloPaginado::Lectura l = m.LeerPagina(QStringLiteral("[CODIGO], [NOMBRE]"), QStringLiteral("2"));
    EXPECT_EQ(op.prompts().size(), 1);
    EXPECT_TRUE(l.conErrores);
    EXPECT_TRUE(l.leidaEntera);
    EXPECT_EQ(claves(l.rs, QStringLiteral("CODIGO")).size(), 30);
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);

    // Joins and groupings are read whole without trying a page.
    m.sql = QStringLiteral("SELECT A, COUNT(*) AS N, MIN(ID) AS ID FROM GRILLA GROUP BY A  ");
    l = m.LeerPagina(QStringLiteral("[A], [N], [ID]"), QStringLiteral("2"));
    EXPECT_FALSE(l.conErrores);
    EXPECT_TRUE(l.leidaEntera);
    EXPECT_EQ(claves(l.rs).size(), 7);
    EXPECT_EQ(op.prompts().size(), 1);
}

TEST_F(ModeloPaginadoTest, EmbeddedCountTakesTheHostSelectWithItsOrder) {
    // The engine's own count must take what hosts write (an ORDER BY, a TOP, hints), or every count reads all rows.
    for (const char* s : {"SELECT A, ID FROM GRILLA WHERE A > 0 ORDER BY B  ",
                          "SELECT TOP 30 A, ID FROM GRILLA with(nolock) ORDER BY B DESC  "}) {
        const int esperado = claves(QString::fromUtf8(s)).size();
        EXPECT_EQ(vb::CLng(gDB().gCnn.Execute(SentenciaCuentaEmbebida(QString::fromUtf8(s))).Fields(0).Value()), esperado);
        ModeloPaginado m;
        m.sql = QString::fromUtf8(s);
        EXPECT_EQ(m.Contar(QStringLiteral("[A], [ID]")), esperado) << s;
    }
}

TEST_F(ModeloPaginadoTest, EmptyKeyBecomesIdAtTheFirstRead) {
    ModeloPaginado m;
    m.sql = QStringLiteral("SELECT NOMBRE, ID FROM GRILLA  ");
    m.PrimaryKey.clear();
    m.PageSize = 5;
    EXPECT_EQ(claves(m.LeerPagina(QStringLiteral("[NOMBRE], [ID]"), QStringLiteral("1")).rs).size(), 5);
    EXPECT_EQ(m.PrimaryKey, QStringLiteral("ID"));
}
