/*
 * Turns a JSON script into text. Eval parses it and walks the top-level list; objects go to
 * ExecCommand, which passes a dictionary through runCommands to runCommand, one key at a time.
 * Commands fetch their arguments through run, which calls ExecCommand again, so an argument may
 * itself be a command. The instance holds two shared states: the nesting count and the variables
 * that "set" writes and "get" reads, so a "set" has to run before the "get" that needs it.
 */
#include "json/cJSONScript.h"

#include "json/JSON.h"
#include "json/cStringBuilder.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

using namespace Qt::StringLiterals;

namespace {

[[noreturn]] void objectRequired() { vb::raise(424, QStringLiteral("Object required")); }
[[noreturn]] void objectNotSet() { vb::raise(91, QStringLiteral("Object variable or With block variable not set")); }

bool isText(const vb::Item& v) { return v.isValue() && v.value().isString(); }

// The text of a plain value; numbers as the workstation writes them, but with a point for every comma. An
// object, or a value outside the reader's kinds (a date), has no text form here: 13.
QString plainText(const vb::Item& item) {
    const vb::Variant& v = item.value();
    switch (v.type()) {
    case vb::VarType::Empty: return QString();
    case vb::VarType::Null: return QStringLiteral("null");
    case vb::VarType::String: return v.stringValue();
    case vb::VarType::Boolean: return v.boolValue() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        if (!v.isNumber()) vb::raise(vb::err::TypeMismatch);
        return vb::CStr(v).replace(u',', u'.');
    }
}

// A member of a command's object read by name: missing in a dictionary it is Empty; a list has no names (5).
vb::Item member(const vb::Item& object, const QString& name) {
    if (const auto d = object.dictionary()) return d->Item(name);
    if (const auto c = object.collection()) return c->Item(name);
    objectRequired();
}

}  // namespace

QString cJSONScript::Eval(const QString& sJSON) {
    const vb::Item script = JSON::ParseText(sJSON);
    // Has to come after ParseText, since it reports on the latest parse only.
    const QString errors = JSON::LastErrors();
    if (!errors.isEmpty() || script.isNothing()) {
        ui::MsgBox(errors, ui::vbExclamation, QStringLiteral("Parser Error"));
        return QString();
    }
    cStringBuilder output;
    // Without errors the parser has returned a list or a dictionary, so the other branch can use
    // dictionary() directly. An empty object passes and gives empty text.
    if (const auto list = script.collection()) {
        for (int i = 1; i <= list->Count(); ++i) {
            const vb::Item& element = list->Item(i);
            // This level takes null, texts and objects; a number or boolean raises 424, though
            // inside a nested list ExecCommand would write it.
            if (element.isValue() && element.value().isNull()) output.Append(u"null");
            else if (isText(element)) output.Append(element.value().stringValue());
            else if (element.dictionary() || element.collection()) output.Append(ExecCommand(element));
            else objectRequired();
        }
    } else if (script.dictionary()->Count() > 0) {
        objectRequired();   // its members cannot be taken by position
    }
    return output.toString();
}

QString cJSONScript::ExecCommand(const vb::Item& value) {
    // Tested before counting: 41 calls can be active at once, and a 42nd returns the message as
    // ordinary text without raising.
    if (nestingLevel_ >= MaxNesting) return NestingMessage;
    // Restored on errors too, so a failed call does not stay counted for later ones on this instance.
    struct Level {
        explicit Level(int& l) : l(++l) {}
        ~Level() { --l; }
        int& l;
    } level(nestingLevel_);

    if (const auto d = value.dictionary()) return runCommands(*d);
    if (const auto c = value.collection()) {
        QString out;
        // Results are joined with no separator: ["a",1,true] gives a1true.
        for (const vb::Item& element : *c) out += ExecCommand(element);
        return out;
    }
    return plainText(value);
}

// A member absent from a dictionary arrives as Empty and becomes empty text, which is what makes
// titles, prompts and defaults optional.
QString cJSONScript::run(const vb::Item& object, const QString& name) { return ExecCommand(member(object, name)); }

QString cJSONScript::runCommands(const vb::Dictionary& commands) {
    QString out;
    const QStringList keys = commands.Keys();
    const QList<vb::Item> values = commands.Items();
    for (qsizetype i = 0; i < keys.size(); ++i) out += runCommand(keys[i], values[i]);
    return out;
}

QString cJSONScript::runCommand(const QString& key, const vb::Item& value) {
    const bool hasObject = !isText(value);
    // A number, boolean or null is refused as a command's value: {"br":"1"} gives <%BR(1)%>, but
    // {"br":1} raises 424.
    if (hasObject && !value.dictionary() && !value.collection()) objectRequired();
    const QString name = key.toLower();

    if (name == u"return") {
        if (hasObject) vb::raise(vb::err::TypeMismatch);
        return value.value().stringValue();
    }
    // A new command needs its name here as well as a branch below. Without the name it becomes a
    // placeholder; without the branch it falls through and runs as "if".
    static const QStringList needObject = {u"alert"_s, u"input"_s, u"switch"_s, u"set"_s, u"get"_s, u"if"_s};
    if (!needObject.contains(name)) {
        // A list leaves this empty. A dictionary gives its values without their names:
        // {"x":{"a":1,"b":"c"}} becomes <%X(1,c)%>.
        QString params;
        if (!hasObject) {
            params = value.value().stringValue();
        } else if (const auto d = value.dictionary()) {
            QStringList texts;
            for (const vb::Item& v : d->Items()) texts << plainText(v);
            params = texts.join(u',');
        }
        return u"<%"_s + key.toUpper() + u'(' + params + u")%>"_s;
    }
    if (!hasObject) objectNotSet();

    if (name == u"alert") {
        const QString message = run(value, u"message"_s);
        const QString title = run(value, u"title"_s);
        ui::MsgBox(message, ui::vbOKOnly | ui::vbInformation, title);
        return QString();
    }
    if (name == u"input") {
        const QString prompt = run(value, u"prompt"_s);
        const QString title = run(value, u"title"_s);
        const QString defaultText = run(value, u"default"_s);
        return ui::InputBox(prompt, title, defaultText);
    }
    if (name == u"switch") {
        // The default runs before the cases are compared, so an "alert" or "set" inside it takes
        // effect even when a case matches.
        QString result = run(value, u"default"_s);
        const QString wanted = run(value, u"case"_s).toLower();
        const auto items = member(value, u"items"_s).collection();
        if (!items) objectRequired();
        for (const vb::Item& item : *items) {
            // A case label is compared as plain text and not executed; the first match wins and
            // the later items are not looked at.
            if (plainText(member(item, u"case"_s)).toLower() == wanted) {
                result = ExecCommand(member(item, u"return"_s));
                break;
            }
        }
        return result;
    }
    if (name == u"set") {
        const QString variable = plainText(member(value, u"name"_s));
        // The value is executed now and its text stored, so a later "get" does not run the command
        // again.
        const QString stored = run(value, u"value"_s);
        if (!variables_) variables_ = std::make_shared<vb::Dictionary>();
        variables_->setItem(variable, stored);
        return QString();
    }
    if (name == u"get") {
        const QString variable = plainText(member(value, u"name"_s));
        QString s = ExecCommand(variables_ ? variables_->Item(variable) : vb::Item());
        // A variable holding empty text is treated like one never set: the default runs for both.
        if (s.isEmpty()) s = run(value, u"default"_s);
        return s;
    }
    // "if": texts compared by character code, except "eq", which ignores case.
    const QString a = run(value, u"value1"_s);
    const QString b = run(value, u"value2"_s);
    const QString kind = plainText(member(value, u"type"_s)).toLower();
    // Numbers are compared as texts too: "10" sorts before "9", so "gt" with 10 and 9 does not
    // hold.
    const int order = QString::compare(a, b, Qt::CaseSensitive);
    bool holds = false;
    if (kind == u"eq") holds = a.toLower() == b.toLower();
    else if (kind == u"gt") holds = order > 0;
    else if (kind == u"lt") holds = order < 0;
    else if (kind == u"gte") holds = order >= 0;
    else if (kind == u"lte") holds = order <= 0;
    // Only the chosen branch runs. An unknown type leaves holds false and so takes the "false"
    // member.
    return run(value, holds ? u"true"_s : u"false"_s);
}
