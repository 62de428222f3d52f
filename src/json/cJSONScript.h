#pragma once
// Runs a script written as a JSON array: its texts are copied to the output and its objects are commands
// (alert, input, switch, set, get, if, return, and "<%NAME(params)%>" placeholders for any other name).
// Errors other than reading problems are raised to the caller as vb::Error.
#include "platform/vb/Collection.h"
#include "platform/vb/Dictionary.h"

#include <QString>
#include <memory>

class cJSONScript {
public:
    // Deepest nesting of ExecCommand; a call beyond it gives NestingMessage in place of its output.
    static constexpr int MaxNesting = 41;
    static inline const QString NestingMessage = QStringLiteral("ERROR: Nesting level exceeded.");

    // The text the script produces; a script with any reading problem is not run: the problems are shown to
    // the operator under "Parser Error" and the result is empty.
    QString Eval(const QString& sJSON);
    // The text form of a value, running the commands of any dictionary in it.
    QString ExecCommand(const vb::Item& value);

private:
    QString runCommands(const vb::Dictionary& commands);
    QString runCommand(const QString& key, const vb::Item& value);
    QString run(const vb::Item& object, const QString& member);

    std::shared_ptr<vb::Dictionary> variables_;   // lives across Eval calls; names compare exactly
    int nestingLevel_ = 0;
};
