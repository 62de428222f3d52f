#pragma once
// Accounts of withholdings, discounts and payment means, as receipts and payment orders list them.
#include <QString>

// The VAT, gross-income and income-tax withholding accounts and the discount account of receipts (EsCobranza) or
// payments, from the first row of TA_CUENTASIVA with the shared CFI_ columns as fallbacks; a blank discount
// account comes from CuentaDesCuentosOtorgados (receipts) or CuentaDesCuentosObtenidos (payments), also when
// the table has no row. Errors go to the data-access error report.
void CuentaIVADF(QString& CtaRetIVA, QString& CtaRetIIBB, QString& CtaRetGanancias, QString& CtaDescuento,
                 bool EsCobranza);

// Payment-means predicates over MA_CUENTAS.MedioDePago. They find at most one account; Descripcion (and, for the
// second group, Codigo) receive the account's values when it is found. Errors reach the caller.
// By Codigo when given, else by CodigoOpcional:
bool EsCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);  // EF or a withholding
bool EsCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);    // CH
bool EsCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo);   // TJ
// By CodigoOpcional when given, else by Codigo:
bool EsCuentaBancoCheque(const QString& CodigoOpcional, QString& Codigo, const QString& NoUsado,
                         QString& Descripcion);                                                     // CH of a bank (BC)
bool EsCuentaMedioDC(const QString& CodigoOpcional, QString& Codigo, const QString& NoUsado, QString& Descripcion);
bool EsCuentaMedioDB(const QString& CodigoOpcional, QString& Codigo, const QString& NoUsado, QString& Descripcion);
