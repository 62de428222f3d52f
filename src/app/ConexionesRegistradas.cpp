/*
 * Reads and appends the records of a comma-separated text list, tests whether a connection opens,
 * and drives the registration dialog on top of both. The dialog routine looks for the built name
 * in the list, trims the caller's values, tries the connection and only then appends. The format
 * has no quoting, so the dialog and the writer both check values for separators before anything is
 * written. Reading flattens the lines into one run of fields, so a field's position alone decides
 * its meaning.
 */
#include "app/ConexionesRegistradas.h"

#include "data/ClaveLogin.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/WholeFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

QString RutaConexionesRegistradas() {
    return suite::gUtilTextos().CarpetaConBarra(vb::App::path()) + QStringLiteral("BASES.TXT");
}

QList<ConexionRegistrada> LeeConexionesRegistradas() {
    QFile f(RutaConexionesRegistradas());
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly))
        vb::raise(vb::err::PermissionDenied, QStringLiteral("No se puede leer %1").arg(f.fileName()));
    const QString texto = vb::cp1252::decode(f.readAll());
    QStringList campos;
    static const QRegularExpression finLinea(QStringLiteral("\\r\\n|\\r|\\n"));
    // The fields of all lines join one run, so a record may span lines: "a,b,c" followed by "d,e"
    // makes one record.
    for (const QString& linea : texto.split(finLinea)) {
        // A blank line would otherwise add one empty field and shift every field after it.
        if (linea.trimmed().isEmpty()) continue;
        for (const QString& campo : linea.split(QLatin1Char(','))) campos << campo.trimmed();
    }
    QList<ConexionRegistrada> out;
    // An incomplete record at the end is dropped: 12 fields give records at 0 and 5, and the last
    // two are left out because 10 + 5 is more than 12.
    for (int i = 0; i + 5 <= campos.size(); i += 5)
        out.append({campos[i], campos[i + 1], campos[i + 2], campos[i + 3], campos[i + 4]});
    return out;
}

// For example " ventas" and "srv1:1433" give "VENTAS / SRV1". The port is lost, so two ports of
// one server share a name.
QString NombreConexion(const QString& BaseDeDatos, const QString& Servidor) {
    QString servidor = Servidor.toUpper().trimmed();
    if (const int p = servidor.indexOf(QLatin1Char(':')); p >= 0) servidor = servidor.left(p);
    return BaseDeDatos.toUpper().trimmed() + QStringLiteral(" / ") + servidor;
}

// An empty result is unambiguous, since a value that is refused holds at least the offending
// character.
QString ValorNoRegistrable(const QStringList& Valores) {
    for (const QString& v : Valores)
        if (v.contains(QLatin1Char(',')) || v.contains(QLatin1Char('\r')) || v.contains(QLatin1Char('\n'))) return v;
    return QString();
}

namespace {

// An exclusive lock of a folder, held while the object lives (and let go with its process).
class CerrojoCarpeta {
public:
    explicit CerrojoCarpeta(const QString& carpeta)
        : fd_(::open(QFile::encodeName(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0)
            vb::raise(vb::err::PermissionDenied, QStringLiteral("No se puede abrir la carpeta %1").arg(carpeta));
        // A signal can interrupt the wait for the lock; EINTR asks for it again.
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    // Closing the descriptor releases the lock, so no explicit unlock is needed. Copies are
    // deleted because a second owner would close the same descriptor again.
    ~CerrojoCarpeta() { ::close(fd_); }
    CerrojoCarpeta(const CerrojoCarpeta&) = delete;
    CerrojoCarpeta& operator=(const CerrojoCarpeta&) = delete;

private:
    int fd_;
};

}  // namespace

void RegistrarConexion(const QString& Nombre, const QString& BaseDeDatos, const QString& Usuario,
                       const QString& Password, const QString& Servidor) {
    // The check below runs on the stored form of the password, because that is the text that lands
    // between the commas.
    const QString clave = suite::gUtilTextos().Encripta(Password).trimmed();
    const QStringList campos = {Nombre.trimmed(), BaseDeDatos.trimmed(), Usuario.trimmed(), clave,
                                Servidor.trimmed()};
    if (!ValorNoRegistrable(campos).isEmpty())
        vb::raise(vb::err::InvalidProcedureCall,
                  QStringLiteral("Una conexion registrada no puede contener comas ni saltos de linea."));

    QFile f(RutaConexionesRegistradas());
    // Read, add and rename over under a lock of the folder (which the rename leaves in place, and which needs no
    // file made on a full disk): two workstations registering at once would each write the list it read, and one
    // entry would go.
    const CerrojoCarpeta cerrojo(QFileInfo(f).path());
    QByteArray contenido;
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            vb::raise(vb::err::PermissionDenied, QStringLiteral("No se puede leer %1").arg(f.fileName()));
        contenido = f.readAll();
        f.close();
    }
    // What follows the last CR LF must be blank: "a,b\r\n" leaves "" and counts as ended, "a,b"
    // leaves "a,b" and does not. An empty or missing file counts as ended too, so the first record
    // gets no CR in front.
    const bool terminaEnLinea = vb::cp1252::decode(contenido).split(QStringLiteral("\r\n")).last().trimmed().isEmpty();
    QString linea = campos.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    // LeeConexionesRegistradas takes the lone CR as a line end. After a file ending in a bare LF
    // it only makes a blank line, which the reader skips.
    if (!terminaEnLinea) linea.prepend(QLatin1Char('\r'));
    // The file carries the stored form of login passwords: private to the user, as every file written whole.
    vb::writeWholeFile(f.fileName(), contenido + vb::cp1252::encode(linea), vb::err::PermissionDenied,
                       QStringLiteral("No se puede escribir ") + f.fileName());
}

bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario, const QString& Password,
                       const QString& Proveedor) {
    try {
        ado::Connection prueba;
        prueba.Open(QStringLiteral("PROVIDER=") + Proveedor + QStringLiteral(";Server=") + Servidor +
                    QStringLiteral(";Database =") + Dbname + QStringLiteral(";UId=") + Usuario +
                    QStringLiteral(";Pwd=") + Password + QStringLiteral(";"));
        prueba.Close();
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

namespace {

// The suite's registration program of ODBC sources, when the program folder has it.
QString ProgramaRegistroOdbc() {
    // The name without extension wins when both exist; an empty result tells the caller there is
    // nothing to start.
    for (const char* nombre : {"ODBC", "ODBC.exe"}) {
        const QFileInfo info(suite::gUtilTextos().CarpetaConBarra(vb::App::path()) + QLatin1String(nombre));
        if (info.isFile() && info.isExecutable()) return info.filePath();
    }
    return QString();
}

// Errors that the registration passes over without a message. The cast turns the hexadecimal
// constant into -2147023840, the form it has in a signed error number.
bool ErrorPasado(int numero) {
    return numero == 3704 || numero == 1056 || numero == int(0x80070420) || numero == 440 || numero == 20480;
}

void AvisoRegistro(const vb::Error& e) {
    const QString titulo = vb::App::Title();
    ui::MsgBox(QStringLiteral("SQL Server start failed.  ") + QLatin1Char('\r') + QStringLiteral("SQL-DMO error:  ") +
                   QString::number(e.number) + QLatin1Char(' ') + e.description,
               ui::vbOKOnly, titulo);
}

}  // namespace

bool RegistraConexionDialogo(QString& Servidor, QString& DbName, QString& Usuario, QString& Password) {
    const QString nombre = NombreConexion(DbName, Servidor);
    // Only the name is compared, so an entry that differs just in port or user counts as already
    // registered.
    for (const ConexionRegistrada& c : LeeConexionesRegistradas()) {
        if (c.Nombre.trimmed() != nombre.trimmed()) continue;
        ui::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), ui::vbInformation,
                   QStringLiteral("Atencion"));
        return false;
    }
    // The caller's boxes are trimmed only after the duplicate check, so a refusal above leaves
    // them as typed.
    Servidor = Servidor.trimmed();
    Usuario = Usuario.trimmed();
    Password = Password.trimmed();
    DbName = DbName.trimmed();
    // A comma or a line break would shift every later record of the file.
    if (const QString malo = ValorNoRegistrable({nombre, DbName, Servidor}); !malo.isEmpty()) {
        ui::MsgBox(QStringLiteral("No se puede registrar la conexion: \"") + malo.simplified() +
                       QStringLiteral("\" contiene una coma o un salto de linea."),
                   ui::vbInformation, QStringLiteral("Atencion"));
        return false;
    }

    // Set only once RegistrarConexion has returned, so an error while testing or writing leaves it
    // false and the ODBC program is not started.
    bool registrada = false;
    const auto informa = [](const vb::Error& e) -> int {
        if (ErrorPasado(e.number)) return vb::step::Next;
        AvisoRegistro(e);
        return ui::vbAbort;
    };
    vb::runSteps(
        {[&] {
            // The first try logs in with the upper-cased database name and its own password; the
            // typed user is tried only when that does not open.
            const QString base = DbName.toUpper();
            const bool abre =
                ExisteBaseDeDatos(Servidor, base, base, ClaveLoginBase(base), QStringLiteral("SQLOLEDB")) ||
                ExisteBaseDeDatos(Servidor, DbName, Usuario, Password, QStringLiteral("SQLOLEDB"));
            if (!abre) {
                ui::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + Servidor +
                               QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                           ui::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
                return;
            }
            // User and password of the record are the database name, not the typed ones, which
            // served only for the test above.
            RegistrarConexion(nombre, DbName, DbName, DbName, Servidor);
            registrada = true;
        }},
        informa);
    if (!registrada) return false;
    // The record is already on disk here, so a failure to start the program shows a notice and the
    // result is still true.
    vb::runSteps({[&] {
                     const QString programa = ProgramaRegistroOdbc();
                     if (programa.isEmpty()) return;
                     vb::Shell(programa, {QStringLiteral("Server=") + Servidor + QStringLiteral(";DB=") + DbName +
                                          QStringLiteral(";")});
                 }},
                 [](const vb::Error& e) {
                     AvisoRegistro(e);
                     return int(vb::step::Next);
                 });
    return true;
}

// One complete record in the list is enough to stop this, so repeated starts do not add the demo
// company again.
void RegistraEmpresaDemo() {
    // A list left empty (by an earlier version on a full disk) is no list: the demo company is offered again.
    if (QFileInfo::exists(RutaConexionesRegistradas()) && !LeeConexionesRegistradas().isEmpty()) return;
    const QString base = QStringLiteral("EMPRESA");
    const QString servidor = ado::embeddedServer();
    RegistrarConexion(NombreConexion(base, servidor), base, base, base, servidor);
}
