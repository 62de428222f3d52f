/*
 * Answers the ledger's questions about fiscal years, entry numbers, subdiaries, assets and
 * accounts, mostly by opening one query with abre and reading its rows. PeriodoActual is the
 * shared state: it is the default year for several methods, and ValidaEstadoPeriodoActual can
 * replace it for the calls that follow. Methods built on vb::runSteps keep their answer in a
 * variable that starts at a fallback (false, zero, empty text or the zero date) and is filled by a
 * later step, so the order of the steps matters. A few methods also show messages to the operator
 * themselves.
 */
#include "ledger/Lbc_Asiento.h"

#include "data/Configuracion.h"
#include "ledger/Lbc_AsientoComun.h"
#include "ledger/Lbc_AsientoSentencias.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <QRegularExpression>

using namespace lbc;

namespace lbc {
QString Digitos(const QString& texto) { return suite::NumeroLiteral(texto); }
}  // namespace lbc

namespace {

const suite::UtilTextos& util() { return suite::gUtilTextos(); }

QString dma(const vb::Variant& fecha) { return vb::Format(fecha, QStringLiteral("dd/mm/yyyy")); }

// Drops the time of day, so the range checks compare whole days and a limit includes its entire
// day.
QDate dia(const vb::Variant& v) { return vb::CDate(v).date(); }

const QString kSinEjercicios = QStringLiteral("No se han creado Ejercicios!!!\rPara crear un Ejercicio debe hacerlo "
                                              "desde la configuración del sistema");

}  // namespace

// The configured year is read once, here. A change of the setting does not by itself reach an
// existing instance.
Lbc_Asiento::Lbc_Asiento() : PeriodoActual(vb::CInt(vb::Variant(Cfg(QStringLiteral("PERIODO"))))) {}

// ---- Fiscal years.

void Lbc_Asiento::UltimoAjuste(QString& fecha, QString& Periodo, vb::Variant& NroAsiento) {
    // The outputs are reset first, so without an adjustment the caller gets two empty texts and
    // entry number 0 instead of its old values.
    fecha.clear();
    Periodo.clear();
    NroAsiento = vb::Variant(int16_t(0));
    ado::Recordset rs;
    abre(SqlUltimoAjuste(PeriodoActual), rs, kDynamic, kOptimistic);
    if (!rs.Eof()) {
        fecha = dma(rs.Fields(QStringLiteral("fecha")).Value());
        // A Null limit reads as empty rather than failing.
        Periodo = texto(rs, QStringLiteral("Ajuste_Hasta"));
        // Copied as read: a Null column arrives as Null, not as the 0 set above.
        NroAsiento = rs.Fields(QStringLiteral("numero asiento")).Value();
    }
    gDB().CierraRecordset(rs);
}

void Lbc_Asiento::EjercicioRango(QString& FhDesde, QString& FhHasta, const std::optional<vb::Variant>& Periodo) {
    // A year passed in applies to this call only; PeriodoActual is left as it is.
    const QString periodo = Periodo ? vb::CStr(*Periodo) : QString::number(PeriodoActual);
    FhDesde.clear();
    FhHasta.clear();
    ado::Recordset rs;
    abre(SqlEjercicio(periodo), rs, kDynamic, kOptimistic);
    // There is no return value to signal this case: after the message both limits stay empty, and
    // that is what a caller can test.
    if (rs.Eof()) {
        ui::MsgBox(kSinEjercicios, ui::vbOKOnly);
        return;
    }
    FhDesde = dma(rs.Fields(QStringLiteral("Fecha Desde")).Value());
    FhHasta = dma(rs.Fields(QStringLiteral("fecha hasta")).Value());
}

vb::Variant Lbc_Asiento::FechaValidada(const QString& Campo, QString& Mensaje, bool& lHayError) {
    // The verdict travels in Mensaje and lHayError; the returned variant carries nothing.
    // lHayError is never set to false here, so the caller must pass it in as false: a true left
    // from an earlier check would skip the range test below.
    if (vb::Trim(Campo).isEmpty()) {
        lHayError = true;
        Mensaje = QStringLiteral("Debe ingresar una fecha");
    } else if (!vb::IsDate(vb::Variant(Campo))) {
        lHayError = true;
        Mensaje = QStringLiteral("La fecha ingresada no es correcta!!");
    }
    if (!lHayError) {
        const QDate desde = dia(vb::Variant(Cfg(QStringLiteral("FECHAOPERDESDE"))));
        const QDate hasta = dia(vb::Variant(Cfg(QStringLiteral("FECHAOPERHASTA"))));
        const QDate fecha = dia(vb::Variant(Campo));
        // Both limits are allowed days: with an operating range of 01/03 to 31/03, 31/03 passes
        // and 01/04 is refused.
        if (fecha < desde || fecha > hasta) {
            Mensaje = QStringLiteral("La fecha ingresada No es una Fecha Operativa posible!");
            lHayError = true;
        }
    }
    return vb::Variant();
}

bool Lbc_Asiento::ValidaEstadoPeriodoActual(QString& Mensaje, vb::Variant* lCierre, vb::Variant* lCancelacion,
                                            vb::Variant* lNoCreado, const QString& Periodo) {
    bool respuesta = false;
    ado::Recordset rs;
    vb::runSteps(
        {[&] {
             // This outlasts the call: later methods on the instance work with the new year. It
             // has to run before the rows are compared with PeriodoActual.
             if (!Periodo.isEmpty()) PeriodoActual = vb::CInt(vb::Variant(Periodo));
         },
         [&] { abre(SqlEjercicios(), rs, kDynamic, kOptimistic); },
         [&] {
             if (rs.Eof()) {
                 Mensaje = kSinEjercicios;
                 // Set only in this case and never to false, so the caller has to initialise it.
                 // The closing flags are not written here.
                 if (lNoCreado) *lNoCreado = vb::Variant(true);
                 return;
             }
             // The year before the current one is the row read just before it.
             bool hayAnterior = false;
             vb::Variant cerradoAnterior, periodoAnterior;
             for (; !rs.Eof(); rs.MoveNext()) {
                 const vb::Variant cerrado = rs.Fields(QStringLiteral("Cerrado")).Value();
                 const vb::Variant periodo = rs.Fields(QStringLiteral("PERIODO")).Value();
                 // The closing flags reach the caller only when this match is found; otherwise its
                 // variables keep their values.
                 if (vb::CLng(periodo) == PeriodoActual) {
                     const vb::Variant cancelacion = rs.Fields(QStringLiteral("Cancelacion")).Value();
                     if (lCierre) *lCierre = cerrado;
                     if (lCancelacion) *lCancelacion = cancelacion;
                     // Both flags together must be tested first, since either single test below
                     // would also accept that case and give the narrower message.
                     if (si(cerrado) && si(cancelacion)) {
                         Mensaje = QStringLiteral("El Periodo tiene realizado el Cierre y la Cancelacion de saldos de "
                                                  "cuentas de resultados");
                     } else if (si(cerrado)) {
                         Mensaje = QStringLiteral("El Periodo tiene realizado el Cierre de libros contables ");
                     } else if (si(cancelacion)) {
                         Mensaje = QStringLiteral("El Periodo tiene realizada la Cancelacion de saldos de cuentas de "
                                                  "resultados");
                     } else if (!hayAnterior || si(cerradoAnterior) || vacio(cerradoAnterior)) {
                         // An open year is valid when it is the first row, or when the year before
                         // it is closed or has no known state. With 2023 closed, 2024 passes; with
                         // 2023 open, the message names 2023.
                         respuesta = true;
                     } else {
                         Mensaje = QStringLiteral("El Periodo anterior (") + util().ValorTexto(periodoAnterior) +
                                   QStringLiteral(") no tiene realizado el cierre");
                     }
                     return;
                 }
                 hayAnterior = true;
                 cerradoAnterior = cerrado;
                 periodoAnterior = periodo;
             }
             // Reached when no row carries PeriodoActual: the year is accepted and Mensaje keeps
             // what the caller passed.
             respuesta = true;
         }},
        aviso(QStringLiteral("ValidaEstadoPeriodoActual")));
    return respuesta;
}

QDateTime Lbc_Asiento::FechaHastaUltimoPeriodo() {
    // Day zero of Visual Basic dates, returned when there are no fiscal years, so a caller can
    // tell it from a real limit.
    QDateTime respuesta(QDate(1899, 12, 30), QTime(0, 0));
    ado::Recordset rs;
    vb::runSteps({[&] { abre(SqlEjercicios(), rs, kDynamic, kOptimistic); },
                  [&] {
                      if (rs.Eof()) return;
                      // The answer depends on the query's row order: it is the end date of the
                      // last row, with no comparison between years.
                      rs.MoveLast();
                      respuesta = vb::CDate(rs.Fields(QStringLiteral("fecha hasta")).Value());
                  }},
                 aviso(QStringLiteral("FechaHastaUltimoPeriodo")));
    return respuesta;
}

bool Lbc_Asiento::ValidaRangoFechaEjercicio(const QString& Fecha_Desde, const QString& Fecha_Hasta,
                                            const std::optional<vb::Variant>& lPeriodo) {
    // A range written backwards has neither limit inside a year and encloses none, whatever years it spans.
    if (vb::IsDate(vb::Variant(Fecha_Desde)) && vb::IsDate(vb::Variant(Fecha_Hasta)) &&
        dia(vb::Variant(Fecha_Desde)) > dia(vb::Variant(Fecha_Hasta))) {
        // The one refusal that is explained to the operator; an overlap further down returns false
        // without a message.
        ui::MsgBox(QStringLiteral("La Fecha Desde no puede ser posterior a la Fecha Hasta!!"), ui::vbOKOnly);
        return false;
    }
    ado::Recordset rs;
    abre(SqlEjercicios(), rs, kDynamic, kOptimistic);
    // True means the range is free, and with no years there is nothing to overlap.
    if (rs.Eof()) return true;
    const QDate desde = dia(vb::Variant(Fecha_Desde));
    const QDate hasta = dia(vb::Variant(Fecha_Hasta));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QDate inicio = dia(rs.Fields(QStringLiteral("Fecha Desde")).Value());
        const QDate fin = dia(rs.Fields(QStringLiteral("fecha hasta")).Value());
        // Limits are inclusive, so sharing a single day is an overlap. Against the year 2024,
        // 15/12/2024 to 15/01/2025 is caught by its first limit, while 01/12/2023 to 31/01/2025
        // has neither limit inside and needs the enclosing test.
        auto dentro = [&](const QDate& d) { return d >= inicio && d <= fin; };
        // Either limit inside the year, or the range enclosing the whole year.
        if (!dentro(desde) && !dentro(hasta) && !(desde <= inicio && hasta >= fin)) continue;
        // Leaves out the year named by the caller, so an existing year can be checked against the
        // others without colliding with itself. Val compares the numbers, not how they are
        // written.
        if (lPeriodo && vb::Val(texto(rs, QStringLiteral("PERIODO"))) == vb::Val(vb::CStr(*lPeriodo))) continue;
        return false;
    }
    return true;
}

bool Lbc_Asiento::EjercicioAnteriorCerrado(QString* QueEjercicio) {
    // A null pointer and a value of -1 both mean the current year. When a pointer is given, the
    // year actually used is written back through it.
    QString ejercicio = QueEjercicio ? *QueEjercicio : QStringLiteral("-1");
    if (vb::Val(ejercicio) == -1) {
        ejercicio = QString::number(PeriodoActual);
        if (QueEjercicio) *QueEjercicio = ejercicio;
    }
    ado::Recordset rs;
    abre(SqlEjerciciosAnteriores(ejercicio), rs, kDynamic, kOptimistic);
    // With no earlier year there is nothing left to close, so the condition holds.
    if (rs.Eof()) return true;
    // Only the last row counts, so the query's order decides which earlier year is examined.
    // Either of its two flags is enough.
    rs.MoveLast();
    // Null flags read as not closed.
    return si(rs.Fields(QStringLiteral("Cerrado")).Value()) || si(rs.Fields(QStringLiteral("Cierre")).Value());
}

bool Lbc_Asiento::ExistenMovFueraPeriodo(const QString& Periodo, const QString& NFecha_Desde,
                                         const QString& NFecha_Hasta) {
    bool respuesta = false;
    QString desde, hasta;
    ado::Recordset rs;
    // The two dates are converted in steps of their own, before the query that is built from them.
    vb::runSteps({[&] { desde = util().FechaSQL(NFecha_Desde); },
                  [&] { hasta = util().FechaSQL(NFecha_Hasta); },
                  [&] { abre(SqlMovFueraPeriodo(Periodo, desde, hasta), rs, kDynamic, kOptimistic); },
                  [&] { respuesta = !rs.Eof(); },
                  [&] { gDB().CierraRecordset(rs); }},
                 aviso(QStringLiteral("ExistenMovFueraPeriodo")));
    return respuesta;
}

// ---- Entry numbers.

int32_t Lbc_Asiento::UltimoNumeroAsiento(const vb::Variant& Mes, const std::optional<vb::Variant>& Tipo_Reg,
                                         const std::optional<vb::Variant>& Periodo) {
    // Despite the name, the result is the next number to use: a highest entry of 41 gives 42. Zero
    // remains only if no step sets a result.
    int32_t respuesta = 0;
    QString sql;
    ado::Recordset rs;
    vb::runSteps(
        {[&] {
             // Without a year the current one applies; without a register type the subdiary goes
             // to the query as empty text.
             const QString periodo = Periodo ? util().ValorTexto(*Periodo) : QString::number(PeriodoActual);
             const QString subdiario = Tipo_Reg ? vb::Trim(util().ValorTexto(*Tipo_Reg)) : QString();
             sql = SqlUltimoNumeroAsiento(util().ValorTexto(Mes), periodo, subdiario);
         },
         [&] { abre(sql, rs); },
         [&] {
             // A query for a maximum can return a row with an empty value, so that is checked as
             // well as the absence of rows. Both start the numbering at 1.
             if (rs.Eof() || vacio(rs.Fields(QStringLiteral("NRO_ASIENTO")).Value())) {
                 respuesta = 1;
                 return;
             }
             respuesta = vb::CLng(rs.Fields(QStringLiteral("NRO_ASIENTO")).Value()) + 1;
         },
         [&] { gDB().CierraRecordset(rs); }},
        aviso(QStringLiteral("UltimoNumeroAsiento")));
    return respuesta;
}

QString Lbc_Asiento::FormatDisplayNroAsiento(const vb::Variant& NroAsiento, const QDateTime& fecha) {
    // Entry 123 dated in March is shown as 03-0000123. Longer numbers are not cut, because the
    // zeros only set a minimum width.
    return vb::Trim(vb::Format(vb::Variant(int32_t(fecha.date().month())), QStringLiteral("00"))) +
           QStringLiteral("-") + vb::Format(vb::Variant(vb::CLng(NroAsiento)), QStringLiteral("0000000"));
}

QString Lbc_Asiento::FormatNroAsiento(const QString& Nro_Con_Formato) {
    // Drops the month: for 03-0000123 only 0000123 is passed on. InStr gives 0 when there is no
    // hyphen, and then the whole text is used.
    const int guion = vb::InStr(Nro_Con_Formato, QStringLiteral("-"), vb::vbTextCompare);
    return Digitos(guion > 0 ? vb::Mid(Nro_Con_Formato, guion + 1) : Nro_Con_Formato);
}

QString Lbc_Asiento::FMTNroAsiento(const QString& NroAsiento) {
    const QString limpio = vb::Trim(util().QuitaCaracteres(NroAsiento, QStringLiteral("-")));
    // Two characters for the month and at least one for the number are needed; shorter input is
    // returned unchanged. The month has to be typed with two digits: 0-3123 is cleaned to 03123
    // and becomes 03-0000123.
    if (limpio.size() < 3) return NroAsiento;
    // The first two characters are the month, wherever the operator put the hyphen.
    return vb::Trim(vb::Left(limpio, 2)) + QStringLiteral("-") +
           vb::Format(vb::Variant(vb::Val(vb::Trim(vb::Mid(limpio, 3)))), QStringLiteral("0000000"));
}

vb::Variant Lbc_Asiento::EliminaCarNroAsiento(const QString& QueAsiento, const std::optional<vb::Variant>& Tipo,
                                              const std::optional<vb::Variant>& Char) {
    const QString separador = Char ? vb::CStr(*Char) : QStringLiteral("-");
    QString texto;
    if (!QueAsiento.isEmpty()) {
        // Visual Basic's InStr finds an empty text at position 1, so an empty separator is treated
        // as absent to keep the text whole.
        const int pos = separador.isEmpty() ? 0 : vb::InStr(QueAsiento, separador, vb::vbTextCompare);
        // Unlike FormatNroAsiento, this keeps what stands before the separator and joins it to
        // what follows. Only the first separator is removed, over its full length.
        texto = pos > 0 ? Digitos(vb::Left(QueAsiento, pos - 1)) + Digitos(vb::Mid(QueAsiento, pos + separador.size()))
                        : QueAsiento;
    }
    if (Tipo) {
        const int tipo = vb::CInt(*Tipo);
        // The kind of the result depends on Tipo: a Long for 2 and 3, text for any other value or
        // none.
        if (tipo == 3 || tipo == 2) return vb::Variant(vb::CLng(vb::Variant(texto)));
    }
    return vb::Variant(texto);
}

// ---- Subdiary checks.

bool Lbc_Asiento::ValidaSubdiarioTC(const QString& Subdiario, const QString& TC) {
    bool respuesta = false;
    ado::Recordset rs;
    vb::runSteps({[&] { abre(SqlSubdiarioComprobantes(Subdiario), rs, kDynamic, kOptimistic); },
                  [&] {
                      // Blanks around either code and differences of case are ignored, and the
                      // search stops at the first match.
                      for (; !rs.Eof(); rs.MoveNext())
                          if (vb::Trim(texto(rs, QStringLiteral("TC"))).compare(vb::Trim(TC), Qt::CaseInsensitive) == 0) {
                              respuesta = true;
                              break;
                          }
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 aviso(QStringLiteral("ValidaSubdiarioTC")));
    return respuesta;
}

bool Lbc_Asiento::ValidaTCRegistraciones(const QString& Tipo) {
    bool respuesta = false;
    ado::Recordset rs;
    vb::runSteps({[&] { abre(SqlTCRegistraciones(Tipo), rs); }, [&] { respuesta = !rs.Eof(); },
                  [&] { gDB().CierraRecordset(rs); }},
                 aviso(QStringLiteral("ValidaTCRegistraciones")));
    return respuesta;
}

bool Lbc_Asiento::ValidaFechaSubdiario(const QString& fecha, const QString& Subdiario) {
    ado::Recordset rs;
    abre(SqlResumenesSubdiario(Subdiario, PeriodoActual), rs, kDynamic, kOptimistic);
    // True means the date is free; a subdiary without summary entries in the current year blocks
    // nothing.
    if (rs.Eof()) return true;
    const QDate dia_ = dia(vb::Variant(fecha));
    for (; !rs.Eof(); rs.MoveNext()) {
        const vb::Variant desde = rs.Fields(QStringLiteral("Fecha_Desde")).Value();
        const vb::Variant hasta = rs.Fields(QStringLiteral("Fecha_Hasta")).Value();
        const vb::Variant anulado = rs.Fields(QStringLiteral("Anulado")).Value();
        // A summary entry with an unknown range or state never blocks.
        if (vacio(desde) || vacio(hasta) || vacio(anulado)) continue;
        // One summary entry in force is enough to block its days, both limits included; annulling
        // it frees them. A summary of 01/03 to 31/03 blocks 31/03 but not 01/04.
        if (dia_ >= dia(desde) && dia_ <= dia(hasta) && !si(anulado)) return false;
    }
    return true;
}

bool Lbc_Asiento::AsientoResumenAnulado(const QString& Subdiario, const QString& NroAsiento_ConFomato) {
    // Only "MM-number" of digits names a summary entry; anything else is none.
    static const QRegularExpression forma(QStringLiteral("^\\s*(\\d{1,2})-(\\d{1,9})\\s*$"));
    // The pattern's digit limits ensure that the conversions below cannot fail: 03-0000123 gives
    // month 3 and number 123. Text of any other form returns false without a query.
    const QRegularExpressionMatch m = forma.match(NroAsiento_ConFomato);
    if (!m.hasMatch()) return false;
    bool respuesta = false;
    ado::Recordset rs;
    vb::runSteps({[&] {
                      abre(SqlResumenAnulado(Subdiario, m.captured(2).toLongLong(), m.captured(1).toInt(),
                                             PeriodoActual),
                           rs, kDynamic, kOptimistic);
                  },
                  [&] {
                      // An entry that does not exist and one still in force give the same silent
                      // false.
                      if (rs.Eof() || !si(rs.Fields(QStringLiteral("Anulado")).Value())) return;
                      ui::MsgBox(QStringLiteral("Este Asiento Resumen ya fue Contrasentado!!!"),
                                 ui::vbCritical | ui::vbOKOnly);
                      respuesta = true;
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 aviso(QStringLiteral("AsientoResumenAnulado")));
    return respuesta;
}

// ---- Utility methods.

int16_t Lbc_Asiento::UltimoDiaMes(const QString& Mes, const QString& Anio) {
    // Counts down from 31 to the first day that forms a date; none at all (a bad month or year) gives 0.
    static const QRegularExpression cifras(QStringLiteral("^\\s*\\d+\\s*$"));
    // Checked first so that signs, separators or month names cannot slip into the date text built
    // below.
    if (!cifras.match(Mes).hasMatch() || !cifras.match(Anio).hasMatch()) return 0;
    for (int dia_ = 31; dia_ >= 1; --dia_) {
        const QString fecha = QString::number(dia_) + QStringLiteral("/") + Mes + QStringLiteral("/") + Anio;
        // The calendar rules come from the date parser, leap years included: for month 2 of 2023
        // the days 31, 30 and 29 fail and 28 is returned; for 2024 it is 29.
        if (vb::parseRegionalDate(fecha, vb::Regional::current())) return int16_t(dia_);
    }
    return 0;
}

int16_t Lbc_Asiento::CalculoDV(const vb::Variant& Cuenta) {
    const QString codigo = util().ValorTexto(Cuenta);
    int peso = 9;
    int suma = 0;
    // Weights run 9, 7, 5, 3, 1 from the left and then start again. A character that is no digit
    // adds nothing but still uses up its weight. For 1234 the sum is 9 + 14 + 15 + 12 = 50.
    for (const QChar c : codigo) {
        if (peso == -1) peso = 9;
        suma += peso * (c.isDigit() ? c.digitValue() : 0);
        peso -= 2;
    }
    while (suma > 99) suma /= 10;
    // The sum has been cut to its first two digits: 99999 adds up to 225 and gives 22. An empty
    // code gives 0.
    return int16_t(suma);
}

QString Lbc_Asiento::UltimoIDBienDeUso() {
    QString respuesta;
    ado::Recordset rs;
    vb::runSteps({[&] { abre(SqlUltimoBien(), rs); },
                  [&] {
                      // A missing row is turned into Null, so it takes the same path as an empty
                      // value and yields the first identifier, 1.
                      const vb::Variant v = rs.Eof() ? vb::Variant::null() : rs.Fields(0).Value();
                      // A stored 17 gives 18. The fixed format with no decimals matters: the
                      // default one would write 1234567 in exponent form.
                      respuesta = vacio(v) ? QStringLiteral("1")
                                           : Digitos(QString::number(vb::Val(vb::Trim(util().ValorTexto(v))) + 1, 'f', 0));
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 aviso(QStringLiteral("UltimoIdBienDeUso")));
    return respuesta;
}

QString Lbc_Asiento::UltimoIDNovedadBienDeUso(const QString& CodigoBien) {
    // The asset code is compared as a number: a code that is none has no events.
    bool esNumero = false;
    const long long codigo = vb::Trim(CodigoBien).toLongLong(&esNumero);
    // Returns before any query is opened, with the same 1 that an asset without events gets.
    if (!esNumero) return QStringLiteral("1");
    QString respuesta;
    ado::Recordset rs;
    vb::runSteps({[&] { abre(SqlUltimaNovedadBien(codigo), rs); },
                  [&] {
                      // Numbering runs separately for each asset, because the query is limited to
                      // this code.
                      const vb::Variant v = rs.Eof() ? vb::Variant::null() : rs.Fields(QStringLiteral("ELID")).Value();
                      respuesta = vacio(v) ? QStringLiteral("1")
                                           : Digitos(QString::number(vb::Val(vb::Trim(util().ValorTexto(v))) + 1, 'f', 0));
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 aviso(QStringLiteral("UltimoIdNovedadBienDeUso")));
    return respuesta;
}

bool Lbc_Asiento::ExisteDatosAdicionales(const QString& Valor_Buscado, ado::Recordset& LRsTmp) {
    bool respuesta = false;
    // The caller's recordset may still be open from earlier use, so it is closed before being
    // opened again.
    vb::runSteps({[&] { gDB().CierraRecordset(LRsTmp); }, [&] { abre(SqlCuentaAdicional(Valor_Buscado), LRsTmp); },
                  [&] { respuesta = !LRsTmp.Eof(); }},
                 aviso(QStringLiteral("ExisteDatosAdicionales")));
    // Closed again before returning: the caller gets only the yes or no and cannot read the row
    // from LRsTmp.
    gDB().CierraRecordset(LRsTmp);
    return respuesta;
}

bool Lbc_Asiento::ExisteCuentas(const QString& Valor_Buscado, vb::Variant* Tipo, vb::Variant* NombreLeido,
                                vb::Variant* BiendeUso, vb::Variant* Ajustable) {
    bool respuesta = false;
    ado::Recordset rs;
    vb::runSteps({[&] { abre(SqlCuenta(Valor_Buscado), rs); },
                  [&] {
                      if (rs.Eof()) return;
                      // Only a value of 1 counts as set; an empty column reads as not set.
                      auto uno = [&](const char* campo) {
                          const vb::Variant v = rs.Fields(QLatin1String(campo)).Value();
                          return !vacio(v) && vb::Val(util().ValorTexto(v)) == 1;
                      };
                      // An account that is withdrawn or blocked is reported just like one that
                      // does not exist.
                      if (uno("DADA_DE_BAJA") || uno("BLOQUEO")) return;
                      respuesta = true;
                      // The outputs are optional and written only for a usable account; after a
                      // false they keep the caller's values. They are copied as read, so a Null
                      // column is passed on as Null.
                      if (Tipo) *Tipo = rs.Fields(QStringLiteral("Titulo")).Value();
                      if (NombreLeido) *NombreLeido = rs.Fields(QStringLiteral("Descripcion")).Value();
                      if (BiendeUso) *BiendeUso = rs.Fields(QStringLiteral("BIENES")).Value();
                      if (Ajustable) *Ajustable = rs.Fields(QStringLiteral("Ajuste")).Value();
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 aviso(QStringLiteral("ExisteCuentas")));
    return respuesta;
}
