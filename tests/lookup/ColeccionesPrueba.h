#pragma once
// Collections of the lookup tests: column names handed in, values read back as texts.
#include "platform/vb/Collection.h"
#include "platform/vb/Conversions.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

inline std::shared_ptr<vb::Collection> Nombres(std::initializer_list<const char*> nombres) {
    auto c = std::make_shared<vb::Collection>();
    for (const char* n : nombres) c->Add(vb::Variant(QString::fromUtf8(n)));
    return c;
}

// The texts of a collection's values; none for no collection.
inline QStringList Textos(const std::shared_ptr<vb::Collection>& c) {
    QStringList t;
    if (c)
        for (const vb::Item& i : *c) t << vb::CStr(i.value());
    return t;
}
