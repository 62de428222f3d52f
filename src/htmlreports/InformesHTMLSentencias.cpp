/*
 * Turns the arguments of the two ledger reports into SQL text and supplies the matching HTML
 * caption cells. For each report a filter function builds the WHERE text from an argument
 * structure, and a statement function sets that text between its fixed SELECT and its ordering.
 * The report writers read the resulting columns by position, so the order of a select list must
 * agree with their Columna enumerations, and the order of the captions with the cells they write.
 * Nothing is kept between calls except one compiled pattern, and no query runs here.
 */
#include "htmlreports/InformesHTMLSentencias.h"

#include "data/ListaCampos.h"
#include "htmlreports/InformeHTML.h"
#include "numbering/Comprobantes.h"
#include "numbering/TiposComprobante.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

#include <QRegularExpression>

namespace informe {

namespace {

// A voucher type as a literal in its stored form (right-justified to 4).
QString litTC(const QString& tc) { return suite::LiteralTexto(TCAlmacenado(tc)); }

// "TOP n " after the SELECT of a statement limited to n rows; nothing without a limit.
QString Tope(int maxFilas) {
    // The trailing blank belongs to the result because callers join it straight to the first
    // column: 50 gives "Select TOP 50 fecha,...", while 0 or a negative limit gives "Select
    // fecha,...".
    return maxFilas > 0 ? QStringLiteral("TOP ") + QString::number(maxFilas) + QLatin1Char(' ') : QString();
}

// The states as numeric literals; anything but a whole number is refused before a statement exists.
QStringList estadosNumericos(const QStringList& Estados) {
    // The pattern and the conversion must both succeed. The pattern admits blanks around an
    // optional sign and digits, so "1.5" or an empty text fails; the conversion adds the range
    // check, so a run of thirty digits matches the pattern but is still refused.
    static const QRegularExpression entero(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    QStringList numeros;
    for (const QString& e : Estados) {
        bool ok = false;
        const qlonglong n = e.trimmed().toLongLong(&ok);
        if (!entero.match(e).hasMatch() || !ok)
            vb::raise(13, QStringLiteral("El estado «%1» no es un número entero: los estados se indican por su "
                                         "código numérico.")
                              .arg(e));
        // The number is written again from its value, so the caller's own text never reaches the
        // statement: " 007 " becomes 7.
        numeros << QString::number(n);
    }
    return numeros;
}

}  // namespace

QString FiltroCptesVtas(const ArgumentosCptesVtas& a) {
    QString W;
    // Chooses the joining word by looking at whether W is still blank, so each condition has to be
    // added through this lambda. Text put into W beforehand would make the first condition start
    // with AND.
    const auto agrega = [&W](const QString& condicion) {
        W += (W.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condicion;
    };
    // Both date limits are inclusive and independent; giving one alone leaves the range open at
    // the other end.
    if (!a.Fecha_Desde.isEmpty())
        agrega(QStringLiteral(" FECHA>=") + LiteralFechaArgumento(a.Fecha_Desde, QStringLiteral("La fecha desde")));
    if (!a.Fecha_Hasta.isEmpty())
        agrega(QStringLiteral("  FECHA<=") + LiteralFechaArgumento(a.Fecha_Hasta, QStringLiteral("La fecha hasta")));
    // Each account limit also works alone here, whereas FiltroTarq reads Cuenta_Hasta only when
    // Cuenta_Desde is given.
    if (!a.Cuenta_Desde.isEmpty()) agrega(QStringLiteral("  CUENTA>=") + suite::LiteralTexto(a.Cuenta_Desde));
    if (!a.Cuenta_Hasta.isEmpty()) agrega(QStringLiteral("  CUENTA<=") + suite::LiteralTexto(a.Cuenta_Hasta));
    if (!a.NombreLike.isEmpty())
        agrega(EsPatron(a.NombreLike) ? QStringLiteral("  nombre like ") + LiteralPatron(a.NombreLike)
                                      : QStringLiteral("  nombre = ") + suite::LiteralTexto(a.NombreLike));
    // Exact comparison: only these three spellings mean "no type".
    const bool esPago = TipoDe(a.Tc_Origen, ComparaTipo::Exacto).Familia == FamiliaTipo::Pago;
    // The else branch serves two cases, no type given and a payment type given. It hands over
    // three exclusions as one text with their own ANDs, because the lambda puts a joining word
    // only before the first. The columns carry the V_MV_CPTE prefix since the detailed statement
    // joins V_MV_CpteInsumos, which also has TC and IDCOMPROBANTE; without it the names would be
    // ambiguous there.
    if (!a.Tc_Origen.isEmpty() && !esPago)
        agrega(QStringLiteral("  V_MV_CPTE.tc=") + litTC(a.Tc_Origen));
    else
        agrega(QStringLiteral("  V_MV_CPTE.tc<>") + litTC(QStringLiteral("PG")) + QStringLiteral(" AND V_MV_CPTE.tc<>") +
               litTC(QStringLiteral("OPG")) + QStringLiteral(" AND V_MV_CPTE.tc<>") + litTC(QStringLiteral("PGFP")));
    // IDCOMPROBANTE is compared by fixed positions: 1 to 4 for Suc_Origen, 5 to 12 for
    // Numero_Origen and 13 for Letra_Origen. The first two are padded with zeros to their full
    // width, so "1", "25" and "A" together find "000100000025A". Each part can be given without
    // the others.
    if (!a.Suc_Origen.isEmpty())
        agrega(QStringLiteral("  substring(V_MV_CPTE.IDCOMPROBANTE,1,4)=") +
               suite::LiteralTexto(vb::Format(vb::Variant(a.Suc_Origen), QStringLiteral("0000"))));
    if (!a.Numero_Origen.isEmpty())
        agrega(QStringLiteral(" substring(V_MV_CPTE.IDCOMPROBANTE,5,8)=") +
               suite::LiteralTexto(vb::Format(vb::Variant(a.Numero_Origen), QStringLiteral("00000000"))));
    if (!a.Letra_Origen.isEmpty())
        agrega(QStringLiteral("  substring(V_MV_CPTE.IDCOMPROBANTE,13,1)=") + suite::LiteralTexto(a.Letra_Origen));
    if (!a.Usuario.isEmpty())
        agrega(EsPatron(a.Usuario) ? QStringLiteral("  USUARIO like ") + LiteralPatron(a.Usuario)
                                   : QStringLiteral("  USUARIO = ") + suite::LiteralTexto(a.Usuario));
    // The seller is compared in the form FormatoCodigo returns, not as the caller typed it.
    if (!a.Vendedor.isEmpty())
        agrega(QStringLiteral("  idvendedor = ") +
               suite::LiteralTexto(suite::gUtilTextos().FormatoCodigo(a.Vendedor, 4)));
    return W;
}

// W must be the complete WHERE text, since it is placed directly between the FROM part and GROUP
// BY. Both forms begin with the same ten columns in the same order, which lets the report read a
// voucher's fields the same way with or without detail.
QString SentenciaCptesVtas(const QString& W, bool ConDetalle, int maxFilas) {
    // The type has to be in its stored form here too, or the CASE would not match and credit notes
    // would keep their sign. With it, an NC of 150 comes out as -150.
    const QString nc = litTC(QStringLiteral("NC"));
    // There is no aggregate: GROUP BY names every selected column and so works like DISTINCT. A
    // column added to the select list must be added to the grouping as well, or the server rejects
    // the statement.
    if (!ConDetalle)
        return QStringLiteral("Select ") + Tope(maxFilas) +
               QStringLiteral("fecha,TC,IDCOMPROBANTE,cuenta,nombre,idvendedor,moneda, importe = CASE TC when  ") + nc +
               QStringLiteral(" THEN importe * -1 ELSE IMPORTE END , USUARIO, CONVERT(INT,V_MV_CPTE.ANULADA) AS "
                              "ANULADA from V_MV_CPTE  with(nolock) ") +
               W +
               QStringLiteral("  GROUP BY fecha,TC,IDCOMPROBANTE,cuenta,nombre, importe,moneda,USUARIO,"
                              "V_MV_CPTE.IdVendedor,CONVERT(INT,V_MV_CPTE.ANULADA) order by "
                              "FECHA,tc,idcomprobante,cuenta,nombre,USUARIO desc");
    // The left join keeps vouchers that have no item lines; their item columns come back null. Two
    // result columns are called IMPORTE, the voucher's at position 7 and the item's at position 15
    // counting from 0, so they can be told apart only by position. Quantity, cost, amount and
    // total change sign for an NC, but AlicIva is a rate and keeps its own.
    return QStringLiteral("Select ") + Tope(maxFilas) +
           QStringLiteral("fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,cuenta,nombre, idvendedor,moneda, importe = CASE "
                          "V_MV_CPTE.TC when  ") +
           nc +
           QStringLiteral(" THEN V_MV_CPTE.importe * -1 ELSE V_MV_CPTE.IMPORTE END  , USUARIO , "
                          "CONVERT(INT,V_MV_CPTE.ANULADA) AS ANULADA, V_MV_CpteInsumos.IDARTICULO, "
                          "V_MV_CpteInsumos.DESCRIPCION, V_MV_CpteInsumos.IDUNIDAD, CANTIDAD = CASE V_MV_Cpte.TC when  ") +
           nc + QStringLiteral(" THEN V_MV_CpteInsumos.CANTIDAD * -1 ELSE V_MV_CpteInsumos.CANTIDAD END, ") +
           QStringLiteral(" COSTO = CASE V_MV_CPTE.TC when  ") + nc +
           QStringLiteral(" THEN V_MV_CpteInsumos.COSTO * -1 ELSE V_MV_CpteInsumos.COSTO END, ") +
           QStringLiteral(" IMPORTE = CASE V_MV_CPTE.TC when  ") + nc +
           QStringLiteral(" THEN V_MV_CpteInsumos.IMPORTE * -1 ELSE V_MV_CpteInsumos.IMPORTE END, TOTAL = CASE "
                          "V_MV_CPTE.TC when  ") +
           nc +
           QStringLiteral(" THEN V_MV_CpteInsumos.TOTAL * -1 ELSE V_MV_CpteInsumos.TOTAL END, V_MV_CpteInsumos.AlicIva "
                          "  from V_MV_CPTE with(nolock) ") +
           QStringLiteral("LEFT OUTER JOIN V_MV_CpteInsumos ON V_MV_Cpte.TC = V_MV_CpteInsumos.TC AND ") +
           QStringLiteral("V_MV_Cpte.IDCOMPROBANTE = V_MV_CpteInsumos.IDCOMPROBANTE ") + W +
           QStringLiteral("  GROUP BY fecha,V_MV_CPTE.TC,V_MV_CPTE.IDCOMPROBANTE,cuenta,nombre, "
                          "V_MV_CPTE.importe,USUARIO, V_MV_CPTE.IdVendedor,CONVERT(INT,V_MV_CPTE.ANULADA)") +
           QStringLiteral(", V_MV_CpteInsumos.IDARTICULO,v_mv_cpte.Moneda, V_MV_CpteInsumos.DESCRIPCION, "
                          "V_MV_CpteInsumos.IDUNIDAD, V_MV_CpteInsumos.CANTIDAD, ") +
           QStringLiteral("V_MV_CpteInsumos.COSTO,V_MV_CpteInsumos.IMPORTE, V_MV_CpteInsumos.TOTAL, "
                          "V_MV_CpteInsumos.AlicIva order by "
                          "FECHA,V_MV_CPTE.tc,V_MV_CPTE.idcomprobante,cuenta,nombre,USUARIO desc");
}

QStringList ColumnasCptesVtas(bool ConDetalle) {
    // This is the order in which the row cells are written, not that of the select list: the
    // statement returns seller and currency before the amount, while the page shows the amount
    // first and the currency last.
    QStringList c = {
        QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Tc</TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Numero</TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Nombre </TD>"),
        QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Vendedor</TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Usuario </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Anul </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Moneda </TD>"),
    };
    // Seven captions stand against eight item columns, because COSTO is selected but has no cell
    // on the page.
    if (ConDetalle)
        c << QStringLiteral("<TD CLASS=TableCaption> Articulo </TD>")
          << QStringLiteral("<TD CLASS=TableCaption> Descripcion </TD>")
          << QStringLiteral("<TD CLASS=TableCaption> Unidad </TD>")
          << QStringLiteral("<TD CLASS=TableCaption> Cantidad </TD>")
          << QStringLiteral("<TD CLASS=TableCaption> Importe </TD>")
          << QStringLiteral("<TD CLASS=TableCaption> Total </TD>")
          << QStringLiteral("<TD CLASS=TableCaption> Alic.Iva </TD>");
    return c;
}

QString FiltroTarq(const ArgumentosTarq& a) {
    // These fixed conditions already open the WHERE, so every optional one below can be appended
    // with a plain AND.
    QString W = QStringLiteral(" where mv_asientos.tc=") + litTC(QStringLiteral("NCPE")) +
                QStringLiteral(" AND mv_asientos.SECUENCIA=1 and (conciliado = 0)");
    if (!a.Fecha_Desde.isEmpty())
        W += QStringLiteral(" AND mv_asientos.FECHA>=") +
             LiteralFechaArgumento(a.Fecha_Desde, QStringLiteral("La fecha desde"));
    if (!a.Fecha_Hasta.isEmpty())
        W += QStringLiteral(" AND mv_asientos.FECHA<=") +
             LiteralFechaArgumento(a.Fecha_Hasta, QStringLiteral("La fecha hasta"));
    // An entry qualifies when either cabCUENTA or CUENTA lies within the range. The outer
    // parentheses keep that OR from cutting the chain of ANDs, which would let in rows that fail
    // the other conditions. An empty Cuenta_Hasta is replaced by fifteen nines as the upper limit.
    if (!a.Cuenta_Desde.isEmpty()) {
        const QString desde = suite::LiteralTexto(a.Cuenta_Desde);
        const QString hasta =
            suite::LiteralTexto(a.Cuenta_Hasta.isEmpty() ? QStringLiteral("999999999999999") : a.Cuenta_Hasta);
        W += QStringLiteral(" AND ((mv_asientos.cabCUENTA>=") + desde + QStringLiteral(" AND mv_asientos.cabCUENTA<=") +
             hasta + QStringLiteral(") OR (mv_asientos.CUENTA>=") + desde + QStringLiteral(" AND mv_asientos.CUENTA<=") +
             hasta + QStringLiteral("))");
    }
    if (!a.NombreLike.isEmpty())
        W += EsPatron(a.NombreLike)
                 ? QStringLiteral(" AND mv_asientos.cabnombre like ") + LiteralPatron(a.NombreLike)
                 : QStringLiteral(" AND mv_asientos.cabnombre = ") + suite::LiteralTexto(a.NombreLike);
    if (!a.Tc_Origen.isEmpty()) W += QStringLiteral(" AND  mv_asientos.tc_origen=") + litTC(a.Tc_Origen);
    // Unlike in FiltroCptesVtas, these parts are compared exactly as given, so the caller passes
    // them at full width: "0001" for the first and "00000025" for the second.
    if (!a.Suc_Origen.isEmpty())
        W += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,1,4)=") + suite::LiteralTexto(a.Suc_Origen);
    if (!a.Numero_Origen.isEmpty())
        W += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,5,8)=") + suite::LiteralTexto(a.Numero_Origen);
    if (!a.Letra_Origen.isEmpty())
        W += QStringLiteral(" AND  substring(mv_asientos.cpte_origen,13,1)=") + suite::LiteralTexto(a.Letra_Origen);
    // An empty list leaves the state unrestricted. The parentheses hold the alternatives together:
    // AND binds tighter than OR, so with states 1 and 3 an unbracketed 3 would admit entries of
    // any type. A state that is not a whole number raises before the text is joined.
    if (!a.Estados.isEmpty())
        W += QStringLiteral(" AND (") +
             ArmaCondicionLista(QStringLiteral(" mv_asientos.estado"), QStringLiteral("="),
                                estadosNumericos(a.Estados), QStringLiteral(" OR "), QString(), false, false) +
             QStringLiteral(")");
    return W;
}

QString SentenciaTarq(const QString& W, int maxFilas) {
    // TOP is applied after the descending order, so a limit of 20 keeps the 20 latest dates. A
    // null Estado is delivered as 0.
    return QStringLiteral("Select ") + Tope(maxFilas) +
           QStringLiteral("fecha,tc_origen,Cpte_Origen,cabcuenta,cabnombre, importe, tc,sucursal,numero,letra, "
                          "ISNULL(Estado,0)AS ESTADO from mv_Asientos ") +
           W + QStringLiteral(" order by FECHA desc");
}

QStringList ColumnasTarq() {
    // There are eleven captions and eleven selected columns, but they do not pair one to one:
    // sucursal, numero and letra share the single Numero cell, and the last two blank captions
    // stand over the action links.
    return {
        QStringLiteral("<TD CLASS=TableCaption> Fecha </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Tc Orig </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Numero Orig </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Cuenta </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Nombre </TD>"),
        QStringLiteral("<TD CLASS=TableCaption align=right> Importe </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Cpte </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Numero </TD>"),
        QStringLiteral("<TD CLASS=TableCaption> Estado </TD>"),
        QStringLiteral("<TD CLASS=TableCaption>  </TD>"),
        QStringLiteral("<TD CLASS=TableCaption>  </TD>"),
    };
}

}  // namespace informe
