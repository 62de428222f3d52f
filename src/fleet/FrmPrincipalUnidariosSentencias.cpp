/*
 * Builds the SQL texts for listing, filtering and numbering vehicles, plus a few small conversions
 * for what a window shows. Nothing here runs a statement: each function returns text or a value to
 * its caller. A plate read back from a combo entry can be passed on as the optional filter of the
 * expense, summary and expiry lists, which share one trimmed comparison. Dates narrow the expense
 * lists only as a valid pair.
 */
#include "fleet/FrmPrincipalUnidariosSentencias.h"

#include "data/DB_Dll.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/tsql/Clauses.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace flota {

namespace {

// A stored plate may be right-justified with blanks: both sides are compared trimmed.
QString condicionPlaca(const QString& columna, const QString& patente) {
    return QStringLiteral("LTRIM(RTRIM(") + columna + QStringLiteral(")) = ") + suite::LiteralTexto(patente.trimmed());
}

QString periodo(const std::optional<QDate>& desde, const std::optional<QDate>& hasta) {
    return QStringLiteral("fecha >= ") + suite::LiteralFecha(desde->startOfDay(), false) +
           QStringLiteral(" and fecha <= ") + suite::LiteralFecha(hasta->startOfDay(), false);
}

// Must hold before periodo is called, since that dereferences both dates unchecked. One date
// alone, or an invalid one, gives no period at all rather than an open-ended range.
bool conPeriodo(const std::optional<QDate>& desde, const std::optional<QDate>& hasta) {
    return desde && hasta && desde->isValid() && hasta->isValid();
}

}  // namespace

QString SentenciaUnidariosSinId() {
    return QStringLiteral("SELECT * FROM MA_UNIDARIOS where id  is null  or id = '' ");
}

QString SentenciaPrimerUnidario() { return QStringLiteral("SELECT top 1 id FROM MA_UNIDARIOS "); }

// Unlike the list filters, this compares PATENTE untrimmed, so the plate has to be passed as
// stored, leading blanks included.
QString SentenciaNumeraUnidario(int16_t id, const QString& patente) {
    DB_Dll& db = gDB();
    return QStringLiteral("update MA_UNIDARIOS set id =") +
           db.SQLValue(vb::Variant(int32_t(id)), QStringLiteral("@")).stringValue() +
           QStringLiteral(" where PATENTE = ") + db.SQLValue(vb::Variant(patente), QStringLiteral("'")).stringValue();
}

QString SentenciaComboUnidarios() { return QStringLiteral("select PATENTE, MODELO, ID   from MA_UNIDARIOS "); }

QString ItemComboUnidario(const QString& patente, const QString& modelo) {
    return patente + QStringLiteral(" - ") + modelo;
}

// Undoes ItemComboUnidario: "AB123CD - Sedan" is cut at the first "-" and trimmed to "AB123CD".
std::optional<QString> PatenteDelCombo(const QString& texto) {
    const qsizetype guion = texto.indexOf(QLatin1Char('-'));
    if (guion < 0) return std::nullopt;
    return texto.left(guion).trimmed();
}

// The condition goes at the very end of the text, so any ORDER BY has to be appended afterwards.
// No blank is put before the added word: a statement ending in a bare name must bring its own.
QString AgregaCondicionUnidario(const QString& sql, const QString& columna, const QString& patente) {
    const bool hayWhere = tsql::hasTopLevelWhere(sql);
    return sql + (hayWhere ? QStringLiteral("AND ") : QStringLiteral("WHERE ")) + condicionPlaca(columna, patente);
}

// Fractions are cut, so "250.7" gives 250. Anything below 1 or too large for an int falls back to
// 1000 as well.
int LimiteConsultas(const QString& valorTopConsArt) {
    const double n = vb::Val(valorTopConsArt);
    const int limite = n >= 1 && n < 2147483647.0 ? int(n) : 0;
    return limite == 0 ? 1000 : limite;
}

QString QuitaLimiteConsultas(const QString& sql, int limite) {
    const QString buscado = QStringLiteral("TOP ") + QString::number(limite);
    QString r = sql;
    qsizetype desde = 0;
    for (;;) {
        const qsizetype p = r.indexOf(buscado, desde, Qt::CaseInsensitive);
        if (p < 0) break;
        const qsizetype fin = p + buscado.size();
        // "TOP 1000" is not the limit 100: a further digit means another number.
        if (fin < r.size() && r.at(fin).isDigit()) {
            desde = fin;
            continue;
        }
        r.remove(p, buscado.size());
        // The search resumes where the text was cut, because the remainder has moved left to that
        // position.
        desde = p;
    }
    return r;
}

QString SentenciaGeneral() { return QStringLiteral("SELECT * FROM VT_UNIDARIOS"); }

QString SentenciaGastos(const std::optional<QDate>& desde, const std::optional<QDate>& hasta,
                        const std::optional<QString>& patente) {
    QString s = conPeriodo(desde, hasta)
                    ? QStringLiteral("SELECT * FROM VT_CCOSTOS_GASTOS where ") + periodo(desde, hasta)
                    : QStringLiteral("SELECT * FROM VT_CCOSTOS_GASTOS ");
    if (patente) s = AgregaCondicionUnidario(s, QStringLiteral("DESCRIPCION"), *patente);
    // The ordering comes last so that both the period and the plate condition stand before it.
    return s + QStringLiteral("order by fecha desc ");
}

// Lines marked 'H' are subtracted and the others added, so 500 of another kind and 200 of 'H'
// total 300. The period sits inside the subquery, so a vehicle with no lines in it still appears,
// with a null total.
QString SentenciaResumenGastos(const std::optional<QDate>& desde, const std::optional<QDate>& hasta,
                               const std::optional<QString>& patente) {
    QString s = QStringLiteral(
        " select (SELECT SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe * - 1 ELSE Importe END) AS IMPORTE  FROM    "
        "    dbo.MV_ASIENTOSCCOSTO WHERE     CCOSTO = c.CODIGO  FiltroFecha )  AS Total , PATENTE, MODELO, c.CODIGO  "
        "as ccosto from MA_UNIDARIOS  V INNER JOIN dbo.TA_CCOSTO AS c ON v.PATENTE  = c.DESCRIPCION and c.CODIGO like "
        "'V%' ");
    // Replaced before the plate is appended, so the placeholder search never touches the plate's
    // text.
    s.replace(QStringLiteral("FiltroFecha"),
              conPeriodo(desde, hasta) ? QStringLiteral("  and ") + periodo(desde, hasta) : QString(),
              Qt::CaseInsensitive);
    // The inner query's WHERE does not count: the condition is on the outer rows.
    if (patente) s += QStringLiteral("WHERE ") + condicionPlaca(QStringLiteral("DESCRIPCION"), *patente);
    return s;
}

QString SentenciaVencimiento(const std::optional<QString>& patente) {
    if (!patente) return QStringLiteral("SELECT * FROM MA_UNIDARIOS_VENCIMIENTO");
    return QStringLiteral("SELECT * FROM MA_UNIDARIOS_VENCIMIENTO where ") +
           condicionPlaca(QStringLiteral("patente"), *patente);
}

QString SentenciaVistasGuardadas(const QString& programa) {
    return QStringLiteral("select * from TA_CONFIGURACION where CLAVE like 'CC_%' AND VALOR = ") +
           suite::LiteralTexto(programa);
}

// Only the first ten characters are parsed, which lets a time after the date pass. With today
// 10/05/2024, a cell of 09/05/2024 is red and 10/05/2024 is green.
std::optional<uint32_t> ColorVencimiento(const QString& celda, const QDate& hoy) {
    const QString texto = celda.trimmed();
    if (texto.isEmpty()) return std::nullopt;
    const QDate fecha = QDate::fromString(texto.left(10), QStringLiteral("dd/MM/yyyy"));
    if (!fecha.isValid()) return std::nullopt;
    return fecha < hoy ? kRojoVencido : kVerdeVigente;
}

// Characters between the twelfth and the last are dropped: "000100000012  A" becomes
// "000100000012A".
QString ParametroModificaAsiento(const QString& tc, const QString& comprobante, const QString& cuenta,
                                 const QString& fecha) {
    return QStringLiteral("@MODIFICA|TC=") + tc + QStringLiteral("| CPTE=") + comprobante.left(4) +
           comprobante.mid(4, 8) + comprobante.right(1) + QStringLiteral(" | CUENTA= ") + cuenta +
           QStringLiteral(" | FECHA= ") + fecha;
}

}  // namespace flota
