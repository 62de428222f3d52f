// Statement texts of the list lookup dialog (exact blanks), and the column-widths file's byte layout.
#include "TestEnv.h"

#include "lookup/AnchosColumnas.h"
#include "lookup/Lib_FrmCons3Sentencias.h"
#include "platform/vb/Cp1252.h"

#include <QFile>

TEST(Lib_FrmCons3Sentencias, TablaDeConsultaIsTheWordAfterTheFirstFrom) {
    EXPECT_EQ(TablaDeConsulta("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY X "),
              "MA_CUENTAS");
    EXPECT_EQ(TablaDeConsulta("select * from V_TA_RUBROS with(nolock) "), "V_TA_RUBROS");
    EXPECT_EQ(TablaDeConsulta("SELECT a FROM T "), "T");
    EXPECT_EQ(TablaDeConsulta("SELECT 1 "), "");
    // The statement's own FROM, not one of a sub-query or a literal.
    EXPECT_EQ(TablaDeConsulta("SELECT (SELECT MAX(A) FROM U) AS M, 'from X' FROM T "), "T");
}

// The row limit the typing checks the read against: the statement's own TOP at its start, none elsewhere.
TEST(Lib_FrmCons3Sentencias, TopDeSentenciaIsTheStatementsOwnLimit) {
    EXPECT_EQ(TopDeSentencia("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS ORDER BY DESCRIPCION "), 1000);
    EXPECT_EQ(TopDeSentencia("  select distinct top (250) a from T"), 250);
    EXPECT_EQ(TopDeSentencia("SELECT a FROM T WHERE b IN (SELECT TOP 5 b FROM U)"), 0);
    EXPECT_EQ(TopDeSentencia("SELECT topes FROM T"), 0);
    EXPECT_EQ(TopDeSentencia(""), 0);
}

TEST(Lib_FrmCons3Sentencias, SearchAddsOneLikeConditionBeforeTheClosingClause) {
    struct Caso {
        const char* sql;
        const char* campo;
        const char* texto;
        bool like;
        const char* esperado;
        const char* caja;
    };
    const Caso casos[] = {
        // 'text%' with "*" as a wildcard; the box shows the replaced text.
        {"SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION ", "DESCRIPCION",
         "ca*ro", false,
         "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   where DESCRIPCION like 'ca%ro%' "
         "ORDER BY DESCRIPCION ",
         "ca%ro"},
        // '%text%' with blanks as wildcards; a second condition is joined with "and".
        {"SELECT A FROM T WHERE B = 1 ", "A", "ca ro", true, "SELECT A FROM T WHERE B = 1  and A like '%ca%ro%' ",
         "ca ro"},
        // A GROUP BY clause stays after the condition, taking its ORDER BY with it.
        {"SELECT A FROM T GROUP BY A ORDER BY A ", "A", "x", false,
         "SELECT A FROM T  where A like 'x%' GROUP BY A ORDER BY A ", "x"},
        // The article views qualify the column.
        {"SELECT v_ma_articulos.A FROM v_ma_articulos ", "A", "x", false,
         "SELECT v_ma_articulos.A FROM v_ma_articulos  where v_ma_articulos.A like 'x%' ", "x"},
        // A typed apostrophe stays inside the literal.
        {"SELECT A FROM T ", "A", "o'br", false, "SELECT A FROM T  where A like 'o''br%' ", "o'br"},
        // Clause words of literals and sub-queries are not the statement's: the condition goes before its own
        // ORDER BY, with " where " when only a sub-query has one.
        {"SELECT A FROM (SELECT A FROM T WHERE B = 1 GROUP BY A) q WHERE C LIKE 'x order by%' ORDER BY A ", "A", "y",
         false, "SELECT A FROM (SELECT A FROM T WHERE B = 1 GROUP BY A) q WHERE C LIKE 'x order by%'  and A like 'y%' "
         "ORDER BY A ", "y"},
        {"SELECT A, (SELECT MAX(B) FROM U WHERE U.A = T.A) M FROM T ORDER BY A ", "A", "y", false,
         "SELECT A, (SELECT MAX(B) FROM U WHERE U.A = T.A) M FROM T  where A like 'y%' ORDER BY A ", "y"},
    };
    for (const Caso& c : casos) {
        QString texto = QString::fromUtf8(c.texto);
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(SentenciaBusquedaLike(sql, sql, QString::fromUtf8(c.campo), texto, c.like),
                  QString::fromUtf8(c.esperado))
            << c.sql;
        EXPECT_EQ(texto, QString::fromUtf8(c.caja));
    }
}

TEST(Lib_FrmCons3Sentencias, DateOrderingAndMissingStockAndNewRecordPrograms) {
    EXPECT_EQ(SentenciaOrdenFecha("SELECT A FROM T ", "FECHA_ALTA"), "SELECT A FROM T  order by FECHA_ALTA");
    EXPECT_EQ(SentenciaOrdenFecha("SELECT A FROM T ", "FechaHoraFinRomaneo"),
              "SELECT A FROM T  order by FechaHoraFinRomaneo desc ");
    EXPECT_EQ(SentenciaOrdenFecha("SELECT A FROM T ORDER BY A", "FECHA"), "SELECT A FROM T ORDER BY A");
    EXPECT_EQ(SentenciaOrdenFecha("SELECT A FROM T WHERE B = 'order' ", "FECHA"),
              "SELECT A FROM T WHERE B = 'order'  order by FECHA");

    EXPECT_EQ(SentenciaFaltanteStock(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7)), "A1", " Tuerca 'M8' ", "ANA"),
              "INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values('20260309 14:05:07',"
              "'                       A1','Tuerca ''M8''','ANA')");

    const struct {
        const char* tabla;
        const char* comando;
        const char* parametro;
    } programas[] = {
        {"v_ta_rubros", "SHELL:V_TA_TABLAS", "v_ta_rubros"}, {"VT_CLIENTES", "SHELL:V_MA_CLIENTES", "1"},
        {"VT_PROVEEDORES", "SHELL:V_MA_CLIENTES", "0"},      {"V_TA_TECNICOS", "SHELL:V_TA_Tecnicos", ""},
        {"V_TA_VENDEDORES", "SHELL:V_TA_VENDEDORES", ""},    {"VT_MA_ARTICULOS", "SHELL:V_MA_ARTICULOS", ""},
        {"MA_CUENTAS", "SHELL:V_TA_TABLAS", "MA_CUENTAS"},
    };
    for (const auto& p : programas) {
        const ProgramaNuevo r = ProgramaNuevoDeTabla(p.tabla);
        EXPECT_EQ(r.comando, p.comando) << p.tabla;
        EXPECT_EQ(r.parametro, p.parametro) << p.tabla;
    }
}

class AnchosColumnasTest : public UnidariosTest {};

TEST_F(AnchosColumnasTest, RewriteKeepsOtherTablesInOrderAndPutsThisOneLast) {
    const QString ruta = tempFile("CONSULTASLEN.QMB");
    GrabaRegistroAnchos(ruta, {"MA_UNIDARIOS", "1500|2400|900|"});
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"MA_UNIDARIOS\",\"1500|2400|900|\"\r\n"));
    f.close();

    GrabaRegistroAnchos(ruta, {"V_TA_AÑO", "100|"});
    GrabaRegistroAnchos(ruta, {"MA_CUENTAS", "1|2|"});
    GrabaRegistroAnchos(ruta, {"ma_unidarios", "7|"});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vb::cp1252::encode("\"V_TA_AÑO\",\"100|\"\r\n\"MA_CUENTAS\",\"1|2|\"\r\n"
                                              "\"ma_unidarios\",\"7|\"\r\n"));
    // One byte per character: Ñ is 0xD1.
    f.seek(0);
    EXPECT_EQ(uint8_t(f.readAll().at(7)), 0xD1);

    const QList<AnchosColumnas> r = LeeRegistrosAnchos(ruta);
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].tabla, "V_TA_AÑO");
    EXPECT_EQ(r[2].anchos, "7|");
    EXPECT_TRUE(LeeRegistrosAnchos(tempFile("no-existe")).isEmpty());
}
