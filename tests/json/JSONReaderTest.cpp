/*
 * Gives texts to JSON::ParseText and compares two results: the tree, written out by dump, and the
 * error text left in JSON::LastErrors. Tables of Doc cases go through expectReads, first for texts
 * read without complaint and then for faulty ones, where the tree keeps what was read before or
 * around the fault. Separate tests cover exact decimals, the nesting limit and the length of the
 * quoted rest in an error. LastErrors has to be read before the next ParseText, since it tells of
 * the latest reading.
 */
#include "json/JSON.h"
#include "platform/vb/Regional.h"

#include "JsonTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One case: a label for the failure trace, the text to read, and the two results expected from it.
struct Doc {
    const char* what;
    QString text;
    QString read;     // dump of what ParseText returns
    QString errors;   // LastErrors afterwards
};

// Reads one document and checks tree and errors together. The errors are compared whole, so a
// message carried over from the previous document of a table would fail the case.
void expectReads(const Doc& d) {
    SCOPED_TRACE(d.what);
    const vb::Item result = JSON::ParseText(d.text);
    EXPECT_EQ(dump(result), d.read);
    EXPECT_EQ(JSON::LastErrors(), d.errors);
}

const QString dupKey = QStringLiteral("This key is already associated with an element of this collection");

}  // namespace

// Besides strict JSON this covers the looser forms the reader takes without an error, such as
// comments, parentheses, single quotes and missing commas. The expected texts show quotes and
// control characters bare because dump does not escape them.
TEST(JSONReader, WellFormedDocuments) {
    const Doc docs[] = {
        {"nesting", uR"({"a": {"b": [1, [2, {"c": null}]], "d": true}, "e": false, "f": [], "g": {}})"_s,
         uR"({"a":{"b":[1,[2,{"c":null}]],"d":true},"e":false,"f":[],"g":{}})"_s, ""},
        {"keys keep their order and case", uR"({"z": 1, "a": 2, "Z": 3})"_s, uR"({"z":1,"a":2,"Z":3})"_s, ""},
        {"escapes", uR"(["a\"b\\c\/d\'e", "\q"])"_s, uR"(["a"b\c/d'e","q"])"_s, ""},
        {"control escapes", uR"(["\b\f\n\r\t"])"_s, u"[\"\b\f\n\r\t\"]"_s, ""},
        {"Spanish letters", uR"(["Espa\u00f1a, cami\u00F3n, \u00c1rea, ping\u00fcino, \u00bfqu\u00e9?"])"_s,
         u"[\"España, camión, Área, pingüino, ¿qué?\"]"_s, ""},
        {"surrogate pair", uR"(["\ud83d\ude9a 18 ruedas"])"_s, u"[\"🚚 18 ruedas\"]"_s, ""},
        {"single quotes", uR"(['dijo "hola"', "it's"])"_s, uR"(["dijo "hola"","it's"])"_s, ""},
        {"numbers", uR"([0, -7, 1.5, -0.25, 3e2, 2.5E-3, 1e+2, +4, .5, 5., 0.1234567890123456789012345678,
                      1234567890123456789012345678])"_s,
         u"[0,-7,1.5,-0.25,300,0.0025,100,4,0.5,5,0.1234567890123456789012345678,1234567890123456789012345678]"_s,
         ""},
        {"parentheses", u"  ( [1, (2)] )  "_s, u"[1,2]"_s, ""},
        {"comments", u"{ // comentario\n \"a\": 1, /* bloque */ \"b\": [1 /* entre */ 2] }"_s,
         uR"({"a":1,"b":[1,2]})"_s, ""},
        {"members without commas", uR"({"a":"x" "b":"y"})"_s, uR"({"a":"x","b":"y"})"_s, ""},
        {"keys without quotes or blanks", uR"({ nombre : "Ana", 'edad' : 30, "razón social": "X" })"_s,
         uR"({"nombre":"Ana","edad":30,"razónsocial":"X"})"_s, ""},
        {"text after the value is not looked at", u"[1] resto"_s, u"[1]"_s, ""},
    };
    for (const Doc& d : docs) expectReads(d);
}

// Positions in the messages count from 1: in {"a": tru, "b": 1} the t of tru is character 7. There
// the member is stored as false and reading goes on at the same place, so everything up to the
// next colon becomes a key without its quotes and blanks, "tru,b". In an array an invalid element
// ends the array instead, keeping the elements before it.
TEST(JSONReader, MalformedDocumentsKeepWhatWasRead) {
    const Doc docs[] = {
        {"a number", u"12"_s, u"nothing"_s, u"Invalid JSON"_s},
        {"a text", uR"("a")"_s, u"nothing"_s, u"Invalid JSON"_s},
        {"empty", u""_s, u"nothing"_s, u"Invalid JSON"_s},
        {"only a comment", u"// nada"_s, u"nothing"_s, u"Invalid JSON"_s},
        {"duplicate key", uR"({"a":1,"a":2,"b":3})"_s, uR"({"a":1})"_s, dupKey + u": a\r\n"_s},
        {"object ends early", uR"({"nombre":"Camión","patente":"AB123CD")"_s,
         uR"({"nombre":"Camión","patente":"AB123CD"})"_s, u"Missing '}': ,\"patente\":\"AB123CD\"\r\n"_s},
        {"bracket and a digit", u"[5"_s, u"[empty]"_s, u"Missing ']': [5\r\n"_s},
        {"text ends early", uR"(["abc)"_s, uR"(["abc"])"_s, u"Missing ']': [\"abc\r\n"_s},
        {"key without colon", uR"({"a" 1})"_s, uR"({"a":1})"_s, u"Invalid Key at position 6 : a\r\n"_s},
        {"invalid boolean in an object", uR"({"a": tru, "b": 1})"_s, uR"({"a":false,"tru,b":1})"_s,
         u"Invalid Boolean at position 7 : tru, \"b\": 1}\r\n"_s},
        {"invalid null ends an array", uR"([1, nul, 2])"_s, u"[1]"_s,
         u"Invalid null value at position 5 : nul, 2]\r\n"_s},
        {"capitalised literal", u"[True]"_s, u"[]"_s, u"Type mismatch: True]\r\n"_s},
        {"comma before ]", u"[1,]"_s, u"[1]"_s, u"Type mismatch: ]\r\n"_s},
        {"comma before } is read as a key", uR"({"a":1,})"_s, uR"({"a":1,"}":empty})"_s,
         u"Missing '}': {\"a\":1,}\r\n"_s},
        {"two points", u"[1.2.3]"_s, u"[]"_s, u"Type mismatch: ]\r\n"_s},
        {"beyond 28 digits", u"[1, 1e30]"_s, u"[1]"_s, u"Overflow: ]\r\n"_s},
        {"bad hexadecimal escape", uR"(["\u00g1"])"_s, u"[]"_s, u"Type mismatch: u00g1\"]\r\n"_s},
        {"the enclosing object goes on", uR"({"a": [1, x], "b": 2})"_s, uR"({"a":[1],"x],b":2})"_s,
         u"Type mismatch: x], \"b\": 2}\r\n"_s},
    };
    for (const Doc& d : docs) expectReads(d);
}

TEST(JSONReader, NumbersAreExactDecimalsWithAPoint) {
    // With a decimal comma in force, 1.5 must still be read with its point.
    const vb::Regional::Scope decimalComma(vb::Regional::argentina());
    const vb::Item list = JSON::ParseText(u"[1.5, 0.1]"_s);
    // Stops the test here if no array came back, since the lines below go through the pointer.
    ASSERT_TRUE(list.collection());
    const vb::Variant& oneAndAHalf = list.collection()->Item(1).value();
    ASSERT_EQ(oneAndAHalf.type(), vb::VarType::Decimal);
    // The expected value is worked out as 3 / 2, so no text conversion takes part in the
    // comparison.
    EXPECT_EQ(oneAndAHalf.decimalValue(), vb::Decimal::fromInt(3) / vb::Decimal::fromInt(2));
    // Exact: a tenth is not the nearest double.
    EXPECT_EQ(list.collection()->Item(2).value().decimalValue() * vb::Decimal::fromInt(10), vb::Decimal::fromInt(1));
}

TEST(JSONReader, DeepNestingEndsTheReadingInsteadOfTheStack) {
    // Builds `depth` empty arrays one inside the other: nested(2) is [[]].
    const auto nested = [](int depth) { return QString(depth, u'[') + QString(depth, u']'); };
    // 512 levels are still read; each gives one opening and one closing bracket in the dump, hence
    // 1024 characters.
    EXPECT_EQ(dump(JSON::ParseText(nested(512))).size(), 1024);
    EXPECT_EQ(JSON::LastErrors(), QString());

    // The limit is met at the 513th bracket. Unlike the other faults, this one gives up the whole
    // tree and the result is Nothing.
    EXPECT_TRUE(JSON::ParseText(nested(100000)).isNothing());
    EXPECT_EQ(JSON::LastErrors(), u"Out of stack space at position 513\r\n"_s);
}

TEST(JSONReader, InvalidLiteralQuotesABoundedRest) {
    // Each invalid literal quotes the text after it; a long document full of them must not make the error text
    // grow with the square of its size.
    const QString tail(5000, u'x');
    JSON::ParseText(u"{\"a\": nulo "_s + tail + u"}"_s);
    // The quoted rest is cut at 100 characters: "nulo " takes 5 and 95 of the tail follow. Just
    // the first message is compared, as reading goes on after the bad literal and can add others.
    EXPECT_EQ(JSON::LastErrors().section(u"\r\n"_s, 0, 0),
              u"Invalid null value at position 7 : nulo "_s + tail.left(95));
}
