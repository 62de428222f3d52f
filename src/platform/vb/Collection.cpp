/*
 * Implements Item, which holds either a value or an object reference, and Collection, which stores
 * Items in order. A collection keeps two parallel lists, items_ and keys_: an index means the same
 * entry in both, so Add and Remove must change them together. Access by key searches keys_ from
 * the start through positionOfKey.
 */
#include "platform/vb/Collection.h"

#include "platform/vb/Dictionary.h"
#include "platform/vb/Error.h"

namespace vb {

void raiseDuplicateKey() {
    raise(457, QStringLiteral("This key is already associated with an element of this collection"));
}

Item::Item(std::shared_ptr<Dictionary> d) {
    if (d)
        v_ = std::move(d);
    else
        v_ = NothingTag{};
}

Item::Item(std::shared_ptr<Collection> c) {
    if (c)
        v_ = std::move(c);
    else
        v_ = NothingTag{};
}

const Variant& Item::value() const {
    if (const Variant* v = std::get_if<Variant>(&v_)) return *v;
    raise(err::TypeMismatch);
}

std::shared_ptr<Dictionary> Item::dictionary() const {
    const auto* d = std::get_if<std::shared_ptr<Dictionary>>(&v_);
    return d ? *d : nullptr;
}

std::shared_ptr<Collection> Item::collection() const {
    const auto* c = std::get_if<std::shared_ptr<Collection>>(&v_);
    return c ? *c : nullptr;
}

qsizetype Collection::positionOfKey(const QString& key) const {
    // Items without a key are stored under an empty one. Stopping here keeps them from being found
    // by it, and lets several be added without raising a duplicate.
    if (key.isEmpty()) return -1;
    return keys_.indexOf(key.toCaseFolded());
}

void Collection::Add(const vb::Item& item, const QString& key) {
    // Checked before either list grows, so a refused key leaves the collection as it was.
    if (positionOfKey(key) >= 0) raiseDuplicateKey();
    items_.append(item);
    keys_.append(key.toCaseFolded());
}

const vb::Item& Collection::Item(int index) const {
    if (index < 1 || index > items_.size()) raise(err::SubscriptOutOfRange);
    return items_[index - 1];
}

const vb::Item& Collection::Item(const QString& key) const {
    const qsizetype at = positionOfKey(key);
    if (at < 0) raise(err::InvalidProcedureCall);
    return items_[at];
}

void Collection::Remove(int index) {
    if (index < 1 || index > items_.size()) raise(err::SubscriptOutOfRange);
    items_.removeAt(index - 1);
    keys_.removeAt(index - 1);
}

void Collection::Remove(const QString& key) {
    const qsizetype at = positionOfKey(key);
    if (at < 0) raise(err::InvalidProcedureCall);
    items_.removeAt(at);
    keys_.removeAt(at);
}

}  // namespace vb
