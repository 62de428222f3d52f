// The report check: every shipped report file printed with the demo vouchers and the receipt fixtures, each text
// measured against its box as the page is drawn; a text that its box cuts fails, named by report, line and field.
#include "ReciboTest.h"

#include "../printing/ControlInformes.h"

#include "data/Configuracion.h"
#include "platform/ui/ScriptedOperator.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/ImprimirComprobante.h"
#include "receipts/ImprimirComprobanteGenerico.h"

#include <functional>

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

// Vouchers of real size: a customer of 100 characters, an invoice of 150 lines with long descriptions and amounts
// from 0,01 to 999.999.999.999,99, the electronic invoice with its articles, a credit note, the demo's delivery
// note, a receipt of 90 documents paid with a 20-character transfer reference, a payment order of
// 999.999.999.999,99 and their journal entries. Each printout fails on a cut text, on a staged row it does not
// print, and on a later page without the detail's column titles.
class ControlInformesReales : public ControlInformes {
protected:
    // The staged rows' texts of the workstation, by kind: section titles and batch rows by their title, inputs,
    // tasks and other concepts by their description (a rich-text task by its plain words), the footer row.
    static QStringList textosEscalonados() {
        QStringList r;
        ado::Recordset rs = gDB().gCnn.Execute(
            QStringLiteral("SELECT Tipo, Seccion, COLUMNA2, PieDePagina FROM AUX_MV_CPTE WHERE Usuario = '%1' "
                           "ORDER BY ID")
                .arg(ClaveEstacion()));
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString tipo = texto(rs.Fields(0).Value()).trimmed();
            QString t = tipo == u"M" || tipo == u"ZZ" || tipo == u"XX" ? texto(rs.Fields(1).Value())
                        : tipo.isEmpty()                               ? texto(rs.Fields(3).Value())
                                                                       : texto(rs.Fields(2).Value());
            t = t.trimmed();
            if (t.isEmpty() || t == u"." || t.startsWith(QLatin1String("{\\rtf"))) continue;
            r << tipo + QLatin1Char(' ') + t.left(40);
        }
        return r;
    }
    // The last printout's pages kept under `nombre` and checked; the staged rows' texts when `filas`.
    QStringList controla(const QString& nombre, const QStringList& titulos, bool filas, QStringList textos = {}) {
        const QString pdf = tempFile(nombre + QStringLiteral(".pdf"));
        QFile::remove(pdf);
        QFile::copy(tempFile(QStringLiteral("control.pdf")), pdf);
        paginas[nombre] = PaginasDePdf(pdf);
        if (filas)
            for (const QString& t : textosEscalonados()) textos << t.section(QLatin1Char(' '), 1);
        QStringList faltas = TextosNoImpresos(nombre, paginas[nombre], textos);
        faltas << PaginasSinTitulos(nombre, paginas[nombre], titulos);
        if (paginas[nombre].isEmpty()) faltas << nombre + QStringLiteral(": no imprime nada");
        return faltas;
    }
    // A print that stops at a message to the operator is a fault of its own, told with the message; the check goes
    // on with the next print.
    void imprime(QStringList& faltas, const QString& nombre, const std::function<void()>& impresion) {
        try {
            impresion();
        } catch (const ui::UnexpectedPrompt&) {
            faltas << nombre + QStringLiteral(": se detiene en «") + op.prompts().last().text + QStringLiteral("»");
        }
    }
    QMap<QString, QStringList> paginas;
};

TEST_F(ControlInformesReales, RealSizeVouchersPrintWhole) {
    RecortesDeInformes recortes;
    QStringList faltas;
    const QString nombre = QString::fromUtf8(
        "Cooperativa de Transportistas Unidos del Litoral y la Región Pampeana Limitada Sucursal Santa Fe Sur");
    ASSERT_EQ(nombre.size(), 100);
    const QString referencia = QStringLiteral("TR-2026-000778899012");
    const QString tope = QStringLiteral("999999999999.99");
    // Lines without their net amount print as stored (a B invoice would add the VAT to a net of the same amount).
    auto articulos = [&](const QString& tc, const QString& id, int n) {
        for (int i = 1; i <= n; ++i) {
            const QString importe = i == 1 ? QStringLiteral("0.01") : i == n ? tope : QStringLiteral("12345678.90");
            ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                   "Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, AlicIVA, Total) VALUES "
                                   "('%1', '%2', 0, 'ART-%3', 'Renglón %3 Neumático radial 295/80 R22.5 para eje "
                                   "direccional con protector y válvula, colocado y balanceado en el taller de la "
                                   "ruta nacional 34', 'UN', %4, %5, NULL, 21, %5)")
                        .arg(TCAlmacenado(tc), id, QString::number(i).rightJustified(3, u'0'),
                             i == n ? QStringLiteral("1") : QStringLiteral("9999.99"), importe));
        }
        ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET RAZON_SOCIAL = '%1', NETO = 826446280991.73, IVA = "
                               "173553719008.26, TOTAL = %2, IMPORTE = %2 WHERE TC = '%3' AND IDCOMPROBANTE = '%4'")
                    .arg(nombre, tope, TCAlmacenado(tc), id));
    };
    // The 150-line invoice B, the electronic invoice A with 60 articles (with and without its QR code), a credit note
    // A, the demo's delivery note.
    articulos("FC", "000100000020B", 150);
    voucher("FC", "000100000020B");
    faltas << controla("factura-150-renglones", {"Descripción", "Importe"}, true);
    articulos("FC", "000300000045A", 60);
    voucher("FC", "000300000045A");
    faltas << controla("factura-electronica-A-articulos", {"Descripción", "Importe"}, true, {"Dólares"});
    voucher("FC", "000300000045A",
            report::gImpresorReportes().CarpetaReportes() + QStringLiteral("/efactura/eFC-A_SINQR.rpt"));
    faltas << controla("factura-electronica-A-sin-QR", {"Descripción", "Importe"}, true);
    ejecuta(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, "
        "RAZON_SOCIAL, CONDIVA, NETO, IVA, TOTAL, IMPORTE, MONEDA) VALUES ('  NC', '000100000060A', 0, '0001', "
        "'00000060', 'A', '20261205', '   1', '   7', 'x', '1', 0, 0, 0, 0, '   1')");
    articulos("NC", "000100000060A", 3);
    QFile::remove(tempFile(QStringLiteral("control.pdf")));
    imprime(faltas, "nota-de-credito-A", [&] { voucher("NC", "000100000060A"); });
    faltas << controla("nota-de-credito-A", {}, true);
    QFile::remove(tempFile(QStringLiteral("control.pdf")));
    imprime(faltas, "remito-RM-0001-00000040-X", [&] { voucher("RM", "000100000040X"); });
    faltas << controla("remito-RM-0001-00000040-X", {}, true);

    // A receipt applying 90 documents, the first of 999.999.998.000,00 and one of 0,01, paid in cash and by a
    // transfer whose reference is one unbroken word.
    QList<Aplicacion> documentos;
    for (int i = 0; i < 90; ++i) {
        const QString id = QStringLiteral("0001%1A").arg(201 + i, 8, 10, QLatin1Char('0'));
        const QString importe = i == 0   ? QStringLiteral("999999998000.00")
                                : i == 1 ? QStringLiteral("0.01")
                                         : QStringLiteral("11.11");
        factura("FC", id, importe, "20260310");
        documentos << Aplicacion{"FC", id, importe};
    }
    comprobante("CB", "000100000050X");
    ejecuta(
        QStringLiteral("UPDATE V_MV_CPTE SET RAZON_SOCIAL = '%1' WHERE IDCOMPROBANTE = '000100000050X'").arg(nombre));
    ReciboTest::voucher("CB", documentos,
                        {caja("999999997988.68"), {"111001", "D", "1000.01", referencia}, cliente("999999998988.69")});
    entrada("CB", "000100000050X");
    faltas << controla("recibo-90-documentos", {"Comprobante", "Aplicado"}, false, {referencia, nombre});
    // A payment order of 999.999.999.999,99.
    factura("FC", "000100000300A", tope, "20260311");
    comprobante("OPG", "000100000051X");
    ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET RAZON_SOCIAL = '%1', TOTAL = %2 WHERE IDCOMPROBANTE = "
                           "'000100000051X'")
                .arg(nombre, tope));
    ReciboTest::voucher("OPG", {{"FC", "000100000300A", tope}},
                        {caja("999999999949.99", "H"), {"213001", "H", "50", referencia}}, "000100000051X");
    entrada("OPG", "000100000051X");
    faltas << controla("orden-de-pago-999999999999", {"Comprobante"}, false, {"999.999.999.999,99", nombre});
    // Their journal entries.
    const QString asientos = QStringLiteral("{MV_ASIENTOS.TC} = '  CB' OR {MV_ASIENTOS.TC} = ' OPG'");
    for (const char* informe : {"Asientos", "Asientos_80mm"}) {
        this->informe(QString::fromLatin1(informe), asientos);
        faltas << controla(QString::fromLatin1(informe) + QStringLiteral("-reales"), {"Cuenta", "Importe"}, false,
                           {"999.999.997.988,68", referencia});
    }
    this->informe(QStringLiteral("AsientoCCosto"), asientos, QStringLiteral("AsientoSueldosCC"));
    faltas << controla("AsientoCCosto-reales", {"Cuenta"}, false, {"999.999.997.988,68"});

    PngDeArtefacto(tempFile("factura-150-renglones.pdf"), "control-factura-150-renglones-p1");
    PngDeArtefacto(tempFile("factura-150-renglones.pdf"), "control-factura-150-renglones-p3", 3);
    PngDeArtefacto(tempFile("factura-electronica-A-articulos.pdf"), "control-factura-electronica-A-articulos");
    PngDeArtefacto(tempFile("recibo-90-documentos.pdf"), "control-recibo-90-documentos-p2", 2);
    PngDeArtefacto(tempFile("orden-de-pago-999999999999.pdf"), "control-orden-de-pago-999999999999");
    EXPECT_TRUE(recortes.lista.isEmpty()) << recortes.lista.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}
