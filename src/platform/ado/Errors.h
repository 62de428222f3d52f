#pragma once
// The connection's error list: one entry per diagnostic of the last operation that reached the provider.
#include <QList>
#include <QString>

namespace ado {

struct Error {
    int Number = 0;          // the provider's HRESULT (negative), as ADO reports it
    QString Description;
    QString Source;
    QString SQLState;
    int NativeError = 0;     // the server's own number (2627, 547, 8152, ...)
};

class Errors {
public:
    int Count() const { return int(items_.size()); }
    // By index from 0; raises 3265 out of range.
    const Error& Item(int index) const;
    const Error& operator[](int index) const { return Item(index); }
    void Clear() { items_.clear(); }

    void Append(const Error& e) { items_.append(e); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    QList<Error> items_;
};

// ADO's HRESULT for a diagnostic, chosen by its SQLSTATE class (23000 integrity, 42S02 no table, 08 connection...).
int hresultFor(const QString& sqlState);

// Whether a diagnostic says the link to the server is gone: by its SQLSTATE (08S01 link failure, 08003 not open,
// 08007 failure during a transaction) or by the number a provider or driver gives it (11 of the suite's
// provider; FreeTDS's read, write and end-of-file failures and dead connection), whatever SQLSTATE the driver
// put with it. A time-out (HYT00) is no lost link: the connection still answers.
bool isLostConnection(const QString& sqlState, int nativeError);
inline bool isLostConnection(const Error& e) { return isLostConnection(e.SQLState, e.NativeError); }

// Whether a diagnostic says the database file itself is gone (5120: deleted, moved or replaced under the program,
// or a file the server cannot open): opening the name again would reach another file, or make a new one.
inline bool isFileGone(const Error& e) { return e.NativeError == 5120; }

// Raises one of ADO's own errors (3021, 3265, 3704, ...) with its standard text.
[[noreturn]] void raise(int number, const QString& description = QString());

}  // namespace ado
