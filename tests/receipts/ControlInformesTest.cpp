// The report check: every shipped report file printed with the demo vouchers and the receipt fixtures, each text
// measured against its box as the page is drawn; a text that its box cuts fails, named by report, line and field.
#include "ReciboTest.h"

#include "../printing/ControlInformes.h"

#include "data/Configuracion.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/ImprimirComprobante.h"
#include "receipts/ImprimirComprobanteGenerico.h"

class ControlInformes : public ReciboTest {
protected:
    // Through the print entry, as "&Ver Comprobante" prints it; the preview drawn to a PDF.
    void entrada(const QString& tc, const QString& id) {
        QString t = tc, filtro;
        ImprimirComprobanteGenerico(t, id, filtro);
        for (QWidget* w : ventanas()) {
            texto(w, tempFile(QStringLiteral("control.pdf")));
            delete w;
        }
    }
    // Staged by the voucher stager and printed to a PDF file; `opcion` names one form to print.
    void voucher(const QString& tc, const QString& id, const QString& opcion = QString()) {
        QString t = tc;
        GeneraAuxiliarComprobantes(t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), "0", 3, "", "", "", "", {}, {}, "");
        report::gImpresorReportes().setArchivoDestino(tempFile(QStringLiteral("control.pdf")));
        QStringList orden{QString()};
        QString seleccion;
        bool contable = false;
        int16_t destino = report::gImpresorReportes().DestinoArchivo();
        ImprimirComprobante(t, id, QStringLiteral("0"), tc, orden, seleccion, {QString()}, destino, false, QString(),
                            opcion, contable, false);
    }
    // A report file printed by itself to a PDF file.
    void informe(const QString& nombre, const QString& seleccion, const QString& subinforme = QString()) {
        report::ImpresorReportes& r = report::gImpresorReportes();
        r.setDestino(r.DestinoArchivo());
        r.setArchivoDestino(tempFile(QStringLiteral("control.pdf")));
        r.Imprimir(nombre, {}, seleccion, QString(), std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                   std::nullopt, subinforme);
    }
};

TEST_F(ControlInformes, EveryShippedReportPrintsItsTextsWhole) {
    RecortesDeInformes recortes;
    // Receipts and payment orders: the demo's, a fixture's of two invoices, an OPG's, and the payment order with its
    // means of payment listed apart.
    entrada("CB", "000100000045X");
    comprobante("CB", "000100000050X");
    ReciboTest::voucher("CB", {fc101(), fc102()}, {caja("1500"), {"113001", "D", "0"}});
    entrada("CB", "000100000050X");
    comprobante("OPG", "000100000051X");
    ReciboTest::voucher("OPG", {fc103()}, {caja("200", "H"), {"213001", "H", "50"}}, "000100000051X");
    entrada("OPG", "000100000051X");
    GrabaCfg(QStringLiteral("ImpresionPagosConSubReporte"), QStringLiteral("SI"));
    entrada("PG", "000100000001X");
    // Invoices and the other vouchers of the demo.
    voucher("FC", "000300000045A");
    voucher("FC", "000300000045A",
            report::gImpresorReportes().CarpetaReportes() + QStringLiteral("/efactura/eFC-A_SINQR.rpt"));
    voucher("FC", "000100000020B");
    voucher("OT", "000100000001X");
    voucher("FCC", "000300001234A");
    QString np = QStringLiteral("NP");
    GeneraAuxiliarComprobantes(np, "0001", "00000030", "X", "0", 3, "", "", "", "", {}, {}, "");
    informe(QStringLiteral("NP"), QStringLiteral("{AUX_MV_CPTE.TC} = '  NP'"));
    // Journal entries, the fleet list and the ledger's lists.
    const QString asientos = QStringLiteral("{MV_ASIENTOS.TC} = ' FCC' OR {MV_ASIENTOS.TC} = '  PG' OR "
                                            "{MV_ASIENTOS.TC} = '  CB' OR ({MV_ASIENTOS.TC} = ' CJA' AND "
                                            "{MV_ASIENTOS.NUMERO} <= '00000010')");
    informe(QStringLiteral("Asientos"), asientos);
    informe(QStringLiteral("Asientos_80mm"), asientos);
    informe(QStringLiteral("AsientoCCosto"), asientos, QStringLiteral("AsientoSueldosCC"));
    informe(QStringLiteral("e_unidr"), QString());
    informe(QStringLiteral("RP_QZ030"), QString());
    informe(QStringLiteral("rp_qz070"), QString());
    EXPECT_TRUE(recortes.lista.isEmpty()) << recortes.lista.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}
