// BASES.TXT: what the registration writes, how the file reads back (a comma shifts later fields, a lone CR ends a
// line), the refused values, and the registration test on a connection of its own.
#include "InicioTest.h"

#include "DiscoChico.h"

#include "Raised.h"

#include "app/ConexionesRegistradas.h"
#include "platform/suite/UtilTextos.h"

#include <QFile>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class BasesTest : public InicioTest {
protected:
    QByteArray archivo() const {
        QFile f(RutaConexionesRegistradas());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void escribe(const QByteArray& b) const {
        QFile f(RutaConexionesRegistradas());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

}  // namespace

TEST_F(BasesTest, RecordsRoundTripAndALoneCarriageReturnEndsAnUnfinishedLine) {
    EXPECT_TRUE(LeeConexionesRegistradas().isEmpty());
    RegistrarConexion(NombreConexion(" empresa ", "srv01:1433"), " empresa ", "empresa", "empresa", " srv01:1433 ");
    const QString clave = suite::gUtilTextos().Encripta("empresa");
    EXPECT_EQ(archivo(), ("EMPRESA / SRV01,empresa,empresa," + clave + ",srv01:1433\r\n").toLatin1());
    EXPECT_EQ(QFile(RutaConexionesRegistradas()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());

    // Another program left the last line without its line break.
    escribe(archivo() + "SUCURSAL / SRV02,SUCURSAL,SUCURSAL,x,SRV02");
    RegistrarConexion("CAÑADA / SRV03", "CAÑADA", "CAÑADA", "CAÑADA", "SRV03");
    EXPECT_TRUE(archivo().contains("SRV02\rCA\xD1" "ADA / SRV03,"));
    EXPECT_TRUE(archivo().endsWith(",SRV03\r\n"));

    const QList<ConexionRegistrada> c = LeeConexionesRegistradas();
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].Nombre, "EMPRESA / SRV01");
    EXPECT_EQ(c[0].BaseDeDatos, "empresa");
    EXPECT_EQ(suite::gUtilTextos().Desencripta(c[0].Password), "empresa");
    EXPECT_EQ(c[0].Servidor, "srv01:1433");
    EXPECT_EQ(c[1].Servidor, "SRV02");
    EXPECT_EQ(c[2].Nombre, QString::fromUtf8("CAÑADA / SRV03"));
}

TEST_F(BasesTest, ACommaOrLineBreakIsRefusedBecauseItWouldShiftEveryLaterRecord) {
    // What a comma written by another program does to the reader.
    escribe("A / S,A,A,x,S,extra\r\nB / S,B,B,x,S\r\n");
    const QList<ConexionRegistrada> c = LeeConexionesRegistradas();
    ASSERT_EQ(c.size(), 2);
    EXPECT_EQ(c[1].Nombre, "extra");

    const QByteArray antes = archivo();
    for (const QString& servidor : {QString("srv,1433"), QString("srv\n2")})
        EXPECT_EQ(errorOf([&] { RegistrarConexion("X / Y", "X", "X", "X", servidor); }), 5);
    EXPECT_EQ(archivo(), antes);

    // From the dialog: a message, nothing written, no connection tried.
    QString servidor = "host,1433", base = "EMPRESA", usuario = "ana", clave = "x";
    op.answer(ui::vbOK, "contiene una coma o un salto de linea");
    EXPECT_FALSE(RegistraConexionDialogo(servidor, base, usuario, clave));
    EXPECT_EQ(archivo(), antes);
}

TEST_F(BasesTest, RegistrationTestsOnItsOwnConnectionAndLeavesTheWorkingOneAlone) {
    IniciarAplicacion(false, demo("OPERADOR", "operador"));
    const QString conexion = gDB().gConnString;
    QFile::remove(RutaConexionesRegistradas());

    QString servidor = " " + ado::embeddedServer() + " ", base = " sucursal ", usuario = " ana ", clave = " x ";
    EXPECT_TRUE(RegistraConexionDialogo(servidor, base, usuario, clave));
    EXPECT_EQ(servidor, ado::embeddedServer());  // the boxes are trimmed in place
    EXPECT_EQ(base, "sucursal");
    const QList<ConexionRegistrada> c = LeeConexionesRegistradas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].Nombre, "SUCURSAL / (EMBEBIDO)");
    EXPECT_EQ(c[0].Usuario, "sucursal");

    // The working connection is still open on the same database with the same login.
    ASSERT_EQ(gDB().gCnn.State(), ado::adStateOpen);
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gDBName, "EMPRESA");
    EXPECT_EQ(gDB().gConnString, conexion);
    EXPECT_EQ(consulta("SELECT SYSTEM_USER").stringValue(), "EMPRESA");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Control_Acceso"), 1);

    // The same entry again: a message and nothing written.
    op.answer(ui::vbOK, "La conexion que intenta registrar ya existe");
    EXPECT_FALSE(RegistraConexionDialogo(servidor, base, usuario, clave));
    EXPECT_EQ(LeeConexionesRegistradas().size(), 1);
}

TEST_F(BasesTest, ANewInstallOffersTheDemoCompany) {
    RegistraEmpresaDemo();
    RegistraEmpresaDemo();  // once only
    const QList<ConexionRegistrada> c = LeeConexionesRegistradas();
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].Nombre, "EMPRESA / (EMBEBIDO)");
    EXPECT_EQ(c[0].BaseDeDatos, "EMPRESA");
    EXPECT_EQ(c[0].Servidor, ado::embeddedServer());
}

// The list is written whole or not at all: a full disk (a real one, a small file system of the test's own) keeps the
// list as it was and says the disk is full; an empty list, left by an earlier version on a full disk, is written
// again.
TEST_F(BasesTest, AFullDiskKeepsTheListWholeAndAnEmptyListIsWrittenAgain) {
    escribe("");
    RegistraEmpresaDemo();
    EXPECT_EQ(LeeConexionesRegistradas().size(), 1);
    const QByteArray uno = archivo();
    const int hijo = inChildProcess([&] {
        if (!MontaDiscoChico(programFolder(), 16)) return 50;
        escribe(uno);
        if (!LlenaDisco(programFolder())) return 10;
        QString aviso;
        try {
            RegistrarConexion("SUCURSAL / SRV02", "SUCURSAL", "SUCURSAL", "SUCURSAL", "SRV02");
        } catch (const vb::Error& e) {
            aviso = e.description;
        }
        if (!aviso.contains("el disco está lleno") || !aviso.contains("BASES.TXT")) {
            fprintf(stderr, "aviso: %s\n", qPrintable(aviso));
            return 11;
        }
        if (archivo() != uno) return 12;
        // A first start on that disk registers nothing and leaves no empty list behind.
        QFile::remove(RutaConexionesRegistradas());
        if (!LlenaDisco(programFolder(), ".relleno2")) return 10;   // the room it left
        if (errorOf([] { RegistraEmpresaDemo(); }) == 0) return 13;
        if (QFile::exists(RutaConexionesRegistradas())) return 14;
        // Room again: the next start registers it.
        QFile::remove(programFolder() + "/.relleno");
        QFile::remove(programFolder() + "/.relleno2");
        RegistraEmpresaDemo();
        return archivo() == uno ? 0 : 15;
    });
    if (hijo == 50) GTEST_SKIP() << "this machine mounts no file system for a test";
    EXPECT_EQ(hijo, 0);
}

// The list keeps the mode it had (a program folder two accounts share through their group stays shared), a first
// list takes the mode the user's umask gives a new file in that shared folder; and three workstations registering
// at once lose no entry.
TEST_F(BasesTest, TheListKeepsItsModeAndWorkstationsRegisteringAtOnceLoseNoEntry) {
    const QString ruta = RutaConexionesRegistradas();
    const auto modo = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    QFile::remove(ruta);
    ASSERT_EQ(::chmod(QFile::encodeName(programFolder()).constData(), 0770), 0);   // the group's folder
    const mode_t previa = ::umask(027);
    RegistrarConexion("PRIMERA / SRV", "PRIMERA", "PRIMERA", "PRIMERA", "SRV");
    ::umask(previa);
    EXPECT_EQ(modo(), 0640);
    ASSERT_EQ(::chmod(QFile::encodeName(ruta).constData(), 0664), 0);
    RegistrarConexion("SEGUNDA / SRV", "SEGUNDA", "SEGUNDA", "SEGUNDA", "SRV");
    EXPECT_EQ(modo(), 0664);

    constexpr int kPuestos = 3, kCada = 40;
    std::vector<pid_t> hijos;
    for (int p = 0; p < kPuestos; ++p) {
        const pid_t pid = fork();
        if (pid == 0) {
            int codigo = 0;
            try {
                for (int i = 0; i < kCada; ++i) {
                    const QString base = QString("P%1N%2").arg(p).arg(i);
                    RegistrarConexion(base + " / SRV", base, base, base, "SRV");
                }
            } catch (...) {
                codigo = 1;
            }
            _exit(codigo);
        }
        hijos.push_back(pid);
    }
    for (pid_t pid : hijos) {
        int estado = 0;
        waitpid(pid, &estado, 0);
        EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0);
    }
    EXPECT_EQ(LeeConexionesRegistradas().size(), 2 + kPuestos * kCada);
    EXPECT_EQ(modo(), 0664);
}
