// The read filter's texts: conditions by operator and type, the statement, and the refusals of the criteria check.
#include "lookup/Lbf_FiltroLectura.h"

#include <gtest/gtest.h>

TEST(FiltroLectura, ConditionsByOperatorAndType) {
    const struct {
        const char* campo;
        const char* operador;
        const char* valor;
        int tipo;
        bool o;
        const char* agregado;  // what the condition adds after an existing criterion
    } casos[] = {
        {"MA_UNIDARIOS.PATENTE", "=", "AAA111", 200, false, "\r\nAnd MA_UNIDARIOS.PATENTE = 'AAA111'"},
        {"MA_UNIDARIOS.PATENTE", "Like", "O'B%", 202, true, "\r\n Or MA_UNIDARIOS.PATENTE Like 'O''B%'"},
        // Fixed-length text is quoted like any text.
        {"MA_UNIDARIOS.TIPO", "<>", "S", 129, false, "\r\nAnd MA_UNIDARIOS.TIPO <> 'S'"},
        {"MA_UNIDARIOS.CAP_KILOS", ">", "5000", 3, true, "\r\n Or MA_UNIDARIOS.CAP_KILOS > 5000 "},
        {"MA_UNIDARIOS.CAP_KILOS", ">=", "5000", 131, false, "\r\nAnd MA_UNIDARIOS.CAP_KILOS >= 5000 "},
        {"MA_UNIDARIOS.ALTA", "<", "2026-03-01", 135, false, "\r\nAnd MA_UNIDARIOS.ALTA < '20260301'"},
        // "O por criterio" writes no blank before a date literal.
        {"MA_UNIDARIOS.ALTA", "<=", "2026-03-01", 7, true, "\r\n Or MA_UNIDARIOS.ALTA <='20260301'"},
        {"MA_UNIDARIOS.ALTA", "=", "nunca", 135, false, "\r\nAnd MA_UNIDARIOS.ALTA = nunca "},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(AgregaCondicionFiltro("X = 1", c.campo, c.operador, c.valor, c.tipo, c.o).toStdString(),
                  std::string("X = 1") + c.agregado)
            << c.campo << c.tipo;
    }
    EXPECT_EQ(AgregaCondicionFiltro("", "T.A", "=", "1", 3, true), "T.A = 1 ");
}

TEST(FiltroLectura, StatementFromTheCriteria) {
    EXPECT_EQ(SentenciaFiltroLectura("", "MA_UNIDARIOS", "MA_UNIDARIOS.PATENTE = 'AAA111'", "ID", true),
              "SELECT * FROM MA_UNIDARIOS WHERE MA_UNIDARIOS.PATENTE = 'AAA111' ORDER BY  ID DESC");
    // Line breaks become blanks; the closing blank of a number goes; ascending by default.
    EXPECT_EQ(SentenciaFiltroLectura("PATENTE", "T", "T.A = 'x'\r\nAnd T.B > 5 ", " B ", false),
              "SELECT PATENTE FROM T WHERE T.A = 'x'  And T.B > 5 ORDER BY  B ASC");
    EXPECT_EQ(SentenciaFiltroLectura("", "T", "T.A = 1", " ", false), "SELECT * FROM T WHERE T.A = 1");
    // The value list of a field reads the table named before its point.
    EXPECT_EQ(SentenciaValoresCampoFiltro("MA_UNIDARIOS.PATENTE"),
              "Select Distinct MA_UNIDARIOS.PATENTE from MA_UNIDARIOS");
}

TEST(FiltroLectura, CriteriaCheckRefusesASecondStatementAndComments) {
    for (const char* bueno : {"T.A = 'x;y' And T.B = '--'", "T.A = 'O''Brien'", "T.[A;B] = 1", "T.A - 1 > 0"})
        EXPECT_EQ(ObjecionCriterioFiltro(bueno), "") << bueno;
    for (const char* malo :
         {"1=1; DELETE FROM MA_UNIDARIOS", "1=1 -- y nada más", "1=1 /* x */", "T.A = 'x'; SELECT 1", "T.A = 'x"})
        EXPECT_NE(ObjecionCriterioFiltro(malo), "") << malo;
}
