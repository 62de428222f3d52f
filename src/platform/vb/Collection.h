#pragma once
// The language's Collection (items numbered from 1, optional case-insensitive keys) and Item, the Variant that
// may also hold an object reference, which is what collections and dictionaries store.
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>
#include <memory>
#include <type_traits>
#include <variant>

namespace vb {

class Dictionary;
class Collection;

class Item {
public:
    Item() = default;                                   // Empty
    Item(Variant v) : v_(std::move(v)) {}
    template <typename T>
        requires std::is_constructible_v<Variant, T&&>
    Item(T&& v) : v_(Variant(std::forward<T>(v))) {}
    Item(std::shared_ptr<Dictionary> d);                // a null pointer gives Nothing
    Item(std::shared_ptr<Collection> c);
    static Item nothing() { Item i; i.v_ = NothingTag{}; return i; }

    bool isObject() const { return !std::holds_alternative<Variant>(v_); }   // Nothing included
    bool isNothing() const { return std::holds_alternative<NothingTag>(v_); }
    // A plain value (Empty, Null, a number, a text, ...) when not an object.
    bool isValue() const { return !isObject(); }
    const Variant& value() const;                       // raises 13 for an object

    // The object held, or null when this is not one of that kind.
    std::shared_ptr<Dictionary> dictionary() const;
    std::shared_ptr<Collection> collection() const;

private:
    struct NothingTag {};
    std::variant<Variant, std::shared_ptr<Dictionary>, std::shared_ptr<Collection>, NothingTag> v_;
};

// Raises 457, the error of a key added twice to a collection or a dictionary.
[[noreturn]] void raiseDuplicateKey();

class Collection {
public:
    // Adds at the end; a key already there (compared ignoring case) raises 457 and adds nothing.
    void Add(const vb::Item& item, const QString& key = QString());
    int Count() const { return int(items_.size()); }
    // By 1-based position (9 outside 1..Count) or by key (5 when absent).
    const vb::Item& Item(int index) const;
    const vb::Item& Item(const QString& key) const;
    void Remove(int index);
    void Remove(const QString& key);

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    qsizetype positionOfKey(const QString& key) const;   // -1 when absent

    QList<vb::Item> items_;
    QList<QString> keys_;   // folded, empty for an item added without key
};

}  // namespace vb
