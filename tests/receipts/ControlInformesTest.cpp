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

// What a page says of its figures: the currency named is the one they are staged in (a payment order in dollars
// stages pesos, its journal's; an invoice in dollars stages dollars), every voucher names its kind beside its letter
// and number and a credit note its origin, the delivery note prints each line's quantity, the issuer's 100-character
// name and address print whole, every entry layout ends an unbalanced entry of 300 lines with its debit and credit
// totals, and a text of ordinary words beside a 40-character reference breaks only the reference.
TEST_F(ControlInformesReales, PagesSayWhatTheirFiguresAre) {
    RecortesDeInformes recortes;
    QStringList faltas;
    const QString nombre = QString::fromUtf8(
        "Cooperativa de Transportistas Unidos del Litoral y la Región Pampeana Limitada Sucursal Santa Fe Sur");
    const QString direccion = QString::fromUtf8(
        "Avenida Presidente Hipólito Yrigoyen 2850, Piso 11, Oficina B, Barrio Candioti Sur, Santa Fe Capital");
    ASSERT_EQ(nombre.size(), 100);
    ASSERT_EQ(direccion.size(), 100);
    GrabaCfg(QStringLiteral("NOMBRE"), nombre);
    GrabaCfg(QStringLiteral("CALLE"), direccion);
    for (const char* clave : {"NUMERO", "PISO", "Departamento"}) GrabaCfg(QString::fromLatin1(clave), QString());
    GrabaCfg(QStringLiteral("DOMICILIO_UN_1"), direccion);
    ejecuta(QStringLiteral("UPDATE V_TA_UNIDADNEGOCIO SET RAZON_SOCIAL = '%1'").arg(nombre));
    const QString referencia = QStringLiteral("TRF20261215BNA0001234567890XYZABCDEFGHIJ");
    ASSERT_EQ(referencia.size(), 40);
    const QStringList palabras = QString::fromUtf8("Pago de reparación de frenos y embrague del camión según "
                                                   "presupuesto aprobado")
                                     .split(u' ');
    const QString detalle = palabras.join(u' ') + QStringLiteral(" ref ") + referencia;
    // The layout text of a printout kept by `controla`.
    auto disposicion = [&](const QString& impreso) { return PaginasConDisposicion(tempFile(impreso + ".pdf")); };

    // Two payment orders in dollars: one paying 90 documents of 1.050.000,00 by a transfer (its reference as long as
    // its column holds) and cash in pesos, one paying in dollars at 1.050; both stage their journal's pesos.
    QList<Aplicacion> documentos;
    for (int i = 0; i < 90; ++i) {
        const QString id = QStringLiteral("0001%1A").arg(401 + i, 8, 10, QLatin1Char('0'));
        factura("FC", id, QStringLiteral("1050000.00"), "20260310");
        documentos << Aplicacion{"FC", id, QStringLiteral("1050000.00")};
    }
    comprobante("OPG", "000100000052X");
    ejecuta("UPDATE V_MV_CPTE SET MONEDA = '   2', TOTAL = 94500, IMPORTE = 94500 WHERE IDCOMPROBANTE = '000100000052X'");
    ReciboTest::voucher("OPG", documentos,
                        {{"111071", "H", "93265432.11", QStringLiteral("Transferencia")}, caja("1234567.89", "H")},
                        "000100000052X");
    ejecuta(QStringLiteral("UPDATE MV_ASIENTOS SET NROCOMPROBANTEBANCARIO = '%1', IdBanco = '11' WHERE CUENTA = "
                           "'111071' AND NUMERO = '00000052'")
                .arg(referencia.left(30)));
    entrada("OPG", "000100000052X");
    faltas << controla("orden-de-pago-dolares-en-pesos", {"Comprobante"}, false,
                       {"93.265.432,11", referencia.left(30), nombre, direccion});
    faltas << MonedasQueNoCoinciden("orden-de-pago-dolares-en-pesos", paginas["orden-de-pago-dolares-en-pesos"],
                                    QStringLiteral("Pesos"));
    faltas << TituloSinTipo("orden-de-pago-dolares-en-pesos", paginas["orden-de-pago-dolares-en-pesos"],
                            QStringLiteral("ORDEN DE PAGO"), QStringLiteral("X"), QStringLiteral("0001-00000052"));
    comprobante("OPG", "000100000053X");
    ejecuta("UPDATE V_MV_CPTE SET MONEDA = '   2', TOTAL = 2000, IMPORTE = 2000 WHERE IDCOMPROBANTE = '000100000053X'");
    ReciboTest::voucher("OPG", {{"FC", "000100000103A", "2100000"}},
                        {{"111073", "H", "2100000", QStringLiteral("Dólares"), QStringLiteral("   2"),
                          QStringLiteral("1050")}},
                        "000100000053X");
    entrada("OPG", "000100000053X");
    faltas << controla("orden-de-pago-dolares", {"Comprobante"}, false, {"2.100.000,00", "Cotiz: 1050"});
    faltas << MonedasQueNoCoinciden("orden-de-pago-dolares", paginas["orden-de-pago-dolares"], QStringLiteral("Pesos"));
    // A receipt names its kind too.
    entrada("CB", "000100000045X");
    faltas << controla("recibo-demo", {}, false);
    faltas << TituloSinTipo("recibo-demo", paginas["recibo-demo"], QStringLiteral("RECIBO"), QStringLiteral("X"),
                            QStringLiteral("0001-00000045"));

    // The invoice in dollars on the generic layout: its figures are the voucher's, in dollars.
    voucher("FC", "000300000045A", report::gImpresorReportes().CarpetaReportes() + QStringLiteral("/FC.rpt"));
    faltas << controla("factura-dolares", {}, true, {nombre, direccion});
    faltas << MonedasQueNoCoinciden("factura-dolares", paginas["factura-dolares"], QString::fromUtf8("Dólares"));
    faltas << TituloSinTipo("factura-dolares", paginas["factura-dolares"], QStringLiteral("FACTURA"),
                            QStringLiteral("A"), QStringLiteral("0003-00000045"));
    // Its electronic form.
    voucher("FC", "000300000045A");
    faltas << controla("factura-electronica-dolares", {}, true, {nombre, direccion});
    faltas << MonedasQueNoCoinciden("factura-electronica-dolares", paginas["factura-electronica-dolares"],
                                    QString::fromUtf8("Dólares"));
    faltas << TituloSinTipo("factura-electronica-dolares", paginas["factura-electronica-dolares"],
                            QStringLiteral("FACTURA"), QStringLiteral("A"), QStringLiteral("0003-00000045"));
    // A credit note of the invoice 0003-00000045 A.
    ejecuta(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, "
        "RAZON_SOCIAL, CONDIVA, NETO, IVA, TOTAL, IMPORTE, MONEDA, ComprobanteOrigen, TcOrigen) VALUES ('  NC', "
        "'000100000061A', 0, '0001', '00000061', 'A', '20261205', '   1', '   7', 'Agroexport Paraná S.A.', '1', 100, "
        "21, 121, 121, '   1', '000300000045A', '  FC')");
    ejecuta("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, IdUnidad, "
            "Cantidad, Importe, Importe_S_IVA, AlicIVA, Total) VALUES ('  NC', '000100000061A', 0, 'F001', "
            "'Bonificación por flete demorado', 'UN', 1, 100, 100, 21, 100)");
    QFile::remove(tempFile(QStringLiteral("control.pdf")));
    imprime(faltas, "nota-de-credito-con-origen", [&] { voucher("NC", "000100000061A"); });
    faltas << controla("nota-de-credito-con-origen", {}, true, {"0003-00000045 A", nombre, direccion});
    faltas << TituloSinTipo("nota-de-credito-con-origen", paginas["nota-de-credito-con-origen"],
                            QString::fromUtf8("NOTA DE CRÉDITO"), QStringLiteral("A"), QStringLiteral("0001-00000061"));
    // The demo's delivery note: the pending line of its order prints the quantity ordered.
    QFile::remove(tempFile(QStringLiteral("control.pdf")));
    imprime(faltas, "remito-demo", [&] { voucher("RM", "000100000040X"); });
    faltas << controla("remito-demo", {}, true);
    faltas << TituloSinTipo("remito-demo", paginas["remito-demo"], QStringLiteral("REMITO"), QStringLiteral("X"),
                            QStringLiteral("0001-00000040"));
    QList<QPair<QString, QString>> cantidades;
    ado::Recordset rs = gDB().gCnn.Execute(
        QStringLiteral("SELECT COLUMNA1, COLUMNA4, CANTIDAD_ORIGEN FROM AUX_MV_CPTE WHERE Usuario = '%1' AND Tipo = "
                       "'IN' ORDER BY ID")
            .arg(ClaveEstacion()));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString columna4 = texto(rs.Fields(1).Value()).trimmed();
        cantidades << qMakePair(texto(rs.Fields(0).Value()).trimmed(),
                                columna4 == u"0" ? texto(rs.Fields(2).Value()) : columna4);
    }
    EXPECT_FALSE(cantidades.isEmpty());
    faltas << CantidadesNoImpresas("remito-demo", disposicion("remito-demo"), cantidades);

    // An unbalanced entry of 300 lines (debit 150.000,00, credit 149.998,50), each line with its cost centre, one
    // with ordinary words and a long reference, in every entry layout.
    for (int i = 1; i <= 300; ++i) {
        const bool debe = i % 2 == 1;
        const QString importe = debe ? QStringLiteral("1000.00") : QStringLiteral("999.99");
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, "
                               "[DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE, "
                               "MONEDA, COTIZACION) VALUES ('20260415', 4, 9001, '%1', %2, '%3', %4, 2026, ' AJU', "
                               "'0001', '00000099', 'X', 'AJU', '%5', '   1', 1)")
                    .arg(debe ? QStringLiteral("422001") : QStringLiteral("111001"))
                    .arg(i)
                    .arg(debe ? QStringLiteral("D") : QStringLiteral("H"), importe,
                         i == 7 ? detalle : QStringLiteral("Renglón %1 del ajuste").arg(i)));
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, "
                               "SECUENCIA, [DEBE-HABER], IMPORTE, PERIODO, TIPO_REG, CCOSTO) VALUES ('20260415', 4, "
                               "9001, '%1', %2, '%3', %4, 2026, 'AJU', 'JHU604')")
                    .arg(debe ? QStringLiteral("422001") : QStringLiteral("111001"))
                    .arg(i)
                    .arg(debe ? QStringLiteral("D") : QStringLiteral("H"), importe));
    }
    // The company's 100-character name heads them, and the lists of the fleet and the ledger.
    QStringList empresa{QString(), QStringLiteral("EMPRESA = '%1'").arg(nombre)};
    short desde = 1;
    report::gImpresorReportes().Formulas(empresa, desde);
    for (const char* lista : {"e_unidr", "RP_QZ030", "rp_qz070"}) {
        informe(QString::fromLatin1(lista), QString());
        faltas << controla(QString::fromLatin1(lista) + QStringLiteral("-empresa"), {}, false, {nombre});
    }
    const QList<QPair<QString, QString>> totales{{"Debe", "150.000,00"}, {"Haber", "149.998,50"}};
    const QString asiento = QStringLiteral("{MV_ASIENTOS.NUMERO ASIENTO} = 9001");
    for (const char* informe : {"Asientos", "Asientos_80mm", "AsientoCCosto", "AsientoSueldosCC"}) {
        const QString n = QString::fromLatin1(informe);
        if (n == u"AsientoCCosto")
            this->informe(n, asiento, QStringLiteral("AsientoSueldosCC"));
        else if (n == u"AsientoSueldosCC")
            this->informe(n, QStringLiteral("{MV_ASIENTOSCCOSTO.NUMERO ASIENTO} = 9001"));
        else
            this->informe(n, asiento);
        const QString archivo = n + QStringLiteral("-desbalanceado");
        faltas << controla(archivo, {}, false,
                           n == u"AsientoSueldosCC" ? QStringList() : QStringList{referencia, nombre});
        faltas << TotalesNoImpresos(archivo, disposicion(archivo), totales);
        if (n != u"AsientoSueldosCC") faltas << PalabrasPartidas(archivo, paginas[archivo], palabras);
    }
    // Under each line of the entry its cost centres, without totals of their own: the entry's are at its end.
    EXPECT_EQ(paginas["AsientoCCosto-desbalanceado"].join(QString()).count(QStringLiteral("Totales del asiento")), 1);

    const QStringList pagos = paginas["orden-de-pago-dolares-en-pesos"];
    PngDeArtefacto(tempFile("orden-de-pago-dolares-en-pesos.pdf"), "control-orden-de-pago-dolares-ultima",
                   int(pagos.size()));
    PngDeArtefacto(tempFile("orden-de-pago-dolares-en-pesos.pdf"), "control-orden-de-pago-dolares-p1");
    PngDeArtefacto(tempFile("orden-de-pago-dolares.pdf"), "control-orden-de-pago-dolares");
    PngDeArtefacto(tempFile("nota-de-credito-con-origen.pdf"), "control-nota-de-credito-con-origen");
    PngDeArtefacto(tempFile("remito-demo.pdf"), "control-remito-demo");
    PngDeArtefacto(tempFile("factura-dolares.pdf"), "control-factura-dolares");
    PngDeArtefacto(tempFile("Asientos-desbalanceado.pdf"), "control-asiento-desbalanceado-p1");
    PngDeArtefacto(tempFile("Asientos-desbalanceado.pdf"), "control-asiento-desbalanceado-ultima",
                   int(paginas["Asientos-desbalanceado"].size()));
    PngDeArtefacto(tempFile("Asientos_80mm-desbalanceado.pdf"), "control-asiento-80mm-desbalanceado");
    EXPECT_TRUE(recortes.lista.isEmpty()) << recortes.lista.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}
