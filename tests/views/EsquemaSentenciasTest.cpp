// The view designer's statements held against the demo schema: a designed view's SELECT and its database view, and
// the configuration rows of the saved views; run on the demo database and rolled back.
#include "EsquemaDemo.h"
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "views/DefinicionVista.h"
#include "views/FrmFiltrosSentencias.h"

using namespace vistas;

using EsquemaSentenciasVistas = BaseDemoTest;

TEST_F(EsquemaSentenciasVistas, FrmFiltrosSentencias) {
    ColumnasTabla c;
    c.conFilas = true;
    c.nombres = {QStringLiteral("PATENTE"), QStringLiteral("ID"), QStringLiteral("VTO_VTV")};
    c.tipos = {{QStringLiteral("PATENTE"), 200}, {QStringLiteral("ID"), 3}, {QStringLiteral("VTO_VTV"), 135}};
    const QList<FilaFiltro> filas = {{"PATENTE", "Contiene", "AB", " Y "},
                                     {"ID", "Es mayor que", "3", "O"},
                                     {"VTO_VTV", "Es menor o igual a", "31/12/2026", ""}};
    const QString select = TextoSelect({"PATENTE", "ID", "VTO_VTV"}, "MA_UNIDARIOS", TextoWhere(filas, c)) +
                           TextoOrderBy(QStringLiteral("PATENTE"), false);
    const QString tabla = QStringLiteral("TA_CONFIGURACION");
    QList<SentenciaEsquema> casos = {
        {"vista diseñada", select},
        {"fila de configuración", SentenciaFilaConfig(tabla, "CC_Mis Camiones")},
        {"alta de configuración", SentenciaAltaConfig(tabla, "CC_Mis Camiones", "UNIDARIOS")},
        {"proceso de configuración", SentenciaProcesoConfig(tabla, "CC_Mis Camiones", "UNIDARIOS")},
        {"definición de configuración", SentenciaDefinicionConfig(tabla, "CC_Mis Camiones", "A|MA_UNIDARIOS")},
        {"baja de configuración", SentenciaBajaConfig(tabla, "CC_Mis Camiones")},
        {"lee la configuración", SentenciaLeeConfig(tabla, "CC_Mis Camiones", "UNIDARIOS")},
        {"vistas guardadas", SentenciaVistasGuardadas("UNIDARIOS")},
        {"valores posibles", SentenciaValoresPosibles("MODELO", "MA_UNIDARIOS")},
        {"columnas de la tabla", SentenciaColumnasTabla("MA_UNIDARIOS")},
    };
    // The script runner sends the view's script batch by batch, cut at its GO lines (FrmFiltrosTest runs it whole).
    const QStringList lotes =
        ScriptCrearVista(NombreVistaBD("Flota", "Mis Camiones"), select).split(QStringLiteral("\r\nGO\r\n"));
    for (int i = 0; i < lotes.size(); ++i)
        if (!lotes[i].trimmed().isEmpty() && lotes[i].trimmed() != QLatin1String("GO"))
            casos.append(SentenciaEsquema{QStringLiteral("script de la vista, lote %1").arg(i + 1), lotes[i]});
    EsperaQueCorranEnDemo(casos);
    // Each ran in a transaction rolled back: the view is not left behind.
    EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("VTP_Flota_MisCamiones")));
}
