/*
 * Edits one vehicle at a time, with the plate in box 0 as the key. Validating the plate looks for
 * its row in lrcsRegistro, sets lNuevo or lExistente, loads the screen and opens the other boxes
 * through DetalleOn; until then only browsing is possible. Grabar validates the boxes again with
 * lGrabando set, so that the typed values are not reloaded, and GrabarRegistro writes the row, its
 * cost centre and its account links in one transaction. BORRAR reaches the same method with
 * lBorrar as the only mode flag set. ReiniciarFormulario then returns the form to its starting
 * state.
 */
#include "fleet/frmMA_Unidr.h"

#include "app/AspectoFormularios.h"
#include "app/IniciarAplicacion.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Globales.h"
#include "data/ScriptsDatos.h"
#include "data/Utilidades.h"
#include "fleet/CuentasUnidarios.h"
#include "fleet/IdUnidarios.h"
#include "fleet/Trans.h"
#include "fleet/frmConfigCuentasSentencias.h"
#include "fleet/frmMA_UnidrSentencias.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lbf_FindForm.h"
#include "platform/ado/Transaction.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/suite/ExportaPlanilla.h"
#include "platform/suite/UtilControles.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Holds the optional function that picks the report's file. Being a local static it is built on
// first use, so it can be set at any point of the start-up; while it is empty the report code
// itself is the file name.
std::function<QString(const QString&)>& nombreReporteFicha() {
    static std::function<QString(const QString&)> elegir;
    return elegir;
}

const QString kPuntos = QStringLiteral("...");
const QString kAviso = QStringLiteral("Aviso al operador...");
constexpr uint32_t kFondoFoco = vb::RGB(0, 255, 255);
// The tables below, the position arrays in the constructor and the label map in NombreCampo each
// have one entry per box in this same order, so a new box must be added to all of them.
constexpr int kCajas = 16;

// Tag decides what the lookup does: "FECHA" asks for a date, "PATENTE" searches the vehicles,
// other texts name the table to search, and an empty one means no lookup. The entry for box 11 is
// the tractor's; OptTipoUnidr_Click changes it for the other types.
struct DisenoCampo {
    const char* DataField;
    const char* Tag;
    int MaxLength;
};
// The boxes by index: their column, their lookup and their length (0: the column's own).
const DisenoCampo kCampos[kCajas] = {{"PATENTE", "PATENTE", 7},
                                     {"TIPO_UNIDARIO", "TA_TIPOUNIDARIO", 0},
                                     {"MARCA_UNIDARIO", "TA_MARCAUNIDARIO", 0},
                                     {"MODELO", "", 0},
                                     {"ANIO", "", 4},
                                     {"C_VERDE", "", 0},
                                     {"VTO_C_VERDE", "FECHA", 10},
                                     {"SEGURO", "", 0},
                                     {"VTO_SEGURO", "FECHA", 10},
                                     {"VTV", "", 0},
                                     {"VTO_VTV", "FECHA", 10},
                                     {"SEMI_ASOCIADO", "MA_UNIDARIOS", 10},
                                     {"CAP_KILOS", "", 0},
                                     {"CAP_M3", "", 0},
                                     {"CAP_PALLETS", "", 0},
                                     {"CUENTAPROVEEDOR", "VT_PROVEEDORES", 7}};

// Only the first text is trimmed, so the constant must be given without outer spaces.
bool Es(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString Texto(const vb::Variant& v) { return suite::gUtilTextos().ValorTexto(v); }

// The setting read as the standard text-to-Boolean conversion does; a text that does not convert is false.
bool Verdadero(const QString& valor) {
    const QString v = valor.trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
    if (v.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
    bool ok = false;
    // A decimal comma is read as a point: "-1" is true, "0,00" becomes "0.00" and is false, and
    // "si" does not convert and is false.
    const double n = QString(v).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && n != 0;
}

// The labels of the boxes: the label's index, the box's, where the label stands and its caption.
const struct {
    int indice, campo, izquierda, ancho;
    const char* texto;
} kRotulos[] = {{0, 0, 120, 1755, "Patente"},
                {1, 1, 120, 1755, "Tipo de Unidario:"},
                {2, 2, 120, 1755, "Marca"},
                {3, 3, 120, 1755, "Modelo"},
                {4, 4, 120, 1755, "Año:"},
                {5, 5, 120, 1755, "Cédula Verde:"},
                {6, 6, 3300, 1095, "Vencimiento"},
                {9, 7, 120, 1755, "Seguro"},
                {10, 8, 3300, 1095, "Vencimiento"},
                {11, 9, 120, 1755, "Verificación Técnica:"},
                {12, 10, 3300, 1095, "Vencimiento"},
                {7, 11, 120, 1755, "Hab. Sust. Alimenticias:"},
                {8, 15, 120, 1755, "Código de Proveedor:"}};
// These three stand in a frame of their own on a single row, so they carry no width and take no
// height from the box table.
const struct {
    int indice, campo, izquierda;
    const char* texto;
} kRotulosCapacidad[] = {{13, 12, 120, " Kilos"}, {14, 13, 1440, "M3"}, {15, 14, 2760, "Pallets:"}};

// The caption of a box's label, as the operator reads it.
QString RotuloCaja(int campo) {
    // Box 6 gives "Vencimiento (Cédula Verde)": its label stands at 3300, so the caption of box 5
    // is added. The boxes before 6, 8 and 10 have their labels at 120, which ends the recursion
    // after one step.
    for (const auto& r : kRotulos) {
        if (r.campo != campo) continue;
        const QString texto = QString::fromUtf8(r.texto).remove(QLatin1Char(':')).trimmed();
        // The three expiry boxes share their caption: the row's first label tells them apart.
        return r.izquierda > 120 ? texto + QStringLiteral(" (") + RotuloCaja(campo - 1) + QLatin1Char(')') : texto;
    }
    for (const auto& c : kRotulosCapacidad)
        if (c.campo == campo) return QString::fromUtf8(c.texto).remove(QLatin1Char(':')).trimmed();
    return QString();
}

// Runs on the same connection as the open transaction, so it also sees rows written there and not
// yet committed.
bool HayFila(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return !rs.Eof();
}

}  // namespace

frmMA_Unidr::frmMA_Unidr() : vb::Form(QStringLiteral("frmMA_Unidr")) {
    SetCaption(QStringLiteral("Actualización de Unidarios"));
    SetBorderStyle(vbFixedSingle);
    SetMaxButton(false);
    SetKeyPreview(true);
    SetWidth(9000);
    SetHeight(6900);

    Utilvex1.Move(0, 0, 9000, 600);
    SSTab1.SetTabs(2);
    SSTab1.SetTabCaption(0, QStringLiteral("Datos del Unidario"));
    SSTab1.SetTabCaption(1, QStringLiteral("Campos Personalizados"));
    SSTab1.Move(120, 720, 8760, 6060);

    Frame3.Move(60, 60, 8580, 3960);
    const int arriba[kCajas] = {240,  600,  960,  1320, 1680, 2040, 2040, 2400,
                                2400, 2760, 2760, 3120, 300,  300,  300,  3480};
    const int izquierda[kCajas] = {1980, 1980, 1980, 1980, 1980, 1980, 4500, 1980,
                                   4500, 1980, 4500, 1980, 720,  2040, 3360, 1980};
    const int ancho[kCajas] = {1095, 735,  735,  2475, 615, 1215, 1215, 1215,
                               1215, 1215, 1215, 2475, 615, 615,  615,  1095};
    // Boxes 12 to 14 belong to the capacity frame, and their positions in the arrays are relative
    // to it, not to Frame3.
    for (int i = 0; i < kCajas; ++i) {
        QWidget* contenedor = (i >= 12 && i <= 14) ? static_cast<QWidget*>(&frmCapacidad) : &Frame3;
        vb::TextBox& t = txtFields.Add(i, contenedor);
        t.SetDataField(QString::fromLatin1(kCampos[i].DataField));
        t.SetTag(QString::fromLatin1(kCampos[i].Tag));
        t.SetMaxLength(kCampos[i].MaxLength);
        t.Move(izquierda[i], arriba[i], ancho[i], 315);
    }

    // Each label takes its height from the box it names, so moving a box in the arrays moves its
    // label too.
    for (const auto& r : kRotulos) {
        vb::Label& l = lblLabels.Add(r.indice, &Frame3);
        l.SetCaption(QString::fromUtf8(r.texto));
        l.Move(r.izquierda, arriba[r.campo] + 30, r.ancho, 255);
    }
    for (const auto& c : kRotulosCapacidad) {
        vb::Label& l = lblLabels.Add(c.indice, &frmCapacidad);
        l.SetCaption(QString::fromUtf8(c.texto));
        l.Move(c.izquierda, 330, 585, 255);
    }

    // The order tractor, semi, truck is that of the letters T, S, C in MostrarRegistro and
    // GuardaUnidario; a change here must be made there too.
    const char* tipos[] = {"&Tractor", "&Semi", "&Camión"};
    for (int i = 0; i < 3; ++i) {
        vb::OptionButton& o = OptTipoUnidr.Add(i, &Frame3);
        o.SetCaption(QString::fromUtf8(tipos[i]));
        o.Move(3300 + i * 1140, 270, 1095, 255);
    }
    // The handlers are attached further down, so this does not run OptTipoUnidr_Click. Box 11
    // already has the tractor's column from kCampos.
    OptTipoUnidr(0).SetValue(true);
    for (vb::Label* l : {&lblDescTipoUnidario, &lblDescMarca, &lblDescProveedor}) {
        l->SetCaption(kPuntos);
        l->SetBorderStyle(1);
    }
    lblDescTipoUnidario.Move(2820, 600, 3300, 315);
    lblDescMarca.Move(2820, 960, 3300, 315);
    lblDescProveedor.Move(3180, 3480, 3300, 315);

    FrmOtros.Move(6660, 600, 1800, 1260);
    ChkFlota.SetCaption(QStringLiteral("&Flota Base"));
    ChkFlota.Move(120, 240, 1560, 255);
    ChkPublicidad.SetCaption(QStringLiteral("&Publicidad"));
    ChkPublicidad.Move(120, 570, 1560, 255);
    ChkDisponible.SetCaption(QStringLiteral("&Disponible"));
    ChkDisponible.Move(120, 900, 1560, 255);

    frmCapacidad.SetCaption(QStringLiteral("Capacidad"));
    frmCapacidad.Move(60, 4080, 4140, 780);
    frmCarga.SetCaption(QStringLiteral("Carga"));
    frmCarga.Move(4320, 4080, 2280, 780);
    // Alt+F is the base fleet's: the front loading takes the letter after it.
    ChkCarga.Add(0, &frmCarga).SetCaption(QStringLiteral("F&rontal"));
    ChkCarga(0).Move(120, 330, 975, 255);
    ChkCarga.Add(1, &frmCarga).SetCaption(QStringLiteral("&Lateral"));
    ChkCarga(1).Move(1140, 330, 975, 255);
    Util0011.Move(60, 4980, 4140, 480);

    Frame4.Move(60, 60, 6615, 4095);
    MSFlexGrid1.SetRows(2);
    MSFlexGrid1.SetCols(2);
    MSFlexGrid1.SetFixedRows(1);
    MSFlexGrid1.SetFixedCols(0);
    MSFlexGrid1.Move(120, 240, 6375, 3735);
    TxtEdit.SetBorderStyle(0);
    TxtEdit.Move(120, 240, 855, 285);
    TxtEdit.SetVisible(false);
    BusquedaCodigo1.SetVisible(false);

    // Events are attached last, so that filling and placing the controls above does not set off
    // the handlers.
    On(txtFields, &vb::Events::GotFocus, &frmMA_Unidr::txtFields_GotFocus);
    On(txtFields, &vb::Events::LostFocus, &frmMA_Unidr::txtFields_LostFocus);
    On(txtFields, &vb::Events::Validate, &frmMA_Unidr::txtFields_Validate);
    On(txtFields, &vb::Events::KeyDown, &frmMA_Unidr::txtFields_KeyDown);
    On(txtFields, &vb::Events::KeyPress, &frmMA_Unidr::txtFields_KeyPress);
    On(txtFields, &vb::Events::MouseDown, &frmMA_Unidr::txtFields_MouseDown);
    On(OptTipoUnidr, &vb::Events::Click, &frmMA_Unidr::OptTipoUnidr_Click);
    On(ChkDisponible, &vb::Events::Click, &frmMA_Unidr::ChkDisponible_Click);
    On(Utilvex1, &vb::Utilvex::AccionBoton, &frmMA_Unidr::Utilvex1_AccionBoton);
    On(Util0011, &vb::Util001::AccionNavegacion, &frmMA_Unidr::Util0011_AccionNavegacion);
    On(MSFlexGrid1, &vb::Events::DblClick, [this] { MSFlexGrid1_Edita(32); });
    On(MSFlexGrid1, &vb::Events::KeyPress, [this](int& KeyAscii) { MSFlexGrid1_Edita(KeyAscii); });
    On(MSFlexGrid1, &vb::FlexGrid::LeaveCell, &frmMA_Unidr::MSFlexGrid1_Confirma);
    On(MSFlexGrid1, &vb::Events::GotFocus, &frmMA_Unidr::MSFlexGrid1_Confirma);
    On(TxtEdit, &vb::Events::KeyDown, &frmMA_Unidr::TxtEdit_KeyDown);
    On(TxtEdit, &vb::Events::KeyPress, &frmMA_Unidr::TxtEdit_KeyPress);
}

vb::TextBox& frmMA_Unidr::Campo(const QString& DataField) const {
    return suite::gUtilControles().CampoPorDataField(DataField, txtFields);
}

// ---- Loading, reset and display

void SetNombreReporteFicha(std::function<QString(const QString& Codigo)> elegir) {
    // Replaces the function used before; an empty one brings back the report code as the file
    // name.
    nombreReporteFicha() = std::move(elegir);
}

void frmMA_Unidr::Form_Load() {
    // Each step may fail without stopping the next. The order matters: the table's name must be
    // set before the reset, which opens it, and the reset must come before the first row is shown.
    vb::runSteps(
        {[&] { suite::gUtilTextos().AjustaFormulario(this, false); }, [&] { PrepararFormulario(*this); },
         [&] { suite::gUtilTextos().RelojArena(false); }, [&] { IniciarAplicacion(false, QString(), QString(), 3); },
         [&] { AplicarSkin(*this); }, [&] { lTabla = QStringLiteral("MA_UNIDARIOS"); },
         // The reset opens the table itself.
         [&] { ReiniciarFormulario(); }, [&] { MostrarRegistro(); },
         // The report waits for the first change of state: until then nothing of the form was reviewed.
         [&] { Utilvex1.HabilitaBoton(QStringLiteral("REPORTE"), false); }, [&] { BusquedaCodigo1.SetVisible(false); }},
        vb::ignoreErrors);
}

void frmMA_Unidr::AbrirTabla() { AbrirRecordset(lTabla); }

void frmMA_Unidr::AbrirRecordset(const QString& TablaActiva) {
    vb::runSteps(
        {[&] { gDB().AbrirRecordset(flota::SentenciaRegistros(TablaActiva), lrcsRegistro, nullptr, 2, 3, -1, true); }},
        [](const vb::Error& e) { return suite::gUtilTextos().ManejaError(e, QStringLiteral("Abrir Recordset")); });
}

// Takes from the open table which boxes hold numbers and how long the texts may be. A length
// already given by kCampos is kept, and only a 0 is replaced by the column's size. Each box runs
// on its own, so a column that is absent leaves just its box unset.
void frmMA_Unidr::ConfiguraCampos() {
    if (lrcsRegistro.State() != ado::adStateOpen) return;
    DB_Dll& db = gDB();
    for (vb::TextBox& t : txtFields) {
        vb::runSteps({[&] {
                         const ado::Field f = lrcsRegistro.Fields(t.DataField());
                         const bool numerico = db.ADONumeric(f.Type()) || db.ADOCurrency(f.Type());
                         t.SetNumeric(numerico);
                         if (t.MaxLength() == 0 && db.ADOText(f.Type())) t.SetMaxLength(f.DefinedSize());
                     }},
                     vb::ignoreErrors);
    }
}

void frmMA_Unidr::ReiniciarFormulario() {
    // The table is opened again, so a reset also drops a filter or the single row found by plate.
    vb::runSteps({[&] { AbrirRecordset(lTabla); },
                  [&] {
                      // The flags fall before the controls change: ChkDisponible_Click looks at
                      // lCargado and would otherwise check trips while the form is being cleared.
                      lNuevo = lBorrar = lExistente = lCargado = false;
                      lPatenteCargada.clear();
                  },
                  [&] { ConfiguraCampos(); },
                  [&] {
                      for (int i = 0; i < 2; ++i) {
                          ChkCarga(i).SetValue(0);
                          ChkCarga(i).SetEnabled(false);
                      }
                      ChkFlota.SetValue(0);
                      ChkPublicidad.SetValue(0);
                      ChkDisponible.SetValue(0);
                      SSTab1.SetTab(0);
                      OptTipoUnidr(0).SetValue(true);
                  },
                  [&] { LimpiarCampos(); }, [&] { DetalleOn(false); }},
                 vb::ignoreErrors);
}

void frmMA_Unidr::LimpiarCampos() {
    // The plate is kept, because CampoValida clears the screen for a new vehicle just after its
    // plate was typed.
    for (vb::TextBox& t : txtFields)
        if (t.Index() != 0) t.SetText(QString());
    for (vb::Label* l : {&lblDescTipoUnidario, &lblDescMarca, &lblDescProveedor}) l->SetCaption(kPuntos);
    // A cleared record starts as available; this comes after the reset's own 0 and is the value
    // that stays.
    ChkDisponible.SetValue(1);
    SSTab1.SetTab(0);
}

void frmMA_Unidr::MostrarRegistro() {
    // Before the first row or past the last (or an empty table) the screen keeps what it showed.
    if (lrcsRegistro.State() != ado::adStateOpen || lrcsRegistro.Bof() || lrcsRegistro.Eof()) return;
    const auto reporte = [](const vb::Error& e) {
        const int r = suite::gUtilTextos().ManejaError(e, QStringLiteral("MostrarRegistro"));
        // The step runner gets 3, 4 or 5 from here: any other result of the error dialog counts as
        // 5.
        return r == 3 ? r : r == 4 ? 4 : 5;
    };
    const auto columna = [&](const QString& nombre) { return lrcsRegistro.Fields(nombre).Value(); };
    // The type comes before the boxes. Its option decides whether box 11 stands for SEMI_ASOCIADO
    // or H_SUST_ALIM, and its handler empties that box, so reading the boxes first could read the
    // wrong column or lose the value.
    vb::runSteps({[&] { lExistente = true; },
                  [&] {
                      const QString tipo = Texto(columna(QStringLiteral("Tipo"))).trimmed();
                      const char* letras[] = {"T", "S", "C"};
                      for (int i = 0; i < 3; ++i)
                          if (tipo.compare(QLatin1String(letras[i]), Qt::CaseInsensitive) == 0)
                              OptTipoUnidr(i).SetValue(true);
                  },
                  [&] {
                      for (vb::TextBox& t : txtFields) t.SetText(Texto(columna(t.DataField())).trimmed());
                  },
                  [&] {
                      ChkCarga(0).SetValue(vb::CBool(columna(QStringLiteral("CARGA_FRONTAL"))) ? 1 : 0);
                      ChkCarga(1).SetValue(vb::CBool(columna(QStringLiteral("CARGA_LATERAL"))) ? 1 : 0);
                      ChkDisponible.SetValue(vb::CBool(columna(QStringLiteral("Disponible"))) ? 1 : 0);
                      ChkFlota.SetValue(vb::CBool(columna(QStringLiteral("Flota_base"))) ? 1 : 0);
                      ChkPublicidad.SetValue(vb::CBool(columna(QStringLiteral("Publicidad"))) ? 1 : 0);
                  },
                  // The labels would otherwise go on describing the vehicle shown before.
                  [&] { Descripciones(); }},
                 reporte);
}

void frmMA_Unidr::Descripciones() {
    DB_Dll& db = gDB();
    const struct {
        const char* campo;
        const char* tabla;
        const char* columna;
        vb::Label& etiqueta;
    } descripciones[] = {{"TIPO_UNIDARIO", "TA_TIPOUNIDARIO", "descripcion", lblDescTipoUnidario},
                         {"MARCA_UNIDARIO", "TA_MARCAUNIDARIO", "descripcion", lblDescMarca},
                         {"CUENTAPROVEEDOR", "vt_proveedores", "razon_social", lblDescProveedor}};
    for (const auto& d : descripciones) {
        // Reset before the lookup, so an empty or unknown code shows dots and not the text of the
        // vehicle before.
        d.etiqueta.SetCaption(kPuntos);
        const QString codigo = Campo(QString::fromLatin1(d.campo)).Text().trimmed();
        if (codigo.isEmpty()) continue;
        const QString texto = Texto(db.DatosTabla(QString::fromLatin1(d.tabla), codigo, QString::fromLatin1(d.columna),
                                                  QStringLiteral("Codigo"), int32_t(8), QString(), true, true));
        if (!texto.trimmed().isEmpty()) d.etiqueta.SetCaption(texto.trimmed());
    }
}

// A tractor has an associated semi-trailer and no load; the other types have capacity, loading
// sides and a food permit. Box 11 serves both cases, so its label, column, length and lookup
// change together. Its text is emptied because it belonged to the other column.
void frmMA_Unidr::OptTipoUnidr_Click(int Index) {
    vb::TextBox& caja = txtFields(11);
    const bool tractor = Index == 0;
    frmCapacidad.SetEnabled(!tractor);
    frmCarga.SetEnabled(!tractor);
    caja.SetText(QString());
    caja.SetMaxLength(0);
    if (tractor) {
        lblLabels(7).SetCaption(QStringLiteral("Semi Asociado"));
        caja.SetDataField(QStringLiteral("SEMI_ASOCIADO"));
        caja.SetMaxLength(10);
        caja.SetTag(QStringLiteral("MA_UNIDARIOS"));
    } else {
        lblLabels(7).SetCaption(QStringLiteral("Hab. Sust. Alimenticias"));
        caja.SetDataField(QStringLiteral("H_SUST_ALIM"));
        caja.SetMaxLength(50);
        caja.SetTag(QString());
    }
    // Visibility also has a meaning for the save: a hidden box is written blank, so a tractor
    // keeps no capacities from a type chosen earlier.
    for (int i : {12, 13, 14}) txtFields(i).SetVisible(frmCapacidad.Enabled());
    for (int i = 0; i < 2; ++i) ChkCarga(i).SetEnabled(frmCarga.Enabled());
}

// With Off true the record is open: its controls and GRABAR, BORRAR and CANCELAR work, while
// navigation, NUEVO and CERRAR do not. With false it is the reverse. Moving to another row is thus
// impossible while values are being edited.
void frmMA_Unidr::DetalleOn(bool Off) {
    for (vb::TextBox& t : txtFields) t.SetEnabled(Off);
    // The plate stays open in both states, as validating it is the way into a record.
    if (!Off) txtFields(0).SetEnabled(true);
    for (int i = 0; i < 3; ++i) OptTipoUnidr(i).SetEnabled(Off);
    FrmOtros.SetEnabled(Off);
    for (vb::CheckBox* c : {&ChkFlota, &ChkPublicidad, &ChkDisponible}) c->SetEnabled(Off);
    SSTab1.SetTabEnabled(1, Off);
    Util0011.SetEnabled(!Off);
    Util0011.SetVisible(!Off);
    for (const char* b : {"GRABAR", "BORRAR", "CANCELAR"}) Utilvex1.HabilitaBoton(QString::fromLatin1(b), Off);
    for (const char* b : {"NUEVO", "CERRAR"}) Utilvex1.HabilitaBoton(QString::fromLatin1(b), !Off);
    Utilvex1.HabilitaBoton(QStringLiteral("REPORTE"), true);
}

// ---- Validation

void frmMA_Unidr::Refusa(int index, const QString& Mensaje) {
    // The result is left in these two fields because the checks return nothing: DatosValidos and
    // txtFields_KeyDown read lErrorCampo, and Grabar reads lCampoRefusado to choose where the
    // focus goes.
    lErrorCampo = true;
    lCampoRefusado = index;
    vb::runSteps({[&] { ui::MsgBox(Mensaje, ui::vbCritical, kAviso); }, [&] { txtFields(index).SetFocus(); }},
                 vb::ignoreErrors);
}

bool frmMA_Unidr::NumeroValido(vb::TextBox& caja) {
    // A hidden box is saved blank whatever it holds.
    if (!caja.Numeric() || !caja.Visible() || lrcsRegistro.State() != ado::adStateOpen) return true;
    return NumeroParaCampo(lrcsRegistro.Fields(caja.DataField()), caja.Text().trimmed());
}

void frmMA_Unidr::CampoValida(int index) {
    // Both results are cleared first, so a refusal left by another box is not taken for this
    // one's.
    lErrorCampo = false;
    lCampoRefusado = -1;
    vb::TextBox& caja = txtFields(index);
    const QString valor = caja.Text().trimmed();
    const QString campo = caja.DataField();
    DB_Dll& db = gDB();
    QString mensaje;
    try {
        // The columns are single-byte texts on the server: a character they lack would be stored as "?", and a
        // code padded to its width would count it twice.
        if (ColumnaTexto(caja)) {
            const QString aviso = CaracteresNoGrabables(NombreCampo(index), caja.Text());
            if (!aviso.isEmpty()) return Refusa(index, aviso);
        }
        if (Es(campo, "PATENTE")) {
            if (valor.isEmpty()) return Refusa(index, QStringLiteral(" Debe informar la PATENTE"));
            // The search is made with lrcsRegistro itself, so the row found by plate is the one
            // that MostrarRegistro shows and GuardaUnidario writes.
            const bool existe =
                db.ExisteEnTabla(lTabla, valor, QStringLiteral("PATENTE"), &lrcsRegistro, int32_t(8), QString(), false);
            if (existe) {
                lNuevo = false;
                lExistente = true;
                // During a save the mode is worked out again, but the screen is not reloaded: that
                // would put the stored values over those the operator is about to save.
                if (!lGrabando) MostrarRegistro();
            } else {
                if (!lGrabando) LimpiarCampos();
                lNuevo = true;
                lExistente = false;
            }
            if (!lGrabando) {
                Trans::CargarPersonalizados(MSFlexGrid1, lrcsRegistro);
                // Remembers whose data the screen holds. Grabar compares it with the plate in the
                // box to notice that the plate was changed afterwards.
                lPatenteCargada = valor;
            }
            DetalleOn(true);
            lCargado = true;
        } else if (Es(campo, "VTO_VTV") || Es(campo, "VTO_SEGURO") || Es(campo, "VTO_C_VERDE")) {
            // An expiry date is optional; a blank one passes without a message.
            if (valor.isEmpty()) return;
            // Set before the conversions, so that the handler below has a text to show if one of
            // them fails.
            mensaje = QStringLiteral("El Campo Ingresado no es Valido");
            if (!vb::IsDate(valor)) return Refusa(index, mensaje);
            // Only a day before today brings the question: today's date passes, yesterday's asks.
            // The save checks each box again, so an expired date that was accepted on entry is
            // asked about once more.
            if (vb::CDate(valor).date() < QDate::currentDate()) {
                const int r = ui::MsgBox(QStringLiteral("La fecha que ingresó es menor a la Actual. ¿Acepta?"),
                                         ui::vbYesNo | ui::vbQuestion, QStringLiteral("Aviso al operador!!!"));
                if (r != ui::vbYes) return Refusa(index, QStringLiteral("Fecha Incorrecta!!"));
            }
        } else if (Es(campo, "TIPO_UNIDARIO") || Es(campo, "MARCA_UNIDARIO")) {
            if (valor.isEmpty()) return;
            // The two coded boxes share this check, since the Tag of each names its table and only
            // the label differs.
            vb::Label& etiqueta = Es(campo, "TIPO_UNIDARIO") ? lblDescTipoUnidario : lblDescMarca;
            if (!db.ExisteEnTabla(caja.Tag(), valor, QStringLiteral("Codigo"))) {
                etiqueta.SetCaption(kPuntos);
                return Refusa(index, QStringLiteral("El Código Informado no Existe"));
            }
            etiqueta.SetCaption(Texto(db.DatosTabla(caja.Tag(), valor, QStringLiteral("descripcion"),
                                                    QStringLiteral("Codigo"), int32_t(8), QString(), true, false))
                                    .trimmed());
        } else if (Es(campo, "SEMI_ASOCIADO")) {
            // A vehicle cannot be its own semi-trailer.
            if (valor.compare(txtFields(0).Text().trimmed(), Qt::CaseInsensitive) == 0)
                return Refusa(index, QStringLiteral("Unidario Incorrecto"));
            if (valor.isEmpty()) return;
            ado::Recordset semi;
            // The row is fetched along with the test, because its type must be looked at too: only
            // a vehicle stored as "S" can be attached.
            if (!db.ExisteEnTabla(QStringLiteral("MA_UNIDARIOS"), valor, QStringLiteral("PATENTE"), &semi))
                return Refusa(index, QStringLiteral("El Semi Informado no existe"));
            if (Texto(semi.Fields(QStringLiteral("Tipo")).Value())
                    .trimmed()
                    .compare(QLatin1String("S"), Qt::CaseInsensitive) != 0)
                return Refusa(index, QStringLiteral("El Unidario Informado no es un Semi"));
        } else if (caja.Numeric()) {
            // A number box holds a number its column takes as typed, or nothing (stored as 0).
            if (!NumeroValido(caja)) return Refusa(index, QStringLiteral("El Campo Ingresado no es Valido"));
        } else if (Es(campo, "CUENTAPROVEEDOR")) {
            if (valor.isEmpty()) return;
            ado::Recordset proveedor;
            // The supplier's row is fetched by the test itself, so its name needs no second query.
            if (!db.ExisteEnTabla(QStringLiteral("vt_proveedores"), valor, QStringLiteral("Codigo"), &proveedor)) {
                lblDescProveedor.SetCaption(kPuntos);
                return Refusa(index, QStringLiteral("El Proveedor Informado no Existe"));
            }
            lblDescProveedor.SetCaption(Texto(proveedor.Fields(QStringLiteral("razon_social")).Value()).trimmed());
        }
    } catch (const vb::Error&) {
        // An unexpected failure shows what the check had to say so far and keeps the focus on the box.
        const bool previo = lErrorCampo;
        Refusa(index, mensaje);
        lErrorCampo = previo;
    }
}

bool frmMA_Unidr::ColumnaTexto(vb::TextBox& caja) {
    // With the table closed the type is unknown and the answer is false, so the character check is
    // passed over.
    return lrcsRegistro.State() == ado::adStateOpen &&
           gDB().ADOText(lrcsRegistro.Fields(caja.DataField()).Type());
}

QString frmMA_Unidr::NombreCampo(int index) {
    // The caption beside each box (the semi-trailer box's changes with the vehicle's type).
    constexpr int kRotulo[kCajas] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 7, 13, 14, 15, 8};
    // Maps a box to its label, whose indexes run differently: box 7 has label 9, box 11 has label
    // 7 and box 15 has label 8. The caption is read from the screen, and so follows the vehicle's
    // type.
    QString nombre = lblLabels(kRotulo[index]).Caption().trimmed();
    if (nombre.endsWith(QLatin1Char(':'))) nombre.chop(1);
    return nombre.trimmed();
}

bool frmMA_Unidr::DatosValidos() {
    lErrorCampo = false;
    // Stops at the first refusal, so the operator gets one message and the focus stays on that
    // box. Box 0 comes first and settles the mode before the others are checked.
    for (vb::TextBox& t : txtFields) {
        CampoValida(t.Index());
        if (lErrorCampo) break;
    }
    return !lErrorCampo;
}

void frmMA_Unidr::ChkDisponible_Click() {
    // Only ticking the box on a loaded, existing vehicle is checked. Setting it to 0 at the end
    // comes back here at most to return at once, as the value is no longer 1.
    if (lNuevo || !lCargado || ChkDisponible.Value() != 1) return;
    if (!Verdadero(Cfg(QStringLiteral("ValidaChoferDisponible")))) return;
    DB_Dll& db = gDB();
    const QString patente = Campo(QStringLiteral("patente")).Text();
    QString mensaje;
    // The plate is looked for first as the vehicle of a trip and then as its semi-trailer;
    // lrcsViaje holds the trip found, whose number and date go into the message.
    if (db.ExisteEnTabla(QStringLiteral("mv_viajes_en_transito"), patente, QStringLiteral("patente"), &lrcsViaje))
        mensaje = QStringLiteral("Este Unidario se encuentra en Transito, Debe finalizar el Viaje ");
    else if (db.ExisteEnTabla(QStringLiteral("mv_viajes_en_transito"), patente, QStringLiteral("patente_semi"),
                              &lrcsViaje))
        mensaje = QStringLiteral("Este Semi se encuentra en Transito, Debe finalizar el Viaje ");
    else
        return;
    ui::MsgBox(mensaje + Texto(lrcsViaje.Fields(QStringLiteral("Nro_comprobante")).Value()) +
                   QStringLiteral(" Con Fecha ") + Texto(lrcsViaje.Fields(QStringLiteral("Fecha_Comprobante")).Value()),
               ui::vbInformation, QStringLiteral("Atención"));
    ChkDisponible.SetValue(0);
}

// ---- Field events and lookups

void frmMA_Unidr::txtFields_GotFocus(int Index) {
    vb::TextBox& t = txtFields(Index);
    // ConsultarCampo works on this index, since the toolbar button that calls it does not say
    // which box is meant.
    lCampoActual = Index;
    vb::runSteps({[&] {
                      const bool conConsulta = !t.Tag().trimmed().isEmpty();
                      Utilvex1.HabilitaBoton(QStringLiteral("CONSULTAR"), conConsulta);
                      if (conConsulta) {
                          // A box with a lookup is selected whole, so that typing replaces the
                          // code instead of adding to it.
                          t.SetSelStart(0);
                          t.SetSelLength(int(t.Text().trimmed().size()));
                      }
                  },
                  [&] { t.SetBackColor(kFondoFoco); }},
                 vb::ignoreErrors);
}

void frmMA_Unidr::txtFields_Validate(int Index, bool& Cancel) {
    // Leaving a number box that holds no number it can store is refused as Enter refuses it. During a save the
    // save's own check speaks, once.
    if (lGrabando) return;
    vb::TextBox& caja = txtFields(Index);
    if (NumeroValido(caja)) return;
    Refusa(Index, QStringLiteral("El Campo Ingresado no es Valido"));
    Cancel = true;
}

void frmMA_Unidr::txtFields_LostFocus(int Index) {
    vb::runSteps({[&] { txtFields(Index).SetBackColor(vb::vbWhite); }}, vb::ignoreErrors);
}

void frmMA_Unidr::txtFields_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    vb::TextBox& t = txtFields(Index);
    BusquedaCodigo1.SetTextoCampo(t.Text());
    if (!suite::gUtilControles().EsTeclaAvance(KeyCode)) return;
    // An empty box with a lookup offers it before the check. If the operator picks nothing the box
    // stays blank, which CampoValida accepts for dates and optional codes and refuses for the
    // plate.
    if (Trans::FaltaDatoObligatorio(t)) ConsultarCampo(true);
    CampoValida(Index);
    if (lErrorCampo) return;
    // Reached only after a passed check, so a refused box keeps the focus.
    suite::gUtilControles().AvanzaControl(KeyCode, t.focusTarget());
}

void frmMA_Unidr::txtFields_KeyPress(int Index, int& KeyAscii) {
    if (!IsLoaded()) return;
    KeyAscii = suite::gUtilControles().FiltraTecla(&txtFields(Index), KeyAscii);
}

void frmMA_Unidr::txtFields_MouseDown(int Index, int Button, int, int, int) {
    if (Button != 2) return;
    // A right click may come before the box has the focus, so the index is set here too.
    lCampoActual = Index;
    ConsultarCampo();
}

void frmMA_Unidr::ConsultarCampo(bool Silencioso) {
    if (busqueda_.TomaCodigoActual()) BusquedaCodigo1.SetVisible(false);
    vb::TextBox& caja = txtFields(lCampoActual);
    const QString tag = caja.Tag().trimmed();
    if (tag.isEmpty()) return;
    QString elegido;
    if (Es(tag, "FECHA")) {
        lFechaElegida.clear();
        lFechaElegida = suite::gUtilTextos().PideFecha(caja.Text());
        if (lFechaElegida.isEmpty()) return;
        elegido = lFechaElegida;
    } else {
        // "PATENTE" is a column and not a table, so it is replaced by the vehicles' table. Other
        // Tags are table names already.
        QString tabla = Es(tag, "PATENTE") ? QStringLiteral("ma_unidarios") : tag;
        QString display, devuelto, item;
        // Only the semi-trailer box narrows the list, by a filter made from this vehicle's plate.
        QString filtro =
            Es(caja.DataField(), "SEMI_ASOCIADO") ? flota::FiltroSemiAsociado(txtFields(0).Text()) : QString();
        ConsultaPorTabla(tabla, display, devuelto, item, true, filtro);
        elegido = devuelto.trimmed();
        if (elegido.isEmpty()) return;
    }
    caja.SetText(elegido.trimmed());
    // Called from txtFields_KeyDown, which goes on to validate and advance by itself. Sending
    // Enter here as well would check the box twice.
    if (Silencioso) return;
    vb::runSteps({[&] { caja.SetFocus(); },
                  [&] {
                      // The chosen value is treated as if it had been typed and Enter pressed, so
                      // it passes the same check and loads the record or moves on.
                      int tecla = vb::vbKeyReturn;
                      txtFields_KeyDown(caja.Index(), tecla, 0);
                  }},
                 vb::ignoreErrors);
}

void frmMA_Unidr::Form_Activate() {
    // Repeats the focus that was asked for before the window showed. FocoPatente clears the flag
    // once the form is visible, so later activations leave the focus alone.
    if (focoPatentePendiente_) FocoPatente();
}

void frmMA_Unidr::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // The toolbar's hot keys act with the code-search list open too; F5 there takes the highlighted code.
    if (KeyCode == vb::vbKeyF5) busqueda_.TomaCodigoActual();
    if (Utilvex1.ProcesaTecla(KeyCode)) KeyCode = 0;
}

// ---- Custom-field grid

void frmMA_Unidr::MSFlexGrid1_Edita(int KeyAscii) {
    Trans::EditarCelda(MSFlexGrid1, TxtEdit, short(KeyAscii), &lrcsRegistro);
}

void frmMA_Unidr::MSFlexGrid1_Confirma() { Trans::ConfirmarEdicion(MSFlexGrid1, TxtEdit); }

void frmMA_Unidr::TxtEdit_KeyDown(int& KeyCode, int Shift) {
    Trans::EditKeyCode(MSFlexGrid1, TxtEdit, short(KeyCode), short(Shift));
}

void frmMA_Unidr::TxtEdit_KeyPress(int& KeyAscii) {
    Trans::SeparadorDecimal(MSFlexGrid1, TxtEdit, lrcsRegistro, KeyAscii);
}

// ---- Toolbar and navigation

void frmMA_Unidr::FocoPatente() {
    // A form not shown yet cannot take the focus: it goes there when the window shows.
    focoPatentePendiente_ = !isVisible();
    vb::runSteps({[&] { txtFields(0).SetFocus(); },
                  [&] {
                      // The plate is selected whole, so the next one typed replaces it.
                      txtFields(0).SetSelStart(0);
                      txtFields(0).SetSelLength(int(txtFields(0).Text().size()));
                  }},
                 vb::ignoreErrors);
}

void frmMA_Unidr::Utilvex1_AccionBoton(const QString& Boton) {
    const QString b = Boton.trimmed().toUpper();
    // The branches that return here leave the focus where it is or place it themselves; those
    // further down end with the focus on the plate.
    if (b == QLatin1String("GRABAR")) return Grabar();
    if (b == QLatin1String("PLANILLA")) {
        gExportaPlanilla().ExportaConsulta(lTabla, gDB().gConnString, QStringLiteral("Reporte ") + Caption());
        return;
    }
    if (b == QLatin1String("CONSULTAR")) return ConsultarCampo();
    if (b == QLatin1String("REPORTE")) {
        try {
            report::ImpresorReportes& impresor = report::gImpresorReportes();
            const QString codigo = QStringLiteral("e_unidr");
            const QString archivo = nombreReporteFicha() ? nombreReporteFicha()(codigo) : codigo;
            impresor.Imprimir(archivo, {QString(), QString()}, QString(), gGlobales().gCadenaDSN,
                              std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QString(),
                              QString(), QString());
            short cierre = 10;
            impresor.CierreImpresion(cierre);
        } catch (const vb::Error& e) {
            // A list that cannot be printed says why rather than doing nothing.
            ui::MsgBox(e.description, ui::vbCritical, kAviso);
        }
        return;
    }
    if (b == QLatin1String("CERRAR")) {
        // Unloading closes the recordsets and may release this instance, so nothing of the form is
        // used after it.
        Unload();
        return;
    }
    if (b == QLatin1String("NUEVO")) {
        ReiniciarFormulario();
        // Set after the reset, which clears the mode flags. The boxes remain closed until a plate
        // is entered, and its check then decides again between new and existing.
        lNuevo = true;
        lBorrar = false;
        lExistente = false;
    } else if (b == QLatin1String("BORRAR")) {
        const int r = ui::MsgBox(QStringLiteral("Confirma la baja de este registro?"),
                                 ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, QStringLiteral("Atención!"));
        if (r == ui::vbYes) {
            // This exact set of flags is what GrabarRegistro takes for a deletion. The form is
            // reset afterwards whether or not the deletion succeeded.
            lNuevo = false;
            lBorrar = true;
            lExistente = false;
            GrabarRegistro();
            ReiniciarFormulario();
        }
    } else if (b == QLatin1String("CANCELAR")) {
        ReiniciarFormulario();
        lGrabando = false;
    }
    FocoPatente();
}

void frmMA_Unidr::Grabar() {
    // Stays set through validation, writing and reset, so that focus changes on the way do not
    // bring up the boxes' own messages. Each return below clears it.
    lGrabando = true;
    if (!DatosValidos()) {
        lGrabando = false;
        // A number box that holds no number keeps the focus, so that the operator mends it there.
        if (lCampoRefusado >= 0 && txtFields(lCampoRefusado).Numeric()) return;
        return FocoPatente();
    }
    // Another registered vehicle under the typed plate: its row would take the screen's values.
    const QString patente = txtFields(0).Text().trimmed();
    // Example: the data of ABC123 are on the screen and the plate is changed to XYZ789, which is
    // registered. Validation has set lExistente and fetched the row of XYZ789, so saving would
    // overwrite that vehicle; No is the default answer.
    if (lExistente && patente.compare(lPatenteCargada, Qt::CaseInsensitive) != 0) {
        const int r = ui::MsgBox(QStringLiteral("La patente ") + patente +
                                     QStringLiteral(" pertenece a otro unidario registrado. ¿Reemplaza sus datos con "
                                                    "los de la pantalla?"),
                                 ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Atención!"));
        if (r != ui::vbYes) {
            lGrabando = false;
            return FocoPatente();
        }
    }
    GrabarRegistro();
    // The failure was already shown by GrabarRegistro. The form is not reset, so the operator's
    // values stay on the screen.
    if (lErrorCampo) {
        lGrabando = false;
        return;
    }
    ReiniciarFormulario();
    lGrabando = false;
    FocoPatente();
}

void frmMA_Unidr::Util0011_AccionNavegacion(const QString& Accion) {
    const QString a = Accion.trimmed().toUpper();
    // Stepping back from the first row ends before it, where MostrarRegistro shows nothing new;
    // the next SIGUIENTE returns to the first row. The tests keep a further step from failing
    // beyond either end.
    vb::runSteps({[&] {
                      ado::Recordset& rs = lrcsRegistro;
                      if (a == QLatin1String("PRIMERO")) {
                          if (!rs.Bof()) rs.MoveFirst();
                      } else if (a == QLatin1String("ANTERIOR")) {
                          if (!rs.Bof()) rs.MovePrevious();
                      } else if (a == QLatin1String("SIGUIENTE")) {
                          if (!rs.Eof()) rs.MoveNext();
                      } else if (a == QLatin1String("ULTIMO")) {
                          if (!rs.Eof()) rs.MoveLast();
                      } else if (a == QLatin1String("FILTRAR")) {
                          QString sentencia;
                          ArmarFiltroLectura(sentencia, lTabla, rs);
                          // An empty statement means no filter was given, and the rows open at the
                          // moment stay.
                          if (!sentencia.trimmed().isEmpty())
                              gDB().AbrirRecordset(sentencia, rs, nullptr, 2, 3, -1, true);
                      }
                  },
                  [&] { MostrarRegistro(); }},
                 vb::ignoreErrors);
}

void frmMA_Unidr::Form_Unload(bool&) {
    // Each recordset is closed in its own step, so a failure with one does not leave the other
    // open.
    vb::runSteps({[&] { vb::Screen::SetMousePointer(0); }, [&] { gDB().CierraRecordset(lrcsRegistro); },
                  [&] { gDB().CierraRecordset(lrcsViaje); }},
                 vb::ignoreErrors);
    // The next reference builds and loads a fresh form.
    if (gfrmMA_Unidr.Exists() && &gfrmMA_Unidr.Get() == this) gfrmMA_Unidr.Release();
}

// ---- Save and delete

int frmMA_Unidr::NuevoId() { return flota::ProximoIdUnidario(); }

void frmMA_Unidr::GuardaUnidario() {
    ado::Recordset& rs = lrcsRegistro;
    // Only a new vehicle adds a row; otherwise the fields below change the row that the plate's
    // check left current.
    if (lNuevo) rs.AddNew();
    for (vb::TextBox& t : txtFields) {
        // The column is the one the box stands for now, so box 11 writes either SEMI_ASOCIADO or
        // H_SUST_ALIM according to the type, and the other column is not touched.
        QString campo = t.DataField();
        AsignarValorCampo(rs, campo, t.Visible() ? t.Text().trimmed() : QString());
    }
    // An existing row with a Null or zero ID gets one now, because the code of its cost centre is
    // made from the ID. The number is taken inside the transaction of GrabarRegistro, as
    // ProximoIdUnidario requires.
    const vb::Variant idActual = rs.Fields(QStringLiteral("ID")).Value();
    if (lNuevo || idActual.isNull() || vb::CLng(idActual) == 0)
        rs.Fields(QStringLiteral("ID")).setValue(vb::Variant(int32_t(NuevoId())));
    rs.Fields(QStringLiteral("CARGA_FRONTAL")).setValue(vb::Variant(ChkCarga(0).Value() == 1));
    rs.Fields(QStringLiteral("CARGA_LATERAL")).setValue(vb::Variant(ChkCarga(1).Value() == 1));
    const char* letras[] = {"T", "S", "C"};
    for (int i = 0; i < 3; ++i)
        if (OptTipoUnidr(i).Value()) {
            rs.Fields(QStringLiteral("Tipo")).setValue(vb::Variant(QString::fromLatin1(letras[i])));
            break;
        }
    rs.Fields(QStringLiteral("Disponible")).setValue(vb::Variant(ChkDisponible.Value() == 1));
    rs.Fields(QStringLiteral("Flota_base")).setValue(vb::Variant(ChkFlota.Value() == 1));
    rs.Fields(QStringLiteral("Publicidad")).setValue(vb::Variant(ChkPublicidad.Value() == 1));
    // The form has no control for this column; it is written as false on each save.
    rs.Fields(QStringLiteral("Frio")).setValue(vb::Variant(false));
    // The custom values go into the same pending row, so this must come before Update, which
    // stores them together with the rest.
    Trans::GrabarPersonalizados(MSFlexGrid1, rs);
    rs.Update();

    const int id = vb::CLng(rs.Fields(QStringLiteral("ID")).Value());
    const QString ccosto = flota::CodigoCCostoUnidario(id);
    const QString fechaHora = vb::CStr(vb::Variant(FechaServidor()));
    ado::Connection& cn = gDB().gCnn;
    // The cost centre is added only when it is absent, so saving a vehicle again leaves the
    // existing one, with its description, as it is.
    if (!HayFila(flota::SentenciaExisteCCosto(ccosto)))
        cn.Execute(
            flota::SentenciaInsertaCCosto(ccosto, Texto(rs.Fields(QStringLiteral("PATENTE")).Value()), fechaHora));
    // Only absent links are added, which makes a repeated save harmless and gives older vehicles
    // the accounts listed since their last save.
    for (const QString& cuenta : CuentasGastoUnidarios())
        if (!HayFila(flota::SentenciaExisteVinculoCuenta(cuenta, ccosto)))
            cn.Execute(SentenciaAltaVinculoCuenta(cuenta, ccosto, fechaHora));
}

void frmMA_Unidr::BorraUnidario() {
    ado::Recordset& rs = lrcsRegistro;
    // Read before the deletion, because the fields of a deleted row can no longer be read.
    const vb::Variant id = rs.Fields(QStringLiteral("ID")).Value();
    rs.Delete();
    // Without an ID no cost centre code can be made, so only the row is deleted.
    if (id.isNull()) return;
    const QString ccosto = flota::CodigoCCostoUnidario(vb::CLng(id));
    // A cost centre that journal lines use stays with them; the account links stay in every case.
    if (!HayFila(flota::SentenciaUsaCCosto(ccosto))) gDB().gCnn.Execute(flota::SentenciaBorraCCosto(ccosto));
}

void frmMA_Unidr::GrabarRegistro() {
    lErrorCampo = false;
    // All three flags are tested, so a deletion request left over from before cannot turn the save
    // of a new or existing vehicle into a deletion.
    const bool borrar = !lNuevo && !lExistente && lBorrar;
    suite::UtilTextos& util = suite::gUtilTextos();
    util.RelojArena(true);
    try {
        // The vehicle row, its cost centre and its links land together or not at all.
        ado::Transaction transaccion(gDB().gCnn);
        if (borrar)
            BorraUnidario();
        else
            GuardaUnidario();
        // Until this line nothing is final. An error before it leaves the block, and the
        // transaction object is destroyed without a commit before the handler shows its message.
        transaccion.Commit();
    } catch (const vb::Error& e) {
        util.RelojArena(false);
        // The failed row is still pending in the recordset and would be sent again by the next
        // move, so it is cancelled before the form goes on.
        vb::runSteps({[&] {
                         if (lrcsRegistro.State() == ado::adStateOpen && lrcsRegistro.EditMode() != ado::adEditNone)
                             lrcsRegistro.CancelUpdate();
                     }},
                     vb::ignoreErrors);
        // Tells Grabar that nothing was stored, so it keeps the screen instead of resetting it.
        lErrorCampo = true;
        if (borrar) {
            ui::MsgBox(QStringLiteral("No se pudo borrar el unidario: no se borró ningún dato.\r\n\r\n") +
                           e.description,
                       ui::vbCritical, kAviso);
            vb::runSteps({[&] { txtFields(0).SetFocus(); }}, vb::ignoreErrors);
        } else {
            AvisoFalloGrabar(e);
        }
        return;
    }
    util.RelojArena(false);   // both callers reset the form afterwards
}

int frmMA_Unidr::CajaDelFallo(const vb::Error& e) const {
    // The driver names the column ("MA_UNIDARIOS.MODELO", "column 'MODELO'"): the box of that column, as a word.
    // A text naming several (a statement quoted whole) tells nothing about one field.
    int caja = -1;
    for (const vb::TextBox& t : txtFields) {
        const QString campo = t.DataField().trimmed();
        // The underscore counts as part of a word: "VTO_VTV" in the message matches the box of
        // VTO_VTV and not that of VTV. The column name is escaped so that it is matched letter by
        // letter.
        const QRegularExpression palabra(QStringLiteral("(^|[^A-Za-z0-9_])") + QRegularExpression::escape(campo) +
                                             QStringLiteral("($|[^A-Za-z0-9_])"),
                                         QRegularExpression::CaseInsensitiveOption);
        // A box without a column is passed over, since its pattern would match almost any text.
        if (campo.isEmpty() || !palabra.match(e.description).hasMatch()) continue;
        if (caja >= 0) return -1;
        caja = t.Index();
    }
    return caja;
}

void frmMA_Unidr::AvisoFalloGrabar(const vb::Error& e) {
    const int caja = CajaDelFallo(e);
    QString texto = QStringLiteral("No se pudo grabar el unidario: no se guardó ningún dato.");
    if (caja >= 0) texto += QStringLiteral("\r\n\r\nRevise el campo: ") + RotuloCaja(caja);
    ui::MsgBox(texto + QStringLiteral("\r\n\r\n") + e.description, ui::vbCritical, kAviso);
    // The tab is changed before the focus, as a box on the hidden tab cannot take it. When no
    // single box is known the plate gets the focus.
    vb::runSteps({[&] {
                     if (caja >= 0) SSTab1.SetTab(0);
                     txtFields(caja >= 0 ? caja : 0).SetFocus();
                 }},
                 vb::ignoreErrors);
}
