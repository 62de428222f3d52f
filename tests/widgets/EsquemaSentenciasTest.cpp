// The paged grid's statements and those of its saved column choice held against the demo schema: a host SELECT of
// the demo database paged, counted, searched and probed in each dialect, and the choice's rows; run on the demo
// database and rolled back.
#include "EsquemaDemo.h"
#include "FormTest.h"

#include "widgets/BusquedaGrilla.h"
#include "widgets/ColumnasUsuario.h"
#include "widgets/QmDbGridASentencias.h"

using namespace grid;

using EsquemaSentenciasGrilla = BaseDemoTest;

// Both tests build their SQL with the functions the grid and its column choice use, then hand
// labelled statements to one runner. The statements are run rather than compared as text, so what
// counts is that the engine accepts their syntax, tables and columns. A new statement needs only
// another entry in the list.
TEST_F(EsquemaSentenciasGrilla, QmDbGridASentencias) {
    const QString sql = QStringLiteral("SELECT PATENTE, MODELO, ID FROM MA_UNIDARIOS WHERE TIPO <> 'S' ORDER BY ID  ");
    const QString campos = QStringLiteral("[PATENTE], [MODELO], [ID]");
    // Each call starts from a fresh EstadoPaginado, so cases differ only in dialect, page and
    // filter. The page number goes in as text, and orderBy repeats the tail of sql, trailing
    // blanks included: change the two together.
    const auto pagina = [&](Dialecto d, const char* numero, const QString& filtro) {
        EstadoPaginado e;
        e.sql = sql;
        e.primaryKey = QStringLiteral("ID");
        e.pageSize = 20;
        e.paginaTexto = QString::fromLatin1(numero);
        e.orderBy = QStringLiteral(" ORDER BY ID  ");
        e.filtro = filtro;
        e.dialecto = d;
        return SentenciaPagina(e, campos);
    };
    // ROWNUM is an Oracle pseudocolumn, not standard SQL; the Oracle page is the one entry that
    // carries a third field.
    const char* oracle = "Oracle's ROWNUM: the text sent to Oracle servers";
    EsperaQueCorranEnDemo({
        {"primera página", pagina(Dialecto::Embebido, "1", "")},
        {"tercera página", pagina(Dialecto::Embebido, "3", "")},
        {"tercera página con búsqueda", pagina(Dialecto::Embebido, "3", "PATENTE LIKE '%AB%'")},
        {"tercera página, SQL Server", pagina(Dialecto::SqlServer, "3", "PATENTE LIKE '%AB%'")},
        {"tercera página, Oracle", pagina(Dialecto::Oracle, "3", ""), oracle},
        {"cuenta con búsqueda", SentenciaCuenta(sql, "PATENTE LIKE '%AB%'", campos)},
        {"cuenta del motor", SentenciaCuentaEmbebida(SentenciaCuenta(sql, "PATENTE LIKE '%AB%'", campos))},
        {"cuenta del motor sin búsqueda", SentenciaCuentaEmbebida(sql)},
        {"campos", SentenciaCampos(sql, false)},
        {"campos elegidos", SentenciaCampos(sql, true)},
        {"página con la búsqueda en todas las columnas",
         pagina(Dialecto::Embebido, "1",
                CondicionTodos({{"PATENTE", false}, {"ID", false}, {"VTO_VTV", true}}, "15/12/2026"))},
    });
}

// The four statements follow the order of a save: probe the columns, read the row, delete it,
// write it. The last three share the key k, so they address the same row.
TEST_F(EsquemaSentenciasGrilla, ColumnasUsuario) {
    const ClaveColumnas k{QStringLiteral("UNIDARIOS"), QStringLiteral("ADMIN"), QStringLiteral("@QMDBGRID")};
    EsperaQueCorranEnDemo({
        {"sondeo", SentenciaSondeo("[PATENTE], [MODELO], [ID]", "MA_UNIDARIOS")},
        {"lee las columnas", SentenciaLeerColumnas(k)},
        {"borra las columnas", SentenciaBorrarColumnas(k)},
        {"graba las columnas", SentenciaGrabarColumnas(k, "[PATENTE], [MODELO], [ID]")},
    });
}
