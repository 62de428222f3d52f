// The lookup statements of the data layer held against the demo schema, one for each kind of value, on tables and
// columns of the demo database; run there and rolled back.
#include "BaseDemoTest.h"
#include "EsquemaDemo.h"

#include "data/BusquedaCodigoDatos.h"
#include "data/SentenciasBusqueda.h"

using EsquemaSentenciasBusqueda = BaseDemoTest;

TEST_F(EsquemaSentenciasBusqueda, SentenciasBusqueda) {
    // The kind of value is passed as a type number in a Variant: 8 for text, 7 for a date and 3
    // for a whole number. The 2 selects the branch that writes the value as it comes.
    const vb::Variant texto(int32_t(8)), fecha(int32_t(7)), entero(int32_t(3)), otro(int32_t(2));
    const vb::Variant condicion(QStringLiteral("TITULO = 0"));
    // The quotes belong to the value here: SentenciaExisteEnTabla is handed the date as a finished
    // literal, while SentenciaDatosTabla below gets 15/12/2026 bare.
    const QString dia = QStringLiteral("'20261215'");
    // Each entry pairs a label with the built statement, and the one third text explains why that
    // statement is a special case. A missing condition is written as "" or, for the maximum and
    // minimum, as a null pointer. The last argument of SentenciaDatosTabla is false for the form
    // without trimming.
    EsperaQueCorranEnDemo({
        {"existe un texto", SentenciaExisteEnTabla("MA_CUENTAS", "111", "Codigo", texto, "")},
        {"existe un número", SentenciaExisteEnTabla("MA_UNIDARIOS", "7", "ID", entero, "")},
        {"existe una fecha", SentenciaExisteEnTabla("MV_ASIENTOS", dia, "FECHA", fecha, "")},
        {"existe con condición", SentenciaExisteEnTabla("MA_CUENTAS", "", "", texto, "TITULO = 0")},
        {"existe sin recorte, texto", SentenciaExisteEnTablaST("MA_CUENTAS", "111", "Codigo", texto, "")},
        {"existe sin recorte, número", SentenciaExisteEnTablaST("MA_UNIDARIOS", "7", "ID", entero, "")},
        {"existe sin recorte, con condición", SentenciaExisteEnTablaST("MA_CUENTAS", "", "", texto, "TITULO = 0")},
        {"dato de un texto", SentenciaDatosTabla("MA_CUENTAS", "111", "Codigo", texto, "", true)},
        {"dato de un texto sin recorte, con condición",
         SentenciaDatosTabla("MA_CUENTAS", "111", "Codigo", texto, "TITULO = 0", false)},
        {"dato de un número", SentenciaDatosTabla("MA_UNIDARIOS", "7", "ID", entero, "", true)},
        {"dato de un valor escrito como viene", SentenciaDatosTabla("MA_UNIDARIOS", "7", "ID", otro, "", true)},
        {"dato de una fecha", SentenciaDatosTabla("MV_ASIENTOS", "15/12/2026", "FECHA", fecha, "", true),
         "the #date# literal of Jet databases; no caller looks a date up this way"},
        {"máximo", SentenciaBuscaMaximo("MA_CUENTAS", "Codigo", nullptr)},
        {"máximo con condición", SentenciaBuscaMaximo("MA_CUENTAS", "Codigo", &condicion)},
        {"mínimo", SentenciaBuscaMinimo("MA_CUENTAS", "Codigo", nullptr)},
        {"mínimo con condición", SentenciaBuscaMinimo("MA_CUENTAS", "Codigo", &condicion)},
        {"último código", SentenciaBuscaUltimoCodigo("MA_CUENTAS", "Codigo", "")},
        {"último código con condición", SentenciaBuscaUltimoCodigo("MA_CUENTAS", "Codigo", "TITULO = 0")},
    });
}

// An empty description column asks for the code alone, so both shapes of the select list are
// tried. The first search text carries the LIKE wildcards _ and %, the second is plain.
TEST_F(EsquemaSentenciasBusqueda, BusquedaCodigoDatos) {
    EsperaQueCorranEnDemo({
        {"código y descripción", SentenciaBusquedaCodigo("MA_CUENTAS", "CODIGO", "DESCRIPCION", "1_1%")},
        {"código solo", SentenciaBusquedaCodigo("MA_UNIDARIOS", "PATENTE", "", "AB")},
    });
}
