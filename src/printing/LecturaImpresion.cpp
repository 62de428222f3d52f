/*
 * Runs one statement per call on the shared data object and closes its recordset before returning
 * a plain value, so callers hold no cursor.
 */
#include "printing/LecturaImpresion.h"

#include "data/DB_Dll.h"
#include "platform/suite/UtilTextos.h"

QString PrimerValor(const QString& sql) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);
    QString valor;
    // State is tested first: a recordset that did not open must not be asked for Eof.
    if (rs.State() != 0 && !rs.Eof()) valor = suite::gUtilTextos().ValorTexto(rs.Fields(0).Value());
    db.CierraRecordset(rs);
    return valor;
}

bool HayFila(const QString& sql) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);
    const bool hay = rs.State() != 0 && !rs.Eof();
    db.CierraRecordset(rs);
    return hay;
}

QString TextoDe(const ado::Recordset& rs, const QString& campo) {
    return suite::gUtilTextos().ValorTexto(rs.Fields(campo).Value());
}
