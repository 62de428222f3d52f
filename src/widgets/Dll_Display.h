#pragma once
// The progress window's driver: CartelInicio shows the window, CartelMostrar writes its lines after every step of
// a long process and tells whether the operator cancelled, CartelCerrar takes it away. Each object owns its own
// window, made when first needed; the process shares one object, gCartel().
#include "platform/ui/FormRef.h"
#include "platform/ui/TrabajoLargo.h"
#include "platform/vb/Variant.h"
#include "widgets/Lbf_CtrlDisplay.h"

#include <QString>
#include <memory>
#include <optional>

class Dll_Display {
public:
    void CartelInicio(const QString& Titulo, bool PermiteCancelar);
    // Lines not given keep their text; a Null line is emptied. Cancelado: the operator pressed the cancel button.
    // The text is set at once; its paint may wait up to the paint interval, except when cancel was pressed.
    void CartelMostrar(bool& Cancelado, const std::optional<vb::Variant>& L1 = std::nullopt,
                       const std::optional<vb::Variant>& L2 = std::nullopt,
                       const std::optional<vb::Variant>& L3 = std::nullopt);
    void CartelCerrar();
    // In (true) or out of (false) the top-most band; position and size stay.
    void SetSiempre_Visible(bool on);

    // The window, made and loaded when there is none (any access before CartelInicio loads it unseen).
    Lbf_CtrlDisplay& Formulario();
    bool TieneFormulario() const { return form_.Exists(); }

    // The least time between two paints of the window's lines, for every window (50 ms; 0 paints every call).
    static void SetIntervaloPintado(int milisegundos);

private:
    static QString TextoNoNulo(const vb::Variant& valor);
    vb::FormRef<Lbf_CtrlDisplay> form_;
    // A process the operator may cancel is long work: its window is application-modal while it is up, so the
    // operator's input between its steps reaches that window (and the boxes the process raises) alone.
    std::unique_ptr<ui::TrabajoLargo> trabajo_;
};

// The process's progress window, made on first use.
Dll_Display& gCartel();

// Installs gCartel() as the start-up's progress window: "Conectando Base de Datos" without a cancel button, with the
// lines "Iniciando Aplicacion", the program's name and "Espere por favor".
void InstalaCartelDeInicio();
