/*
 * Reads the ticket configuration rows and, for each one that yields an article filter, finds the
 * order's matching articles and prints the copy's report limited to them on the printer named in
 * that row. The queries and the prints run as steps through the caller's `paso`, and the first
 * step that answers false ends the whole run. Each query is read completely into text lists and
 * closed before the next query or print begins.
 */
#include "printing/TicketsPorRubro.h"

#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/vb/Strings.h"
#include "printing/LecturaImpresion.h"
#include "printing/SentenciasDetalle.h"

#include <QList>
#include <QPair>

namespace {

// The rows of a statement as the texts of the named columns.
QList<QStringList> Filas(const QString& sql, const QStringList& campos) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);
    QList<QStringList> filas;
    // State is tested before Eof, so a recordset left closed gives an empty list, the same as a
    // query without rows.
    while (rs.State() != 0 && !rs.Eof()) {
        QStringList fila;
        for (const QString& c : campos) fila << TextoDe(rs, c);
        filas << fila;
        rs.MoveNext();
    }
    db.CierraRecordset(rs);
    return filas;
}

}  // namespace

bool ImprimeTicketsPorRubro(const DatosTicket& d, const std::function<bool(const vb::Step&)>& paso) {
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    QList<QStringList> configuracion;
    if (!paso([&] {
            configuracion = Filas(SentenciaConfigTickets(), {QStringLiteral("VALORAUX"), QStringLiteral("VALOR")});
        }))
        return false;
    for (const QStringList& fila : configuracion) {
        const QString filtro = FiltroTicket(fila[0]);
        if (filtro.isEmpty()) continue;
        QStringList articulos;
        if (!paso([&] {
                for (const QStringList& a : Filas(SentenciaArticulosTicket(d.TC, d.IdComprobante, filtro),
                                                  {QStringLiteral("IDARTICULO")}))
                    if (!vb::Trim(a[0]).isEmpty()) articulos << vb::Trim(a[0]);
            }))
            return false;
        // No matching article means no ticket for this row, so the selection is not built from an
        // empty list.
        if (articulos.isEmpty()) continue;
        // "name | port"; a text without the bar is taken whole as the printer's name.
        const QString valor = vb::Trim(fila[1]);
        // "Cocina | LPT1:" gives the name "Cocina" and the port "LPT1:"; "Cocina" alone leaves the
        // port empty.
        const int barra = valor.indexOf(QLatin1Char('|'));
        const QString nombre = vb::Trim(barra < 0 ? valor : valor.left(barra));
        const QString puerto = barra < 0 ? QString() : vb::Trim(valor.mid(barra + 1));
        // The printer object is shared between rows, so all three values are set each time, even
        // an empty port.
        impresor.setDriverImpresora(nombre);
        impresor.setNombreImpresora(nombre);
        impresor.setPuertoImpresora(puerto);
        if (!paso([&] {
                impresor.Imprimir(d.Archivo, d.Orden, SeleccionTicket(d.Seleccion, articulos), gGlobales().gCadenaDSN,
                                  std::nullopt, std::nullopt, std::nullopt,
                                  QStringLiteral("Encabezado = '") + d.LeyendaCopia + QLatin1Char('\''), std::nullopt,
                                  QString(), QString(), QString());
            }))
            return false;
    }
    return true;
}
