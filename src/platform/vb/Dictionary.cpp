/*
 * Keeps keys and items in two parallel lists, where one position holds a key and its item, and
 * adds a hash from folded key to position once there are 16 keys. Every lookup goes through
 * positionOf, so whatever changes the lists must leave the hash in step with them. Errors are
 * raised before anything is changed, so a failed call leaves the dictionary as it was.
 */
#include "platform/vb/Dictionary.h"

#include "platform/vb/Error.h"

namespace vb {

namespace {
constexpr int ElementNotFound = 32811;
}  // namespace

QString Dictionary::folded(const QString& key) const { return mode_ == TextCompare ? key.toCaseFolded() : key; }

qsizetype Dictionary::positionOf(const QString& key) const {
    if (keys_.size() >= IndexFrom) return index_.value(folded(key), -1);
    const Qt::CaseSensitivity cs = mode_ == TextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (qsizetype i = 0; i < keys_.size(); ++i)
        if (keys_[i].compare(key, cs) == 0) return i;
    return -1;
}

void Dictionary::reindex() {
    index_.clear();
    if (keys_.size() < IndexFrom) return;
    index_.reserve(keys_.size());
    for (qsizetype i = 0; i < keys_.size(); ++i) index_.insert(folded(keys_[i]), i);
}

void Dictionary::setCompareMode(int mode) {
    if ((mode != BinaryCompare && mode != TextCompare) || !keys_.isEmpty()) raise(err::InvalidProcedureCall);
    mode_ = mode;
}

void Dictionary::Add(const QString& key, const vb::Item& item) {
    if (positionOf(key) >= 0) raiseDuplicateKey();
    if (keys_.isEmpty()) {
        // Room for a typical record at once instead of growing through 1, 2, 4 and 8.
        keys_.reserve(8);
        items_.reserve(8);
    }
    keys_.append(key);
    items_.append(item);
    // The 16th key builds the whole hash through reindex; from the 17th on only the new pair is
    // inserted.
    if (keys_.size() > IndexFrom)
        index_.insert(folded(key), keys_.size() - 1);
    else if (keys_.size() == IndexFrom)
        reindex();
}

bool Dictionary::Exists(const QString& key) const { return positionOf(key) >= 0; }

vb::Item Dictionary::Item(const QString& key) const {
    const qsizetype at = positionOf(key);
    return at < 0 ? vb::Item() : items_[at];
}

void Dictionary::setItem(const QString& key, const vb::Item& item) {
    const qsizetype at = positionOf(key);
    if (at < 0)
        Add(key, item);
    else
        items_[at] = item;
}

void Dictionary::Remove(const QString& key) {
    const qsizetype at = positionOf(key);
    if (at < 0) raise(ElementNotFound, QStringLiteral("Element not found"));
    keys_.removeAt(at);
    items_.removeAt(at);
    // Positions behind the removed key have moved down by one, so the hash is rebuilt; at 15 keys
    // it is emptied and the scan takes over.
    reindex();
}

void Dictionary::RemoveAll() {
    keys_.clear();
    items_.clear();
    index_.clear();
}

}  // namespace vb
