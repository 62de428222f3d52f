/*
 * Hands out the next vehicle number from a one-row counter table that is created on first use. The
 * counter is raised first, then checked against the IDs in MA_UNIDARIOS and the numbers taken from
 * cost-centre codes, and moved forward if either has overtaken it.
 */
#include "fleet/IdUnidarios.h"

#include "data/DB_Dll.h"
#include "fleet/frmMA_UnidrSentencias.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Conversions.h"

#include <algorithm>

namespace flota {

QString SentenciaCreaUltimoIdUnidario() {
    return QStringLiteral(
        "IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'TA_ULTIMOID_UNIDARIOS' AND xtype = 'U') "
        "CREATE TABLE TA_ULTIMOID_UNIDARIOS (ULTIMO_ID int NOT NULL)");
}

// Seeding with 0 before the increment makes the first number 1.
QString SentenciaReservaIdUnidario() {
    return QStringLiteral(
        "IF NOT EXISTS (SELECT * FROM TA_ULTIMOID_UNIDARIOS) "
        "INSERT INTO TA_ULTIMOID_UNIDARIOS (ULTIMO_ID) VALUES (0)\r\n"
        "UPDATE TA_ULTIMOID_UNIDARIOS SET ULTIMO_ID = ULTIMO_ID + 1");
}

QString SentenciaLeeUltimoIdUnidario() { return QStringLiteral("SELECT MAX(ULTIMO_ID) FROM TA_ULTIMOID_UNIDARIOS"); }

QString SentenciaGuardaUltimoIdUnidario(int id) {
    return QStringLiteral("UPDATE TA_ULTIMOID_UNIDARIOS SET ULTIMO_ID = ") + QString::number(id);
}

// Each call uses up a number even if the caller never stores it, so gaps are normal.
int ProximoIdUnidario() {
    ado::Connection& cn = gDB().gCnn;
    cn.Execute(SentenciaCreaUltimoIdUnidario());
    cn.Execute(SentenciaReservaIdUnidario());
    const vb::Variant guardado = cn.Execute(SentenciaLeeUltimoIdUnidario()).Fields(0).Value();
    const int reservado = guardado.isNull() ? 1 : vb::CLng(guardado);
    // Rows written by other programs (or before the kept number existed) count too.
    const vb::Variant mayor = gDB().BuscaMaximo(QStringLiteral("MA_UNIDARIOS"), QStringLiteral("ID"));
    int maximo = mayor.isEmpty() || mayor.isNull() ? 0 : vb::CLng(mayor);
    for (ado::Recordset rs = cn.Execute(SentenciaCCostosUnidarios()); !rs.Eof(); rs.MoveNext()) {
        const vb::Variant codigo = rs.Fields(0).Value();
        if (!codigo.isNull()) maximo = std::max(maximo, NumeroCCostoUnidario(vb::CStr(codigo)));
    }
    // With 5 reserved, 7 the highest ID and 9 the highest cost-centre number, the result is 10.
    const int id = std::max(reservado, maximo + 1);
    // A differing id is always the larger one, so this write never moves the counter back.
    if (id != reservado) cn.Execute(SentenciaGuardaUltimoIdUnidario(id));
    return id;
}

}  // namespace flota
