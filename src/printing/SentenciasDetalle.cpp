/*
 * Builds the SQL that reads a voucher's tasks, diary entries, inputs and dispatches, and the
 * staging rows that print them. The readers add their own condition and order to a ready Where,
 * while the row builders return a FilaStaging for the caller to insert; the dispatch row alone
 * comes back as a complete statement. For tickets the pieces chain: FiltroTicket turns a ValorAux
 * into a condition, SentenciaArticulosTicket applies it, and SeleccionTicket narrows the report
 * selection to a list of articles. Nothing here runs a statement or keeps state between calls.
 */
#include "printing/SentenciasDetalle.h"

#include "numbering/TiposComprobante.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"

// Where must already open with WHERE, because the task test is joined to it with "and".
QString SentenciaTareas(const QString& Where, const QString& IdTarea) {
    if (IdTarea.isEmpty()) return QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + Where + QStringLiteral(" ORDER BY ID ");
    return QStringLiteral("SELECT * FROM V_MV_CPTETAREAS  ") + Where + QStringLiteral(" and idtarea = ") +
           suite::LiteralTexto(IdTarea) + QStringLiteral(" ORDER BY ID ");
}

// Unlike SentenciaTareas, an empty IdTarea does not widen the query: the diary is still compared
// with the empty text.
QString SentenciaDiarios(const QString& Where, const QString& IdTarea) {
    return QStringLiteral("SELECT * FROM V_MV_DIARIOS ") + Where + QStringLiteral(" and idtarea = ") +
           suite::LiteralTexto(IdTarea) + QStringLiteral(" ORDER BY ID ");
}

QString TituloTareas(const QString& TC) {
    return TipoTiene(TC, rasgo::TareasARealizar) ? QStringLiteral("Detalles de Tareas a Realizar")
                                                 : QStringLiteral("Detalles de Tareas Realizadas");
}

namespace {

// Shared by both task rows so that they use the same 'TA' type and column order; they differ only
// in what they put in Columna3 and in the values they pass.
FilaStaging Tarea(const ClaveFila& k, const FilaTarea& f, const QString& Columna3) {
    FilaStaging fila(k, QStringLiteral("TA"));
    fila.Texto(QStringLiteral("Columna1"), f.IdTarea)
        .Texto(QStringLiteral("Columna2"), f.Texto)
        .Texto(QStringLiteral("Columna3"), Columna3)
        .Texto(QStringLiteral("Columna4"), f.Tiempo)
        .Texto(QStringLiteral("Columna5"), f.ValorHora)
        .Texto(QStringLiteral("Columna6"), f.Total)
        .Texto(QStringLiteral("Columna7"), f.ValorHoraSinIva);
    return fila;
}

}  // namespace

FilaStaging FilaDeTarea(const ClaveFila& k, const FilaTarea& f) { return Tarea(k, f, QStringLiteral(" ")); }

// The braces fill FilaTarea by position: the RTF lands in Texto, hence Columna2, and the time and
// the three amounts are "0". Reordering the fields of FilaTarea would silently move these values
// to other columns.
FilaStaging FilaDeTareaRTF(const ClaveFila& k, const QString& IdTarea, const QString& Rtf) {
    return Tarea(k, {IdTarea, Rtf, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")},
                 QString());
}

// The mark is looked for anywhere in the text, not only at its start. RTF that opens with another
// control word after \rtf1 counts as plain text.
bool EsTextoRTF(const QString& texto) {
    const QString t = vb::Trim(texto);
    return t.contains(QLatin1String("{\\rtf1\\ansi"), Qt::CaseInsensitive) ||
           t.contains(QLatin1String("{\\rtf1\\fbidis"), Qt::CaseInsensitive);
}

QString SentenciaInsumos(const QString& Where) {
    return QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS ") + Where + QStringLiteral(" ORDER BY ID");
}

// Tests the same trait as TituloTareas, so the two bands of a voucher agree on whether the work is
// still to be done.
QString TituloInsumos(const QString& TC) {
    return TipoTiene(TC, rasgo::TareasARealizar) ? QStringLiteral("Insumos - Materiales a Utilizar - Productos")
                                                 : QStringLiteral("Insumos - Materiales Utilizados - Productos");
}

// There is no test on IDCOMPLEMENTO, so the lines of every complement of that order number are
// returned.
QString SentenciaInsumosNP(const QString& ComprobanteOrigen) {
    return QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE TC = ") +
           suite::LiteralTexto(TC4(QStringLiteral("NP"))) + QStringLiteral(" AND IDCOMPROBANTE =") +
           suite::LiteralTexto(ComprobanteOrigen) + QStringLiteral("  ORDER BY ID");
}

// Only a condition, without WHERE: the caller places it in its own statement.
QString CondicionPendienteNP(const QString& IdComprobante, const QString& IdArticulo) {
    return QStringLiteral(" TC = ") + suite::LiteralTexto(TC4(QStringLiteral("NP"))) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + suite::LiteralTexto(IdComprobante) +
           QStringLiteral(" AND IDARTICULO = ") + suite::LiteralTexto(IdArticulo);
}

FilaStaging FilaDeInsumo(const ClaveFila& k, const FilaInsumo& f) {
    FilaStaging p(k, QStringLiteral("IN"));
    // The position in this array decides the column: entry 0 goes to Columna1, and PorcDto, entry
    // 9, to Columna10. A field added in the middle shifts the ones after it, and the loop bound of
    // 15 must match the number of entries.
    const QString* columnas[] = {&f.Articulo, &f.Descripcion, &f.Unidad,   &f.Columna4,      &f.Importe,
                                 &f.Total,    &f.ImporteSinIva, &f.Lote,   &f.Serie,         &f.PorcDto,
                                 &f.Impuestos, &f.ControladoPor, &f.CantidadUd, &f.UnidadBase, &f.EquivUdBase};
    for (int i = 0; i < 15; ++i) p.Texto(QStringLiteral("Columna%1").arg(i + 1), *columnas[i]);
    // Written without quotes, so CantidadOrigen must already be a valid SQL number; an empty text
    // would break the insert.
    p.Literal(QStringLiteral("CANTIDAD_ORIGEN"), f.CantidadOrigen);
    return p;
}

// Both sides are trimmed, so blanks around the stored or the given batch number do not prevent a
// match.
QString SentenciaDespacho(const QString& TextoLote) {
    return QStringLiteral(" select * from stk_despachos where ltrim(rtrim(NroLote)) = ") +
           suite::LiteralTexto(vb::Trim(TextoLote));
}

// The test and the insert travel in one statement and must use the same key, type and text. If
// they differed, a repeated call would no longer find its own row and would add another.
QString SentenciaRenglonDespacho(const ClaveFila& k, const QString& TextoLote) {
    return QStringLiteral(
               "if not exists(select Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION from Aux_MV_Cpte "
               "where Usuario = ") +
           suite::LiteralTexto(k.Usuario) + QStringLiteral(" and TC = ") + suite::LiteralTexto(k.TC) +
           QStringLiteral(" and IdComprobante = ") + suite::LiteralTexto(k.IdComprobante) +
           QStringLiteral(" and IdComplemento = ") + suite::LiteralTexto(k.IdComplemento) +
           QStringLiteral(" and Tipo = 'XX' and SECCION = ") + suite::LiteralTexto(TextoLote) + QStringLiteral(") ") +
           FilaStaging(k, QStringLiteral("XX")).Texto(QStringLiteral("SECCION"), TextoLote).Insert();
}

// The quotes and the final % are written here, so PatronLiteral supplies only the inside of the
// pattern; the query returns each setting whose key starts with that prefix.
QString SentenciaConfigTickets() {
    return QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE CLAVE LIKE '") +
           suite::PatronLiteral(QStringLiteral("NPS_IMPRESION_")) + QStringLiteral("%'");
}

QString FiltroTicket(const QString& ValorAux) {
    const int barra = ValorAux.indexOf(QLatin1Char('|'));
    if (vb::Trim(ValorAux).isEmpty() || barra < 0) return QString();
    // Turns a comma list into alternatives on one field, skipping blank entries: "5,,12" gives two
    // tests joined by "or", and a list of blanks gives an empty text.
    const auto condicion = [](const QString& lista, const QString& campo) {
        QString c;
        for (const QString& codigo : lista.split(QLatin1Char(','))) {
            if (vb::Trim(codigo).isEmpty()) continue;
            if (!c.isEmpty()) c += QStringLiteral(" or ");
            c += QLatin1Char(' ') + campo + QLatin1Char('=') +
                 suite::LiteralTexto(suite::gUtilTextos().FormatoCodigo(codigo, 4));
        }
        return c;
    };
    QString rubros = condicion(ValorAux.left(barra), QStringLiteral("idrubro"));
    // The parentheses keep the "or" list together, since "and" binds tighter in SQL. Without them
    // "5,12|1" would accept category 5 in any business unit.
    if (!rubros.isEmpty()) rubros = QStringLiteral(" (") + rubros + QStringLiteral(") ");
    const QString unidades = condicion(ValorAux.mid(barra + 1), QStringLiteral("unegocio"));
    if (unidades.isEmpty()) return rubros;
    if (rubros.isEmpty()) return QStringLiteral(" (") + unidades + QStringLiteral(") ");
    return rubros + QStringLiteral(" and (") + unidades + QStringLiteral(") ");
}

// The filter must not be empty, because " and " is always written before it; callers check
// FiltroTicket's result first. The LEFT JOINs keep a voucher without lines, so a filter on
// business unit alone can return a row whose IDARTICULO is null.
QString SentenciaArticulosTicket(const QString& TC, const QString& IdComprobante, const QString& filtro) {
    return QStringLiteral("SELECT a.TC,a.IDCOMPROBANTE,a.unegocio,b.IDARTICULO,b.descripcion, c.idrubro ") +
           QStringLiteral(
               " from V_MV_Cpte a LEFT JOIN V_MV_CpteInsumos b on a.TC=b.TC and a.IDCOMPROBANTE = "
               "b.IDCOMPROBANTE and a.IDCOMPLEMENTO = b.IDCOMPLEMENTO ") +
           QStringLiteral(" LEFT JOIN V_MA_ARTICULOS c ON b.IDARTICULO=c.IDARTICULO WHERE a.TC=") +
           suite::LiteralTexto(TC4(TC)) + QStringLiteral(" and a.IDCOMPROBANTE=") + suite::LiteralTexto(IdComprobante) +
           QStringLiteral(" ") + QStringLiteral(" and ") + filtro;
}

// The list needs at least one article, as an empty one yields "()". Articles A and B give two
// equality terms joined by OR inside one pair of parentheses.
QString SeleccionTicket(const QString& Seleccion, const QStringList& articulos) {
    QStringList terminos;
    for (const QString& a : articulos)
        terminos << QStringLiteral(" {AUX_MV_CPTE.IDARTICULO}='") + TextoFormula(a) + QStringLiteral("' ");
    const QString articulo = QLatin1Char('(') + terminos.join(QStringLiteral("OR")) + QLatin1Char(')');
    if (vb::Trim(Seleccion).isEmpty()) return articulo;
    // The given selection gets its own parentheses so that an OR inside it cannot escape the
    // article restriction.
    return QLatin1Char('(') + Seleccion + QStringLiteral(") AND ") + articulo;
}
