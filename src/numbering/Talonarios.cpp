/*
 * Proposes the branch, number and letter of the next voucher by walking the talonarios of its
 * type. The work is a list of steps run in order through EjecutaPasos, sharing the captured locals
 * and the caller's reference parameters. The first steps settle letter and branch and turn a
 * leading asterisk into a filter, the next ones open the talonarios, and the walk picks one or
 * remembers a fallback. A chosen talonario is left in gTalonarioActual, the global on which
 * recording the number later relies. Nothing is reserved or written to the database here.
 */
#include "numbering/Talonarios.h"

#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Globales.h"
#include "data/ScriptsDatos.h"
#include "numbering/Comprobantes.h"
#include "numbering/Pasos.h"
#include "numbering/SentenciasNumeracion.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace {

bool igual(const QString& a, const QString& b) { return vb::Trim(a).compare(vb::Trim(b), Qt::CaseInsensitive) == 0; }

QString texto(const ado::Recordset& rs, const QString& campo) {
    return suite::gUtilTextos().ValorTexto(rs.Fields(campo).Value());
}

// The stored position is already the next number, so 16 is proposed as 16; a position of 0 means
// nothing was issued yet and starts at 1.
QString posicion(double valor) { return valor == 0 ? QStringLiteral("00000001") : ConDigitos(valor, 8); }

// A talonario expired for the date: both given and the date after the expiry. Dates are compared as dates when
// both read as one, else as texts.
// The expiry column is read only for a date to check.
bool vencido(const QString& Fecha, const ado::Recordset& rs, const QString& L) {
    if (vb::Trim(Fecha).isEmpty()) return false;
    const QString vence = texto(rs, QStringLiteral("Vence") + L);
    if (vb::Trim(vence).isEmpty()) return false;
    // The time of day is dropped, so a voucher dated on the expiry day itself is still accepted.
    if (vb::IsDate(Fecha) && vb::IsDate(vence)) return vb::CDate(Fecha).date() > vb::CDate(vence).date();
    return vb::StrComp(Fecha, vb::Trim(vence), vb::vbTextCompare) > 0;
}

}  // namespace

// Sucursal, Numero and Letra are both input and output. A Sucursal of "*0002" or a Letra of "*A"
// asks for a filtered search, and the asterisk is removed before returning. Habilitado and
// NroHasta are assigned when a talonario is chosen; on the other paths they keep what the caller
// passed.
void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& Habilitado, const QString& Fecha, const QString& UNegocio,
                                      QString& NroHasta) {
    DB_Dll& db = gDB();
    const QString TC4 = TCAlmacenado(TC);
    const QString tipo = vb::Trim(TC);
    const bool esOT = igual(tipo, QStringLiteral("OT"));
    QString filtro;
    // agotado records that a talonario without numbers was met, sinTalonarios that the type has
    // none, and elegido that the walk chose one. The fallback texts stay empty until a usable
    // talonario is seen.
    bool agotado = false;
    bool sinTalonarios = false;
    bool elegido = false;
    QString sucursalRespaldo, numeroRespaldo;
    ado::Recordset rs;
    ado::Recordset usuario;

    EjecutaPasos({
        [&] {
            // The user's own branch applies just to these types and when the caller gave no
            // branch.
            if (!suite::gUtilTextos().EstaEnLista(tipo, QStringLiteral("OT,FC,NC,ND")) || !vb::Trim(Sucursal).isEmpty())
                return;
            if (!AbrirRegistro(QStringLiteral("TA_Usuarios"), gGlobales().gUsuarioLogeado, QStringLiteral("Nombre"),
                               &usuario, 8))
                return;
            const QString sucot = vb::Trim(texto(usuario, QStringLiteral("sucot")));
            // A branch of "0000" counts as not set, like a blank one.
            if (sucot.isEmpty() || sucot == QLatin1String("0000")) return;
            // The asterisk makes the branch step below treat the user's branch as a filter, as if
            // the caller had asked for it.
            Sucursal = QStringLiteral("*") + sucot;
            const QString letot = texto(usuario, QStringLiteral("letot"));
            if (!vb::Trim(letot).isEmpty()) Letra = letot;
        },
        [&] {
            if (vb::Trim(Letra).isEmpty()) Letra = QStringLiteral("X");
        },
        [&] {
            const QString l = vb::Trim(Letra);
            // A lone "*" is left as it is, since there is no letter behind it.
            if (l.size() > 1 && l.startsWith(QLatin1Char('*'))) {
                Letra = vb::Mid(l, 2);
                filtro = FiltroTalonarioLetra(Letra);
            }
        },
        [&] {
            const QString s = vb::Trim(Sucursal);
            if (!(s.size() > 1 && s.startsWith(QLatin1Char('*')))) return;
            Sucursal = vb::Mid(s, 2);
            // Replaces a letter filter set by the previous step; the two are not combined.
            filtro = FiltroTalonarioSucursal(Sucursal);
            db.AbrirRecordset(SentenciaTalonariosConFiltro(TC4, filtro), rs);
            // If no talonario has that branch, the search goes on unfiltered. Sucursal keeps the
            // requested value, so the walk can still compare against it.
            if (rs.Eof()) filtro.clear();
        },
        [&] { db.AbrirRecordset(SentenciaTalonarios(TC4, filtro, UNegocio), rs); },
        [&] {
            // When the unit finds nothing, the search is repeated over the whole type, which drops
            // the branch or letter filter as well.
            if (rs.Eof() && !vb::Trim(UNegocio).isEmpty()) db.AbrirRecordset(SentenciaTalonariosTodos(TC4), rs);
        },
        [&] {
            if (!rs.Eof()) return;
            // A type without talonarios gets fixed values, unpadded, and the flag keeps the later
            // steps from replacing them.
            sinTalonarios = true;
            Sucursal = QStringLiteral("1");
            Numero = QStringLiteral("1");
            Letra = QStringLiteral("X");
        },
        [&] {
            // The walk: the first talonario with numbers left, not expired and of the requested branch. Each
            // column is read once a row; the letter's column names are built when the letter changes.
            QString L, ultimoNombre, hastaNombre;
            while (!sinTalonarios && !elegido && !rs.Eof()) {
                const vb::Variant letras = rs.Fields(QStringLiteral("Letras")).Value();
                const QString letrasTexto = suite::gUtilTextos().ValorTexto(letras);
                // A letter this talonario does not carry is replaced by its first one: with "A"
                // requested and "BC" listed, Letra becomes "B". The change lasts for the following
                // rows, so a next talonario with "AB" is read for "B". Type OT keeps its letter.
                if (!letras.isNull() && !esOT &&
                    vb::InStr(letrasTexto, vb::Trim(Letra), vb::vbTextCompare) == 0)
                    Letra = vb::Left(letrasTexto, 1);
                if (vb::Trim(Letra).isEmpty()) Letra = QStringLiteral("X");
                if (const QString l = vb::Trim(Letra); l != L) {
                    L = l;
                    ultimoNombre = L + QStringLiteral("_ULTIMO_NRO");
                    hastaNombre = L + QStringLiteral("_NRO_HASTA");
                }
                // A letter outside the voucher letters names no column of the talonario.
                if (LetraValida(L)) {
                    const vb::Variant ultimo = rs.Fields(ultimoNombre).Value();
                    const vb::Variant hasta = rs.Fields(hastaNombre).Value();
                    // The comparison is strict and a NULL on either side counts as used up: with
                    // an upper limit of 100, position 99 passes and 100 does not.
                    const bool quedan = !ultimo.isNull() && !hasta.isNull() && ValorNumerico(ultimo) < ValorNumerico(hasta);
                    if (!quedan) {
                        agotado = true;
                    } else if (!vencido(Fecha, rs, L)) {
                        const double sucursal = ValorNumerico(rs.Fields(L + QStringLiteral("_SUC_DEFAULT")).Value());
                        // Kept before the branch is checked, so the last usable talonario of
                        // another branch can serve as fallback when none matches.
                        sucursalRespaldo = ConDigitos(sucursal, 4);
                        numeroRespaldo = posicion(ValorNumerico(ultimo));
                        // For the listed types a requested branch must match, compared as numbers
                        // so that "2" equals "0002". The other types take the first usable
                        // talonario and its branch overwrites the requested one.
                        const bool otraSucursal =
                            suite::gUtilTextos().EstaEnLista(tipo, QStringLiteral("FP,FC,NC,ND,OT,PR")) &&
                            !vb::Trim(Sucursal).isEmpty() &&
                            sucursal != suite::gUtilTextos().TextoADoble(vb::Trim(Sucursal));
                        if (!otraSucursal) {
                            Sucursal = sucursalRespaldo;
                            Numero = numeroRespaldo;
                            NroHasta = ConDigitos(ValorNumerico(hasta), 8);
                            gTalonarioActual() = vb::CInt(rs.Fields(QStringLiteral("TALONARIO")).Value());
                            Habilitado = TextoABooleano(texto(rs, QStringLiteral("Modificanumeracion")), true);
                            // Talonarios used up earlier in the walk no longer matter once one is
                            // chosen, so the message below must not appear.
                            agotado = false;
                            elegido = true;
                            break;
                        }
                    }
                }
                // Reached for a letter without columns and for a talonario used up, expired or of
                // another branch; skipping it would loop forever on the same row.
                rs.MoveNext();
            }
        },
        [&] {
            if (sinTalonarios) return;
            Letra = vb::Trim(Letra);
            // Applies when nothing was chosen and the caller passed no number. With no fallback
            // either, branch and number both end up empty. gTalonarioActual is not set on this
            // path.
            if (Numero.isEmpty()) {
                Sucursal = sucursalRespaldo;
                Numero = numeroRespaldo;
            }
            // Expired talonarios do not raise this flag, so a search that fails on expiry alone
            // ends without a message.
            if (agotado)
                ui::MsgBox(QStringLiteral("Todos los talonarios del comprobante ") + TC +
                               QStringLiteral(" se encuentran utilizados, debe dar de alta un nuevo talonario para el comprobante ") +
                               TC,
                           ui::vbOKOnly);
        },
        [&] { db.CierraRecordset(rs); }},
        QStringLiteral("Obtener_Nro_Comprobante_Contable"));
}
