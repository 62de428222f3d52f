/*
 * Gives the serial control its line settings and connects its event on construction.
 */
#include "ticketprinter/FrmMvVentas.h"

FrmMvVentas::FrmMvVentas() : vb::Form(QStringLiteral("FrmMvVentas")) {
    MSComm1.SetSettings(QStringLiteral("9600,n,8,1"));
    QObject::connect(&MSComm1, &vb::MSComm::OnComm, this, [this] { MSComm1_OnComm(); });
}
