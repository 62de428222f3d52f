#pragma once
// The timed notice of the designer and the script runner, closed by the operator: one place for the tests.
#include "platform/ui/ScriptedOperator.h"
#include "widgets/FrmMsgBox.h"

#include <QString>
#include <gtest/gtest.h>

// The next notice must hold `texto`; the operator closes it.
inline void EsperaAviso(ui::ScriptedOperator& op, const QString& texto) {
    op.modal([texto](QWidget& w) {
        auto* f = dynamic_cast<FrmMsgBox*>(&w);
        if (!f) {
            ADD_FAILURE() << "expected the timed notice, got " << w.objectName().toStdString();
            return 0;
        }
        EXPECT_TRUE(f->LblMensaje.Caption().contains(texto))
            << f->LblMensaje.Caption().toStdString() << " lacks " << texto.toStdString();
        f->hide();
        return 0;
    });
}
