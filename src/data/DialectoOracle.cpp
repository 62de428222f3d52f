/*
 * Rewrites T-SQL text for Oracle by a chain of text substitutions, each taking the whole statement
 * and handing a new string to the next. Rules that depend on context (row limits, dates, argument
 * order, empty texts) have helpers of their own, and the rest are plain case-blind replacements.
 * Order matters in the chain, since some rules look for what an earlier one wrote. Batches take a
 * separate path: one function normalises the text, then another finds one statement's limits by
 * keyword, and a filter blanks statements that must not run. Nothing is kept between calls except
 * fixed patterns and the keyword list.
 */
#include "data/DialectoOracle.h"

#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Clauses.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

constexpr Qt::CaseSensitivity IgnoraMayusculas = Qt::CaseInsensitive;

// Start 1 and count -1 make it replace each occurrence, whatever its case. It knows nothing of
// SQL, so text inside quoted literals is changed as well.
QString ReemplazaTodo(const QString& texto, const QString& buscar, const QString& nuevo) {
    return vb::Replace(texto, buscar, nuevo, 1, -1, vb::vbTextCompare);
}

[[noreturn]] void ArgumentoInvalido() { vb::raise(vb::err::InvalidProcedureCall); }

// R1: TOP n as a ROWNUM condition. A grouped or ordered query is wrapped, so the limit applies to its result
// and not to the rows before grouping or sorting.
QString ReglaTop(const QString& t) {
    // TOP as a word of the statement, not letters of a name or a literal ("laptop ").
    const int p = tsql::Clauses(t).findAnywhere("TOP");
    if (p < 0) return t;
    const QString cabeza = t.left(p);
    const QString resto = vb::Trim(t.mid(p + 3));
    const int blanco = int(resto.indexOf(QLatin1Char(' ')));
    if (blanco < 0) ArgumentoInvalido();
    const QString n = resto.left(blanco);
    QString cuerpo = resto.mid(blanco + 1);

    // The statement's own clauses: a literal or a sub-query may hold the same words.
    const tsql::Clauses clausulas(t);
    // At most one of the two is filled. A GROUP BY is cut through to the end of the text, so an
    // ORDER BY after it already travels inside `grupo`, and filling `orden` too would write it
    // twice.
    QString grupo, orden;
    if (const int g = clausulas.find("GROUP BY"); g >= 0)
        grupo = t.mid(g > 0 && t[g - 1] == QLatin1Char(' ') ? g - 1 : g);
    else if (const int o = clausulas.find("ORDER BY"); o >= 0)
        orden = t.mid(o);
    // The body was cut from the same text and still holds the clause. It is taken out here because
    // the clause is appended again when the result is put together.
    if (!grupo.isEmpty()) cuerpo = ReemplazaTodo(cuerpo, vb::Trim(grupo), QStringLiteral(" "));
    if (!orden.isEmpty()) cuerpo = ReemplazaTodo(cuerpo, vb::Trim(orden), QStringLiteral(" "));

    // The SELECT nearest before TOP is the one to wrap, so text in front of it, such as an INSERT
    // INTO, stays outside. "SELECT TOP 5 A FROM T ORDER BY A" becomes, blanks aside, "SELECT *
    // FROM (SELECT A FROM T ORDER BY A) WHERE ROWNUM <= 5".
    const int select = int(cabeza.lastIndexOf(QStringLiteral("SELECT"), -1, IgnoraMayusculas));
    if ((!grupo.isEmpty() || !orden.isEmpty()) && select >= 0)
        return cabeza.left(select) + QStringLiteral("SELECT * FROM (") + cabeza.mid(select) + QStringLiteral(" ") +
               cuerpo + QStringLiteral(" ") + grupo + QStringLiteral(" ") + orden +
               QStringLiteral(") WHERE ROWNUM <= ") + n;

    // A plain query needs no wrapper: the limit joins an existing WHERE with AND, or else opens
    // one. "SELECT TOP 5 A FROM T" ends in "WHERE ROWNUM <= 5".
    const QString condicion = (clausulas.find("WHERE") >= 0 ? QStringLiteral(" AND ROWNUM <= ")
                                                                         : QStringLiteral(" WHERE ROWNUM <= ")) +
                              n;
    return cabeza + QStringLiteral(" ") + cuerpo + QStringLiteral(" ") + condicion + QStringLiteral(" ") + grupo +
           QStringLiteral(" ") + orden;
}

// Numeric dates with a four-digit year in the workstation's day-month-year order, or ISO dates.
bool LeeFecha(const QString& texto, QString* diaMesAnio) {
    // Only four-digit years match, so the century is never guessed. A time may follow the date in
    // either pattern, but it is not captured into the result: "2024-03-05 10:30" gives
    // "05/03/2024".
    static const QRegularExpression dmy(
        QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4})(\\s+\\d{1,2}:\\d{2}(:\\d{2})?)?\\s*$"));
    static const QRegularExpression iso(
        QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2})([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?\\s*$"));
    QDate d;
    if (const auto m = dmy.match(texto); m.hasMatch())
        d = QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    else if (const auto i = iso.match(texto); i.hasMatch())
        d = QDate(i.captured(1).toInt(), i.captured(2).toInt(), i.captured(3).toInt());
    // Covers both a text that matched neither pattern, where the date is still null, and an
    // impossible day such as 31/02/2024. The output is left untouched then, and the caller keeps
    // the literal as it was.
    if (!d.isValid()) return false;
    *diaMesAnio = d.toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

// R4: quoted date literals as TO_DATE calls.
QString ReglaFechas(const QString& t) {
    // The scan walks `t`, which never changes, while replacements go to `r`. The positions found
    // therefore stay valid although `r` grows with each TO_DATE.
    QString r = t;
    int desde = 0;
    for (;;) {
        const int abre = int(t.indexOf(QLatin1Char('\''), desde));
        if (abre < 0) break;
        const int cierra = int(t.indexOf(QLatin1Char('\''), abre + 1));
        if (cierra < 0) ArgumentoInvalido();
        QString fecha;
        if (LeeFecha(t.mid(abre + 1, cierra - abre - 1), &fecha))
            r = ReemplazaTodo(r, t.mid(abre, cierra - abre + 1),
                              QStringLiteral("TO_DATE('") + fecha + QStringLiteral("','DD/MM/YYYY')"));
        desde = cierra + 1;
    }
    // A literal already in dd/MM/yyyy form that appears twice is wrapped everywhere on each of its
    // two visits, giving TO_DATE(TO_DATE('05/03/2024','DD/MM/YYYY'),'DD/MM/YYYY'). Each pass
    // strips one outer call and its spare mask, until no nesting is left. It also undoes the wrap
    // around a date the statement already passed to TO_DATE.
    while (r.contains(QStringLiteral("TO_DATE(TO_DATE("), IgnoraMayusculas)) {
        r = ReemplazaTodo(r, QStringLiteral("TO_DATE(TO_DATE("), QStringLiteral("TO_DATE("));
        r = ReemplazaTodo(r, QStringLiteral("'DD/MM/YYYY'),'DD/MM/YYYY')"), QStringLiteral("'DD/MM/YYYY')"));
    }
    return r;
}

// The end (exclusive) of the argument list that starts after an opening parenthesis at `abre`, and the commas
// at its own level; -1 when the parenthesis is never closed.
int ArgumentosLlamada(const QString& t, int abre, QList<int>* comas) {
    // Commas count only at depth zero and outside literals, so those of a nested call or a quoted
    // text do not split the arguments. A doubled apostrophe closes the literal and reopens it at
    // once, and needs no case of its own.
    int nivel = 0;
    bool comilla = false;
    for (int i = abre + 1; i < t.size(); ++i) {
        const QChar c = t[i];
        if (comilla) {
            if (c == QLatin1Char('\'')) comilla = false;
        } else if (c == QLatin1Char('\'')) {
            comilla = true;
        } else if (c == QLatin1Char('(')) {
            ++nivel;
        } else if (c == QLatin1Char(')')) {
            if (nivel == 0) return i;
            --nivel;
        } else if (c == QLatin1Char(',') && nivel == 0) {
            comas->append(i);
        }
    }
    return -1;
}

// R5: CHARINDEX(find, text[, start]) is Oracle's INSTR(text, find[, start]): the first two arguments swap.
QString ReglaCharindex(const QString& t) {
    QString r = t;
    int desde = 0;
    for (;;) {
        const int p = int(r.indexOf(QStringLiteral("Charindex"), desde, IgnoraMayusculas));
        if (p < 0) break;
        int abre = p + 9;
        while (abre < r.size() && r[abre] == QLatin1Char(' ')) ++abre;
        QList<int> comas;
        const int cierra = abre < r.size() && r[abre] == QLatin1Char('(') ? ArgumentosLlamada(r, abre, &comas) : -1;
        // Without a closed list of two arguments there is nothing to swap, so only the name
        // changes. Moving `desde` past it keeps the loop advancing.
        if (cierra < 0 || comas.isEmpty()) {
            r.replace(p, 9, QStringLiteral("InStr"));
            desde = p + 5;
            continue;
        }
        const QString buscado = r.mid(abre + 1, comas[0] - abre - 1).trimmed();
        const int finTexto = comas.size() > 1 ? comas[1] : cierra;
        const QString texto = r.mid(comas[0] + 1, finTexto - comas[0] - 1).trimmed();
        // Starts at the second comma, so the separator comes along and no test is needed when the
        // call is joined: CHARINDEX('-', A, 2) becomes InStr(A, '-', 2).
        const QString inicio = r.mid(finTexto, cierra - finTexto);  // ", start" or nothing
        const QString llamada =
            QStringLiteral("InStr(") + texto + QStringLiteral(", ") + buscado + inicio + QStringLiteral(")");
        r.replace(p, cierra + 1 - p, llamada);
        // Resumes right after the new name and not after the whole call, so a CHARINDEX nested in
        // the arguments is converted on a later round.
        desde = p + 5;
    }
    return r;
}

// R7: an empty text is Null on Oracle.
QString ReglaVacios(const QString& t) {
    // Only the text from WHERE on is changed: before it, "= ''" may be an assignment, as in
    // "UPDATE T SET A = '' WHERE B = ''", where IS NULL would not parse.
    const int w = tsql::Clauses(t).findAnywhere("WHERE");
    if (w < 0) return t;
    QString cola = t.mid(w);
    cola = ReemplazaTodo(cola, QStringLiteral("= ''"), QStringLiteral(" IS NULL "));
    cola = ReemplazaTodo(cola, QStringLiteral("=''"), QStringLiteral(" IS NULL "));
    return t.left(w) + cola;
}

// R8: style 103 of a date turned to text becomes Oracle's format mask.
QString ReglaEstilo103(const QString& t) {
    QString r = t;
    int i = int(r.indexOf(QStringLiteral("103")));
    while (i >= 0) {
        const int abre = int(r.lastIndexOf(QLatin1Char('('), i));
        // The name and its parenthesis take eight characters ending at `abre`, hence the start at
        // `abre - 7` and the lower bound of 7. A 103 whose nearest opening parenthesis belongs to
        // anything else stays a number.
        if (abre >= 7 && r.mid(abre - 7, 8).compare(QStringLiteral("TO_CHAR("), IgnoraMayusculas) == 0)
            r.replace(i, 3, QStringLiteral("'DD/MM/YYYY'"));
        i = int(r.indexOf(QStringLiteral("103"), i + 3));
    }
    return r;
}

// The trailing blank keeps longer words such as UPDATED from matching. COMMIT and ROLLBACK go
// without it because they may be the last text of the batch. SELECT is not listed, so an INSERT
// ... SELECT is not cut in two.
const QStringList& PalabrasClave() {
    static const QStringList p = {
        QStringLiteral("INSERT "),         QStringLiteral("DELETE "),  QStringLiteral("UPDATE "),
        QStringLiteral("CREATE "),         QStringLiteral("DROP "),    QStringLiteral("ALTER "),
        QStringLiteral("SET TRANSACTION"), QStringLiteral("COMMIT"),   QStringLiteral("ROLLBACK"),
        QStringLiteral("IF NOT EXIST"),    QStringLiteral("IF EXIST"), QStringLiteral("GRANT ")};
    return p;
}

// The lowest position over the whole list, not the first keyword that happens to match, or -1 when
// none is found at or after `desde`.
int PrimeraClave(const QString& t, int desde) {
    int mejor = -1;
    for (const QString& k : PalabrasClave()) {
        const int p = int(t.indexOf(k, desde, IgnoraMayusculas));
        if (p >= 0 && (mejor < 0 || p < mejor)) mejor = p;
    }
    return mejor;
}

}  // namespace

// A text of one word at most is taken as a bare name and skips every rule; LEN is the only one
// translated.
QString DialectoOracle(const QString& valor) {
    if (suite::gUtilTextos().CantidadPalabras(valor) <= 1)
        return vb::UCase(valor) == u"LEN" ? QStringLiteral("LENGTH") : valor;
    QString t = ReglaTop(valor);
    // The leading blank protects names that merely end in LEN, and up to four blanks before the
    // parenthesis are accepted.
    for (const char* len : {" LEN(", " LEN (", " LEN  (", " LEN   (", " LEN    ("})
        t = ReemplazaTodo(t, QString::fromLatin1(len), QStringLiteral(" LENGTH("));
    t.replace(QLatin1Char('['), QLatin1Char('"')).replace(QLatin1Char(']'), QLatin1Char('"'));
    t = ReglaFechas(t);
    t = ReglaCharindex(t);
    // Must come before the style 103 rule, which recognises only TO_CHAR: CONVERT(NVARCHAR,F,103)
    // turns into TO_CHAR(F,103) here and into TO_CHAR(F,'DD/MM/YYYY') there.
    t = ReemplazaTodo(t, QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
    t = ReemplazaTodo(t, QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));
    t = ReglaVacios(t);
    t = ReglaEstilo103(t);
    t = ReemplazaTodo(t, QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("));
    return ReemplazaTodo(t, QStringLiteral("ISNULL("), QStringLiteral("NVL("));
}

QString FiltroSentenciaOracle(const QString& sentencia) {
    if (sentencia.contains(QStringLiteral("SET NOCOUNT"), IgnoraMayusculas) ||
        sentencia.contains(QStringLiteral("IF NOT EXIST"), IgnoraMayusculas))
        return QString();
    return sentencia;
}

// GO is removed while the line breaks still show where it stands alone. Of each pair of
// transaction commands the longer goes first: replacing "BEGIN TRANS" first would turn "BEGIN
// TRANSACTION" into "SET TRANSACTIONACTION".
QString PreparaLoteOracle(const QString& lote) {
    QString t = ReemplazaTodo(lote, QStringLiteral("SET NOCOUNT ON"), QString());
    t = ReemplazaTodo(t, QStringLiteral("SET NOCOUNT OFF"), QString());
    t = ReemplazaTodo(t, QStringLiteral(" GO "), QStringLiteral(" "));
    t = ReemplazaTodo(t, QStringLiteral("\r\nGO "), QStringLiteral(" "));
    t = ReemplazaTodo(t, QStringLiteral("\r\nGO\r\n"), QStringLiteral(" "));
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
    t = ReemplazaTodo(t, QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"));
    t = ReemplazaTodo(t, QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"));
    t = ReemplazaTodo(t, QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT"));
    t = ReemplazaTodo(t, QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT"));
    t = ReemplazaTodo(t, QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"));
    return ReemplazaTodo(t, QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"));
}

bool LimitesSentenciaOracle(const QString& lote, int* inicio, int* fin) {
    *inicio = PrimeraClave(lote, 0);
    if (*inicio < 0) return false;
    // The search restarts one character on, so the keyword just found is not found again. In
    // "COMMIT DELETE FROM T" the bounds are 0 and 7, and the last statement runs to the end of the
    // text.
    const int siguiente = PrimeraClave(lote, *inicio + 1);
    *fin = siguiente < 0 ? int(lote.size()) : siguiente;
    return true;
}

QString AdaptaSQLOracle(const QString& Sql, const QString& CadenaConexion) {
    if (!CadenaConexion.contains(QStringLiteral("oracle"), IgnoraMayusculas)) return Sql;
    if (suite::gUtilTextos().CantidadPalabras(Sql) < 2)
        return vb::UCase(Sql) == u"LEN" ? QStringLiteral("LENGTH") : Sql;
    const int p = tsql::Clauses(Sql).findAnywhere("TOP");
    if (p < 0) return Sql;
    const QString resto = Sql.mid(p + 3);
    const int asterisco = int(resto.indexOf(QLatin1Char('*')));
    if (asterisco < 0) ArgumentoInvalido();
    // What stood between TOP and the asterisk is the row count, and it moves to the end: "SELECT
    // TOP 1 * FROM T" becomes, blanks aside, "SELECT * FROM T WHERE ROWNUM <= 1".
    return Sql.left(p) + QStringLiteral(" * ") + resto.mid(asterisco + 1) + QStringLiteral(" WHERE ROWNUM <= ") +
           resto.left(asterisco);
}
