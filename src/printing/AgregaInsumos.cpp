/*
 * Turns the input lines of a voucher, or the pending input lines of the order it came from, into
 * staging rows for printing. AgregaInsumos opens the query, inserts the section title and hands
 * the rows one by one to AgregaInsumo, which prices the line, builds its batch text, writes the
 * row and then tries the dispatch row. The batch texts gather in c.TextoLotes, which is cleared
 * before the loop and trimmed before InsertaRenglonLotes closes the section. AgregaInsumosNP
 * shares the column mapping but adds no VAT, dispatch or batch summary. Database work runs inside
 * Paso steps, so one bad line need not end the section.
 */
#include "printing/AgregaInsumos.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Globales.h"
#include "numbering/TiposComprobante.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "printing/LecturaImpresion.h"
#include "printing/ListasLotes.h"
#include "printing/FilaStaging.h"
#include "printing/SentenciasDetalle.h"
#include "printing/PasoStaging.h"
#include "printing/SeccionesComprobante.h"

namespace {

const suite::UtilTextos& util() { return suite::gUtilTextos(); }

QString Moneda(const QString& valor) { return vb::CStr(FmtMoneda(valor, int32_t(-1), false, 0)); }

QString Numero(const QString& valor) { return vb::CStr(gDB().SQLValue(vb::Variant(valor), QStringLiteral("@"))); }

// The columns an input row of a voucher and a pending order input write alike.
FilaInsumo ColumnasComunes(const ado::Recordset& rs) {
    // Quantities, amounts and batch are left unset here, because the two callers fill them from
    // different fields or by different rules.
    FilaInsumo f;
    f.Articulo = vb::Trim(TextoDe(rs, QStringLiteral("IdArticulo")));
    f.Descripcion = util().QuitaCaracteres(vb::Trim(TextoDe(rs, QStringLiteral("Descripcion"))), QStringLiteral("'"));
    f.Unidad = TextoDe(rs, QStringLiteral("IdUnidad"));
    f.Serie = util().LimpiaComillas(util().QuitaCaracteres(TextoDe(rs, QStringLiteral("Nro_Serie")), QStringLiteral("|")));
    f.PorcDto = TextoDe(rs, QStringLiteral("PorcDto"));
    f.Impuestos = TextoDe(rs, QStringLiteral("Impuestos"));
    f.ControladoPor = vb::CStr(vb::Variant(util().TextoAMoneda(TextoDe(rs, QStringLiteral("ControladoPor")))));
    f.CantidadUd = TextoDe(rs, QStringLiteral("CantidadUd"));
    f.UnidadBase = TextoDe(rs, QStringLiteral("IdUnidadBase"));
    f.EquivUdBase = TextoDe(rs, QStringLiteral("Equiv_UDBase"));
    return f;
}

// The dispatch of a batch: found, not found, or the lookup could not be read (then the steps that depend on it
// run on without the dispatch's fields).
enum class Despacho { Encontrado, NoEncontrado, Fallo };

Despacho BuscaDespacho(const QString& lote, QString& controladoPor, QString& descripcion) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    // Starts as Fallo and changes once the recordset has answered, so a lookup that stops early is
    // not mistaken for a batch without dispatch.
    Despacho d = Despacho::Fallo;
    Paso(QStringLiteral("Despacho"), [&] {
        db.AbrirRecordset(SentenciaDespacho(lote), rs);
        if (rs.State() == 0) return;
        if (rs.Eof()) {
            d = Despacho::NoEncontrado;
        } else {
            controladoPor = TextoDe(rs, QStringLiteral("ControladoPor"));
            descripcion = TextoDe(rs, QStringLiteral("Descripcion"));
            d = Despacho::Encontrado;
        }
    });
    db.CierraRecordset(rs);
    return d;
}

// A batch found among the dispatches gets the dispatch's data in its text.
void CompletaLoteDespacho(QString& TextoLote) {
    QString controladoPor, descripcion;
    // Not found leaves the text exactly as it came. After a failed lookup the function goes on,
    // normally with both fields empty, so the text is just trimmed and passed through
    // LimpiaComillas. When found, "L1" with "ABC" and "China" becomes "L1 /ABC/Orig.China"; a
    // blank field drops its own part together with its prefix.
    if (BuscaDespacho(TextoLote, controladoPor, descripcion) == Despacho::NoEncontrado) return;
    TextoLote = vb::Trim(TextoLote);
    if (!vb::Trim(controladoPor).isEmpty()) TextoLote = vb::Trim(TextoLote) + QStringLiteral(" /") + vb::Trim(controladoPor);
    if (!vb::Trim(descripcion).isEmpty())
        TextoLote = vb::Trim(TextoLote) + QStringLiteral("/Orig.") + vb::Trim(FechaDespacho(descripcion));
    TextoLote = util().LimpiaComillas(TextoLote);
}

// A raw batch that is a dispatch names it in one 'XX' row per voucher and text.
void InsertaRenglonDespacho(const ComprobanteEnStaging& c, QString& TextoLote) {
    QString controladoPor, descripcion;
    const Despacho d = BuscaDespacho(TextoLote, controladoPor, descripcion);
    // Without a dispatch no row is written. After a failed lookup the row is still written, with
    // the batch text alone. TextoLote is the caller's variable and comes back changed.
    if (d == Despacho::NoEncontrado) return;
    if (d == Despacho::Encontrado)
        TextoLote = TextoLote + QStringLiteral(" - ") + vb::Trim(FechaDespacho(controladoPor)) + QStringLiteral(" Orig.") +
                vb::Trim(descripcion);
    TextoLote = util().LimpiaComillas(TextoLote);
    Paso(QStringLiteral("Renglón de despacho"), [&] { EjecutaEnStaging(SentenciaRenglonDespacho(ClaveDe(c), TextoLote)); });
}

// Whether the line's price and total print with VAT added: B invoices and credit notes always, proformas only with
// RobaIvaProforma and the voucher's VAT condition 1; in both cases only when the price equals the net price and the
// rate is positive. A line missing one of these amounts prints as stored.
bool PrecioConIva(const ado::Recordset& rs, const ComprobanteEnStaging& c, bool robaIvaProforma) {
    const vb::Variant importe = rs.Fields(QStringLiteral("Importe")).Value();
    const vb::Variant sinIva = rs.Fields(QStringLiteral("Importe_S_IVA")).Value();
    const vb::Variant alicuota = rs.Fields(QStringLiteral("AlicIVA")).Value();
    if (importe.isNull() || sinIva.isNull() || alicuota.isNull()) return false;
    // Equal amounts mean the stored price still lacks VAT; adding it to a price that already
    // differs from the net one would count the tax twice. The positive rate is part of the same
    // flag, so both ways of returning below depend on it.
    const bool iguales = vb::CCur(importe) == vb::CCur(sinIva) && vb::CCur(alicuota) > vb::Currency();
    const QString tc = TextoDe(rs, QStringLiteral("TC"));
    if (robaIvaProforma && EsFamilia(tc, FamiliaTipo::Proforma) && vb::Trim(c.CondicionIva) == QLatin1String("1"))
        return iguales;
    // The letter is the last character of the trimmed IdComprobante, in either case.
    const bool letraB = vb::Right(vb::Trim(TextoDe(rs, QStringLiteral("IdComprobante"))), 1)
                            .compare(QLatin1String("B"), Qt::CaseInsensitive) == 0;
    return TipoTiene(tc, rasgo::IvaIncluidoEnB) && letraB && iguales;
}

// An amount with its VAT added, held as money.
QString ConIva(const vb::Variant& monto, const vb::Variant& alicuota) {
    if (monto.isNull()) return Moneda(QString());
    const vb::Currency m = vb::CCur(monto);
    // The rate is a percentage: 100 at 21 gives 100 + 100 * 21 / 100 = 121.
    return Moneda(vb::CStr(vb::Variant(m + m * vb::CCur(alicuota) / vb::Currency::fromInt(100))));
}

// One 'IN' row of a voucher line, then its dispatch row; the line's batches join the voucher's summary.
void AgregaInsumo(ComprobanteEnStaging& c, const ado::Recordset& rs, bool robaIvaProforma, bool maderera) {
    FilaInsumo f = ColumnasComunes(rs);
    f.Columna4 = TextoDe(rs, QStringLiteral("Cantidad"));
    const vb::Variant alicuota = rs.Fields(QStringLiteral("AlicIVA")).Value();
    // Importe and Total are raised together or not at all, so that the printed price and total
    // agree; ImporteSinIva below keeps the stored net price in both cases.
    if (PrecioConIva(rs, c, robaIvaProforma)) {
        f.Importe = ConIva(rs.Fields(QStringLiteral("Importe")).Value(), alicuota);
        f.Total = ConIva(rs.Fields(QStringLiteral("Total")).Value(), alicuota);
    } else {
        f.Importe = Moneda(TextoDe(rs, QStringLiteral("Importe")));
        f.Total = Moneda(TextoDe(rs, QStringLiteral("Total")));
    }
    f.ImporteSinIva = Moneda(TextoDe(rs, QStringLiteral("Importe_S_IVA")));

    // The batch step: the batches with a positive quantity, completed with their dispatch when found.
    const QString nroLote = TextoDe(rs, QStringLiteral("Nro_Lote"));
    // Cuenta_Series_Lotes gets a copy, so nroLote stays as read for the fallbacks below.
    QString lotes = nroLote;
    QString lotesLinea = Cuenta_Series_Lotes(lotes, TextoDe(rs, QStringLiteral("Nro_Serie")));
    // Taken before the LotesSinDespacho replacement, which therefore changes the voucher's summary
    // but not this line's own batch column.
    QString textoLote = lotesLinea;
    if (TipoTiene(c.TC, rasgo::LotesSinDespacho))
        lotesLinea = util().QuitaCaracteres(nroLote, QStringLiteral("|"), QString(QChar(0xFF)));
    if (vb::Trim(lotesLinea).size() > 50) lotesLinea = util().JustificaIzquierda(vb::Trim(lotesLinea), 50);
    // When no batch text came back, the raw Nro_Lote is used without completing it here; the
    // dispatch step at the end still looks it up.
    if (!vb::Trim(textoLote).isEmpty())
        CompletaLoteDespacho(textoLote);
    else
        textoLote = nroLote;
    // The cut to 50 applies to the column; textoLote itself keeps its full length for the dispatch
    // step.
    f.Lote = util().JustificaIzquierda(vb::Trim(textoLote), 50);
    // Joined before the row is written, so the summary names these batches even if the insert
    // below fails.
    c.TextoLotes += QLatin1Char(' ') + vb::Trim(lotesLinea);
    f.CantidadOrigen = Numero(TextoDe(rs, QStringLiteral("CANTIDAD_ORIGEN")));

    FilaStaging p = FilaDeInsumo(ClaveDe(c), f);
    // The same two columns carry different data by installation: Ud_Pr and Importe_Ud with
    // maderera, otherwise the description cut to 50 and the VAT rate. The supplier's article code
    // goes to PiedePagina in the second case alone, at the cost of one lookup per line.
    if (maderera) {
        p.Literal(QStringLiteral("COLUMNA16"), vb::CStr(gDB().SQLValue(vb::Variant(TextoDe(rs, QStringLiteral("Ud_Pr"))))));
        p.Literal(QStringLiteral("COLUMNA17"), Numero(TextoDe(rs, QStringLiteral("Importe_Ud"))));
    } else {
        p.Literal(QStringLiteral("COLUMNA17"), Numero(TextoDe(rs, QStringLiteral("AlicIVA"))));
        p.Texto(QStringLiteral("Columna16"), util().JustificaIzquierda(f.Descripcion, 50));
        p.Texto(QStringLiteral("PiedePagina"),
                    vb::Trim(util().ValorTexto(gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), f.Articulo,
                                                                QStringLiteral("CodigoArtProveedor"),
                                                                QStringLiteral("idarticulo"), int32_t(8)))));
    }
    // The category tickets select the staged rows by their article.
    p.Texto(QStringLiteral("IDARTICULO"), f.Articulo);
    // Caught here rather than left to the surrounding Paso so that the user sees the message; the
    // return also skips the dispatch row, which would otherwise stand without its line.
    try {
        EscribeFila(p);
    } catch (const vb::Error& e) {
        // The database's own words; the section goes on with the next line.
        OmitePaso(QStringLiteral("Insumo"), e.description);
        ui::MsgBox(e.description, ui::vbOKOnly);
        return;
    }

    // The dispatch step.
    if (vb::Trim(textoLote) == QLatin1String("|")) textoLote.clear();
    // A batch field holding nothing but the separator "|" has just been cleared, so it counts as
    // no batch and causes no lookup.
    if (!vb::Trim(textoLote).isEmpty()) InsertaRenglonDespacho(c, textoLote);
}

bool Abre(const QString& paso, const QString& sql, ado::Recordset& rs) {
    bool abierto = false;
    Paso(paso, [&] {
        gDB().AbrirRecordset(sql, rs);
        abierto = rs.State() != 0;
    });
    // True needs both a step that ran through and an open recordset; callers read Eof and close
    // the recordset only after true.
    return abierto;
}

}  // namespace

QString FechaDespacho(const QString& texto) {
    // Text that is not a date returns untrimmed, which is why the callers trim the result.
    const auto fecha = vb::parseRegionalDate(vb::Trim(texto));
    return fecha ? vb::Format(vb::Variant(*fecha), QStringLiteral("dd/mm/yyyy")) : texto;
}

void AgregaInsumos(ComprobanteEnStaging& c) {
    if (!c.IdTarea.isEmpty()) return;
    DB_Dll& db = gDB();
    // AgregaInsumo appends to this text, so anything left from an earlier run would be printed in
    // this summary.
    c.TextoLotes.clear();
    ado::Recordset rs;
    if (Abre(QStringLiteral("Insumos"), SentenciaInsumos(c.Where), rs)) {
        if (!rs.Eof()) {
            c.TituloSeccion = TituloInsumos(c.TC);
            InsertaTituloSeccion(c);
            // Stays false when the setting cannot be read, so proformas then print their stored
            // prices.
            bool roba = false;
            Paso(QStringLiteral("RobaIvaProforma"), [&] {
                roba = Cfg(QStringLiteral("RobaIvaProforma")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
            });
            const bool maderera = gGlobales().gMaderera;
            while (!rs.Eof()) {
                Paso(QStringLiteral("Insumo"), [&] { AgregaInsumo(c, rs, roba, maderera); });
                // If the cursor cannot advance the loop must end, or the same line would be staged
                // again and again.
                if (!Paso(QStringLiteral("Siguiente insumo"), [&] { rs.MoveNext(); })) break;
            }
        }
        db.CierraRecordset(rs);
    }
    c.TextoLotes = vb::Trim(c.TextoLotes);
    // Outside the Abre test: this step is reached with an empty TextoLotes too, when the query
    // failed or had no rows.
    Paso(QStringLiteral("Renglón de lotes"), [&] { InsertaRenglonLotes(c); });
}

void AgregaInsumosNP(ComprobanteEnStaging& c) {
    // Types are stored right-justified: the origin compares trimmed.
    if (c.ComprobanteOrigen.isNull() || c.ComprobanteOrigen.isEmpty() || !EsFamilia(c.TcOrigen, FamiliaTipo::Pedido))
        return;
    DB_Dll& db = gDB();
    ado::Recordset rs;
    if (!Abre(QStringLiteral("Insumos del pedido"), SentenciaInsumosNP(vb::CStr(c.ComprobanteOrigen)), rs)) return;
    if (!rs.Eof()) {
        c.TituloSeccion = QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparación)");
        // Inserted before any line is tested, so the title remains even if none of the order's
        // lines is still pending.
        InsertaTituloSeccion(c);
        while (!rs.Eof()) {
            Paso(QStringLiteral("Insumo pendiente"), [&] {
                FilaInsumo f = ColumnasComunes(rs);
                // Asked anew for each line, by order and article.
                const bool pendiente = db.ExisteEnTabla(
                    QStringLiteral("VT_V_MV_Insumos_NPPendiente"), QStringLiteral("NP"), QStringLiteral("TC"), nullptr,
                    int32_t(8),
                    CondicionPendienteNP(TextoDe(rs, QStringLiteral("IdComprobante")), TextoDe(rs, QStringLiteral("IdArticulo"))),
                    true);
                // Leaves the lambda, not the function: the loop moves on to the next line.
                if (!pendiente) return;
                // The reverse of AgregaInsumo: Cantidad goes to CantidadOrigen and the column that
                // holds the quantity of a voucher line gets 0.
                f.Columna4 = QStringLiteral("0");
                f.Importe = Moneda(TextoDe(rs, QStringLiteral("Importe")));
                f.Total = Moneda(TextoDe(rs, QStringLiteral("Total")));
                f.ImporteSinIva = Moneda(TextoDe(rs, QStringLiteral("Importe_S_IVA")));
                f.Lote = vb::Trim(util().LimpiaComillas(
                    util().QuitaCaracteres(TextoDe(rs, QStringLiteral("Nro_Lote")), QStringLiteral("|"))));
                f.CantidadOrigen = Numero(TextoDe(rs, QStringLiteral("Cantidad")));
                FilaStaging p = FilaDeInsumo(ClaveDe(c), f);
                p.Texto(QStringLiteral("IDARTICULO"), f.Articulo);
                EscribeFila(p);
            });
            if (!Paso(QStringLiteral("Siguiente insumo pendiente"), [&] { rs.MoveNext(); })) break;
        }
    }
    db.CierraRecordset(rs);
}
