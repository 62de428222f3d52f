// Unusual input through the cash-movement form's boxes, typed and pasted, then saved with F2: each case is stored
// exactly as the box shows it (read back by a connection of its own), or refused with its message, the focus on
// the box and every table the save touches as it was.
#include "CajaEntradaTest.h"

#include "data/DB_Dll.h"

namespace {

class FrmSalidaCajaEntradaTest : public CajaEntradaTest {
protected:
    // The rows of every table a movement's save writes, and the talonario's position.
    static QList<int> conteos() {
        QList<int> r;
        for (const char* sql : {"SELECT COUNT(*) FROM MV_ASIENTOS", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO",
                                "SELECT COUNT(*) FROM V_MV_CTROL_CPTE", "SELECT COUNT(*) FROM V_MV_CPTEACCIONES",
                                "SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA'"})
            r << vb::CLng(valor(QLatin1String(sql)));
        return r;
    }
};

TEST_F(FrmSalidaCajaEntradaTest, EachInputIsStoredAsShownOrRefusedWithNothingWritten) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    const QString nul(QChar(0));
    const struct Caso {
        const char* campo;
        bool pegado;
        QString entrada;
        std::optional<QByteArray> importe;  // the journal line's amount as SQLite holds it; unset: refused
        QString aviso = {};
    } casos[] = {
        // Amounts the money type cannot hold are refused, never taken for 0.
        {"IMPORTE", false, "99999999999999999999", {}, "Debe ingresar un valor numerico"},
        {"IMPORTE", true, "922337203685478", {}, "Debe ingresar un valor numerico"},
        {"IMPORTE", false, "-922337203685478", {}, "Debe ingresar un valor numerico"},
        {"IMPORTE", true, "12,5" + nul + "\r\n", "12.5"},
        {"IMPORTE", false, "922337203685,47", "922337203685.47"},
        // The voucher type (an amount of 7 typed first): control characters never reach its lookup.
        {"TC", true, "CJ" + nul + "A", "7"},
        {"TC", false, nul + "CJA", "7"},
        {"TC", true, nul + "\x01", {}, "Debe ingresar un tipo de comprobante"},
    };
    vb::TextBox& importe = f.Campo(QStringLiteral("IMPORTE"));
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 %2 '%3'").arg(c.campo, c.pegado ? "pegado" : "tecleado", c.entrada).toStdString());
        vb::TextBox& caja = f.Campo(QLatin1String(c.campo));
        d.focus(importe);
        importe.SetText(&caja == &importe ? QString() : QStringLiteral("7"));
        const QList<int> antes = conteos();
        d.focus(caja);
        caja.SetText(QString());
        if (c.pegado) {
            d.paste(caja, c.entrada);
        } else {
            // Each key in a coded box opens the code-search list: the operator goes back into the box and types on.
            for (const QChar ch : c.entrada) {
                d.key(caja, vb::vbKeyEnd);
                d.type(caja, QString(ch));
            }
        }
        d.key(caja, vb::vbKeyEnd);
        if (!c.importe) op.answer(ui::vbOK, c.aviso);
        d.key(vb::vbKeyF2);
        d.activate();
        EXPECT_EQ(op.pending(), 0);
        EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
        if (!c.importe) {
            EXPECT_EQ(op.prompts().isEmpty() ? QString() : op.prompts().last().text, c.aviso);
            // In a coded box the release of F2 opens the code-search list over it, which then holds the focus.
            EXPECT_TRUE(d.focused() == &caja || (!caja.Tag().isEmpty() && d.focused() == &f.BusquedaCodigo1))
                << (d.focused() ? d.focused()->Name().toStdString() : "-");
            EXPECT_EQ(conteos(), antes);
            caja.SetText(&caja == &importe ? QString() : QStringLiteral("CJA"));  // mended before going on
            continue;
        }
        EXPECT_EQ(conteos()[0], antes[0] + 2);
        const QString ultima = "SELECT %1 FROM MV_ASIENTOS WHERE rowid = (SELECT MAX(rowid) FROM MV_ASIENTOS)";
        EXPECT_EQ(leeDirecto(ultima.arg("IMPORTE")), c.importe);
        EXPECT_EQ(leeDirecto(ultima.arg("TC")), QByteArray(" CJA"));
    }
}

}  // namespace
