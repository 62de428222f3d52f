#pragma once
// Withholding-account probes of receipts and payment orders: each answers the code given when MA_CUENTAS holds it
// with its means of payment, else an empty text (an empty code without asking). The code is used as given. No error
// treatment of their own: failures reach the caller.
#include <QString>

QString CuentaRetencionIVA(const QString& Codigo);        // RI
QString CuentaRetencionGanancias(const QString& Codigo);  // RG
QString CuentaRetencionIBrtos(const QString& Codigo);     // RB
QString CuentaRetencionOtra(const QString& Codigo);       // RO
