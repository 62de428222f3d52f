/*
 * Maps a diagnostic's SQLSTATE and native number to what ADO code expects: an HRESULT, the verdict
 * that the link is lost, or a thrown vb::Error. The two classifiers compare the SQLSTATE in upper
 * case and keep no state, so they can be called in any order. raise is the one way out by
 * exception here, and the bounds check of the error list goes through it too.
 */
#include "platform/ado/Errors.h"

#include "platform/ado/Constants.h"
#include "platform/vb/Error.h"

namespace ado {

const Error& Errors::Item(int index) const {
    if (index < 0 || index >= items_.size()) raise(err::ItemNotFound);
    return items_[index];
}

// The order of the tests matters: HYT00 and HYT01 must be met before the HY prefix, which would
// turn a time-out into E_FAIL_. A state no test names, such as 22012, ends as
// DB_E_ERRORSINCOMMAND, while an empty one counts as a general failure.
int hresultFor(const QString& sqlState) {
    const QString s = sqlState.toUpper();
    if (s.startsWith(u"23")) return err::DB_E_INTEGRITYVIOLATION;
    if (s == u"42S02") return err::DB_E_NOTABLE;
    if (s == u"22001" || s == u"22003") return err::DB_E_DATAOVERFLOW;
    if (s == u"22007" || s == u"22008" || s == u"22018") return err::DB_E_CANTCONVERTVALUE;
    if (s == u"HYT00" || s == u"HYT01") return err::DB_E_ABORTLIMITREACHED;
    if (s.startsWith(u"08") || s.startsWith(u"IM") || s.startsWith(u"28") || s.startsWith(u"40") ||
        s.startsWith(u"HY") || s.isEmpty())
        return err::E_FAIL_;
    return err::DB_E_ERRORSINCOMMAND;
}

bool isLostConnection(const QString& sqlState, int nativeError) {
    const QString s = sqlState.toUpper();
    if (s == u"08S01" || s == u"08003" || s == u"08007") return true;
    switch (nativeError) {
    case 11:      // general network error
    case 20004:   // FreeTDS: read from the server failed
    case 20006:   // FreeTDS: write to the server failed
    case 20017:   // FreeTDS: unexpected end of file from the server
    case 20047:   // FreeTDS: the connection is dead
        return true;
    default: return false;
    }
}

namespace {
QString adoDescription(int number) {
    switch (number) {
    case err::OperationNotAllowed: return QStringLiteral("Operation is not allowed in this context.");
    case err::NotUpdatable:
        return QStringLiteral("Current Recordset does not support updating. This may be a limitation of the "
                              "provider, or of the selected locktype.");
    case err::WrongType:
        return QStringLiteral("Application uses a value of the wrong type for the current operation.");
    case err::ObjectOpen: return QStringLiteral("Operation is not allowed when the object is open.");
    case err::ProviderNotFound:
        return QStringLiteral("Provider cannot be found. It may not be properly installed.");
    case err::ConnectionInvalid:
        return QStringLiteral("The connection cannot be used to perform this operation. It is either closed or "
                              "invalid in this context.");
    default: return vb::errorDescription(number);
    }
}
}  // namespace

// An empty description is replaced by the standard text for the number; numbers adoDescription
// does not list get theirs from vb::errorDescription.
void raise(int number, const QString& description) {
    throw vb::Error(number, description.isEmpty() ? adoDescription(number) : description,
                    QStringLiteral("ADODB"));
}

}  // namespace ado
