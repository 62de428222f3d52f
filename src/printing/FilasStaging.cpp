/*
 * Writes a section's pairs as a row through the shared field/value list, whose earlier content is
 * lost, and builds the voucher's key.
 */
#include "printing/FilasStaging.h"

#include "printing/ComunImpresion.h"
#include "printing/PasoStaging.h"

void InsertaFilaAux(const QList<CampoValor>& pares) {
    QList<CampoValor>& lista = gCamposValores();
    lista = pares;
    QString sql = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    ArmaValoresInsert(sql, lista, true);
    EjecutaSentencia(sql);
}

ClaveFila ClaveDe(const ComprobanteEnStaging& c) {
    return {ClaveEstacion(), c.TC, c.Sucursal + c.Numero + c.Letra, c.IdComplemento};
}
