/*
 * Prepares the texts of task rows: durations in minutes become printed times, and accent escapes
 * become letters.
 */
#include "printing/TextosTareas.h"

#include "data/Configuracion.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"

QString FormatoDuracion(const vb::Variant& Duracion, int32_t& HorasEnteras, int32_t& MinutosResto,
                        bool ForzarDosPuntos) {
    // Read on every call: the setting may change between two prints.
    QString separador = Cfg(QStringLiteral("SeparadorHora"));
    // Only a blank setting is replaced; any other separator is used exactly as configured, blanks
    // included.
    if (ForzarDosPuntos || separador.trimmed().isEmpty()) separador = QStringLiteral(":");
    // This form returns before HorasEnteras and MinutosResto are touched: 90 minutes give "1.50".
    if (separador == QLatin1String(".")) {
        const double horas = vb::CDbl(Duracion) / 60.0;
        // The decimal mark is a point whatever the workstation writes.
        return suite::gUtilTextos().Reemplaza(vb::Format(vb::Variant(horas), QStringLiteral("#####.00")),
                                              QStringLiteral(","), QStringLiteral("."));
    }
    // Rounding comes before the split, so 59.5 becomes 60 and prints "01:00", never 60 minutes.
    // Hours do not wrap at 24: 1500 gives "25:00".
    const int32_t minutos = vb::CLng(vb::Variant(vb::CDbl(Duracion)));
    HorasEnteras = minutos / 60;
    MinutosResto = minutos % 60;
    return vb::Format(vb::Variant(HorasEnteras), QStringLiteral("#####00")) + separador +
           vb::Format(vb::Variant(MinutosResto), QStringLiteral("#####00"));
}

QString FormatoDuracion(const vb::Variant& Duracion, bool ForzarDosPuntos) {
    // Initialised because the decimal form leaves them unset.
    int32_t horas = 0, minutos = 0;
    return FormatoDuracion(Duracion, horas, minutos, ForzarDosPuntos);
}

QString CorrigeAcentosRTF(QString& Texto) {
    static const struct {
        const char* escape;
        const char* letra;
    } pasos[] = {{"\\e1", "á"}, {"\\e9", "é"}, {"\\ed", "í"}, {"\\f3", "ó"}, {"ú", "u"}};
    // The pairs run in order over the whole text.
    for (const auto& p : pasos)
        Texto.replace(QString::fromUtf8(p.escape), QString::fromUtf8(p.letra), Qt::CaseInsensitive);
    return Texto;
}
