// The lookup object's option lists and file lookups: the list dialog over rows the caller gives.
#include "lookup/Lib_ClsCons3.h"

#include "data/Utilidades.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/StepRunner.h"

#include <QFile>
#include <algorithm>

namespace {

// The dialog loaded empty, its one column headed by the title, which is also the column returned.
Lib_FrmCons3& PreparaDialogo(const QString& Titulo, bool checks) {
    Lib_FrmCons3& f = gLib_FrmCons3.Get();
    vb::runSteps({
                     [&] { f.EnsureLoaded(); },
                     [&] { f.SetCaption(Titulo); },
                     [&] { f.CmdNueva.SetVisible(false); },
                     [&] {
                         f.OrdenarPorLwv = true;
                         f.sql.clear();
                         f.gConnString.clear();
                         f.CampoDevuelto = Titulo;
                     },
                     [&] {
                         f.CheckBoxes = checks;
                         f.ListView1.SetCheckboxes(checks);
                         f.CmdTodos.SetVisible(checks);
                     },
                     [&] { f.CmbSearch(0).SetWidth(f.ListView1.Width()); },
                     [&] {
                         f.ListView1.ColumnHeadersClear();
                         f.ListView1.ColumnHeadersAdd(-1, QString(), Titulo, f.ListView1.Width());
                     },
                 },
                 vb::ignoreErrors);
    return f;
}

// 120 twips a character, never wider than the screen.
void MuestraDialogo(Lib_FrmCons3& f, int caracteres) {
    vb::runSteps({
                     [&] {
                         const int ancho = std::min(120 * caracteres, vb::Screen::Width());
                         f.SetWidth(ancho - kMarcoAnchoCons3);
                     },
                     [&] { f.Refresh(); },
                     [&] { f.Show(vb::vbModal); },
                 },
                 vb::ignoreErrors);
}

void Libera(Lib_FrmCons3& f) {
    vb::runSteps({[&] { f.Unload(); }, [&] { gLib_FrmCons3.Release(); }}, vb::ignoreErrors);
}

// Option lists of one row are listed too (a list needs no second option to be a choice).
void LlenaOpciones(Lib_FrmCons3& f, const QStringList& Opc, bool checks, int& caracteres) {
    for (const QString& opcion : Opc) {
        vb::runSteps({[&] {
                         vb::ListItem& item = f.ListView1.ListItemsAdd();
                         if (checks) {
                             item.SetText(opcion.mid(1));
                             if (opcion.startsWith(QLatin1Char('1'))) item.SetChecked(true);
                         } else {
                             item.SetText(opcion);
                         }
                         caracteres = std::max(caracteres, int(opcion.size()));
                     }},
                     vb::ignoreErrors);
    }
}

QString TextoDevuelto(Lib_FrmCons3& f) {
    QString t;
    vb::runSteps({[&] { t = vb::CStr(f.ValorDevuelto); }}, vb::ignoreErrors);
    return t;
}

}  // namespace

QString Lib_ClsCons3::CheckOpciones(const QString& Titulo, const std::shared_ptr<vb::Collection>& CmpsDevueltos,
                                    const QStringList& Opc) {
    (void)CmpsDevueltos;
    Lib_FrmCons3& f = PreparaDialogo(Titulo, true);
    int caracteres = int(Titulo.size());
    LlenaOpciones(f, Opc, true, caracteres);
    MuestraDialogo(f, caracteres);
    Valores = f.Valores;
    Libera(f);
    return QString();
}

QString Lib_ClsCons3::MenuOpciones(const QString& Titulo, const QStringList& Opc) {
    Lib_FrmCons3& f = PreparaDialogo(Titulo, false);
    int caracteres = int(Titulo.size());
    LlenaOpciones(f, Opc, false, caracteres);
    MuestraDialogo(f, caracteres);
    const QString elegido = TextoDevuelto(f);
    Libera(f);
    return elegido;
}

QString Lib_ClsCons3::ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString& Separador) {
    (void)Separador;
    QFile archivo(QueArchivo);
    // The existence check forgives double quotes around the path; the read does not, so both must pass.
    if (!ExisteArchivo(QueArchivo) || !archivo.open(QIODevice::ReadOnly)) {
        ui::MsgBox(
            QStringLiteral("No existe el archivo ") + QueArchivo + QStringLiteral(" que desea consultar consulta "),
            ui::vbOKOnly);
        return QString();
    }
    QString texto = vb::cp1252::decode(archivo.readAll());
    archivo.close();
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lineas = texto.split(QLatin1Char('\n'));
    // The break that ends the last line opens no further line.
    if (!lineas.isEmpty() && lineas.last().isEmpty()) lineas.removeLast();

    // The lines are a menu of their own texts.
    return MenuOpciones(Titulo, lineas);
}
