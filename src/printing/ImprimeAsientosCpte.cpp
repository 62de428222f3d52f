/*
 * Splits the voucher identity into its parts, reads the journal entries recorded for them and
 * prints each through ImprimirAsiento. The rows are gathered in a list and the recordset is closed
 * before the first printout, so this cursor is not held open while the printouts do their own
 * reads.
 */
#include "printing/ImprimeAsientosCpte.h"

#include "data/DB_Dll.h"
#include "numbering/ImprimirAsiento.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "printing/LecturaImpresion.h"
#include "printing/SentenciasImpresion.h"

#include <QList>

void ImprimeAsientosCpte(const QString& TC, const QString& IdComprobante, const QString& Fecha, bool ConCentroCosto) {
    // vb::Mid counts from 1: 000100001234A gives 0001, 00001234 and A.
    const QString sucursal = vb::Mid(IdComprobante, 1, 4);
    const QString numero = vb::Mid(IdComprobante, 5, 8);
    const QString letra = vb::Mid(IdComprobante, 13, 1);
    QString fecha;
    if (!vb::Trim(Fecha).isEmpty()) {
        const auto f = vb::parseRegionalDate(vb::Trim(Fecha));
        if (!f)
            vb::raise(vb::err::TypeMismatch,
                      QStringLiteral("La fecha del comprobante «%1» no se puede leer").arg(Fecha),
                      QStringLiteral("ImprimeAsientosCpte"));
        // The invalid QTime makes QDateTime take midnight, so no time of day enters the literal.
        fecha = suite::LiteralFecha(QDateTime(f->date(), QTime()), false);
    }
    struct Asiento {
        QString mes, numero, periodo;
    };
    QList<Asiento> asientos;
    DB_Dll& db = gDB();
    ado::Recordset rs;
    db.AbrirRecordset(SentenciaAsientosComprobante(TC, sucursal, numero, letra, fecha), rs);
    // A recordset still closed here means the query gave nothing to read from; without the error
    // it would pass for a voucher with no entries and print nothing.
    if (rs.State() == 0)
        vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("No se pudieron leer los asientos del comprobante"),
                  QStringLiteral("ImprimeAsientosCpte"));
    while (!rs.Eof()) {
        asientos.append({TextoDe(rs, QStringLiteral("MES_OPERATIVO")), TextoDe(rs, QStringLiteral("NUMERO ASIENTO")),
                         TextoDe(rs, QStringLiteral("PERIODO"))});
        rs.MoveNext();
    }
    db.CierraRecordset(rs);
    for (const Asiento& a : asientos)
        ImprimirAsiento(TC, sucursal, numero, letra, a.mes, a.numero, vb::Variant(a.periodo), ConCentroCosto, true,
                        false);
}
