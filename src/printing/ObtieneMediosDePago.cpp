/*
 * Adds up a voucher's payments by means of payment. A first query finds the receipt applied to the
 * voucher, a second one walks the lines of that receipt, and each line adds to one of four classes
 * that write straight into the result.
 */
#include "printing/ObtieneMediosDePago.h"

#include "data/DB_Dll.h"
#include "numbering/TiposComprobante.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "printing/LecturaImpresion.h"
#include "printing/SentenciasImpresion.h"

namespace {

// The references point into the result object, which must outlive the class; recordada keeps the
// first description seen that is not empty.
struct Clase {
    vb::Currency& importe;
    QString& descripcion;
    QString recordada;
    const char* palabra;
};

}  // namespace

MediosDePago ObtieneMediosDePago(const QString& TC, const QString& IdComprobante) {
    MediosDePago m;
    DB_Dll& db = gDB();
    const QString recibo = QString::fromLatin1(TipoDe(TC).Recibo);
    QString sucursal, numero, letra;
    {
        ado::Recordset rs;
        // The id is cut by position: "000100001234A" gives "0001", "00001234" and "A".
        db.AbrirRecordset(SentenciaAplicacion(recibo, vb::Mid(IdComprobante, 1, 4), vb::Mid(IdComprobante, 5, 8),
                                              vb::Mid(IdComprobante, 13, 1)),
                          rs);
        const bool hay = rs.State() != 0 && !rs.Eof();
        if (hay) {
            sucursal = TextoDe(rs, QStringLiteral("Sucursal"));
            numero = TextoDe(rs, QStringLiteral("Numero"));
            letra = TextoDe(rs, QStringLiteral("letra"));
        }
        db.CierraRecordset(rs);
        // Without an applied receipt the result goes back as it was created, and no lines are
        // read.
        if (!hay) return m;
    }
    Clase efectivo{m.ImporteEfectivo, m.DescripcionEfectivo, {}, "EFECTIVO"};
    Clase tarjeta{m.ImporteTarjeta, m.DescripcionTarjeta, {}, "TARJETA"};
    Clase cheque{m.ImporteCheque, m.DescripcionCheque, {}, "CHEQUE"};
    Clase otros{m.ImporteOtros, m.DescripcionOtros, {}, "OTROS"};
    ado::Recordset rs;
    db.AbrirRecordset(SentenciaLineasRecibo(recibo, sucursal, numero, letra), rs);
    while (rs.State() != 0 && !rs.Eof()) {
        const QString medio = vb::Trim(TextoDe(rs, QStringLiteral("mediodepago")));
        // Any other code, a blank one included, counts as "otros", so no line is lost from the
        // totals.
        Clase& c = medio.compare(QLatin1String("EF"), Qt::CaseInsensitive) == 0   ? efectivo
                   : medio.compare(QLatin1String("TJ"), Qt::CaseInsensitive) == 0 ? tarjeta
                   : medio.compare(QLatin1String("CH"), Qt::CaseInsensitive) == 0 ? cheque
                                                                                   : otros;
        const QString descripcion = TextoDe(rs, QStringLiteral("DESCRIPCION"));
        if (c.recordada.isEmpty()) c.recordada = descripcion;
        // A line that repeats the remembered description shows it; a different one shows the class
        // word. Two card lines "A" and "B" leave TARJETA.
        c.descripcion = descripcion.compare(c.recordada, Qt::CaseInsensitive) == 0 ? descripcion
                                                                                   : QString::fromLatin1(c.palabra);
        const vb::Variant valor = rs.Fields(QStringLiteral("importe")).Value();
        // A null or empty amount counts as zero, which keeps the conversion from meeting a value
        // without a number.
        const vb::Currency importe = valor.isNull() || valor.isEmpty() ? vb::Currency() : vb::CCur(valor);
        // D lines add and the rest subtract: 100 on D and 30 on another side leave 70.
        if (TextoDe(rs, QStringLiteral("DEBE-HABER")).trimmed().compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
            c.importe += importe;
        else
            c.importe -= importe;
        rs.MoveNext();
    }
    db.CierraRecordset(rs);
    return m;
}
