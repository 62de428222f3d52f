// The lookup statements held against the demo schema: the dialogs' own statements, and the caller's SELECT as the
// lookups rewrite it (limit, condition, search, order), on tables and columns of the demo database; run there and
// rolled back.
#include "EsquemaDemo.h"
#include "FormTest.h"

#include "lookup/Def_QConsulta.h"
#include "lookup/Lbf_FiltroLectura.h"
#include "lookup/Lib_ClsCons3Sentencias.h"
#include "lookup/Lib_FrmCons3Sentencias.h"
#include "lookup/Lib_FrmCons3TreeSentencias.h"
#include "lookup/MascarasConsultas.h"

#include <QDateTime>

using EsquemaSentenciasConsulta = BaseDemoTest;

// Each lookup statement goes through the same functions the dialogs call, and the finished texts
// run in one call at the end. SentenciaDada and the two other builders write back through their
// last argument, so each call gets a variable of its own unless a second run is meant to share it.
TEST_F(EsquemaSentenciasConsulta, Lib_ClsCons3Sentencias) {
    // The condition comes back as the fragment inserted, and a lookup run again passes it back in.
    QString condicion = EnvuelveCondicion("TITULO = 0"), sinCondicion;
    // Must run before the next call: it turns condicion from " (TITULO = 0) " into " WHERE
    // (TITULO = 0) ", and otraVez then starts from that text, keyword included.
    const QString dada = SentenciaDada("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO", condicion);
    const QString otraVez = SentenciaDada("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO", condicion);
    // The statement below already filters, so this WHERE has to give way to AND: CAJAYBANCO = 1
    // AND (TITULO = 0), still ahead of ORDER BY.
    QString conClave = QStringLiteral("WHERE (TITULO = 0)");
    const QString dadaConWhere =
        SentenciaDada("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE CAJAYBANCO = 1 ORDER BY CODIGO", conClave);
    const QString dadaSola = SentenciaDada("SELECT PATENTE, MODELO FROM MA_UNIDARIOS", sinCondicion);
    QString campo;
    // The definition's own condition, its last field, is empty, so the caller's TITULO = 0 is the
    // one that filters.
    const std::optional<QString> mascara = SentenciaDeMascara({"Cuentas", "MA_CUENTAS", "CODIGO,DESCRIPCION", ""}, 1000,
                                                              EnvuelveCondicion("TITULO = 0"), campo);
    QString campoPorDefecto;
    const QString porDefecto =
        SentenciaPorDefecto("TA_TIPOUNIDARIO", {"ID", "CODIGO", "DESCRIPCION"}, 1000, "", campoPorDefecto);
    QString campoConCondicion;
    // The limit goes into the text as TOP 50, and the wrapped condition follows a WHERE that the
    // builder writes itself.
    const QString porDefectoConCondicion = SentenciaPorDefecto("MA_CUENTAS", {"CODIGO", "DESCRIPCION", "TITULO"}, 50,
                                                               EnvuelveCondicion("TITULO = 0"), campoConCondicion);
    QString campoDeposito;
    // An empty optional becomes an empty statement here. The deposit view gets no column list
    // because its columns are fixed in the builder; they include Unidad and IdDeposito, which the
    // demo view lacks, hence the reason given as the third value.
    EsperaQueCorranEnDemo({
        {"sentencia dada, con condición", dada},
        {"sentencia dada otra vez, con la condición devuelta", otraVez},
        {"sentencia dada con WHERE, con condición escrita con WHERE", dadaConWhere},
        {"sentencia dada sola", dadaSola},
        {"sentencia de una máscara", mascara.value_or(QString())},
        {"sentencia por defecto", porDefecto},
        {"sentencia por defecto, con condición", porDefectoConCondicion},
        {"sentencia por defecto de una vista de columnas fijas",
         SentenciaPorDefecto("V_TA_DEPOSITO", {}, 1000, "", campoDeposito),
         "the demo database's V_TA_DEPOSITO is a stand-in (CODIGO, DESCRIPCION); the suite's has IdDeposito and "
         "Unidad"},
    });
}

TEST_F(EsquemaSentenciasConsulta, Lib_FrmCons3Sentencias) {
    const QString sql = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS WHERE TITULO = 0 ORDER BY CODIGO");
    const PartesConsulta partes = PartesParaBusqueda(sql, sql);
    // The quote in O'Br* would close the SQL literal early if the builder did not double it.
    QString conLike = QStringLiteral("caja chica"), sinLike = QStringLiteral("O'Br*");
    EsperaQueCorranEnDemo({
        {"búsqueda con like", SentenciaBusquedaLike(sql, partes.base, "DESCRIPCION", conLike, true)},
        {"búsqueda por comienzo", SentenciaBusquedaLike(sql, partes.base, "DESCRIPCION", sinLike, false)},
        {"orden por fecha", SentenciaOrdenFecha("SELECT * FROM MV_ASIENTOS", "FECHA")},
        {"faltante de stock",
         SentenciaFaltanteStock(QDateTime(QDate(2026, 12, 15), QTime(10, 0)), "A1", "Filtro de aceite", "ADMIN")},
    });
}

// The tree search is built on the families statement itself, so a change to the columns of
// SentenciaFamiliasArbol also reaches the search on Descripcion.
TEST_F(EsquemaSentenciasConsulta, Lib_FrmCons3TreeSentencias) {
    EsperaQueCorranEnDemo({
        {"familias", SentenciaFamiliasArbol()},
        {"búsqueda en el árbol", SentenciaBusquedaArbol(SentenciaFamiliasArbol(), "Descripcion", "ace").sql},
    });
}

// Each call receives the criterion so far and returns it extended, so the order of the calls is
// the order of the conditions. The empty first criterion takes no connector; the last call's true
// joins with Or, and SQL then reads (PATENTE and VTO_VTV) or ID.
TEST_F(EsquemaSentenciasConsulta, Lbf_FiltroLectura) {
    QString criterio = AgregaCondicionFiltro("", "MA_UNIDARIOS.PATENTE", "=", "AB123CD", 200, false);
    // 01/01/2026 is the same day whether read day first or month first, so the result does not
    // hang on the regional order.
    criterio = AgregaCondicionFiltro(criterio, "MA_UNIDARIOS.VTO_VTV", ">=", "01/01/2026", 135, false);
    criterio = AgregaCondicionFiltro(criterio, "MA_UNIDARIOS.ID", "=", "7", 3, true);
    EsperaQueCorranEnDemo({
        {"filtro de lectura", SentenciaFiltroLectura("*", "MA_UNIDARIOS", criterio, "PATENTE", true)},
        {"valores de un campo", SentenciaValoresCampoFiltro("MA_UNIDARIOS.MODELO")},
    });
}

TEST_F(EsquemaSentenciasConsulta, Def_QConsulta) {
    // The tables this program's forms look up by their family defaults.
    QList<SentenciaEsquema> casos;
    for (const char* nombre : {"MA_UNIDARIOS", "TA_TIPOUNIDARIO", "TA_MARCAUNIDARIO", "TA_TITCOPIADORES", "MA_CUENTAS",
                               "TA_COMPROBANTES", "V_TA_UNIDADNEGOCIO", "VT_PROVEEDORES", "TA_USUARIOS"}) {
        // ColumnasPorTabla fills display and devuelto, which must be set before SentenciaPorTabla
        // selects by them; the table name doubles as the case's label.
        QString tabla = QString::fromLatin1(nombre), display, devuelto, item;
        ColumnasPorTabla(tabla, display, devuelto, item);
        casos.append(SentenciaEsquema{tabla, SentenciaPorTabla(tabla, display, devuelto, QString())});
    }
    EsperaQueCorranEnDemo(casos);
}
