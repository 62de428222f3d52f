#pragma once
// Fixture of the cash form's input tables: the form as the main window opens it, on the last day of the operative
// range (whatever day the test runs), with no VAT-book question before a save.
#include "FormTest.h"

#include "cash/FrmSalidaCaja.h"
#include "data/Configuracion.h"
#include "platform/vb/Conversions.h"

class CajaEntradaTest : public FormTest {
protected:
    FrmSalidaCaja& abre() {
        FrmSalidaCaja& f = gFrmSalidaCaja.Get();
        f.TC_DEFAULT = QStringLiteral("CJA");
        f.CUENTA_DEFAULT = QStringLiteral("111001");
        f.Unidario = QStringLiteral("NRT915");
        f.Campo(QStringLiteral("fecha"))
            .SetText(vb::CDate(Cfg(QStringLiteral("FECHAOPERHASTA"))).date().toString(QStringLiteral("dd/MM/yyyy")));
        return f;
    }
};
