// The text of a row written back: identifiers in the engine's quotes part by part, one placeholder per value.
#include "platform/ado/Engine.h"

#include <gtest/gtest.h>

using namespace ado::detail;

// Each part of a dotted name is quoted on its own, after its square brackets or outer spaces are
// dropped; a quote inside a part is doubled, so A"B becomes "A""B". An empty name still gives a
// pair of quotes.
TEST(WriteStatementTest, IdentifiersAreQuotedPartByPart) {
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {
        {"CUENTA_D", "\"CUENTA_D\""},
        {"numero asiento", "\"numero asiento\""},
        {" IMPORTE ", "\"IMPORTE\""},
        {"dbo.MV_ASIENTOS", "\"dbo\".\"MV_ASIENTOS\""},
        {"[dbo].[DEBE-HABER]", "\"dbo\".\"DEBE-HABER\""},
        {"[NUMERO ASIENTO]", "\"NUMERO ASIENTO\""},
        {"A\"B", "\"A\"\"B\""},
        {"\"", "\"\"\"\""},
        {"", "\"\""},
        {"Descripción", "\"Descripción\""},
    };
    // Both sides are compared as UTF-8 bytes, so the accented name must be decoded with fromUtf8
    // first.
    for (const auto& c : cases)
        EXPECT_EQ(quoteIdentifier(QString::fromUtf8(c.name), u'"', u'"').toStdString(), c.quoted) << c.name;
}

TEST(WriteStatementTest, AnInsertListsItsColumnsWithOnePlaceholderEach) {
    RowWrite w;
    w.table = QStringLiteral("AUX_SUBDIARIOS");
    w.columns = {QStringLiteral("Usuario"), QStringLiteral("numero asiento"), QStringLiteral("A\"B")};
    // Values pair with columns by position; the null keeps its own placeholder and parameter
    // instead of being written into the text.
    w.values = {vb::Variant(QStringLiteral("ADMIN")), vb::Variant(int32_t(7)), vb::Variant::null()};
    QList<vb::Variant> params;
    EXPECT_EQ(writeStatement(w, u'"', u'"', true, params).toStdString(),
              "INSERT INTO \"AUX_SUBDIARIOS\" (\"Usuario\", \"numero asiento\", \"A\"\"B\") VALUES (?, ?, ?)");
    ASSERT_EQ(params.size(), 3);
    EXPECT_EQ(params[0].stringValue(), "ADMIN");
    EXPECT_EQ(params[1].longValue(), 7);
    EXPECT_TRUE(params[2].isNull());

    // Columns and values are emptied together to stay paired, and params too, so the final check
    // reflects this call alone.
    w.columns.clear();
    w.values.clear();
    params.clear();
    EXPECT_EQ(writeStatement(w, u'"', u'"', true, params).toStdString(), "INSERT INTO \"AUX_SUBDIARIOS\" DEFAULT VALUES");
    EXPECT_TRUE(params.isEmpty());
}
