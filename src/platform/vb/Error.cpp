/*
 * Turns an error number into a thrown vb::Error. raise keeps the description and source its caller
 * passes and fills in whichever is empty, the first from the table in errorDescription and the
 * second from programName. No state is kept between calls.
 */
#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace vb {

QString errorDescription(int number) {
    switch (number) {
    case err::InvalidProcedureCall: return QStringLiteral("Invalid procedure call or argument");
    case err::Overflow: return QStringLiteral("Overflow");
    case err::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case err::DivisionByZero: return QStringLiteral("Division by zero");
    case err::TypeMismatch: return QStringLiteral("Type mismatch");
    case err::BadFileName: return QStringLiteral("Bad file name or number");
    case err::FileNotFound: return QStringLiteral("File not found");
    case err::BadFileMode: return QStringLiteral("Bad file mode");
    case err::FileAlreadyOpen: return QStringLiteral("File already open");
    case err::InputPastEnd: return QStringLiteral("Input past end of file");
    case err::PermissionDenied: return QStringLiteral("Permission denied");
    case err::PathNotFound: return QStringLiteral("Path not found");
    case err::InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case err::ControlArrayElementMissing: return QStringLiteral("Control array element doesn't exist");
    case err::ObjectAlreadyLoaded: return QStringLiteral("Object already loaded");
    case err::InvalidPropertyValue: return QStringLiteral("Invalid property value");
    case err::TextReadOnly: return QStringLiteral("'Text' property is read-only");
    case err::FormAlreadyShown: return QStringLiteral("Form already displayed; can't show modally");
    case err::ControlNotFound: return QStringLiteral("Control not found");
    case err::NoCurrentRecord:
        return QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                              "Requested operation requires a current record.");
    case err::ItemNotFound:
        return QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal.");
    case err::ObjectClosed: return QStringLiteral("Operation is not allowed when the object is closed.");
    // A number outside the table gives an empty text, so its description has to come from the
    // caller: Dictionary::Remove passes "Element not found" along with 32811.
    default: return QString();
    }
}

QString programName() {
    // The file path below needs an application object, so an error raised before one exists, or
    // after it is gone, gets this fixed name.
    if (!QCoreApplication::instance()) return QStringLiteral("unidarios");
    const QString name = QCoreApplication::applicationName();
    // Only the last suffix is cut off: an executable called a.b.exe gives a.b.
    return name.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() : name;
}

// An empty description or source counts as not given, so a caller cannot raise an error with a
// deliberately blank one.
void raise(int number, const QString& description, const QString& source) {
    // A failure of the program's own code names the program as its source, as the error reports show it.
    throw Error(number, description.isEmpty() ? errorDescription(number) : description,
                source.isEmpty() ? programName() : source);
}

}  // namespace vb
