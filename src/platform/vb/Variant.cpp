/*
 * Tells which of the language's types a Variant holds, from the alternative stored in v_, and
 * groups the numeric ones.
 */
#include "platform/vb/Variant.h"

namespace vb {

VarType Variant::type() const {
    // Indexed by v_.index(), so the order must follow the alternatives of v_; Date stands at 7 for
    // QDateTime and at 13 for OffsetDate.
    static constexpr VarType codes[] = {VarType::Empty,     VarType::Null,    VarType::Integer,  VarType::Long,
                                        VarType::Single,    VarType::Double,  VarType::Currency, VarType::Date,
                                        VarType::String,    VarType::Boolean, VarType::Decimal,  VarType::Byte,
                                        VarType::ByteArray, VarType::Date};
    return codes[v_.index()];
}

bool Variant::isNumber() const {
    switch (type()) {
    case VarType::Integer: case VarType::Long: case VarType::Single: case VarType::Double:
    case VarType::Currency: case VarType::Decimal: case VarType::Byte:
        return true;
    default:
        return false;
    }
}

}  // namespace vb
