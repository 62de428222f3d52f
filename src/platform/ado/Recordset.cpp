#include "platform/ado/Recordset.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Internals.h"
#include "platform/vb/Error.h"

#include <QRegularExpression>
#include <array>
#include <vector>

namespace ado {

using detail::Outcome;
using detail::RowWrite;

namespace detail {

void RecordsetData::requireOpen() const {
    if (state != adStateOpen) ado::raise(err::ObjectClosed);
}

bool RecordsetData::bof() const {
    return !deleted && editMode != adEditAdd && (rows.isEmpty() || pos < 0);
}

bool RecordsetData::eof() const {
    return !deleted && editMode != adEditAdd && (rows.isEmpty() || pos >= rows.size());
}

void RecordsetData::requireCurrent() const {
    if (deleted || bof() || eof()) ado::raise(err::NoCurrentRecord);
}

namespace {

// Names equal without regard to case. Case-blind comparison goes unit by unit, so names of another length never
// match, and ASCII letters are compared here; only a name beyond ASCII goes to the full comparison. Columns are
// looked up by name for every value a row reads or writes.
bool sameName(const QString& c, const QString& name) {
    const qsizetype n = c.size();
    if (n != name.size()) return false;
    auto plegada = [](char16_t u) { return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u; };
    const QChar* x = c.constData();
    const QChar* y = name.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = x[i].unicode(), b = y[i].unicode();
        if ((a | b) >= 0x80) return c.compare(name, Qt::CaseInsensitive) == 0;
        if (plegada(a) != plegada(b)) return false;
    }
    return true;
}

}  // namespace

namespace {

char16_t foldAscii(char16_t u) { return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u; }

// What names equal without regard to case share: their length and their ASCII letters folded (other units are left
// to the comparison).
uint32_t nameKey(const QString& s) {
    uint32_t h = uint32_t(s.size());
    for (const QChar c : s)
        if (c.unicode() < 0x80) h = h * 31 + foldAscii(c.unicode());
    return h;
}

// The columns of one description, looked up by name through a table made once. A result shares its description
// with the prepared statement it was read from (until one of its columns is typed on its own): every result read
// from that statement finds the table here. The description is held, so its address stays its own.
struct NameIndex {
    QList<tsql::Column> columns;
    struct Slot {
        uint32_t key = 0;
        int column = -1;
    };
    std::vector<Slot> table;   // open addressing, filled in column order: of equal names the first is met first

    explicit NameIndex(const QList<tsql::Column>& described) : columns(described) {
        size_t size = 16;
        while (size < size_t(columns.size()) * 2) size *= 2;
        table.resize(size);
        for (int i = 0; i < columns.size(); ++i) {
            const uint32_t key = nameKey(std::as_const(columns)[i].name);   // read only: the list stays shared
            size_t at = key & (size - 1);
            while (table[at].column >= 0) at = (at + 1) & (size - 1);
            table[at] = {key, i};
        }
    }

    int find(const QString& name) const {
        const uint32_t key = nameKey(name);
        const size_t mask = table.size() - 1;
        for (size_t at = key & mask; table[at].column >= 0; at = (at + 1) & mask)
            if (table[at].key == key && sameName(columns[table[at].column].name, name)) return table[at].column;
        return -1;
    }
};

const NameIndex& nameIndexOf(const QList<tsql::Column>& columns) {
    // Per thread: a connection, and the recordsets read through it, stay on one thread at a time.
    thread_local std::array<std::unique_ptr<NameIndex>, 16> kept;
    thread_local size_t next = 0;
    for (const auto& k : kept)
        if (k && k->columns.constData() == columns.constData() && k->columns.size() == columns.size()) return *k;
    auto& slot = kept[next++ % kept.size()];
    slot = std::make_unique<NameIndex>(columns);
    return *slot;
}

}  // namespace

int RecordsetData::indexOf(const QString& name) const {
    // A description shared with its statement is looked up through its table; one of this result's own, or a
    // short one, column by column.
    if (columns.size() > 8 && !columns.isDetached()) return nameIndexOf(columns).find(name);
    const qsizetype n = name.size();
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.size() == n && sameName(columns[i].name, name)) return i;
    return -1;
}

int RecordsetData::fieldIndex(const QString& name) const {
    const int i = state == adStateOpen ? indexOf(name) : -1;
    if (i < 0) ado::raise(err::ItemNotFound);
    return i;
}

vb::Variant RecordsetData::value(int column) const {
    requireOpen();
    if (editMode != adEditNone) return buffer[column];
    requireCurrent();
    return rows[pos][column];
}

}  // namespace detail

namespace {

bool isLong(int adoType) {
    return adoType == adLongVarChar || adoType == adLongVarWChar || adoType == adLongVarBinary;
}

QString baseColumn(const tsql::Column& c) { return c.baseColumn.isEmpty() ? c.name : c.baseColumn; }

// A bare table name opens the whole table, as ADO's unspecified command type tries.
QString commandText(const QString& source) {
    // A blank between words outside brackets: a statement, not a name (spares the pattern on every statement).
    int depth = 0;
    bool word = false, gap = false;
    for (QChar c : source) {
        if (c == u'[') ++depth;
        else if (c == u']') depth = std::max(0, depth - 1);
        if (depth > 0) continue;
        if (c.isSpace()) gap = word;
        else if (gap) return source;
        else word = true;
    }
    static const QRegularExpression bare(
        QStringLiteral("^\\s*((\\[[^\\]]+\\]|[\\w@#$]+)(\\.(\\[[^\\]]+\\]|[\\w@#$]+))*)\\s*$"),
        QRegularExpression::UseUnicodePropertiesOption);
    const auto m = bare.match(source);
    return m.hasMatch() ? QStringLiteral("SELECT * FROM ") + m.captured(1) : source;
}

// Drivers that do not tell a column's table: a SELECT from one table gives it to every column.
void guessBaseTable(QList<tsql::Column>& columns, const QString& source) {
    for (const tsql::Column& c : std::as_const(columns))   // read only: the engine's columns stay shared
        if (!c.baseTable.isEmpty()) return;
    static const QRegularExpression from(
        QStringLiteral("^\\s*SELECT\\b.*?\\bFROM\\s+((\\[[^\\]]+\\]|[\\w@#$]+)(\\.(\\[[^\\]]+\\]|[\\w@#$]+))*)"
                       "([^,]*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption |
            QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression join(QStringLiteral("\\bJOIN\\b|\\bUNION\\b|\\(\\s*SELECT\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QString text = commandText(source);
    const auto m = from.match(text);
    if (!m.hasMatch() || join.match(text).hasMatch()) return;
    for (tsql::Column& c : columns) {
        c.baseTable = m.captured(1);
        c.baseColumn = c.name;
    }
}

}  // namespace

void detail::RecordsetData::guessTables() {
    if (tablesGuessed) return;
    tablesGuessed = true;
    guessBaseTable(columns, source);
}

namespace {

[[noreturn]] void rowNotFound(detail::ConnectionData& conn) {
    const QString text = QStringLiteral("No se encuentra la fila para actualizarla: sus valores cambiaron desde que "
                                        "se leyó o fue borrada.");
    conn.errors.Append({err::DB_E_ROWNOTFOUND, text, conn.engine->source(), QString(), 0});
    throw vb::Error(err::DB_E_ROWNOTFOUND, text, conn.engine->source());
}

// How the database finds the row: its primary key when the recordset holds it, otherwise all its readable values.
void identify(const detail::RecordsetData& d, RowWrite& w, const QList<vb::Variant>& original) {
    const QStringList pk = d.connection->engine->primaryKey(w.table);
    const auto sameTable = [&](const tsql::Column& c) {
        return c.baseTable.compare(w.table, Qt::CaseInsensitive) == 0;
    };
    for (const QString& k : pk) {
        for (int i = 0; i < d.columns.size(); ++i)
            if (sameTable(d.columns[i]) && baseColumn(d.columns[i]).compare(k, Qt::CaseInsensitive) == 0) {
                w.keyColumns << baseColumn(d.columns[i]);
                w.keyValues << original[i];
                break;
            }
    }
    if (!pk.isEmpty() && w.keyColumns.size() == pk.size()) return;
    w.keyColumns.clear();
    w.keyValues.clear();
    w.wholeRowKey = true;
    for (int i = 0; i < d.columns.size(); ++i)
        if (sameTable(d.columns[i]) && !isLong(d.columns[i].adoType)) {
            w.keyColumns << baseColumn(d.columns[i]);
            w.keyValues << original[i];
        }
    if (w.keyColumns.isEmpty())
        ado::raise(err::NotUpdatable, QStringLiteral("No se puede identificar la fila de %1 a escribir.").arg(w.table));
}

detail::ConnectionData& liveConnection(const detail::RecordsetData& d) {
    if (!d.connection || !d.connection->isOpen()) ado::raise(err::ConnectionInvalid);
    return *d.connection;
}

void requireUpdatable(const detail::RecordsetData& d) {
    d.requireOpen();
    if (d.lockType == adLockReadOnly) ado::raise(err::NotUpdatable);
}

}  // namespace

Recordset::Recordset() : d(std::make_shared<detail::RecordsetData>()) {}

void Recordset::Open(const QString& source, const Connection& activeConnection, int cursorType, int lockType, int) {
    if (d->state == adStateOpen) ado::raise(err::ObjectOpen);
    const auto& conn = activeConnection.d;
    if (!conn || !conn->isOpen()) ado::raise(err::ConnectionInvalid);
    conn->errors.Clear();
    Outcome out = conn->engine->execute(commandText(source));
    conn->take(out);
    if (out.resultSets.isEmpty()) return;   // a statement without rows leaves the recordset closed
    openResult(conn, source, std::move(out.resultSets.front()), cursorType, lockType);
}

void Recordset::openResult(const std::shared_ptr<detail::ConnectionData>& connection, const QString& source,
                           tsql::ResultSet&& result, int cursorType, int lockType) {
    d->connection = connection;
    d->source = source;
    if (!d->cursorLocationSet) d->cursorLocation = connection->cursorLocation;
    if (cursorType >= 0) d->cursorType = cursorType;
    if (lockType > 0) d->lockType = lockType;
    if (d->cursorLocation == adUseClient) d->cursorType = adOpenStatic;   // client cursors are static, as in ADO
    d->columns = std::move(result.columns);
    d->rows = std::move(result.rows);
    d->tablesGuessed = false;
    d->pos = 0;
    d->deleted = false;
    d->editMode = adEditNone;
    d->buffer.clear();
    d->chunkOffset.clear();   // made by the first GetChunk: most recordsets never read in pieces
    d->state = adStateOpen;
}

void Recordset::Close() {
    d->requireOpen();
    if (d->editMode != adEditNone) ado::raise(err::OperationNotAllowed);
    d->state = adStateClosed;
    d->columns.clear();
    d->rows.clear();
    d->pos = -1;
    d->deleted = false;
}

int Recordset::State() const { return d->state; }

bool Recordset::Bof() const {
    d->requireOpen();
    return d->bof();
}

bool Recordset::Eof() const {
    d->requireOpen();
    return d->eof();
}

void Recordset::leaveEdit() {
    if (d->editMode != adEditNone) Update();
    d->chunkOffset.fill(0);
}

void Recordset::MoveFirst() {
    d->requireOpen();
    leaveEdit();
    d->deleted = false;
    d->pos = 0;
}

void Recordset::MoveLast() {
    d->requireOpen();
    leaveEdit();
    d->deleted = false;
    d->pos = int(d->rows.size()) - 1;
}

void Recordset::MoveNext() {
    d->requireOpen();
    leaveEdit();
    if (d->deleted) {   // the row after a deleted one has already taken its place
        d->deleted = false;
        return;
    }
    if (d->eof()) ado::raise(err::NoCurrentRecord);
    ++d->pos;
}

void Recordset::MovePrevious() {
    d->requireOpen();
    leaveEdit();
    if (d->deleted) {
        d->deleted = false;
        --d->pos;
        return;
    }
    if (d->bof()) ado::raise(err::NoCurrentRecord);
    --d->pos;
}

void Recordset::Move(int numRecords) {
    d->requireOpen();
    leaveEdit();
    if (numRecords == 0) return;
    if (d->rows.isEmpty() || (d->bof() && numRecords < 0) || (d->eof() && numRecords > 0))
        ado::raise(err::NoCurrentRecord);
    int target = d->pos + numRecords;
    if (d->deleted && numRecords > 0) --target;   // counted from the deleted row, not the one after it
    d->deleted = false;
    d->pos = std::clamp(target, -1, int(d->rows.size()));
}

int Recordset::AbsolutePosition() const {
    d->requireOpen();
    if (d->editMode == adEditAdd || d->deleted) return adPosUnknown;
    if (d->bof()) return adPosBOF;
    if (d->eof()) return adPosEOF;
    return d->pos + 1;
}

void Recordset::setAbsolutePosition(int position) {
    d->requireOpen();
    if (position < 1 || position > d->rows.size())
        ado::raise(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in "
                                        "conflict with one another."));
    leaveEdit();
    d->deleted = false;
    d->pos = position - 1;
}

int Recordset::RecordCount() const {
    d->requireOpen();
    if (d->cursorLocation == adUseServer && (d->cursorType == adOpenForwardOnly || d->cursorType == adOpenDynamic))
        return -1;
    return int(d->rows.size());
}

ado::Fields Recordset::Fields() const { return ado::Fields(d); }
Field Recordset::Fields(int index) const { return Fields().Item(index); }
Field Recordset::Fields(const QString& name) const { return Field(d, d->fieldIndex(name)); }

void Recordset::AddNew() {
    requireUpdatable(*d);
    leaveEdit();
    d->posBeforeAdd = d->pos;
    d->buffer = QList<vb::Variant>(d->columns.size(), vb::Variant::null());
    d->changed = QList<bool>(d->columns.size(), false);
    d->deleted = false;
    d->editMode = adEditAdd;
}

void Recordset::Update() {
    d->requireOpen();
    if (d->editMode == adEditNone) return;
    requireUpdatable(*d);
    detail::ConnectionData& conn = liveConnection(*d);
    d->guessTables();

    RowWrite w;
    for (int i = 0; i < d->columns.size(); ++i) {
        if (!d->changed[i]) continue;
        const tsql::Column& c = d->columns[i];
        if (c.baseTable.isEmpty())
            ado::raise(err::NotUpdatable,
                       QStringLiteral("El campo %1 no se puede actualizar: no proviene de una tabla.").arg(c.name));
        if (w.table.isEmpty()) w.table = c.baseTable;
        else if (w.table.compare(c.baseTable, Qt::CaseInsensitive) != 0)
            ado::raise(err::NotUpdatable, QStringLiteral("Los cambios de una fila deben ser de una sola tabla."));
        w.columns << baseColumn(c);
        w.values << d->buffer[i];
    }
    if (w.table.isEmpty()) {
        if (d->editMode == adEditInProgress) {   // nothing was changed
            d->editMode = adEditNone;
            d->buffer.clear();
            return;
        }
        for (const tsql::Column& c : d->columns)
            if (!c.baseTable.isEmpty()) {
                w.table = c.baseTable;
                break;
            }
        if (w.table.isEmpty()) ado::raise(err::NotUpdatable);
    }
    if (d->editMode == adEditAdd) {
        w.kind = RowWrite::Insert;
    } else {
        w.kind = RowWrite::Update;
        identify(*d, w, d->rows[d->pos]);
    }

    conn.errors.Clear();
    Outcome out = conn.engine->write(w);
    conn.take(out);   // a refused write raises here and the edit stays pending
    if (w.kind != RowWrite::Insert && out.recordsAffected == 0) rowNotFound(conn);

    if (w.kind == RowWrite::Insert) {
        QList<vb::Variant> row = d->buffer;
        if (!out.resultSets.isEmpty() && out.resultSets.front().rows.size() == 1) {
            // Defaults and identities as stored.
            const tsql::ResultSet& back = out.resultSets.front();
            for (int i = 0; i < d->columns.size(); ++i) {
                if (!detail::sameName(d->columns[i].baseTable, w.table)) continue;
                const QString column = baseColumn(d->columns[i]);
                for (int j = 0; j < back.columns.size(); ++j)
                    if (detail::sameName(back.columns[j].name, column)) {
                        row[i] = back.rows.front()[j];
                        break;
                    }
            }
        }
        d->rows.append(row);
        d->pos = int(d->rows.size()) - 1;
    } else {
        d->rows[d->pos] = d->buffer;
    }
    d->editMode = adEditNone;
    d->buffer.clear();
}

void Recordset::CancelUpdate() {
    d->requireOpen();
    if (d->editMode == adEditAdd) d->pos = d->posBeforeAdd;
    d->editMode = adEditNone;
    d->buffer.clear();
}

void Recordset::Delete() {
    requireUpdatable(*d);
    if (d->editMode == adEditAdd) {   // the row being added was never stored
        CancelUpdate();
        return;
    }
    d->requireCurrent();
    detail::ConnectionData& conn = liveConnection(*d);
    d->guessTables();
    d->editMode = adEditNone;
    d->buffer.clear();

    RowWrite w;
    w.kind = RowWrite::Delete;
    for (const tsql::Column& c : d->columns)
        if (!c.baseTable.isEmpty()) {
            w.table = c.baseTable;
            break;
        }
    if (w.table.isEmpty()) ado::raise(err::NotUpdatable);
    identify(*d, w, d->rows[d->pos]);

    conn.errors.Clear();
    const Outcome out = conn.engine->write(w);
    conn.take(out);
    if (out.recordsAffected == 0) rowNotFound(conn);
    d->rows.removeAt(d->pos);
    d->deleted = true;
}

int Recordset::EditMode() const {
    d->requireOpen();
    return d->editMode;
}

int Recordset::CursorType() const { return d->cursorType; }
int Recordset::LockType() const { return d->lockType; }
int Recordset::CursorLocation() const { return d->cursorLocation; }

void Recordset::setCursorLocation(int location) {
    if (d->state == adStateOpen) ado::raise(err::ObjectOpen);
    d->cursorLocation = location;
    d->cursorLocationSet = true;
}

void Recordset::setCursorType(int cursorType) {
    if (d->state == adStateOpen) ado::raise(err::ObjectOpen);
    d->cursorType = cursorType;
}

void Recordset::setLockType(int lockType) {
    if (d->state == adStateOpen) ado::raise(err::ObjectOpen);
    d->lockType = lockType;
}

QString Recordset::Source() const { return d->source; }

}  // namespace ado
