/*
 * Runs a T-SQL script file over the shared connection and reports how it went. Ejecutar opens the
 * log and reads the file into lines; batch mode then gathers all batches before it runs the first
 * one, while line mode runs statements as it meets them. Every text reaches the database through
 * correSentencia, whose Fallo decides between logging, another cycle and no action.
 * LiteralEnScript has to know the same marker texts that Ejecutar acts on, so a new marker belongs
 * in both.
 */
#include "views/EjecutorScripts.h"

#include "data/AvisoError.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "data/Utilidades.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Lexer.h"
#include "platform/ui/Form.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TrabajoLargo.h"
#include "platform/vb/App.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "views/MensajeTemporal.h"

#include "platform/vb/Strings.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vistas {

namespace {

const Qt::CaseSensitivity CI = Qt::CaseInsensitive;

const QString kAsteriscos = QString(112, QLatin1Char('*'));

// What the runner acts on inside a batch: the texts that make it pass a batch over (the statistics marker in the
// first cycle, the UTF-16 byte-order mark read as single bytes in every cycle, "drop " in later cycles), the
// accounts view it writes anew, and the placeholders it replaces.
const QString kMarcaEstadistica = QStringLiteral("FMT_ESTADISTICAFH");
const QString kMarcaUtf16 = QStringLiteral("ÿþ");
const QString kMarcaDrop = QStringLiteral("drop ");
const QString kVistaCuentas = QStringLiteral("CREATE VIEW dbo.SS_MA_CUENTAS");
// ReemplazaMarcadores pairs entry i with the value at the same place in its own array and counts
// to five, so an entry added or moved here needs the same change there.
const char* const kMarcadores[] = {"<DATE>", "<NOW>", "<DATE+YEAR>", "<DATE-YEAR>", "<DATABASE>"};

// The log: appended to, private, never through a link.
class Log {
public:
    explicit Log(const QString& ruta) {
        const QByteArray nombre = QFile::encodeName(ruta);
        fd_ = ::open(nombre.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw vb::Error(75, QStringLiteral("No se puede abrir el registro %1: %2")
                                    .arg(ruta, QString::fromLocal8Bit(strerror(errno))));
        struct stat st {};
        // An existing file keeps its old owner and mode, so it must be a regular file of this
        // user. The descriptor is closed by hand before the throw, because a destructor does not
        // run for an object whose constructor failed.
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
            ::close(fd_);
            fd_ = -1;
            throw vb::Error(75, QStringLiteral("El registro %1 no es un archivo propio").arg(ruta));
        }
    }
    ~Log() {
        if (fd_ >= 0) ::close(fd_);
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    void escribe(const QString& texto) {
        const QByteArray bytes = vb::cp1252::encode(texto);
        qsizetype hecho = 0;
        // write may take fewer bytes than offered: if 4096 of 10000 go out, hecho becomes 4096 and
        // the next turn offers the other 5904. An interrupted call wrote nothing and is repeated.
        while (hecho < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + hecho, size_t(bytes.size() - hecho));
            if (n < 0) {
                if (errno == EINTR) continue;
                throw vb::Error(75, QStringLiteral("No se puede escribir el registro"));
            }
            hecho += n;
        }
    }

private:
    int fd_ = -1;
};

// A step of the runner's own with the error report: true to go on (done or passed over), false to leave.
template <typename F>
bool paso(F&& f) {
    // Only answer 4 stays in the loop and calls f again from its start, so f must bear being
    // repeated. Answer 5 passes the step over and counts as true. Exceptions other than vb::Error
    // go straight through.
    for (;;) {
        try {
            f();
            return true;
        } catch (const vb::Error& e) {
            const int r = AvisoError(e, 18, QStringLiteral("Ejecutar"));
            if (r == 4) continue;
            return r == 5;
        }
    }
}

struct Fallo {
    bool hay = false;
    int nativo = 0;
    QString descripcion;
};

// Runs a text on the shared connection and takes the first error of the connection's list, then empties it.
Fallo correSentencia(QString& texto) {
    DB_Dll& db = gDB();
    int32_t filas = 0;
    db.EjecutaConsultaSQL(texto, filas, nullptr);
    Fallo f;
    ado::Errors& errores = db.gCnn.Errors();
    if (errores.Count() > 0) {
        f.hay = true;
        f.nativo = errores.Item(0).NativeError;
        f.descripcion = errores.Item(0).Description;
    }
    // Left in the list, this error would be taken by the next call as its own.
    errores.Clear();
    return f;
}

QString textoConfidencial(bool confidencial) {
    // The confidential form joins accounts to users through their group, so that a login sees only
    // the accounts of its own group; the other form gives them all. Either text replaces the whole
    // batch of the script.
    if (confidencial)
        return QStringLiteral("CREATE VIEW dbo.SS_MA_CUENTAS ") + QStringLiteral(" AS ") +
               QStringLiteral(" SELECT MA_CUENTAS.* ") + QStringLiteral(" FROM MA_CUENTAS_USUARIOS INNER JOIN ") +
               QStringLiteral(" MA_CUENTAS ON  ") +
               QStringLiteral(" MA_CUENTAS_USUARIOS.Cuenta = MA_CUENTAS.CODIGO INNER  ") +
               QStringLiteral(" Join TA_USUARIOS ON ") +
               QStringLiteral(" MA_CUENTAS_USUARIOS.GrupoUser = TA_USUARIOS.Grupo  ") +
               QStringLiteral(" Where (TA_USUARIOS.Nombre = SYSTEM_USER)");
    return QStringLiteral("CREATE VIEW dbo.SS_MA_CUENTAS ") + QStringLiteral(" AS ") + QStringLiteral(" SELECT * ") +
           QStringLiteral(" FROM MA_CUENTAS");
}

// Last value drawn, shared by all windows, so that MostrarEstado can change the caption and keep
// the bar where it was.
float gUltimoProgreso = 0;

}  // namespace

QString ClaveScripts() {
    const QString configurada = qEnvironmentVariable("UNIDARIOS_CLAVE_SCRIPTS");
    return configurada.isEmpty() ? QStringLiteral("PEZU@") : configurada;
}

QString NombreLogScript(const QTime& hora) {
    return QStringLiteral("Script") + hora.toString(QStringLiteral("HHmmss")) + QStringLiteral(".TXT");
}

QString ReemplazaMarcadores(const QString& texto, const QDateTime& ahora, const QString& baseDatos) {
    const QDate hoy = ahora.date();
    // Both year markers start from the first of the month: on 15 March 2024 <DATE+YEAR> stands for
    // 1 March 2025 and <DATE-YEAR> for 1 March 2023.
    const QDate primero(hoy.year(), hoy.month(), 1);
    const auto corta = [](const QDate& d) { return vb::Format(vb::Variant(QDateTime(d, QTime(0, 0))), {}); };
    const QString por[] = {corta(hoy), vb::Format(vb::Variant(ahora), {}), corta(primero.addYears(1)),
                           corta(primero.addYears(-1)), baseDatos.toUpper()};
    QString t = texto;
    for (int i = 0; i < 5; ++i) t.replace(QLatin1String(kMarcadores[i]), por[i], CI);
    return t;
}

QStringList LineasScript(const QByteArray& contenido) {
    const QString texto = vb::cp1252::decode(contenido);
    QStringList lineas;
    QString actual;
    bool hayActual = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lineas << actual;
            actual.clear();
            hayActual = false;
            if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            actual += c;
            hayActual = true;
        }
    }
    if (hayActual) lineas << actual;
    return lineas;
}

bool LineaProtegida(const QString& linea) {
    if (!linea.contains(QStringLiteral("drop table"), CI) && !linea.contains(QStringLiteral("truncate table"), CI))
        return false;
    for (const char* exenta :
         {"TRUNCATE TABLE AC_VentasFormTStock", "TRUNCATE TABLE MA_CUENTAS_SALDOS", "DROP TABLE #TTEmp"})
        if (linea.contains(QLatin1String(exenta), CI)) return false;
    return true;
}

// Error 208 is the one that also sends a batch to the next cycle; the other five end it with no
// log entry and no mark in the result. Line mode does not ask this function and records each
// failure.
bool ErrorTolerado(int nativo) {
    switch (nativo) {
        case 208:
        case 1779:
        case 1781:
        case 1913:
        case 2714:
        case 2729: return true;
        default: return false;
    }
}

bool CreaOAltera(const QString& lote) {
    try {
        // Tokens are compared, not raw text, so the word inside a literal or a comment does not
        // count. The fallback below counts it anywhere, which leans towards yes for a batch that
        // cannot be read.
        for (const tsql::detail::Token& t : tsql::detail::lex(lote))
            if (t.isWord("CREATE") || t.isWord("ALTER")) return true;
        return false;
    } catch (const vb::Error&) {
        // A batch the lexer can not read is taken at its word.
        return lote.contains(QStringLiteral("CREATE"), CI) || lote.contains(QStringLiteral("ALTER"), CI);
    }
}

QString LiteralEnScript(const QString& texto) {
    // The guard's "truncate table" and line mode's "INSERT INTO" too ("drop " covers "drop table").
    QStringList textos{kMarcaEstadistica, kMarcaUtf16, kMarcaDrop, kVistaCuentas};
    textos << QStringLiteral("truncate table") << QStringLiteral("INSERT INTO");
    for (const char* m : kMarcadores) textos << QLatin1String(m);
    QStringList partes;
    QString pieza;
    const auto cierra = [&] {
        if (!pieza.isEmpty()) partes << suite::LiteralTexto(pieza);
        pieza.clear();
    };
    // Matches are looked for in the whole text from position i, not in the piece, and the cut
    // falls between the first and second character: "drop x" becomes the literals "d" and "rop x"
    // joined by +, which the server puts together again and the runner does not recognise.
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            cierra();
            partes << (c == QLatin1Char('\r') ? QStringLiteral("CHAR(13)") : QStringLiteral("CHAR(10)"));
            continue;
        }
        pieza += c;
        // Cut right after the first character of a text the runner acts on: no piece holds it whole.
        for (const QString& m : textos)
            if (QStringView(texto).mid(i).startsWith(m, CI)) {
                cierra();
                break;
            }
    }
    cierra();
    return partes.isEmpty() ? QStringLiteral("''") : partes.join(QStringLiteral(" + "));
}

Progreso CalculaProgreso(float& ultimo, float valor, float maximo, bool bordes, const QString& texto) {
    Progreso p;
    // A value of -1 redraws at the last one kept: with ultimo 50 and maximo 200 the fraction is
    // 0.25 and the caption ends in 25%. maximo must not be zero.
    if (valor == -1.0f) {
        p.fraccion = double(ultimo) * 100.0 / double(maximo) / 100.0;
    } else {
        ultimo = valor;
        p.fraccion = double(valor) * 100.0 / double(maximo) / 100.0;
    }
    p.porcentaje = int(std::floor(100.0 * p.fraccion + 0.5));
    // Without bordes the caption stays between 1% and 99%; fraccion is left alone, so the bar
    // itself can still be empty or full.
    if (!bordes) {
        if (p.porcentaje == 0) p.porcentaje = 1;
        if (p.porcentaje == 100) p.porcentaje = 99;
    }
    p.leyenda = texto + QLatin1Char(' ') + QString::number(p.porcentaje) + QLatin1Char('%');
    return p;
}

void DibujarProgreso(vb::PictureBox& pic, float valor, float maximo, bool bordes, const QString& texto) {
    const Progreso p = CalculaProgreso(gUltimoProgreso, valor, maximo, bordes, texto);
    const uint32_t azul = 0x800000, blanco = 0xFFFFFF;
    pic.SetForeColor(azul);
    pic.SetBackColor(blanco);
    const int w = pic.TextWidth(p.leyenda), h = pic.TextHeight(p.leyenda);
    const auto redondo = [](double v) { return int(std::nearbyint(v)); };
    const int x = redondo(pic.ScaleWidth() / 2.0 - w / 2.0), y = redondo(pic.ScaleHeight() / 2.0 - h / 2.0);
    pic.SetDrawMode(13);
    pic.Line(x, y, x + w, y + h, blanco, true, true);
    pic.SetCurrentX(x);
    pic.SetCurrentY(y);
    pic.Print(p.leyenda);
    // In VB, mode 10 combines pen and picture as Not Xor: blue over white gives blue, blue over
    // blue gives white. The caption therefore has to be printed before the bar, and it turns white
    // where the bar covers it.
    pic.SetDrawMode(10);
    if (p.fraccion > 0)
        pic.Line(0, 0, pic.ScaleWidth() * p.fraccion, pic.ScaleHeight(), azul, true, true);
    else
        pic.Line(0, 0, pic.ScaleWidth(), pic.ScaleHeight(), blanco, true, true);
    pic.SetDrawMode(13);
    pic.Refresh();
}

void MostrarEstado(const QString& texto, vb::Form* Formulario) {
    if (!Formulario) return;
    DibujarProgreso(Formulario->Controls<vb::PictureBox>(QStringLiteral("picStatus")), -1, 100, false, texto);
}

ResultadoScript Ejecutar(const QString& RutaScript, vb::Form* Formulario, const QString& Filtro, bool& Autorizado,
                         bool PorLinea) {
    ResultadoScript resultado;
    if (RutaScript.isEmpty()) return resultado;
    // Between batches the window's messages run; the operator's input waits for the script's end (a message box
    // it raises takes it as always).
    ui::TrabajoLargo trabajo;

    QString& rutaLog = resultado.rutaLog;

    bool confidencial = false;
    // The test looks at the whole path, folders included. The setting is read only for a VISTAS
    // script, and a SI in any case turns the accounts view into its confidential form.
    if (RutaScript.contains(QStringLiteral("VISTAS"), CI))
        confidencial = vb::Trim(Cfg(QStringLiteral("SS_Confidencialidad"))).compare(QStringLiteral("SI"), CI) == 0;
    const bool especial =
        RutaScript.contains(QStringLiteral("VISTAS"), CI) || RutaScript.contains(QStringLiteral("COMPLETO"), CI);

    std::unique_ptr<Log> log;
    QStringList lineas;
    // A failure of the runner's own steps before the cycles goes to the error report; leaving ends the run.
    const auto sale = [&resultado] {
        resultado.ok = false;
        resultado.abortado = true;
        return resultado;
    };
    // The log goes to the program's own (per-user, private) log folder.
    if (!paso([&] {
            rutaLog = suite::gUtilTextos().CarpetaConBarra(vb::App::logPath()) + NombreLogScript(QTime::currentTime());
            log = std::make_unique<Log>(rutaLog);
        }))
        return sale();
    if (!paso([&] {
            QFile archivo(RutaScript);
            if (!archivo.open(QIODevice::ReadOnly))
                throw vb::Error(vb::err::FileNotFound, vb::errorDescription(vb::err::FileNotFound));
            lineas = LineasScript(archivo.readAll());
        }))
        return sale();

    const auto registra = [&](const Fallo& f, const QString& lote) {
        if (log) {
            const QDateTime ahora = QDateTime::currentDateTime();
            paso([&] {
                log->escribe(kAsteriscos + QStringLiteral("\r\n") +
                             vb::Format(vb::Variant(ahora), QStringLiteral("Short Date")) + QStringLiteral(" - ") +
                             vb::Format(vb::Variant(ahora), QStringLiteral("Long Time")) + QStringLiteral("\r\n") +
                             QStringLiteral("  Error ") + QString::number(f.nativo) + QLatin1Char(' ') + f.descripcion +
                             QStringLiteral("\r\n") + kAsteriscos + QStringLiteral("\r\n") + lote +
                             QStringLiteral("\r\n") + kAsteriscos + QStringLiteral("\r\n"));
            });
        }
        resultado.ok = false;
        resultado.errores << ErrorScript{f.nativo, f.descripcion, lote};
    };

    // One empty batch from the start keeps lotes[actual] valid; actual is the index of the last
    // batch at all times.
    QStringList lotes{QString()};
    int actual = 0;
    bool mostrarErrores = true, primeraLinea = true;
    const QString base = gDB().gDBName;

    // Line mode: a statement run on the way; a failure is announced while the operator wants to see them.
    const auto correEnLinea = [&](QString t) {
        const Fallo f = correSentencia(t);
        if (!f.hay) return;
        resultado.ok = false;
        resultado.errores << ErrorScript{f.nativo, f.descripcion, t};
        // A No only stops the messages: the run goes on and later failures still enter the result.
        if (mostrarErrores &&
            ui::MsgBox(QStringLiteral("Ocurrio el siguiente error ") + f.descripcion + QStringLiteral("\r\n") +
                           QStringLiteral("- De continuar los errores, desea seguir visualizandolos?"),
                       ui::vbYesNo, QStringLiteral("Atencion")) == ui::vbNo)
            mostrarErrores = false;
        MostrarEstado(QStringLiteral("Ejecutando... ERROR"), Formulario);
    };
    const auto corrientePendiente = [&] {
        QString t = lotes.value(actual);
        t.remove(QLatin1Char('\r'));
        t.remove(QLatin1Char('\n'));
        correEnLinea(t);
    };

    for (QString L : lineas) {
        // These three characters are the UTF-8 byte-order mark read as cp1252. Left in place, they
        // would become part of the statement.
        if (vb::Trim(L).startsWith(QStringLiteral("ï»¿"))) L = vb::Trim(L).mid(3);
        MostrarEstado(QStringLiteral("Analizando Script ") + QString::number(actual), Formulario);
        // Such a line runs at once, from the words INSERT INTO on, without waiting for the
        // statement being gathered. A line with # goes the ordinary way.
        if (PorLinea && L.contains(QStringLiteral("INSERT INTO"), CI) && !L.contains(QLatin1Char('#'))) {
            correEnLinea(ReemplazaMarcadores(L.mid(L.indexOf(QStringLiteral("INSERT INTO"), 0, CI)),
                                             QDateTime::currentDateTime(), base));
            continue;
        }
        // One right password covers the rest of the run and, through the reference, the caller's
        // later ones. A refusal in batch mode comes before any batch has run; in line mode earlier
        // statements have already been carried out.
        if (LineaProtegida(L) && !Autorizado) {
            const QString clave = ui::PasswordBox(
                QStringLiteral("Ingresa la Clave para permitir ejecutar este comando..") + QStringLiteral("\r\n") + L,
                QStringLiteral("Atencion"));
            if (clave.compare(ClaveScripts(), CI) != 0 || clave.isEmpty()) {
                MensajeTemporal(QStringLiteral("SE HA DETECTADO UN COMANDO DE ELIMINACION DE TABLA... NO ESTA "
                                               "PERMITIDO LA EJECUCION DE ESTOS COMANDOS...") +
                                    QStringLiteral("\r\n") + QStringLiteral("OPERACION ABORTADA!!!"),
                                16, QStringLiteral("ATENCION!"), 0);
                resultado.ok = false;
                resultado.abortado = true;
                return resultado;
            }
            Autorizado = true;
        }
        const QString t = vb::Trim(L);
        if (PorLinea) {
            if (t.startsWith(QStringLiteral("go"), CI)) continue;
            // Line mode takes a line that begins with IF NOT EXISTS as the start of a new
            // statement and runs the gathered one first. In a script of three such lines, two
            // statements run here and the third after the loop.
            if (L.startsWith(QStringLiteral("IF NOT EXISTS"), CI) && !primeraLinea) {
                corrientePendiente();
                lotes = QStringList{QString()};
                actual = 0;
                lotes[0] += L + QStringLiteral("\r\n");
            } else if (!t.isEmpty()) {
                lotes[actual] += L + QStringLiteral("\r\n");
            }
            ui::DoEvents();
            MostrarEstado(QStringLiteral("Ejecutando... ") + suite::gUtilTextos().JustificaIzquierda(L, 100),
                          Formulario);
            primeraLinea = false;
        } else {
            // The separator must stand alone on its line, yet it counts wherever that line is,
            // inside a literal or comment too; this is why LiteralEnScript writes line ends as
            // CHAR calls.
            if (t.compare(QStringLiteral("GO"), CI) == 0 || t == QStringLiteral("/")) {
                ++actual;
                lotes << QString();
            } else if (!t.isEmpty()) {
                lotes[actual] += L + QStringLiteral("\r\n");
            }
            ui::DoEvents();
        }
    }

    if (PorLinea) {
        // Runs the last statement, which no later IF NOT EXISTS line has closed. Its failure is
        // shown even after a No to further messages.
        if (!vb::Trim(lotes.value(actual)).isEmpty()) {
            QString t = lotes.value(actual);
            t.remove(QLatin1Char('\r'));
            t.remove(QLatin1Char('\n'));
            const Fallo f = correSentencia(t);
            if (f.hay) {
                resultado.ok = false;
                resultado.errores << ErrorScript{f.nativo, f.descripcion, t};
                MensajeTemporal(f.descripcion, 0, QStringLiteral("ATENCION"), 0);
            }
        }
        return resultado;
    }

    {
        QString t = QStringLiteral("SET NOCOUNT ON");
        const Fallo f = correSentencia(t);
        if (f.hay) MensajeTemporal(f.descripcion, 0, QStringLiteral("ATENCION"), 0);
    }

    // Cycle 1 runs every batch; each later cycle only those that failed because an object did not exist yet.
    // A batch that failed so stays failed until a later cycle runs it without error, also when a marker keeps
    // that cycle from running it.
    QList<int> porCorrer;
    for (int k = 0; k < lotes.size(); ++k) porCorrer << k;
    // Keyed by batch number, so the failures left over come out in script order.
    QMap<int, QPair<Fallo, QString>> faltantes;
    QMap<int, QString> omitidos;
    const int n = int(lotes.size()) - 1;
    // Suppose batches 0, 1 and 2 create views A, B and C, where A reads B and B reads C. Cycle 1
    // creates C, cycle 2 B and cycle 3 A, with porCorrer going from 0, 1, 2 to 0, 1, then to 0,
    // then to empty. An object that never appears uses up the 20 cycles.
    for (int ciclo = 1; ciclo <= 20 && !porCorrer.isEmpty(); ++ciclo) {
        QList<int> fallaron208;
        for (int k : porCorrer) {
            QString T = ReemplazaMarcadores(lotes.at(k), QDateTime::currentDateTime(), base);
            ui::DoEvents();
            if (!Filtro.isEmpty() && !T.contains(Filtro, CI)) continue;
            if (especial && T.contains(kVistaCuentas, CI)) T = textoConfidencial(confidencial);
            MostrarEstado(QStringLiteral("Ciclo: %1(%2 de %3)").arg(ciclo).arg(k).arg(n), Formulario);
            if (vb::Trim(T).isEmpty()) continue;
            if (T.contains(kMarcaUtf16) || (ciclo == 1 && T.contains(kMarcaEstadistica, CI))) {
                // Skipped for good: the next cycle takes only batches that ran and failed with
                // 208.
                omitidos.insert(k, T);
                continue;
            }
            // Leaves before faltantes.remove, so the batch keeps its 208 from the earlier cycle
            // and ends up among the failures.
            if (ciclo > 1 && T.contains(kMarcaDrop, CI)) continue;
            const Fallo f = correSentencia(T);
            // Cleared before the outcome is looked at: a success wipes the earlier failure, a new
            // 208 puts it back, and an error that is not tolerated is recorded by registra
            // instead, so the batch is not reported twice.
            faltantes.remove(k);
            if (f.hay) {
                if (!ErrorTolerado(f.nativo)) registra(f, T);
                if (f.nativo == 208) {
                    fallaron208 << k;
                    faltantes.insert(k, qMakePair(f, T));
                }
            }
            ui::DoEvents();
        }
        porCorrer = fallaron208;
    }
    // What still refers to a missing object after the last cycle is not logged, but the run did not succeed.
    for (const auto& [f, lote] : std::as_const(faltantes)) {
        resultado.ok = false;
        resultado.errores << ErrorScript{f.nativo, f.descripcion, lote};
    }
    resultado.omitidos = omitidos.values();

    log.reset();
    bool registrados = false;
    // Failures left with 208 are not in the log, so on their own they do not open it. In an
    // Automatica run it is not opened either, and the caller has the result to go by.
    for (const ErrorScript& e : resultado.errores)
        if (!ErrorTolerado(e.nativo)) registrados = true;
    if (registrados && vb::Trim(gGlobales().gParametroAdicional).compare(QStringLiteral("Automatica"), CI) != 0) {
        MensajeTemporal(QStringLiteral("Se detectaron errores, consulte el archivo ") + rutaLog, 0,
                        QStringLiteral("ATENCION"), 2);
        AbrirConAplicacion(rutaLog, true);
    }
    return resultado;
}

}  // namespace vistas
