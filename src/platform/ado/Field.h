#pragma once
// A recordset's fields: by case-insensitive name or by index from 0, with ADO's type codes and sizes.
#include "platform/vb/Variant.h"

#include <QString>
#include <memory>

namespace ado {

namespace detail {
struct RecordsetData;
}

class Field {
public:
    QString Name() const;
    int Type() const;            // ADO data type code (3 integer, 6 currency, 135 date and time, 200 varchar, ...)
    int DefinedSize() const;     // characters for texts, bytes for fixed-size types
    int Precision() const;
    int NumericScale() const;
    bool Nullable() const;
    QString BaseTable() const;   // the table the field is read from; empty for a computed field

    // The value in the current row (in the row being edited, while there is one); 3021 when there is no current row.
    vb::Variant Value() const;
    // Stores a value converted to the field's type (3421 when it cannot be); begins an edit of the current row.
    void setValue(const vb::Variant& v);
    vb::Variant OriginalValue() const;   // as read, before the pending edit
    int ActualSize() const;              // characters of a text, bytes of a fixed-size value, 0 for Null

    // Long values piece by piece: AppendChunk adds to the value, GetChunk reads the next `length` characters (bytes
    // of a binary field, whose values are byte arrays; a text given to one is taken as its UTF-16 bytes).
    void AppendChunk(const vb::Variant& piece);
    vb::Variant GetChunk(int length);

private:
    friend class Fields;
    friend class Recordset;
    Field(std::shared_ptr<detail::RecordsetData> d, int index) : d_(std::move(d)), index_(index) {}
    std::shared_ptr<detail::RecordsetData> d_;
    int index_;
};

class Fields {
public:
    int Count() const;
    // 3265 when there is no such field.
    Field Item(int index) const;
    Field Item(const QString& name) const;
    Field operator[](int index) const { return Item(index); }
    Field operator[](const QString& name) const { return Item(name); }

private:
    friend class Recordset;
    explicit Fields(std::shared_ptr<detail::RecordsetData> d) : d_(std::move(d)) {}
    std::shared_ptr<detail::RecordsetData> d_;
};

}  // namespace ado
