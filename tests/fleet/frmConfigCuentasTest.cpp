// The expense-account configuration opened from the main window's "&Configuracion de cuentas" on the demo company:
// the list kept in the database's setting, and the links of the listed accounts to every vehicle cost centre.
#include "PrincipalTest.h"

#include "data/Configuracion.h"
#include "fleet/CuentasUnidarios.h"
#include "fleet/frmConfigCuentas.h"
#include "platform/controls/ListView.h"

namespace {

const QString kClave = QStringLiteral("CUENTAS_UNIDARIOS_EMPRESA");

class ConfigCuentas : public PrincipalTest {
protected:
    // The configuration form as the operator opens it from the main window, driven by `drive`.
    void configura(const std::function<void(FormDriver&, frmConfigCuentas&)>& drive) {
        driver.reset();
        FrmPrincipalUnidarios& f = arranca();
        op.modal(FormDriver::modal([&](FormDriver& d) { drive(d, d.form<frmConfigCuentas>()); }));
        driver->click(f.cmdConfigurar);
        EXPECT_FALSE(gfrmConfigCuentas.Exists());
        EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
    }
    static QString lista() {
        return vb::CStr(valor("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = '" + kClave + "'"));
    }
    static int filasLista() { return cuenta("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = '" + kClave + "'"); }
    static int centros() { return cuenta("SELECT COUNT(*) FROM TA_CCOSTO WHERE CODIGO LIKE 'V%' AND TITULO = 0"); }
    static int vinculos(const QString& codigo) {
        return cuenta("SELECT COUNT(*) FROM MA_CUENTASCCOSTO WHERE CODIGO = '" + codigo + "'");
    }
    static QStringList codigos(frmConfigCuentas& c) {
        QStringList r;
        for (int i = 1; i <= c.lstList.ListItemsCount(); ++i) r << c.lstList.ListItems(i).Text();
        return r;
    }
    // Types the code into the box (replacing what it held) and saves it with the toolbar.
    static void graba(FormDriver& d, frmConfigCuentas& c, const QString& codigo) {
        d.press(c.Utilvex1, "CANCELAR");
        d.type(c.txtCuenta, codigo);
        d.press(c.Utilvex1, "GRABAR");
    }
};

TEST_F(ConfigCuentas, AddingCreatesTheSettingAndLinksEveryVehicleCostCentre) {
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '" + kClave + "'");
    ejecuta("DELETE FROM MA_CUENTASCCOSTO");
    ASSERT_GT(centros(), 10);
    configura([&](FormDriver& d, frmConfigCuentas& c) {
        EXPECT_EQ(c.Caption(), "CONFIGURACION DE CUENTAS");
        EXPECT_EQ(c.lstList.ListItemsCount(), 0);

        graba(d, c, "422003");
        EXPECT_EQ(lista(), "422003");
        EXPECT_EQ(codigos(c), QStringList{"422003"});
        EXPECT_EQ(c.lstList.ListItems(1).SubItems(1), "Reparaciones y repuestos");
        EXPECT_EQ(vinculos("422003"), centros());
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_CUENTASCCOSTO WHERE PORCENTAJE <> 0 OR CCOSTO NOT LIKE 'V%' "
                         "OR FechaHora_Grabacion IS NULL"),
                  0);

        // A code contained in a listed one is an account of its own; a code typed by hand need not exist.
        graba(d, c, "4220");
        EXPECT_EQ(lista(), "422003 | 4220");
        EXPECT_EQ(c.lstList.ListItems(2).SubItems(1), "");
        EXPECT_EQ(vinculos("4220"), centros());

        // A listed code (in other letters) changes nothing in the setting and completes the missing links.
        ejecuta("DELETE FROM MA_CUENTASCCOSTO WHERE CODIGO = '422003' AND CCOSTO LIKE 'V  1%'");
        ASSERT_LT(vinculos("422003"), centros());
        graba(d, c, "422003");
        EXPECT_EQ(lista(), "422003 | 4220");
        EXPECT_EQ(vinculos("422003"), centros());

        // Found by its description while typing: Down into the list, Enter chooses and saves it.
        d.press(c.Utilvex1, "CANCELAR");
        d.type(c.txtCuenta, "Peaj");
        ASSERT_TRUE(c.list.Visible());
        ASSERT_EQ(c.list.ListCount(), 1);
        EXPECT_TRUE(c.list.List(0).endsWith(" | 422004"));
        d.key(c.txtCuenta, vb::vbKeyDown);
        EXPECT_TRUE(c.list.Visible());
        d.click(c.list, 0);
        d.key(c.list, vb::vbKeyReturn);
        EXPECT_FALSE(c.list.Visible());
        EXPECT_EQ(c.txtCuenta.Text(), "422004");
        EXPECT_EQ(c.lblDescripcion.Caption(), "Peajes");
        EXPECT_EQ(lista(), "422003 | 4220 | 422004");
        EXPECT_EQ(vinculos("422004"), centros());
        d.checkLayout("frmConfigCuentas");

        d.press(c.Utilvex1, "CERRAR");
    });
}

TEST_F(ConfigCuentas, RemovingUnlinksTheAccountAndKeepsTheListWellFormed) {
    const int otros = vinculos("422001");
    ASSERT_EQ(lista(), "422001 | 422002 | 422003 | 422004 | 422005");
    configura([&](FormDriver& d, frmConfigCuentas& c) {
        EXPECT_EQ(codigos(c), (QStringList{"422001", "422002", "422003", "422004", "422005"}));

        // A click on the list puts its code in the box; "No" changes nothing.
        d.click(c.lstList, 2);
        EXPECT_EQ(c.txtCuenta.Text(), "422002");
        EXPECT_EQ(c.lblDescripcion.Caption(), "Neumáticos");
        op.answer(ui::vbNo, "Confirma la baja de este registro?");
        d.press(c.Utilvex1, "BORRAR");
        EXPECT_EQ(lista(), "422001 | 422002 | 422003 | 422004 | 422005");
        EXPECT_EQ(vinculos("422002"), centros());

        op.answer(ui::vbYes, "Confirma la baja de este registro?");
        d.press(c.Utilvex1, "BORRAR");
        EXPECT_EQ(op.prompts().last().title, "Atención!");
        EXPECT_EQ(lista(), "422001 | 422003 | 422004 | 422005");
        EXPECT_EQ(vinculos("422002"), 0);
        EXPECT_EQ(vinculos("422001"), otros);
        EXPECT_EQ(c.txtCuenta.Text(), "");

        // The last entry leaves its separator; the next addition follows it with one blank.
        d.click(c.lstList, 4);
        op.answer(ui::vbYes);
        d.press(c.Utilvex1, "BORRAR");
        EXPECT_EQ(lista(), "422001 | 422003 | 422004 |");
        EXPECT_EQ(codigos(c), (QStringList{"422001", "422003", "422004"}));
        graba(d, c, "422002");
        EXPECT_EQ(lista(), "422001 | 422003 | 422004 | 422002");
        EXPECT_EQ(vinculos("422002"), centros());
        EXPECT_EQ(vinculos(""), 0);

        // The only entry removed: the list is empty for good, its links gone.
        ejecuta("UPDATE TA_CONFIGURACION SET VALORAUX = '422003' WHERE CLAVE = '" + kClave + "'");
        d.press(c.Utilvex1, "CANCELAR");
        d.type(c.txtCuenta, "422003");
        op.answer(ui::vbYes);
        d.press(c.Utilvex1, "BORRAR");
        EXPECT_EQ(c.lstList.ListItemsCount(), 0);
        EXPECT_EQ(filasLista(), 0);
        EXPECT_EQ(CuentasGastoUnidarios(), QStringList());
        EXPECT_EQ(vinculos("422003"), 0);

        // Esc with an empty box closes the form.
        d.key(c.txtCuenta, vb::vbKeyEscape);
    });

    // Opened again, the list read from the setting is still empty.
    configura([&](FormDriver& d, frmConfigCuentas& c) {
        EXPECT_EQ(c.lstList.ListItemsCount(), 0);
        d.press(c.Utilvex1, "CERRAR");
    });
}

TEST_F(ConfigCuentas, ACodeWithOtherCharactersIsRefusedAndTheLookupCanBeCancelled) {
    configura([&](FormDriver& d, frmConfigCuentas& c) {
        op.answer(ui::vbOK, "no es válido");
        graba(d, c, "42' OR '1'='1");
        EXPECT_EQ(lista(), "422001 | 422002 | 422003 | 422004 | 422005");
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_CUENTASCCOSTO WHERE CODIGO LIKE '%''%'"), 0);
        EXPECT_EQ(c.txtCuenta.Text(), "42' OR '1'='1");

        // A quote typed into the search finds nothing and breaks nothing.
        d.press(c.Utilvex1, "CANCELAR");
        d.type(c.txtCuenta, "Pe'");
        EXPECT_EQ(c.list.ListCount(), 0);

        // A cancelled lookup empties the box and the description.
        op.modal(FormDriver::modal([](FormDriver& l) { l.key(vb::vbKeyEscape); }));
        d.press(c.Utilvex1, "CONSULTAR");
        EXPECT_EQ(c.txtCuenta.Text(), "");
        EXPECT_EQ(c.lblDescripcion.Caption(), "");

        // Esc with a code in the box goes to the toolbar, whose Esc closes.
        d.type(c.txtCuenta, "422001");
        d.key(c.txtCuenta, vb::vbKeyEscape);
    });
    EXPECT_EQ(op.pending(), 0);
}

TEST(ListaCuentasUnidarios, EditingTheListText) {
    struct Caso {
        const char *lista, *codigo, *alta, *baja;
    };
    const Caso casos[] = {
        {"", "422001", "422001", ""},
        {" ", "422001", "422001", " "},
        {"422001 | 422002 | 422003", "422002", "422001 | 422002 | 422003", "422001 | 422003"},
        {"422001 | 422002 | 422003", "422001", "422001 | 422002 | 422003", "| 422002 | 422003"},
        {"422001 | 422002 | 422003", "422003", "422001 | 422002 | 422003", "422001 | 422002 |"},
        {"422001 | 422002", "4220", "422001 | 422002 | 4220", "422001 | 422002"},
        {"422001 |", "422009", "422001 | 422009", "422001 |"},
        {"| 422002", "422002", "| 422002", ""},
        {"422001", "422001", "422001", ""},
        {"a.1 | B.2", "b.2", "a.1 | B.2", "a.1 |"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.lista) + " / " + c.codigo);
        EXPECT_EQ(AgregaCuentaALista(c.lista, c.codigo), QString::fromLatin1(c.alta).trimmed());
        EXPECT_EQ(QuitaCuentaDeLista(c.lista, c.codigo), QString::fromLatin1(c.baja).trimmed());
    }
    for (const char* bueno : {"422001", "4.2.2", "A12"}) EXPECT_TRUE(CodigoCuentaValido(bueno)) << bueno;
    for (const char* malo : {"", "42'1", "42 1", "42|1", "42;--"}) EXPECT_FALSE(CodigoCuentaValido(malo)) << malo;
}

}  // namespace
