/*
 * Edits and deletes occasional suppliers through one paged grid and three entry boxes. Choosing a
 * grid row copies it into the boxes and keeps its ID in idSeleccionado_; Guardar then updates the
 * row with that ID, while Eliminar works from the grid's selected rows instead. Successful changes
 * reload the grid and clear the boxes. cargando_ is raised while code moves the grid's current
 * row, so that the grid's events do not count as a choice.
 */
#include "cash/FrmMantProvEvent.h"

#include "cash/CondicionIVA.h"
#include "cash/FrmMantProvEventSentencias.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/suite/UtilControles.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QApplication>
#include <QStyle>

namespace {

const QString kAviso = QStringLiteral("Aviso al Usuario");

// Runs the steps in order and drops the error of a failing one, so the steps after it still run.
void cadaPaso(std::initializer_list<vb::StepRef> pasos) { vb::runSteps(pasos, vb::ignoreErrors); }

}  // namespace

FrmMantProvEvent::FrmMantProvEvent() : vb::Form(QStringLiteral("FrmMantProvEvent")) {
    SetCaption(QStringLiteral("Mantenimiento de Proveedores Eventuales"));
    SetBorderStyle(vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(vbStartUpScreen);
    SetKeyPreview(true);
    SetWidth(10500);
    SetHeight(7500);

    // SP_CustomBase stands for "no picture" in this table: Guardar stays a plain text button,
    // since the loop below skips SetStyle and SetPicture for it.
    const struct {
        vb::CommandButton* boton;
        const char* caption;
        QStyle::StandardPixmap imagen;
    } botones[] = {{&cmdGuardar, "[F2] Guardar", QStyle::SP_CustomBase},
                   {&cmdEliminar, "[Supr] Eliminar", QStyle::SP_TrashIcon},
                   {&cmdSalir, "[Esc] Salir", QStyle::SP_DialogCloseButton}};
    int izquierda = 120;
    for (const auto& b : botones) {
        b.boton->Move(izquierda, 120, 1215, 1215);
        b.boton->SetCaption(QString::fromLatin1(b.caption));
        if (b.imagen != QStyle::SP_CustomBase) {
            b.boton->SetStyle(vb::CommandButton::vbButtonGraphical);
            b.boton->SetPicture(QApplication::style()->standardIcon(b.imagen));
        }
        izquierda += 1275;
    }

    Frame1.Move(3960, 60, 6420, 1335);
    const struct {
        const char* campo;
        const char* tag;
        int largo;
        int ancho;
        const char* etiqueta;
    } cajas[] = {{"CuentaDesc", "V_TA_PROVEVENTUALES", 50, 4320, "Razón Social......:"},
                 {"CONDIVA", "TA_CONDIVA", 4, 735, "Cond. de IVA......:"},
                 {"ivacuit", "", 13, 1815, "Nro.C.U.I.T........:"}};
    for (int i = 0; i < 3; ++i) {
        vb::Label& l = Label1.Add(i, &Frame1);
        l.Move(120, 270 + i * 360, 1800, 255);
        // Read as UTF-8 because "Razón Social" holds a non-ASCII letter, which fromLatin1 would
        // turn into two wrong characters; the button captions are plain ASCII.
        l.SetCaption(QString::fromUtf8(cajas[i].etiqueta));
        vb::TextBox& t = txtFields.Add(i, &Frame1);
        t.Move(1980, 240 + i * 360, cajas[i].ancho, 315);
        t.SetDataField(QString::fromLatin1(cajas[i].campo));
        t.SetTag(QString::fromLatin1(cajas[i].tag));
        t.SetMaxLength(cajas[i].largo);
    }
    // 630 is the label height of row 1 (270 + 360), and 2820 lies past the right edge of the
    // CONDIVA box (1980 + 735 = 2715), so the description stands beside the code.
    lblDesc.Move(2820, 630, 3480, 255);
    lblDesc.SetCaption(QStringLiteral("..."));
    QmDbGridA1.Move(120, 1500, 10260, 5880);
    QmDbGridA1.SetPrimaryKey(QStringLiteral("ID"));

    On(cmdGuardar, &vb::Events::Click, &FrmMantProvEvent::cmdGuardar_Click);
    On(cmdEliminar, &vb::Events::Click, &FrmMantProvEvent::cmdEliminar_Click);
    On(cmdSalir, &vb::Events::Click, &FrmMantProvEvent::cmdSalir_Click);
    On(txtFields, &vb::Events::KeyDown, &FrmMantProvEvent::txtFields_KeyDown);
    // Click is bound besides the row change so that choosing the row that is already current loads
    // it again, for instance after the boxes were cleared.
    On(QmDbGridA1, &QmDbGridA::MsFlexGridClick, &FrmMantProvEvent::QmDbGridA1_Eleccion);
    On(QmDbGridA1, &QmDbGridA::MSFlexGridRowColChange, &FrmMantProvEvent::QmDbGridA1_Eleccion);
    On(QmDbGridA1, &QmDbGridA::MSFlexGridKeyDown, &FrmMantProvEvent::QmDbGridA1_MSFlexGridKeyDown);
}

// The boxes are cleared first, and the grid gets its key, page size and statement before
// cargarGrilla, which loads from them.
void FrmMantProvEvent::Form_Load() {
    LimpiarProveedor();
    QmDbGridA1.SetPrimaryKey(QStringLiteral("ID"));
    QmDbGridA1.SetPageSize(2000);
    QmDbGridA1.Setsql(SentenciaGrillaProvEvent());
    QmDbGridA1.pColorIntercalado = true;
    QmDbGridA1.SetColumnas(true);
    cargarGrilla();
}

void FrmMantProvEvent::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    switch (KeyCode) {
        case vb::vbKeyF2: Guardar(); break;
        case vb::vbKeyF5: ConsultarCondIva(); break;
        case vb::vbKeyEscape:
            // Consumed here: the grid takes Esc as the way out of the program.
            KeyCode = 0;
            Hide();
            break;
        default: break;
    }
}

vb::TextBox& FrmMantProvEvent::Campo(const QString& DataField) {
    return suite::gUtilControles().CampoPorDataField(DataField, txtFields);
}

void FrmMantProvEvent::cargarGrilla() {
    // Fin lowers the flag when the scope is left, also by an exception; left raised,
    // QmDbGridA1_Eleccion would ignore the operator's choices from then on.
    cargando_ = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{cargando_};
    QmDbGridA1.LoadQmDBGrid();
}

int FrmMantProvEvent::columna(const QString& Nombre) const { return QmDbGridA1.queCol(Nombre); }

void FrmMantProvEvent::LimpiarProveedor() {
    idSeleccionado_.clear();
    // The entry boxes only: the grid's own boxes are not the form's.
    suite::gUtilControles().LimpiaFormulario(&Frame1);
    lblDesc.SetCaption(QStringLiteral("..."));
}

void FrmMantProvEvent::QmDbGridA1_Eleccion() {
    if (!cargando_) CargarSeleccion();
}

// Copies the current grid row into the boxes. With no grid, a heading row or no whole number in
// the ID column it returns early, and the boxes and idSeleccionado_ keep what they had.
void FrmMantProvEvent::CargarSeleccion() {
    vb::FlexGrid* g = QmDbGridA1.MsFlexGrid;
    if (!g) return;
    const int fila = g->Row();
    if (fila < g->FixedRows()) return;
    // Columns found by name: the operator may have changed which columns the grid shows and in what order.
    const int colId = columna(QStringLiteral("ID"));
    const std::optional<qint64> id = colId > 0 ? IdProvEvent(g->TextMatrix(fila, colId)) : std::nullopt;
    if (!id) return;
    ado::Recordset rs;
    bool leido = false;
    // leido limits the table lookup to one per call: with CONDIVA and CUIT both hidden in the
    // grid, the first reads the supplier's row into rs and the second reuses it. A row that is not
    // found gives "".
    const auto valor = [&](const QString& nombre) -> QString {
        const int c = columna(nombre);
        if (c > 0) return g->TextMatrix(fila, c);
        // A column the grid does not show is read from the supplier's row.
        if (!leido) {
            leido = true;
            gDB().ExisteEnTabla(QStringLiteral("V_TA_PROVEVENTUALES"), QString::number(*id), QStringLiteral("ID"), &rs,
                                int32_t(3), QString(), true);
        }
        if (rs.State() != ado::adStateOpen || rs.Eof()) return QString();
        return suite::gUtilTextos().ValorTexto(rs.Fields(nombre).Value());
    };
    Campo(QStringLiteral("CuentaDesc")).SetText(valor(QStringLiteral("NOMBRE")));
    Campo(QStringLiteral("CONDIVA")).SetText(vb::Trim(valor(QStringLiteral("CONDIVA"))));
    Campo(QStringLiteral("ivacuit")).SetText(valor(QStringLiteral("CUIT")));
    idSeleccionado_ = QString::number(*id);
}

void FrmMantProvEvent::Guardar() {
    // idSeleccionado_ is empty until a row is chosen, and an empty text is no whole number, so
    // this also catches a save with nothing chosen.
    const std::optional<qint64> id = IdProvEvent(idSeleccionado_);
    if (!id) {
        ui::MsgBox(QStringLiteral("No se seleccionó ningún registro para modificar!!!"), ui::vbInformation, kAviso);
        return;
    }
    DB_Dll& db = gDB();
    db.EjecutaConsultaSQL(SentenciaModificarProvEvent(Campo(QStringLiteral("CuentaDesc")).Text(),
                                                      Campo(QStringLiteral("CONDIVA")).Text(),
                                                      Campo(QStringLiteral("ivacuit")).Text(), *id));
    // Errors on the connection leave the boxes and the ID untouched, so the operator can correct
    // the data and save again.
    if (db.gCnn.Errors().Count() > 0) {
        ui::MsgBox(db.gCnn.Errors()[0].Description, ui::vbCritical, QStringLiteral("ATENCIÓN"));
        return;
    }
    LimpiarProveedor();
    cargarGrilla();
}

void FrmMantProvEvent::Eliminar() {
    const int respuesta = ui::MsgBox(QStringLiteral("Muy importante...\r\nEsta opcion borra todos los registros "
                                                    "seleccionados\r\n-Esta seguro de Continuar...?"),
                                     ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atención!"));
    if (respuesta != ui::vbYes) {
        LimpiarProveedor();
        return;
    }
    vb::FlexGrid* g = QmDbGridA1.MsFlexGrid;
    if (!g) return;
    const int desde = g->Row();
    const int hasta = g->RowSel();
    // The selection can run upwards: with Row 5 and RowSel 3 the step is -1 and the loop visits 5,
    // 4 and 3, ending at 2. Equal ends give one row.
    const int paso = desde > hasta ? -1 : 1;
    const int colId = columna(QStringLiteral("ID"));
    std::vector<vb::Step> pasos;
    for (int fila = desde; fila != hasta + paso; fila += paso) {
        // fila is captured by value because the steps run after the loop has ended.
        pasos.push_back([this, g, fila, colId] {
            // SetRow can raise the grid's row-change event; the flag keeps that from loading each
            // row into the boxes while it is being deleted.
            cargando_ = true;
            g->SetRow(fila);
            cargando_ = false;
            // Only the ID column's whole number names the row to delete; a row without one deletes nothing.
            const std::optional<qint64> id = colId > 0 ? IdProvEvent(g->TextMatrix(fila, colId)) : std::nullopt;
            if (id) gDB().gCnn.Execute(SentenciaBorrarProvEvent(*id));
        });
    }
    const int salida = vb::runSteps(
        pasos, [](const vb::Error& e) { return suite::gUtilTextos().ManejaError(e, QStringLiteral("Eliminar")); });
    if (salida != 0) return;
    cargarGrilla();
    LimpiarProveedor();
}

void FrmMantProvEvent::ConsultarCondIva() {
    cadaPaso({[&] { Campo(QStringLiteral("CONDIVA")).SetText(ConsultaCondicionIVA()); },
              [&] {
                  // A variable, since the handler takes the key by reference. The simulated Enter
                  // brings the description up to date with the code just set.
                  int enter = vb::vbKeyReturn;
                  txtFields_KeyDown(Campo(QStringLiteral("CONDIVA")).Index(), enter, 0);
              }});
}

void FrmMantProvEvent::txtFields_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode != vb::vbKeyReturn) return;
    vb::TextBox& t = txtFields(Index);
    if (t.DataField().compare(QStringLiteral("CONDIVA"), Qt::CaseInsensitive) != 0) return;
    if (const std::optional<QString> descripcion = DescripcionCondicionIVA(t.Text())) {
        lblDesc.SetCaption(*descripcion);
    } else {
        lblDesc.SetCaption(QStringLiteral("..."));
        ui::MsgBox(QStringLiteral("El valor ingresado es inexistente!!!"), ui::vbInformation, kAviso);
    }
}

void FrmMantProvEvent::QmDbGridA1_MSFlexGridKeyDown(int& KeyCode, int& Shift) {
    (void)Shift;
    if (KeyCode == vb::vbKeyDelete) Eliminar();
}
