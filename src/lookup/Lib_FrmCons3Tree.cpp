/*
 * Fills a tree from the rows of one SELECT, lets the operator search and tick it, and leaves the
 * choice in public fields before hiding. Loading and F5 go through Cargar, which also renews
 * Valores; the new-search button rebuilds through Armar alone. Both paths end in ArmarArbol, which
 * reads the rows first and adds the nodes afterwards. A row's node key is the root's key followed
 * by its code, so accepting gets the code back by dropping one character. The member sql is shared
 * state: the F5 search and the families build overwrite it, and the automatic build runs whatever
 * it holds at that moment.
 */
#include "lookup/Lib_FrmCons3Tree.h"

#include "data/AvisoError.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3TreeSentencias.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"

#include <QHash>
#include <QList>
#include <optional>

namespace {

// Key of the root node and first character of every row's key: code "0102" becomes key "A0102".
// Accepting strips exactly one character, so this text must stay one character long.
const QString kRaiz = QStringLiteral("A");
// How far down a tick is passed on from the ticked node.
constexpr int kNivelesTilde = 6;

suite::UtilTextos& Textos() { return suite::gUtilTextos(); }

// Looks for the view name anywhere in the text. The statement the families builder puts into sql
// names the view too, so later rebuilds choose the same builder again.
bool EsFamilias(const QString& sql) { return sql.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive); }

// The longest key already in the tree that begins the new key, case ignored; the first added among equals. Keeps
// the keys by their upper-case form, so a row costs one look-up per prefix length instead of a walk of the tree.
class PrefijosArbol {
public:
    void Agrega(const QString& clave) {
        const QString k = clave.toUpper();
        if (!claves_.contains(k)) claves_.insert(k, clave);
    }
    // Tries the key at full length and then one character shorter each time. With A, A01 and A0102
    // held, A010203 fails at A010203 and A01020 and finds A0102. A key equal to one already held,
    // case ignored, finds that one.
    QString Padre(const QString& clave) const {
        const QString k = clave.toUpper();
        for (qsizetype n = k.size(); n >= 1; --n) {
            const auto it = claves_.constFind(k.left(n));
            if (it != claves_.constEnd()) return it.value();
        }
        // Reached only when not even the first character is held; once the root's key has been
        // added, a key built from it stops at the root in the loop at the latest.
        return kRaiz;
    }

private:
    QHash<QString, QString> claves_;
};

// A node's text split at its first "-": the trimmed code part and the trimmed description part (the root, without
// "-", has an empty code part).
bool Coincide(const QString& textoNodo, const QString& buscado) {
    const int guion = int(textoNodo.indexOf(QLatin1Char('-')));
    const QString codigo = guion < 0 ? QString() : textoNodo.left(guion).trimmed();
    const QString descripcion = (guion < 0 ? textoNodo : textoNodo.mid(guion + 1)).trimmed();
    const auto empieza = [&](const QString& parte) {
        // A part shorter than the search text cannot match, because left() then gives the whole
        // part. An empty search text matches every node. For "01 - Caja", both "0" (code) and "ca"
        // (description) match.
        return parte.left(buscado.size()).compare(buscado, Qt::CaseInsensitive) == 0;
    };
    return empieza(codigo) || empieza(descripcion);
}

// Passes one tick state down by recursion, spending one of niveles per generation. With 6, the
// children down to the sixth generation take the state and deeper nodes keep their own.
void TildaDescendientes(vb::Node& nodo, bool tilde, int niveles) {
    if (niveles <= 0) return;
    for (vb::Node* hijo = nodo.Child(); hijo; hijo = hijo->Next()) {
        hijo->SetChecked(tilde);
        TildaDescendientes(*hijo, tilde, niveles - 1);
    }
}

}  // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree() : vb::Form(QStringLiteral("Lib_FrmCons3Tree")) {
    SetCaption(QStringLiteral("Consulta..."));
    SetBorderStyle(vbSizableToolWindow);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(vbStartUpScreen);
    SetWidth(5910);
    SetHeight(4755);

    picConsulta.SetBorderStyle(0);
    picConsulta.Move(0, 0, 5895, 4080);
    // Element 0 has to exist before the tab order further down can start from CmbSearch(0). It is
    // placed inside picConsulta, next to the tree, although the array itself belongs to the form.
    vb::ComboBox& caja = CmbSearch.Add(0, &picConsulta);
    caja.SetSorted(true);
    caja.SetToolTipText(QStringLiteral("F5 realiza nueva busqueda"));
    caja.Move(0, 0, 5895, 315);
    TreeV.Move(0, 330, 5895, 3705);

    fraBotones.SetBorderStyle(0);
    fraBotones.Move(0, 4095, 5895, 615);
    CmdAceptar.SetCaption(QStringLiteral("&Aceptar"));
    CmdAceptar.SetDefault(true);
    CmdAceptar.Move(120, 0, 1695, 495);
    CmdCancelar.SetCaption(QStringLiteral("&Cancelar"));
    CmdCancelar.SetCancel(true);
    CmdCancelar.Move(2040, 0, 1695, 495);
    CmdNueva.SetCaption(QStringLiteral("&Nueva Busqueda"));
    CmdNueva.Move(3915, 0, 1695, 495);

    // The round of Tab starts at the search box, where a lookup's work starts.
    TabOrderReading(&CmbSearch(0));

    On(CmbSearch, &vb::ComboBox::Change, &Lib_FrmCons3Tree::CmbSearch_Change);
    // Picking an entry from the list runs the same search as typing it.
    On(CmbSearch, &vb::Events::Click, &Lib_FrmCons3Tree::CmbSearch_Change);
    On(CmbSearch, &vb::Events::KeyDown, &Lib_FrmCons3Tree::CmbSearch_KeyDown);
    On(TreeV, &vb::TreeView::NodeCheck, &Lib_FrmCons3Tree::TreeV_NodeCheck);
    On(TreeV, &vb::Events::DblClick, &Lib_FrmCons3Tree::CmdAceptar_Click);
    On(CmdAceptar, &vb::Events::Click, &Lib_FrmCons3Tree::CmdAceptar_Click);
    On(CmdCancelar, &vb::Events::Click, &Lib_FrmCons3Tree::CmdCancelar_Click);
    On(CmdNueva, &vb::Events::Click, &Lib_FrmCons3Tree::CmdNueva_Click);
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

void Lib_FrmCons3Tree::Form_Load() { Cargar(); }

// Valores is replaced and not emptied, so a holder of the earlier collection keeps its contents.
// CheckBoxes is applied to the tree here, before the nodes are added, so it has to be set before
// the form loads.
void Lib_FrmCons3Tree::Cargar() {
    vb::runSteps({[&] { Valores = std::make_shared<vb::Collection>(); }, [&] { TreeV.NodesClear(); },
                  [&] { TreeV.SetCheckboxes(CheckBoxes); }, [&] { Armar(); }},
                 [](const vb::Error& e) { return int(AvisoError(e, 18, QStringLiteral("FORM_LOAD"))); });
}

// The builder is chosen from sql as it stands at each call, not once per dialog.
void Lib_FrmCons3Tree::Armar() {
    if (EsFamilias(sql))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() { ArmarArbol(QStringLiteral("ArmarTreeVFamilias"), true); }

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() { ArmarArbol(QStringLiteral("ArmarTreeVAutomatico"), false); }

// Works in two stages: a list of steps prepares the tree, runs the statement and copies the rows,
// then a loop adds one node per row. The two builders differ only in the error title, the extra
// statement step and the way a row's parent is found.
void Lib_FrmCons3Tree::ArmarArbol(const QString& rutina, bool familias) {
    const vb::Reporter reporte = [&rutina](const vb::Error& e) { return int(AvisoError(e, 18, rutina)); };
    ado::Recordset rs;
    bool vacia = false;
    QList<QList<vb::Variant>> filas;
    PrefijosArbol prefijos;
    std::vector<vb::Step> pasos = {
        [&] {
            TreeV.NodesClear();
            TreeV.SetLineStyle(vb::TreeView::tvwRootLines);
            TreeV.SetStyle(7);
        },
        [&] {
            TreeV.NodesAdd(QString(), vb::TreeView::tvwLast, kRaiz, QStringLiteral("Consulta...")).SetExpanded(true);
            // The root is registered like any other key, so a code without a shorter relative in
            // the tree hangs under it.
            prefijos.Agrega(kRaiz);
        },
    };
    // Placed after the root is added and before the recordset is opened, so the open step already
    // sees the families statement in sql.
    if (familias) pasos.push_back([&] { sql = SentenciaFamiliasArbol(); });
    pasos.push_back([&] { gDB().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); });
    pasos.push_back([&] { vacia = rs.Bof() && rs.Eof(); });
    pasos.push_back([&] {
        if (vacia) return;
        // The whole result first, then the nodes.
        const int columnas = rs.Fields().Count();
        for (; !rs.Eof(); rs.MoveNext()) {
            QList<vb::Variant> fila;
            fila.reserve(columnas);
            for (int i = 0; i < columnas; ++i) fila << rs.Fields(i).Value();
            filas << fila;
        }
    });
    // An empty result leaves a tree with just its root, and that is not reported as an error.
    if (vb::runSteps(pasos, reporte) != 0 || vacia) return;

    // Rows are added in the order the statement returns them and nodes are not moved later. In the
    // automatic tree, 01 has to come before 0102 to become its parent; otherwise 0102 stays under
    // the root or under a shorter prefix.
    for (const QList<vb::Variant>& fila : std::as_const(filas)) {
        // Each row runs as its own step, so the reporter's answer decides per row whether the loop
        // goes on. A nonzero result stops it, and the nodes added so far remain.
        const int salida = vb::runSteps({[&] {
                                            // The code and the description are read by position,
                                            // so a statement with a single column is turned into a
                                            // reported error here.
                                            if (fila.size() < 2) vb::raise(vb::err::SubscriptOutOfRange);
                                            const QString codigo = vb::CStr(fila[0]);
                                            const QString clave = kRaiz + codigo;
                                            const QString texto =
                                                codigo + QStringLiteral(" - ") + Textos().ValorTexto(fila[1]);
                                            QString padre;
                                            if (familias) {
                                                // The third column is the parent's code worked out
                                                // by the families statement. Null means no shorter
                                                // code sorts before this one, so the family goes
                                                // under the root; "02" gives the parent key "A02".
                                                const vb::Variant relativo = fila.value(2);
                                                padre = relativo.isNull() ? kRaiz : kRaiz + vb::CStr(relativo);
                                            } else {
                                                padre = prefijos.Padre(clave);
                                            }
                                            TreeV.NodesAdd(padre, vb::TreeView::tvwChild, clave, texto);
                                            // Registered only after the node was added, so a row
                                            // cannot be found as its own parent and a key whose
                                            // node failed is not offered to later rows.
                                            prefijos.Agrega(clave);
                                        }},
                                        reporte);
        if (salida != 0) return;
    }
}

// A failure while emptying the tree is shown in a message and does not leave the handler, so
// unloading can go on.
void Lib_FrmCons3Tree::Form_Unload(bool&) {
    try {
        TreeV.NodesClear();
    } catch (const vb::Error& e) {
        ui::MsgBox(e.description, ui::vbCritical, QStringLiteral("Aviso al Operador"));
    }
}

// ---- Searching.

void Lib_FrmCons3Tree::CmbSearch_Change(int Index) {
    vb::runSteps({[&] {
                     const QString buscado = CmbSearch(Index).Text();
                     const int n = TreeV.NodesCount();
                     for (int i = 1; i <= n; ++i) {
                         vb::Node& nodo = TreeV.Nodes(i);
                         if (!Coincide(nodo.Text(), buscado)) continue;
                         nodo.SetSelected(true);
                         nodo.EnsureVisible();
                         // Leaves only the step, which is enough to end the search at the first
                         // match.
                         return;
                     }
                 }},
                 vb::ignoreErrors);
}

// F5 turns the typed text into a condition on the Descripcion column and reloads; four other keys
// hand the focus to the tree.
void Lib_FrmCons3Tree::CmbSearch_KeyDown(int Index, int& KeyCode, int) {
    if (KeyCode == 116) {
        vb::ComboBox& caja = CmbSearch(Index);
        vb::runSteps({[&] { sqlCola_.clear(); }, [&] { caja.SetDataField(QStringLiteral("Descripcion")); },
                      [&] {
                          // The text must be read before the box is blanked below. With "caja"
                          // typed, a statement ending in ORDER BY Codigo gets a like '%caja%'
                          // condition ahead of that ORDER BY. The result replaces sql, so in the
                          // automatic tree a second F5 narrows the first one's rows further.
                          const BusquedaArbol b = SentenciaBusquedaArbol(sql, caja.DataField(), caja.Text());
                          sqlBase_ = b.base;
                          sqlCola_ = b.cola;
                          sql = b.sql;
                      },
                      [&] { caja.SetText(QString()); }, [&] { Cargar(); }},
                     vb::ignoreErrors);
        return;
    }
    if (KeyCode == 38 || KeyCode == 40 || KeyCode == 33 || KeyCode == 34) {
        vb::runSteps({[&] { TreeV.SetFocus(); }}, vb::ignoreErrors);
        // KeyCode is passed by reference; zero tells the sender that the key has been dealt with,
        // so the box does not act on it as well.
        KeyCode = 0;
    }
}

// Rebuilds from the current sql. Unlike Cargar it leaves Valores and the check box setting alone.
void Lib_FrmCons3Tree::CmdNueva_Click() {
    vb::runSteps({[&] { Armar(); }}, vb::ignoreErrors);
}

// ---- Ticks and choice.

void Lib_FrmCons3Tree::TreeV_NodeCheck(vb::Node* Node) {
    // The node already carries its new state when this runs, so unticking is passed down the same
    // way as ticking.
    if (Node) TildaDescendientes(*Node, Node->Checked(), kNivelesTilde);
}

// Without check boxes the selected node gives ValorDevuelto; with them the ticked nodes fill
// Valores.
void Lib_FrmCons3Tree::CmdAceptar_Click() {
    const vb::Reporter reporte = [](const vb::Error& e) {
        return int(AvisoError(e, 18, QStringLiteral("CmdAceptar_Click")));
    };
    // The upper-case copy serves the comparisons and the table check; the column itself is read
    // under the name the caller gave.
    const QString campo = CampoDevuelto.toUpper();
    // The value of the looked-up row's column CampoDevuelto, or nothing when the code is in none of the tables.
    const auto busca = [&](const QString& codigo, std::initializer_list<const char*> tablas) -> std::optional<QString> {
        // Tables are tried in the order given and the first hit wins, so for CODIGO a code present
        // in both tables returns the value from TA_CCOSTO.
        for (const char* tabla : tablas) {
            ado::Recordset rs;
            if (gDB().ExisteEnTabla(QString::fromLatin1(tabla), codigo, campo, &rs, int32_t(8), QString(), true))
                return Textos().ValorTexto(rs.Fields(CampoDevuelto).Value());
        }
        return std::nullopt;
    };
    int salida = 0;
    if (!CheckBoxes) {
        salida = vb::runSteps({[&] {
                                  vb::Node* elegido = TreeV.SelectedItem();
                                  // Accepting with no node selected raises an error on purpose, so
                                  // it reaches the operator through the same reporter as a
                                  // database error.
                                  if (!elegido)
                                      vb::raise(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
                                  const QString codigo = elegido->Key().mid(1);
                                  std::optional<QString> valor;
                                  if (campo == QLatin1String("IDFAMILIA"))
                                      valor = busca(codigo, {"@admin_V_TA_FAMILIAS"});
                                  else if (campo == QLatin1String("IDPOSICION"))
                                      valor = busca(codigo, {"MA_POSICIONES"});
                                  else if (campo == QLatin1String("CODIGO"))
                                      valor = busca(codigo, {"TA_CCOSTO", "MA_CUENTAS"});
                                  else
                                      return;
                                  // Not reached for a CampoDevuelto other than the three names:
                                  // ValorDevuelto then keeps what it had, and the dialog still
                                  // hides.
                                  ValorDevuelto = valor.value_or(QString());
                              }},
                              reporte);
    } else {
        salida = vb::runSteps({[&] {
                                  // A cancel drops the collection, so a dialog shown again without
                                  // a new load needs a fresh one here.
                                  if (!Valores) Valores = std::make_shared<vb::Collection>();
                                  const int n = TreeV.NodesCount();
                                  for (int i = 1; i <= n; ++i) {
                                      vb::Node& nodo = TreeV.Nodes(i);
                                      if (!nodo.Checked()) continue;
                                      const QString codigo = nodo.Key().mid(1);
                                      // For these two fields the code in the node's key is itself
                                      // the value, so no table is read. IDPOSICION is looked up
                                      // for each ticked node, and codes not found are left out.
                                      if (campo == QLatin1String("IDFAMILIA") || campo == QLatin1String("CODIGO")) {
                                          Valores->Add(vb::Variant(codigo.trimmed()));
                                      } else if (campo == QLatin1String("IDPOSICION")) {
                                          if (const std::optional<QString> valor = busca(codigo, {"MA_POSICIONES"}))
                                              Valores->Add(vb::Variant(*valor));
                                      }
                                  }
                              }},
                              reporte);
    }
    // Leaving after an error keeps the dialog open.
    if (salida == 0) Hide();
}

// A null Valores lets the caller tell a cancel from an accept with nothing ticked, which leaves an
// empty collection. Hiding comes last, once both results are set.
void Lib_FrmCons3Tree::CmdCancelar_Click() {
    vb::runSteps({[&] { ValorDevuelto = QString(); }, [&] { Valores.reset(); }, [&] { Hide(); }}, vb::ignoreErrors);
}
