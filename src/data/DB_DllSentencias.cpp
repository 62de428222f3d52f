// DB_Dll: recordsets and action statements, with the recovery from a lost connection.
#include "data/DB_Dll.h"

#include "data/DialectoOracle.h"
#include "data/Globales.h"
#include "data/VistasRestringidas.h"
#include "platform/ui/Operator.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QElapsedTimer>

namespace {

constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
constexpr int kSalir = ui::vbAbort;  // a leaving answer of the step runner
constexpr int kNativaTruncado = 8152;
constexpr const char* kOperacionCancelada = "HY008";  // a statement interrupted at the operator's request

// Case-blind. A save's batch runs to some thousands of characters: InStr's text comparison reads it in place,
// where Qt's case-blind search folds every character it passes.
bool Contiene(const QString& sentencia, const QString& palabra) {
    return vb::InStr(sentencia, palabra, vb::vbTextCompare) > 0;
}

bool EsLote(const QString& sentencia) { return Contiene(sentencia, QStringLiteral("TRANS")); }

// What a connection string says about Oracle, as each caller reads it (anywhere, case-blind; or past the first
// character, as InStr finds it). Every statement asks of the same string: the answers are kept for the last one.
class OracleEnCadena {
public:
    const OracleEnCadena& de(const QString& cadena) {
        if (ultima_.isNull() || cadena != ultima_) {
            nombra_ = cadena.contains(QStringLiteral("ORACLE"), CI);
            trasElInicio_ = vb::InStr(cadena, QStringLiteral("ORACLE"), vb::vbTextCompare) > 1;
            ultima_ = cadena.isNull() ? QStringLiteral("") : cadena;
        }
        return *this;
    }
    bool nombra() const { return nombra_; }
    bool trasElInicio() const { return trasElInicio_; }

private:
    QString ultima_;
    bool nombra_ = false;
    bool trasElInicio_ = false;
};

OracleEnCadena& oracleDeLaConexion() {
    thread_local OracleEnCadena o;
    return o;
}

// An opened recordset lets the window's pending messages run. A save or a lookup opens dozens within a
// millisecond, and pumping the event loop after each one cost more than the reads themselves: the pump runs when
// the last one is older than a screen refresh, which keeps the window as responsive.
constexpr qint64 kPausaVentanaMs = 10;

void CedeAlaVentana() {
    thread_local QElapsedTimer ultima;
    if (ultima.isValid() && ultima.elapsed() < kPausaVentanaMs) return;
    ultima.start();
    ui::DoEvents();
}

}  // namespace

// ---- Lost connection

void DB_Dll::PreguntaConexionPerdida() {
    const QString l = QStringLiteral("\r\n");
    const QString texto = l + l + l + QStringLiteral("Se perdio la conexion con la base de datos ") + gDBName + l +
                          QStringLiteral(" Servidor ") + gServidor + l + l +
                          QStringLiteral("Elija SI para reintentar conectarse") + l +
                          QStringLiteral("Elija NO para cerrar la aplicacion") + l + l + l;
    if (ui::MsgBox(texto, ui::vbYesNo + ui::vbCritical, QStringLiteral("AVISO AL OPERADOR")) != ui::vbYes)
        ui::EndProgram(0);
}

bool DB_Dll::ArchivoDeLaBasePerdido() const {
    return gCnn.Errors().Count() > 0 && ado::isFileGone(gCnn.Errors()[0]);
}

// A connection lost inside a transaction is not replaced under the caller: the step re-run on a new connection
// would commit on its own what the transaction held back. The caller gets the failure and ends its transaction;
// the next failure after that reconnects. Nor is a connection whose file was deleted, moved or replaced: the name
// now leads to another file, or to none (and a new company would be made there).
DB_Dll::Recuperacion DB_Dll::RecuperaConexion(int16_t& contador, int16_t& restauradas) {
    if (gCnn.InTransaction() || ArchivoDeLaBasePerdido()) return Recuperacion::Abandonar;
    ReintentaConectar();
    if (gOpenFlag) return ++restauradas < 3 ? Recuperacion::Reejecutar : Recuperacion::Abandonar;
    for (;;) {
        ReintentaConectar();
        if (gOpenFlag) return Recuperacion::Reejecutar;
        if (++contador < 3) continue;
        PreguntaConexionPerdida();
    }
}

DB_Dll::Recuperacion DB_Dll::RecuperaConexionExistencia(int16_t& contador) {
    if (gCnn.InTransaction() || ArchivoDeLaBasePerdido()) return Recuperacion::Abandonar;
    ReintentaConectar();
    if (gOpenFlag) return ++contador < 3 ? Recuperacion::Reejecutar : Recuperacion::Abandonar;
    for (;;) {
        ReintentaConectar();
        if (gOpenFlag) return ++contador < 3 ? Recuperacion::Reejecutar : Recuperacion::Abandonar;
        PreguntaConexionPerdida();
    }
}

// ---- Recordsets

void DB_Dll::CierraRecordset(ado::Recordset& LrcsTemp) {
    vb::runSteps({[&] {
                     if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
                 }},
                 [&](const vb::Error& e) -> int {
                     if (e.number != ado::err::OperationNotAllowed)
                         return TratamientoErrores(e, 18, QStringLiteral("CierraRecordset"));
                     // A row in the middle of an edit: the edit is dropped and the recordset closed, silently.
                     vb::runSteps({[&] { LrcsTemp.CancelUpdate(); },
                                   [&] {
                                       if (LrcsTemp.State() != ado::adStateClosed) LrcsTemp.Close();
                                   }},
                                  vb::ignoreErrors);
                     return vb::step::Next;
                 });
}

void DB_Dll::AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs, const ado::Connection* Conexionactiva,
                            int32_t CursorType, int32_t LockType, int32_t Options, bool ConvOracle) {
    int16_t contador = 2;
    // A connection restored at once re-runs the open, so the caller gets its rows and not a closed recordset.
    int16_t restauradas = 0;
    QString fuente;
    const int salida = vb::runSteps(
        {
            [&] { CierraRecordset(Lrcs); },
            [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
            [&] {
                fuente = ConvOracle && oracleDeLaConexion().de(gCnn.ConnectionString()).trasElInicio()
                             ? ORACLE_Dicc(SentenciaSQL)
                             : SentenciaSQL;
            },
            [&] { Lrcs.Open(fuente, Conexionactiva ? *Conexionactiva : gCnn, CursorType, LockType, Options); },
        },
        [&](const vb::Error& e) -> int {
            // A read the operator cancelled is no failure: nothing to retry, reconnect or report. The recordset
            // stays closed; the caller knows it cancelled.
            if (gCnn.Errors().Count() > 0 && gCnn.Errors().Item(0).SQLState == QLatin1String(kOperacionCancelada))
                return ui::vbCancel;
            if ((e.number == ado::err::E_FAIL_ || e.number == ado::err::ConnectionInvalid) &&
                gCnn.Errors().Count() > 0 && RecuperaConexion(contador, restauradas) == Recuperacion::Reejecutar)
                return vb::step::Retry;
            return TratamientoErrores(e, 18, QStringLiteral("AbrirRecordset"));
        });
    if (salida == 0) CedeAlaVentana();
}

void DB_Dll::AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& Lrcs, const ado::Connection* Conexionactiva,
                            int32_t CursorType, int32_t LockType, int32_t Options, bool ConvOracle) {
    QString texto = SentenciaSQL;
    AbrirRecordset(texto, Lrcs, Conexionactiva, CursorType, LockType, Options, ConvOracle);
}

// ---- Action statements

void DB_Dll::EjecutaSentencia(QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs, bool informa) {
    int16_t contador = 0;
    vb::runSteps(
        {
            [&] {
                // The views are redirected only in texts that drop and create an object (a view re-made from the
                // tables); every other statement keeps its table names.
                const bool crea =
                    Contiene(SentenciaSQL, QStringLiteral("CREATE")) && Contiene(SentenciaSQL, QStringLiteral("DROP"));
                if (!crea || Contiene(SentenciaSQL, QStringLiteral("DELETE")) ||
                    Contiene(SentenciaSQL, QStringLiteral("@ADMIN_")))
                    SentenciaSQL = QuitaPrefijoAdmin(SentenciaSQL);
                else
                    SentenciaSQL = SS_TSinonimos(SentenciaSQL);
            },
            [&] {
                if (oracleDeLaConexion().de(gCnn.ConnectionString()).nombra()) {
                    EjecutaLoteOracle(SentenciaSQL, RecordsAffected);
                } else if (!Lrcs) {
                    gCnn.Execute(SentenciaSQL, &RecordsAffected, -1);
                } else {
                    *Lrcs = gCnn.Execute(SentenciaSQL, &RecordsAffected, -1);
                }
            },
            [&] {
                const ado::Errors& errores = gCnn.Errors();
                if (errores.Count() >= 1 && errores.Count() <= 2 && !EsLote(SentenciaSQL) &&
                    errores[0].NativeError == kNativaTruncado)
                    gCnn.Errors().Clear();
            },
        },
        [&](const vb::Error& e) -> int {
            const ado::Errors& errores = gCnn.Errors();
            if (informa) {
                if (errores.Count() > 0 && !EsLote(SentenciaSQL) && errores[0].NativeError == kNativaTruncado) {
                    gCnn.Errors().Clear();
                    return kSalir;
                }
                const bool delProveedor = e.number == ado::err::E_FAIL_ || e.number == ado::err::DB_E_ERRORSINCOMMAND ||
                                          e.number == ado::err::DB_E_NOTABLE ||
                                          e.number == ado::err::DB_E_INTEGRITYVIOLATION;
                if (!delProveedor && !EsLote(SentenciaSQL))
                    ui::MsgBox(e.description, ui::vbCritical + ui::vbOKOnly, QStringLiteral("Aviso al operador!!!"));
                return kSalir;
            }
            // Transaction batches are never retried: their caller reads the error list and decides.
            if (errores.Count() == 0 || EsLote(SentenciaSQL)) return kSalir;
            if (ado::isLostConnection(errores[0]))
                return RecuperaConexion(contador, contador) == Recuperacion::Reejecutar ? vb::step::Retry : kSalir;
            if (errores[0].NativeError == kNativaTruncado) gCnn.Errors().Clear();
            return kSalir;
        });
}

void DB_Dll::EjecutaConsultaSQL(QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs) {
    EjecutaSentencia(SentenciaSQL, RecordsAffected, Lrcs, false);
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs) {
    QString texto = SentenciaSQL;
    EjecutaSentencia(texto, RecordsAffected, Lrcs, false);
}

void DB_Dll::EjecutaConsultaSQL(const QString& SentenciaSQL) {
    QString texto = SentenciaSQL;
    int32_t filas = 0;
    EjecutaSentencia(texto, filas, nullptr, false);
}

void DB_Dll::EjecutaConsultaRSQL(QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs) {
    EjecutaSentencia(SentenciaSQL, RecordsAffected, Lrcs, true);
}

void DB_Dll::EjecutaConsultaRSQL(const QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs) {
    QString texto = SentenciaSQL;
    EjecutaSentencia(texto, RecordsAffected, Lrcs, true);
}

// ---- Restricted views and the Oracle dialect

QString DB_Dll::SS_TSinonimos(const QString& sql) {
    return SinonimosRestringidos(sql, gEsAdmin, gGlobales().gConfidencialidad);
}

QString DB_Dll::ORACLE_Dicc(const QString& Valor) {
    thread_local OracleEnCadena cadena;
    if (!cadena.de(gConnString).nombra()) return Valor;
    return DialectoOracle(Valor);
}

QString DB_Dll::FiltraSentenciaOracle(QString& sentencia) {
    sentencia = FiltroSentenciaOracle(sentencia);
    return sentencia;
}

void DB_Dll::EjecutaLoteOracle(QString& lote, int32_t& RecordsAffected) {
    lote = PreparaLoteOracle(lote);
    int inicio = 0, fin = 0;
    while (LimitesSentenciaOracle(lote, &inicio, &fin)) {
        const QString sentencia = vb::Trim(lote.mid(inicio, fin - inicio));
        if (sentencia.compare(QStringLiteral("SET TRANSACTION"), CI) == 0) {
            gCnn.BeginTrans();
        } else if (sentencia.compare(QStringLiteral("COMMIT"), CI) == 0) {
            gCnn.CommitTrans();
        } else if (sentencia.compare(QStringLiteral("ROLLBACK"), CI) == 0) {
            gCnn.RollbackTrans();
        } else {
            QString texto = ORACLE_Dicc(sentencia);
            FiltraSentenciaOracle(texto);
            if (!vb::Trim(texto).isEmpty()) {
                int32_t filas = 0;
                gCnn.Execute(texto, &filas, -1);
                if (filas > 0) RecordsAffected += filas;
            }
        }
        lote = vb::Trim(lote.mid(fin));
    }
    // The provider's notice that a statement returned no rows is no error.
    const ado::Errors& errores = gCnn.Errors();
    if (errores.Count() == 1 && errores[0].Number == 265929) gCnn.Errors().Clear();
}
