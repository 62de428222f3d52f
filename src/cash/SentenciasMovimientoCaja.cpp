#include "cash/SentenciasMovimientoCaja.h"

#include "data/Globales.h"
#include "data/ListaCampos.h"
#include "numbering/Comprobantes.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"

namespace {

const QString kMoneda = QStringLiteral("   1");

QString mes(const QString& fecha) { return QString::number(vb::CDate(fecha).date().month()); }

vb::Currency importe(const MovimientoCaja& m) { return suite::gUtilTextos().TextoAMoneda(m.Importe); }

vb::Currency absoluto(vb::Currency c) { return c < vb::Currency() ? -c : c; }

// An amount in the workstation's number form (decimal comma), which the numeric literal turns into a point.
QString numero(vb::Currency c) { return vb::CStr(vb::Variant(c)); }

QString cuentaDeLinea(const MovimientoCaja& m, int secuencia) {
    return (secuencia == 1 ? m.Cuenta : m.CuentaContra).trimmed();
}

QString letraDeLinea(const MovimientoCaja& m, int secuencia) {
    const QString pago = LetraPago(m.TipoMovimiento);
    return secuencia == 1 ? pago : LetraContraria(pago);
}

QString numeroFijo(const QString& texto, int digitos) {
    const QString t = texto.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok && n >= 0 ? QString::number(n).rightJustified(digitos, QLatin1Char('0')) : t;
}

// The VAT-book columns of the payment line: amounts carry the sign of the voucher type, rates never do.
void agregaLibroIVA(const MovimientoCaja& m, const QString& cuenta) {
    const QStringList& f = *m.DatosIVA;
    const auto campo = [&](int i) { return f.value(i).trimmed(); };
    const auto monto = [&](int i) { return suite::gUtilTextos().TextoAMoneda(campo(i)); };
    const vb::Currency signo = vb::Currency::fromInt(SignoLibroIVA(campo(18)));
    const auto conSigno = [&](vb::Currency c) { return numero(c * signo); };
    AgregaCampoValor(QStringLiteral("CabCuenta"), cuenta, QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("CabNombre"), campo(0), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("CabCUIT"), campo(2), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("CabCondIVA"), campo(1), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("LIVA_SUC"), numeroFijo(campo(19), 4), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("LIVA_NRO"), numeroFijo(campo(20), 8), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("LIVA_LET"), campo(21), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("LIVA_TIPO"), QStringLiteral("Compras"), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("LIVA_TC"), campo(18), QStringLiteral("'"), false);
    AgregaCampoValor(QStringLiteral("LIVA_TOTAL"), conSigno(monto(17)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_IMPNETOGRAV"), conSigno(monto(12)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_IMPNETONGRAV"), conSigno(monto(13) + monto(11)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_ImpIVA"), conSigno(monto(4)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_ImpIVA2"), conSigno(monto(8)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_ImpIVA3"), conSigno(monto(10)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_ALICIVA"), numero(monto(3)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_ALICIVA2"), numero(monto(7)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_ALICIVA3"), numero(monto(9)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_IMPIVAREC"), conSigno(monto(6)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_ALICIVAREC"), numero(monto(5)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_RET_IBTOS"), conSigno(monto(15)), QStringLiteral("@"), false);
    AgregaCampoValor(QStringLiteral("LIVA_RET_PERC"), conSigno(monto(14)), QStringLiteral("@"), false);
}

QString insercion(const QString& tabla) {
    QStringList lote;
    ArmaSentenciaSQL(gCamposValores(), lote, tabla, false);
    return lote.value(0);
}

}  // namespace

QString LetraPago(const QString& TipoMovimiento) {
    return TipoMovimiento.compare(QLatin1String("INGRESOS"), Qt::CaseInsensitive) == 0 ? QStringLiteral("D")
                                                                                      : QStringLiteral("H");
}

QString LetraContraria(const QString& Letra) {
    return Letra == QLatin1String("H") ? QStringLiteral("D") : QStringLiteral("H");
}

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
    const QString cuenta = cuentaDeLinea(m, Secuencia);
    const vb::Currency monto = importe(m);
    const QString T = QStringLiteral("'"), N = QStringLiteral("@");
    AgregaCampoValor(QStringLiteral("Fecha"), m.Fecha, T, true);
    AgregaCampoValor(QStringLiteral("MES_OPERATIVO"), mes(m.Fecha), T, false);
    AgregaCampoValor(QStringLiteral("[NUMERO ASIENTO]"), QString::number(v.NumeroAsiento), N, false);
    AgregaCampoValor(QStringLiteral("CUENTA"), cuenta, T, false);
    AgregaCampoValor(QStringLiteral("Secuencia"), QString::number(Secuencia), N, false);
    AgregaCampoValor(QStringLiteral("CabImporte"), numero(monto), N, false);
    AgregaCampoValor(QStringLiteral("FechaSubdiario"), m.Fecha, T, false);
    AgregaCampoValor(QStringLiteral("[DEBE-HABER]"), letraDeLinea(m, Secuencia), T, false);
    AgregaCampoValor(QStringLiteral("Importe"), numero(absoluto(monto)), N, false);
    AgregaCampoValor(QStringLiteral("Periodo"), QString::number(v.Periodo), T, false);
    // Stored right-justified, as the numbering looks vouchers up in the journal.
    AgregaCampoValor(QStringLiteral("TC"), TCAlmacenado(m.TC), T, false);
    AgregaCampoValor(QStringLiteral("Sucursal"), m.Sucursal, T, false);
    AgregaCampoValor(QStringLiteral("Numero"), m.Numero, T, false);
    AgregaCampoValor(QStringLiteral("Letra"), m.Letra, T, false);
    AgregaCampoValor(QStringLiteral("Tipo_Reg"), v.TipoReg, T, false);
    AgregaCampoValor(QStringLiteral("Detalle"), m.Observaciones.left(254), T, false);
    AgregaCampoValor(QStringLiteral("Moneda"), kMoneda, T, false);
    AgregaCampoValor(QStringLiteral("Cotizacion"), QStringLiteral("1"), N, false);
    AgregaCampoValor(QStringLiteral("Cpte_Origen"), m.Recepcion, T, false);
    AgregaCampoValor(QStringLiteral("IdCajas"), suite::gUtilTextos().FormatoCodigo(gGlobales().gCaja, 4), T, false);
    AgregaCampoValor(QStringLiteral("UNegocio"), CodigoUNegocio(m.UNegocio), T, false);
    AgregaCampoValor(QStringLiteral("USUARIO_LOGEADO"), gGlobales().gUsuarioLogeado, T, false);
    AgregaCampoValor(QStringLiteral("Fechahora_Grabacion"), v.FechaHora, T, false);
    if (m.DatosIVA && Secuencia == 1) agregaLibroIVA(m, cuenta);
    return insercion(QStringLiteral("MV_ASIENTOS"));
}

QString SentenciaLineaCentroCosto(const MovimientoCaja& m, const ValoresAsiento& v) {
    const QString T = QStringLiteral("'"), N = QStringLiteral("@");
    AgregaCampoValor(QStringLiteral("Fecha"), m.Fecha, T, true);
    AgregaCampoValor(QStringLiteral("MES_OPERATIVO"), mes(m.Fecha), T, false);
    AgregaCampoValor(QStringLiteral("[NUMERO ASIENTO]"), QString::number(v.NumeroAsiento), N, false);
    AgregaCampoValor(QStringLiteral("CUENTA"), cuentaDeLinea(m, 2), T, false);
    AgregaCampoValor(QStringLiteral("Secuencia"), QStringLiteral("2"), N, false);
    AgregaCampoValor(QStringLiteral("[DEBE-HABER]"), letraDeLinea(m, 2), T, false);
    AgregaCampoValor(QStringLiteral("Importe"), numero(absoluto(importe(m))), N, false);
    AgregaCampoValor(QStringLiteral("Periodo"), QString::number(v.Periodo), T, false);
    AgregaCampoValor(QStringLiteral("Tipo_Reg"), v.TipoReg, T, false);
    AgregaCampoValor(QStringLiteral("CCOSTO"), CentroCostoUnidario(m.Unidario), T, false);
    AgregaCampoValor(QStringLiteral("Moneda"), kMoneda, T, false);
    AgregaCampoValor(QStringLiteral("UNegocio"), CodigoUNegocio(m.UNegocio), T, false);
    AgregaCampoValor(QStringLiteral("Fechahora_Grabacion"), v.FechaHora, T, false);
    // The trailing blank is kept: two blanks stand before the column list, as the stored texts have it.
    return insercion(QStringLiteral("MV_ASIENTOSCCOSTO "));
}

QStringList ListaMovimientoCaja(const MovimientoCaja& m, const ValoresAsiento& v, const QString& Numeracion) {
    return {QString(),
            SentenciaLineaAsiento(m, v, 1),
            QString(),
            SentenciaLineaAsiento(m, v, 2),
            QString(),
            SentenciaLineaCentroCosto(m, v),
            QString(),
            Numeracion,
            QString()};
}

QString LoteMovimientoCaja(const QStringList& Lista) {
    QString lote = QStringLiteral("BEGIN TRANSACTION\r\n");
    for (const QString& s : Lista) lote += s + QStringLiteral("\r\n");
    return lote;
}

DivisionIVA CalcularIVA(vb::Currency Total, const std::array<vb::Currency, 4>& Alicuotas, int Decimales) {
    const vb::Currency total = Total.rounded(Decimales);
    const vb::Currency cien = vb::Currency::fromInt(100);
    vb::Currency suma;
    for (const vb::Currency& a : Alicuotas) suma += a;
    // The exact factor: 10.5 % divides by 1.105, not by a factor rounded to the configured decimals.
    const vb::Currency divisor = vb::Currency::fromInt(1) + suma / cien;
    DivisionIVA d;
    const vb::Currency neto = (total / divisor).rounded(Decimales);
    vb::Currency impuestos;
    for (size_t i = 0; i < Alicuotas.size(); ++i) {
        d.Impuestos[i] = (Alicuotas[i] * neto / cien).rounded(Decimales);
        impuestos += d.Impuestos[i];
    }
    d.NetoGravado = total - impuestos;   // the rounding remainder goes into the net, so the split balances
    return d;
}
