#pragma once
// Variant of the original language. Empty and Null are distinct from 0 and "".
#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Error.h"
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <variant>

namespace vb {

// VarType codes of the original language.
enum class VarType : int {
    Empty = 0, Null = 1, Integer = 2, Long = 3, Single = 4, Double = 5, Currency = 6, Date = 7,
    String = 8, Object = 9, Error = 10, Boolean = 11, Variant = 12, Decimal = 14, Byte = 17,
    ByteArray = 8209   // vbArray + vbByte: the bytes of binary columns and files
};

class Variant {
public:
    Variant() = default;                                     // Empty
    static Variant null() { Variant v; v.v_ = NullTag{}; return v; }
    static Variant integer(int16_t i) { Variant v; v.v_ = i; return v; }
    static Variant byte(uint8_t b) { Variant v; v.v_ = b; return v; }
    static Variant single(float f) { Variant v; v.v_ = f; return v; }
    static Variant bytes(const QByteArray& b) { Variant v; v.v_ = b; return v; }
    // The Date QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offsetSeconds) makes. Qt allocates for every
    // date carrying an offset, and a list read from the database holds hundreds of thousands: such a date is kept as
    // its instant and offset and made into the QDateTime when its value is asked for.
    static Variant dateAtOffset(qint64 msecsSinceEpoch, int offsetSeconds) {
        Variant v;
        v.v_ = OffsetDate{msecsSinceEpoch, offsetSeconds};
        return v;
    }

    Variant(bool b) : v_(b) {}
    Variant(int32_t l) : v_(l) {}                            // Long
    // The other integer types of C++: short as Integer; the wider ones (int64, qsizetype, size_t, unsigned) as
    // Long, error 6 when the value does not fit. Smaller types promote to Long as before.
    template <typename T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, int32_t> &&
                 !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char32_t> &&
                 (std::is_same_v<T, short> || sizeof(T) >= sizeof(int32_t)))
    Variant(T i) {
        if constexpr (std::is_same_v<T, short>) {
            v_ = int16_t(i);
        } else {
            if (!std::in_range<int32_t>(i)) raise(err::Overflow);
            v_ = int32_t(i);
        }
    }
    Variant(double d) : v_(d) {}
    Variant(Currency c) : v_(c) {}
    Variant(Decimal d) : v_(d) {}
    Variant(const QDateTime& d) : v_(d) {}                   // Date
    Variant(const QDate& d) : v_(QDateTime(d, QTime(0, 0))) {}
    Variant(const QString& s) : v_(s) {}
    Variant(const char* s) : v_(QString::fromUtf8(s)) {}
    Variant(const char16_t* s) : v_(QString::fromUtf16(s)) {}

    VarType type() const;
    bool isEmpty() const { return std::holds_alternative<std::monostate>(v_); }
    bool isNull() const { return std::holds_alternative<NullTag>(v_); }
    bool isString() const { return std::holds_alternative<QString>(v_); }
    bool isDate() const { return std::holds_alternative<QDateTime>(v_) || std::holds_alternative<OffsetDate>(v_); }
    bool isBoolean() const { return std::holds_alternative<bool>(v_); }
    bool isBytes() const { return std::holds_alternative<QByteArray>(v_); }
    // Integer, Long, Single, Double, Currency, Decimal, Byte (not Boolean, not Date).
    bool isNumber() const;

    // Stored values, no conversion; the caller checks type() first.
    bool boolValue() const { return std::get<bool>(v_); }
    int16_t integerValue() const { return std::get<int16_t>(v_); }
    int32_t longValue() const { return std::get<int32_t>(v_); }
    uint8_t byteValue() const { return std::get<uint8_t>(v_); }
    float singleValue() const { return std::get<float>(v_); }
    double doubleValue() const { return std::get<double>(v_); }
    Currency currencyValue() const { return std::get<Currency>(v_); }
    Decimal decimalValue() const { return std::get<Decimal>(v_); }
    QDateTime dateValue() const {
        if (const auto* d = std::get_if<OffsetDate>(&v_))
            return QDateTime::fromMSecsSinceEpoch(d->msecs, Qt::OffsetFromUTC, d->offset);
        return std::get<QDateTime>(v_);
    }
    const QString& stringValue() const { return std::get<QString>(v_); }
    const QByteArray& bytesValue() const { return std::get<QByteArray>(v_); }

private:
    struct NullTag {
        bool operator==(const NullTag&) const = default;
    };
    struct OffsetDate {
        qint64 msecs;
        int offset;
    };
    std::variant<std::monostate, NullTag, int16_t, int32_t, float, double, Currency, QDateTime, QString, bool, Decimal,
                 uint8_t, QByteArray, OffsetDate>
        v_;
};

}  // namespace vb
