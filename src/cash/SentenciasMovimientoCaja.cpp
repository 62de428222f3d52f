#include "cash/SentenciasMovimientoCaja.h"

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
void agregaLibroIVA(QList<CampoValor>& fila, const MovimientoCaja& m, const QString& cuenta) {
    const QStringList& f = *m.DatosIVA;
    const auto campo = [&](int i) { return f.value(i).trimmed(); };
    const auto monto = [&](int i) { return suite::gUtilTextos().TextoAMoneda(campo(i)); };
    const vb::Currency signo = vb::Currency::fromInt(SignoLibroIVA(campo(18)));
    const auto conSigno = [&](vb::Currency c) { return numero(c * signo); };
    AgregaCampoValor(fila, QStringLiteral("CabCuenta"), cuenta, QStringLiteral("'"));
    AgregaCampoValor(fila, QStringLiteral("CabNombre"), campo(0), QStringLiteral("'"));
    AgregaCampoValor(fila, QStringLiteral("CabCUIT"), campo(2), QStringLiteral("'"));
    AgregaCampoValor(fila, QStringLiteral("CabCondIVA"), campo(1), QStringLiteral("'"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_SUC"), numeroFijo(campo(19), 4), QStringLiteral("'"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_NRO"), numeroFijo(campo(20), 8), QStringLiteral("'"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_LET"), campo(21), QStringLiteral("'"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_TIPO"), QStringLiteral("Compras"), QStringLiteral("'"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_TC"), campo(18), QStringLiteral("'"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_TOTAL"), conSigno(monto(17)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_IMPNETOGRAV"), conSigno(monto(12)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_IMPNETONGRAV"), conSigno(monto(13) + monto(11)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_ImpIVA"), conSigno(monto(4)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_ImpIVA2"), conSigno(monto(8)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_ImpIVA3"), conSigno(monto(10)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_ALICIVA"), numero(monto(3)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_ALICIVA2"), numero(monto(7)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_ALICIVA3"), numero(monto(9)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_IMPIVAREC"), conSigno(monto(6)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_ALICIVAREC"), numero(monto(5)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_RET_IBTOS"), conSigno(monto(15)), QStringLiteral("@"));
    AgregaCampoValor(fila, QStringLiteral("LIVA_RET_PERC"), conSigno(monto(14)), QStringLiteral("@"));
}

QString insercion(const QString& tabla, QList<CampoValor> fila) {
    QStringList lote;
    ArmaSentenciaSQL(fila, lote, tabla, false);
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
    QList<CampoValor> fila;
    AgregaCampoValor(fila, QStringLiteral("Fecha"), m.Fecha, T);
    AgregaCampoValor(fila, QStringLiteral("MES_OPERATIVO"), mes(m.Fecha), T);
    AgregaCampoValor(fila, QStringLiteral("[NUMERO ASIENTO]"), QString::number(v.NumeroAsiento), N);
    AgregaCampoValor(fila, QStringLiteral("CUENTA"), cuenta, T);
    AgregaCampoValor(fila, QStringLiteral("Secuencia"), QString::number(Secuencia), N);
    AgregaCampoValor(fila, QStringLiteral("CabImporte"), numero(monto), N);
    AgregaCampoValor(fila, QStringLiteral("FechaSubdiario"), m.Fecha, T);
    AgregaCampoValor(fila, QStringLiteral("[DEBE-HABER]"), letraDeLinea(m, Secuencia), T);
    AgregaCampoValor(fila, QStringLiteral("Importe"), numero(absoluto(monto)), N);
    AgregaCampoValor(fila, QStringLiteral("Periodo"), QString::number(v.Periodo), T);
    // Stored right-justified, as the numbering looks vouchers up in the journal.
    AgregaCampoValor(fila, QStringLiteral("TC"), TCAlmacenado(m.TC), T);
    AgregaCampoValor(fila, QStringLiteral("Sucursal"), m.Sucursal, T);
    AgregaCampoValor(fila, QStringLiteral("Numero"), m.Numero, T);
    AgregaCampoValor(fila, QStringLiteral("Letra"), m.Letra, T);
    AgregaCampoValor(fila, QStringLiteral("Tipo_Reg"), v.TipoReg, T);
    AgregaCampoValor(fila, QStringLiteral("Detalle"), m.Observaciones.left(254), T);
    AgregaCampoValor(fila, QStringLiteral("Moneda"), kMoneda, T);
    AgregaCampoValor(fila, QStringLiteral("Cotizacion"), QStringLiteral("1"), N);
    AgregaCampoValor(fila, QStringLiteral("Cpte_Origen"), m.Recepcion, T);
    AgregaCampoValor(fila, QStringLiteral("IdCajas"), suite::gUtilTextos().FormatoCodigo(v.Caja, 4), T);
    AgregaCampoValor(fila, QStringLiteral("UNegocio"), CodigoUNegocio(m.UNegocio), T);
    AgregaCampoValor(fila, QStringLiteral("USUARIO_LOGEADO"), v.Usuario, T);
    AgregaCampoValor(fila, QStringLiteral("Fechahora_Grabacion"), v.FechaHora, T);
    if (m.DatosIVA && Secuencia == 1) agregaLibroIVA(fila, m, cuenta);
    return insercion(QStringLiteral("MV_ASIENTOS"), fila);
}

QString SentenciaLineaCentroCosto(const MovimientoCaja& m, const ValoresAsiento& v) {
    const QString T = QStringLiteral("'"), N = QStringLiteral("@");
    QList<CampoValor> fila;
    AgregaCampoValor(fila, QStringLiteral("Fecha"), m.Fecha, T);
    AgregaCampoValor(fila, QStringLiteral("MES_OPERATIVO"), mes(m.Fecha), T);
    AgregaCampoValor(fila, QStringLiteral("[NUMERO ASIENTO]"), QString::number(v.NumeroAsiento), N);
    AgregaCampoValor(fila, QStringLiteral("CUENTA"), cuentaDeLinea(m, 2), T);
    AgregaCampoValor(fila, QStringLiteral("Secuencia"), QStringLiteral("2"), N);
    AgregaCampoValor(fila, QStringLiteral("[DEBE-HABER]"), letraDeLinea(m, 2), T);
    AgregaCampoValor(fila, QStringLiteral("Importe"), numero(absoluto(importe(m))), N);
    AgregaCampoValor(fila, QStringLiteral("Periodo"), QString::number(v.Periodo), T);
    AgregaCampoValor(fila, QStringLiteral("Tipo_Reg"), v.TipoReg, T);
    AgregaCampoValor(fila, QStringLiteral("CCOSTO"), CentroCostoUnidario(m.Unidario), T);
    AgregaCampoValor(fila, QStringLiteral("Moneda"), kMoneda, T);
    AgregaCampoValor(fila, QStringLiteral("UNegocio"), CodigoUNegocio(m.UNegocio), T);
    AgregaCampoValor(fila, QStringLiteral("Fechahora_Grabacion"), v.FechaHora, T);
    // The trailing blank is kept: two blanks stand before the column list, as the stored texts have it.
    return insercion(QStringLiteral("MV_ASIENTOSCCOSTO "), fila);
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
