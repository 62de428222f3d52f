/*
 * Loads the level widths of account codes into two process-wide tables, one of widths and one of
 * end positions, and formats voucher numbers for display. Each load reads the settings anew and
 * overwrites its own table only, so a change of settings needs both loads.
 */
#include "numbering/NivelesCuenta.h"

#include "data/Configuracion.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"

namespace {

const char* const kClaves[] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                               "Digitos_SubRubro", "Digitos_Cuenta",      "Digitos_SubCuenta"};

// Levels count from 1 and kClaves from 0, hence the shift; nivel must be 1 to 6.
double digitos(int nivel) { return vb::Val(Cfg(QString::fromLatin1(kClaves[nivel - 1]))); }

}  // namespace

std::array<int16_t, 8>& gDigitosNivelCuenta() {
    static std::array<int16_t, 8> niveles{};
    return niveles;
}

std::array<int16_t, 8>& gFinNivelCuenta() {
    static std::array<int16_t, 8> niveles{};
    return niveles;
}

void CargaDigitosCuenta() {
    std::array<int16_t, 8>& d = gDigitosNivelCuenta();
    int32_t total = 0;
    for (int nivel = 1; nivel <= 6; ++nivel) {
        d[nivel] = vb::CInt(vb::Variant(digitos(nivel)));
        total += d[nivel];
    }
    d[7] = vb::CInt(vb::Variant(total));
}

void CargaNivelesCuenta() {
    std::array<int16_t, 8>& f = gFinNivelCuenta();
    // Each end is the level's width plus the previous end: widths 1, 1, 2, 2, 3, 2 give 1, 2, 4,
    // 6, 9, 11. The ascending order matters, since each turn reads the entry just written.
    for (int nivel = 1; nivel <= 6; ++nivel)
        f[nivel] = vb::CInt(vb::Variant(digitos(nivel) + (nivel == 1 ? 0 : f[nivel - 1])));
    f[7] = f[6];
}

QString FormatoNroComprobante(const QString& Sucursal, const QString& Numero, const QString& Letra) {
    return vb::Format(vb::Variant(vb::Val(Sucursal)), QStringLiteral("0000")) + QStringLiteral("-") +
           vb::Format(vb::Variant(vb::Val(Numero)), QStringLiteral("00000000")) +
           suite::gUtilTextos().JustificaDerecha(Letra, 1);
}
