#pragma once
// The statements of the receipt and payment-order staging, as texts (pure: no database). Every value enters through
// the literal helpers; voucher types in their stored form.
#include <QString>

// " AND CUENTA = '<account>' " when the filter holds more than blanks, else nothing.
QString ClausulaCuenta(const QString& CuentaFiltro);

// The documents the voucher applies, one row per account and origin document. The account filter does not apply.
QString SentenciaAplicaciones(const QString& TC, const QString& IdComprobante);
// The voucher's own journal lines, in the order they were written.
QString SentenciaAsientosRecibo(const QString& TC, const QString& Sucursal, const QString& Numero,
                                const QString& Letra);

// Date and amount of an origin document in a voucher header view (C_MV_CPTE for purchases, else V_MV_CPTE).
QString SentenciaOrigenCabecera(const QString& Vista, const QString& TCOrigen, const QString& IdOrigen,
                                const QString& CuentaFiltro);
// The journal fallback of the applied documents' first form: the voucher number joined in the statement.
QString SentenciaOrigenAsientoUnido(const QString& TCOrigen, const QString& IdOrigen, const QString& CuentaFiltro);
// The journal fallback of the second form: branch, number and letter apart, with the subdiary date.
QString SentenciaOrigenAsiento(const QString& TCOrigen, const QString& Sucursal, const QString& Numero,
                               const QString& Letra, const QString& CuentaFiltro);
// The open balance of an origin document. The two forms differ in the blank after the letter.
QString SentenciaSaldo(const QString& TCOrigen, const QString& Sucursal, const QString& Numero, const QString& Letra,
                       const QString& CuentaFiltro, bool BlancoTrasLetra);

// An account of MA_CUENTAS with the given means of payment ("RI", "RG", "RB", "RO"); the code as given.
QString SentenciaCuentaRetencion(const QString& Codigo, const QString& MedioDePago);
