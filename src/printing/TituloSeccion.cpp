/*
 * Builds auxiliary rows from the voucher's key fields plus a row type, adds the section text where
 * it belongs and inserts them one by one.
 */
#include "printing/TituloSeccion.h"

#include "printing/PasosStaging.h"

void InsertaTituloSeccion(const ComprobanteEnStaging& c, const QString& TituloSeccion) {
    const ClaveFila k = ClaveDe(c);
    // Integer division: 5 lines put the title at row 2, the third one; 0 or 1 puts it at row 0,
    // which the do loop always writes.
    const int medio = c.Lineas / 2;
    int fila = 0;
    do {
        QList<CampoValor> p = ParesClave(k, fila == medio ? QStringLiteral("M") : QStringLiteral("3"));
        if (fila == medio) AgregaTexto(p, QStringLiteral("Seccion"), TituloSeccion);
        InsertaFilaAux(QStringLiteral("Título de sección"), p);
        ++fila;
    } while (fila < c.Lineas);
}

void InsertaRenglonLotes(const ComprobanteEnStaging& c, const QString& TextoLotes) {
    QList<CampoValor> p = ParesClave(ClaveDe(c), QStringLiteral("ZZ"));
    AgregaTexto(p, QStringLiteral("SECCION"), TextoLotes);
    InsertaFilaAux(QStringLiteral("Renglón de lotes"), p);
}
