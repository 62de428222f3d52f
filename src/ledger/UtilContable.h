#pragma once
// The suite's accounting class, as far as the copy-book titles form uses it: the company's data of the
// configuration, and whether an account lies inside the range of another copy-book title.
#include <QString>

class UtilContable {
public:
    // A datum of the company from the configuration ("NOMBRE": the company name); trimmed, empty when unset.
    QString DatoEmpresaContable(const QString& Dato) const;
    // True when the account lies inside the DESDE..HASTA range of a title other than CodigoTitulo (codes compared
    // trimmed); account and bounds compare as 15-character codes, letter case ignored.
    bool CuentaEnOtroCopiador(const QString& Cuenta, const QString& CodigoTitulo) const;
};
