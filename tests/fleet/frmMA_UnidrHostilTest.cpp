// Hostile input through the vehicle form, typed and pasted, then saved with F2: each case is stored exactly (read
// back by a connection of its own) or refused with its message, the focus where the form puts it and every table
// the save touches as it was. A refused code leaves the form's hot keys working; texts the server's single-byte
// columns cannot hold are refused by name; a custom value stops at its column and one that cannot be stored is named.
#include "FichaVehiculoTest.h"
#include "VehiculoTest.h"

#include "platform/ui/Globals.h"

using namespace vehiculo;

namespace {

class frmMA_UnidrHostilTest : public FichaVehiculoTest {
protected:
    void SetUp() override {
        FichaVehiculoTest::SetUp();
        // Expiry dates far ahead: no "before today" question, whatever day the test runs.
        ejecuta("UPDATE MA_UNIDARIOS SET VTO_C_VERDE = '20991231', VTO_SEGURO = '20991231', VTO_VTV = '20991231'");
    }
    static QString ajenos(const QString& campo, const QString& caracteres) {
        return "El campo \"" + campo + "\" contiene caracteres que no se pueden grabar: " + caracteres;
    }
    static QString emoji() { return QString::fromUtf8("\xF0\x9F\x9A\x9A"); }  // a lorry, beyond the basic plane
    struct Caso {
        const char* patente;
        int caja;
        bool pegado;
        QString entrada;
        std::optional<QByteArray> guardado;  // as SQLite holds it; unset: refused
        QString aviso = {};
    };
    // Each case typed or pasted into its box of the vehicle loaded by its plate, then F2: stored exactly, or
    // refused with nothing written, the focus on the plate box and the toolbar's keys working.
    void recorre(const QList<Caso>& casos) {
        frmMA_Unidr& f = abre();
        for (const Caso& c : casos) {
            SCOPED_TRACE(QString("%1 txtFields(%2) %3 '%4'")
                             .arg(c.patente)
                             .arg(c.caja)
                             .arg(c.pegado ? "pegado" : "tecleado", c.entrada)
                             .toStdString());
            entra(*ficha, f.txtFields(0), c.patente);
            ASSERT_TRUE(f.Existente());
            vb::TextBox& caja = f.txtFields(c.caja);
            const QString lectura = "SELECT " + caja.DataField() + " FROM MA_UNIDARIOS WHERE LTRIM(PATENTE) = '" +
                                    c.patente + "'";
            const std::optional<QByteArray> antes = leeDirecto(lectura);
            const QList<QByteArray> conteos0 = conteos();

            escribe(*ficha, caja, QString());
            // In a box with a code-search list each key opens it: the operator goes back into the box and types on.
            const bool conLista = f.BusquedaCodigo1.BusquedaDisponible(caja.Tag());
            if (c.pegado)
                ficha->paste(caja, c.entrada);
            else if (conLista)
                escribe(*ficha, caja, c.entrada);
            else
                ficha->type(caja, c.entrada);
            // There the last key (Ctrl+V's too) left the list open, holding the focus for F2.
            if (conLista) ASSERT_TRUE(f.BusquedaCodigo1.Visible());
            if (!c.guardado) op.answer(ui::vbOK, c.aviso);
            grabaYCuenta(conteos0);
            if (c.guardado) {
                EXPECT_FALSE(f.ErrorCampo());
                EXPECT_EQ(leeDirecto(lectura), c.guardado);
                continue;
            }
            ASSERT_FALSE(op.prompts().isEmpty());
            EXPECT_EQ(op.prompts().last().text, c.aviso);
            EXPECT_EQ(leeDirecto(lectura), antes);
            // The focus step of a refused save: the plate box, its whole text selected, the list closed.
            EXPECT_FALSE(f.BusquedaCodigo1.Visible());
            ASSERT_EQ(ficha->focused(), &f.txtFields(0)) << enfocado(*ficha);
            EXPECT_EQ(f.txtFields(0).SelLength(), f.txtFields(0).Text().size());
            // The toolbar's keys act: F8 cancels back to browsing.
            ficha->key(vb::vbKeyF8);
            EXPECT_FALSE(habilitado(f, "GRABAR"));
            EXPECT_TRUE(habilitado(f, "NUEVO"));
            EXPECT_FALSE(f.txtFields(1).Enabled());
            EXPECT_EQ(ficha->focused(), &f.txtFields(0)) << enfocado(*ficha);
            EXPECT_EQ(conteos(), conteos0);
        }
    }
};

TEST_F(frmMA_UnidrHostilTest, ARefusedCodeSavedWithTheCodeSearchListOpenLeavesTheHotKeysWorking) {
    recorre({
        {"JHU604", 1, false, "ZZ", {}, "El Código Informado no Existe"},
        {"JHU604", 2, true, "ZZZZ", {}, "El Código Informado no Existe"},
        {"NRT915", 11, false, "ZZ999", {}, "El Semi Informado no existe"},
        {"JHU604", 15, true, "9999", {}, "El Proveedor Informado no Existe"},
    });
}

TEST_F(frmMA_UnidrHostilTest, CharactersASingleByteColumnLacksAreRefusedByTheBoxsName) {
    // The others are stored as typed, a code padded to its width by the characters the operator sees.
    const QString lorry = emoji();
    recorre({
        {"JHU604", 0, false, "AB" + lorry + "12", {}, ajenos("Patente", lorry)},
        {"JHU604", 0, true, QString::fromUtf8("漢字12"), {}, ajenos("Patente", QString::fromUtf8("漢字"))},
        {"JHU604", 3, true, "Scania " + lorry + lorry + QString::fromUtf8(" Ω"), {},
         ajenos("Modelo", lorry + QString::fromUtf8("Ω"))},
        {"JHU604", 5, false, QString::fromUtf8("Ñ€1"), QByteArray(17, ' ') + "Ñ€1"},
        {"JHU604", 3, true, QString::fromUtf8("Ñandú «€» ‰"), QByteArray("Ñandú «€» ‰")},
    });
}

TEST_F(frmMA_UnidrHostilTest, TheCodeSearchListKeepsOnlyEscFromTheForm) {
    frmMA_Unidr& f = abre();
    entra(*ficha, f.txtFields(0), "JHU604");
    escribe(*ficha, f.txtFields(2), "SC");
    ASSERT_TRUE(f.BusquedaCodigo1.Visible());
    // Esc closes the list alone: back in the box, still editing.
    ficha->key(vb::vbKeyEscape);
    EXPECT_FALSE(f.BusquedaCodigo1.Visible());
    EXPECT_EQ(ficha->focused(), &f.txtFields(2)) << enfocado(*ficha);
    EXPECT_TRUE(habilitado(f, "GRABAR"));
    EXPECT_TRUE(gfrmMA_Unidr.IsLoaded());
    // F8 from the list cancels.
    ficha->type(f.txtFields(2), "A");
    ASSERT_TRUE(f.BusquedaCodigo1.Visible());
    ficha->key(vb::vbKeyF8);
    EXPECT_FALSE(f.BusquedaCodigo1.Visible());
    EXPECT_FALSE(habilitado(f, "GRABAR"));
    EXPECT_EQ(ficha->focused(), &f.txtFields(0)) << enfocado(*ficha);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(frmMA_UnidrHostilTest, ACustomValueStopsAtItsColumnAndOneThatCannotBeStoredIsNamed) {
    frmMA_Unidr& f = abre();
    const QString lorry = emoji();
    const struct Caso {
        int fila;  // 1 P_COLOR varchar(20), 2 P_KILOMETRAJE int
        bool pegado;
        QString entrada;
        std::optional<QByteArray> guardado;  // unset: refused, the column kept
        QString aviso = {};
    } casos[] = {
        {1, true, QString(10000, u'y'), "Rojo" + QByteArray(16, 'y')},  // pasted after the cell's text
        {1, false, QString(25, u'x'), QByteArray(20, 'x')},
        {1, false, QString::fromUtf8("Ñu «€»"), QByteArray("Ñu «€»")},
        {1, false, "Az" + lorry + "l",
         {}, "El campo personalizado \"P_COLOR\" contiene caracteres que no se pueden grabar: " + lorry},
        {2, false, "abc", {}, "El campo personalizado \"P_KILOMETRAJE\" no admite el valor \"abc\""},
        {2, true, "99999999999", {}, "El campo personalizado \"P_KILOMETRAJE\" no admite el valor \"157123499999999999\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("fila %1 %2 '%3'").arg(c.fila).arg(c.pegado ? "pegado" : "tecleado", c.entrada.left(30))
                         .toStdString());
        entra(*ficha, f.txtFields(0), "JHU604");
        ASSERT_TRUE(f.Existente());
        vb::FlexGrid& g = f.MSFlexGrid1;
        const QString columna = g.TextMatrix(c.fila, 0);
        const QString lectura = "SELECT " + columna + " FROM MA_UNIDARIOS WHERE ID = 1";
        const std::optional<QByteArray> antes = leeDirecto(lectura);
        const QList<QByteArray> conteos0 = conteos();
        ficha->clickTab(f.SSTab1, 1);
        ficha->clickCell(g, c.fila, 1);
        if (c.pegado) {
            ficha->key(g, vb::vbKeyReturn);  // the editor opens on the cell's text, the caret at its end
            ficha->paste(f.TxtEdit, c.entrada);
        } else {
            ficha->type(g, c.entrada.left(1));
            ficha->type(f.TxtEdit, c.entrada.mid(1));
        }
        ficha->key(f.TxtEdit, vb::vbKeyReturn);
        // The operator goes on with the next value ("Ignorar"): the rest of the vehicle is saved.
        if (!c.guardado) op.answer(ui::vbIgnore, c.aviso);
        grabaYCuenta(conteos0);
        EXPECT_FALSE(f.ErrorCampo());
        EXPECT_EQ(leeDirecto(lectura), c.guardado ? c.guardado : antes);
        if (c.guardado) continue;
        ASSERT_FALSE(op.prompts().isEmpty());
        EXPECT_TRUE(op.prompts().last().text.contains(c.aviso)) << op.prompts().last().text.toStdString();
    }
}

}  // namespace
