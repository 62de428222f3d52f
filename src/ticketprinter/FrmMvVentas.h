#pragma once
// The hidden window that carries the ticket printer's serial control. Made on first use and never shown; the
// control keeps its line settings (9600 baud, no parity, 8 data bits, 1 stop bit) and the ticket printer sets only
// the port, opens and closes it and writes to it.
#include "platform/device/MSComm.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"

class FrmMvVentas : public vb::Form {
public:
    FrmMvVentas();

    vb::MSComm MSComm1{this, QStringLiteral("MSComm1")};

    // Fiscal-printer operations of the suite's sales window; a ticket printer has none of them, so they do nothing.
    void AgregoRegargo() {}
    void AnulacionCompleta() {}
    void ObtieneBorrador() {}

private:
    // Nothing reads from the printer.
    void MSComm1_OnComm() {}
};

// The default instance.
inline vb::FormRef<FrmMvVentas> gFrmMvVentas;
