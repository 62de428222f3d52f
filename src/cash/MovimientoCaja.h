#pragma once
// One cash movement as the cash form holds it when it saves: the texts of its fields, combos and the VAT-book
// boxes, exactly as typed. The form fills it; the save reads nothing else from the screen.
#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

struct MovimientoCaja {
    QString TC, Sucursal, Numero, Letra;   // voucher fields (type up to 4, branch 4 digits, number 8, letter 1)
    QString Fecha;                         // date field text, dd/mm/yyyy
    QString Importe;                       // amount field text, sign as typed
    QString Cuenta;                        // payment account
    QString CuentaContra;                  // contra (imputation) account
    QString Observaciones;                 // concept
    QString TipoMovimiento;                // CmbTipo text: "INGRESOS" (any case) debits the payment account
    QString Unidario;                      // CmbUnidarios text; the vehicle ID follows its first "@"
    QString UNegocio;                      // cboUNegocio text; its first 4 characters are the unit code
    QString Recepcion;                     // Cpte_Origen; empty unless an opener sets it
    // The 23 boxes of the VAT-book form by index, present only when its data were confirmed.
    std::optional<QStringList> DatosIVA;
};

// The values a save reads once, before any row is built (from the database, the clock and the session).
struct ValoresAsiento {
    int Periodo = 1;
    int Mes = 0;              // month of the movement's date; 0 when not read yet (the rows read it then)
    QString TipoReg;          // subdiary of the voucher type
    int NumeroAsiento = 0;
    QString FechaHora;        // current date and time as text
    QString Caja;             // the workstation's cash box
    QString Usuario;          // the user logged in
};

// The VAT split of a voucher total over up to four rates.
struct DivisionIVA {
    std::array<vb::Currency, 4> Impuestos{};   // amount of each rate, in the order of the rates
    vb::Currency NetoGravado;
};
