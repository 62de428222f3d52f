#pragma once
// Fixture of the vehicle form's tests: the program started and logged in (the form's load repeats the start-up's
// user check), then the form opened and driven.
#include "PrincipalTest.h"

#include "fleet/frmMA_Unidr.h"

#include <memory>

class FichaVehiculoTest : public PrincipalTest {
protected:
    void TearDown() override {
        ficha.reset();
        PrincipalTest::TearDown();
    }

    frmMA_Unidr& abre() {
        arranca();
        frmMA_Unidr& f = gfrmMA_Unidr.Get();
        ficha = std::make_unique<FormDriver>(f);
        return f;
    }

    std::unique_ptr<FormDriver> ficha;
};
