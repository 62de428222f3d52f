#pragma once
// Helpers of the JSON tests: the number of the vb::Error a call raises, and a compact text of a read tree.
#include "platform/vb/Collection.h"
#include "platform/vb/Dictionary.h"
#include "platform/vb/Error.h"
#include "Raised.h"

#include <QStringList>
#include <functional>


// {"key":value,...}, [value,...], "text", decimals as digits, true, false, null, and the Empty value as empty.
inline QString dump(const vb::Item& item) {
    if (item.isNothing()) return QStringLiteral("nothing");
    if (const auto d = item.dictionary()) {
        QStringList members;
        for (int i = 0; i < d->Count(); ++i) members << '"' + d->Keys()[i] + "\":" + dump(d->Items()[i]);
        return '{' + members.join(',') + '}';
    }
    if (const auto c = item.collection()) {
        QStringList elements;
        for (const vb::Item& e : *c) elements << dump(e);
        return '[' + elements.join(',') + ']';
    }
    const vb::Variant& v = item.value();
    switch (v.type()) {
    case vb::VarType::Empty: return QStringLiteral("empty");
    case vb::VarType::Null: return QStringLiteral("null");
    case vb::VarType::Boolean: return v.boolValue() ? QStringLiteral("true") : QStringLiteral("false");
    case vb::VarType::String: return '"' + v.stringValue() + '"';
    case vb::VarType::Decimal: return v.decimalValue().toString();
    default: return QStringLiteral("?");
    }
}
