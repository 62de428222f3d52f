#include "BaseDemoTest.h"

#include "data/OrigenReportes.h"

// Reports read through gDB, so a non-administrator's report sees the restricted view, not the table.
class OrigenReportesTest : public BaseDemoTest {};

TEST_F(OrigenReportesTest, NonAdministratorReportsReadTheRestrictedView) {
    ejecuta("DROP VIEW dbo.SS_MA_CUENTAS");
    ejecuta("CREATE VIEW dbo.SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE CODIGO LIKE '1%'");
    const int todas = cuenta("SELECT COUNT(*) FROM MA_CUENTAS");
    const int visibles = cuenta("SELECT COUNT(*) FROM SS_MA_CUENTAS");
    ASSERT_LT(visibles, todas);
    ASSERT_GT(visibles, 0);

    InstalaOrigenReportes();
    const QString sql = "SELECT t0.CODIGO FROM MA_CUENTAS t0 ORDER BY t0.CODIGO";
    gDB().gEsAdmin = true;
    EXPECT_EQ(report::dataSource().select(sql).size(), todas);
    gDB().gEsAdmin = false;
    const QList<report::Row> filas = report::dataSource().select(sql);
    ASSERT_EQ(filas.size(), visibles);
    for (const report::Row& f : filas) EXPECT_TRUE(f[0].stringValue().startsWith('1'));

    // A refused statement reaches the caller as an error, with no dialog of the data layer.
    EXPECT_THROW(report::dataSource().select("SELECT x FROM NO_EXISTE t0"), vb::Error);
}
