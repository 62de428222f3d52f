#include "lookup/Lib_ClsCons3.h"

#include "app/IniciarAplicacion.h"
#include "data/Configuracion.h"
#include "platform/vb/StepRunner.h"

#include <QFileInfo>

namespace {

std::unique_ptr<Lib_ClsCons3>& instancia() {
    static std::unique_ptr<Lib_ClsCons3> p;
    return p;
}

vb::Variant nivel(const QString& clave) {
    const QString texto = Cfg(clave);
    return texto.isEmpty() ? vb::Variant(int32_t(0)) : vb::Variant(texto);
}

}  // namespace

Lib_ClsCons3::Lib_ClsCons3() {
    vb::runSteps({[&] { MuestraStock = Cfg(QStringLiteral("MostrarStockenConsultas")); },
                  [&] { StkNivel1 = nivel(QStringLiteral("Stk_Nivel1")); },
                  [&] { StkNivel2 = nivel(QStringLiteral("Stk_Nivel2")); },
                  [&] { StkNivel3 = nivel(QStringLiteral("Stk_Nivel3")); },
                  [&] { StkNivel4 = nivel(QStringLiteral("Stk_Nivel4")); },
                  [&] {
                      usaConsultaLike_ =
                          Cfg(QStringLiteral("UsaConsultaLike")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
                  }},
                 vb::ignoreErrors);
}

Lib_ClsCons3& gConsulta() {
    if (!instancia()) instancia() = std::make_unique<Lib_ClsCons3>();
    return *instancia();
}

void ReiniciaConsulta() { instancia().reset(); }

void InstalaConsultasEnInicio() {
    setConfiguradorConsultas([](const QString& ConnString, const QString& RutaMascaras) {
        Lib_ClsCons3& c = gConsulta();
        c.gConnString = ConnString;
        c.gUsarMascarasConsultas = true;
        c.gRutaMascaraConsultas = RutaMascaras;
        if (!QFileInfo(RutaMascaras).isFile()) GrabaMascarasConsultas();
    });
}
