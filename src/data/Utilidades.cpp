/*
 * Gathers helpers for dates taken from the database, a wait that keeps windows alive, and file
 * paths. The two date functions open a recordset through gDB() and close it again, so the wait and
 * the path functions are the ones that need no connection. FechaServidor works down a chain of
 * sources and treats an invalid QDateTime as "no answer yet".
 */
#include "data/Utilidades.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "platform/suite/LiteralesSQL.h"
#include "data/Globales.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/InfoSistema.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/StepRunner.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

int16_t PeriodoEjercicio(const QString& Fecha) {
    // The time of day is cut off: 31/12 at 18:00 would otherwise lie after a FECHA HASTA of 31/12
    // at midnight and miss its own period.
    const QString fecha = suite::LiteralFecha(vb::DateValue(vb::CDate(Fecha)));
    QString sql;
    sql.reserve(112);
    sql += QLatin1StringView("Select * from MV_EJERCICIOS  with(nolock)  where [FECHA DESDE] <= ");
    sql += fecha;
    sql += QLatin1StringView(" and [FECHA HASTA] >= ");
    sql += fecha;
    ado::Recordset rs;
    gDB().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    const int16_t periodo = rs.Eof() ? int16_t(1) : vb::CInt(rs.Fields(QStringLiteral("Periodo")).Value());
    gDB().CierraRecordset(rs);
    return periodo;
}

QDateTime FechaServidor() {
    QDateTime fecha;
    ado::Recordset rs;
    // Errors are ignored step by step, so a failed query leaves fecha invalid, the next source
    // gets its turn and the recordset is still closed.
    vb::runSteps({[&] {
                      // Without a connection there is nobody to ask.
                      if (gDB().gCnn.State() == ado::adStateClosed) return;
                      QString sql = QStringLiteral("select  getDate() as fecha");
                      gDB().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
                      if (!rs.Eof()) {
                          const QDateTime leida = vb::CDate(rs.Fields(QStringLiteral("fecha")).Value());
                          // Rebuilt from hour, minute and second to drop the milliseconds
                          // getDate() brings.
                          fecha = QDateTime(leida.date(), QTime(leida.time().hour(), leida.time().minute(),
                                                                leida.time().second()));
                      }
                  },
                  [&] {
                      if (fecha.isValid() || !gGlobales().gUtilizarFechaDia) return;
                      const QString hasta = Cfg(QStringLiteral("FECHAOPERHASTA"));
                      if (vb::IsDate(hasta)) fecha = vb::CDate(hasta);
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 vb::ignoreErrors);
    return fecha.isValid() ? fecha : vb::Now();
}

void EsperaMilisegundos(int16_t Ms) {
    if (Ms <= 0) {
        ui::DoEvents();
        return;
    }
    // A monotonic clock: the wait lasts Ms across any second, minute or day boundary.
    QElapsedTimer reloj;
    reloj.start();
    // Sleeping one millisecond a turn keeps the loop from using a whole core. Handlers run inside
    // DoEvents, so a slow one lengthens the wait, and the caller must bear being re-entered.
    while (reloj.elapsed() < Ms) {
        ui::DoEvents();
        QThread::msleep(1);
    }
}

QString RutaEntreComillas(const QString& Ruta) {
    if (!Ruta.contains(QLatin1Char('"')) && Ruta.contains(QLatin1Char(' ')))
        return QLatin1Char('"') + Ruta + QLatin1Char('"');
    return Ruta;
}

void AbrirConAplicacion(const QString& Ruta, const vb::Variant& /*Minimizado*/) {
    QString ruta = RutaEntreComillas(Ruta);
    // A lone quote both starts and ends the text; the length test keeps it from being taken for a
    // pair.
    if (ruta.size() >= 2 && ruta.startsWith(QLatin1Char('"')) && ruta.endsWith(QLatin1Char('"')))
        ruta = ruta.mid(1, ruta.size() - 2);
    suite::gInfoSistema().EjecutaArchivo(ruta);
}

namespace {

bool abreParaLeer(const QString& ruta) {
    if (ruta.isEmpty() || QFileInfo(ruta).isDir()) return false;
    // The file is really opened, so one that exists but cannot be read counts as missing.
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly)) return false;
    archivo.close();
    return true;
}

}  // namespace

bool ExisteArchivo(const QString& Ruta) {
    QString ruta = Ruta;
    ruta.remove(QLatin1Char('"'));
    return abreParaLeer(ruta);
}

bool PuedeLeerArchivo(const QString& Ruta) { return abreParaLeer(Ruta); }

QString ArchivoTemporal() { return vb::App::createTempFile(QString(), QStringLiteral(".tmp")); }

QString NombrePrograma() {
    // Answered before the static below is set, so a call made too early does not fix an empty name
    // for the rest of the run.
    if (!QCoreApplication::instance()) return QString();
    // The executable does not change while the program runs; the audit row names it at every save.
    static const QString nombre = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return nombre;
}
