#pragma once
// Fixture of the printing tests: the demo database (its workshop invoice FCC 0003-00001234 A and a year of cash
// vouchers CJA), the shipped report files, the report object reading through the data layer, and helpers that stage
// rows and add vouchers.
#include "../data/BaseDemoTest.h"
#include "../cash/VistaPrevia.h"

#include "data/OrigenReportes.h"
#include "numbering/Comprobantes.h"
#include "platform/report/ImpresorReportes.h"
#include "printing/ComunImpresion.h"

#include <QDir>
#include <QFile>
#include <ostream>

#include "QStringGtest.h"

// A committed reference text under the test fixtures ("printing/FCC-A.txt"); empty when there is none.
inline QString ReferenciaFixture(const QString& ruta) {
    QFile f(QStringLiteral(UNIDARIOS_FIXTURES "/") + ruta);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// A committed reference text of these tests ("FCC-A.txt").
inline QString referencia(const QString& nombre) { return ReferenciaFixture(QStringLiteral("printing/") + nombre); }

class ImpresionTest : public BaseDemoTest {
protected:
    void SetUp() override {
        BaseDemoTest::SetUp();
        report::ReiniciaImpresorReportes();
        InstalaOrigenReportes();
    }
    void TearDown() override {
        for (QWidget* w : report::gImpresorReportes().VentanasVistaPrevia()) delete w;
        report::ReiniciaImpresorReportes();
        report::setDataSource(nullptr);
        BaseDemoTest::TearDown();
    }

    static QList<QWidget*> ventanas() { return report::gImpresorReportes().VentanasVistaPrevia(); }

    // One staged row of a workstation.
    static void fila(const QString& clave, const QString& tc, const QString& id, const QString& columna1) {
        ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, COLUMNA1) "
                               "VALUES ('%1', '%2', '%3', '0', 'IN', '%4')")
                    .arg(QString(clave).replace(QLatin1Char('\''), QStringLiteral("''")), TCAlmacenado(tc), id,
                         columna1));
    }
    static int filas(const QString& clave) {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Usuario = '%1'")
                          .arg(QString(clave).replace(QLatin1Char('\''), QStringLiteral("''"))));
    }
    // A voucher header of V_MV_CPTE.
    static void comprobante(const QString& tc, const QString& id, const QString& unidad = QStringLiteral("   1")) {
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, "
                               "UNEGOCIO, CODIGO, RAZON_SOCIAL, TOTAL) VALUES ('%1', '%2', 0, '%3', '%4', '%5', "
                               "'20260401', '%6', '   7', 'Cliente de prueba', 500)")
                    .arg(TCAlmacenado(tc), id, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), unidad));
    }
    // A file written into the test's folder.
    void escribe(const QString& ruta, const QByteArray& contenido) {
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
    }
    static QString texto(QWidget* ventana, const QString& pdf) { return textoDeVistaPrevia(ventana, pdf); }
};
