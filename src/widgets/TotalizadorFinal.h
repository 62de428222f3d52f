#pragma once
// The grid's final total row: the page totals of some columns combined by one operator into a new last row, with
// a legend beside the value. The public variables of the control steer it; the defaults it takes are written
// back into them, so a host reads the values actually used.
#include "platform/vb/StepRunner.h"

#include <QString>
#include <cstdint>

namespace vb {
class FlexGrid;
}

namespace grid {

// The public variables of the control that the row reads and completes.
struct VariablesTotal {
    QString& gCamposSum;      // names joined by ","; "" takes pCamposTotalizar, then "Importe"
    QString& gOperacion;      // "+", "-", "*", "/"; "" is "+"
    QString& gColumnaTotalF;  // header of the value's column; "" is the header of column 2
    QString& gLeyendaTot;     // "" is "Saldo"
    uint32_t& gColorTot;      // 0 is cyan (0xFFFF00)
    bool& gPintarFila;
};

// Index of the first column whose header, trimmed, is `Titulo` trimmed (case ignored); Cols when none is.
int IndexColGrid(const QString& Titulo, const vb::FlexGrid& Grid);

// Appends the row to `grid`, reading the totals from the row that is last when it starts. Each step reports its
// failure through `report` (4 again, 5 the next step, anything else leaves with the grid as changed so far).
void TotalizadorFinal(vb::FlexGrid& grid, const VariablesTotal& v, const QString& pCamposTotalizar,
                      const vb::Reporter& report);

}  // namespace grid
