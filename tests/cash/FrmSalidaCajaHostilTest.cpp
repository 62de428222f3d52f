// Hostile input in the cash form's vehicle box, typed and pasted, then saved with F2: a movement is charged to one
// registered vehicle whose cost centre exists, stored with that cost centre (read back by a connection of its own),
// or refused by the vehicle box's message with the focus on it and every table the save touches as it was.
#include "CajaEntradaTest.h"

namespace {

class FrmSalidaCajaHostilTest : public CajaEntradaTest {
protected:
    // The rows of every table a movement's save writes and the talonario's position, by a connection of its own.
    QList<QByteArray> conteos() {
        QList<QByteArray> r;
        for (const char* sql : {"SELECT COUNT(*) FROM MV_ASIENTOS", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO",
                                "SELECT COUNT(*) FROM V_MV_CTROL_CPTE", "SELECT COUNT(*) FROM V_MV_CPTEACCIONES",
                                "SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA'"})
            r << leeDirecto(QLatin1String(sql)).value_or("-");
        return r;
    }
};

TEST_F(FrmSalidaCajaHostilTest, AMovementIsChargedToARegisteredVehicleOrRefusedOnTheVehicleBox) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    const QString unidario = "Debe seleccionar un unidario";
    const QString nrt915 = f.CmbUnidarios.Text();
    ASSERT_TRUE(nrt915.endsWith("@7"));
    const struct Caso {
        bool pegado;
        QString entrada;
        std::optional<QByteArray> ccosto;  // the cost-centre line's CCOSTO as SQLite holds it; unset: refused
        const char* previo = nullptr;      // a statement that prepares the case
    } casos[] = {
        {false, "", {}},
        {true, "@", {}},
        {false, "ZZZ999", {}},
        {true, "NRT915", {}},  // a plate is no ID
        {false, "@999", {}},
        {true, "@7 OR 1=1", {}},
        {false, "@-7", {}},
        {false, "7", QByteArray("V  7")},  // the ID alone, as the form allows
        {true, nrt915, QByteArray("V  7")},
        {false, "OKJ482 - otro texto" + QString(20, u' ') + "@9", QByteArray("V  9")},
        // A registered vehicle without its cost centre.
        {true, "ZZZ999 - sin centro@99", {}, "INSERT INTO MA_UNIDARIOS (ID, PATENTE, TIPO) VALUES (99, ' ZZZ999', 'C')"},
    };
    vb::TextBox& importe = f.Campo(QStringLiteral("IMPORTE"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 '%2'").arg(c.pegado ? "pegado" : "tecleado", c.entrada.trimmed()).toStdString());
        if (c.previo) ejecuta(QLatin1String(c.previo));
        d.focus(importe);
        importe.SetText(QStringLiteral("7"));
        const QList<QByteArray> antes = conteos();
        // The operator empties the box and types or pastes over it.
        d.key(f.CmbUnidarios, vb::vbKeyHome);
        d.key(f.CmbUnidarios, vb::vbKeyEnd, vb::vbShiftMask);
        d.key(f.CmbUnidarios, vb::vbKeyDelete);
        if (c.pegado)
            d.paste(f.CmbUnidarios, c.entrada);
        else
            d.type(f.CmbUnidarios, c.entrada);
        ASSERT_EQ(f.CmbUnidarios.Text(), c.entrada);
        if (!c.ccosto) op.answer(ui::vbOK, unidario);
        d.key(vb::vbKeyF2);
        d.activate();
        EXPECT_EQ(op.pending(), 0);
        EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
        if (!c.ccosto) {
            ASSERT_FALSE(op.prompts().isEmpty());
            EXPECT_EQ(op.prompts().last().text, unidario);
            EXPECT_EQ(d.focused(), &f.CmbUnidarios) << (d.focused() ? d.focused()->Name().toStdString() : "-");
            EXPECT_EQ(conteos(), antes);
            continue;
        }
        EXPECT_EQ(conteos()[1].toInt(), antes[1].toInt() + 1);
        EXPECT_EQ(leeDirecto("SELECT CCOSTO FROM MV_ASIENTOSCCOSTO WHERE rowid = (SELECT MAX(rowid) FROM "
                             "MV_ASIENTOSCCOSTO)"),
                  c.ccosto);
    }
}

}  // namespace
