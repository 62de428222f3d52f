/*
 * Runs scripts written as JSON arrays through cJSONScript::Eval and checks the text they produce.
 * Elements are evaluated in order and their texts joined; commands such as set and alert add
 * nothing to the output but change variables or prompt the operator. Those prompts are met by the
 * scripted operator op, whose answers must be queued before Eval is called. Problems in reading
 * the script are shown as a prompt and give an empty result, while errors in running it are raised
 * to the caller.
 */
#include "json/cJSONScript.h"
#include "platform/vb/Regional.h"

#include "JsonTestSupport.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with a script instance that
// has no variables set.
class cJSONScriptTest : public UnidariosTest {
protected:
    cJSONScript script;
};

// A script element that is a chain of `depth` lists around one text.
QString chainOfLists(int depth) {
    // The outermost pair of brackets is the script itself and is not part of the chain:
    // chainOfLists(2) gives [[["x"]]].
    return u"["_s + QString(depth, u'[') + u"\"x\""_s + QString(depth, u']') + u"]"_s;
}

}  // namespace

// A whole letter using most commands together. The switch takes "Norte" for the value norte, so it
// ignores case, and the first match wins: the later exact "norte" with "nunca" is not reached. EQ
// ignores case as well, which makes Camión and camión equal. An unknown command, Total, becomes a
// placeholder with its name in capitals and its member values joined by commas.
TEST_F(cJSONScriptTest, LetterScriptEndToEnd) {
    const QString letter = uR"js([
        {"set": {"name": "cliente", "value": {"input": {"prompt": "Nombre del cliente", "title": "Carta",
                                                        "default": "cliente"}}}},
        {"set": {"name": "zona", "value": "norte"}},
        "Estimado/a ", {"get": {"name": "cliente", "default": "cliente"}}, ": ",
        {"switch": {"case": {"get": {"name": "zona"}}, "default": "sin sucursal",
                    "items": [{"case": "SUR", "return": "Bahía Blanca"},
                              {"case": "Norte", "return": ["Salta", " (", {"get": {"name": "zona"}}, ")"]},
                              {"case": "norte", "return": "nunca"}]}},
        " ", {"if": {"value1": {"return": "Camión"}, "value2": "camión", "type": "EQ",
                     "true": "igual", "false": "distinto"}},
        " ", {"Total": {"desde": "01/01/2024", "hasta": "31/01/2024"}},
        {"ALERT": {"message": ["Carta para ", {"get": {"name": "cliente"}}], "title": "Aviso"}},
        " ", [1.5, -2, true, null], " ", null
    ])js"_s;
    const vb::Regional::Scope decimalComma(vb::Regional::argentina());   // 1.5 is still written with a point
    // Both replies are queued first because Eval runs through the prompts without returning in
    // between.
    op.input(u"Ana Pérez"_s, u"Nombre del cliente"_s);
    op.answer(ui::vbOK, u"Carta para Ana Pérez"_s);

    EXPECT_EQ(script.Eval(letter),
              u"Estimado/a Ana Pérez: Salta (norte) igual <%TOTAL(01/01/2024,31/01/2024)%> 1.5-2truenull null"_s);

    // Prompts come in script order: the input box while cliente is being set, then the alert near
    // the end.
    ASSERT_EQ(op.prompts().size(), 2);
    EXPECT_EQ(op.prompts()[0].kind, ui::Prompt::Input);
    EXPECT_EQ(op.prompts()[0].title, u"Carta"_s);
    EXPECT_EQ(op.prompts()[1].title, u"Aviso"_s);
    EXPECT_EQ(op.prompts()[1].buttons, ui::vbOKOnly | ui::vbInformation);
}

// The order kinds gt, lt, gte and lte compare texts by character code, so "10" comes before "9"
// and "Z" before "a". They do not share the case rule of EQ: "A" is not gte "a", although EQ would
// hold. An if without the member for its outcome, as in the gte and lte case, is allowed when the
// other outcome is taken.
TEST_F(cJSONScriptTest, CommandsWithoutPrompts) {
    const struct {
        const char* what;
        QString script;
        QString output;
    } cases[] = {
        {"texts joined", uR"(["uno", "dos"])"_s, u"unodos"_s},
        {"empty script and empty object", uR"([{}, []])"_s, u""_s},
        {"set and get; names are exact", uR"([{"set": {"name": "x", "value": "1"}}, {"get": {"name": "x"}},
                                            {"get": {"name": "X", "default": "d"}}])"_s, u"1d"_s},
        {"get of an empty variable takes the default", uR"([{"set": {"name": "v", "value": ""}},
                                                          {"get": {"name": "v", "default": "def"}}])"_s, u"def"_s},
        {"gt: b after a", uR"([{"if": {"value1": "b", "value2": "a", "type": "gt", "true": "si", "false": "no"}}])"_s,
         u"si"_s},
        {"gt: text 10 before text 9",
         uR"([{"if": {"value1": "10", "value2": "9", "type": "gt", "true": "si", "false": "no"}}])"_s, u"no"_s},
        {"lt: capitals before small letters",
         uR"([{"if": {"value1": "Z", "value2": "a", "type": "lt", "true": "si", "false": "no"}}])"_s, u"si"_s},
        {"gte and lte hold on equal texts",
         uR"([{"if": {"value1": "a", "value2": "a", "type": "gte", "true": "1"}},
              {"if": {"value1": "a", "value2": "a", "type": "lte", "true": "2"}}])"_s, u"12"_s},
        {"gte compares by code",
         uR"([{"if": {"value1": "A", "value2": "a", "type": "gte", "true": "si", "false": "no"}}])"_s, u"no"_s},
        {"unknown kind is false", uR"([{"if": {"value1": "a", "value2": "a", "type": "ne", "false": "no"}}])"_s,
         u"no"_s},
        {"switch without a match", uR"([{"switch": {"case": "x", "default": "def", "items": [{"case": "y",
                                       "return": "Y"}]}}])"_s, u"def"_s},
        {"placeholder with a text", uR"([{"total": "a;b"}])"_s, u"<%TOTAL(a;b)%>"_s},
        {"placeholder with values of every kind", uR"([{"Neto": {"a": 1.5, "b": true, "c": null, "d": "t"}}])"_s,
         u"<%NETO(1.5,true,null,t)%>"_s},
        {"placeholder with a list", uR"([{"neto": ["a"]}])"_s, u"<%NETO()%>"_s},
        {"return", uR"([{"return": "hola"}])"_s, u"hola"_s},
    };
    // All cases run on one instance, so x and v stay set for the later ones. A new case should set
    // the variables it reads or use names of its own.
    for (const auto& c : cases) EXPECT_EQ(script.Eval(c.script), c.output) << c.what;
}

TEST_F(cJSONScriptTest, VariablesLiveAsLongAsTheInstance) {
    script.Eval(uR"([{"set": {"name": "patente", "value": "AB123CD"}}])"_s);
    EXPECT_EQ(script.Eval(uR"([{"get": {"name": "patente"}}])"_s), u"AB123CD"_s);
    // A second instance does not see patente and falls back to the default.
    cJSONScript other;
    EXPECT_EQ(other.Eval(uR"([{"get": {"name": "patente", "default": "ninguna"}}])"_s), u"ninguna"_s);
}

// Each list of the chain and the text inside it count as one call. With 40 lists the text is call
// 41 and still runs; with 41 lists it is call 42 and the message takes its place.
TEST_F(cJSONScriptTest, NestingBeyond41CallsGivesTheMessage) {
    EXPECT_EQ(script.Eval(chainOfLists(40)), u"x"_s);
    EXPECT_EQ(script.Eval(chainOfLists(41)), cJSONScript::NestingMessage);   // the text is the 42nd call
    // mid(1) drops the opening bracket of the script, which "[\"a\", " has already supplied, so
    // both parts form one valid array. The message replaces just the element nested too deeply;
    // the "a" before it stays.
    EXPECT_EQ(script.Eval(u"[\"a\", "_s + chainOfLists(42).mid(1)), u"a"_s + cJSONScript::NestingMessage);
}

// The reader hands back a partial tree for the first script, with message read as false, yet the
// alert in it must not run. The two prompts counted below are the two parser errors. Position 24
// is the t of tru.
TEST_F(cJSONScriptTest, ReadingProblemsAreShownAndNothingRuns) {
    op.answer(ui::vbOK, u"Invalid Boolean at position 24"_s);
    EXPECT_EQ(script.Eval(uR"([{"alert": {"message": tru}}])"_s), QString());
    op.answer(ui::vbOK, u"Invalid JSON"_s);
    EXPECT_EQ(script.Eval(uR"("texto")"_s), QString());
    ASSERT_EQ(op.prompts().size(), 2);
    EXPECT_EQ(op.prompts()[0].title, u"Parser Error"_s);
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbExclamation);
}

TEST_F(cJSONScriptTest, OtherErrorsReachTheCaller) {
    const struct {
        const char* what;
        QString script;
        int error;
    } cases[] = {
        {"number element", u"[1]"_s, 424},
        {"non-empty top-level object", uR"({"a": "b"})"_s, 424},
        {"command with a number", uR"([{"total": 5}])"_s, 424},
        {"known command with a text", uR"([{"alert": "hola"}])"_s, 91},
        {"switch without items", uR"([{"switch": {"case": "a"}}])"_s, 424},
        {"return of an object", uR"([{"return": {"a": "b"}}])"_s, vb::err::TypeMismatch},
        {"variable named by an object", uR"([{"set": {"name": {"a": "b"}, "value": "1"}}])"_s,
         vb::err::TypeMismatch},
        {"members read by name from a list", uR"([{"get": ["x"]}])"_s, vb::err::InvalidProcedureCall},
    };
    // These errors leave Eval instead of becoming a prompt. A number standing directly in the
    // script fails, although the letter test writes out numbers held in a nested list.
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { script.Eval(c.script); }), c.error) << c.what;

    // A failure deep in the nesting leaves the level as it was for the next run.
    EXPECT_EQ(errorOf([&] { script.Eval(uR"([[[[{"return": {}}]]]])"_s); }), vb::err::TypeMismatch);
    // 40 lists use up the allowance exactly, so a single level left counted by the failed run
    // would turn this result into the nesting message.
    EXPECT_EQ(script.Eval(chainOfLists(40)), u"x"_s);
}
