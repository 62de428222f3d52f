// Printing a staged voucher of 200 rows to a PDF file through the voucher printer (the type's rules, the report-file
// choice, the report object's SELECT through the data layer, layout and PDF), against the bare reference: the same
// rows read with SQLite and 200 lines drawn with QPainter into a QPdfWriter.
#include "data/OrigenReportes.h"
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/ui/ScriptedOperator.h"
#include "printing/ComunImpresion.h"
#include "printing/ImprimirComprobante.h"

#include "BenchPrograma.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace {

const QString kId = QStringLiteral("000100000010A");

void preparaComprobante() {
    static bool hecho = false;
    if (hecho) return;
    conectaPrograma();
    InstalaOrigenReportes();
    report::gImpresorReportes().setCarpetaReportes(QStringLiteral(UNIDARIOS_REPORTES));
    DB_Dll& db = gDB();
    db.EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, "
        "RAZON_SOCIAL, TOTAL) VALUES ('  FC', '000100000010A', 0, '0001', '00000010', 'A', '20260401', '   1', '   7', "
        "'Cliente de prueba', 500)"));
    const QString clave = ClaveEstacion();
    for (int i = 1; i <= 200; ++i)
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, "
                                             "COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5) VALUES ('%1', '  FC', "
                                             "'%2', '0', 'IN', 'ART%3', 'Artículo de prueba número %3', '2', '125,50', "
                                             "'251,00')")
                                  .arg(clave, kId)
                                  .arg(i));
    hecho = true;
}

void BM_ImprimeComprobantePdf(benchmark::State& state) {
    preparaComprobante();
    ui::ScriptedOperator operador;
    ui::ScopedOperator instalado(operador);
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    impresor.setArchivoDestino(carpetaBench().path() + QStringLiteral("/programa.pdf"));
    for (auto _ : state) {
        QStringList orden{QString()};
        QString seleccion;
        int16_t destino = impresor.DestinoArchivo();
        bool contable = false;
        ImprimirComprobante(QStringLiteral("  FC"), kId, QStringLiteral("0"), QStringLiteral("FC"), orden, seleccion,
                            {QString()}, destino, false, QString(), QString(), contable, false);
        if (!operador.prompts().isEmpty()) state.SkipWithError("operator prompt");
    }
    if (QFile(impresor.ArchivoDestino()).size() == 0) state.SkipWithError("no PDF");
}
BENCHMARK(BM_ImprimeComprobantePdf)->Unit(benchmark::kMillisecond);

void BM_ReferenciaQPainter(benchmark::State& state) {
    preparaComprobante();
    const QByteArray archivo = QFile::encodeName(ado::embedded::fileFor(gDB().gDBName));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    const QString pdf = carpetaBench().path() + QStringLiteral("/referencia.pdf");
    for (auto _ : state) {
        QStringList lineas;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5 FROM AUX_MV_CPTE ORDER BY ID",
                           -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList c;
            for (int i = 0; i < 5; ++i) c << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            lineas << c.join(QStringLiteral("   "));
        }
        sqlite3_finalize(st);
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        const int alto = p.fontMetrics().height();
        int y = alto;
        for (const QString& l : lineas) {
            if (y + alto > writer.height()) {
                writer.newPage();
                y = alto;
            }
            p.drawText(0, y, l);
            y += alto;
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ReferenciaQPainter)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
