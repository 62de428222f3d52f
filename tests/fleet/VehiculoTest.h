#pragma once
// What the vehicle form's tests share: the operator's ways through the form (a box's text replaced, an entry ended
// with Enter, a lookup answered, a date picked in the calendar) and a new vehicle typed from the keyboard alone.
#include "FormDriver.h"

#include "fleet/frmMA_Unidr.h"
#include "lookup/Lib_FrmCons3.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDialog>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vehiculo {

inline QString fecha(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// Replaces a box's text as the operator does (select all, delete, type).
inline void escribe(FormDriver& d, vb::TextBox& caja, const QString& texto) {
    d.focus(caja);
    d.key(caja, vb::vbKeyHome);
    d.key(caja, vb::vbKeyEnd, vb::vbShiftMask);
    d.key(caja, vb::vbKeyDelete);
    // In a coded box each key opens the code-search list, which takes the focus: the operator goes back into the
    // box, to its end, and types on.
    for (const QChar c : texto) {
        d.key(caja, vb::vbKeyEnd);
        d.type(caja, QString(c));
    }
}

// Types into a box and ends the entry with Enter (a code-search list opened by the typing closes when the box
// takes the key again).
inline void entra(FormDriver& d, vb::TextBox& caja, const QString& texto) {
    escribe(d, caja, texto);
    d.key(caja, vb::vbKeyReturn);
}

// The calendar's answer: the day picked and accepted, or cancelled.
inline ui::ScriptedOperator::ModalHandler calendario(const QDate& dia, bool acepta = true) {
    return [dia, acepta](QWidget& w) {
        w.findChild<QCalendarWidget*>(QStringLiteral("calendario"))->setSelectedDate(dia);
        return acepta ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// The list lookup's answer: the row whose first or second column reads `texto`, double-clicked; Esc when `texto` is
// empty.
inline ui::ScriptedOperator::ModalHandler elige(const QString& texto) {
    return FormDriver::modal([texto](FormDriver& l) {
        auto& f = l.form<Lib_FrmCons3>();
        if (texto.isEmpty()) return l.key(vb::vbKeyEscape);
        for (int i = 1; i <= f.ListView1.ListItemsCount(); ++i) {
            const vb::ListItem& fila = f.ListView1.ListItems(i);
            if (fila.Text().trimmed() == texto || fila.SubItems(1).trimmed() == texto)
                return l.dblClick(f.ListView1, i);
        }
        ADD_FAILURE() << "no row " << texto.toStdString();
        l.key(vb::vbKeyEscape);
    });
}

// The focused control's name, for failure messages.
inline std::string enfocado(const FormDriver& d) {
    return d.focused() ? d.focused()->Name().toStdString() : std::string("(none)");
}

inline bool habilitado(frmMA_Unidr& f, const char* boton) {
    return f.Utilvex1.findChild<QToolButton*>(QLatin1String(boton))->isEnabled();
}

// A truck typed from the keyboard alone on a form showing `d`: the plate, Camión, the category from F5's list,
// the make from the code-search list, the expiry dates from the calendar (Enter on the empty box, F5) and typed,
// the supplier picked with Enter in the code-search list, the capacities; then F2.
inline void creaCamion(FormDriver& d, ui::ScriptedOperator& op, const QString& patente) {
    auto& f = d.form<frmMA_Unidr>();
    const QDate vence = QDate::currentDate().addYears(1);
    entra(d, f.txtFields(0), patente);
    ASSERT_TRUE(f.Nuevo());
    ASSERT_NE(d.focused(), static_cast<vb::CtlBase*>(&f.txtFields(0))) << enfocado(d);
    d.key(f.OptTipoUnidr(2), vb::vbKeySpace);
    ASSERT_TRUE(f.OptTipoUnidr(2).Value());
    d.key(vb::vbKeyTab);
    ASSERT_EQ(d.focused(), &f.txtFields(1)) << enfocado(d);
    op.modal(elige(QStringLiteral("Camión chasis")));
    d.key(vb::vbKeyF5);
    d.activate();  // back from the lookup
    EXPECT_EQ(f.txtFields(1).Text(), "CHAS");
    EXPECT_EQ(f.lblDescTipoUnidario.Caption(), "Camión chasis");
    // The entry moved on to the make; F5's release there (a function key) opened its code-search list.
    ASSERT_TRUE(f.BusquedaCodigo1.Visible() || d.focused() == &f.txtFields(2)) << enfocado(d);
    escribe(d, f.txtFields(2), QStringLiteral("SCA"));
    ASSERT_TRUE(f.BusquedaCodigo1.Visible());
    f.BusquedaCodigo1.Choose(QStringLiteral("SCAN"));
    FormDriver::settle();
    EXPECT_EQ(f.lblDescMarca.Caption(), "Scania");
    ASSERT_EQ(d.focused(), &f.txtFields(3)) << enfocado(d);
    entra(d, f.txtFields(3), QStringLiteral("Scania P310"));
    entra(d, f.txtFields(4), QStringLiteral("2021"));
    entra(d, f.txtFields(5), QStringLiteral("CV-0001"));
    ASSERT_EQ(d.focused(), &f.txtFields(6)) << enfocado(d);
    op.modal(calendario(vence));
    d.key(vb::vbKeyReturn);  // empty date box: the calendar opens
    d.activate();
    EXPECT_EQ(f.txtFields(6).Text(), fecha(vence));
    entra(d, f.txtFields(7), QStringLiteral("POL-7"));
    ASSERT_EQ(d.focused(), &f.txtFields(8)) << enfocado(d);
    op.modal(calendario(vence.addDays(1)));
    d.key(vb::vbKeyF5);
    d.activate();
    EXPECT_EQ(f.txtFields(8).Text(), fecha(vence.addDays(1)));
    entra(d, f.txtFields(9), QStringLiteral("VTV-7"));
    entra(d, f.txtFields(10), fecha(vence.addDays(2)));
    entra(d, f.txtFields(11), QStringLiteral("RNPA-7"));
    ASSERT_EQ(d.focused(), &f.txtFields(15)) << enfocado(d);
    escribe(d, f.txtFields(15), QStringLiteral("1002"));
    ASSERT_TRUE(f.BusquedaCodigo1.Visible());
    d.key(vb::vbKeyReturn);  // the list's highlighted code
    EXPECT_EQ(f.txtFields(15).Text(), "1002");
    EXPECT_EQ(f.lblDescProveedor.Caption(), "Neumáticos del Paraná S.A.");
    ASSERT_EQ(d.focused(), &f.txtFields(12)) << enfocado(d);
    entra(d, f.txtFields(12), QStringLiteral("9000"));
    entra(d, f.txtFields(13), QStringLiteral("40"));
    entra(d, f.txtFields(14), QStringLiteral("12"));
    d.key(vb::vbKeyF2);
}

}  // namespace vehiculo
