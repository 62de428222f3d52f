// The voucher-type catalogue: how a type is looked up, and the rules that differ between close types.
#include "numbering/TiposComprobante.h"

#include <gtest/gtest.h>

#include <QSet>

TEST(TiposComprobanteTest, LookupComparesAsAsked) {
    struct Caso {
        const char* tc;
        ComparaTipo compara;
        const char* codigo;  // "" when not found
    };
    const Caso casos[] = {
        {" fc ", ComparaTipo::Recortado, "FC"}, {"autot", ComparaTipo::Recortado, "AutOt"},
        {"  CB", ComparaTipo::Recortado, "CB"}, {"fcc", ComparaTipo::SinRecortar, "FCC"},
        {" FCC", ComparaTipo::SinRecortar, ""}, {"PG", ComparaTipo::Exacto, "PG"},
        {"pg", ComparaTipo::Exacto, ""},        {"PG ", ComparaTipo::Exacto, ""},
        {"XX", ComparaTipo::Recortado, ""},     {"", ComparaTipo::Recortado, ""},
    };
    for (const Caso& c : casos) {
        const TipoComprobante& t = TipoDe(QString::fromLatin1(c.tc), c.compara);
        EXPECT_STREQ(t.Codigo, c.codigo) << c.tc;
        EXPECT_EQ(t.Conocido(), *c.codigo != '\0') << c.tc;
    }
    // An unknown type has no trait and looks for its payments in a "CBCT" receipt.
    const TipoComprobante& nada = TipoDe(QStringLiteral("XX"));
    EXPECT_EQ(nada.Familia, FamiliaTipo::Ninguna);
    EXPECT_EQ(nada.Rasgos, 0u);
    EXPECT_STREQ(nada.Recibo, "CBCT");
}

TEST(TiposComprobanteTest, EveryCodeIsListedOnce) {
    // A second row of a code would never be read: the first one answers.
    QSet<QString> vistos;
    for (const TipoComprobante& t : CatalogoTipos()) {
        const QString codigo = QString::fromLatin1(t.Codigo).toUpper();
        EXPECT_FALSE(vistos.contains(codigo)) << t.Codigo;
        vistos.insert(codigo);
    }
}

TEST(TiposComprobanteTest, CloseTypesKeepTheirOwnRules) {
    struct Caso {
        const char* tc;
        RasgoTipo r;
        bool tiene;
    };
    const Caso casos[] = {
        // The purchase subreports: a single chosen file of "NCCP" prints without them.
        {"NCCP", rasgo::SubreportesCompra, true},
        {"NCCP", rasgo::SubreportesCompraUnica, false},
        {"FCC", rasgo::SubreportesCompraUnica, true},
        {"LQCO", rasgo::SubreportesCompra, false},
        // The SUSS certificate prints its key on every copy, not on a single chosen file.
        {"RETSUSS", rasgo::ImprimeClave, true},
        {"RETSUSS", rasgo::ImprimeClaveUnica, false},
        {"RETIVA", rasgo::ImprimeClaveUnica, true},
        {"STK5CLIENTE", rasgo::Retencion, false},
        // A current-account receipt does not turn credit lines negative.
        {"CB", rasgo::HaberNegativo, true},
        {"CBCT", rasgo::HaberNegativo, false},
        // The proforma payment is neither company data of a unit nor a subreport payment.
        {"PGFP", rasgo::DatosDeUnidad, false},
        {"PGFP", rasgo::PagoConSubreporte, false},
        {"PG", rasgo::PagoConSubreporte, true},
        {"EEFC", rasgo::DatosDeUnidad, false},
        {"FCE", rasgo::ConCAE, false},
        {"PEC", rasgo::DestinoImpresora, true},
        {"PECO", rasgo::DestinoImpresora, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TipoTiene(QString::fromLatin1(c.tc), c.r), c.tiene) << c.tc << " " << c.r;

    EXPECT_STREQ(TipoDe(QStringLiteral("EEND")).Equivalente, "ND");
    EXPECT_STREQ(TipoDe(QStringLiteral("PEC")).Ajustes, "PE");
    EXPECT_STREQ(TipoDe(QStringLiteral("PECO")).Ajustes, "");
    EXPECT_STREQ(TipoDe(QStringLiteral("FP")).Recibo, "CBFP");
    EXPECT_TRUE(EsFamilia(QStringLiteral("OPG"), FamiliaTipo::Pago));
    EXPECT_FALSE(EsFamilia(QStringLiteral("OP"), FamiliaTipo::Pago));
}
