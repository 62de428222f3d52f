// Fiscal period, server date, the responsive wait and the file helpers.
#include "BaseDemoTest.h"

#include "data/Configuracion.h"
#include "data/Utilidades.h"
#include "platform/vb/DateTime.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {
// Exercises the general helpers against the demo database, the clock and real files. The period
// and date tests depend on the connection the fixture opens, and the date test closes it halfway
// to reach the fallback. The wait is checked with timers that can fire only if events are
// processed meanwhile, and the file tests create what they look up and remove the temporary files
// they obtain.
class UtilidadesTest : public BaseDemoTest {};
}  // namespace

TEST_F(UtilidadesTest, PeriodoEjercicioOfTheYearHoldingTheDate) {
    // The demo's fiscal years are the year before the day it was made, that year and the next.
    const int y = vb::Date().date().year();
    // With y = 2026 the fiscal years are 2025 to 2027: 15/03/2025 gives 2025, while 31/12/2024 and
    // 02/01/2028 fall in none of them and give 1.
    EXPECT_EQ(PeriodoEjercicio(QStringLiteral("15/03/%1").arg(y - 1)), y - 1);
    EXPECT_EQ(PeriodoEjercicio(QStringLiteral("31/12/%1").arg(y)), y);
    // A time after the date doesn't disturb the look-up.
    EXPECT_EQ(PeriodoEjercicio(QStringLiteral("01/01/%1 18:30").arg(y + 1)), y + 1);
    EXPECT_EQ(PeriodoEjercicio(QStringLiteral("31/12/%1").arg(y - 2)), 1);
    EXPECT_EQ(PeriodoEjercicio(QStringLiteral("02/01/%1").arg(y + 2)), 1);
}

TEST_F(UtilidadesTest, FechaServidorFromTheServerElseConfiguredElseLocal) {
    const QDateTime antes = vb::Now();
    const QDateTime servidor = FechaServidor();
    // The server's date has whole seconds only, so the comparison with the local clock allows two
    // seconds of difference.
    EXPECT_EQ(servidor.time().msec(), 0);
    EXPECT_LE(std::abs(antes.secsTo(servidor)), 2);

    gGlobales().gUtilizarFechaDia = true;
    gDB().gCnn.Close();
    // The flag goes down along with the connection, so neither the server nor the configuration
    // can supply a date and the local clock is left, without any message to the operator.
    gDB().gOpenFlag = false;
    EXPECT_LE(std::abs(vb::Now().secsTo(FechaServidor())), 2);   // without a connection Cfg reads nothing either
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(UtilidadesTest, EsperaMilisegundosLetsEventsRun) {
    bool atendido = false;
    // Fires only if the wait processes events; a plain sleep would leave `atendido` false.
    QTimer::singleShot(10, [&] { atendido = true; });
    QElapsedTimer reloj;
    reloj.start();
    EsperaMilisegundos(100);
    EXPECT_GE(reloj.elapsed(), 100);
    EXPECT_LT(reloj.elapsed(), 1000);
    EXPECT_TRUE(atendido);

    bool inmediato = false;
    QTimer::singleShot(0, [&] { inmediato = true; });
    // Even a wait of zero must process the events already due.
    EsperaMilisegundos(0);
    EXPECT_TRUE(inmediato);
}

TEST_F(UtilidadesTest, FileTests) {
    const QString conBlanco = tempFile("mis archivos.txt");
    QFile f(conBlanco);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    const QString entreComillas = '"' + conBlanco + '"';
    EXPECT_TRUE(ExisteArchivo(conBlanco));
    EXPECT_TRUE(ExisteArchivo(entreComillas));
    EXPECT_TRUE(PuedeLeerArchivo(conBlanco));
    // `ExisteArchivo` accepts a path wrapped in quotes, but `PuedeLeerArchivo` takes the quotes as
    // part of the name and finds nothing.
    EXPECT_FALSE(PuedeLeerArchivo(entreComillas));
    EXPECT_FALSE(ExisteArchivo(tempFile("no.txt")));
    EXPECT_FALSE(ExisteArchivo(programFolder()));
    EXPECT_FALSE(PuedeLeerArchivo(programFolder()));

    // Quotes are added only to a path with a blank that isn't quoted yet, so quoting twice changes
    // nothing.
    EXPECT_EQ(RutaEntreComillas("/home/u/Mis Archivos/log.txt"), "\"/home/u/Mis Archivos/log.txt\"");
    EXPECT_EQ(RutaEntreComillas("\"/a b/c\""), "\"/a b/c\"");
    EXPECT_EQ(RutaEntreComillas("/a/b"), "/a/b");

    const QString t1 = ArchivoTemporal();
    const QString t2 = ArchivoTemporal();
    EXPECT_NE(t1, t2);
    EXPECT_TRUE(t1.endsWith(".tmp"));
    EXPECT_EQ(QFileInfo(t1).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(t1).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    QFile::remove(t1);
    QFile::remove(t2);
}
