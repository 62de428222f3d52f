#include "widgets/Dll_Display.h"

#include "app/CartelDeInicio.h"
#include "platform/ui/Globals.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"

Lbf_CtrlDisplay& Dll_Display::Formulario() {
    Lbf_CtrlDisplay& f = form_.Get();
    f.EnsureLoaded();
    return f;
}

QString Dll_Display::TextoNoNulo(const vb::Variant& valor) {
    QString texto;
    vb::runSteps({[&] { texto = valor.isNull() ? QString() : vb::CStr(valor); }}, vb::ignoreErrors);
    return texto;
}

void Dll_Display::CartelInicio(const QString& Titulo, bool PermiteCancelar) {
    if (PermiteCancelar && !trabajo_) trabajo_ = std::make_unique<ui::TrabajoLargo>();
    vb::runSteps({[&] { Formulario().SetCaption(Titulo); },
                  [&] { Formulario().CmdDisplayCancelar.SetVisible(PermiteCancelar); },
                  [&] {
                      // Modality is set on a hidden window only.
                      Lbf_CtrlDisplay& f = Formulario();
                      const Qt::WindowModality modo = trabajo_ ? Qt::ApplicationModal : Qt::NonModal;
                      if (f.windowModality() == modo) return;
                      if (f.isVisible()) f.hide();
                      f.setWindowModality(modo);
                  },
                  [&] { Formulario().Show(vb::vbModeless); }},
                 vb::ignoreErrors);
}

void Dll_Display::CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1,
                                const std::optional<vb::Variant>& L2, const std::optional<vb::Variant>& L3) {
    Lbf_CtrlDisplay& f = Formulario();
    const std::optional<vb::Variant>* dadas[] = {&L1, &L2, &L3};
    // Only the lines given are painted (a long process shows thousands of lines, and painting the whole window
    // each time cost as much as the work it reports), and not more often than the window's paint interval.
    std::optional<QString> lineas[3];
    for (int i = 0; i < 3; ++i)
        if (dadas[i]->has_value()) lineas[i] = TextoNoNulo(**dadas[i]);
    f.MuestraLineas(lineas);
    Cancelado = f.CmdDisplayCancelar.Caption() == QLatin1String("Abortado");
    // The operator who pressed cancel sees the step it stopped at before the process asks anything.
    if (Cancelado) f.PintaPendiente();
    // The cancel button and the animation run between the caller's steps.
    vb::DoEvents();
}

void Dll_Display::CartelCerrar() {
    vb::runSteps({[&] {
                      if (form_.Exists()) form_->Hide();
                  },
                  [&] { form_.Unload(); }, [&] { form_.Release(); }},
                 vb::ignoreErrors);
    trabajo_.reset();
}

void Dll_Display::SetSiempre_Visible(bool on) { Formulario().SetTopMost(on); }

void Dll_Display::SetIntervaloPintado(int milisegundos) { Lbf_CtrlDisplay::SetIntervaloPintado(milisegundos); }

Dll_Display& gCartel() {
    static Dll_Display cartel;
    return cartel;
}

void InstalaCartelDeInicio() {
    SetCartelDeInicio([](bool abierto) {
        if (!abierto) {
            gCartel().CartelCerrar();
            return;
        }
        gCartel().CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
        bool cancelado = false;
        gCartel().CartelMostrar(cancelado, vb::Variant(QStringLiteral("Iniciando Aplicacion")),
                                vb::Variant(vb::App::EXEName()), vb::Variant(QStringLiteral("Espere por favor")));
    });
}
