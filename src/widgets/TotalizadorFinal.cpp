/*
 * Folds the values that the grid's last row holds in the named columns into one cell of a new last
 * row, then adds a legend and colour. TotalizadorFinal first builds a list of steps and runs them
 * only at the end; they share the values, the column and the row through local variables. Their
 * order is fixed: the values are read before the row is added, and column and row are known before
 * a cell is written.
 */
#include "widgets/TotalizadorFinal.h"

#include "data/Formatos.h"
#include "platform/controls/FlexGrid.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <QStringList>
#include <vector>

namespace grid {

int IndexColGrid(const QString& Titulo, const vb::FlexGrid& Grid) {
    for (int i = 0; i < Grid.Cols(); ++i)
        if (Grid.TextMatrix(0, i).trimmed().compare(Titulo.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return Grid.Cols();
}

namespace {
QString textoMoneda(const QString& texto) { return vb::CStr(vb::Variant(suite::gUtilTextos().TextoAMoneda(texto))); }
}  // namespace

void TotalizadorFinal(vb::FlexGrid& grid, const VariablesTotal& v, const QString& pCamposTotalizar,
                      const vb::Reporter& report) {
    QStringList nombres;
    QStringList valores;
    int origen = 0, t = 0, r = 0;
    // Names are taken as written: a blank after a comma belongs to the next name.
    const QString lista = v.gCamposSum.isEmpty() ? pCamposTotalizar : v.gCamposSum;
    nombres = lista.isEmpty() ? QStringList{QStringLiteral("Importe")} : lista.split(QLatin1Char(','));
    // Fixed before the row is added: with 10 rows it is 9, and the new row r becomes 10.
    origen = grid.Rows() - 1;
    std::vector<vb::Step> pasos;
    pasos.push_back([&] {
        // Emptied first, so a repeat of this step does not collect the values twice. They come in
        // column order, not in the order of the names: with A left of B, "B,A" and "-" still give
        // A - B.
        valores.clear();
        for (int c = 0; c < grid.Cols(); ++c)
            for (const QString& n : nombres)
                if (grid.TextMatrix(0, c).compare(n, Qt::CaseInsensitive) == 0)
                    valores.append(textoMoneda(grid.TextMatrix(origen, c)));
    });
    pasos.push_back([&] {
        if (v.gColorTot == 0) v.gColorTot = 0xFFFF00;
        if (v.gOperacion.isEmpty()) v.gOperacion = QStringLiteral("+");
        if (v.gColumnaTotalF.isEmpty()) v.gColumnaTotalF = grid.TextMatrix(0, 2);
    });
    pasos.push_back([&] { t = IndexColGrid(v.gColumnaTotalF, grid); });
    pasos.push_back([&] { grid.SetRows(grid.Rows() + 1); });
    pasos.push_back([&] { r = grid.Rows() - 1; });
    pasos.push_back([&] {
        grid.SetRow(r);
        grid.SetCol(t);
    });
    pasos.push_back([&] { grid.SetCellBackColor(v.gColorTot); });
    // One step per value, so a failing one (a division by 0) can be passed over and the cell keeps its value.
    // With no column named there is no value: the cell stays empty.
    for (int i = 0; i < nombres.size() * grid.Cols(); ++i) {
        // The values are not read yet when the steps are queued, so there is one for each pair of
        // name and column, the most that can match; 2 names and 6 columns give 12, and those past
        // the last value do nothing. The index is copied because the loop has ended when they run.
        pasos.push_back([&, i] {
            if (i >= valores.size()) return;
            // The running total lives in the cell itself. The first value finds it empty and is
            // stored as it is, so 100, 30 and 20 with "-" give 70 and then 50.
            const QString celda = grid.TextMatrix(r, t);
            const vb::Currency valor = suite::gUtilTextos().TextoAMoneda(valores[i]);
            if (celda.isEmpty()) {
                grid.SetTextMatrix(r, t, vb::CStr(vb::Variant(valor)));
                return;
            }
            const vb::Currency actual = suite::gUtilTextos().TextoAMoneda(celda);
            const QString op = v.gOperacion;
            if (op == QLatin1String("+"))
                grid.SetTextMatrix(r, t, vb::CStr(vb::Variant(actual + valor)));
            else if (op == QLatin1String("-"))
                grid.SetTextMatrix(r, t, vb::CStr(vb::Variant(actual - valor)));
            else if (op == QLatin1String("*"))
                grid.SetTextMatrix(r, t, vb::CStr(vb::Variant(actual * valor)));
            else if (op == QLatin1String("/")) {
                if (valor.toDouble() == 0.0) vb::raise(11, QStringLiteral("División por cero"));
                grid.SetTextMatrix(r, t, vb::CStr(vb::Variant(actual.toDouble() / valor.toDouble())));
            }
        });
    }
    pasos.push_back([&] {
        const QString celda = grid.TextMatrix(r, t);
        if (!celda.isEmpty()) grid.SetTextMatrix(r, t, vb::CStr(FmtMoneda(celda, int32_t(-1), false, 0)));
    });
    pasos.push_back([&] {
        if (v.gLeyendaTot.isEmpty()) v.gLeyendaTot = QStringLiteral("Saldo");
    });
    pasos.push_back([&] {
        // The legend goes to the left of the value, or to its right for columns 0 and 1, so column
        // 0 never takes it: 5 gives 4, 1 gives 2, 0 gives 1.
        const int c = (t == 0 || t == 1) ? t + 1 : t - 1;
        grid.SetTextMatrix(r, c, v.gLeyendaTot);
        grid.SetRow(r);
        grid.SetCol(c);
        grid.SetCellBackColor(v.gColorTot);
    });
    pasos.push_back([&] {
        if (!v.gPintarFila) return;
        for (int c = 0; c < grid.Cols(); ++c) {
            grid.SetRow(r);
            grid.SetCol(c);
            grid.SetCellBackColor(v.gColorTot);
        }
    });
    vb::runSteps(pasos, report);
}

}  // namespace grid
