#pragma once
// The occasional suppliers: the rows the VAT-book form offers in its supplier lookup, listed in the paged grid;
// the operator corrects the name, VAT condition and CUIT of the one chosen, or deletes the rows selected. It adds
// none. Opened modally by the VAT-book form.
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "widgets/QmDbGridA.h"

#include <QString>

class FrmMantProvEvent : public vb::Form {
public:
    FrmMantProvEvent();

    vb::CommandButton cmdGuardar{this, QStringLiteral("cmdGuardar")};
    vb::CommandButton cmdEliminar{this, QStringLiteral("cmdEliminar")};
    vb::CommandButton cmdSalir{this, QStringLiteral("cmdSalir")};
    vb::Frame Frame1{this, QStringLiteral("Frame1")};
    vb::ControlArray<vb::Label> Label1{this, QStringLiteral("Label1")};
    vb::ControlArray<vb::TextBox> txtFields{this, QStringLiteral("txtFields")};
    vb::Label lblDesc{&Frame1, QStringLiteral("lblDesc")};
    QmDbGridA QmDbGridA1{this, QStringLiteral("QmDbGridA1")};

    // The box whose DataField is the name (case ignored).
    vb::TextBox& Campo(const QString& DataField);
    void LimpiarProveedor();
    void CargarSeleccion();
    void Guardar();
    void Eliminar();
    void ConsultarCondIva();

    // The ID of the supplier loaded into the boxes; empty when none is.
    QString IdSeleccionado() const { return idSeleccionado_; }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void cmdGuardar_Click() { Guardar(); }
    void cmdEliminar_Click() { Eliminar(); }
    void cmdSalir_Click() { Hide(); }
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void QmDbGridA1_Eleccion();
    void QmDbGridA1_MSFlexGridKeyDown(int& KeyCode, int& Shift);
    // Reloads the grid; the current row a load sets is no choice of the operator.
    void cargarGrilla();
    // The grid's column of that statement column (0 when the grid does not show it).
    int columna(const QString& Nombre) const;

    QString idSeleccionado_;
    bool cargando_ = false;
};

inline vb::FormRef<FrmMantProvEvent> gFrmMantProvEvent;
