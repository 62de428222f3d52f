/*
 * Keeps a stored list of accounts and the links between those accounts and the vehicles' cost
 * centres in step. The toolbar and the search list set AltaCuenta or BajaCuenta and then call
 * ActualizarDatos, which changes the setting, reloads the list view through AsignarDatos and only
 * then adds or deletes links. The account comes from txtCuenta, which is filled by typing, by the
 * lookup, by the search list or by a click on a listed account. FocoEnLista tells the box's
 * LostFocus whether the search list must stay open. Toolbar actions run through cadaPaso, which
 * ignores errors, while ActualizarDatos reports its own.
 */
#include "fleet/frmConfigCuentas.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "fleet/CuentasUnidarios.h"
#include "fleet/frmConfigCuentasSentencias.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"

#include <vector>

namespace {

// Written between description and code in txtCuenta_KeyUp and searched for in list_Click: both
// must use this same text.
const QString kSeparadorLinea = QStringLiteral(" | ");

// Runs the steps one by one and ignores their errors, so that a failed focus or caption does not
// hold back the steps after it.
void cadaPaso(std::initializer_list<vb::StepRef> pasos) { vb::runSteps(pasos, vb::ignoreErrors); }

QString descripcionCuenta(const QString& codigo) {
    return suite::gUtilTextos().ValorTexto(gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), codigo,
                                                            QStringLiteral("DESCRIPCION"), QStringLiteral("Codigo"),
                                                            int32_t(8), QString(), true, false));
}

// The cost centres of the vehicles, read afresh.
QStringList centrosUnidarios() {
    QStringList r;
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaCentrosUnidarios(), rs, nullptr, 0, 1, -1, true);
    // A query that did not open gives an empty list, and the caller then has no link to make or
    // delete.
    if (rs.State() != ado::adStateOpen) return r;
    for (; !rs.Eof(); rs.MoveNext()) r << suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("Codigo")).Value());
    rs.Close();
    return r;
}

// The setting written as the list holds it; an emptied list removes the row, as the store keeps an empty
// auxiliary value unchanged.
void grabaLista(const QString& lista) {
    if (lista.trimmed().isEmpty())
        GrabaCfg(ClaveCuentasUnidarios(), vb::Variant(QString()), QString(), false, QStringLiteral("DATOS"), true,
                 true);
    else
        GrabaCfg(ClaveCuentasUnidarios(), vb::Variant(QString()), lista, false, QStringLiteral("DATOS"), true);
}

}  // namespace

frmConfigCuentas::frmConfigCuentas() : vb::Form(QStringLiteral("frmConfigCuentas")) {
    SetCaption(QStringLiteral("CONFIGURACION DE CUENTAS"));
    SetBorderStyle(vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetKeyPreview(true);
    SetWidth(5295);
    SetHeight(4740);

    Utilvex1.Move(0, 0, 5295, 975);
    txtCuenta.Move(0, 1080, 1455, 285);
    // ConsultarCuenta does nothing unless it finds this Tag.
    txtCuenta.SetTag(QStringLiteral("CUENTA"));
    txtCuenta.SetDataField(QStringLiteral("MA_CUENTAS"));
    lblDescripcion.Move(1560, 1080, 3615, 255);
    lblDescripcion.SetBackColor(vb::RGB(0, 0, 192));
    lblDescripcion.SetForeColor(vb::vbButtonFace);
    lblDescripcion.SetFontName(QStringLiteral("Arial"));
    lblDescripcion.SetFontSize(9);
    list.Move(0, 1395, 1815, 1620);
    list.SetVisible(false);
    lstList.Move(0, 1560, 5175, 2655);
    lstList.ColumnHeadersAdd(-1, QString(), QStringLiteral("CODIGO"), 1400);
    lstList.ColumnHeadersAdd(-1, QString(), QStringLiteral("DESCRIPCION"), 3600);

    On(Utilvex1, &vb::Utilvex::AccionBoton, &frmConfigCuentas::Utilvex1_AccionBoton);
    On(txtCuenta, &vb::Events::GotFocus, [this] { txtCuenta.SetBackColor(vb::vbCyan); });
    On(txtCuenta, &vb::Events::LostFocus, &frmConfigCuentas::txtCuenta_LostFocus);
    On(txtCuenta, &vb::Events::KeyDown, &frmConfigCuentas::txtCuenta_KeyDown);
    On(txtCuenta, &vb::Events::KeyUp, &frmConfigCuentas::txtCuenta_KeyUp);
    On(list, &vb::Events::Click, &frmConfigCuentas::list_Click);
    On(list, &vb::Events::DblClick, &frmConfigCuentas::list_Elegir);
    // Enter on a found account does what a double click does: it takes the account and saves it at
    // once.
    On(list, &vb::Events::KeyDown, [this](int& KeyCode, int) {
        if (KeyCode == 13) list_Elegir();
    });
    On(lstList, &vb::ListView::ItemClick, &frmConfigCuentas::lstList_ItemClick);
}

void frmConfigCuentas::Form_Load() {
    Utilvex1.Setnuevovisible(false);
    Utilvex1.Setreportevisible(false);
    Utilvex1.Setplanillavisible(false);
    AsignarDatos();
    inicializa();
}

void frmConfigCuentas::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // Esc closes the form only from an empty box; with text in it the key goes on to the toolbar.
    // The key is marked as used before closing, and the return keeps the closed form from being
    // touched.
    if (KeyCode == 27 && txtCuenta.Text().trimmed().isEmpty()) {
        KeyCode = 0;
        Descargar();
        return;
    }
    if (Utilvex1.ProcesaTecla(KeyCode)) KeyCode = 0;
}

// Reads the setting again, so ListaCuentas and the list view show what is stored. ActualizarDatos
// relies on this, because it takes the accounts to link from the rows filled here.
void frmConfigCuentas::AsignarDatos() {
    ListaCuentas = ListaCuentasUnidarios();
    lstList.ListItemsClear();
    for (const QString& codigo : CuentasDeLista(ListaCuentas)) {
        vb::ListItem& item = lstList.ListItemsAdd(-1, QString(), codigo);
        item.SetSubItems(1, descripcionCuenta(codigo));
    }
}

// Empties the entry only; the listed accounts and the mode flags stay as they were.
void frmConfigCuentas::inicializa() {
    cadaPaso({[&] { lblDescripcion.SetCaption(QString()); }, [&] { txtCuenta.SetText(QString()); }});
}

void frmConfigCuentas::ConsultarCuenta() {
    if (txtCuenta.Tag().trimmed() != QLatin1String("CUENTA")) return;
    gConsulta().CampoDevuelto = QStringLiteral("CODIGO");
    std::shared_ptr<vb::Collection> devueltos;
    // The lookup starts from the text in the box, used as the beginning of a description.
    QString campoBusqueda, where = CondicionConsultaCuentas(txtCuenta.Text());
    gConsulta().ConsultaSearch(QStringLiteral("MA_CUENTAS"), devueltos, QString(), campoBusqueda, where, QString(),
                               false, QString());
    txtCuenta.SetText(suite::gUtilTextos().ValorTexto(gConsulta().ValorDevuelto).trimmed());
    lblDescripcion.SetCaption(txtCuenta.Text().isEmpty() ? QString() : descripcionCuenta(txtCuenta.Text()));
    // Picking an account here saves nothing: GRABAR or BORRAR sets the mode again before the
    // update.
    AltaCuenta = false;
}

void frmConfigCuentas::ActualizarDatos() {
    const QString codigo = txtCuenta.Text().trimmed();
    // The code is stored in the setting and written into statements: only what account codes are made of.
    if (!codigo.isEmpty() && !CodigoCuentaValido(codigo)) {
        ui::MsgBox(QStringLiteral("El código de cuenta \"") + codigo +
                       QStringLiteral("\" no es válido: sólo puede tener letras, números y puntos."),
                   ui::vbExclamation, QStringLiteral("Atención!"));
        return;
    }
    // Adding wins if both flags are set, so one run cannot add and remove the same account.
    const bool alta = AltaCuenta, baja = BajaCuenta && !AltaCuenta;
    const vb::Reporter informa = [](const vb::Error& e) {
        return suite::gUtilTextos().ManejaError(e, QStringLiteral("CONFIGURACION DE CUENTAS"));
    };
    // The list is settled before any link. A nonzero result ends the method below, so links are
    // not changed on the strength of a list that was not stored.
    const int salida = vb::runSteps({[&] {
                                         if (ListaCuentas.trimmed().isEmpty())
                                             ListaCuentas = ListaCuentasUnidarios();
                                     },
                                     [&] {
                                         if (!alta || codigo.isEmpty()) return;
                                         ListaCuentas = AgregaCuentaALista(ListaCuentas, codigo);
                                         grabaLista(ListaCuentas);
                                     },
                                     [&] {
                                         if (!baja || codigo.isEmpty()) return;
                                         // Removal starts from the setting as stored now and not
                                         // from ListaCuentas, so accounts added to it since the
                                         // form last read it are kept.
                                         ListaCuentas =
                                             QuitaCuentaDeLista(ListaCuentasUnidarios(), codigo);
                                         grabaLista(ListaCuentas);
                                     },
                                     [&] { AsignarDatos(); }},
                                    informa);
    if (salida != 0) return;

    // One step per account and cost centre, so that "continue" passes over one link only.
    std::vector<vb::Step> vinculos;
    // The steps run after these loops, so each one holds its own copies of the account and the
    // centre.
    if (baja) {
        if (codigo.isEmpty()) return;
        for (const QString& centro : centrosUnidarios())
            vinculos.push_back([codigo, centro] {
                // The link is looked for first, so a centre that never had this account costs a
                // query and no delete.
                if (gDB().ExisteEnTabla(QStringLiteral("MA_CUENTASCCOSTO"), QString(), QString(), nullptr, int32_t(8),
                                        CondicionVinculoCuenta(codigo, centro)))
                    gDB().EjecutaConsultaSQL(SentenciaBorraVinculoCuenta(codigo, centro));
            });
    } else if (alta) {
        const QStringList centros = centrosUnidarios();
        // Rows count from 1. Each listed account is linked, not just the one added, so a save also
        // fills gaps: 3 accounts and 40 centres make 120 steps. An empty code adds nothing to the
        // list but still comes through here.
        for (int i = 1; i <= lstList.ListItemsCount(); ++i) {
            const QString cuenta = lstList.ListItems(i).Text().trimmed();
            for (const QString& centro : centros)
                vinculos.push_back([cuenta, centro] { VinculaCuentaCentro(cuenta, centro); });
        }
    }
    vb::runSteps(vinculos, informa);
}

void frmConfigCuentas::Utilvex1_AccionBoton(const QString& Boton) {
    const QString accion = Boton.toUpper();
    if (accion == QLatin1String("CONSULTAR")) {
        cadaPaso({[&] { ConsultarCuenta(); }});
        return;
    }
    if (accion == QLatin1String("CERRAR")) {
        // Nothing of the form is touched once it is closed: a touch would load it again.
        cadaPaso({[&] { Descargar(); }});
        return;
    }
    if (accion == QLatin1String("NUEVO")) {
        cadaPaso({[&] { inicializa(); },
                  [&] {
                      AltaCuenta = true;
                      BajaCuenta = false;
                  }});
    } else if (accion == QLatin1String("BORRAR")) {
        // Question, removal and clearing form one step, so an error in the removal leaves the code
        // in the box. Answering No leaves this step only; the focus still returns to the box.
        cadaPaso({[&] {
            if (ui::MsgBox(QStringLiteral("Confirma la baja de este registro?"),
                           ui::vbYesNo + ui::vbExclamation + ui::vbDefaultButton2,
                           QStringLiteral("Atención!")) != ui::vbYes)
                return;
            AltaCuenta = false;
            BajaCuenta = true;
            ActualizarDatos();
            inicializa();
        }});
    } else if (accion == QLatin1String("GRABAR")) {
        // The code stays in the box after saving, selected by the steps at the end, so that typing
        // the next one replaces it.
        cadaPaso({[&] {
            AltaCuenta = true;
            BajaCuenta = false;
            ActualizarDatos();
        }});
    } else if (accion == QLatin1String("CANCELAR")) {
        cadaPaso({[&] { inicializa(); }});
    } else {
        // An unknown button leaves before the focus is moved.
        return;
    }
    cadaPaso({[&] { txtCuenta.SetFocus(); },
              [&] {
                  txtCuenta.SetSelStart(0);
                  txtCuenta.SetSelLength(txtCuenta.Text().size());
              }});
}

void frmConfigCuentas::Descargar() {
    // The form is hidden first and then unloaded through its default instance.
    cadaPaso({[&] { Hide(); }, [&] { gfrmConfigCuentas.Unload(); }});
}

void frmConfigCuentas::txtCuenta_KeyUp(int& KeyCode, int Shift) {
    (void)KeyCode, (void)Shift;
    // An empty box does not open the list. If the list is already open and the text is erased, the
    // search runs with an empty beginning and shows every account the statement admits.
    if (!list.Visible() && txtCuenta.Text().isEmpty()) return;
    list.SetVisible(true);
    list.widget().raise();
    // The list is rebuilt at each key release, so its rows match the text now in the box.
    list.Clear();
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaBusquedaCuentas(txtCuenta.Text()), rs, nullptr, 0, 1, -1, true);
    if (rs.State() != ado::adStateOpen) return;
    for (; !rs.Eof(); rs.MoveNext())
        list.AddItem(suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("DESCRIPCION")).Value()) +
                     QString(50, QLatin1Char(' ')) + kSeparadorLinea +
                     suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("CODIGO")).Value()));
    rs.Close();
}

void frmConfigCuentas::txtCuenta_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode != 40) return;
    // Set before the focus moves: the box's LostFocus comes with that move and would otherwise
    // close the list the operator is entering.
    FocoEnLista = true;
    cadaPaso({[&] { list.SetFocus(); }});
}

void frmConfigCuentas::txtCuenta_LostFocus() {
    txtCuenta.SetBackColor(vb::vbWhite);
    if (!FocoEnLista) cierraLista();
}

void frmConfigCuentas::cierraLista() {
    list.SetVisible(false);
    list.Clear();
}

// Splits a row at the separator: "COMBUSTIBLE", 50 spaces and " | 422.01" give the code "422.01"
// and the description "COMBUSTIBLE". With no row selected there is no separator, and the box keeps
// its text.
void frmConfigCuentas::list_Click() {
    const QString linea = list.Text();
    const qsizetype corte = linea.indexOf(kSeparadorLinea);
    if (corte < 0) return;
    txtCuenta.SetText(linea.mid(corte + kSeparadorLinea.size()).trimmed());
    lblDescripcion.SetCaption(linea.left(corte).trimmed());
}

void frmConfigCuentas::list_Elegir() {
    // The box is filled first because ActualizarDatos takes the code from it.
    list_Click();
    AltaCuenta = true;
    BajaCuenta = false;
    ActualizarDatos();
    cierraLista();
    // Cleared once the list is closed, so that the next LostFocus of the box closes the list as
    // usual.
    FocoEnLista = false;
}

void frmConfigCuentas::lstList_ItemClick(vb::ListItem* Item) {
    // A click may come without an item; the entry then stays as it is.
    if (!Item) return;
    txtCuenta.SetText(Item->Text());
    lblDescripcion.SetCaption(Item->SubItems(1));
}
