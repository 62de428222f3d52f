// Unusual input through the vehicle form's boxes, typed and pasted, then saved with F2: each case is stored exactly
// as the box shows it (read back by a connection of its own), or refused with its message, the focus where the
// form puts it and every table the save touches as it was. The number boxes also refuse being left without a number.
#include "FichaVehiculoTest.h"
#include "VehiculoTest.h"

#include <QFile>

using namespace vehiculo;

namespace {

class frmMA_UnidrEntradaTest : public FichaVehiculoTest {
protected:
    void SetUp() override {
        FichaVehiculoTest::SetUp();
        // Expiry dates far ahead: no "before today" question, whatever day the test runs.
        ejecuta("UPDATE MA_UNIDARIOS SET VTO_C_VERDE = '20991231', VTO_SEGURO = '20991231', VTO_VTV = '20991231' "
                "WHERE ID IN (1, 7)");
    }
};

TEST_F(frmMA_UnidrEntradaTest, EachInputIsStoredAsShownOrRefusedWithNothingWritten) {
    frmMA_Unidr& f = abre();
    const QString nul(QChar(0));
    const QString numero = "El Campo Ingresado no es Valido";
    const struct Caso {
        const char* patente;
        int caja;
        bool pegado;
        QString entrada;
        std::optional<QByteArray> guardado;  // as SQLite holds it; unset: refused
        QString aviso = {};                  // the refusal's message
        int foco = -1;  // the box that has the focus after the refusal: -1 the refused one; -2 the toolbar's focus
                        // step after a refused save, which its own tests hold
    } casos[] = {
        // Number boxes: digits, one sign at the start, one decimal separator; what is left must be a number its
        // column stores as typed. An empty box is 0.
        {"JHU604", 4, false, "2021", "2021"},
        {"JHU604", 4, false, "20αβ21", "2021"},
        {"JHU604", 4, false, "2漢0😀2ж2", "2022"},
        {"JHU604", 12, false, "1.2.3", "1.23"},
        {"JHU604", 12, false, "1-2", "12"},
        {"JHU604", 14, false, "-3", "-3"},
        {"JHU604", 13, true, "GO", "0"},
        {"JHU604", 13, true, "45\r\n" + nul, "45"},
        {"JHU604", 12, true, "--", {}, numero},
        {"JHU604", 14, true, QString(10000, u'7'), {}, numero},
        {"JHU604", 12, false, "99999999999999999999", {}, numero},
        {"JHU604", 4, false, "2021,5", "2021"},  // four characters at most
        {"JHU604", 14, false, "12,5", {}, numero},
        {"JHU604", 13, false, "123456789", {}, numero},
        {"JHU604", 12, true, "1.234,56", {}, numero},
        // Coded boxes: control characters never get in, so no statement is cut short by one.
        {"JHU604", 1, true, "CH" + nul + "AS", "CHAS"},
        {"JHU604", 2, false, nul + "FORD", "FORD"},
        {"JHU604", 15, true, nul + "10\x1f" "03\t", "   1003"},
        {"JHU604", 1, true, nul + "ZZ", {}, "El Código Informado no Existe", -2},
        {"NRT915", 11, true, "OKJ483" + nul, "    OKJ483"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 txtFields(%2) %3 '%4'")
                         .arg(c.patente)
                         .arg(c.caja)
                         .arg(c.pegado ? "pegado" : "tecleado", c.entrada.left(24))
                         .toStdString());
        entra(*ficha, f.txtFields(0), c.patente);
        ASSERT_TRUE(f.Existente());
        vb::TextBox& caja = f.txtFields(c.caja);
        const QString id = QString::number(c.patente == QLatin1String("JHU604") ? 1 : 7);
        const QString lectura = "SELECT " + caja.DataField() + " FROM MA_UNIDARIOS WHERE ID = " + id;
        const std::optional<QByteArray> antes = leeDirecto(lectura);
        const QList<QByteArray> conteos0 = conteos();

        escribe(*ficha, caja, QString());
        if (c.pegado)
            ficha->paste(caja, c.entrada);
        else if (caja.Tag().isEmpty())
            ficha->type(caja, c.entrada);
        else
            escribe(*ficha, caja, c.entrada);
        ficha->key(caja, vb::vbKeyEnd);  // back in the box from a code-search list the keys opened
        if (!c.guardado) op.answer(ui::vbOK, c.aviso);
        grabaYCuenta(conteos0);
        if (c.guardado) {
            EXPECT_FALSE(f.ErrorCampo());
            EXPECT_EQ(leeDirecto(lectura), c.guardado);
            continue;
        }
        EXPECT_TRUE(f.ErrorCampo());
        EXPECT_EQ(op.prompts().isEmpty() ? QString() : op.prompts().last().text, c.aviso);
        if (c.foco != -2) EXPECT_EQ(ficha->focused(), &f.txtFields(c.foco < 0 ? c.caja : c.foco)) << enfocado(*ficha);
        EXPECT_EQ(leeDirecto(lectura), antes);
        escribe(*ficha, caja, QString());  // the operator mends the box before going on
    }
}

TEST_F(frmMA_UnidrEntradaTest, ANumberBoxIsNotLeftWithoutANumber) {
    frmMA_Unidr& f = abre();
    entra(*ficha, f.txtFields(0), "JHU604");
    vb::TextBox& kilos = f.txtFields(12);
    const QString aviso = "El Campo Ingresado no es Valido";
    // Left with Tab, with Enter and with a click elsewhere: each time the message, and the focus stays.
    escribe(*ficha, kilos, QString());
    ficha->paste(kilos, "-");
    op.answer(ui::vbOK, aviso);
    ficha->key(vb::vbKeyTab);
    ficha->activate();
    EXPECT_EQ(ficha->focused(), &kilos) << enfocado(*ficha);
    op.answer(ui::vbOK, aviso);
    ficha->key(kilos, vb::vbKeyReturn);
    ficha->activate();
    EXPECT_EQ(ficha->focused(), &kilos) << enfocado(*ficha);
    op.answer(ui::vbOK, aviso);
    ficha->click(f.txtFields(3));
    ficha->activate();
    EXPECT_EQ(ficha->focused(), &kilos) << enfocado(*ficha);
    EXPECT_EQ(op.pending(), 0);
    // Mended, it is left as any box.
    ficha->key(kilos, vb::vbKeyEnd);
    ficha->type(kilos, "5");
    ficha->key(vb::vbKeyTab);
    EXPECT_NE(ficha->focused(), &kilos);
    EXPECT_EQ(kilos.Text(), "-5");
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

}  // namespace
