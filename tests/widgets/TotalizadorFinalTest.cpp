// The final total row on a grid filled by hand: Debe - Haber and its legend, the defaults written back, the
// operators, and the failures reported step by step.
#include "GrillaFuncionesTest.h"
#include "data/Globales.h"
#include "widgets/TotalizadorFinal.h"

namespace {

using namespace grid;

struct Variables {
    Variables(QString sum = {}, QString op = {}, QString columna = {})
        : gCamposSum(std::move(sum)), gOperacion(std::move(op)), gColumnaTotalF(std::move(columna)) {}
    QString gCamposSum, gOperacion, gColumnaTotalF, gLeyendaTot;
    uint32_t gColorTot = 0;
    bool gPintarFila = false;
    VariablesTotal refs() { return {gCamposSum, gOperacion, gColumnaTotalF, gLeyendaTot, gColorTot, gPintarFila}; }
};

class TotalizadorFinalTest : public GrillaFuncionesTest {
protected:
    void SetUp() override {
        GrillaFuncionesTest::SetUp();
        gGlobales().gCantidadDecimales = QStringLiteral("2");
    }
    // Columns Cuenta, Detalle, Fecha, Debe, Haber (or Haber, Debe) and the key; a data row and the totals row.
    void llenar(FrmGrillaSuelta& f, bool debeAntes, const QString& debe = QStringLiteral("1.500,00"),
                const QString& haber = QStringLiteral("400,00")) {
        const QString a = debeAntes ? QStringLiteral("Debe") : QStringLiteral("Haber");
        const QString b = debeAntes ? QStringLiteral("Haber") : QStringLiteral("Debe");
        f.llenar({{"", "Cuenta", "Detalle", "Fecha", a, b, "ID"},
                  {"1", "1101", "Gasoil", "01/12/2026", "100,00", "0,00", "4"},
                  {"", "", "", "", debeAntes ? debe : haber, debeAntes ? haber : debe, ""}});
    }
    int avisos = 0;
    vb::Reporter cuenta(int respuesta) {
        return [this, respuesta](const vb::Error&) {
            ++avisos;
            return respuesta;
        };
    }
};

TEST_F(TotalizadorFinalTest, DebeMinusHaberWithItsLegend) {
    FrmGrillaSuelta f;
    llenar(f, true);
    Variables v{QStringLiteral("Debe,Haber"), QStringLiteral("-"), QStringLiteral("Haber")};
    TotalizadorFinal(f.MsFlexGrid1, v.refs(), QString(), cuenta(2));
    vb::FlexGrid& g = f.MsFlexGrid1;
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(3, 5), QStringLiteral("1100,00"));
    EXPECT_EQ(g.TextMatrix(3, 4), QStringLiteral("Saldo"));
    EXPECT_EQ(g.CellBackColorAt(3, 5), 0xFFFF00u);
    EXPECT_EQ(g.CellBackColorAt(3, 4), 0xFFFF00u);
    EXPECT_EQ(g.CellBackColorAt(3, 1), uint32_t(vb::vbWindowBackground));
    // The defaults stay in the variables.
    EXPECT_EQ(v.gColorTot, 0xFFFF00u);
    EXPECT_EQ(v.gLeyendaTot, QStringLiteral("Saldo"));
    EXPECT_EQ(avisos, 0);

    FrmGrillaSuelta h;
    llenar(h, false);
    Variables w{QStringLiteral("Debe,Haber"), QStringLiteral("-"), QStringLiteral("Haber")};
    TotalizadorFinal(h.MsFlexGrid1, w.refs(), QString(), cuenta(2));
    EXPECT_EQ(h.MsFlexGrid1.TextMatrix(3, 4), QStringLiteral("-1100,00"));  // Haber stands first now
    EXPECT_EQ(h.MsFlexGrid1.TextMatrix(3, 3), QStringLiteral("Saldo"));
}

TEST_F(TotalizadorFinalTest, OperatorsNamesAndDefaults) {
    struct Caso {
        const char* camposSum;
        const char* operacion;
        const char* pCamposTotalizar;
        const char* valor;
    };
    const Caso casos[] = {
        {"Debe,Haber", "%", "", "1500,00"},   // no known operator: the first total
        {"Debe, Haber", "-", "", "1500,00"},  // " Haber" names no column
        {"Debe,Haber", "+", "", "1900,00"},  {"Debe,Haber", "*", "", "600000,00"},
        {"Debe,Haber", "/", "", "3,75"},     {"", "-", "Debe,Haber", "1100,00"},  // the page totals' columns
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.camposSum) + " " + k.operacion);
        FrmGrillaSuelta f;
        llenar(f, true);
        Variables v{QString::fromUtf8(k.camposSum), QString::fromUtf8(k.operacion), QStringLiteral("Haber")};
        TotalizadorFinal(f.MsFlexGrid1, v.refs(), QString::fromUtf8(k.pCamposTotalizar), cuenta(2));
        EXPECT_EQ(f.MsFlexGrid1.TextMatrix(3, 5), QString::fromUtf8(k.valor));
    }

    // Nothing named at all: the "Importe" column (any case); no value column: column 2, the legend left of it.
    FrmGrillaSuelta f;
    f.llenar({{"", "Cuenta", "IMPORTE", "ID"}, {"1", "1101", "10,50", "4"}, {"", "", "10,50", ""}});
    Variables v;
    v.gPintarFila = true;
    TotalizadorFinal(f.MsFlexGrid1, v.refs(), QString(), cuenta(2));
    EXPECT_EQ(v.gColumnaTotalF, QStringLiteral("IMPORTE"));
    EXPECT_EQ(v.gOperacion, QStringLiteral("+"));
    EXPECT_EQ(f.MsFlexGrid1.TextMatrix(3, 2), QStringLiteral("10,50"));
    EXPECT_EQ(f.MsFlexGrid1.TextMatrix(3, 1), QStringLiteral("Saldo"));
    for (int c = 0; c < 4; ++c) EXPECT_EQ(f.MsFlexGrid1.CellBackColorAt(3, c), 0xFFFF00u) << c;
}

TEST_F(TotalizadorFinalTest, FailuresAreReportedStepByStep) {
    // A division by a total of 0: reported; going on keeps the value the cell had.
    FrmGrillaSuelta f;
    llenar(f, true, QStringLiteral("1.500,00"), QStringLiteral("0"));
    Variables v{QStringLiteral("Debe,Haber"), QStringLiteral("/"), QStringLiteral("Haber")};
    TotalizadorFinal(f.MsFlexGrid1, v.refs(), QString(), cuenta(5));
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(f.MsFlexGrid1.TextMatrix(3, 5), QStringLiteral("1500,00"));

    // A value column no header bears: each step that addresses it is reported; leaving stops at the first.
    avisos = 0;
    FrmGrillaSuelta h;
    llenar(h, true);
    Variables w{QStringLiteral("Debe"), QStringLiteral("+"), QStringLiteral("Saldo final")};
    TotalizadorFinal(h.MsFlexGrid1, w.refs(), QString(), cuenta(2));
    EXPECT_EQ(avisos, 1);
    EXPECT_EQ(h.MsFlexGrid1.Rows(), 4);
    EXPECT_EQ(IndexColGrid(QStringLiteral(" haber "), h.MsFlexGrid1), 5);
    EXPECT_EQ(IndexColGrid(QStringLiteral("Saldo final"), h.MsFlexGrid1), 7);
}

}  // namespace
