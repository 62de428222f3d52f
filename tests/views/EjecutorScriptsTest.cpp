// The script runner on the demo database: separators, byte-order marks, the missing-object cycles, tolerated errors,
// the log, the table-drop guard and line mode.
#include "AvisoPrueba.h"
#include "FormTest.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Cp1252.h"
#include "views/EjecutorScripts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace vistas;

namespace {

class Runner : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        gGlobales().gParametroAdicional = QStringLiteral("Automatica");
    }

    QString script(const QByteArray& bytes) {
        const QString ruta = tempFile(QStringLiteral("s%1.sql").arg(++n_));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return ruta;
    }

    ResultadoScript corre(const QByteArray& bytes, bool porLinea = false, const QString& filtro = {}) {
        bool autorizado = false;
        return Ejecutar(script(bytes), nullptr, filtro, autorizado, porLinea);
    }

    static int cuenta(const QString& sql) {
        ado::Recordset rs;
        gDB().AbrirRecordset(sql, rs);
        if (rs.State() != ado::adStateOpen || rs.Eof()) return -1;
        const int n = int(vb::CLng(rs.Fields(0).Value()));
        gDB().CierraRecordset(rs);
        return n;
    }

    static QByteArray leeLog(const ResultadoScript& r) {
        QFile f(r.rutaLog);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }

    int n_ = 0;
};

}  // namespace

TEST(ScriptPieces, LogNamePlaceholdersProgressAndLines) {
    EXPECT_EQ(NombreLogScript(QTime(9, 5, 7)), QStringLiteral("Script090507.TXT"));
    EXPECT_NE(NombreLogScript(QTime(1, 11, 5)), NombreLogScript(QTime(11, 1, 5)));

    const QDateTime ahora(QDate(2026, 3, 9), QTime(14, 5, 0));
    EXPECT_EQ(ReemplazaMarcadores(QStringLiteral("<date>|<DATE+YEAR>|<Date-Year>|<database>|<NOW>"), ahora,
                                  QStringLiteral("Empresa")),
              QStringLiteral("09/03/2026|01/03/2027|01/03/2025|EMPRESA|09/03/2026 14:05:00"));

    struct P {
        float valor;
        bool bordes;
        int porcentaje;
    };
    for (const P& p : {P{0, false, 1}, P{50, false, 50}, P{100, false, 99}, P{0, true, 0}, P{100, true, 100}}) {
        float ultimo = 0;
        const Progreso r = CalculaProgreso(ultimo, p.valor, 100, p.bordes, QStringLiteral("Ciclo"));
        EXPECT_EQ(r.porcentaje, p.porcentaje) << p.valor;
        EXPECT_EQ(r.leyenda, QStringLiteral("Ciclo %1%").arg(p.porcentaje));
    }
    float ultimo = 40;
    EXPECT_EQ(CalculaProgreso(ultimo, -1, 100, false, QStringLiteral("x")).porcentaje, 40);

    EXPECT_EQ(LineasScript("a\r\nb\rc\nd"), (QStringList{"a", "b", "c", "d"}));
    EXPECT_TRUE(LineaProtegida(QStringLiteral("drop table MA_X")));
    EXPECT_FALSE(LineaProtegida(QStringLiteral("DROP TABLE #ttempleados")));
    EXPECT_FALSE(LineaProtegida(QStringLiteral("truncate table MA_CUENTAS_SALDOS_2")));

    EXPECT_TRUE(CreaOAltera(QStringLiteral("if not exists (select 1)\r\n  create table T (A int)")));
    EXPECT_TRUE(CreaOAltera(QStringLiteral("ALTER VIEW V AS SELECT 1")));
    EXPECT_FALSE(CreaOAltera(QStringLiteral("SELECT 'create' AS [ALTER] -- alter\r\n")));
}

TEST_F(Runner, SeparatorsAndByteOrderMarks) {
    // " go " and "/" close a batch; "GO 2" stays in the batch text, logged as written when the batch fails; a
    // batch holding the UTF-16 mark never runs.
    const ResultadoScript r = corre(
        "\xEF\xBB\xBF  CREATE TABLE T_SEP (A int)\r\n go \r\nINSERT INTO T_SEP VALUES (1)\r\n/\r\n"
        "SELECT NOEXISTE FROM T_SEP\r\nGO 2\r\nGO\r\nINSERT INTO T_SEP VALUES (3) -- \xFF\xFE\r\nGO\r\n");
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM T_SEP")), 1);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.errores.size(), 1);
    EXPECT_EQ(r.errores[0].lote, QStringLiteral("SELECT NOEXISTE FROM T_SEP\r\nGO 2\r\n"));

    const QList<QByteArray> lineas = leeLog(r).split('\n');
    ASSERT_GE(lineas.size(), 7);
    EXPECT_EQ(lineas[0], QByteArray(112, '*') + "\r");
    EXPECT_TRUE(lineas[2].startsWith("  Error ")) << lineas[2].constData();
    EXPECT_EQ(lineas[3], QByteArray(112, '*') + "\r");
    EXPECT_EQ(lineas[4], "SELECT NOEXISTE FROM T_SEP\r");
    EXPECT_EQ(lineas[5], "GO 2\r");
    EXPECT_EQ(lineas[6], "\r");
    EXPECT_EQ(lineas[7], QByteArray(112, '*') + "\r");
    EXPECT_EQ((QFileInfo(r.rutaLog).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther)).toInt(),
              0);
    EXPECT_TRUE(r.rutaLog.startsWith(vb::App::logPath()));
}

TEST_F(Runner, MissingObjectCyclesRerunOnlyWhatFailed) {
    // Batch 0 needs the table batch 1 creates; batch 2 inserts once. Cycle 2 runs batch 0 alone.
    const ResultadoScript r = corre(
        "INSERT INTO T_CIC (A) VALUES (1)\r\nGO\r\nCREATE TABLE T_CIC (A int)\r\nGO\r\nINSERT INTO T_CIC (A) VALUES "
        "(5)\r\n");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM T_CIC")), 2);
    EXPECT_EQ(leeLog(r), QByteArray());

    // Nothing creates it: twenty cycles, nothing logged, no message, but the run reports the missing object.
    const ResultadoScript falta = corre("SELECT * FROM T_NADIE\r\n");
    EXPECT_FALSE(falta.ok);
    ASSERT_EQ(falta.errores.size(), 1);
    EXPECT_EQ(falta.errores[0].nativo, 208);
    EXPECT_EQ(leeLog(falta), QByteArray());

    // A batch that failed so and that later cycles pass over ("drop ") stays failed.
    const ResultadoScript pasado = corre("SELECT * FROM T_NADIE -- drop it later\r\n");
    EXPECT_FALSE(pasado.ok);
    ASSERT_EQ(pasado.errores.size(), 1);
    EXPECT_EQ(pasado.errores[0].nativo, 208);
}

TEST_F(Runner, MarkersActOnTheScriptNeverOnAValueWrittenForIt) {
    // A batch holding the statistics marker is passed over and reported as such.
    const ResultadoScript r = corre("CREATE TABLE T_EST (A int) -- FMT_ESTADISTICAFH\r\nGO\r\nSELECT 1\r\n");
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.omitidos.size(), 1);
    EXPECT_TRUE(CreaOAltera(r.omitidos[0]));
    EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("T_EST")));

    // A value written through the script literal reaches its table unchanged: not rewritten, not skipped, not
    // guarded, not split into batches.
    const QString texto = QStringLiteral("a\r\nGO\r\n<DATE> drop table x FMT_ESTADISTICAFH \xFF\xFE");
    const QString insercion = QStringLiteral("INSERT INTO T_LIT VALUES (") + LiteralEnScript(texto) + ")\r\n";
    const ResultadoScript v = corre("CREATE TABLE T_LIT (A varchar(80))\r\nGO\r\n" + vb::cp1252::encode(insercion));
    EXPECT_TRUE(v.ok);
    EXPECT_TRUE(v.omitidos.isEmpty());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM T_LIT")), 1);
    EXPECT_EQ(vb::CStr(valor(QStringLiteral("SELECT A FROM T_LIT"))), texto);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(Runner, ToleratedErrorsFilterAndTheEndMessage) {
    const ResultadoScript tolerado = corre("CREATE TABLE MA_CUENTAS (X int)\r\n");
    EXPECT_TRUE(tolerado.ok);
    EXPECT_EQ(leeLog(tolerado), QByteArray());

    // Only the batches holding the filter run.
    const ResultadoScript filtrado =
        corre("CREATE TABLE T_VTP_A (A int)\r\nGO\r\nCREATE TABLE T_OTRA (A int)\r\n", false, QStringLiteral("vtp_"));
    EXPECT_TRUE(filtrado.ok);
    EXPECT_TRUE(gDB().ExisteTablaDB(QStringLiteral("T_VTP_A")));
    EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("T_OTRA")));

    // Outside the unattended run a logged failure is announced.
    gGlobales().gParametroAdicional.clear();
    EsperaAviso(op, QStringLiteral("Se detectaron errores, consulte el archivo "));
    const ResultadoScript fallo = corre("SELECT NOEXISTE FROM MA_CUENTAS\r\n");
    EXPECT_FALSE(fallo.ok);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(Runner, TableDropGuard) {
    const QByteArray drop = "CREATE TABLE T_G (A int)\r\nGO\r\nDROP TABLE T_G\r\nGO\r\n";
    // Wrong password: nothing at all runs, the caller's flag stays off.
    op.input(QStringLiteral("pezu"), QStringLiteral("Ingresa la Clave para permitir ejecutar este comando.."));
    EsperaAviso(op, QStringLiteral("OPERACION ABORTADA!!!"));
    bool autorizado = false;
    ResultadoScript r = Ejecutar(script(drop), nullptr, {}, autorizado, false);
    EXPECT_TRUE(r.abortado);
    EXPECT_FALSE(autorizado);
    EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("T_G")));
    ASSERT_FALSE(op.prompts().isEmpty());
    EXPECT_TRUE(op.prompts()[0].masked);

    // The right one, in any case: the flag is set and kept; the next run asks nothing.
    op.input(QStringLiteral("pezu@"));
    r = Ejecutar(script("CREATE TABLE T_G (A int)\r\nGO\r\nDROP TABLE T_G\r\nGO\r\nCREATE TABLE T_G (A int)\r\n"),
                 nullptr, {}, autorizado, false);
    EXPECT_TRUE(autorizado);
    EXPECT_TRUE(r.ok);
    r = Ejecutar(script(drop), nullptr, {}, autorizado, false);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("T_G")));

    // A configured password replaces the built-in one.
    qputenv("UNIDARIOS_CLAVE_SCRIPTS", "otra");
    op.input(QStringLiteral("PEZU@"));
    EsperaAviso(op, QStringLiteral("OPERACION ABORTADA!!!"));
    bool otra = false;
    r = Ejecutar(script("DROP TABLE MA_CUENTAS\r\n"), nullptr, {}, otra, false);
    qunsetenv("UNIDARIOS_CLAVE_SCRIPTS");
    EXPECT_TRUE(r.abortado);
    EXPECT_GT(cuenta(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")), 0);
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(Runner, LineMode) {
    // GOTO is skipped as a "go" line; IF NOT EXISTS sends the pending batch and opens a new one; an INSERT line
    // runs at once; the last batch runs with its lines joined.
    const ResultadoScript r = corre(
        "CREATE TABLE T_LIN (A int)\r\nGOTO fin\r\nIF NOT EXISTS (SELECT * FROM T_LIN WHERE A = 7)\r\n"
        "UPDATE T_LIN SET A = 7\r\n  INSERT INTO T_LIN VALUES (3)\r\n",
        true);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM T_LIN WHERE A = 7")), 1);
}

TEST_F(Runner, LogIsNeverFollowedThroughALink) {
    // A link planted where the log will be written: the run refuses it and the target stays untouched.
    const QString destino = tempFile(QStringLiteral("victima.txt"));
    QFile(destino).open(QIODevice::WriteOnly);
    const QTime ahora = QTime::currentTime();
    for (int s = 0; s < 5; ++s)
        QFile::link(destino, vb::App::logPath() + QLatin1Char('/') + NombreLogScript(ahora.addSecs(s)));
    op.answer(ui::vbAbort, QStringLiteral("No se puede abrir el registro"));
    const ResultadoScript r = corre("SELECT 1\r\n");
    EXPECT_TRUE(r.abortado);
    EXPECT_EQ(QFileInfo(destino).size(), 0);
}
