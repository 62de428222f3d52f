/*
 * Gives access to the columns and the current row of a recordset through light handles: a Field is
 * a shared pointer to the recordset's data plus a column index. Reads go to the row through
 * RecordsetData::value, and writes are converted to the column's type and kept in an edit buffer
 * beside the stored rows. The chunk methods are built on Value and setValue, so they follow the
 * same edit rules. The handles share one state, so an edit begun through one Field is continued by
 * the others.
 */
#include "platform/ado/Field.h"

#include "platform/ado/Internals.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

namespace ado {

namespace {

bool isText(int t) {
    return t == adBSTR || t == adChar || t == adWChar || t == adVarChar || t == adLongVarChar || t == adVarWChar ||
           t == adLongVarWChar || t == adGUID;
}

bool isWide(int t) { return t == adBSTR || t == adWChar || t == adVarWChar || t == adLongVarWChar; }

bool isBinary(int t) { return t == adBinary || t == adVarBinary || t == adLongVarBinary; }

// The bytes a binary field takes: a byte array as it is; a text as its UTF-16 bytes, as the language turns a String
// into a Byte() array (and CStr turns them back), not as code-page bytes. Anything else is refused (3421).
QByteArray bytesFor(const vb::Variant& v) {
    if (v.isBytes()) return v.bytesValue();
    if (v.isString()) {
        const QString& s = v.stringValue();
        // Two bytes per UTF-16 unit, without a terminator: a text of 3 units gives 6 bytes.
        return QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * qsizetype(sizeof(char16_t)));
    }
    ado::raise(err::WrongType);
}

// The value as the field's type holds it, as ADO converts on assignment.
vb::Variant coerce(const vb::Variant& v, int adoType) {
    // Empty is stored as Null too, and neither reaches the conversions below.
    if (v.isNull() || v.isEmpty()) return vb::Variant::null();
    try {
        switch (adoType) {
        case adSmallInt: case adTinyInt: return vb::Variant::integer(vb::CInt(v));
        case adInteger: return vb::Variant(vb::CLng(v));
        case adUnsignedTinyInt: return vb::Variant::byte(vb::CByte(v));
        case adSingle: return vb::Variant::single(vb::CSng(v));
        case adDouble: return vb::Variant(vb::CDbl(v));
        case adCurrency: return vb::Variant(vb::CCur(v));
        case adBigInt: case adDecimal: case adNumeric: return vb::Variant(vb::CDec(v));
        case adBoolean: return vb::Variant(vb::CBool(v));
        case adDate: case adDBDate: case adDBTime: case adDBTimeStamp: return vb::Variant(vb::CDate(v));
        case adBinary: case adVarBinary: case adLongVarBinary: return vb::Variant::bytes(bytesFor(v));
        // Text types turn a value that is not a String into one; a String, or a value for a type
        // not listed here, passes through unchanged.
        default: return isText(adoType) && !v.isString() ? vb::Variant(vb::CStr(v)) : v;
        }
    } catch (const vb::Error&) {
        // Whatever error a conversion raises, overflow or mismatch, the caller sees the one ADO
        // error.
        ado::raise(err::WrongType);
    }
}

}  // namespace

int Fields::Count() const { return d_->state == adStateOpen ? int(d_->columns.size()) : 0; }

Field Fields::Item(int index) const {
    if (index < 0 || index >= Count()) ado::raise(err::ItemNotFound);
    return Field(d_, index);
}

Field Fields::Item(const QString& name) const { return Field(d_, d_->fieldIndex(name)); }

namespace {
const tsql::Column& columnOf(const detail::RecordsetData& d, int index) {
    // Tested at each use, since a Field holds only an index: the recordset may have been closed,
    // or have fewer columns, since the handle was made.
    if (d.state != adStateOpen || index >= d.columns.size()) ado::raise(err::ItemNotFound);
    return d.columns[index];
}
}  // namespace

QString Field::Name() const { return columnOf(*d_, index_).name; }
int Field::Type() const { return columnOf(*d_, index_).adoType; }
int Field::DefinedSize() const { return columnOf(*d_, index_).definedSize; }
int Field::Precision() const { return columnOf(*d_, index_).precision; }
int Field::NumericScale() const { return columnOf(*d_, index_).numericScale; }
bool Field::Nullable() const { return columnOf(*d_, index_).nullable; }
QString Field::BaseTable() const {
    // Must come before the column is read, because the guess may fill in its baseTable.
    d_->guessTables();
    return columnOf(*d_, index_).baseTable;
}

vb::Variant Field::Value() const {
    // Called for its check alone: a closed recordset or a stale index raises before the row is
    // touched.
    columnOf(*d_, index_);
    return d_->value(index_);
}

void Field::setValue(const vb::Variant& v) {
    const tsql::Column& c = columnOf(*d_, index_);
    if (d_->lockType == adLockReadOnly) ado::raise(err::NotUpdatable);
    // Converted before any edit begins, so a refused value leaves the recordset as it was.
    const vb::Variant stored = coerce(v, c.adoType);
    // The first assignment copies the current row into the buffer and marks no column as changed.
    // Later ones, and those to a row being added, find an edit mode already set and go straight to
    // the buffer.
    if (d_->editMode == adEditNone) {
        d_->requireCurrent();
        d_->buffer = d_->rows[d_->pos];
        d_->changed = QList<bool>(d_->columns.size(), false);
        d_->editMode = adEditInProgress;
    }
    d_->buffer[index_] = stored;
    d_->changed[index_] = true;
}

vb::Variant Field::OriginalValue() const {
    columnOf(*d_, index_);
    // A row being added has no stored version to go back to.
    if (d_->editMode == adEditAdd) return vb::Variant::null();
    d_->requireCurrent();
    return d_->rows[d_->pos][index_];
}

int Field::ActualSize() const {
    const tsql::Column& c = columnOf(*d_, index_);
    const vb::Variant v = d_->value(index_);
    if (v.isNull() || v.isEmpty()) return 0;
    // Wide types count two bytes per character: "abc" gives 6 in an adVarWChar field and 3 in an
    // adVarChar one.
    if (v.isString()) return int(v.stringValue().size()) * (isWide(c.adoType) ? 2 : 1);
    if (v.isBytes()) return int(v.bytesValue().size());
    return c.definedSize;
}

// Joins the piece to the whole present value and stores the result through setValue, so the first
// call begins an edit like any assignment. Null and Empty count as nothing on either side.
void Field::AppendChunk(const vb::Variant& piece) {
    const vb::Variant current = Value();
    if (isBinary(Type())) {
        const auto bytes = [](const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QByteArray() : bytesFor(v); };
        setValue(vb::Variant::bytes(bytes(current) + bytes(piece)));
        return;
    }
    const QString before = current.isNull() || current.isEmpty() ? QString() : vb::CStr(current);
    const QString add = piece.isNull() || piece.isEmpty() ? QString() : vb::CStr(piece);
    setValue(vb::Variant(before + add));
}

vb::Variant Field::GetChunk(int length) {
    const vb::Variant v = Value();
    if (v.isNull() || v.isEmpty()) return vb::Variant::null();
    // Each column has its own read position; the list is made anew, all zeros, when its length
    // does not match the columns.
    if (d_->chunkOffset.size() != d_->columns.size()) d_->chunkOffset = QList<qsizetype>(d_->columns.size(), 0);
    qsizetype& offset = d_->chunkOffset[index_];
    if (v.isBytes()) {   // a binary field gives its bytes, `length` at a time
        const QByteArray& all = v.bytesValue();
        // Null marks the end: "ABCDE" read by 2 gives "AB", "CD", "E" and then Null. An empty
        // value gives Null at once.
        if (offset >= all.size()) return vb::Variant::null();
        const QByteArray piece = all.mid(offset, std::max(0, length));
        offset += piece.size();
        return vb::Variant::bytes(piece);
    }
    const QString text = vb::CStr(v);
    if (offset >= text.size()) return vb::Variant::null();
    const QString piece = text.mid(offset, std::max(0, length));
    offset += piece.size();
    return vb::Variant(piece);
}

}  // namespace ado
