// Workstations (processes of their own, saving through the program's engine) on one embedded file while the file
// or its folder changes under them: no row a workstation was told was saved is lost, and a log another
// workstation uses, or one holding rows not yet in the file, is never removed.
#include "QStringGtest.h"
#include "TestEnv.h"

#include "platform/tsql/Session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>

namespace {

// One workstation: the engine in a process of its own, driven line by line (tests/support/programa).
class Puesto {
public:
    Puesto(const QString& nombre, const QString& carpetaDeTrabajo, const QString& home, bool soloLector = false)
        : nombre_(nombre) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("UNIDARIOS_HOME", home);
        env.insert("UNIDARIOS_RESOURCES", ADO_FIXTURES);
        proceso_.setProcessEnvironment(env);
        proceso_.setWorkingDirectory(carpetaDeTrabajo);
        proceso_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proceso_.start(PUESTO_ESCRITOR, soloLector ? QStringList{"FLOTA", "lector"} : QStringList{"FLOTA"});
        abierto_ = respuesta() == "ok";
    }
    ~Puesto() { termina(); }

    // Saves a row; true when the workstation was told it was saved (the code is then kept as acknowledged).
    bool graba(const QString& codigo) {
        const QString r = pide("w " + codigo);
        ultima_ = r;
        if (r != "ok") return false;
        grabados_ << codigo;
        return true;
    }
    QString pide(const QString& linea) {
        proceso_.write((linea + "\n").toUtf8());
        return respuesta();
    }
    void termina() {
        if (proceso_.state() == QProcess::NotRunning) return;
        proceso_.write("q\n");
        proceso_.closeWriteChannel();
        if (!proceso_.waitForFinished(60000)) proceso_.kill();
        proceso_.waitForFinished();
    }
    bool abierto() const { return abierto_; }
    const QStringList& grabados() const { return grabados_; }
    QString ultima() const { return nombre_ + ": " + ultima_; }

private:
    QString respuesta() {
        while (!proceso_.canReadLine() && proceso_.state() != QProcess::NotRunning && proceso_.waitForReadyRead(60000)) {
        }
        return QString::fromUtf8(proceso_.readLine()).trimmed();
    }
    QString nombre_;
    QProcess proceso_;
    bool abierto_ = false;
    QStringList grabados_;
    QString ultima_;
};

// The first column of every row of a statement on a file, straight through SQLite; or its error.
QStringList filas(const QString& archivo, const QString& sql) {
    sqlite3* db = nullptr;
    QStringList r;
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        tsql::Session session(db);   // the collations of the schema
        const auto fila = [](void* salida, int, char** valores, char**) {
            *static_cast<QStringList*>(salida) << QString::fromUtf8(valores[0] ? valores[0] : "");
            return 0;
        };
        if (sqlite3_exec(db, sql.toUtf8().constData(), fila, &r, nullptr) != SQLITE_OK) r = {sqlite3_errmsg(db)};
    } else {
        r = {sqlite3_errmsg(db)};
    }
    sqlite3_close(db);
    return r;
}

QStringList faltan(const QString& archivo, const QStringList& codigos) {
    const QStringList hay = filas(archivo, "SELECT CODIGO FROM TA_TALONARIOS");
    QStringList r;
    for (const QString& c : codigos)
        if (!hay.contains(c)) r << c;
    return r;
}

using WorkstationsOnOneFile = UnidariosTest;

}  // namespace

// Workstation A opens the file, then it changes: its folder reached through a link re-pointed after the folder was
// renamed, its folder given relative to the working folder and renamed, its folder (absolute) renamed, the file
// replaced by a copy, the file deleted. B opened with A; C opens as the name now leads. A and B save before and
// after the change, C after; every row a workstation was told was saved is in the file the name leads to at the
// end (rows saved into a file the change took away aside), whole.
TEST_F(WorkstationsOnOneFile, NoAcknowledgedRowIsLostWhateverBecomesOfTheFileOrItsFolder) {
    struct Caso {
        const char* nombre;
        // The folders: where the workstations run and their program folder, before and after the change.
        bool relativo, enlace;
        std::function<bool(const QString& raiz)> cambia;
        const char* carpetaDespues;   // where the file the name leads to is, after the change
        bool mismoArchivo;            // the name still leads to the file A opened
    };
    const auto mueve = [](const QString& de, const QString& a) { return QDir().rename(de, a); };
    const Caso casos[] = {
        {"symlinked folder", false, true,
         [&](const QString& r) {
             return mueve(r + "/data1", r + "/data2") && ::unlink(QFile::encodeName(r + "/home").constData()) == 0 &&
                    QFile::link(r + "/data2", r + "/home");
         },
         "data2", true},
        {"relative folder", true, false, [&](const QString& r) { return mueve(r + "/data1", r + "/data2"); }, "data2",
         true},
        {"renamed folder", false, false, [&](const QString& r) { return mueve(r + "/data1", r + "/data2"); }, "data2",
         false},
        {"replaced file", false, false,
         [&](const QString& r) {
             return QFile::copy(r + "/data1/FLOTA.db", r + "/data1/c.db") &&
                    ::rename(QFile::encodeName(r + "/data1/c.db").constData(),
                             QFile::encodeName(r + "/data1/FLOTA.db").constData()) == 0;
         },
         "data1", false},
        {"deleted file", false, false, [&](const QString& r) { return QFile::remove(r + "/data1/FLOTA.db"); },
         "data1", false},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString raiz = tempFile(QString("caso%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(raiz + "/data1"));
        if (c.enlace) ASSERT_TRUE(QFile::link(raiz + "/data1", raiz + "/home"));
        // Where a workstation runs, and the program folder it is given.
        const auto lugar = [&](const char* carpeta) -> std::pair<QString, QString> {
            if (c.relativo) return {raiz + "/" + carpeta, "."};
            if (c.enlace) return {raiz, raiz + "/home"};
            return {raiz, raiz + "/" + carpeta};
        };
        const auto antes = lugar("data1");
        auto a = std::make_unique<Puesto>("A", antes.first, antes.second);
        ASSERT_TRUE(a->abierto());
        auto b = std::make_unique<Puesto>("B", antes.first, antes.second);
        ASSERT_TRUE(b->abierto());
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(a->graba(QString("A%1").arg(i))) << a->ultima().toStdString();
            ASSERT_TRUE(b->graba(QString("B%1").arg(i))) << b->ultima().toStdString();
        }
        const QStringList previos = a->grabados() + b->grabados();
        ASSERT_TRUE(c.cambia(raiz));
        const auto despues = lugar(c.carpetaDespues);
        auto cc = std::make_unique<Puesto>("C", despues.first, despues.second);
        int grabadosA = 0;
        for (int i = 0; i < 20; ++i) {
            cc->graba(QString("C%1").arg(i));
            grabadosA += a->graba(QString("A%1").arg(i + 5));
            b->graba(QString("B%1").arg(i + 5));
        }
        // A is told whether its rows were saved: saved when its name still leads to its file, else refused naming
        // the file.
        EXPECT_EQ(grabadosA, c.mismoArchivo ? 20 : 0) << a->ultima().toStdString();
        if (!c.mismoArchivo) EXPECT_TRUE(a->ultima().contains("borrado, movido o reemplazado")) << a->ultima().toStdString();
        EXPECT_GE(cc->grabados().size(), 15) << cc->ultima().toStdString();
        QStringList despuesDelCambio = cc->grabados();
        for (const auto* p : {a.get(), b.get()})
            for (const QString& k : p->grabados())
                if (!previos.contains(k)) despuesDelCambio << k;
        // B, which opened the file under its old path, ends last: what is in the log then stays with the file.
        a.reset();
        cc.reset();
        b.reset();
        const QString archivo = raiz + "/" + c.carpetaDespues + "/FLOTA.db";
        EXPECT_EQ(filas(archivo, "PRAGMA integrity_check"), QStringList{"ok"});
        EXPECT_EQ(faltan(archivo, despuesDelCambio), QStringList());
        // A renamed folder took the rows saved before with it, into the same file.
        if (c.mismoArchivo || QString(c.nombre) == "renamed folder") EXPECT_EQ(faltan(archivo, previos), QStringList());
    }
}

// Rows A saved, then its file moved away while another connection holds a read begun before them: A's checkpoint
// cannot copy them into the file then, so its log stays, and A copies them once the read is over. The moved file
// has every row, and no log is left beside the name.
TEST_F(WorkstationsOnOneFile, ALogHoldingRowsNotInTheMovedFileIsNeverRemoved) {
    const QString carpeta = tempFile("datos");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    auto a = std::make_unique<Puesto>("A", carpeta, carpeta);
    ASSERT_TRUE(a->abierto());
    auto lector = std::make_unique<Puesto>("R", carpeta, carpeta, true);
    ASSERT_EQ(lector->pide("b"), "ok");   // its read began before A's rows
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(a->graba(QString("L%1").arg(i))) << a->ultima().toStdString();
    ASSERT_TRUE(QFile::rename(carpeta + "/FLOTA.db", tempFile("movido.db")));
    EXPECT_FALSE(a->graba("X1"));
    EXPECT_TRUE(a->ultima().contains("borrado, movido o reemplazado")) << a->ultima().toStdString();
    EXPECT_EQ(lector->pide("e"), "ok");
    lector.reset();
    a.reset();
    EXPECT_EQ(faltan(tempFile("movido.db"), {"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8", "L9"}), QStringList());
    EXPECT_EQ(filas(tempFile("movido.db"), "PRAGMA integrity_check"), QStringList{"ok"});
    EXPECT_FALSE(QFileInfo::exists(carpeta + "/FLOTA.db-wal"));
    EXPECT_FALSE(QFileInfo::exists(carpeta + "/FLOTA.db-shm"));
}
