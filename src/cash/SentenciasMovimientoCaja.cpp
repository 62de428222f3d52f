/*
 * Turns a filled MovimientoCaja and its ValoresAsiento into SQL text; nothing here runs a
 * statement. DatosMovimiento first works out the values the rows share, then the row builders lay
 * their columns out in a FilaInsert, which yields the INSERT. ListaMovimientoCaja puts those texts
 * in order with the numbering, and LoteMovimientoCaja joins them behind BEGIN TRANSACTION, leaving
 * commit or rollback to whoever runs the batch. CalcularIVA stands apart: plain arithmetic on a
 * total and its rates, with no tie to the rows.
 */
#include "cash/SentenciasMovimientoCaja.h"

#include "data/ListaCampos.h"
#include "numbering/Comprobantes.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"

namespace {

const QString kMoneda = QStringLiteral("   1");

vb::Currency absoluto(vb::Currency c) { return c < vb::Currency() ? -c : c; }

// Pads a whole number with zeros: "12" at 4 digits gives "0012", and so does "00012", since the
// text goes through a number. Longer numbers are not cut; blank, negative or non-numeric text
// comes back merely trimmed.
QString numeroFijo(const QString& texto, int digitos) {
    const QString t = texto.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok && n >= 0 ? QString::number(n).rightJustified(digitos, QLatin1Char('0')) : t;
}

// What the three rows of a movement share, worked out once for the save rather than once per row.
struct DatosMovimiento {
    // The date text is parsed only when v.Mes holds no month, so a month already read by the
    // caller wins over the one in m.Fecha.
    DatosMovimiento(const MovimientoCaja& m, const ValoresAsiento& v)
        : mes(QString::number(v.Mes > 0 ? v.Mes : vb::CDate(m.Fecha).date().month())),
          monto(suite::gUtilTextos().TextoAMoneda(m.Importe)),
          letraPago(LetraPago(m.TipoMovimiento)),
          unegocio(CodigoUNegocio(m.UNegocio)),
          periodo(QString::number(v.Periodo)),
          tc(TCAlmacenado(m.TC)),
          caja(suite::gUtilTextos().FormatoCodigo(v.Caja, 4)) {}
    // Sequence 1 is the payment account and any other value the contra, so the cost-centre line,
    // which asks for 2, lands on the contra account.
    QString cuenta(const MovimientoCaja& m, int secuencia) const {
        return (secuencia == 1 ? m.Cuenta : m.CuentaContra).trimmed();
    }
    QString letra(int secuencia) const { return secuencia == 1 ? letraPago : LetraContraria(letraPago); }

    QString mes;
    // Keeps the sign as typed; the rows apply absoluto where they need the magnitude.
    vb::Currency monto;
    QString letraPago;
    QString unegocio;
    QString periodo;
    QString tc;
    QString caja;
};

// The VAT-book columns of the payment line: amounts carry the sign of the voucher type, rates never do.
void agregaLibroIVA(FilaInsert& fila, const MovimientoCaja& m, const QString& cuenta) {
    // The optional is dereferenced unchecked, so a caller must test DatosIVA first, as
    // lineaAsiento does. The indexes below are the box positions of frmDatosLIVA, whose Datos()
    // lists the texts in that order.
    const QStringList& f = *m.DatosIVA;
    // value(i) gives an empty string past the end of the list, so a short list leaves blank texts
    // instead of reading out of range.
    const auto campo = [&](int i) { return f.value(i).trimmed(); };
    const auto monto = [&](int i) { return suite::gUtilTextos().TextoAMoneda(campo(i)); };
    // With NCC in box 18 a total of 121 is stored as -121 and its tax of 21 as -21, while the 21 %
    // rate stays positive.
    const vb::Currency signo = vb::Currency::fromInt(SignoLibroIVA(campo(18)));
    fila.Texto(QLatin1StringView("CabCuenta"), cuenta);
    fila.Texto(QLatin1StringView("CabNombre"), campo(0));
    fila.Texto(QLatin1StringView("CabCUIT"), campo(2));
    fila.Texto(QLatin1StringView("CabCondIVA"), campo(1));
    fila.Texto(QLatin1StringView("LIVA_SUC"), numeroFijo(campo(19), 4));
    fila.Texto(QLatin1StringView("LIVA_NRO"), numeroFijo(campo(20), 8));
    fila.Texto(QLatin1StringView("LIVA_LET"), campo(21));
    fila.Texto(QLatin1StringView("LIVA_TIPO"), u"Compras");
    fila.Texto(QLatin1StringView("LIVA_TC"), campo(18));
    fila.Numero(QLatin1StringView("LIVA_TOTAL"), monto(17) * signo);
    fila.Numero(QLatin1StringView("LIVA_IMPNETOGRAV"), monto(12) * signo);
    // Two boxes share this column, the untaxed net (13) and the internal taxes (11): 10 and 5 are
    // stored as 15.
    fila.Numero(QLatin1StringView("LIVA_IMPNETONGRAV"), (monto(13) + monto(11)) * signo);
    fila.Numero(QLatin1StringView("LIVA_ImpIVA"), monto(4) * signo);
    fila.Numero(QLatin1StringView("LIVA_ImpIVA2"), monto(8) * signo);
    fila.Numero(QLatin1StringView("LIVA_ImpIVA3"), monto(10) * signo);
    fila.Numero(QLatin1StringView("LIVA_ALICIVA"), monto(3));
    fila.Numero(QLatin1StringView("LIVA_ALICIVA2"), monto(7));
    fila.Numero(QLatin1StringView("LIVA_ALICIVA3"), monto(9));
    fila.Numero(QLatin1StringView("LIVA_IMPIVAREC"), monto(6) * signo);
    fila.Numero(QLatin1StringView("LIVA_ALICIVAREC"), monto(5));
    fila.Numero(QLatin1StringView("LIVA_RET_IBTOS"), monto(15) * signo);
    fila.Numero(QLatin1StringView("LIVA_RET_PERC"), monto(14) * signo);
}

QString lineaAsiento(const MovimientoCaja& m, const ValoresAsiento& v, const DatosMovimiento& d, int Secuencia) {
    const QString cuenta = d.cuenta(m, Secuencia);
    FilaInsert fila;
    fila.Texto(QLatin1StringView("Fecha"), m.Fecha);
    fila.Texto(QLatin1StringView("MES_OPERATIVO"), d.mes);
    fila.Numero(QLatin1StringView("[NUMERO ASIENTO]"), v.NumeroAsiento);
    fila.Texto(QLatin1StringView("CUENTA"), cuenta);
    fila.Numero(QLatin1StringView("Secuencia"), int32_t(Secuencia));
    fila.Numero(QLatin1StringView("CabImporte"), d.monto);
    fila.Texto(QLatin1StringView("FechaSubdiario"), m.Fecha);
    fila.Texto(QLatin1StringView("[DEBE-HABER]"), d.letra(Secuencia));
    // The magnitude goes here and the D or H letter gives the direction, while CabImporte keeps
    // the typed sign: "-150" stores -150 there and 150 here.
    fila.Numero(QLatin1StringView("Importe"), absoluto(d.monto));
    fila.Texto(QLatin1StringView("Periodo"), d.periodo);
    // Stored right-justified, as the numbering looks vouchers up in the journal.
    fila.Texto(QLatin1StringView("TC"), d.tc);
    fila.Texto(QLatin1StringView("Sucursal"), m.Sucursal);
    fila.Texto(QLatin1StringView("Numero"), m.Numero);
    fila.Texto(QLatin1StringView("Letra"), m.Letra);
    fila.Texto(QLatin1StringView("Tipo_Reg"), v.TipoReg);
    fila.Texto(QLatin1StringView("Detalle"), QStringView(m.Observaciones).left(254));
    fila.Texto(QLatin1StringView("Moneda"), kMoneda);
    fila.Numero(QLatin1StringView("Cotizacion"), int32_t(1));
    fila.Texto(QLatin1StringView("Cpte_Origen"), m.Recepcion);
    fila.Texto(QLatin1StringView("IdCajas"), d.caja);
    fila.Texto(QLatin1StringView("UNegocio"), d.unegocio);
    fila.Texto(QLatin1StringView("USUARIO_LOGEADO"), v.Usuario);
    fila.Texto(QLatin1StringView("Fechahora_Grabacion"), v.FechaHora);
    if (m.DatosIVA && Secuencia == 1) agregaLibroIVA(fila, m, cuenta);
    return fila.Insert(u"MV_ASIENTOS");
}

QString lineaCentroCosto(const MovimientoCaja& m, const ValoresAsiento& v, const DatosMovimiento& d) {
    FilaInsert fila;
    fila.Texto(QLatin1StringView("Fecha"), m.Fecha);
    fila.Texto(QLatin1StringView("MES_OPERATIVO"), d.mes);
    fila.Numero(QLatin1StringView("[NUMERO ASIENTO]"), v.NumeroAsiento);
    fila.Texto(QLatin1StringView("CUENTA"), d.cuenta(m, 2));
    fila.Numero(QLatin1StringView("Secuencia"), int32_t(2));
    fila.Texto(QLatin1StringView("[DEBE-HABER]"), d.letra(2));
    fila.Numero(QLatin1StringView("Importe"), absoluto(d.monto));
    fila.Texto(QLatin1StringView("Periodo"), d.periodo);
    fila.Texto(QLatin1StringView("Tipo_Reg"), v.TipoReg);
    fila.Texto(QLatin1StringView("CCOSTO"), CentroCostoUnidario(m.Unidario));
    fila.Texto(QLatin1StringView("Moneda"), kMoneda);
    fila.Texto(QLatin1StringView("UNegocio"), d.unegocio);
    fila.Texto(QLatin1StringView("Fechahora_Grabacion"), v.FechaHora);
    // The trailing blank is kept: two blanks stand before the column list, as the stored texts have it.
    return fila.Insert(u"MV_ASIENTOSCCOSTO ");
}

}  // namespace

// The text is compared untrimmed: "ingresos" gives D, but " INGRESOS" gives H, as does an empty
// type.
QString LetraPago(const QString& TipoMovimiento) {
    return TipoMovimiento.compare(QLatin1String("INGRESOS"), Qt::CaseInsensitive) == 0 ? QStringLiteral("D")
                                                                                      : QStringLiteral("H");
}

QString LetraContraria(const QString& Letra) {
    return Letra == QLatin1String("H") ? QStringLiteral("D") : QStringLiteral("H");
}

// Only the first "@" splits: "Camion@12" gives "12", "A@B@7" gives "B@7", and a text ending in its
// first "@" gives an empty ID.
QString IdUnidario(const QString& TextoCombo) {
    const int arroba = TextoCombo.indexOf(QLatin1Char('@'));
    return arroba < 0 ? TextoCombo : TextoCombo.mid(arroba + 1);
}

QString CentroCostoUnidario(const QString& TextoCombo) {
    return QStringLiteral("V") + suite::gUtilTextos().FormatoCodigo(IdUnidario(TextoCombo), 3);
}

QString CodigoUNegocio(const QString& TextoCombo) {
    return suite::gUtilTextos().FormatoCodigo(TextoCombo.left(4), 4);
}

int SignoLibroIVA(const QString& LiaTC) {
    return LiaTC.trimmed().compare(QLatin1String("NCC"), Qt::CaseInsensitive) == 0 ? -1 : 1;
}

QString SentenciaLineaAsiento(const MovimientoCaja& m, const ValoresAsiento& v, int Secuencia) {
    return lineaAsiento(m, v, DatosMovimiento(m, v), Secuencia);
}

QString SentenciaLineaCentroCosto(const MovimientoCaja& m, const ValoresAsiento& v) {
    return lineaCentroCosto(m, v, DatosMovimiento(m, v));
}

QStringList ListaMovimientoCaja(const MovimientoCaja& m, const ValoresAsiento& v, const QString& Numeracion) {
    const DatosMovimiento d(m, v);
    // The numbering sits at index 7, after the three INSERTs; the empty elements become blank
    // lines in the batch.
    return {QString(), lineaAsiento(m, v, d, 1),  QString(), lineaAsiento(m, v, d, 2),
            QString(), lineaCentroCosto(m, v, d), QString(), Numeracion,
            QString()};
}

QString LoteMovimientoCaja(const QStringList& Lista) {
    // BEGIN TRANSACTION is 17 characters plus CRLF, hence 19; each element then adds its length
    // and 2, so the reserve fits the batch exactly.
    qsizetype largo = 19;
    for (const QString& s : Lista) largo += s.size() + 2;
    QString lote;
    lote.reserve(largo);
    lote += QLatin1StringView("BEGIN TRANSACTION\r\n");
    for (const QString& s : Lista) {
        lote += s;
        lote += QLatin1StringView("\r\n");
    }
    return lote;
}

DivisionIVA CalcularIVA(vb::Currency Total, const std::array<vb::Currency, 4>& Alicuotas, int Decimales) {
    // The split balances against this rounded total, so a Total with more decimals than Decimales
    // is matched only after rounding.
    const vb::Currency total = Total.rounded(Decimales);
    const vb::Currency cien = vb::Currency::fromInt(100);
    vb::Currency suma;
    for (const vb::Currency& a : Alicuotas) suma += a;
    // The exact factor: 10.5 % divides by 1.105, not by a factor rounded to the configured decimals.
    const vb::Currency divisor = vb::Currency::fromInt(1) + suma / cien;
    DivisionIVA d;
    // With total 100, one rate of 21 and two decimals, 100 / 1.21 rounds to 82.64 and the tax to
    // 17.35. Together they make 99.99, so the net returned is 82.65.
    const vb::Currency neto = (total / divisor).rounded(Decimales);
    vb::Currency impuestos;
    for (size_t i = 0; i < Alicuotas.size(); ++i) {
        // All rates apply to the same net, they do not share it out; an unused rate of 0 yields no
        // tax.
        d.Impuestos[i] = (Alicuotas[i] * neto / cien).rounded(Decimales);
        impuestos += d.Impuestos[i];
    }
    d.NetoGravado = total - impuestos;   // the rounding remainder goes into the net, so the split balances
    return d;
}
