#pragma once
// Fixture of the VAT-book and occasional-supplier dialogs: the demo database with its VAT conditions and
// suppliers, two decimals configured, and no dialog or lookup left behind.
#include "FormTest.h"

#include "cash/FrmMantProvEvent.h"
#include "cash/frmDatosLIVA.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Conversions.h"

#include <ostream>

#include "QStringGtest.h"

class DatosLibroIVATest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        gGlobales().gCantidadDecimales = QStringLiteral("2");
    }

    static QString texto(const QString& sql) {
        ado::Recordset rs = gDB().gCnn.Execute(sql);
        return rs.Eof() ? QStringLiteral("<none>") : vb::CStr(rs.Fields(0).Value());
    }
    static int cuenta(const QString& sql) { return vb::CLng(gDB().gCnn.Execute(sql).Fields(0).Value()); }

    // The messages the operator was shown, in order.
    QStringList mensajes() const {
        QStringList r;
        for (const ui::Prompt& p : op.prompts())
            if (p.kind == ui::Prompt::Message) r << p.text;
        return r;
    }
    // The lookup dialog: types into its search box and takes the row with Enter, or cancels with Esc.
    static ui::ScriptedOperator::ModalHandler eligeEnConsulta(const QString& busqueda) {
        return FormDriver::modal([busqueda](FormDriver& d) {
            auto& f = d.form<Lib_FrmCons3>();
            if (busqueda.isEmpty()) {
                d.key(27);
                return;
            }
            d.type(f.CmbSearch(0), busqueda);
            d.key(13);
        });
    }
};
