// The fleet list "e_unidr" printed to a PDF file on the demo company and read back with pdftotext.
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "data/OrigenReportes.h"
#include "platform/ado/Recordset.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/vb/Conversions.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

class ReporteUnidarios : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        report::ReiniciaImpresorReportes();
        InstalaOrigenReportes();  // the shipped report files, seeded into the program folder
    }
    void TearDown() override {
        report::ReiniciaImpresorReportes();
        report::setDataSource(nullptr);
        FormTest::TearDown();
    }
    static QString texto(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(ReporteUnidarios, ListsEveryVehicleWithTypeMakeModelYearAndExpiries) {
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    const QString pdf = tempFile(QStringLiteral("flota.pdf"));
    impresor.setDestino(impresor.DestinoArchivo());
    impresor.setArchivoDestino(pdf);
    // As the vehicle form prints it: two empty sort entries, no selection, no formulas, no subreports.
    impresor.Imprimir(QStringLiteral("e_unidr"), {QString(), QString()}, QString(), gGlobales().gCadenaDSN);
    short cierre = 10;
    impresor.CierreImpresion(cierre);
    ASSERT_TRUE(QFile::exists(pdf));
    const QString t = texto(pdf);

    EXPECT_TRUE(t.contains("Listado de Unidarios"));
    for (const char* cabecera :
         {"Patente", "Tipo", "Marca", "Modelo", "Año", "Vto. C. Verde", "Vto. Seguro", "Vto. VTV"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(cabecera))) << cabecera;
    // The demo's first vehicle on one line, its dates as dd/mm/yyyy.
    static const QRegularExpression linea(QStringLiteral(
        "JHU604\\s+CHAS Camión chasis\\s+\\S.*Mercedes-Benz 1620\\s+2010\\s+26/03/2027\\s+04/03/2026\\s+28/12/2026"));
    EXPECT_TRUE(linea.match(t).hasMatch()) << t.left(3000).toStdString();

    // Every plate is listed, in plate order.
    ado::Recordset rs = gDB().gCnn.Execute("SELECT PATENTE FROM MA_UNIDARIOS ORDER BY PATENTE");
    qsizetype desde = 0;
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        const QString placa = vb::CStr(rs.Fields(0).Value()).trimmed();
        const qsizetype en = t.indexOf(QRegularExpression("\\b" + QRegularExpression::escape(placa) + "\\b"), desde);
        ASSERT_GE(en, 0) << placa.toStdString();
        desde = en;
    }
    EXPECT_TRUE(t.contains(QStringLiteral("Unidarios: %1").arg(n)));
}

}  // namespace
