#pragma once
// The data-access object: one connection and the values it was opened with, and every data operation the forms
// use (recordsets, action statements, lookups, literals, the Oracle dialect, restricted views, schema tests, the
// lost-connection recovery and the data-access error report). The process works through gDB().
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/DialogoArchivo.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

// How each call reports a failure (form code picks its own handling by this):
//
// | Call                                                 | On a failure                                           |
// |------------------------------------------------------|--------------------------------------------------------|
// | EjecutaConsultaSQL                                   | leaves the provider's errors in gCnn.Errors(); raises   |
// |                                                      | nothing, shows nothing (a lost link: reconnects, or the |
// |                                                      | Yes/No question that may end the program)               |
// | EjecutaConsultaRSQL                                  | provider's statement errors in gCnn.Errors(); any other |
// |                                                      | failure in an OK box "Aviso al operador!!!"             |
// | AbrirRecordset, CierraRecordset, ReintentaConectar,  | own Abort/Retry/Ignore box and a QMERR.LOG line         |
// | ExisteTablaDB, ExisteCampoDB, VerCampoDB, AddField   | (TratamientoErrores); the recordset is left closed      |
// | ExisteEnTabla, ExisteEnTablaST, DatosTabla           | own Abort/Retry/Ignore box, no log line; false or ""   |
// |                                                      | (DatosTabla with IgnoraError: silent, "")               |
// | OpenServerADODB, OpenLocalADODB                      | own connection box (silent with MuestraError false);   |
// |                                                      | gOpenFlag tells the outcome                             |
// | BuscaMaximo, BuscaMinimo, BuscaUltimoCodigo,         | raise vb::Error to the caller                           |
// | ORACLE_Dicc, StripBrackets, StripConnect, gCnn.*     |                                                         |
class DB_Dll {
public:
    // Public variables, in declaration order. A new object has every text empty, every flag false, every number
    // zero and every variant Empty; the connection starts closed.
    suite::DialogoArchivo CmdDlg;
    bool gOpenFlag = false;
    vb::Variant gIgnoraPassWord;
    ado::Connection gCnn;
    ado::Recordset glrcs;
    vb::Variant gCursorLocation;
    QString gProveedor;
    QString gDsn;
    QString gServidor;  // a "#" anywhere marks an Oracle server
    QString gDBName;
    QString gUsuario;
    bool gEsAdmin = false;  // exempt from the restricted views
    QString gUserPassWord;
    QString gConnString;
    QString gExtended;  // appended to the built SQL Server and Access strings
    QString gLogErr;    // behind ArchivoErrores
    bool ParametrosSQL = false;
    int16_t gQMTimeOut = 0;

    // ---- Lookups. Tipodato: 8 text, 7 date, 3/5/4 numeric, anything else written as given.
    // The date and other kinds write ValorBuscado into the statement as it is: the caller passes a literal built
    // with the helpers of platform/suite/LiteralesSQL.h (or SQLValue), never a value an operator typed.
    // The largest value as a number (as text when Tipo is 7). Condicion is extended when the search on
    // V_MA_ARTICULOS leaves out codes beginning with "0"; nullptr means no condition was passed.
    vb::Variant BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const vb::Variant& Tipo = vb::Variant(),
                            vb::Variant* Condicion = nullptr);
    // The smallest value as a double; an Empty Condicion means none.
    vb::Variant BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const vb::Variant& Tipo = vb::Variant(),
                            const vb::Variant& Condicion = vb::Variant());

    // ---- Connection.
    void OpenServerADODB(bool PideParametrosSQL = false, int32_t lCursor = 3, const QString& ConnString = QString(),
                         bool ValidaAdmin = true, bool MuestraError = true);
    void ReintentaConectar();
    void OpenLocalADODB(const QString& ConnString = QString(), const QString& CadenaID = QStringLiteral("User Id"),
                        const QString& CadenaPWD = QStringLiteral("Password"));

    // Whether a row exists. Lrcs, when given, is left open on the matching rows.
    bool ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado,
                         const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* Lrcs = nullptr,
                         const vb::Variant& Tipodato = int32_t(8), const QString& Condicion = QString(),
                         bool SoloLectura = false);
    bool ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado,
                       const QString& Campo = QStringLiteral("Codigo"), ado::Recordset* Lrcs = nullptr,
                       const vb::Variant& Tipodato = int32_t(8), const QString& Condicion = QString(),
                       bool SoloLectura = true);
    // One column of the first matching row: "" when no row matches, Empty when the connection is not open.
    // The caller's Tipodato turns from "'" into 8.
    vb::Variant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo, vb::Variant& Tipodato, const QString& Condicion = QString(),
                           bool UsaTrim = true, bool IgnoraError = false);
    vb::Variant DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                           const QString& Campo = QStringLiteral("Codigo"), const vb::Variant& Tipodato = int32_t(8),
                           const QString& Condicion = QString(), bool UsaTrim = true, bool IgnoraError = false);

    // ---- ADO data-type families (Qtype: a type code, or a text holding one).
    bool adodate(const vb::Variant& Qtype) const;
    QString ADOComilla(const vb::Variant& Qtype) const;  // "'" for dates and texts
    bool ADOText(const vb::Variant& Qtype) const;
    bool ADONumeric(const vb::Variant& Qtype) const;
    bool ADOCurrency(const vb::Variant& Qtype) const;
    bool ADOBoolean(const vb::Variant& Qtype) const;

    void CierraRecordset(ado::Recordset& LrcsTemp);

    // Kept in the interface for callers of the suite; they do nothing.
    void QConsulta(const QString& TB, const QString& Rsp, const QString& Cl1, const QString& Cl2,
                   const QString& CmpDisplay = QStringLiteral("Codigo"), const QString& SQLWHERE = QString());
    void QGridConsulta(const QString& Sentencia, const QString& CampoDevuelto1, const QString& gCnnString,
                       const QString& CampoDevuelto2 = QString(), const QString& CampoDevuelto3 = QString());

    // ---- Object names.
    QString stSTF(QString& rsName, int16_t rnPart);
    QString AddBrackets(const QString& rObjName) const;
    QString StripConnect(const QString& rsTblName) const;
    QString StripBrackets(const QString& rsObjName) const;
    QString StripOwner(QString& rsTblName) const;
    QString StripFileName(const QString& rsFileName) const;

    // ---- Statements. The text is rewritten for the restricted views (the caller's variable changes); errors stay
    // in gCnn.Errors() for the caller. A text without a variable to change may be passed as a constant.
    void EjecutaConsultaSQL(QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs = nullptr);
    void EjecutaConsultaSQL(const QString& SentenciaSQL);
    // As EjecutaConsultaSQL, without recovery, showing failures other than the provider's statement errors.
    void EjecutaConsultaRSQL(QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs = nullptr);
    void EjecutaConsultaRSQL(const QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs = nullptr);
    // Lrcs is left open on the rows, or closed after a failure. Conexionactiva: nullptr means gCnn.
    void AbrirRecordset(QString& SentenciaSQL, ado::Recordset& Lrcs, const ado::Connection* Conexionactiva = nullptr,
                        int32_t CursorType = 0, int32_t LockType = 1, int32_t Options = -1, bool ConvOracle = true);
    void AbrirRecordset(const QString& SentenciaSQL, ado::Recordset& Lrcs,
                        const ado::Connection* Conexionactiva = nullptr, int32_t CursorType = 0, int32_t LockType = 1,
                        int32_t Options = -1, bool ConvOracle = true);

    // The statement in the Oracle dialect; unchanged unless gConnString names Oracle.
    QString ORACLE_Dicc(const QString& Valor);

    vb::Variant BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo,
                                  const vb::Variant& Tipo = int32_t(8), const QString& Condicion = QString());

    QString pJETOLEDB40() const { return QStringLiteral("Microsoft.Jet.OLEDB.4.0"); }
    QString pJETOLEDB35() const { return QStringLiteral("Microsoft.Jet.OLEDB.3.51"); }
    QString pSQLOLEDB() const { return QStringLiteral("SQLOLEDB"); }

    // ---- SQL literal of a value: Tipo "'" a text (apostrophes doubled), "@" a number, anything else bare.
    vb::Variant SQLValue2(const vb::Variant& Valor, const QString& Tipo = QStringLiteral("'"));
    vb::Variant SQLValue(const vb::Variant& Valor, const QString& Tipo = QStringLiteral("'"));

    // ---- Schema helpers. An Empty ValorDefault means none.
    void AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                  const vb::Variant& ValorDefault = vb::Variant());
    bool ExisteTablaDB(const QString& Tabla);
    bool ExisteCampoDB(const QString& Tabla, const QString& Campo);
    bool VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo, bool PermiteNulos,
                    const vb::Variant& ValorDefault = vb::Variant());
    // Restricted tables to their SS_ views for non-administrators; "@Admin_" removed for everyone.
    QString SS_TSinonimos(const QString& sql);

    // ---- Error report.
    vb::Variant ArchivoErrores() const;
    void setArchivoErrores(const vb::Variant& valor);
    // Abort/Retry/Ignore box and a QMERR.LOG line; the answer, 0 when no error is pending. An empty Rutina is
    // taken as not given.
    int16_t TratamientoErrores(const vb::Error& CodErr, int32_t Botones = 18, const QString& Rutina = QString());

private:
    QString FiltraSentenciaOracle(QString& sentencia);
    void EjecutaLoteOracle(QString& lote, int32_t& RecordsAffected);

    // The connection string built from gServidor, gDBName, gUsuario, gUserPassWord and gExtended.
    QString CadenaConexionServidor() const;
    // Shows the connection dialog and takes its values; gOpenFlag false when it was cancelled.
    void PasoDialogoAcceso();

    // Lost-connection recovery: whether the failed step runs again. `restauradas` counts reconnections that
    // worked at once; `contador` those that failed (the question comes when it reaches 3). The operator's No
    // ends the program.
    enum class Recuperacion { Reejecutar, Abandonar };
    Recuperacion RecuperaConexion(int16_t& contador, int16_t& restauradas);
    // The existence tests' form: every restored connection counts, and each failed attempt asks.
    Recuperacion RecuperaConexionExistencia(int16_t& contador);
    // The last failure says the database file itself is gone: no reconnection can help.
    bool ArchivoDeLaBasePerdido() const;
    void PreguntaConexionPerdida();
    // The lookups' Abort/Retry/Ignore box (no log line).
    int ErrorBusqueda(const vb::Error& e);
    // Steps of EjecutaConsultaSQL and EjecutaConsultaRSQL, with their failure handling.
    void EjecutaSentencia(QString& SentenciaSQL, int32_t& RecordsAffected, ado::Recordset* Lrcs, bool informa);
    bool Existe(DB_Dll& duenio, const QString& sentencia, bool oracle, ado::Recordset* Lrcs, bool SoloLectura);
    // Whether a schema rowset has a row whose `columna`, trimmed, is `nombre` (case ignored).
    bool EnEsquema(int esquema, const QList<vb::Variant>& restricciones, const QString& columna, const QString& nombre);
};

// The working data-access object and the statistics database's: created on first use, living to the end.
DB_Dll& gDB();
DB_Dll& gDBEstadisticas();
// Tests: replaces both shared objects by fresh ones (their connections closed).
void ReiniciaObjetosDatos();

// Tests that play a second workstation in the same process: while this lives, gDB() on the thread that made it
// answers `db` (its own connection) instead of the shared object.
class DBDelHilo {
public:
    explicit DBDelHilo(DB_Dll& db);
    ~DBDelHilo();
    DBDelHilo(const DBDelHilo&) = delete;
    DBDelHilo& operator=(const DBDelHilo&) = delete;

private:
    DB_Dll* anterior_;
};
