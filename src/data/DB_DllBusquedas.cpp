// DB_Dll: existence and value lookups, and the maximum and minimum searches.
#include "data/DB_Dll.h"

#include "data/SentenciasBusqueda.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace {

QString TextoCampo(const ado::Recordset& rs, const QString& campo) {
    return suite::gUtilTextos().ValorTexto(rs.Fields(campo).Value());
}

// The numeric value of an aggregate: a number as it is, a text by its leading number.
double ValorNumerico(const ado::Recordset& rs, const QString& campo) {
    // The type is looked at first because a number can go straight to a double, while a text
    // passes through Val, which reads only its leading digits: "12A" gives 12 and "A12" gives 0.
    const vb::Variant v = rs.Fields(campo).Value();
    if (v.isNumber()) return vb::CDbl(v);
    return vb::Val(suite::gUtilTextos().ValorTexto(v));
}

}  // namespace

// The button pressed is returned unchanged, and the lookups hand it to the step runner as their
// answer, so the operator decides whether the failed step is repeated.
int DB_Dll::ErrorBusqueda(const vb::Error& e) {
    return ui::MsgBox(e.description, ui::vbAbortRetryIgnore + ui::vbCritical, QStringLiteral("Aviso al Operador"));
}

// Shared body of both existence tests. The connection, its error list and the recovery come from
// duenio, which may be another object than this one; the error box and the Oracle translation come
// from this one. The answer starts false and is set only after a successful open, so an abandoned
// search reports "not found". SoloLectura matters only when Lrcs is given, since the private
// recordset is opened forward-only and read-only in either case.
bool DB_Dll::Existe(DB_Dll& duenio, const QString& sentencia, bool oracle, ado::Recordset* Lrcs, bool SoloLectura) {
    bool resultado = false;
    // Lives as long as this call and counts the restored connections over all its steps. The first
    // and second restoration re-run the failed step; the third makes the count 3, recovery gives
    // up and the error box appears.
    int16_t contador = 0;
    ado::Recordset propio;
    const auto informa = [&](const vb::Error& e) -> int {
        const ado::Errors& errores = duenio.gCnn.Errors();
        // The count is tested before errores[0] is read, because a failure that did not come from
        // the provider can leave the list empty. Inside a transaction the recovery declines, so a
        // lost link then goes to the box as well.
        if (errores.Count() > 0 && ado::isLostConnection(errores[0]) &&
            duenio.RecuperaConexionExistencia(contador) == Recuperacion::Reejecutar)
            return vb::step::Retry;
        return ErrorBusqueda(e);
    };
    if (Lrcs) {
        // A recordset that is still open must be closed before it can be opened again, hence the
        // first step. There is no closing step at the end: the caller receives the rows and has to
        // close them.
        vb::runSteps({
                         [&] {
                             if (Lrcs->State() != ado::adStateClosed) Lrcs->Close();
                         },
                         [&] {
                             // With SoloLectura false, the cursor and lock types the caller set on
                             // the recordset are passed back to Open, so it can be prepared for
                             // editing beforehand.
                             if (SoloLectura)
                                 Lrcs->Open(sentencia, duenio.gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly);
                             else
                                 Lrcs->Open(sentencia, duenio.gCnn, Lrcs->CursorType(), Lrcs->LockType());
                         },
                         [&] { resultado = !Lrcs->Bof(); },
                     },
                     informa);
    } else {
        // The answer is taken before the close, so a failure while closing does not change it.
        // Just after opening, Bof is true only when there are no rows.
        vb::runSteps({
                         [&] {
                             propio.Open(oracle ? ORACLE_Dicc(sentencia) : sentencia, duenio.gCnn,
                                         ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
                         },
                         [&] { resultado = !propio.Bof(); },
                         [&] { propio.Close(); },
                     },
                     informa);
    }
    return resultado;
}

bool DB_Dll::ExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                           ado::Recordset* Lrcs, const vb::Variant& Tipodato, const QString& Condicion,
                           bool SoloLectura) {
    // The restricted views are applied to the finished statement, so a user who is not an
    // administrator is told only about rows that the view lets through.
    const QString sentencia = SS_TSinonimos(SentenciaExisteEnTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion));
    return Existe(*this, sentencia, true, Lrcs, SoloLectura);
}

bool DB_Dll::ExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                             ado::Recordset* Lrcs, const vb::Variant& Tipodato, const QString& Condicion,
                             bool SoloLectura) {
    // No row limit and no restricted views, always on the working connection.
    return Existe(gDB(), SentenciaExisteEnTablaST(Tabla, ValorBuscado, Campo, Tipodato, Condicion), false, Lrcs,
                  SoloLectura);
}

vb::Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                               const QString& Campo, vb::Variant& Tipodato, const QString& Condicion, bool UsaTrim,
                               bool IgnoraError) {
    // Done before the statement is built, so SentenciaDatosTabla receives the numeric code and not
    // the quote mark.
    if (Tipodato.isString() && Tipodato.stringValue() == u"'") Tipodato = vb::Variant(int32_t(8));
    vb::Variant resultado;
    int16_t contador = 0;
    ado::Recordset rs;
    QString sentencia;
    // Starts true so that a failure before the flag is read still returns resultado, which is ""
    // under IgnoraError; only a closed connection turns the result into Empty.
    bool abierta = true;
    vb::runSteps(
        {
            [&] { sentencia = SentenciaDatosTabla(Tabla, ValorBuscado, Campo, Tipodato, Condicion, UsaTrim); },
            [&] { AbrirRecordset(sentencia, rs, &gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true); },
            [&] {
                abierta = gOpenFlag;
                if (!abierta) return;
                // The value comes back as text even from a numeric column. A row that holds an
                // empty text therefore looks the same to the caller as no row at all.
                resultado = rs.Eof() ? vb::Variant(QString()) : vb::Variant(TextoCampo(rs, CampoDevuelto));
            },
            [&] {
                if (abierta) CierraRecordset(rs);
            },
        },
        [&](const vb::Error& e) -> int {
            // Comes before the recovery on purpose: a caller that ignores errors gets "" at once
            // from this handler, with no reconnection and no question to the operator.
            if (IgnoraError) {
                resultado = vb::Variant(QString());
                return ui::vbAbort;
            }
            const ado::Errors& errores = gCnn.Errors();
            // One counter serves as both arguments, so connections restored at once and failed
            // attempts use up the same allowance: after two immediate restorations, the third
            // gives up and the box is shown.
            if (errores.Count() > 0 && ado::isLostConnection(errores[0]) &&
                RecuperaConexion(contador, contador) == Recuperacion::Reejecutar)
                return vb::step::Retry;
            return ErrorBusqueda(e);
        });
    return abierta ? resultado : vb::Variant();
}

vb::Variant DB_Dll::DatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& CampoDevuelto,
                               const QString& Campo, const vb::Variant& Tipodato, const QString& Condicion,
                               bool UsaTrim, bool IgnoraError) {
    // The copy must stay a non-const variable. It selects the overload that may rewrite the type;
    // passing Tipodato itself would select this overload again and recurse without end.
    vb::Variant tipo = Tipodato;
    return DatosTabla(Tabla, ValorBuscado, CampoDevuelto, Campo, tipo, Condicion, UsaTrim, IgnoraError);
}

vb::Variant DB_Dll::BuscaMaximo(const QString& QueTabla, const QString& QueCampo, const vb::Variant& Tipo,
                                vb::Variant* Condicion) {
    ado::Recordset rs;
    rs.Open(SentenciaBuscaMaximo(QueTabla, QueCampo, Condicion), gCnn, ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    if (rs.Eof()) return vb::Variant();
    rs.MoveFirst();
    const QString mayor = TextoCampo(rs, QStringLiteral("MAYOR"));
    // Only this table gets the second search, and the code is trimmed before its first character
    // is tested: " 0950" leads to it, while "950" is returned directly as 950.
    if (QueTabla.compare(QStringLiteral("V_MA_ARTICULOS"), Qt::CaseInsensitive) == 0 &&
        vb::Trim(mayor).startsWith(QLatin1Char('0'))) {
        // Article codes beginning with "0" are left out; the caller keeps the extended condition.
        const QString exclusion = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
        // A condition "activo=1" becomes "activo=1 and substring(ltrim(idarticulo),1,1)<>'0'";
        // without one, the exclusion stands alone after a blank.
        const QString previa = Condicion ? suite::gUtilTextos().ValorTexto(*Condicion) : QString();
        // Kept in a local variable so that the second search uses the exclusion even when the
        // caller passed nullptr.
        vb::Variant extendida(previa.isEmpty() ? QStringLiteral(" ") + exclusion
                                               : previa + QStringLiteral(" and ") + exclusion);
        if (Condicion) *Condicion = extendida;
        rs.Close();
        // Searched once more only: a column other than the code could begin with "0" again and again.
        ado::Recordset otra;
        otra.Open(SentenciaBuscaMaximo(QueTabla, QueCampo, &extendida), gCnn, ado::adOpenForwardOnly,
                  ado::adLockReadOnly, -1);
        if (otra.Eof()) return vb::Variant();
        if (!Tipo.isEmpty() && CodigoTipoDato(Tipo) == 7) return vb::Variant(TextoCampo(otra, QStringLiteral("MAYOR")));
        return vb::Variant(ValorNumerico(otra, QStringLiteral("MAYOR")));
    }
    // Tipo is Empty unless the caller gives one, and then the result is numeric. Dates have to
    // leave as text, because Val would reduce a text such as "2024-05-01" to 2024.
    if (!Tipo.isEmpty() && CodigoTipoDato(Tipo) == 7) return vb::Variant(mayor);
    return vb::Variant(ValorNumerico(rs, QStringLiteral("MAYOR")));
}

// The type argument is ignored, so the result is a double for every column and, unlike
// BuscaMaximo, dates have no text form here. An Empty condition is passed on as nullptr.
vb::Variant DB_Dll::BuscaMinimo(const QString& QueTabla, const QString& QueCampo, const vb::Variant&,
                                const vb::Variant& Condicion) {
    ado::Recordset rs;
    rs.Open(SentenciaBuscaMinimo(QueTabla, QueCampo, Condicion.isEmpty() ? nullptr : &Condicion), gCnn,
            ado::adOpenForwardOnly, ado::adLockReadOnly, -1);
    if (rs.Eof()) return vb::Variant();
    rs.MoveFirst();
    return vb::Variant(ValorNumerico(rs, QStringLiteral("MENOR")));
}

// The type is ignored here too and the code comes back as a double, so "0042" returns 42 and a
// caller that needs the leading zeros has to pad it again.
vb::Variant DB_Dll::BuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const vb::Variant&,
                                      const QString& Condicion) {
    ado::Recordset rs;
    rs.Open(SentenciaBuscaUltimoCodigo(QueTabla, QueCampo, Condicion), gCnn, ado::adOpenForwardOnly,
            ado::adLockReadOnly, -1);
    if (rs.Eof()) return vb::Variant();
    return vb::Variant(ValorNumerico(rs, QStringLiteral("MAYOR")));
}
