/*
 * Moves the custom columns of a recordset's current row into a two-column grid and back.
 * CargarPersonalizados builds one row per column, EditarCelda and ConfirmarEdicion carry a cell's
 * text to and from the floating box, and GrabarPersonalizados writes the rows into the recordset.
 * Column 0 of a row is the link: the checks, the length and the write find their recordset column
 * by that name. Between loading and saving the edited values live in the grid alone, so text still
 * in the box does not count until ConfirmarEdicion has run.
 */
#include "fleet/Trans.h"

#include "data/DB_Dll.h"
#include "platform/ado/Constants.h"
#include "platform/ado/Field.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/suite/UtilControles.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Operator.h"
#include "platform/ui/TextBox.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <vector>

namespace Trans {

namespace {

constexpr int kAnchoCampo = 2000;
constexpr int kAnchoValor = 4000;

// The routine's name is captured by value, since the reporter is called after the argument that
// named it may be gone.
vb::Reporter reportaA(const QString& rutina) {
    return [rutina](const vb::Error& e) { return suite::gUtilTextos().ManejaError(e, rutina); };
}

// The index of the recordset's column of that name (trimmed, case ignored); -1 when none.
int indiceColumna(ado::Recordset& rs, const QString& nombre) {
    const QString buscado = nombre.trimmed();
    // An empty name would match a column that has no name, so it is turned away first.
    if (buscado.isEmpty()) return -1;
    const ado::Fields campos = rs.Fields();
    for (int i = 0; i < campos.Count(); ++i)
        if (campos.Item(i).Name().trimmed().compare(buscado, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

}  // namespace

// The name is tested as given, not trimmed: "p_color" passes, "PATENTE" does not, as its first two
// letters are "PA".
bool EsCampoPersonalizado(const QString& nombre) {
    return nombre.left(2).compare(QLatin1String("P_"), Qt::CaseInsensitive) == 0;
}

bool ExisteCampoPersonalizado(ado::Recordset& rs, const QString& nombre) {
    try {
        const int i = indiceColumna(rs, nombre);
        return i >= 0 && EsCampoPersonalizado(rs.Fields().Item(i).Name().trimmed());
    } catch (const vb::Error&) {
        // A recordset that cannot be read counts as having no such column, so GrabarPersonalizados
        // refuses the row instead of writing it.
        return false;
    }
}

bool EsColumnaNumerica(ado::Recordset& rs, const QString& nombre) {
    try {
        const int i = indiceColumna(rs, nombre);
        if (i < 0) return false;
        const vb::Variant tipo(rs.Fields().Item(i).Type());
        return gDB().ADONumeric(tipo) || gDB().ADOCurrency(tipo);
    } catch (const vb::Error&) {
        return false;
    }
}

void CargarPersonalizados(vb::FlexGrid& grilla, ado::Recordset& rs) {
    std::vector<vb::Step> pasos;
    pasos.push_back([&] { grilla.SetRows(1); });
    pasos.push_back([&] {
        grilla.SetTextMatrix(0, 0, QStringLiteral("Campo"));
        grilla.SetTextMatrix(0, 1, QStringLiteral("Valor"));
    });
    int columnas = 0;
    pasos.push_back([&] { columnas = rs.Fields().Count(); });
    // The per-column steps are made once the count is known, so a retried or skipped step is one column only.
    if (vb::runSteps(pasos, reportaA(QStringLiteral("CargarPersonalizados"))) != 0) return;
    std::vector<vb::Step> resto;
    for (int i = 0; i < columnas; ++i) {
        // The index is copied because the steps run after the loop has ended, when a reference to
        // it would dangle.
        resto.push_back([&, i] {
            const ado::Field campo = rs.Fields().Item(i);
            if (!EsCampoPersonalizado(campo.Name())) return;
            const int fila = grilla.Rows();
            grilla.SetRows(fila + 1);
            grilla.SetTextMatrix(fila, 0, campo.Name().trimmed());
            // Without a current row the column is still listed, with an empty value, so that one
            // can be typed for it.
            if (!rs.Bof() && !rs.Eof())
                grilla.SetTextMatrix(fila, 1, suite::gUtilTextos().ValorTexto(campo.Value()).trimmed());
        });
    }
    resto.push_back([&] {
        grilla.SetColWidth(0, kAnchoCampo);
        grilla.SetColWidth(1, kAnchoValor);
    });
    resto.push_back([&] {
        // A row can be fixed only while another stands below it, so a grid left with its header
        // alone is not touched.
        if (grilla.Rows() > 1) {
            grilla.SetFixedRows(1);
            // A grid rebuilt from the header row alone would leave the current cell on a header.
            if (grilla.Row() < 1) grilla.SetRow(1);
        }
    });
    vb::runSteps(resto, reportaA(QStringLiteral("CargarPersonalizados")));
}

void GrabarPersonalizados(vb::FlexGrid& grilla, ado::Recordset& rs) {
    if (grilla.Rows() <= 1) return;
    std::vector<vb::Step> pasos;
    for (int fila = 1; fila < grilla.Rows(); ++fila) {
        pasos.push_back([&, fila] {
            const QString nombre = grilla.TextMatrix(fila, 0).trimmed();
            // Column 0 names the column written: only the record's own custom columns may be, never another.
            if (!ExisteCampoPersonalizado(rs, nombre))
                vb::raise(vb::err::ItemNotFound,
                          QStringLiteral("El campo personalizado \"%1\" no existe en el registro").arg(nombre));
            ado::Field campo = rs.Fields().Item(nombre);
            const QString valor = suite::gUtilTextos().ValorTexto(vb::Variant(grilla.TextMatrix(fila, 1)));
            const bool texto = gDB().ADOText(vb::Variant(campo.Type()));
            // Refused here, by name, rather than by the row's update with no field named.
            const auto refusa = [&](int numero, const QString& motivo) {
                vb::raise(numero, QStringLiteral("El campo personalizado \"%1\" %2").arg(nombre, motivo));
            };
            if (texto) {
                // Checked before the length: the count of characters equals the bytes stored only
                // once each character fits the single-byte code page.
                const QString ajenos = vb::cp1252::Unencodable(valor);
                if (!ajenos.isEmpty())
                    refusa(vb::err::InvalidPropertyValue,
                           QStringLiteral("contiene caracteres que no se pueden grabar: ") + ajenos);
                const int largo = LargoPersonalizado(rs, nombre);
                // Trailing spaces do not count: with a length of 5, "ABCDE" followed by two spaces
                // passes and "ABCDEF" is refused.
                if (largo > 0 && vb::RTrim(valor).size() > largo)
                    refusa(vb::err::InvalidPropertyValue,
                           QStringLiteral("admite hasta %1 caracteres").arg(largo));
            }
            try {
                // A blank has no meaning as a number or a date, so those columns get Null; a text
                // column keeps the blank as typed.
                if (valor.trimmed().isEmpty() && !texto)
                    campo.setValue(vb::Variant::null());
                else
                    campo.setValue(vb::Variant(valor));
            } catch (const vb::Error& e) {
                refusa(e.number, QStringLiteral("no admite el valor \"%1\": %2").arg(valor, e.description));
            }
        });
    }
    vb::runSteps(pasos, reportaA(QStringLiteral("GrabarPersonalizados")));
}

int LargoPersonalizado(ado::Recordset& rs, const QString& nombre) {
    try {
        const int i = indiceColumna(rs, nombre);
        if (i < 0) return 0;
        const ado::Field campo = rs.Fields().Item(i);
        // A negative size becomes 0, which callers read as "no limit".
        return gDB().ADOText(vb::Variant(campo.Type())) ? std::max(0, campo.DefinedSize()) : 0;
    } catch (const vb::Error&) {
        return 0;
    }
}

void EditarCelda(vb::FlexGrid& grilla, vb::TextBox& edicion, short keyAscii, ado::Recordset* rs) {
    // The names are the record's columns: only values are edited.
    if (grilla.Col() < 1 || grilla.Row() < grilla.FixedRows()) return;
    // Before the text: the box stops at the column's length as the form's own boxes do.
    if (rs) edicion.SetMaxLength(LargoPersonalizado(*rs, grilla.TextMatrix(grilla.Row(), 0)));
    // A key above 32 replaces the cell's value: 65 opens the box with "A" and the caret after it.
    // A code that turned negative as a short is brought back to its byte, so -31 becomes 225. Keys
    // from 0 to 32, which include the 32 sent by a double click, open the present value with the
    // caret at its end.
    if (keyAscii < 0 || keyAscii > 32) {
        edicion.SetText(QString(vb::Chr(keyAscii & 0xFF)));
        edicion.SetSelStart(1);
    } else {
        edicion.SetText(grilla.TextMatrix(grilla.Row(), grilla.Col()));
        edicion.SetSelStart(1000);
    }
    // Cell positions are relative to the grid, so the grid's own place is added; box and grid must
    // therefore share a container. The focus comes last because a hidden box cannot take it.
    edicion.Move(grilla.Left() + grilla.CellLeft(), grilla.Top() + grilla.CellTop(), grilla.CellWidth(),
                 grilla.CellHeight());
    edicion.widget().raise();
    edicion.SetVisible(true);
    edicion.SetFocus();
}

void EditKeyCode(vb::FlexGrid& grilla, vb::TextBox& edicion, short keyCode, short shift) {
    (void)shift;
    // Giving the focus to a hidden grid fails with 5: that is passed over without a word.
    const vb::Reporter informa = [](const vb::Error& e) {
        if (e.number == vb::err::InvalidProcedureCall) return vb::step::Next;
        return suite::gUtilTextos().ManejaError(e, QStringLiteral("EditKeyCode"));
    };
    if (keyCode == 27) {
        // The box is hidden before the grid gets the focus: ConfirmarEdicion, run by that focus,
        // then finds no visible box and the typed text is dropped.
        vb::runSteps({[&] { edicion.SetVisible(false); }, [&] { grilla.SetFocus(); }}, informa);
        return;
    }
    // Enter, Up and Down commit by giving the grid the focus, then move.
    vb::Step mueve;
    if (keyCode == 13) {
        mueve = [&] {
            // With two columns, Enter on row 1, column 1 is already at the last column and goes to
            // row 2, column 1. On the last row it stays where it is.
            if (grilla.Col() != grilla.Cols() - 1) {
                grilla.SetCol(grilla.Col() + 1);
            } else if (grilla.Row() < grilla.Rows() - 1) {
                grilla.SetRow(grilla.Row() + 1);
                grilla.SetCol(1);
            }
        };
    } else if (keyCode == 38) {
        mueve = [&] {
            if (grilla.Row() > grilla.FixedRows()) grilla.SetRow(grilla.Row() - 1);
        };
    } else if (keyCode == 40) {
        mueve = [&] {
            if (grilla.Row() < grilla.Rows() - 1) grilla.SetRow(grilla.Row() + 1);
        };
    } else {
        return;
    }
    // DoEvents lets the grid's focus event commit the text before the move. ConfirmarEdicion
    // writes to the current cell, so moving first would put the text into the next one.
    vb::runSteps({[&] { grilla.SetFocus(); }, [] { ui::DoEvents(); }, mueve}, informa);
}

// Both focus and cell changes call this, so the visibility test makes the second call do nothing.
void ConfirmarEdicion(vb::FlexGrid& grilla, vb::TextBox& edicion) {
    if (!edicion.Visible()) return;
    grilla.SetTextMatrix(grilla.Row(), grilla.Col(), edicion.Text());
    edicion.SetVisible(false);
}

void SeparadorDecimal(vb::FlexGrid& grilla, vb::TextBox& edicion, ado::Recordset& rs, int& keyAscii) {
    if (grilla.Col() <= 0) return;
    if (keyAscii != ',' && keyAscii != '.') return;
    // Texts such as a colour or a licence keep the character typed.
    if (!EsColumnaNumerica(rs, grilla.TextMatrix(grilla.Row(), 0))) return;
    const QChar decimal = suite::gUtilControles().CaracterDecimal();
    keyAscii = decimal.unicode();
    // The key was converted above, so either separator is caught: with "12,5" in the box and a
    // decimal comma, a typed "." becomes "," and is then cancelled.
    if (edicion.Text().trimmed().contains(decimal)) keyAscii = 0;
}

bool FaltaDatoObligatorio(vb::CtlBase& control) {
    QString tag, texto;
    try {
        tag = control.Tag().trimmed();
        if (auto* caja = dynamic_cast<vb::TextBox*>(&control))
            texto = caja->Text().trimmed();
        else if (auto* combo = dynamic_cast<vb::ComboBox*>(&control))
            texto = combo->Text().trimmed();
    } catch (const vb::Error&) {
    }
    // A tagged control that is neither a text box nor a combo box has no text read, and so counts
    // as empty. If the Tag cannot be read the answer is false.
    return !tag.isEmpty() && texto.isEmpty() && tag.compare(QLatin1String("FmtHora"), Qt::CaseInsensitive) != 0;
}

}  // namespace Trans
