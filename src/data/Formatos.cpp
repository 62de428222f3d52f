/*
 * Turns amounts, yes/no texts and tax numbers between what users type and what the program shows
 * or accepts. Amount formatting runs as a list of guarded steps that share local variables, so an
 * error in one reaches the common error notice. The tax number check first asks the database what
 * the document type is, and only then does the arithmetic. The rest are small pure helpers for
 * patterns, separators and storable characters.
 */
#include "data/Formatos.h"

#include "data/AvisoError.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <algorithm>

namespace {

// Currency digits of the workstation's regional settings (Argentina: two).
constexpr int kDigitosMoneda = 2;

}  // namespace

vb::Variant FmtMoneda(const QString& Valor, const vb::Variant& Decimales, bool SeparadorMiles, int16_t& Ancho) {
    QString resultado;
    // A return inside a step ends only that step. This flag tells the later ones that the text is
    // already final.
    bool hecho = false;
    int n = 0;
    QString patron;
    const int salida = vb::runSteps(
        {[&] {
             if (vb::CLng(Decimales) == -3) {
                 resultado = Valor;
                 hecho = true;
             }
         },
         [&] {
             if (hecho) return;
             n = vb::CLng(Decimales);
             if (n == -1) n = int(vb::Val(gGlobales().gCantidadDecimales));
         },
         [&] {
             // Runs after -1 was resolved and before -2 becomes 0. A configured count of 0
             // therefore also takes the currency digits, and only -2 reaches the format with no
             // decimals.
             if (!hecho && n == 0) n = kDigitosMoneda;
         },
         [&] {
             if (!hecho && n == -2) n = 0;
         },
         [&] {
             if (hecho) return;
             // Catches what no special code explained, such as -4 or a negative configured count,
             // before it is used as a length.
             if (n < 0) vb::raise(vb::err::InvalidProcedureCall);
             patron = (SeparadorMiles ? QStringLiteral("###,###,###,###0.") : QStringLiteral("############0.")) +
                      QString(n, QLatin1Char('0'));
         },
         [&] {
             if (hecho) return;
             const vb::Currency importe = suite::gUtilTextos().TextoAMoneda(Valor);
             // Currency holds four decimals, so rounding matters only below that. Doing it first
             // leaves no tie for Format to settle: 2.345 with two decimals is already 2.34.
             resultado = vb::Format(vb::Variant(n < 4 ? importe.rounded(n) : importe), patron);
         },
         [&] {
             // With no decimals the pattern still ends in its point, which leaves a dangling
             // separator. Both signs are tested because the regional settings choose which one
             // appears.
             if (!hecho && n == 0 && (resultado.endsWith(QLatin1Char('.')) || resultado.endsWith(QLatin1Char(','))))
                 resultado.chop(1);
         },
         [&] {
             if (hecho || Ancho <= 0) return;
             if (Ancho > 25) Ancho = 25;
             resultado = suite::gUtilTextos().JustificaDerecha(resultado, Ancho);
         }},
        [](const vb::Error& e) { return int(AvisoError(e, 18, QStringLiteral("FmtMoneda"))); });
    if (salida != 0) return vb::Variant(QString());
    return vb::Variant(resultado);
}

vb::Variant FmtMoneda(const QString& Valor, const vb::Variant& Decimales, bool SeparadorMiles, int Ancho) {
    // Clamped before narrowing: 40000 would wrap to a negative width and skip the justification.
    // The cap at 25 then changes only this local copy.
    int16_t ancho = int16_t(std::clamp(Ancho, -32768, 32767));
    return FmtMoneda(Valor, Decimales, SeparadorMiles, ancho);
}

// The flag decides what an unrecognised text means: "X" is true with it and false without it. An
// empty text becomes "0", which is false either way.
bool TextoABooleano(QString& Texto, bool PorDefectoVerdadero) {
    if (Texto.isEmpty()) Texto = QStringLiteral("0");
    const QString t = vb::UCase(Texto);
    if (PorDefectoVerdadero) {
        for (const char* falso : {"FALSE", "FALSO", "0", "NO", "N"})
            if (t == QLatin1String(falso)) return false;
        return true;
    }
    for (const char* verdadero : {"TRUE", "VERDADERO", "-1", "1", "SI", "S"})
        if (t == QLatin1String(verdadero)) return true;
    return false;
}

bool TextoABooleano(const QString& Texto, bool PorDefectoVerdadero) {
    QString copia = Texto;
    // The copy is not const, so this picks the overload above instead of calling itself, and the
    // caller's text stays unchanged.
    return TextoABooleano(copia, PorDefectoVerdadero);
}

// In VB patterns "mm" means minutes right after "hh" and the month elsewhere, so the order of the
// parts matters.
QString FormatoFechaHora() { return QStringLiteral("dd/mm/yy hh:mm"); }
QString FormatoFecha() { return QStringLiteral("dd/mm/yy"); }
QString FormatoHora() { return QStringLiteral("hh:mm"); }

// The stored description decides, not the code, so the spellings with and without points are all
// listed. A type with any other description answers false, which makes ValidaCUIT accept its
// number untested.
bool EsTipoDocCUIT(const QString& TipoDoc) {
    const vb::Variant descripcion =
        gDB().DatosTabla(QStringLiteral("TA_TIPODOCUMENTO"), TipoDoc, QStringLiteral("Descripcion"),
                         QStringLiteral("Codigo"), int32_t(8), QString(), true, false);
    const QString d = vb::UCase(vb::Trim(suite::gUtilTextos().ValorTexto(descripcion)));
    for (const char* tipo : {"CUIT.", "CUIT", "C.U.I.T.", "C.U.I.T", "CUIL.", "CUIL", "C.U.I.L.", "C.U.I.L"})
        if (d == QLatin1String(tipo)) return true;
    return false;
}

bool ValidaCUIT(const QString& Numero, const QString& TipoDoc) {
    if (!EsTipoDocCUIT(TipoDoc)) return true;
    QString limpio = suite::gUtilTextos().QuitaCaracteres(Numero, QStringLiteral("-"), QStringLiteral("/"),
                                                          QStringLiteral("."));
    limpio.remove(QLatin1Char(' '));
    // One weight per digit, the last being the check digit's own. For 20-00000000-1 the sum is 2*5
    // + 1*1 = 11, divisible by 11, so it passes; ending in 2 it gives 12 and fails.
    static const QString pesos = QStringLiteral("54327654321");
    int suma = 0;
    int k = 0;
    for (const QChar c : vb::Trim(limpio)) {
        // Other characters take no weight, so the digits after them keep their place, yet they
        // still count in the length test below.
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) continue;
        if (k < pesos.size()) suma += c.digitValue() * pesos[k].digitValue();
        ++k;
    }
    return limpio.size() >= 11 && limpio.size() <= 13 && suma % 11 == 0;
}

QString SeparadorDecimal() {
    // Ten thirds always has a fraction, so its text must show the separator in use.
    return vb::CStr(vb::Variant(10.0 / 3.0)).contains(QLatin1Char(',')) ? QStringLiteral(",") : QStringLiteral(".");
}

int32_t LargoTexto(const QString& Texto, const vb::Variant&) { return int32_t(Texto.size()); }

QString CaracteresNoGrabables(const QString& Campo, const QString& Texto) {
    const QString ajenos = vb::cp1252::Unencodable(Texto);
    if (ajenos.isEmpty()) return QString();
    return QStringLiteral("El campo \"") + Campo + QStringLiteral("\" contiene caracteres que no se pueden grabar: ") +
           ajenos;
}

int16_t TeclaMayuscula(int16_t KeyAscii) { return KeyAscii; }
