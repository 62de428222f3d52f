/*
 * Exercises the keyed and the positional container of the vb layer, and the Item both hand out. A
 * container is filled by Add, changed by setItem or Remove, and then read back by key or position,
 * mostly as text through textOf. Refused calls go through errorOf, which gives the number of the
 * raised error, and the checks after them show what the container still holds. Dictionary cases
 * also depend on the compare mode, which has to be set before the first key.
 */
#include "platform/vb/Collection.h"
#include "platform/vb/Dictionary.h"
#include "platform/vb/Error.h"

#include "JsonTestSupport.h"

#include <gtest/gtest.h>

namespace {

// A value that is not a text gives "?", so a missing key, which reads as Empty, can be compared
// like a text.
QString textOf(const vb::Item& i) { return i.value().isString() ? i.value().stringValue() : QStringLiteral("?"); }

}  // namespace

TEST(Dictionary, KeepsInsertionOrderAcrossRemoval) {
    vb::Dictionary d;
    d.Add("patente", "AB123CD");
    d.Add("marca", "Scania");
    d.Add("modelo", "R450");
    d.Remove("marca");
    d.Add("marca", "Volvo");
    // Replacing an item keeps its place, so patente stays first. marca was removed and added
    // again, and so goes to the end.
    d.setItem("patente", "AC456EF");
    EXPECT_EQ(d.Keys(), QStringList({"patente", "modelo", "marca"}));
    EXPECT_EQ(textOf(d.Item("modelo")), "R450");
    EXPECT_EQ(textOf(d.Item("marca")), "Volvo");
    EXPECT_EQ(textOf(d.Item("patente")), "AC456EF");
    // The first Remove succeeds; the error comes from the second, when the key is already gone.
    EXPECT_EQ(errorOf([&] { d.Remove("marca"); d.Remove("marca"); }), 32811);
}

TEST(Dictionary, DuplicateKeyRaises457AndKeepsTheFirstItem) {
    vb::Dictionary d;
    d.Add("a", "1");
    EXPECT_EQ(errorOf([&] { d.Add("a", "2"); }), 457);
    EXPECT_EQ(d.Count(), 1);
    EXPECT_EQ(textOf(d.Item("a")), "1");
}

TEST(Dictionary, CompareModeDecidesWhetherCaseMatters) {
    vb::Dictionary exact;
    exact.Add("Clave", "1");
    exact.Add("CLAVE", "2");
    EXPECT_FALSE(exact.Exists("clave"));
    // A missing key reads as Empty and is not added.
    EXPECT_TRUE(exact.Item("clave").value().isEmpty());
    EXPECT_EQ(exact.Count(), 2);
    // The mode is refused here because keys are already held; the text dictionary below sets it
    // while still empty.
    EXPECT_EQ(errorOf([&] { exact.setCompareMode(vb::Dictionary::TextCompare); }), vb::err::InvalidProcedureCall);

    vb::Dictionary text;
    text.setCompareMode(vb::Dictionary::TextCompare);
    text.Add("Clave", "1");
    EXPECT_EQ(errorOf([&] { text.Add("CLAVE", "2"); }), 457);
    EXPECT_EQ(textOf(text.Item("clave")), "1");
    EXPECT_EQ(text.Keys(), QStringList({"Clave"}));
}

TEST(Dictionary, ManyKeysAreFoundAfterRemovalsInBothModes) {
    // Past a handful of keys lookups go through an index, which removals must keep in step.
    for (const int mode : {vb::Dictionary::BinaryCompare, vb::Dictionary::TextCompare}) {
        vb::Dictionary d;
        d.setCompareMode(mode);
        for (int i = 0; i < 40; ++i) d.Add(QStringLiteral("Clave%1").arg(i), QString::number(i));
        // Clave3 is also the beginning of Clave30 to Clave39, so the checks below would notice a
        // removal that touched a neighbour. Two of 40 keys go, leaving 38.
        d.Remove("Clave3");
        d.Remove("Clave30");
        EXPECT_EQ(d.Count(), 38);
        EXPECT_FALSE(d.Exists("Clave3"));
        EXPECT_EQ(textOf(d.Item("Clave31")), "31");
        EXPECT_EQ(textOf(d.Item("Clave4")), "4");
        EXPECT_EQ(d.Exists("CLAVE39"), mode == vb::Dictionary::TextCompare);
        EXPECT_EQ(errorOf([&] { d.Add("Clave39", "x"); }), 457);
        d.Add("Clave3", "nueva");
        EXPECT_EQ(d.Keys().last(), "Clave3");
        // In binary mode "clave3" is a missing key: its Empty value comes back from textOf as "?".
        EXPECT_EQ(textOf(d.Item("clave3")), mode == vb::Dictionary::TextCompare ? "nueva" : "?");
    }
}

TEST(Collection, ItemsFromOneAndKeysIgnoringCase) {
    vb::Collection c;
    c.Add("uno");
    c.Add("dos", "Segundo");
    c.Add("tres");
    EXPECT_EQ(textOf(c.Item(1)), "uno");
    EXPECT_EQ(textOf(c.Item("SEGUNDO")), "dos");
    // Positions run from 1 to Count, here 3, so 0 and 4 both fall outside. An unknown key raises a
    // different error from a bad position.
    EXPECT_EQ(errorOf([&] { c.Item(0); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { c.Item(4); }), vb::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { c.Item("otro"); }), vb::err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([&] { c.Add("x", "segundo"); }), 457);
    c.Remove("Segundo");
    EXPECT_EQ(c.Count(), 2);
    // Removing the second item moves "tres" from position 3 to 2.
    EXPECT_EQ(textOf(c.Item(2)), "tres");
}

TEST(Item, HoldsValuesObjectsAndNothing) {
    const vb::Item empty;
    EXPECT_TRUE(empty.isValue() && empty.value().isEmpty());
    const vb::Item list(std::make_shared<vb::Collection>());
    EXPECT_TRUE(list.isObject() && list.collection() && !list.dictionary());
    EXPECT_EQ(errorOf([&] { list.value(); }), vb::err::TypeMismatch);
    // A null pointer to a container makes Nothing, which still counts as an object, unlike the
    // Empty value of a default Item.
    const vb::Item none(std::shared_ptr<vb::Dictionary>{});
    EXPECT_TRUE(none.isNothing() && none.isObject() && !none.dictionary());
}
