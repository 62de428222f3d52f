// A workstation of the tests on one embedded database, through the program's own engine: opens the database named
// by its first argument (FLOTA by default) in the program folder of UNIDARIOS_HOME, as the working directory reaches
// it (with a second argument "lector", no connection of the program: only the read of "b"),
// and follows its standard input line by line: "w <code>" saves a numbering row of that code on its own, "b" begins
// a read on a connection of SQLite's own beside it and holds it open (as a backup tool or SQLite's shell does), "e"
// ends that read, "q" closes the connections and ends. Each line
// is answered with one line: "ok", or "err " and the refusal. The open is answered the same way; a refused open is
// tried again at each "w".
#include "platform/ado/Connection.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <cstdio>
#include <sqlite3.h>
#include <iostream>
#include <memory>
#include <string>

namespace {

QString embedded(const QString& db) {
    return "PROVIDER=SQLOLEDB;Server=(embebido);Database =" + db + ";UId=" + db + ";Pwd=" + db + ";";
}

std::string why(const ado::Connection& cn, const vb::Error& e) {
    const QString text = cn.Errors().Count() > 0 ? cn.Errors()[0].Description : e.description;
    return text.simplified().toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    const QString db = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("FLOTA");
    ado::Connection cn;
    sqlite3* reader = nullptr;
    const auto open = [&] {
        try {
            cn.Open(embedded(db));
            return std::string("ok");
        } catch (const vb::Error& e) {
            return "err " + why(cn, e);
        }
    };
    const bool lector = argc > 2 && QByteArray(argv[2]) == "lector";
    std::cout << (lector ? std::string("ok") : open()) << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "q") break;
        if (line == "b") {
            const QByteArray file = QFile::encodeName(qEnvironmentVariable("UNIDARIOS_HOME") + "/" + db + ".db");
            const bool held = sqlite3_open_v2(file.constData(), &reader, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                              sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr,
                                           nullptr) == SQLITE_OK;
            std::cout << (held ? "ok" : "err the read could not begin") << std::endl;
            continue;
        }
        if (line == "e") {
            sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
            std::cout << "ok" << std::endl;
            continue;
        }
        if (line.rfind("w ", 0) != 0 || lector) continue;
        if (cn.State() != ado::adStateOpen) {
            const std::string opened = open();
            if (opened != "ok") {
                std::cout << opened << std::endl;
                continue;
            }
        }
        try {
            cn.Execute(QStringLiteral("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('%1', 1)")
                           .arg(QString::fromStdString(line.substr(2))));
            std::cout << "ok" << std::endl;
        } catch (const vb::Error& e) {
            std::cout << "err " << why(cn, e) << std::endl;
        }
    }
    sqlite3_close(reader);
    if (cn.State() == ado::adStateOpen) cn.Close();
    return 0;
}
