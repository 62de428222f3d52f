/*
 * Runs the read-filter dialog, from filling its field lists to handing back the finished SELECT.
 * ArmarFiltroLectura loads the lists from an open recordset, shows the form modally and then
 * builds the statement from the controls, which therefore must outlive the Show. Meanwhile the
 * buttons add conditions to the criteria box, and OK closes the form only once the criteria and
 * the statement raise no objection. How the dialog ended travels in the global gFiltroCancelado:
 * it is cleared before the Show and set by the cancel button or the close box.
 */
#include "lookup/Lbf_FindForm.h"

#include "data/DB_Dll.h"
#include "lookup/Lbf_FiltroLectura.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"

namespace {

// The first entry is the one Form_Load preselects, so moving "=" changes the default operator.
const char* const kOperadores[] = {"=", "<>", ">", ">=", "<", "<=", "Like"};

}  // namespace

// The field and operator boxes are pure drop-down lists, so the entry AgregaCondicion splits is
// one that ArmarFiltroLectura put there as table.field. The value box keeps its default style
// because the operator may type a value that is not listed. Ascending order is chosen from the
// start, and the two criteria buttons share one method that differs only in its flag.
Lbf_FindForm::Lbf_FindForm() : vb::Form(QStringLiteral("Lbf_FindForm")) {
    SetCaption(QStringLiteral("Filtros de Lectura"));
    SetBorderStyle(vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(vbStartUpOwner);
    SetWidth(7920);
    SetHeight(4245);

    Frame1.SetCaption(QStringLiteral("Filtros de Lectura"));
    Frame1.Move(120, 60, 5040, 3660);
    lblField.SetCaption(QStringLiteral("Nombre del campo:"));
    lblField.Move(120, 240, 1500, 255);
    cboField.SetStyle(vb::ComboBox::vbComboDropdownList);
    cboField.Move(1680, 240, 3240, 315);
    cboField.SetDroppedWidth(300);
    lblOperator.SetCaption(QStringLiteral("Operador:"));
    lblOperator.Move(120, 630, 1500, 255);
    cboOperator.SetStyle(vb::ComboBox::vbComboDropdownList);
    cboOperator.Move(1680, 630, 1215, 315);
    lblValue.SetCaption(QStringLiteral("Valor:"));
    lblValue.Move(120, 1020, 1500, 255);
    cboValue.SetSorted(true);
    cboValue.Move(1680, 1020, 3240, 315);
    cmdAnd.SetCaption(QStringLiteral("A&gregar al criterio"));
    cmdAnd.Move(120, 1440, 1560, 375);
    cmdOr.SetCaption(QStringLiteral("&O por criterio"));
    cmdOr.Move(1740, 1440, 1260, 375);
    cmdGetValues.SetCaption(QStringLiteral("&Lista de posibles valores"));
    cmdGetValues.Move(3060, 1440, 1860, 375);
    lblCriteria.SetCaption(QStringLiteral("Sentencia SQL"));
    lblCriteria.SetFontBold(true);
    lblCriteria.Move(120, 1920, 1500, 255);
    txtCriteria.SetMultiLine(true);
    txtCriteria.SetScrollBars(2);
    txtCriteria.Move(120, 2190, 4800, 1350);

    Frame2.SetCaption(QStringLiteral("ORDEN DE LECTURA"));
    Frame2.Move(5280, 60, 2520, 3180);
    OptAscendente.SetCaption(QStringLiteral("A&scendente"));
    OptAscendente.Move(120, 240, 2280, 255);
    OptAscendente.SetValue(true);
    OptDescendente.SetCaption(QStringLiteral("&Descendente"));
    OptDescendente.Move(120, 540, 2280, 255);
    lstFields.Move(120, 870, 2280, 2160);

    cmdOK.SetCaption(QStringLiteral("&Aceptar"));
    cmdOK.SetDefault(true);
    cmdOK.Move(5280, 3300, 1215, 375);
    cmdCancel.SetCaption(QStringLiteral("&Cancelar"));
    cmdCancel.SetCancel(true);
    cmdCancel.Move(6585, 3300, 1215, 375);

    On(cboField, &vb::Events::Click, &Lbf_FindForm::cboField_Click);
    On(cmdAnd, &vb::Events::Click, [this] { AgregaCondicion(false); });
    On(cmdOr, &vb::Events::Click, [this] { AgregaCondicion(true); });
    On(cmdGetValues, &vb::Events::Click, &Lbf_FindForm::cmdGetValues_Click);
    On(txtCriteria, &vb::TextBox::Change, &Lbf_FindForm::txtCriteria_Change);
    On(cmdOK, &vb::Events::Click, &Lbf_FindForm::cmdOK_Click);
    On(cmdCancel, &vb::Events::Click, &Lbf_FindForm::cmdCancel_Click);
}

void Lbf_FindForm::Form_Load() {
    // OK is disabled here explicitly, since setting an empty text over an empty box need not raise
    // the Change event that otherwise governs it.
    cmdOK.SetEnabled(false);
    txtCriteria.SetText(QString());
    for (const char* op : kOperadores) cboOperator.AddItem(QString::fromLatin1(op));
    cboOperator.SetListIndex(0);
}

// The window's close box counts as a cancel: the caller then keeps its statement.
void Lbf_FindForm::Form_Unload(bool& Cancel) {
    // Refusing the unload keeps the form and its controls for ArmarFiltroLectura, which still
    // holds a reference to it; hiding it is enough to end the modal Show.
    Cancel = true;
    gFiltroCancelado = true;
    Hide();
}

// Listed values belong to the field they were read from, so choosing a field empties both the list
// and the text.
void Lbf_FindForm::cboField_Click() {
    cboValue.Clear();
    cboValue.SetText(QString());
}

void Lbf_FindForm::AgregaCondicion(bool o) {
    const QString entrada = cboField.Text();
    if (entrada.isEmpty()) return;
    // The brackets come off only for looking up the type; the condition itself uses the entry as
    // listed. For Clientes.Nombre the table is Clientes and the field Nombre.
    const int punto = int(entrada.indexOf(QLatin1Char('.')));
    const QString tabla = gDB().StripBrackets(entrada.left(punto));
    const QString campo = gDB().StripBrackets(entrada.mid(punto + 1));
    // A type that cannot be read writes the value as typed.
    int tipo = 0;
    ado::Recordset rs;
    // Opening, reading the type and closing are separate steps, so that a failure in one of the
    // first two does not skip the close. The type then stays 0.
    vb::runSteps({[&] { gDB().AbrirRecordset(tabla, rs, nullptr, 0, 4); }, [&] { tipo = rs.Fields(campo).Type(); },
                  [&] { gDB().CierraRecordset(rs); }},
                 vb::ignoreErrors);
    txtCriteria.SetText(
        AgregaCondicionFiltro(txtCriteria.Text(), entrada, cboOperator.Text(), cboValue.Text(), tipo, o));
    cboField.SetFocus();
}

void Lbf_FindForm::cmdGetValues_Click() {
    const QString entrada = cboField.Text();
    ado::Recordset rs;
    const int errores =
        vb::runSteps({[&] { gDB().AbrirRecordset(SentenciaValoresCampoFiltro(entrada), rs, nullptr, 2, 3); },
                      [&] {
                          // A null is tested before CStr, which cannot convert one, and blank
                          // values are left out of the list. As the box is sorted, the entry
                          // offered afterwards by List(0) is the first in sort order, not the
                          // first row read.
                          for (; !rs.Eof(); rs.MoveNext()) {
                              const vb::Variant v = rs.Fields(0).Value();
                              if (!v.isNull() && !vb::CStr(v).trimmed().isEmpty()) cboValue.AddItem(vb::CStr(v));
                          }
                      },
                      [&] { gDB().CierraRecordset(rs); },
                      [&] { cboValue.SetText(cboValue.ListCount() > 0 ? cboValue.List(0) : QString()); },
                      [&] { cboValue.SetFocus(); }},
                     vb::ignoreErrors);
    // After any failed step the text is cleared, so a value from an incomplete read is not left
    // proposed.
    if (errores > 0) cboValue.SetText(QString());
}

void Lbf_FindForm::txtCriteria_Change() { cmdOK.SetEnabled(!txtCriteria.Text().trimmed().isEmpty()); }

// The criteria text is the operator's own SQL: it may only ever filter the one SELECT built around it.
void Lbf_FindForm::cmdOK_Click() {
    // The text check comes first because it needs no connection, and the database is asked only
    // when it passes. An objection leaves the dialog open with the text intact for correction. On
    // success the form is just hidden: gFiltroCancelado is already false from before the Show.
    QString objecion = ObjecionCriterioFiltro(txtCriteria.Text());
    // Words alone can make a second statement ("1=1 DELETE FROM ..."): the database itself tells.
    if (objecion.isEmpty()) objecion = ObjecionSentenciaFiltro(Sentencia());
    if (!objecion.isEmpty()) {
        ui::MsgBox(objecion, ui::vbExclamation, QStringLiteral("Filtros de Lectura"));
        txtCriteria.SetFocus();
        return;
    }
    Hide();
}

QString Lbf_FindForm::Sentencia() {
    // With no field selected the order is empty, and the statement gets no ORDER BY. OK checks the
    // result of this method and ArmarFiltroLectura calls it again after the dialog closes, so it
    // must depend on nothing but the controls and the two stored names.
    const QString orden = lstFields.ListIndex() >= 0 ? lstFields.List(lstFields.ListIndex()) : QString();
    return SentenciaFiltroLectura(columnas_, tabla_, txtCriteria.Text(), orden, !OptAscendente.Value());
}

void Lbf_FindForm::cmdCancel_Click() {
    gFiltroCancelado = true;
    Hide();
}

void ArmarFiltroLectura(QString& sentencia, const QString& tabla, ado::Recordset& rs, const QString& columnas) {
    Lbf_FindForm& f = gLbf_FindForm.Get();
    f.lstFields.Clear();
    f.cboField.Clear();
    const int n = rs.Fields().Count();
    for (int i = 0; i < n; ++i) {
        const QString nombre = rs.Fields(i).Name();
        f.lstFields.AddItem(nombre);
        // The criteria need the field qualified by its table, while the order list keeps the bare
        // name that goes into ORDER BY.
        f.cboField.AddItem(tabla + QLatin1Char('.') + nombre);
    }
    if (n > 0) {
        f.cboField.SetListIndex(0);
        f.lstFields.SetListIndex(0);
    }
    f.tabla_ = tabla;
    f.columnas_ = columnas.isEmpty() ? QStringLiteral("*") : columnas;
    // Cleared on each run, as a cancel of an earlier dialog would otherwise discard this one's
    // result.
    gFiltroCancelado = false;
    f.Show(vb::vbModal);
    // The statement is read from the controls, so this has to come before the Release.
    if (!gFiltroCancelado) sentencia = f.Sentencia();
    gLbf_FindForm.Release();
}
