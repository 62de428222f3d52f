#pragma once
// Helpers the files of the ledger-rules class share (not part of its interface).
#include "data/AvisoError.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Variant.h"

#include <QString>

namespace lbc {

// ADO cursor and lock types the class opens with.
constexpr int kForwardOnly = 0;
constexpr int kDynamic = 2;
constexpr int kReadOnly = 1;
constexpr int kOptimistic = 3;

inline vb::Reporter aviso(const QString& rutina) {
    return [rutina](const vb::Error& e) { return int(AvisoError(e, 18, rutina)); };
}

inline void abre(const QString& sql, ado::Recordset& rs, int cursor = kForwardOnly, int lock = kReadOnly) {
    gDB().AbrirRecordset(sql, rs, nullptr, cursor, lock, -1, true);
}

inline QString texto(const ado::Recordset& rs, const QString& campo) {
    return suite::gUtilTextos().ValorTexto(rs.Fields(campo).Value());
}

// A yes/no column that holds yes; Null is not yes.
inline bool si(const vb::Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsTrue(v); }
inline bool vacio(const vb::Variant& v) { return v.isNull() || v.isEmpty(); }

// The leading number of a text written back in plain digits ("00000123" is "123").
QString Digitos(const QString& texto);

}  // namespace lbc
