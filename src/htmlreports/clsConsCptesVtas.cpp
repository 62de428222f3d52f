/*
 * Writes the sales-voucher report by filling an informe::Pagina with texts and callbacks and
 * passing it to informe::EscribePagina. The callbacks supply the statement for a given row limit,
 * let window messages run before a row, and turn the current record into table cells. Since those
 * messages can start the same report again, a flag shared by all objects of the class refuses a
 * nested call until the running one ends. The remaining members forward to the informe functions.
 */
#include "htmlreports/clsConsCptesVtas.h"

#include "data/DB_Dll.h"
#include "htmlreports/InformeHTML.h"
#include "htmlreports/InformesHTMLSentencias.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/ui/TrabajoLargo.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <QElapsedTimer>
#include <QHash>

namespace {

// Columns of the statement by position: the detailed one carries two named IMPORTE (the voucher's, the item's).
enum Columna { cFecha, cTC, cId, cCuenta, cNombre, cVendedor, cMoneda, cImporte, cUsuario, cAnulada, cPrimerItem };

// Reads by position, because in the detailed statement the name IMPORTE would not identify one
// column.
QString texto(const ado::Recordset& rs, int columna) {
    return suite::gUtilTextos().ValorTexto(rs.Fields(columna).Value());
}

// Shared by every object of the class, so a second instance is refused too. It is a plain bool
// that covers re-entry through the message loop, not calls from several threads.
bool enCurso = false;

}  // namespace

void clsConsCptesVtas::writeStyleCSS(const QString& strDirectorio) { informe::EscribeHojaDeEstilo(strDirectorio); }

void clsConsCptesVtas::writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                                 const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                                 const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                                 const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                                 const QStringList& Estados, const QString& Usuario, bool ConDetalle,
                                 const QString& Vendedor) {
    (void)Subtitulo;
    (void)Estados;
    // The rows let window messages through; a second report started from one of them would write over this one.
    if (enCurso) vb::raise(5, QStringLiteral("El informe de comprobantes de venta ya se está generando."));
    // Set only after the check, so a refused call leaves before Fin exists and cannot clear the
    // flag of the report still running.
    enCurso = true;
    // The destructor clears the flag on a normal return and also when an error leaves the method;
    // otherwise one failed report would block all later ones. Being declared before trabajo, it is
    // destroyed after it.
    struct Fin {
        ~Fin() { enCurso = false; }
    } fin;
    // While the rows let the window's messages through, the operator's input waits for the page.
    ui::TrabajoLargo trabajo;

    // Filled by position: the order must follow the declaration of ArgumentosCptesVtas. All the
    // members are QString, so two swapped values would still compile and would filter the wrong
    // columns.
    const informe::ArgumentosCptesVtas a{Fecha_Desde, Fecha_Hasta, Cuenta_Desde, Cuenta_Hasta, NombreLike,
                                         Tc_Origen,   Suc_Origen,  Numero_Origen, Letra_Origen, Usuario,
                                         Vendedor};
    QHash<QString, QString> monedas;  // description by currency code, looked up once per call
    // A description is stored even when it is empty, so an unknown code is not searched again. A
    // page of 500 vouchers in two currencies makes two lookups.
    const auto moneda = [&monedas](const QString& codigo) {
        const auto it = monedas.constFind(codigo);
        if (it != monedas.constEnd()) return *it;
        const QString d = vb::CStr(gDB().DatosTabla(QStringLiteral("TA_MONEDAS"), codigo, QStringLiteral("Descripcion"),
                                                     QStringLiteral("Codigo"), int32_t(8), QString(), true, false));
        monedas.insert(codigo, d);
        return d;
    };
    QElapsedTimer reloj;  // since messages last ran: they run before the first row, then at most every 10 ms

    informe::Pagina p;
    p.archivo = strNombreArchivo;
    p.titulo = Titulo;
    p.columnas = informe::ColumnasCptesVtas(ConDetalle);
    // The filter is built when this callback runs, so an unreadable date raises at that moment and
    // not while the page is being prepared.
    p.sentencia = [&](int maxFilas) {
        return informe::SentenciaCptesVtas(informe::FiltroCptesVtas(a), ConDetalle, maxFilas);
    };
    p.cierre = QStringLiteral("<BR>Se resaltan los comprobantes anulado<BR></body></html>");
    p.antesDeFila = [&reloj] {
        // The clock is invalid until its first start, which lets messages run before the first
        // row. It restarts after DoEvents, so time spent on messages does not count towards the 10
        // ms: if they take 30 ms, the rows still get their full interval.
        if (reloj.isValid() && reloj.elapsed() < 10) return;
        ui::DoEvents();
        reloj.start();
    };
    p.fila = [&](const ado::Recordset& rs) {
        using informe::EscapaHTML;
        // The statement converts ANULADA to INT, so its text is a number that Val can read; a null
        // counts as not annulled.
        const vb::Variant flag = rs.Fields(cAnulada).Value();
        const double anulada = flag.isNull() ? 0 : vb::Val(vb::CStr(flag));
        const QString celda = anulada == 1 ? QStringLiteral("<TD CLASS=TableRow2>") : QStringLiteral("<TD CLASS=TableRow3>");
        const QString tc = texto(rs, cTC);
        const QString id = texto(rs, cId);
        // One link serves both the type and the number cell. For NC and 000100000025A its text is
        // "_TCorigen_NC_CpteOrigen_000100000025A".
        const QString enlace = informe::Enlace(QStringLiteral("_TCorigen_") + tc + QStringLiteral("_CpteOrigen_") + id);
        const QString fin = QStringLiteral("</TD>");
        QString s = celda + EscapaHTML(texto(rs, cFecha)) + fin;
        s += celda + QStringLiteral("<B>") + enlace + EscapaHTML(tc) + QStringLiteral("</TD></B>");
        s += celda + QStringLiteral("<B>") + enlace + EscapaHTML(id) + QStringLiteral("</TD></B>");
        s += celda + EscapaHTML(texto(rs, cCuenta)) + fin;
        s += celda + EscapaHTML(texto(rs, cNombre)) + fin;
        // Drops the closing ">" of the cell tag so that the alignment can be added inside it.
        const QString abre = celda.chopped(1);
        s += abre + QStringLiteral(" align=right> ") + EscapaHTML(texto(rs, cImporte)) + fin;
        s += celda + QLatin1Char(' ') + EscapaHTML(texto(rs, cVendedor)) + fin;
        s += celda + QLatin1Char(' ') + EscapaHTML(texto(rs, cUsuario)) + fin;
        s += celda + QLatin1Char(' ') + EscapaHTML(texto(rs, cAnulada)) + fin;
        // The row of an annulled voucher ends before this cell, so its currency is not looked up.
        if (anulada != 1) s += celda + QLatin1Char(' ') + EscapaHTML(moneda(texto(rs, cMoneda))) + fin;
        // Item columns start at position 10. The list reads 10 to 13 and then 15 to 17, passing
        // over 14, the cost; a change to the item part of the select list has to be followed here.
        if (anulada == 0 && ConDetalle) {
            s += QLatin1Char(' ');
            // Article, description, unit, quantity, the item's amount, total and VAT rate; the cost is not shown.
            for (const int c : {int(cPrimerItem), cPrimerItem + 1, cPrimerItem + 2, cPrimerItem + 3, cPrimerItem + 5,
                                cPrimerItem + 6, cPrimerItem + 7})
                s += QStringLiteral("<TD CLASS=TableRow2>") + EscapaHTML(texto(rs, c)) + fin;
        }
        return s;
    };
    // The callbacks hold references to locals of this method, so the page must not be kept for use
    // after it returns.
    informe::EscribePagina(p);
}

// This member and the three after it share their code with clsTarq_HTM through the informe
// functions, so a change there affects both reports.
QString clsConsCptesVtas::ObtenerColorNivel(const QString& Cuenta) { return informe::ColorNivel(Cuenta); }
int16_t clsConsCptesVtas::ObtenerProximaCuenta(const QString& Cuenta) { return informe::ProximaCuenta(Cuenta); }
int16_t clsConsCptesVtas::ObtenerAnteriorCuenta(const QString& Cuenta) { return informe::AnteriorCuenta(Cuenta); }
QString clsConsCptesVtas::getCabeceraHTML(const QString& Titulo, bool blnWithFrames) {
    return informe::Cabecera(Titulo, blnWithFrames);
}
