#pragma once
// The error object of the original language: every runtime, data and file failure is thrown as one of these.
#include <QString>
#include <exception>
#include <string>

namespace vb {

// Error numbers the system relies on.
namespace err {
constexpr int InvalidProcedureCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int InputPastEnd = 62;
constexpr int PermissionDenied = 70;
constexpr int PathNotFound = 76;
constexpr int InvalidUseOfNull = 94;
constexpr int ControlArrayElementMissing = 340;  // forms and controls
constexpr int ObjectAlreadyLoaded = 360;
constexpr int InvalidPropertyValue = 380;
constexpr int TextReadOnly = 383;
constexpr int FormAlreadyShown = 400;
constexpr int ControlNotFound = 730;
constexpr int NoCurrentRecord = 3021;      // ADO: BOF or EOF is true
constexpr int ItemNotFound = 3265;         // ADO: item not found in the collection
constexpr int ObjectClosed = 3704;         // ADO: operation not allowed when the object is closed
}  // namespace err

class Error : public std::exception {
public:
    Error() = default;
    Error(int number, QString description, QString source = QString())
        : number(number), description(std::move(description)), source(std::move(source)),
          what_(this->description.toStdString()) {}

    const char* what() const noexcept override { return what_.c_str(); }

    int number = 0;       // 0: no error pending
    QString description;
    QString source;

private:
    std::string what_;
};

// The standard description of a runtime error number ("Type mismatch", ...), empty when unknown.
QString errorDescription(int number);

// The program's name: the source of the failures of its own code.
QString programName();

// Throws vb::Error with the number's standard description when none is given, and the program's name as the
// source when none is given.
[[noreturn]] void raise(int number, const QString& description = QString(), const QString& source = QString());

}  // namespace vb
