/*
 * Ties a form's boxes to one shared search list: KeyUp feeds the list from the box that was typed
 * in, while CodigoElegido and TomaCodigoActual write to the box whose index the form holds in
 * `actual` at that moment.
 */
#include "widgets/BusquedaEnCajas.h"

#include "data/DB_Dll.h"
#include "platform/controls/BusquedaCodigo.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/vb/StepRunner.h"
#include "widgets/Rt_BusquedaCodigo.h"

BusquedaEnCajas::BusquedaEnCajas(vb::Form& form, vb::BusquedaCodigo& lista, vb::ControlArray<vb::TextBox>& cajas,
                                 const int& actual, std::function<void(int Index)> enter)
    : form_(form), lista_(lista), cajas_(cajas), actual_(actual), enter_(std::move(enter)) {
    form.On(cajas, &vb::Events::KeyUp, [this](int Index, int& KeyCode, int) { KeyUp(Index, KeyCode); });
    form.On(lista, &vb::BusquedaCodigo::CodigoElegido, [this] { CodigoElegido(); });
    form.On(lista, &vb::Events::LostFocus, [this] { lista_.SetVisible(false); });
}

void BusquedaEnCajas::KeyUp(int Index, int& KeyCode) {
    // The release of the Esc that closed the form: touching a box would load it again.
    if (!form_.IsLoaded()) return;
    vb::TextBox& t = cajas_(Index);
    // The connection and the text go in first, so the list has both when it is shown; a step that
    // fails does not stop the next.
    vb::runSteps({[&] { lista_.SetCadenaConexion(gDB().gConnString); }, [&] { lista_.SetTextoBusqueda(t.Text()); },
                  [&] { MostrarBusquedaCodigo(lista_, t, KeyCode, QStringLiteral("0")); }},
                 vb::ignoreErrors);
}

void BusquedaEnCajas::CodigoElegido() {
    // The form's Enter runs after the text is set and the focus moved, so that it finds the new
    // code in the box.
    vb::runSteps({[&] { cajas_(actual_).SetText(lista_.CodigoSeleccionado().trimmed()); },
                  [&] { cajas_(actual_).SetFocus(); }, [&] { enter_(actual_); }, [&] { lista_.SetVisible(false); }},
                 vb::ignoreErrors);
}

bool BusquedaEnCajas::TomaCodigoActual() {
    if (!lista_.Visible()) return false;
    cajas_(actual_).SetText(lista_.CodigoActual());
    return true;
}
