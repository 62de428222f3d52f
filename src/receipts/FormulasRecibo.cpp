/*
 * Turns the totals of a staging into report formulas of the form name = 'text' and stores them by
 * position. They are written in rising order because each write cuts the list off after its own
 * position, so writing a lower one later would drop those above it. Only the closing formula
 * depends on the voucher type and on the sign of the computed advance.
 */
#include "receipts/FormulasRecibo.h"

#include "data/Formatos.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace {

// Resizes the list to end at `posicion` (keeping what stands before it) and writes there.
void Escribe(QStringList& Formulas, int posicion, const QString& texto) {
    while (Formulas.size() > posicion + 1) Formulas.removeLast();
    while (Formulas.size() < posicion + 1) Formulas.append(QString());
    // For position 1, a list of one entry has grown to two and a list of twenty has been cut to
    // two; entry 0 is untouched.
    Formulas[posicion] = texto;
}

// The value is put between the quotes unchanged, so a text that may hold quotes has to be treated
// by the caller first, as Concepto is.
QString Formula(const QString& nombre, const QString& valor) {
    return nombre + QStringLiteral(" = '") + valor + QLatin1Char('\'');
}

}  // namespace

QString ImporteFormula(vb::Currency importe) {
    return vb::CStr(FmtMoneda(vb::CStr(vb::Variant(importe)), int32_t(2), true, 0));
}

// MP 800, Descuentos 50 and RetIVA 150 against Aplicado 700 give 300; the result is negative when
// more was applied than paid.
vb::Currency TotalAnticipo(const TotalesRecibo& t) {
    return t.MP + t.Descuentos + t.RetGanancias + t.RetIBrtos + t.RetIVA + t.RetOtra + t.RetSUSS - t.Aplicado;
}

void EscribeFormulasRecibo(QStringList& Formulas, const QString& TC, const TotalesRecibo& t, const QString& Concepto,
                           const QString& EnLetras) {
    const suite::UtilTextos& ut = suite::gUtilTextos();
    Escribe(Formulas, 1, Formula(QStringLiteral("Prm_ImporteCpte"), ImporteFormula(t.Cpte)));
    // Report files read this one with points only ("1.234.50" on a comma workstation): kept as they expect it.
    Escribe(Formulas, 2,
            Formula(QStringLiteral("Prm_ImporteAplicado"),
                    ImporteFormula(t.Aplicado).replace(QLatin1Char(','), QLatin1Char('.'))));
    Escribe(Formulas, 3, Formula(QStringLiteral("Prm_ImporteSaldo"), ImporteFormula(t.Saldo)));
    Escribe(Formulas, 4, Formula(QStringLiteral("Prm_ImporteEnLetras"), vb::ProperCase(EnLetras)));
    Escribe(Formulas, 5, Formula(QStringLiteral("Prm_ImporteMP"), ImporteFormula(t.MP)));
    Escribe(Formulas, 6, Formula(QStringLiteral("Prm_RetGanancias"), ImporteFormula(t.RetGanancias)));
    // Other withholdings print with the IVA ones.
    Escribe(Formulas, 7, Formula(QStringLiteral("Prm_RetIVA"), ImporteFormula(t.RetIVA + t.RetOtra)));
    Escribe(Formulas, 8, Formula(QStringLiteral("Prm_RetIBrtos"), ImporteFormula(t.RetIBrtos)));
    Escribe(Formulas, 9, Formula(QStringLiteral("Prm_RetSUSS"), ImporteFormula(t.RetSUSS)));
    Escribe(Formulas, 10, Formula(QStringLiteral("Prm_DescuentosOtorgados"), ImporteFormula(t.Descuentos)));
    Escribe(Formulas, 11, Formula(QStringLiteral("Prm_Concepto"), ut.LimpiaComillas(Concepto)));

    const vb::Currency anticipo = TotalAnticipo(t);
    // The type is trimmed and upper-cased, so " cbct" also counts as a receipt. TOTAL shows the
    // amount whatever its sign, while Anticipo shows it only above zero and otherwise the fixed
    // text '0', so a payment order does not print a negative advance.
    if (vb::UCase(vb::Left(vb::Trim(TC), 2)) == QLatin1String("CB"))
        Escribe(Formulas, 12, QStringLiteral("TOTAL =  '") + ImporteFormula(anticipo) + QLatin1Char('\''));
    else if (anticipo > vb::Currency())
        Escribe(Formulas, 12, QStringLiteral("Anticipo =  '") + ImporteFormula(anticipo) + QLatin1Char('\''));
    else
        Escribe(Formulas, 12, QStringLiteral("Anticipo =  '0'"));
}
