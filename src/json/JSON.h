#pragma once
// A lenient JSON reader: objects become dictionaries (exact keys, in the order read), arrays collections, numbers
// exact decimals, and every problem met is described in an error text instead of stopping the reading.
// Also accepted: comments, parentheses around values, keys without quotes, single-quoted texts, members and
// elements without separating commas.
#include "platform/vb/Collection.h"
#include "platform/vb/Dictionary.h"

#include <QString>

namespace JSON {

// The dictionary or collection read from the text, or Nothing when it starts with neither "{" nor "[".
// Characters after the value are not looked at.
vb::Item ParseText(const QString& text);

// The problems of the last ParseText, one line each ending in CR LF ("Invalid JSON" alone when the text is no
// object or array); empty when there were none.
QString LastErrors();

}  // namespace JSON
