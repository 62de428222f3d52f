#pragma once
// Journal-entry numbers (within month, fiscal period and subdiary) and the operative date range.
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

// True when the date lies between FECHAOPERDESDE and FECHAOPERHASTA, both inclusive (time of day counts). A
// setting that is no date is announced on every call and leaves its bound at 30/12/1899.
bool FechaOperativaValida(const QDateTime& Fecha);

// The subdiary in which vouchers of the type are posted, as stored; four blanks when the type has none or its
// subdiary does not exist.
QString ObtieneTipoRegCont(const QString& TC);

// The next entry number of the month, fiscal period and subdiary (an Empty or blank TipoReg is the blank
// subdiary): past every number of the journal lines and, when the first candidate is taken there, of the
// cost-centre lines. Read, not reserved: a second workstation may read the same number, and the unique entry
// index refuses the second save. Nothing when the operator left after an error: the caller must not save then.
std::optional<int32_t> ProximoNumeroAsiento(const vb::Variant& MesOperativo, const vb::Variant& Periodo,
                                            const vb::Variant& TipoReg = vb::Variant());
