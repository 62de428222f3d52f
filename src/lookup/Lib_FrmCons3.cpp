/*
 * Runs the list dialog of a lookup: it executes the statement in sql, gives each field a list
 * column and a search box, and leaves the operator's choice in ValorDevuelto and Valores before
 * hiding. Reads go through Cargar; typing, F5, a new search and a date sort change sql or restore
 * it and call Cargar again. To go back, sqlInicial_ keeps the first statement read and
 * sqlAntesTecleo_ the one in force before typing narrowed it. With an empty sql nothing is read
 * and the caller fills the list itself.
 */
#include "lookup/Lib_FrmCons3.h"

#include "app/Lanzador.h"
#include "data/AvisoError.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "lookup/AnchosColumnas.h"
#include "lookup/Lib_FrmCons3Sentencias.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Clauses.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Format.h"
#include "platform/vb/Regional.h"
#include "platform/vb/StepRunner.h"

#include <QDateTime>
#include <QFile>
#include <cmath>

namespace {

// Colours hold red in the lowest byte and blue in the highest, so this value is cyan and not
// yellow.
constexpr uint32_t kCian = 0xFFFF00;
constexpr uint32_t kBlanco = 0xFFFFFF;
// Cantidad finds the quantity column by this heading, so a statement that uses quantities must
// give a column this name.
const QString kColumnaCantidad = QStringLiteral("**Cantidad**");

suite::UtilTextos& Textos() { return suite::gUtilTextos(); }

// Decides for runSteps how a failed load step goes on. A check list whose CampoDevuelto is not in
// the statement, for instance, fails at the tick of each row, yet the row still gets its cells.
// Other errors are shown by AvisoError, whose answer is passed on.
int ReportaCarga(const vb::Error& e) {
    // A column the statement lacks is no fault of the read: the row goes on without it.
    if (e.number == vb::err::ItemNotFound) return vb::step::Next;
    return AvisoError(e, 18, QStringLiteral("FORM_LOAD"));
}

// A quantity cell or answer: its leading number, read with the workstation's decimal separator or a point.
double LeeCantidad(const QString& texto) {
    // vb::Val knows only the point: with a comma as separator, "2,5" must become "2.5" or it would
    // read as 2. Text without a leading number gives 0.
    QString t = texto.trimmed();
    const QChar decimal = vb::Regional::current().decimalSeparator;
    if (decimal != QLatin1Char('.')) t.replace(decimal, QLatin1Char('.'));
    return vb::Val(t);
}

}  // namespace

// Creates the fixed part of the dialog and connects its events. Positions set here are a starting
// layout: CalcularAncho fits the widths to the columns after a read, and Form_Resize places the
// controls again.
Lib_FrmCons3::Lib_FrmCons3() : vb::Form(QStringLiteral("Lib_FrmCons3")) {
    SetCaption(QStringLiteral("Consulta..."));
    SetBorderStyle(vbSizableToolWindow);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    // The form must see keys before the focused control does, or Form_KeyDown would miss F12 while
    // the list or a box has the focus.
    SetKeyPreview(true);
    SetWidth(7200);
    SetHeight(5000);

    Label1.SetCaption(QStringLiteral("CONSULTA"));
    Label1.SetAlignment(vb::Label::vbCenter);
    Label1.SetBackColor(0x0080C0FF);
    Label1.Move(0, 0, 5880, 315);
    CmdNuevo.SetCaption(QStringLiteral("N&uevo"));
    CmdNuevo.Move(5880, 0, 1215, 315);
    // "&Marcar" only means something with check boxes: it shows in check-box lookups.
    CmdTodos.SetCaption(QStringLiteral("&Marcar"));
    CmdTodos.Move(4680, 0, 1155, 315);
    CmdTodos.SetVisible(false);

    picFields.SetBorderStyle(0);
    picFields.Move(0, 360, 7080, 3480);
    // Element 0 exists from the start because callers and the tab order use it before any read.
    // Encolumnar loads the others, and box i serves list column i + 1.
    vb::ComboBox& caja = CmbSearch.Add(0, &picFields);
    caja.SetSorted(true);
    caja.SetToolTipText(QStringLiteral("F5 realiza nueva busqueda"));
    caja.Move(0, 0, 1500, 315);
    vb::Label& etiqueta = lblFieldName.Add(0, &picFields);
    etiqueta.SetVisible(false);
    etiqueta.Move(0, 0, 15, 15);
    ListView1.Move(0, 360, 7060, 2400);
    // The first header click sorts ascending: each click flips the order.
    ListView1.SetSortOrder(vb::ListView::lvwDescending);

    HScroll1.SetSmallChange(480);
    HScroll1.SetLargeChange(480);
    HScroll1.Move(0, 3840, 7080, 255);

    fraBotones.SetBorderStyle(0);
    fraBotones.Move(0, 4390, 7200, 495);
    CmdAceptar.SetCaption(QStringLiteral("&Aceptar"));
    // As the default button it takes Enter from the list and the search boxes, so the selected row
    // is accepted without leaving the keyboard.
    CmdAceptar.SetDefault(true);
    CmdAceptar.Move(100, 60, 1335, 375);
    CmdCancelar.SetCaption(QStringLiteral("&Cancelar"));
    CmdCancelar.SetCancel(true);
    CmdCancelar.Move(2857, 60, 1485, 375);
    CmdNueva.SetCaption(QStringLiteral("&Nueva Busqueda"));
    CmdNueva.Move(5565, 60, 1485, 375);

    // The round of Tab starts at the search box, where a lookup's work starts.
    TabOrderReading(&CmbSearch(0));

    On(CmbSearch, &vb::Events::GotFocus, &Lib_FrmCons3::CmbSearch_GotFocus);
    On(CmbSearch, &vb::Events::LostFocus, &Lib_FrmCons3::CmbSearch_LostFocus);
    // Typing raises Change, but picking an entry from the drop-down raises Click, so both lead to
    // the same handler.
    On(CmbSearch, &vb::ComboBox::Change, &Lib_FrmCons3::CmbSearch_Change);
    On(CmbSearch, &vb::Events::Click, &Lib_FrmCons3::CmbSearch_Change);
    On(CmbSearch, &vb::Events::KeyDown, &Lib_FrmCons3::CmbSearch_KeyDown);
    On(ListView1, &vb::Events::KeyDown, &Lib_FrmCons3::ListView1_KeyDown);
    On(ListView1, &vb::Events::KeyPress, &Lib_FrmCons3::ListView1_KeyPress);
    On(ListView1, &vb::Events::DblClick, &Lib_FrmCons3::CmdAceptar_Click);
    On(ListView1, &vb::ListView::ColumnClick, &Lib_FrmCons3::ListView1_ColumnClick);
    On(CmdAceptar, &vb::Events::Click, &Lib_FrmCons3::CmdAceptar_Click);
    On(CmdCancelar, &vb::Events::Click, &Lib_FrmCons3::CmdCancelar_Click);
    On(CmdNueva, &vb::Events::Click, &Lib_FrmCons3::CmdNueva_Click);
    On(CmdTodos, &vb::Events::Click, &Lib_FrmCons3::CmdTodos_Click);
    On(CmdNuevo, &vb::Events::Click, &Lib_FrmCons3::CmdNuevo_Click);
    On(HScroll1, &vb::HScrollBar::Change, &Lib_FrmCons3::HScroll1_Change);
}

Lib_FrmCons3::~Lib_FrmCons3() = default;

void Lib_FrmCons3::Form_Load() { Cargar(); }

// The one entry to a read. While cargando_ is set, Posicionar notes its box in pendiente_ and does
// not start a read inside the current one. The earlier value of the flag is restored, so a nested
// call leaves the pending box to the outermost one.
void Lib_FrmCons3::Cargar() {
    // A text put in a search box while the rows load waits for the load's end to be read with (Posicionar).
    const bool anidada = cargando_;
    cargando_ = true;
    LeerConsulta();
    cargando_ = anidada;
    if (anidada || pendiente_ < 0) return;
    // The index is cleared before it is used: Posicionar may itself read again through Cargar,
    // which would otherwise find the same box still pending.
    const int indice = pendiente_;
    pendiente_ = -1;
    vb::runSteps({[&] { Posicionar(indice); }}, vb::ignoreErrors);
}

// Works in two rounds of steps. The first empties the results and the rows and runs even without a
// statement; the second needs one and opens, shows and closes the recordset.
void Lib_FrmCons3::LeerConsulta() {
    leidas_ = 0;
    cortada_ = false;
    ado::Recordset rs;
    bool vacia = false;
    const std::vector<vb::Step> pasos = {
        [&] { esArticulos_ = sql.contains(QLatin1String("articulos"), Qt::CaseInsensitive); },
        [&] {
            Valores = std::make_shared<vb::Collection>();
            Cantidades = std::make_shared<vb::Collection>();
        },
        [&] {
            ListView1.ListItemsClear();
            ListView1.SetFontBold(true);
            ListView1.SetFontSize(10);
        },
        [&] { vacia = sql.trimmed().isEmpty(); },
    };
    vb::runSteps(pasos, ReportaCarga);
    // The option lists use the dialog this way: columns are left alone here, because the caller
    // adds its own heading and rows.
    if (vacia) {
        Textos().AjustaFormulario(this, false);
        return;
    }
    // The order counts. The recordset is opened before Encolumnar takes its fields, the columns
    // exist before Leer fills their cells, and saved widths are applied before CalcularAncho adds
    // them up for the form.
    const std::vector<vb::Step> lectura = {
        [&] { sql += QLatin1Char(' '); },
        [&] { tablaConsulta_ = TablaDeConsulta(sql); },
        [&] {
            // The first statement is kept once for CmdNueva_Click, while sqlBase_ follows each
            // read.
            if (sqlInicial_.isEmpty()) sqlInicial_ = sql;
            sqlBase_ = sql;
        },
        [&] { gDB().AbrirRecordset(sql, rs); },
        [&] {
            ListView1.SetCheckboxes(CheckBoxes);
            CmdTodos.SetVisible(CheckBoxes);
        },
        [&] { Encolumnar(rs); },
        [&] { Leer(rs); },
        [&] {
            // A read that reached the statement's TOP may have left rows out: the typing then reads again.
            const int tope = TopDeSentencia(sql);
            // With TOP 1000, 1000 rows read mark the list as cut and 999 do not. Posicionar relies
            // on this to know whether a text missing from the list may still be in the table.
            cortada_ = tope > 0 && leidas_ >= tope;
        },
        [&] { ListView1.SetSorted(OrdenarPorLwv); },
        [&] {
            // A read the typing made keeps what the operator typed.
            if (!releyendo_ && !FiltroInicial.trimmed().isEmpty()) CmbSearch(0).SetText(FiltroInicial);
        },
        [&] {
            // State 0 is a closed recordset, as after a failed opening, and there is nothing to
            // close.
            if (rs.State() != 0) gDB().CierraRecordset(rs);
        },
        [&] { LeerAnchosColumnas(); },
        [&] { CalcularAncho(); },
        [&] { Textos().AjustaFormulario(this, false); },
    };
    vb::runSteps(lectura, ReportaCarga);
}

void Lib_FrmCons3::Leer(ado::Recordset& rs) {
    // Bof and Eof together mean a result without rows; the headings made by Encolumnar stay.
    if (rs.State() == 0 || (rs.Bof() && rs.Eof())) return;
    const int columnas = rs.Fields().Count();
    // Colouring needs both the MuestraStock setting and a statement that mentions articles.
    const bool colorea = MuestraStock.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0 && esArticulos_;
    // A statement without both stock columns leaves every row uncoloured: found out once, not row by row.
    bool conStock = false;
    if (esArticulos_) {
        bool punto = false, stock = false;
        for (int i = 0; i < columnas; ++i) {
            const QString nombre = rs.Fields(i).Name();
            punto = punto || nombre.compare(QLatin1String("PUNTOPEDIDO"), Qt::CaseInsensitive) == 0;
            stock = stock || nombre.compare(QLatin1String("Stock"), Qt::CaseInsensitive) == 0;
        }
        conStock = punto && stock;
    }
    while (!rs.Eof()) {
        // Declared outside the steps because they share them: a later step fills the cells of the
        // item an earlier one added. The colour stays empty unless the stock columns give one.
        vb::Variant color;
        vb::ListItem* item = nullptr;
        const std::vector<vb::Step> fila = {
            [&] {
                if (conStock) color = ColorStock(rs);
            },
            [&] {
                item = &ListView1.ListItemsAdd();
                item->SetText(Textos().ValorTexto(rs.Fields(0).Value()).trimmed());
            },
            [&] {
                // In a check list a row starts ticked when its CampoDevuelto text occurs in
                // ValoresDefault, letter case ignored.
                if (!CheckBoxes) return;
                const vb::Variant v = rs.Fields(CampoDevuelto).Value();
                // Null is no value: it never matches.
                if (v.isNull()) return;
                if (ValoresDefault.contains(Textos().ValorTexto(v).trimmed(), Qt::CaseInsensitive))
                    item->SetChecked(true);
            },
            [&] {
                // The colour is tested as text first, so that a row without one keeps the list's
                // own look and an empty value is not painted as colour 0.
                const QString colorTexto = Textos().ValorTexto(color).trimmed();
                for (int i = 1; i < columnas; ++i) {
                    item->SetSubItems(i, Textos().FormatoCodigo(Textos().ValorTexto(rs.Fields(i).Value())));
                    if (colorea && !colorTexto.isEmpty()) {
                        const auto rgb = uint32_t(vb::CLng(color));
                        item->SetBold(true);
                        item->SetForeColor(rgb);
                        item->SetSubItemForeColor(i, rgb);
                        item->SetSubItemBold(i, true);
                    }
                }
            },
            [&] {
                // Counting and advancing form the last step, so a row whose earlier step was
                // passed over still moves the recordset on; without that the loop would stay on
                // the same row.
                ++leidas_;
                rs.MoveNext();
            },
        };
        // A non-zero result means the error ended the row, and the read stops with the rows listed
        // so far.
        const int salida = vb::runSteps(fila, ReportaCarga);
        if (salida != 0) return;
    }
}

// Chooses the colour of an article row by comparing its stock with its reorder point. The amounts
// are Currency, a fixed-point type, so the comparisons are exact.
vb::Variant Lib_FrmCons3::ColorStock(ado::Recordset& rs) const {
    vb::Currency punto, stock;
    try {
        punto = vb::CCur(Textos().ValorTexto(rs.Fields(QStringLiteral("PUNTOPEDIDO")).Value()));
        stock = vb::CCur(Textos().ValorTexto(rs.Fields(QStringLiteral("Stock")).Value()));
    } catch (const vb::Error& e) {
        // A missing column means no colour; other errors go to the reporter of the row's steps.
        if (e.number == vb::err::ItemNotFound) return vb::Variant();
        throw;
    }
    const vb::Currency cero;
    // Point 0 with stock 5 gives level 1, point 10 with stock 15 level 2, and point 10 with stock
    // 4 level 3. What remains is level 4: stock equal to the point, such as 10 and 10, no point
    // and no stock, or a negative point.
    if (punto == cero && stock > cero) return StkNivel1;
    if (punto > cero && stock > punto) return StkNivel2;
    if (punto > cero && stock < punto) return StkNivel3;
    return StkNivel4;
}

// Rebuilds the headings from the recordset's fields and sees that each field has its search box.
// Boxes loaded by an earlier read are used again, and the field names are set anew because the
// statement may have changed.
void Lib_FrmCons3::Encolumnar(ado::Recordset& rs) {
    ListView1.ColumnHeadersClear();
    int tabIndice = CmbSearch(0).TabIndex();
    const bool articulos = sql.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) ||
                           sql.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
    // Here ValoresDefault acts as a switch: the exact text "@10" adds ten characters to each
    // column, after the limit of 60, so a long field gets 70. Article statements take the other
    // branch and ignore it.
    const bool anchos10 = ValoresDefault.compare(QLatin1String("@10"), Qt::CaseInsensitive) == 0;
    const int campos = rs.Fields().Count();
    for (int b = 0; b < campos; ++b) {
        int n = 0;
        QString nombre, cabecera;
        const vb::Reporter reporte = [](const vb::Error& e) {
            // A search box already loaded (a reload of the same dialog) is reused.
            if (e.number == vb::err::ObjectAlreadyLoaded) return int(vb::step::Next);
            ui::MsgBox(e.description, ui::vbOKOnly, vb::App::Title());
            return int(ui::vbOK);
        };
        const int salida = vb::runSteps({
                                            [&] {
                                                const ado::Field f = rs.Fields(b);
                                                nombre = f.Name();
                                                n = f.DefinedSize();
                                                // For the ADO types currency (6) and numeric (131)
                                                // the defined size counts bytes of storage, not
                                                // digits shown, so a fixed width of 12 characters is
                                                // used.
                                                if (f.Type() == 6 || f.Type() == 131) n = 12;
                                            },
                                            [&] {
                                                if (b > 0) CmbSearch.Load(b);
                                            },
                                            [&] {
                                                // Each box follows the one before it in the tab
                                                // order: with box 0 at 3, box 1 gets 4 and box 2
                                                // gets 5, so Tab walks the columns from left to
                                                // right.
                                                if (b > 0) CmbSearch(b).SetTabIndex(tabIndice + 1);
                                                if (b > 0) ++tabIndice;
                                            },
                                            [&] {
                                                // Searches build their condition with this field
                                                // name, because the heading can be a configured text
                                                // that is no column of the table.
                                                CmbSearch(b).SetDataField(nombre);
                                                CmbSearch(b).SetVisible(true);
                                            },
                                            [&] {
                                                // Long text fields can declare thousands of
                                                // characters; without the limit one of them would
                                                // fill the screen.
                                                n = std::min(n, 60);
                                                cabecera = nombre;
                                                if (articulos) {
                                                    // The columns PRECIO1 to PRECIO8 are headed by their
                                                    // configured names: PRECIO3 shows the value of the
                                                    // key NOM_PCLASE3.
                                                    const QString m = nombre.toUpper();
                                                    if (m.size() == 7 && m.startsWith(QLatin1String("PRECIO")) &&
                                                        m[6] >= QLatin1Char('1') && m[6] <= QLatin1Char('8'))
                                                        cabecera = Cfg(QStringLiteral("NOM_PCLASE") + m[6]);
                                                } else if (anchos10) {
                                                    n += 10;
                                                }
                                                ListView1.ColumnHeadersAdd(-1, QString(), cabecera,
                                                                           TextWidth(QString(n, QLatin1Char('X'))));
                                            },
                                        },
                                        reporte);
        if (salida != 0) return;
    }
}

// Applies the column widths saved for this table when the dialog was last closed. Without the
// file, the widths Encolumnar set remain.
void Lib_FrmCons3::LeerAnchosColumnas() {
    const QString ruta = RutaAnchosColumnas();
    if (!QFile::exists(ruta)) return;
    // Both article sources share one record of widths. The member itself changes, so saving the
    // widths and opening the new-record program use this name as well.
    if (tablaConsulta_.compare(QLatin1String("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        tablaConsulta_ = QStringLiteral("VT_MA_ARTICULOS");
    try {
        for (const AnchosColumnas& r : LeeRegistrosAnchos(ruta)) {
            if (r.tabla.compare(tablaConsulta_, Qt::CaseInsensitive) != 0) continue;
            // Each width ends in a bar. "1200|800|" gives 1200 to the first column, leaves "800|"
            // for the second, and then nothing: a third column would keep its own width.
            QString resto = r.anchos;
            for (int i = 1; i <= ListView1.ColumnHeadersCount(); ++i) {
                const int barra = resto.indexOf(QLatin1Char('|'));
                double ancho = 0;
                // A line short of widths, or a width that is no number, ends the reading there.
                if (barra < 0 || !Textos().EsNumero(resto.left(barra), &ancho)) return;
                vb::ColumnHeader& c = ListView1.ColumnHeaders(i);
                c.SetWidth(int(std::lround(ancho)));
                CmbSearch(i - 1).SetLeft(c.Left());
                CmbSearch(i - 1).SetWidth(c.Width());
                resto = resto.mid(barra + 1);
            }
        }
    } catch (const vb::Error&) {
        // A damaged file keeps the widths applied so far.
    }
}

// Lines the search boxes up with their columns and sizes the list, its panel and the form to the
// sum of the widths. It must run after the widths are final, since it reads them from the
// headings.
void Lib_FrmCons3::CalcularAncho() {
    int total = 0;
    for (int i = 1; i <= ListView1.ColumnHeadersCount(); ++i) {
        vb::ColumnHeader& c = ListView1.ColumnHeaders(i);
        CmbSearch(i - 1).SetLeft(c.Left());
        // The 50 units leave a gap between neighbouring boxes. The minimum of 15 covers a column
        // dragged almost shut, whose box would otherwise get a negative width.
        CmbSearch(i - 1).SetWidth(std::max(c.Width() - 50, 15));
        total += c.Width();
    }
    ListView1.SetWidth(total + 360);
    picFields.SetWidth(total + 360);
    HScroll1.SetWidth(std::max(total, 15));
    // A VB scroll bar takes no value above 32767, hence the cap for very wide panels. A panel of
    // 10000 gives (10000 + 480) * 0.6 = 6288.
    HScroll1.SetMax(picFields.Width() > 32700 ? 32700 : int(std::nearbyint((picFields.Width() + 480) * 0.6)));
    // On a screen 15360 wide, a list of 14000 gives a form of 14280, while one of 15100 would pass
    // the edge and the form is held at 14880. The frame is subtracted afterwards because SetWidth
    // takes the inside width.
    const int exterior =
        ListView1.Width() + 360 >= vb::Screen::Width() ? vb::Screen::Width() - 480 : ListView1.Width() + 280;
    // Never so narrow that the three buttons of the strip run into each other.
    SetWidth(std::max(exterior, kAnchoMinimoCons3) - kMarcoAnchoCons3);
    // A shown form raises Resize itself.
    if (!isVisible()) Form_Resize();
}

// Lays the controls out for the current size, working with outside measures: the frame is added
// back first. Steps build on earlier ones, so their order matters: an outside height of 5000 with
// a strip of 495 gives a panel of 4025, and from it a list of 2930. Errors are passed over step by
// step, so one refused size does not stop the rest.
void Lib_FrmCons3::Form_Resize() {
    const int ancho = Width() + kMarcoAnchoCons3;
    const int alto = Height() + kMarcoAltoCons3;
    vb::runSteps({
                     [&] { picFields.SetHeight(alto - fraBotones.Height() - 480); },
                     [&] { ListView1.SetHeight(picFields.Height() - fraBotones.Height() - 600); },
                     [&] { picFields.SetWidth(ancho - 120); },
                     [&] { ListView1.SetWidth(picFields.Width() - 20); },
                     [&] { fraBotones.SetTop(alto - fraBotones.Height() - 520); },
                     [&] { HScroll1.SetTop(picFields.Height() - HScroll1.Height() - 120); },
                     [&] { HScroll1.SetWidth(ancho - 120); },
                     // The strip spans the inside: what lies under the window frame is never seen.
                     [&] { fraBotones.Move(0, fraBotones.Top(), ancho - kMarcoAnchoCons3); },
                     [&] { CmdAceptar.SetLeft(fraBotones.Left() + 100); },
                     [&] { CmdCancelar.SetLeft((fraBotones.Width() - CmdCancelar.Width()) / 2); },
                     [&] { CmdNueva.SetLeft(fraBotones.Width() - (CmdCancelar.Width() + 150)); },
                     [&] {
                         // Only for option lists, where the new-search button is hidden: the
                         // cancel button takes its place at the right end. When the strip is too
                         // narrow for the two remaining buttons and 400 of space, both are made
                         // half as wide as the accept button. The return leaves this step alone;
                         // the ones after it still run.
                         if (CmdNueva.Visible()) return;
                         if (CmdAceptar.Width() + CmdCancelar.Width() + 400 > fraBotones.Width()) {
                             CmdAceptar.SetWidth(CmdAceptar.Width() / 2);
                             CmdCancelar.SetWidth(CmdAceptar.Width());
                             CmdAceptar.SetLeft(fraBotones.Left() + 100);
                             CmdCancelar.SetLeft(fraBotones.Width() - (CmdCancelar.Width() + 150));
                             CmdNueva.SetLeft(CmdCancelar.Left());
                         } else {
                             CmdCancelar.SetLeft(CmdNueva.Left());
                         }
                     },
                     [&] { Label1.SetWidth(ListView1.Width() - CmdNuevo.Width()); },
                     // The new-record button stays at the right end of the heading band.
                     [&] { CmdNuevo.SetLeft(Label1.Width()); },
                     [&] { CmdTodos.SetLeft(Label1.Width() - CmdTodos.Width()); },
                 },
                 vb::ignoreErrors);
}

void Lib_FrmCons3::HScroll1_Change() { picFields.SetLeft(-HScroll1.Value()); }

// Saves the column widths while the headings still exist. A failure is shown to the operator, but
// the form goes on unloading.
void Lib_FrmCons3::Form_Unload(bool&) {
    UsarUDBC = false;
    try {
        GrabarAnchosColumnas();
        ListView1.ListItemsClear();
    } catch (const vb::Error& e) {
        ui::MsgBox(e.description, ui::vbCritical, QStringLiteral("Aviso al Operador"));
    }
}

void Lib_FrmCons3::GrabarAnchosColumnas() {
    if (!GrabarCfg) return;
    // The bar after each width, the last one included, is what LeerAnchosColumnas looks for;
    // without it the last column would not be restored.
    QString anchos;
    for (int i = 1; i <= ListView1.ColumnHeadersCount(); ++i)
        anchos += QString::number(ListView1.ColumnHeaders(i).Width()) + QLatin1Char('|');
    GrabaRegistroAnchos(RutaAnchosColumnas(), {tablaConsulta_, anchos});
}

// ---- Searching.

void Lib_FrmCons3::CmbSearch_GotFocus(int Index) {
    // The index is kept when the focus leaves, so that keys pressed in the list know which box to
    // continue.
    indiceBusqueda_ = Index;
    CmbSearch(Index).SetBackColor(kCian);
}

void Lib_FrmCons3::CmbSearch_LostFocus(int Index) { CmbSearch(Index).SetBackColor(kBlanco); }

void Lib_FrmCons3::CmbSearch_Change(int Index) {
    vb::runSteps({[&] { Posicionar(Index); }}, vb::ignoreErrors);
}

// Selects the first row that begins with the box's text, and reads the table again only when the
// listed rows cannot settle it. In a list cut by its TOP, typing "za" without a match reads the
// rows for "za"; going on to "zap" searches those, and going back to "z" reads again.
void Lib_FrmCons3::Posicionar(int Index) {
    const QString texto = CmbSearch(Index).Text().trimmed();
    const auto elige = [&] {
        const int fila = Busqueda(Index, texto);
        // Row numbers start at 1, so 0 can stand for no match.
        if (fila == 0) return false;
        vb::ListItem& item = ListView1.ListItems(fila);
        item.SetSelected(true);
        item.EnsureVisible();
        return true;
    };
    // The rows the typing read hold every row its text's continuations begin; another text needs another read.
    const bool cubre = tecleo_.isEmpty() || (Index == indiceTecleo_ && texto.startsWith(tecleo_, Qt::CaseInsensitive));
    if (cubre && elige()) return;
    // Nothing selected rather than a row the operator did not type, which Enter would pick.
    if (vb::ListItem* item = ListView1.SelectedItem()) item->SetSelected(false);
    // No read follows when the rows are complete for this text, when F5 is changing the box
    // itself, or when the caller filled the list and there is no statement.
    if ((cubre && !cortada_) || soloPosicionar_ || sql.trimmed().isEmpty()) return;
    if (cargando_) {
        pendiente_ = Index;
        return;
    }
    ReleerConTecleo(Index, texto);
    // The new rows are searched once; if the text is not there either, the list stays without a
    // selection.
    elige();
}

// Reads again with the typed text as a condition. It always starts from the statement in force
// before the typing, so that each new text replaces the last one and conditions do not pile up.
void Lib_FrmCons3::ReleerConTecleo(int Index, const QString& texto) {
    const QString antes = tecleo_.isEmpty() ? sql : sqlAntesTecleo_;
    tecleo_.clear();
    sql = antes;
    // With an emptied box, sql is already back at the earlier statement and tecleo_ is empty, so
    // the full list is read and the next text starts afresh.
    if (!texto.isEmpty()) {
        // As F5 reads, but the box keeps the text and the statement before the typing stays the one to narrow.
        QString patron = texto;
        sql = SentenciaBusquedaLike(antes, antes, CmbSearch(Index).DataField(), patron, CfgUsaConsultaLIKE);
        sqlAntesTecleo_ = antes;
        tecleo_ = texto;
        indiceTecleo_ = Index;
    }
    // The flag keeps LeerConsulta from writing FiltroInicial over the text being typed.
    releyendo_ = true;
    Cargar();
    releyendo_ = false;
}

// Looks from the top for the first cell that begins with the value, letter case ignored: "mar"
// finds "Martillo". Column 0 is the row's own text and higher numbers are its sub-items. An empty
// value matches the first row, so clearing a box selects the top of the list.
int Lib_FrmCons3::Busqueda(int Clave, const QString& QueValor) const {
    const QString valor = QueValor.trimmed();
    const int filas = ListView1.ListItemsCount();
    for (int i = 1; i <= filas; ++i) {
        const vb::ListItem& item = ListView1.ListItems(i);
        const QString celda = (Clave <= 0 ? item.Text() : item.SubItems(Clave)).trimmed();
        if (celda.left(valor.size()).compare(valor, Qt::CaseInsensitive) == 0) return i;
    }
    return 0;
}

void Lib_FrmCons3::CmbSearch_KeyDown(int Index, int& KeyCode, int) {
    // F5 turns the box's text into a condition of the statement and reads at once, whether or not
    // a listed row matches.
    if (KeyCode == 116) {
        vb::runSteps({[&] {
                         vb::ComboBox& caja = CmbSearch(Index);
                         QString texto = caja.Text();
                         // F5 narrows the statement the typing started from.
                         if (!tecleo_.isEmpty()) {
                             // sqlBase_ goes back as well, because the read made by the typing had
                             // set it to the narrowed statement.
                             sql = sqlBase_ = sqlAntesTecleo_;
                             tecleo_.clear();
                         }
                         const PartesConsulta partes = PartesParaBusqueda(sql, sqlBase_);
                         sqlCola_ = partes.cola;
                         sql = SentenciaBusquedaLike(sql, sqlBase_, caja.DataField(), texto, CfgUsaConsultaLIKE);
                         // Setting the box's text raises Change, which could start a read of its
                         // own before the one below; the flag limits it to moving the selection.
                         soloPosicionar_ = true;
                         if (!CfgUsaConsultaLIKE) caja.SetText(texto);
                         caja.SetText(QString());
                         soloPosicionar_ = false;
                         // The next F5 starts from this narrowed statement, so searches add up
                         // until CmdNueva_Click goes back to the first one.
                         sqlBase_ = sql;
                         Cargar();
                     }},
                     vb::ignoreErrors);
        return;
    }
    // The up and down arrows and the page keys move to the list. The key is cancelled, or the box
    // would also change its own entry.
    if (KeyCode == 38 || KeyCode == 40 || KeyCode == 33 || KeyCode == 34) {
        vb::runSteps({[&] { ListView1.SetFocus(); }}, vb::ignoreErrors);
        KeyCode = 0;
    }
}

void Lib_FrmCons3::CmdNueva_Click() {
    vb::runSteps({[&] {
                      // Undoes the narrowing by F5 and by typing. Clearing tecleo_ matters too:
                      // otherwise the next text would be applied to the statement saved before the
                      // earlier typing.
                      sql = sqlInicial_;
                      tecleo_.clear();
                  },
                  [&] { Cargar(); }, [&] { CmbSearch(0).SetFocus(); }}, vb::ignoreErrors);
}

// ---- Keys, choice and new records.

int Lib_FrmCons3::IndiceColumna(const QString& Columna) const {
    // Columns are matched by the heading shown, blanks at the ends and letter case ignored.
    // Numbers start at 1 and 0 means none; of two equal headings the first one counts.
    const QString buscada = Columna.trimmed();
    for (int i = 1; i <= ListView1.ColumnHeadersCount(); ++i)
        if (ListView1.ColumnHeaders(i).Text().trimmed().compare(buscada, Qt::CaseInsensitive) == 0) return i;
    return 0;
}

QString Lib_FrmCons3::Celda(const vb::ListItem& item, int columna) const {
    // A name that matches no column gives an empty value.
    if (columna <= 0) return QString();
    // The first column is the item's text and the sub-items start at the second, so column 3 is
    // sub-item 2.
    return columna == 1 ? item.Text() : item.SubItems(columna - 1);
}

// Collects the choice and hides the dialog without unloading it, so that the caller can still read
// the results. A check list returns the ticked rows in Valores; a plain list returns the selected
// row.
void Lib_FrmCons3::CmdAceptar_Click() {
    const vb::Reporter reporte = [](const vb::Error& e) {
        return int(AvisoError(e, 18, QStringLiteral("CmdAceptar_Click")));
    };
    if (CheckBoxes) {
        vb::runSteps({
                         [&] {
                             // Without a named column the first one is returned, and the name is
                             // kept in the member.
                             if (CampoDevuelto.isEmpty() && ListView1.ColumnHeadersCount() > 0)
                                 CampoDevuelto = ListView1.ColumnHeaders(1).Text();
                         },
                         [&] {
                             // Cancelling leaves no collection behind, so one is made if needed.
                             if (!Valores) Valores = std::make_shared<vb::Collection>();
                             const int columna = IndiceColumna(CampoDevuelto);
                             for (int i = 1; i <= ListView1.ListItemsCount(); ++i) {
                                 const vb::ListItem& item = ListView1.ListItems(i);
                                 if (item.Checked()) Valores->Add(vb::Variant(Celda(item, columna)));
                             }
                         },
                         [&] { Hide(); },
                     },
                     reporte);
        return;
    }
    vb::ListItem* elegido = nullptr;
    // Starts as an empty text, which is what a chosen row returns when no column was asked for at
    // all.
    vb::Variant ultimo = QString();
    vb::Variant valor;
    const int salida = vb::runSteps({
                                        [&] { elegido = ListView1.SelectedItem(); },
                                        [&] {
                                            // For the fields IdArticulo and Descripcion, Valores
                                            // gets both cells in that order. With no
                                            // CampoDevuelto, ValorDevuelto then takes the last
                                            // one, the description. Without a selected row nothing
                                            // is added.
                                            if (!elegido || !CmpsDevueltos) return;
                                            if (!Valores) Valores = std::make_shared<vb::Collection>();
                                            for (const vb::Item& nombre : *CmpsDevueltos) {
                                                ultimo = Celda(*elegido, IndiceColumna(vb::CStr(nombre.value())));
                                                Valores->Add(ultimo);
                                            }
                                        },
                                        [&] {
                                            if (elegido && !CampoDevuelto.trimmed().isEmpty())
                                                valor = Celda(*elegido, IndiceColumna(CampoDevuelto));
                                        },
                                        [&] {
                                            if (elegido)
                                                ValorDevuelto = CampoDevuelto.trimmed().isEmpty() ? ultimo : valor;
                                        },
                                    },
                                    reporte);
    // Leaving after an error keeps the dialog open.
    if (salida == 0) Hide();
}

// Clears the results so that a cancelled dialog returns an empty text. Valores becomes a null
// pointer and not an empty collection, so whoever reads it must test it first.
void Lib_FrmCons3::CmdCancelar_Click() {
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    Hide();
}

// Inverts each tick and does not simply set them all: with two of five rows ticked, the other
// three are ticked afterwards.
void Lib_FrmCons3::CmdTodos_Click() {
    for (int i = 1; i <= ListView1.ListItemsCount(); ++i) {
        vb::ListItem& item = ListView1.ListItems(i);
        if (ListView1.Checkboxes()) item.SetChecked(!item.Checked());
    }
}

void Lib_FrmCons3::ListView1_KeyDown(int& KeyCode, int Shift) {
    if (KeyCode == 32 && CheckBoxes) return;  // the list ticks the focused row itself
    // Insert (45) and Delete (46) change the quantity of the selected row when the lookup uses
    // quantities. Insert adds one, Shift with Insert asks for the figure, and Delete takes one
    // off; other combinations do nothing.
    if (KeyCode == 45 || KeyCode == 46) {
        if (!UsaCantidades) return;
        if (KeyCode == 45 && Shift == 1) {
            Cantidad(KeyCode, Shift);
        } else if (Shift == 0) {
            Cantidad(KeyCode, Shift);
        }
        return;
    }
    if (KeyCode == 8) {
        // Backspace takes the last character off the search box.
        vb::ComboBox& caja = CmbSearch(indiceBusqueda_);
        QString texto = caja.Text();
        // An empty text stays empty. Putting the text back raises Change, which moves the
        // selection to match it.
        texto.chop(1);
        caja.SetText(texto);
        caja.SetFocus();
        KeyCode = 0;
    }
}

void Lib_FrmCons3::ListView1_KeyPress(int& KeyAscii) {
    // A key that types a character adds that character to the search box last used and moves there, so the
    // operator goes on typing; the box then positions the list.
    if (KeyAscii < 32 || (KeyAscii == 32 && CheckBoxes)) return;
    vb::ComboBox& caja = CmbSearch(indiceBusqueda_);
    // The key arrives as a CP1252 byte and must be decoded: 241 is "ñ".
    caja.SetText(caja.Text() + vb::cp1252::toUnicode(uint8_t(KeyAscii)));
    caja.SetFocus();
    // The key is cancelled so that the list does not also act on it with its own search by first
    // letter.
    KeyAscii = 0;
}

void Lib_FrmCons3::Cantidad(int KeyCode, int Shift) {
    const vb::Reporter reporte = [](const vb::Error& e) {
        return int(AvisoError(e, 18, QStringLiteral("ListView1_KeyDown")));
    };
    vb::runSteps({[&] {
                     vb::ListItem* item = ListView1.SelectedItem();
                     if (!item) return;
                     const int columna = IndiceColumna(kColumnaCantidad);
                     // The column must exist and must not be the first, which is the row's text
                     // and no sub-item. The error raised here is shown to the operator by the
                     // reporter.
                     if (columna <= 1) vb::raise(vb::err::InvalidPropertyValue);
                     const int sub = columna - 1;
                     if (KeyCode == 45 && Shift == 1) {
                         const QString respuesta = ui::InputBox(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                                                QStringLiteral("Carga de Datos"), item->SubItems(sub));
                         const double cantidad = LeeCantidad(respuesta);
                         item->SetSubItems(sub, vb::Format(vb::Variant(cantidad), QStringLiteral("########0.00")));
                         item->SetChecked(true);
                     } else if (KeyCode == 45) {
                         // A quantity above zero goes with a tick, since accepting the dialog
                         // collects ticked rows.
                         const double cantidad = LeeCantidad(item->SubItems(sub)) + 1;
                         item->SetSubItems(sub, vb::Format(vb::Variant(cantidad), QStringLiteral("########0.0")));
                         item->SetChecked(true);
                     } else {
                         const double cantidad = LeeCantidad(item->SubItems(sub)) - 1;
                         item->SetSubItems(sub, vb::Format(vb::Variant(cantidad), QStringLiteral("########0.0")));
                         // A quantity never stays below zero: taking one from 0.5 shows 0.00 and
                         // unticks the row.
                         if (cantidad <= 0) {
                             item->SetChecked(false);
                             item->SetSubItems(sub, QStringLiteral("0.00"));
                         }
                     }
                 }},
                 reporte);
}

void Lib_FrmCons3::Form_KeyDown(int& KeyCode, int) {
    // F12 (123) works from any control of the form, but only when the statement is about articles.
    if (KeyCode != 123 || !esArticulos_) return;
    KeyCode = 0;
    InformaFaltante();
}

void Lib_FrmCons3::InformaFaltante() {
    // With no row there is no article to report.
    vb::ListItem* item = ListView1.SelectedItem();
    if (!item) return;
    // If the statement lacks one of these columns its text is empty, and the question is still
    // asked.
    const QString codigo = Celda(*item, IndiceColumna(QStringLiteral("idarticulo")));
    const QString descripcion = Celda(*item, IndiceColumna(QStringLiteral("Descripcion")));
    const int respuesta =
        ui::MsgBox(QStringLiteral("Desea informar el articulo ") + codigo.trimmed() + QLatin1Char(' ') +
                       descripcion.trimmed() + QLatin1Char('\n') + QStringLiteral("como un faltante de stock?"),
                   ui::vbYesNo + ui::vbQuestion, QStringLiteral("Atención!"));
    if (respuesta != ui::vbYes) return;
    // Written only after a Yes, with the workstation's time and the connection's user. Blanks are
    // trimmed for the question alone; the statement gets the cells as they are.
    gDB().EjecutaConsultaSQL(SentenciaFaltanteStock(QDateTime::currentDateTime(), codigo, descripcion, gDB().gUsuario));
}

void Lib_FrmCons3::CmdNuevo_Click() {
    // The program runs on its own: the dialog neither waits for it nor reads again.
    vb::runSteps({[&] {
                     ProgramaNuevo p = ProgramaNuevoDeTabla(tablaConsulta_);
                     int32_t tarea = 0;
                     MenuExesNuevo(p.comando, p.parametro, tarea);
                 }},
                 vb::ignoreErrors);
}

// ---- Sorting.

void Lib_FrmCons3::ListView1_ColumnClick(vb::ColumnHeader* Columna) {
    if (!Columna) return;
    vb::runSteps({
                     [&] {
                         ListView1.SetSorted(true);
                         // Headings count from 1 and sort keys from 0.
                         ListView1.SetSortKey(Columna->Index() - 1);
                     },
                     [&] {
                         // The direction flips on each click, even when a different column is
                         // clicked.
                         ListView1.SetSortOrder(ListView1.SortOrder() == vb::ListView::lvwAscending
                                                    ? vb::ListView::lvwDescending
                                                    : vb::ListView::lvwAscending);
                     },
                     [&] {
                         const QString texto = Columna->Text();
                         // The list compares cells as text, where the day-first date "02/01/2024"
                         // comes before "31/12/2023". Columns whose heading speaks of a date are
                         // therefore ordered by the database.
                         if (texto.contains(QLatin1String("fecha"), Qt::CaseInsensitive) ||
                             texto.contains(QLatin1String("VENCIMIENTO"), Qt::CaseInsensitive))
                             OrdenarPorFecha(texto);
                     },
                 },
                 vb::ignoreErrors);
}

void Lib_FrmCons3::OrdenarPorFecha(const QString& Columna) {
    // The ordering serves this one read: sql is put back at the end, so later searches narrow the
    // statement without it.
    const QString copia = sql;
    if (tsql::Clauses(sql).find("ORDER BY") < 0) {
        ListView1.SetSorted(false);
        ListView1.SetSortKey(0);
        // LeerConsulta passes this to the list after each read; left true, the list would sort the
        // dates as text again. It stays false for later reads.
        OrdenarPorLwv = false;
        sql = SentenciaOrdenFecha(sql, Columna);
    }
    Cargar();
    sql = copia;
}
