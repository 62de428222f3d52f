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

    // The row counts of the tables a vehicle's save writes, read by a connection of its own.
    QList<QByteArray> conteos() {
        QList<QByteArray> r;
        for (const char* t : {"MA_UNIDARIOS", "TA_CCOSTO", "MA_CUENTASCCOSTO"})
            r << leeDirecto(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).value_or("-");
        return r;
    }

    // F2 on the open form, then what every input case asks of it: each scripted answer used, no prompt unscripted,
    // and the tables the save writes holding the rows counted before (a refused save writes nothing; the cases
    // that are stored change existing rows only).
    void grabaYCuenta(const QList<QByteArray>& conteos0) {
        ficha->key(vb::vbKeyF2);
        ficha->activate();
        EXPECT_EQ(op.pending(), 0);
        EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
        EXPECT_EQ(conteos(), conteos0);
    }

    std::unique_ptr<FormDriver> ficha;
};
