#pragma once
// The code-search list of a data-entry form's coded boxes (its txtFields array), which they open while the operator
// types.
#include <functional>

namespace vb {
class BusquedaCodigo;
class Form;
class TextBox;
template <typename T>
class ControlArray;
}  // namespace vb

// The code-search list over a form's boxes. A key released in a box of the loaded form opens the list over it
// (MostrarBusquedaCodigo, on the working connection); a code chosen there goes trimmed into the box being edited,
// which takes the focus and the form's Enter; the list hides when it loses the focus. Errors are skipped step by
// step. Built as a member of the form, after the list and the boxes: it connects their events to the form.
class BusquedaEnCajas {
public:
    // `actual`: the form's index of the box being edited. `enter`: the form's Enter in a box.
    BusquedaEnCajas(vb::Form& form, vb::BusquedaCodigo& lista, vb::ControlArray<vb::TextBox>& cajas, const int& actual,
                    std::function<void(int Index)> enter);
    BusquedaEnCajas(const BusquedaEnCajas&) = delete;
    BusquedaEnCajas& operator=(const BusquedaEnCajas&) = delete;

    // With the list open, its highlighted code goes into the box being edited (the list stays open); true when it
    // was open. F5 and the form's own lookup take it so.
    bool TomaCodigoActual();

private:
    void KeyUp(int Index, int& KeyCode);
    void CodigoElegido();

    vb::Form& form_;
    vb::BusquedaCodigo& lista_;
    vb::ControlArray<vb::TextBox>& cajas_;
    const int& actual_;
    std::function<void(int)> enter_;
};
