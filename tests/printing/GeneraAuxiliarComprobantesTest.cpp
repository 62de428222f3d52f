// The voucher stager's frame on the demo database: which vouchers it goes over, the clearing of the workstation's
// rows only, Conservar, "Todo" mode, and two workstations staging the same voucher at once.
#include "ImpresionTest.h"

#include "data/DB_Dll.h"
#include "data/ListaCampos.h"
#include "printing/GeneraAuxiliarComprobantes.h"

#include <thread>

class GeneraAuxiliarTest : public ImpresionTest {};

TEST_F(GeneraAuxiliarTest, ASingleVoucherIsExactlyThatVoucher) {
    comprobante("FC", "000100000010A");
    comprobante("FC", "000100000011A");
    QString tc = QStringLiteral("fc");
    GeneraAuxiliarComprobantes(tc, "0001", "00000010", "A", "0", 3, "", "", "", "", {}, {}, "");
    EXPECT_EQ(tc, "  FC");
    ASSERT_EQ(ComprobantesEnStaging().size(), 1);
    const ComprobanteEnStaging& c = ComprobantesEnStaging().first();
    EXPECT_EQ(c.Sucursal + c.Numero + c.Letra, "000100000010A");
    EXPECT_EQ(c.Where, " WHERE TC = '  FC' AND IDCOMPROBANTE = '000100000010A' AND IDCOMPLEMENTO = 0");
    EXPECT_EQ(c.Lineas, 3);

    // A range, a list of identities, and "Todo" with an ID giving back the type found.
    GeneraAuxiliarComprobantes(tc, "0001", "00000010", "A", "0", 3, "0001", "00000011", "A", "0", {}, {}, "");
    EXPECT_EQ(ComprobantesEnStaging().size(), 2);
    GeneraAuxiliarComprobantes(tc, "", "", "", "", 3, "", "", "", "", {}, {"000100000011A"}, "");
    ASSERT_EQ(ComprobantesEnStaging().size(), 1);
    EXPECT_EQ(ComprobantesEnStaging().first().Numero, "00000011");
    const int id = cuenta("SELECT ID FROM V_MV_CPTE WHERE TC = ' FCC'");
    QString todo = QStringLiteral("tODo");
    GeneraAuxiliarComprobantes(todo, "", "", "", "", 3, "", "", "", "", {id}, {}, "");
    EXPECT_EQ(todo, " FCC");
    ASSERT_EQ(ComprobantesEnStaging().size(), 1);
    EXPECT_EQ(ComprobantesEnStaging().first().Sucursal, "0003");
    EXPECT_TRUE(gCamposValores().isEmpty());
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(GeneraAuxiliarTest, ClearingTakesOnlyThisWorkstationsRowsUnlessKept) {
    const ContextoImpresion ctx = ContextoImpresion::DelPuesto().ConEstacion(QStringLiteral("pc1|ana"));
    fila(QStringLiteral("PC1|ANA"), "FC", "000100000010A", "antes");
    fila(QStringLiteral("PC2|LUIS"), "FC", "000100000010A", "ajena");
    QString tc = QStringLiteral("FC");
    GeneraAuxiliarComprobantes(ctx, tc, "0001", "00000010", "A", "0", 3, "", "", "", "", {}, {}, "", true);
    EXPECT_EQ(filas("PC1|ANA"), 1);
    // No voucher found still clears the workstation's rows, and the other workstation keeps its own.
    GeneraAuxiliarComprobantes(ctx, tc, "0009", "00000001", "A", "0", 3, "", "", "", "", {}, {}, "");
    EXPECT_TRUE(ComprobantesEnStaging().isEmpty());
    EXPECT_EQ(filas("PC1|ANA"), 0);
    EXPECT_EQ(filas("PC2|LUIS"), 1);
}

TEST_F(GeneraAuxiliarTest, TwoWorkstationsStagingAtOnceKeepTheirOwnRows) {
    const QString otra = QStringLiteral("PC2|O'BRIEN");
    fila(QStringLiteral("PC1|ANA"), "FCC", "000300001234A", "mia");
    fila(otra, "FCC", "000300001234A", "suya");
    fila(QStringLiteral("PC3|EVA"), "FCC", "000300001234A", "tercera");
    std::thread segundo([&] {
        DB_Dll db;
        conecta(db, QStringLiteral("EMPRESA"));
        const DBDelHilo propia(db);
        const ContextoImpresion ctx = ContextoImpresion::DelPuesto().ConEstacion(otra);
        for (int i = 0; i < 20; ++i) {
            QString tc = QStringLiteral("FCC");
            GeneraAuxiliarComprobantes(ctx, tc, "0003", "00001234", "A", "0", 3, "", "", "", "", {}, {}, "");
            fila(otra, "FCC", "000300001234A", QStringLiteral("suya%1").arg(i));
        }
    });
    {
        const ContextoImpresion ctx = ContextoImpresion::DelPuesto().ConEstacion(QStringLiteral("PC1|ANA"));
        for (int i = 0; i < 20; ++i) {
            QString tc = QStringLiteral("FCC");
            GeneraAuxiliarComprobantes(ctx, tc, "0003", "00001234", "A", "0", 3, "", "", "", "", {}, {}, "");
            fila(QStringLiteral("PC1|ANA"), "FCC", "000300001234A", QStringLiteral("mia%1").arg(i));
        }
    }
    segundo.join();
    // Each workstation's last staging left the voucher's header and footer rows and its own last row; the third
    // workstation was never touched.
    EXPECT_EQ(filas("PC1|ANA"), 3);
    EXPECT_EQ(filas(otra), 3);
    EXPECT_EQ(filas("PC3|EVA"), 1);
    EXPECT_EQ(vb::CStr(valor("SELECT COLUMNA1 FROM AUX_MV_CPTE WHERE Usuario = 'PC2|O''BRIEN' AND Tipo = 'IN'")),
              QStringLiteral("suya19"));
}
