/*
 * Runs batches of SQL as one transaction, stores typed text into recordset fields, explains failed
 * saves and looks rows up by a column. The routines share the connection of gDB(); its Errors list
 * tells whether a batch failed, so it is read before it is cleared. The batch and the lookups
 * split their work into steps for vb::runSteps, which pass results on through captured locals and
 * hand errors to a reporter whose answer goes back to the runner. NumeroParaCampo is the check to
 * make before AsignarValorCampo, which does no range test of its own.
 */
#include "data/ScriptsDatos.h"

#include "data/Auditoria.h"
#include "data/AvisoError.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "platform/suite/LiteralesSQL.h"
#include "data/Utilidades.h"
#include "platform/ado/Transaction.h"
#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Clauses.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace {

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

// The reporter of a routine's steps: AvisoError's box, named after the routine.
struct AvisoDeRutina {
    QString rutina;
    int operator()(const vb::Error& e) const { return int(AvisoError(e, 18, rutina)); }
};

// ADO's own error of that number, with its standard text.
vb::Error errorDeAdo(int numero) {
    try {
        // Thrown only to be caught just below, which yields the number and its text as one object.
        ado::raise(numero);
    } catch (const vb::Error& e) {
        return e;
    }
}

// One line of the error box and of Descripcion: 547 with the text "conflict" gives "547 :
// conflict" and a line end.
QString lineaDeError(int numero, const QString& descripcion) {
    return QString::number(numero) + QStringLiteral(" : ") + descripcion + CRLF;
}

}  // namespace

void GActualizarDatoScript(const QStringList& Lote, bool& HayError, int32_t& ErrorNativo, bool IgnoraDuplicado,
                           bool IgnoraFK, QString& Sentencia, QString& Descripcion, bool MostrarMensaje) {
    DB_Dll& db = gDB();
    QString script;
    bool vacio = true;
    bool terminado = false;
    // Raised by a script or COMMIT that never reached the provider (no connection, ...): a failure as well.
    std::optional<vb::Error> errorSinProveedor;
    int32_t numero = 0;
    QString mensaje;

    // The script opens the transaction; the guard, set when the script is sent, ends it on every way out.
    std::optional<ado::Transaction> transaccion;

    // EjecutaConsultaSQL passes over what fails before the provider: a closed connection leaves no error in the
    // list, and is a failure all the same.
    const auto ejecuta = [&](const std::function<void()>& paso) {
        try {
            paso();
        } catch (const vb::Error& e) {
            // Entries in the provider's list take precedence over the exception, since they carry
            // the native numbers that IgnoraDuplicado and IgnoraFK are compared with.
            if (db.gCnn.Errors().Count() == 0) errorSinProveedor = e;
        }
        if (!errorSinProveedor && db.gCnn.Errors().Count() == 0 && db.gCnn.State() != ado::adStateOpen)
            errorSinProveedor = errorDeAdo(ado::err::ConnectionInvalid);
    };
    const auto falla = [&] { return db.gCnn.Errors().Count() > 0 || errorSinProveedor.has_value(); };

    // The steps share the locals above. A return leaves only its own lambda, so each later step
    // tests terminado again; it becomes true for a blank batch or after a good COMMIT, and
    // everything from the error collection on is then skipped.
    vb::runSteps(
        {[&] {
             HayError = false;
             script = QStringLiteral("BEGIN TRANSACTION ") + CR + CR;
             for (const QString& entrada : Lote) {
                 // ArmaSentenciaSQL puts an empty entry after every statement; those are dropped
                 // here and do not count as work.
                 if (vb::Trim(entrada).isEmpty()) continue;
                 script += CR + entrada;
                 vacio = false;
             }
             script += CR;
             terminado = vacio;
         },
         [&] {
             // Handed over before the run, so the caller has the full text even when the script
             // fails.
             if (!terminado) Sentencia = script;
         },
         [&] {
             if (terminado) return;
             transaccion.emplace(db.gCnn, ado::Transaction::Adopt);
             ejecuta([&] {
                 // The call works on a copy, so script stays exactly the text that RegistrarError
                 // receives later.
                 QString texto = script;
                 int32_t afectados = 0;
                 db.EjecutaConsultaSQL(texto, afectados);
             });
         },
         [&] {
             if (terminado || falla()) return;
             // Reached only when the script left no error. A COMMIT that fails leaves terminado
             // false and so takes the same failure path as a failed script.
             ejecuta([&] { transaccion->Commit(); });
             if (falla()) return;
             ErrorNativo = 0;
             terminado = true;
         },
         [&] {
             if (terminado) return;
             const ado::Errors& errores = db.gCnn.Errors();
             HayError = true;
             mensaje.clear();
             if (errores.Count() == 0) {
                 // With an empty provider list the failure can only have come from
                 // errorSinProveedor, so it has a value here.
                 numero = errorSinProveedor->number;
                 mensaje = lineaDeError(numero, errorSinProveedor->description);
             } else {
                 numero = errores[0].NativeError;
                 // With several entries the last one is left out of the text: two errors give one
                 // line, three give two. A single error is kept.
                 const int ultimo = errores.Count() == 1 ? 0 : errores.Count() - 2;
                 for (int i = 0; i <= ultimo; ++i) mensaje += lineaDeError(errores[i].NativeError, errores[i].Description);
             }
             Descripcion = mensaje;
             // Only the first entry's native number decides, so a 2627 further down the list is
             // not silenced. Silencing empties the box text and nothing else: HayError stays true,
             // ErrorNativo still gets the number, and the rollback and RegistrarError still
             // happen.
             const bool silenciado = errores.Count() > 0 && ((IgnoraDuplicado && numero == 2627) || (IgnoraFK && numero == 547));
             if (silenciado) {
                 Descripcion = errores[0].Description;
                 mensaje.clear();
             }
         },
         [&] {
             if (terminado) return;
             // The numbers and texts were copied in the step before, so the list can go. The
             // transaction ends before the error is recorded and before the box opens: the record
             // is not undone with the batch, and no locks wait for the operator's click.
             db.gCnn.Errors().Clear();
             if (transaccion) transaccion->Abandon();
         },
         [&] {
             if (terminado) return;
             QString proceso = NombrePrograma();
             RegistrarError(script, proceso, numero, mensaje);
         },
         [&] {
             if (!terminado && !vb::Trim(mensaje).isEmpty() && MostrarMensaje)
                 ui::MsgBox(mensaje, ui::vbCritical, QStringLiteral("Aviso al Operador!"));
         },
         [&] {
             if (!terminado) ErrorNativo = numero;
         }},
        AvisoDeRutina{QStringLiteral("GActualizarDatoScript")});
}

// The field's type picks the conversion, tested in the order text, number, boolean, date; a type
// that none of the tests knows receives the text unchanged.
void AsignarValorCampo(ado::Recordset& Recordset, QString& Campo, const QString& Texto) {
    // Statements write "[NUMERO ASIENTO]", but the recordset knows the field by its bare name.
    Campo.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    ado::Field campo = Recordset.Fields(Campo);
    const DB_Dll& db = gDB();
    const suite::UtilTextos& util = suite::gUtilTextos();
    const vb::Variant tipo = campo.Type();
    if (db.ADOText(tipo)) {
        const int largo = campo.DefinedSize();
        // Columns of 30 characters or more are only trimmed; narrower ones are treated as codes
        // and shaped by FormatoCodigo to the column's width. A result that is all blanks is stored
        // as Null.
        const QString valor = largo >= 30 ? vb::Trim(Texto) : util.FormatoCodigo(Texto, largo);
        campo.setValue(vb::Trim(valor).isEmpty() ? vb::Variant::null() : vb::Variant(valor));
    } else if (db.ADONumeric(tipo) || db.ADOCurrency(tipo)) {
        // The amount itself, not its literal text, which the field would read with the regional separators.
        campo.setValue(util.TextoAMoneda(Texto));
    } else if (db.ADOBoolean(tipo)) {
        campo.setValue(TextoABooleano(Texto, true));
    } else if (!db.adodate(tipo)) {
        campo.setValue(Texto);
    } else {
        // A text that is not a date, blank included, is stored as Null without raising an error.
        campo.setValue(vb::IsDate(Texto) ? vb::Variant(vb::CDate(Texto)) : vb::Variant::null());
    }
}

bool NumeroParaCampo(const ado::Field& Campo, const QString& Texto) {
    const int tipo = Campo.Type();
    if (!gDB().ADONumeric(vb::Variant(tipo)) && !gDB().ADOCurrency(vb::Variant(tipo))) return true;
    if (vb::Trim(Texto).isEmpty()) return true;
    vb::Currency valor;
    if (!suite::gUtilTextos().EsMoneda(Texto, &valor)) return false;
    const auto entero = [&](int64_t menor, int64_t mayor) {
        // Currency is an integer count of ten-thousandths, so a remainder means decimals: 12.5 is
        // held as 125000 and leaves 5000. Both limits are inclusive.
        return valor.raw() % vb::Currency::Scale == 0 && valor >= vb::Currency::fromInt(menor) &&
               valor <= vb::Currency::fromInt(mayor);
    };
    switch (tipo) {
    case ado::adTinyInt: return entero(-128, 127);
    case ado::adUnsignedTinyInt: return entero(0, 255);
    case ado::adSmallInt: return entero(-32768, 32767);
    case ado::adInteger: return entero(INT32_MIN, INT32_MAX);
    // No range test is needed: the largest Currency, about 922 trillion, is far below the limit of
    // a 64-bit integer.
    case ado::adBigInt: return valor.raw() % vb::Currency::Scale == 0;
    case ado::adDecimal:
    case ado::adNumeric: {
        // Currency has four decimals at most, so a column with a scale of four or more cannot lose
        // any. With scale 2, 1.005 changes when rounded and is refused.
        const int escala = std::clamp(Campo.NumericScale(), 0, 4);
        if (escala < 4 && valor.rounded(escala) != valor) return false;
        const int enteros = Campo.Precision() - Campo.NumericScale();
        // From 15 whole digits on, every Currency fits the column, and the power of ten built
        // below would itself no longer fit in Currency.
        if (Campo.Precision() <= 0 || enteros >= 15) return true;
        // A decimal(5,2) column has 3 whole digits, so the limit becomes 1000: 999.99 passes, 1000
        // and -1000 do not.
        int64_t tope = 1;
        for (int i = 0; i < enteros; ++i) tope *= 10;
        const vb::Currency limite = vb::Currency::fromInt(tope);
        return valor < limite && valor > -limite;
    }
    default: return true;
    }
}

int16_t ErrorActualizarDatos(const vb::Error& ErrObj, const QString& Campo) {
    const QString dosLineas = CRLF + CRLF;
    const QString conversion = QStringLiteral("Verifique las siguientes opciones: ") + dosLineas +
                               QStringLiteral("1) Ha ingresado letras donde debe ingresar numeros") + dosLineas +
                               QStringLiteral("2) Debe ingresar una fecha y el formato es incorrecto") + dosLineas +
                               QStringLiteral("En el campo: ") + Campo;
    const int critico = ui::vbCritical;
    // ADO's own conversion error, raised before anything reaches the server; it is tested first
    // because the connection's list need not hold an entry for it.
    if (ErrObj.number == 3421) {
        ui::MsgBox(conversion, critico, QStringLiteral("Error en conversion de datos"));
        return 0;
    }
    ado::Errors& errores = gDB().gCnn.Errors();
    if (errores.Count() > 0) {
        const ado::Error primero = errores[0];
        const QString detalle = QStringLiteral("Descripcion del Error: ") + QString::number(primero.NativeError) +
                                QStringLiteral(" - ") + primero.Description;
        bool mostrado = true;
        // Numbers of the server: 515 is a Null in a column that forbids it, 2627 a duplicate key.
        // A number without its own box goes on to AvisoError with the list still filled.
        switch (primero.NativeError) {
        case 1010:
            ui::MsgBox(conversion, critico, QStringLiteral("Error en conversion de datos "));
            break;
        case 515:
            ui::MsgBox(detalle, critico, QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"));
            break;
        case 2627:
            ui::MsgBox(detalle + dosLineas +
                           QStringLiteral("La grabacion se ha cancelado... Cambie el campo principal e intente "
                                          "grabar nuevamente"),
                       critico, QStringLiteral("Clave Duplicada"));
            break;
        default:
            mostrado = false;
        }
        if (mostrado) {
            // Emptied once explained, since GActualizarDatoScript would take a leftover entry for
            // a failure of its own.
            errores.Clear();
            return 0;
        }
    }
    const int16_t respuesta = AvisoError(ErrObj, 18, QStringLiteral("Actualizar Datos"));
    // Only abort (3), retry (4) and ignore (5) are passed on; any other answer becomes 0, the
    // value also returned after a box that merely informs.
    return respuesta >= 3 && respuesta <= 5 ? respuesta : int16_t(0);
}

namespace {

// The value of AbrirRegistro's comparison as a literal of its kind.
QString literalDeRegistro(const QString& valor, int tipo) {
    DB_Dll& db = gDB();
    switch (tipo) {
    case 8:
        return vb::CStr(db.SQLValue(valor));
    case 7:
        // The caller's own date literal in the server's dialect (suite::LiteralFecha, or a server function), as
        // code writes it; a date typed by an operator reaches here only through that helper.
        return vb::Trim(valor) + QLatin1Char(' ');
    case 3: case 4: case 5:
        // Val reads the leading number with a point as decimal sign and gives 0 when there is
        // none, so "12abc" becomes 12. Str puts a blank before positive numbers, which Trim
        // removes.
        return vb::Trim(vb::Str(vb::Variant(vb::Val(valor))));
    default:
        // A number beyond the money type stays the text it is: written as an amount it would be an overflow.
        return suite::gUtilTextos().EsMoneda(valor) ? vb::CStr(db.SQLValue(valor, QStringLiteral("@")))
                                                    : vb::CStr(db.SQLValue(valor));
    }
}

}  // namespace

bool AbrirRegistro(const QString& Tabla, const QString& Valor, const QString& Campo, ado::Recordset* Recordset,
                   int Tipo, const QString& Where, bool SoloLectura) {
    DB_Dll& db = gDB();
    bool encontrado = false;
    QString sql;
    vb::runSteps(
        {[&] {
             // With a Where, only Tabla and that condition are used; Valor, Campo and Tipo have no
             // effect.
             if (Where.isEmpty()) {
                 const QString cabeza = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral("  with(nolock)  WHERE ");
                 // Text columns are compared without their outer blanks, so padded codes match;
                 // Valor is not trimmed here. The nolock hint also lets rows of uncommitted
                 // transactions be found.
                 sql = Tipo == 8 ? cabeza + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
                                       literalDeRegistro(Valor, Tipo)
                                 : cabeza + Campo + QStringLiteral(" = ") + literalDeRegistro(Valor, Tipo);
             } else {
                 sql = QStringLiteral("SELECT * FROM ") + Tabla + QStringLiteral(" with(nolock)  ") +
                       (tsql::hasTopLevelWhere(Where) ? QStringLiteral(" ")
                                                                                       : QStringLiteral(" WHERE ")) +
                       Where;
             }
         },
         [&] { sql = db.SS_TSinonimos(sql); },
         [&] {
             if (Recordset) {
                 // An open recordset cannot be opened again, so one the caller reuses is closed
                 // first and loses its old rows.
                 if (Recordset->State() != ado::adStateClosed) Recordset->Close();
                 const int cursor = SoloLectura ? ado::adOpenForwardOnly : Recordset->CursorType();
                 const int bloqueo = SoloLectura ? ado::adLockReadOnly : Recordset->LockType();
                 Recordset->Open(sql, db.gCnn, cursor, bloqueo);
                 // Straight after Open, Bof is true only when the result is empty. If Open fails,
                 // encontrado keeps its false, which the caller sees as no row.
                 encontrado = !Recordset->Bof();
             } else {
                 ado::Recordset propio;
                 propio.Open(sql, db.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
                 encontrado = !propio.Bof();
                 propio.Close();
             }
         }},
        [](const vb::Error& e) {
            return ui::MsgBox(e.description, ui::vbCritical + ui::vbAbortRetryIgnore,
                              QStringLiteral("Aviso al Operador"));
        });
    return encontrado;
}

bool ExisteCuenta(QString& Codigo, ado::Recordset* Recordset, bool SoloLectura, bool& PorCodigoOpcional) {
    DB_Dll& db = gDB();
    ado::Recordset propio;
    // Both searches use this one recordset, so the second replaces the rows of the first.
    ado::Recordset& rs = Recordset ? *Recordset : propio;
    const int cursor = SoloLectura ? ado::adOpenForwardOnly : ado::adOpenDynamic;
    const int bloqueo = SoloLectura ? ado::adLockReadOnly : ado::adLockOptimistic;
    const auto busca = [&](const char* columna) {
        QString sql;
        sql.reserve(80 + Codigo.size());
        sql += QLatin1StringView("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE ");
        sql += QLatin1StringView(columna);
        sql += QLatin1StringView(" =  ");
        // Codigo is captured by reference, so each search uses its value at that moment; it is
        // overwritten only after a match.
        sql += suite::LiteralTexto(Codigo);
        db.AbrirRecordset(sql, rs, nullptr, cursor, bloqueo, -1, true);
        return !rs.Eof();
    };
    const auto codigoDeLaFila = [&] { return suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("Codigo")).Value()); };

    bool existe = false;
    bool resuelto = false;
    vb::runSteps({[&] {
                      // First search, by the column the caller asked for. On a match Codigo takes
                      // the main code as stored, so an optional code is translated into the
                      // account's own.
                      if (busca(PorCodigoOpcional ? "CodigoOpcional" : "Codigo")) {
                          existe = true;
                          Codigo = codigoDeLaFila();
                          resuelto = true;
                      }
                  },
                  [&] {
                      if (resuelto) return;
                      if (PorCodigoOpcional) {
                          // The text has just matched the main code, so Codigo needs no change;
                          // PorCodigoOpcional stays true even though the account was found by its
                          // main code.
                          existe = busca("Codigo");
                      } else if (busca("CodigoOpcional")) {
                          existe = true;
                          PorCodigoOpcional = true;
                          Codigo = codigoDeLaFila();
                      }
                  }},
                 AvisoDeRutina{QStringLiteral("ExisteCuenta")});
    // Only the local recordset is closed; one passed in stays open for the caller, on the row
    // found or at its end when there was no match.
    if (!Recordset) db.CierraRecordset(propio);
    return existe;
}
