/*
 * Writes the report of unreconciled entries by filling an informe::Pagina and passing it to
 * informe::EscribePagina, which receives the statement and the row cells through callbacks. Each
 * record becomes eleven cells, four of them with links whose text carries the identifying fields
 * of the entry or of its origin voucher. The class keeps no state between calls, and the other
 * members forward to the informe functions.
 */
#include "htmlreports/clsTarq_HTM.h"

#include "htmlreports/InformeHTML.h"
#include "htmlreports/InformesHTMLSentencias.h"
#include "platform/suite/UtilTextos.h"

namespace {

// Columns of the statement by position.
enum Columna { cFecha, cTcOrigen, cCpteOrigen, cCabCuenta, cCabNombre, cImporte, cTC, cSucursal, cNumero, cLetra, cEstado };

}  // namespace

void clsTarq_HTM::writeStyleCSS(const QString& strDirectorio) { informe::EscribeHojaDeEstilo(strDirectorio); }

void clsTarq_HTM::writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                            const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                            const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                            const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                            const QStringList& Estados) {
    (void)Subtitulo;
    // Filled by position in the order of ArgumentosTarq, with the list of states last. The texts
    // share one type, so the compiler would not notice two of them swapped.
    const informe::ArgumentosTarq a{Fecha_Desde, Fecha_Hasta,   Cuenta_Desde, Cuenta_Hasta, NombreLike,
                                    Tc_Origen,   Suc_Origen,    Numero_Origen, Letra_Origen, Estados};
    informe::Pagina p;
    p.archivo = strNombreArchivo;
    p.titulo = Titulo;
    p.columnas = informe::ColumnasTarq();
    // A state that is not a whole number, or a date that cannot be read, raises when this callback
    // builds the filter. No antesDeFila is set, so this report asks for no message handling
    // between rows, unlike its twin.
    p.sentencia = [&a](int maxFilas) {
        return informe::SentenciaTarq(informe::FiltroTarq(a), maxFilas);
    };
    p.cierre = QStringLiteral("</body></html>");
    // Captures nothing: a row depends on its record alone.
    p.fila = [](const ado::Recordset& rs) {
        using informe::EscapaHTML;
        const auto v = [&rs](int c) { return suite::gUtilTextos().ValorTexto(rs.Fields(c).Value()); };
        // These values appear both in visible cells and in link texts, so each is read once and
        // the two uses agree.
        const QString tcOrigen = v(cTcOrigen), cpteOrigen = v(cCpteOrigen), cabCuenta = v(cCabCuenta),
                      cabNombre = v(cCabNombre), tc = v(cTC), sucursal = v(cSucursal), numero = v(cNumero),
                      letra = v(cLetra);
        // Keeps the state readable as a number in the links even if the field is null, matching
        // the ISNULL of the statement.
        const QString estado = rs.Fields(cEstado).Value().isNull() ? QStringLiteral("0") : v(cEstado);
        const QString celda = QStringLiteral("<TD CLASS=TableRow>");
        const QString fin = QStringLiteral("</TD>");
        // Field list shared by the last two links. The state comes first without a label of its
        // own, directly after the action name, and the others follow their labels:
        // "0_TC_NCPE_SUCURSAL_0001_NUMERO_00000025_LETRA_A_TIPOORIGEN_" and so on. Whoever follows
        // the links depends on these labels and their order.
        const QString campos = estado + QStringLiteral("_TC_") + tc + QStringLiteral("_SUCURSAL_") + sucursal +
                               QStringLiteral("_NUMERO_") + numero + QStringLiteral("_LETRA_") + letra +
                               QStringLiteral("_TIPOORIGEN_") + tcOrigen + QStringLiteral("_CPTE-ORIGEN_") + cpteOrigen +
                               QStringLiteral("_Cabcuenta_") + cabCuenta + QStringLiteral("_CabNombre_") + cabNombre;
        QString s = celda + EscapaHTML(v(cFecha)) + fin;
        s += celda + EscapaHTML(tcOrigen) + fin;
        // Besides type and number, this link carries the account, which the corresponding link of
        // the sales report does not.
        s += celda +
             informe::Enlace(QStringLiteral("_TCorigen_") + tcOrigen + QStringLiteral("_CpteOrigen_") + cpteOrigen +
                             QStringLiteral("_Cuenta_") + cabCuenta) +
             EscapaHTML(cpteOrigen) + fin;
        s += celda + EscapaHTML(cabCuenta) + fin;
        s += celda + EscapaHTML(cabNombre) + fin;
        // The tag is written out here because this cell alone needs the alignment.
        s += QStringLiteral("<TD CLASS=TableRow align=right> ") + EscapaHTML(v(cImporte)) + fin;
        s += celda + EscapaHTML(tc) + fin;
        // The link names the entry itself, not its origin. The visible text joins three columns,
        // for example "0001-00000025 A".
        s += celda +
             informe::Enlace(QStringLiteral("_VER_ASIENTOTC_") + tc + QStringLiteral("_SUCURSAL_") + sucursal +
                             QStringLiteral("_NUMERO_") + numero + QStringLiteral("_LETRA_") + letra +
                             QStringLiteral("_Cuenta_") + cabCuenta) +
             EscapaHTML(sucursal + QLatin1Char('-') + numero + QLatin1Char(' ') + letra) + fin;
        s += celda + QLatin1Char(' ') + EscapaHTML(estado) + fin;
        // Both action links carry the same fields and differ only in the leading action name, so a
        // field added to campos reaches both.
        s += celda + informe::Enlace(QStringLiteral("_CambioEstado_") + campos) +
             QStringLiteral("<font color=white><U><B>Cambiar Estado</B></U></font>") + fin;
        s += celda + informe::Enlace(QStringLiteral("_Modificar_") + campos) +
             QStringLiteral("<font color=white><U><B>Modificar</B></U></font>") + fin;
        return s;
    };
    informe::EscribePagina(p);
}

// These forwards give the same results as those of clsConsCptesVtas, since both classes call the
// same functions.
QString clsTarq_HTM::ObtenerColorNivel(const QString& Cuenta) { return informe::ColorNivel(Cuenta); }
int16_t clsTarq_HTM::ObtenerProximaCuenta(const QString& Cuenta) { return informe::ProximaCuenta(Cuenta); }
int16_t clsTarq_HTM::ObtenerAnteriorCuenta(const QString& Cuenta) { return informe::AnteriorCuenta(Cuenta); }
QString clsTarq_HTM::getCabeceraHTML(const QString& Titulo, bool blnWithFrames) {
    return informe::Cabecera(Titulo, blnWithFrames);
}
