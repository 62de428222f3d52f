#pragma once
// What the program-against-SQLite benchmarks share: a private folder, the program connected to the embedded demo
// database through gDB, and a bare-SQLite statement runner that reads every row as a recordset read whole does.
#include "data/DB_Dll.h"
#include "platform/ado/ConnectionString.h"
#include "platform/vb/App.h"

#include <QApplication>
#include <QInputDevice>
#include <QString>
#include <QTemporaryDir>
#include <cstdlib>
#include <sqlite3.h>

inline QTemporaryDir& carpetaBench() {
    static QTemporaryDir d;
    return d;
}

// Once per process: the application object, its forms offscreen.
inline void creaAplicacion() {
    static int argc = 1;
    static char nombre[] = "bench";
    static char* argv[] = {nombre, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's list of input devices made first, so that it outlives the application object, which ends with the
    // process's static objects (a key event sent by a benchmark makes a keyboard that the object deletes).
    QInputDevice::devices();
    static QApplication app(argc, argv);
}

// gDB opened on the embedded company `base` of the program folder `carpeta` (made there on first use).
inline void abreEmpresa(const QString& carpeta, const QString& base) {
    vb::App::setPath(carpeta);
    DB_Dll& db = gDB();
    db.gServidor = ado::embeddedServer();
    db.gDBName = db.gUsuario = db.gUserPassWord = base;
    db.OpenServerADODB(false, 3, QString(), false, false);
    if (!db.gOpenFlag) std::abort();
}

// Once per process: the application object, the program folder and gDB open on the demo company.
inline void conectaPrograma() {
    static bool hecho = false;
    if (hecho) return;
    creaAplicacion();
    abreEmpresa(carpetaBench().path() + QStringLiteral("/programa"), QStringLiteral("EMPRESA"));
    hecho = true;
}

// Runs a statement and reads every row; `primero` receives the first column of the first row.
inline void corre(sqlite3* db, const QString& sentencia, QString* primero = nullptr) {
    sqlite3_stmt* st = nullptr;
    const QByteArray texto = sentencia.toUtf8();
    if (sqlite3_prepare_v2(db, texto.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n%s\n", sqlite3_errmsg(db), texto.constData());
        std::abort();
    }
    bool uno = true;
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) sqlite3_column_text(st, i);
        if (uno && primero) *primero = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        uno = false;
    }
    if (sqlite3_finalize(st) != SQLITE_OK) std::abort();
}
