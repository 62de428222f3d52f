/*
 * Builds the SQL text that searches and sorts a paged list, and runs the search box that starts a
 * search. BuscarTexto takes the typed text and either paints the matching cells through
 * MarcarEnPagina or turns the text into a condition, which it leaves in `gFiltroBusqueda` before
 * calling `recontar`. The conditions come from CondicionColumna, one per column, and
 * CondicionTodos joins them. The hint stands in the same box as real input, so the handlers
 * compare the text with it to tell the two apart.
 */
#include "widgets/BusquedaGrilla.h"

#include "platform/controls/FlexGrid.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/tsql/Clauses.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Operator.h"
#include "platform/ui/TextBox.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace grid {

const QString kTituloAvisoUsuario = QStringLiteral("Aviso al Usuario");
const QString kHintBusqueda = QStringLiteral("Ingrese el texto a buscar...");
const QString kFechaInvalidaBusqueda = QStringLiteral("Debe Ingresar un Formato de Fecha Válido.");
const QString kBusquedaSinResultados =
    QStringLiteral("No se encontraron registros que coincidan con la búsqueda: se muestran todos.");
const QString kPaginaMenorA1 = QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página.");
const QString kPaginaMayorA2000 =
    QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página.");

QString PromptBusqueda(const QString& campo) {
    return QStringLiteral("Campo seleccionado: ") + campo +
           QStringLiteral("\r\nIngrese el texto que desea buscar para el campo seleccionado: ");
}

QString CaptionPagina(int32_t actual, int32_t ultima) {
    return QStringLiteral("        Página        ") + QString::number(actual) + QStringLiteral(" de ") +
           QString::number(ultima);
}

bool EsColumnaFecha(const QString& columnasFecha, int indice) {
    // The bars on both sides keep field 1 from being found in "|11|".
    return columnasFecha.contains(QLatin1Char('|') + QString::number(indice) + QLatin1Char('|'));
}

std::optional<QString> CondicionColumna(const QString& expresion, bool fecha, const QString& texto) {
    if (fecha) {
        // The date the operator meant, written in the one form every engine reads the same way.
        const auto d = vb::parseRegionalDate(texto.trimmed());
        if (!d) return std::nullopt;
        return QLatin1Char(' ') + expresion + QStringLiteral(" = ") + suite::LiteralFecha(*d, false);
    }
    // The conversion to text lets a number match by a part of it: 12 finds 4125.
    return QStringLiteral(" CONVERT(NVARCHAR,") + expresion + QStringLiteral(") LIKE '%") + suite::TextoLiteral(texto) +
           QStringLiteral("%'");
}

QString CondicionTodos(const QList<ColumnaBusqueda>& columnas, const QString& texto) {
    QString partes;
    for (const ColumnaBusqueda& c : columnas) {
        const auto cond = CondicionColumna(c.expresion, c.fecha, texto);
        // A text that is no date drops just the date columns: with a text column [A] and a date
        // column [B], "abc" gives " ( CONVERT(NVARCHAR,[A]) LIKE '%abc%') ".
        if (!cond) continue;
        if (!partes.isEmpty()) partes += QStringLiteral(" or ");
        partes += *cond;
    }
    // Nothing to search in: no row matches (an empty pair of parentheses would be refused by the server).
    if (partes.isEmpty()) partes = QStringLiteral("1=0");
    return QStringLiteral(" (") + partes + QStringLiteral(") ");
}

QString CondicionTodos(const vb::FlexGrid& grid, const QString& columnasFecha, const Expresion& expresion,
                       const QString& texto) {
    QList<ColumnaBusqueda> columnas;
    // Grid column 0 is no field, so grid column 1 is field 0 in `columnasFecha`.
    for (int i = 1; i < grid.Cols(); ++i)
        columnas.append({expresion(QLatin1Char('[') + grid.TextMatrix(0, i) + QLatin1Char(']')),
                         EsColumnaFecha(columnasFecha, i - 1)});
    return CondicionTodos(columnas, texto);
}

std::optional<QString> CondicionCampo(const QString& campo, int posicion, const QString& columnasFecha,
                                      const Expresion& expresion, const QString& texto) {
    return CondicionColumna(expresion(QLatin1Char('[') + campo + QLatin1Char(']')),
                            EsColumnaFecha(columnasFecha, posicion - 1), texto);
}

int MarcarEnPagina(vb::FlexGrid& grid, const QString& campo, const QString& texto) {
    int marcadas = 0;
    auto marcar = [&](int r, int c) {
        if (!grid.TextMatrix(r, c).contains(texto, Qt::CaseInsensitive)) return;
        // The colour goes to the grid's current cell, so row and column must be set first.
        grid.SetRow(r);
        grid.SetCol(c);
        grid.SetCellBackColor(kColorCoincidencia);
        ++marcadas;
    };
    if (campo.compare(QStringLiteral("Todos"), Qt::CaseInsensitive) == 0) {
        for (int r = 1; r < grid.Rows(); ++r)
            for (int c = 1; c < grid.Cols(); ++c) marcar(r, c);
        return marcadas;
    }
    for (int c = 1; c < grid.Cols(); ++c) {
        if (grid.TextMatrix(0, c).compare(campo, Qt::CaseInsensitive) != 0) continue;
        for (int r = 1; r < grid.Rows(); ++r) marcar(r, c);
        break;
    }
    return marcadas;
}

QString ArmarOrderBy(const QString& orderBy, int16_t ordenSent, int16_t order, const QString& sql,
                     const QString& expresion) {
    // The natural order is the tail of `sql` from its ORDER BY on, with the blank before it kept;
    // a statement without one gives an empty text.
    if (ordenSent == 0) {
        const int p = tsql::Clauses(sql).find("ORDER BY");
        if (p < 0) return QString();
        return p > 0 && sql[p - 1] == QLatin1Char(' ') ? sql.mid(p - 1) : orderBy;
    }
    if (ordenSent != 1 && ordenSent != 2) return orderBy;
    const QString e = expresion;
    const QString d = ordenSent == 1 ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    if (order == 1 || orderBy.trimmed().isEmpty()) return QStringLiteral(" Order by ") + e + d;
    // The column's old entry is taken out before the new one goes to the end: " Order by [A] Asc ,
    // [B] Desc " with [A] now descending gives " Order by  [B] Desc , [A] Desc ". The forms with a
    // comma are tried before the bare ones; otherwise the bare form would match first and leave
    // its comma behind, giving two in a row.
    QString o = orderBy;
    for (const QString& sentido : {QStringLiteral("Asc"), QStringLiteral("Desc")})
        for (const QString& t : {e + QLatin1Char(' ') + sentido + QStringLiteral(" ,"),
                                 QStringLiteral(", ") + e + QLatin1Char(' ') + sentido + QLatin1Char(' '),
                                 QStringLiteral(", ") + e + QLatin1Char(' ') + sentido,
                                 QLatin1Char(' ') + e + QLatin1Char(' ') + sentido + QLatin1Char(' '),
                                 QLatin1Char(' ') + e + QLatin1Char(' ') + sentido})
            o = vb::Replace(o, t, QString(), 1, -1, vb::vbTextCompare);
    // When the sorted column was the only one, just "Order by" is left, and no comma may follow
    // it.
    const bool soloClausula = o.trimmed().compare(QStringLiteral("Order by"), Qt::CaseInsensitive) == 0;
    return o + (soloClausula ? QStringLiteral(" ") : QStringLiteral(", ")) + e + d;
}

TamanoPagina LimitarTamanoPagina(const QString& texto) {
    const double n = vb::Val(texto);
    // Val gives 0 for a text with no leading number, so an empty box also ends at page size 1 with
    // its message. Both limits are tested before CLng, so a number too large for it does not reach
    // the conversion.
    if (n < 1) return {1, kPaginaMenorA1};
    if (n > 2000) return {2000, kPaginaMayorA2000};
    return {vb::CLng(vb::Variant(texto)), QString()};
}

namespace {
constexpr uint32_t kColorHint = 2;  // red 2: practically black, as the hint always had it
// Colours hold red in the low byte: 0x00FFFF is full red and full green, hence yellow.
constexpr uint32_t kAmarillo = 0x00FFFF;
constexpr uint32_t kBlanco = 0xFFFFFF;

bool esHint(const QString& texto) { return texto.compare(kHintBusqueda, Qt::CaseInsensitive) == 0; }
}  // namespace

void BuscarTexto(const ControlesBusqueda& c, int16_t Find, const QString& columnasFecha, const Expresion& expresion,
                 QString& gFiltroBusqueda, const std::function<void()>& recontar) {
    // Cleared first, so that a blank text reaches `recontar` with no condition.
    gFiltroBusqueda.clear();
    QString texto = c.txtBuscar.Text().trimmed();
    // The hint is no text to search for.
    if (texto.isEmpty() || esHint(texto)) texto = ui::InputBox(PromptBusqueda(c.CboFiltroCampo.Text()));
    if (Find == 1) {
        // A cancelled input box searches nothing (an empty text would be found in every cell).
        if (!texto.isEmpty()) MarcarEnPagina(c.grid, c.CboFiltroCampo.Text(), texto);
    } else {
        if (!texto.trimmed().isEmpty()) {
            if (c.CboFiltroCampo.Text().compare(QStringLiteral("Todos"), Qt::CaseInsensitive) != 0) {
                const auto cond = CondicionCampo(c.CboFiltroCampo.Text(), c.CboFiltroCampo.ListIndex(), columnasFecha,
                                                 expresion, texto);
                if (!cond) {
                    ui::MsgBox(kFechaInvalidaBusqueda, ui::vbInformation, kTituloAvisoUsuario);
                    // Returning here leaves the typed text in the box, where it can be corrected;
                    // the other paths put the hint back.
                    return;
                }
                gFiltroBusqueda = *cond;
            } else {
                gFiltroBusqueda = CondicionTodos(c.grid, columnasFecha, expresion, texto);
            }
        }
        recontar();
    }
    c.txtBuscar.SetText(kHintBusqueda);
    c.txtBuscar.SetForeColor(kColorHint);
}

void BuscarCambio(vb::TextBox& txtBuscar) {
    const QString t = txtBuscar.Text();
    txtBuscar.SetForeColor(t.isEmpty() || esHint(t) ? kColorHint : 0);
}

void BuscarEntra(vb::TextBox& txtBuscar) {
    // The hint is taken out on entry, since it would otherwise mix with what is typed.
    if (esHint(txtBuscar.Text())) txtBuscar.SetText(QString());
    txtBuscar.SetBackColor(kAmarillo);
    txtBuscar.SetForeColor(0);
}

void BuscarSale(vb::TextBox& txtBuscar) { txtBuscar.SetBackColor(kBlanco); }

}  // namespace grid
