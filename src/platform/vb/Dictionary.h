#pragma once
// Stand-in for Scripting.Dictionary: text keys with one item each, kept in insertion order, compared exactly or
// ignoring case. Reading a missing key gives Empty and, unlike the original, does not add it.
#include "platform/vb/Collection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vb {

class Dictionary {
public:
    enum CompareMode : int { BinaryCompare = 0, TextCompare = 1 };

    // Only while the dictionary is empty (5 otherwise, and for an unknown mode).
    void setCompareMode(int mode);
    int compareMode() const { return mode_; }

    // Raises 457 when the key is there already; nothing is added.
    void Add(const QString& key, const vb::Item& item);
    bool Exists(const QString& key) const;
    // The item of the key, Empty when absent.
    vb::Item Item(const QString& key) const;
    // Replaces the item of the key, or adds the pair at the end.
    void setItem(const QString& key, const vb::Item& item);
    // Raises 32811 when absent.
    void Remove(const QString& key);
    void RemoveAll();

    int Count() const { return int(keys_.size()); }
    // Keys and items in insertion order; keys as they were added.
    const QStringList& Keys() const { return keys_; }
    const QList<vb::Item>& Items() const { return items_; }

private:
    // Most dictionaries hold a handful of keys: a hash is built only past this many, a scan serves below.
    static constexpr qsizetype IndexFrom = 16;

    QString folded(const QString& key) const;
    qsizetype positionOf(const QString& key) const;   // -1 when absent
    void reindex();

    int mode_ = BinaryCompare;
    QStringList keys_;
    QList<vb::Item> items_;
    QHash<QString, qsizetype> index_;   // folded key -> position, once there are IndexFrom keys
};

}  // namespace vb
