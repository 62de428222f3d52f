/*
 * Builds the SQL texts with which voucher and journal-entry numbers are chosen, checked and
 * recorded; the functions return strings and leave running them to the caller. Filters are
 * fragments made first and passed on as Filtro: the talonario filters begin with AND because they
 * follow an existing WHERE, while FiltroNumeroAsiento brings its own table hint and WHERE and must
 * come straight after a table name. Text values pass through TextoLiteral between apostrophes
 * written here. Table names and the letter prefix of a column go in as they are, so they must be
 * fixed names or checked letters.
 */
#include "numbering/SentenciasNumeracion.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <QStringBuilder>

namespace {

// The body of a text literal; the statements write the apostrophes themselves.

const QString kCRLF = QStringLiteral("\r\n");

// Format(valor, "0...0") of a whole number: zero-padded to the width, the sign in front.
QString conCeros(qint64 valor, int ancho) {
    // The digits are padded without the sign, so 7 at width 4 gives "0007" and -1 at width 8 gives
    // "-00000001". A number longer than the width keeps its digits, since rightJustified does not
    // cut by default.
    const QString cifras = QString::number(valor < 0 ? -valor : valor).rightJustified(ancho, u'0');
    return valor < 0 ? u'-' + cifras : cifras;
}

}  // namespace

// Matches the letter anywhere in the talonario's list of letters, so "B" finds a row whose LETRAs
// is "ABC". The blanks at both ends keep the fragment apart from whatever it is joined to.
QString FiltroTalonarioLetra(const QString& Letra) {
    return QStringLiteral(" AND (LETRAs LIKE('%") % suite::TextoLiteral(Letra) % QStringLiteral("%')) ");
}

// Compares the branch as text, so it has to arrive padded the way the column stores it: '2' would
// not match '0002'. The column is the one of letter A, whichever letter the voucher carries.
QString FiltroTalonarioSucursal(const QString& Sucursal) {
    return QStringLiteral(" AND A_SUC_DEFAULT = '") % suite::TextoLiteral(Sucursal) % QStringLiteral("'");
}

// Filtro must be empty or start with AND, because it lands after the CODIGO condition.
QString SentenciaTalonariosConFiltro(const QString& TC4, const QString& Filtro) {
    return QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("' ") % Filtro;
}

QString SentenciaTalonarios(const QString& TC4, const QString& Filtro, const QString& UNegocio) {
    // Without a unit the talonario number alone sets the order in which the caller meets the rows.
    if (vb::Trim(UNegocio).isEmpty())
        return QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = '") % suite::TextoLiteral(TC4) %
               QStringLiteral("'") % Filtro % QStringLiteral(" ORDER BY TALONARIO");
    // The unit is brought to its four-position code before comparing. The parentheses round the OR
    // keep the type and Filtro binding for both alternatives. In descending order the empty and
    // NULL units sort last, so talonarios shared by all units are reached after those of the unit
    // itself.
    return QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("' AND (UNEGOCIO = '") %
           suite::TextoLiteral(suite::gUtilTextos().FormatoCodigo(UNegocio, 4)) %
           QStringLiteral("' OR (UNEGOCIO = '' OR UNEGOCIO is null) ) ") % Filtro %
           QStringLiteral("  ORDER BY UNEGOCIO DESC, TALONARIO");
}

QString SentenciaTalonariosTodos(const QString& TC4) {
    return QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("' ORDER BY TALONARIO");
}

// IDCOMPROBANTE is branch, number and letter run together: "0002", "00000015" and "A" look for
// "000200000015A". Nothing is padded here, so the parts must already have 4, 8 and 1 characters or
// an existing voucher is not found.
QString SentenciaExisteIdentidad(const QString& Tabla, const QString& TC4, const QString& Sucursal,
                                 const QString& Numero, const QString& Letra) {
    return QStringLiteral("SELECT * From ") % Tabla % QStringLiteral("  with(nolock)  WHERE TC = '") %
           suite::TextoLiteral(TC4) % QStringLiteral("' AND IDCOMPROBANTE = '") %
           suite::TextoLiteral(Sucursal % Numero % Letra) % QStringLiteral("'");
}

// Positions 1 to 4 of the identity are the branch and position 13 the letter. As those are fixed
// by the conditions and the number between them has constant width, the highest text is also the
// highest number. ULTIMO is the whole identity, with the number in positions 5 to 12, and it is
// NULL in a single row when nothing matches.
QString SentenciaMaximaIdentidad(const QString& Tabla, const QString& TC4, const QString& Sucursal,
                                 const QString& Letra) {
    return QStringLiteral("SELECT MAX(idcomprobante) AS ULTIMO From ") % Tabla % QStringLiteral(" WHERE TC = '") %
           suite::TextoLiteral(TC4) % QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,1,4)= '") %
           suite::TextoLiteral(Sucursal) % QStringLiteral("' AND SUBSTRING(IDCOMPROBANTE,13,1) = '") %
           suite::TextoLiteral(Letra) % QStringLiteral("'");
}

// Here ULTIMO is the bare number, unlike in SentenciaMaximaIdentidad. An aggregate without matches
// still gives one row, so the caller has to test for NULL and not for an empty recordset.
QString SentenciaMaximoEnAsientos(const QString& TC4, const QString& Sucursal, const QString& Letra) {
    return QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = '") %
           suite::TextoLiteral(TC4) % QStringLiteral("' AND SUCURSAL= '") % suite::TextoLiteral(Sucursal) %
           QStringLiteral("' AND LETRA = '") % suite::TextoLiteral(Letra) % QStringLiteral("'");
}

QString SentenciaExisteOrdenCompra(const QString& TC4, const QString& Sucursal, const QString& Numero,
                                   const QString& Letra) {
    return SentenciaExisteIdentidad(QStringLiteral("C_MV_CPTE"), TC4, Sucursal, Numero, Letra);
}

// The bound leaves a row numbered 99999999 out of the maximum; otherwise that row would be the
// highest and hide the real last number.
QString SentenciaMaximaOrdenCompra(const QString& TC4, const QString& Sucursal, const QString& Letra) {
    return QStringLiteral("SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = '") %
           suite::TextoLiteral(TC4) % QStringLiteral("' AND SUCURSAL = '") % suite::TextoLiteral(Sucursal) %
           QStringLiteral("' AND NUMERO < '99999999' AND LETRA = '") % suite::TextoLiteral(Letra) %
           QStringLiteral("' ");
}

QString SentenciaLiberaControl(const QString& TC4, const QString& Sucursal, const QString& Numero,
                               const QString& Letra) {
    // The same condition serves the DELETE and its subquery. Inside the subquery the unqualified
    // names belong to MV_ASIENTOS, which has these four columns, so both halves test the same
    // voucher.
    const QString voucher = QStringLiteral("TC = '") % suite::TextoLiteral(TC4) % QStringLiteral("' AND SUCURSAL = '") %
                            suite::TextoLiteral(Sucursal) % QStringLiteral("' AND NUMERO = '") %
                            suite::TextoLiteral(Numero) % QStringLiteral("' AND LETRA = '") %
                            suite::TextoLiteral(Letra) % QStringLiteral("'");
    // The entry test is repeated inside the statement: a number that another workstation committed meanwhile
    // keeps its control row.
    return QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE ") % voucher %
           QStringLiteral(" AND NOT EXISTS (SELECT * FROM MV_ASIENTOS WHERE ") % voucher % QStringLiteral(")");
}

QString SentenciaComprobanteEnAsiento(const QString& TC4, const QString& Sucursal, const QString& Numero,
                                      const QString& Letra, const QString& Cuenta, bool ConNolock) {
    // An empty Cuenta adds no condition and a line of any account matches. The test is for an
    // empty text, not a blank one: a Cuenta of spaces is still compared.
    const QString cuenta = Cuenta.isEmpty()
                               ? QString()
                               : QStringLiteral(" AND CUENTA = '") % suite::TextoLiteral(Cuenta) % QStringLiteral("'");
    // With the hint the read does not wait for other transactions and may see lines not yet
    // committed; without it the connection's isolation level applies.
    return (ConNolock ? QStringLiteral("SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '")
                      : QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '")) %
           suite::TextoLiteral(TC4) % QStringLiteral("' AND SUCURSAL = '") % suite::TextoLiteral(Sucursal) %
           QStringLiteral("' AND NUMERO = '") % suite::TextoLiteral(Numero) % QStringLiteral("' AND LETRA = '") %
           suite::TextoLiteral(Letra) % QStringLiteral("'") % cuenta;
}

// L becomes part of a column name ("A" reads A_SUC_DEFAULT), so it must have passed LetraValida.
// The branch goes in as a number, without apostrophes, unlike in FiltroTalonarioSucursal.
QString SentenciaTalonariosDeSucursal(const QString& TC4, const QString& L, const QString& Sucursal) {
    return QStringLiteral("Select * from v_ta_cpte  with(nolock)  where codigo = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("' and ") % L % QStringLiteral("_SUC_DEFAULT = ") % suite::NumeroLiteral(Sucursal);
}

QString SentenciaTalonarioValidado(const QString& TC4, int16_t Talonario) {
    return QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("' and Talonario = ") % QString::number(Talonario);
}

// Selects the same row as SentenciaTalonarioValidado; the two texts differ just in case and
// blanks, so merging them would change a statement text.
QString SentenciaTalonarioARegistrar(const QString& TC4, int16_t Talonario) {
    return QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("' AND TALONARIO =") % QString::number(Talonario);
}

// Goes to TA_Comprobantes with SISTEMA as an additional key, so a talonario of the same type and
// number in another system is not taken for this one.
QString SentenciaTalonarioOtroSistema(const QString& TC4, const QString& Sistema, int16_t Talonario) {
    return QStringLiteral("SELECT * FROM TA_Comprobantes WHERE CODIGO = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("' AND SISTEMA = '") % suite::TextoLiteral(vb::Trim(Sistema)) %
           QStringLiteral("' AND TALONARIO = ") % QString::number(Talonario);
}

// There is no talonario condition, so a type with several talonarios returns several rows.
QString SentenciaTipoComprobante(const QString& TC4) {
    return QStringLiteral("SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("'");
}

// The _ULTIMO_NRO column holds the next number to hand out, not the last one used: after voucher
// 15, ProximoNumero is 16 and 16 is stored. Obtener_Nro_Comprobante_Contable proposes the stored
// value unchanged, so storing the used number would propose it twice.
QString SentenciaPosicionTalonario(const QString& TC4, const QString& L, const QString& ProximoNumero,
                                   int16_t Talonario) {
    return QStringLiteral(" UPDATE V_TA_CPTE SET ") % L % QStringLiteral("_ULTIMO_NRO = ") %
           suite::NumeroLiteral(ProximoNumero) % QStringLiteral(" WHERE CODIGO = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("' AND TALONARIO=") % QString::number(Talonario);
}

// Needs the same three keys as SentenciaTalonarioOtroSistema; without SISTEMA the position of
// other systems' talonarios would move too.
QString SentenciaPosicionOtroSistema(const QString& TC4, const QString& Sistema, const QString& L,
                                     const QString& ProximoNumero, int16_t Talonario) {
    return QStringLiteral(" UPDATE TA_Comprobantes SET ") % L % QStringLiteral("_ULTIMO_NRO = ") %
           suite::NumeroLiteral(ProximoNumero) % QStringLiteral(" WHERE CODIGO = '") % suite::TextoLiteral(TC4) %
           QStringLiteral("' AND SISTEMA = '") % suite::TextoLiteral(vb::Trim(Sistema)) %
           QStringLiteral("' AND TALONARIO =") % QString::number(Talonario);
}

QString SentenciaControlComprobante(const QString& TC4, const QString& Sucursal, const QString& ProximoNumero,
                                    const QString& L) {
    // A branch made of digits is padded as a whole number, "2" becoming "0002"; other input is
    // first reduced to a number and then formatted to the same width.
    const QString sucursal =
        suite::SoloDigitos(Sucursal)
            ? conCeros(Sucursal.toLongLong(), 4)
            : vb::Format(vb::Variant(vb::Val(suite::NumeroLiteral(Sucursal))), QStringLiteral("0000"));
    // Steps back from the next number to the one used: "00000016" gives 15 and is written as
    // "00000015". The padding matters because SentenciaLiberaControl finds the row by comparing
    // NUMERO as text.
    const QString usado =
        suite::SoloDigitos(ProximoNumero)
            ? conCeros(ProximoNumero.toLongLong() - 1, 8)
            : vb::Format(vb::Variant(vb::Val(suite::NumeroLiteral(ProximoNumero)) - 1), QStringLiteral("00000000"));
    // The line breaks keep this INSERT apart from a position UPDATE placed before it in the same
    // batch.
    return kCRLF % QStringLiteral(" INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES ('") %
           suite::TextoLiteral(TC4) % QStringLiteral("','") % sucursal % QStringLiteral("','") % usado %
           QStringLiteral("','") % suite::TextoLiteral(L) % QStringLiteral("')") % kCRLF;
}

QString SentenciaSubdiarioComprobante(const QString& TC4) {
    return QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = '") %
           suite::TextoLiteral(TC4) % QStringLiteral("'");
}

QString SentenciaSubdiario(const QString& Subdiario) {
    return QStringLiteral("SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = '") %
           suite::TextoLiteral(Subdiario) % QStringLiteral("'");
}

// The result starts with the table hint, so it must directly follow the table name, and further
// conditions can be added to it with AND. Month and period are written as numbers, the subdiary as
// text.
QString FiltroNumeroAsiento(const QString& MesOperativo, const QString& Periodo, const QString& TipoReg) {
    const QString mes = suite::NumeroLiteral(MesOperativo);
    const QString periodo = suite::NumeroLiteral(Periodo);
    const QString tipo = vb::Trim(TipoReg);
    if (!tipo.isEmpty())
        return QStringLiteral(" WITH(NOLOCK) WHERE MES_OPERATIVO = ") % mes % QStringLiteral(" AND TIPO_REG = '") %
               suite::TextoLiteral(tipo) % QStringLiteral("' AND PERIODO = ") % periodo;
    // The parentheses are needed: without them the PERIODO condition would bind to the second
    // alternative alone and marked rows of other periods would count.
    return QStringLiteral(" WITH(NOLOCK) WHERE MES_OPERATIVO = ") % mes % QStringLiteral(" AND (TIPO_REG = '") %
           QChar(0xFF) % QStringLiteral("RS' OR TIPO_REG = '') AND PERIODO = ") % periodo;
}

QString SentenciaMaximoAsiento(const QString& Filtro) {
    return QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS") % Filtro;
}

// Asks whether one given number is present, by adding to the WHERE that Filtro already opened; a
// row returned means it is taken.
QString SentenciaAsientoCCostoTomado(const QString& Filtro, int32_t Numero) {
    return QStringLiteral("SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO") % Filtro %
           QStringLiteral(" AND [NUMERO ASIENTO] = ") % QString::number(Numero);
}

QString SentenciaMaximoAsientoCCosto(const QString& Filtro) {
    return QStringLiteral("SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO") % Filtro;
}

QString SentenciaCuentasIVA() { return QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  "); }
