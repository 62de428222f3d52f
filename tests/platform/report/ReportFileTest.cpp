// Reading report files: the format, its mistakes, files from elsewhere, and where a report key is found.
#include "TestEnv.h"

#include "ReportTesting.h"

#include "platform/report/ReportData.h"
#include "platform/report/ReportFile.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>

using namespace report;
using namespace report::testing;

namespace {

// A failed ASSERT_TRUE leaves only this helper, so the calling test goes on with the failure
// recorded. The QFile closes, and so flushes, when the function returns, which is why callers can
// load the file straight afterwards.
void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

using ReportFileTest = UnidariosTest;

TEST_F(ReportFileTest, ReadsTablesGroupsSectionsAndTheSelectTheyMake) {
    const ReportDefinition def = loadReportFile(kFixtures + "/movimientos.rpt");
    EXPECT_EQ(def.name, "Movimientos");
    EXPECT_EQ(def.pageSize, QSizeF(210, 297));
    ASSERT_EQ(def.tables.size(), 2);
    EXPECT_EQ(def.tables[1].alias, "CTA");
    EXPECT_EQ(def.formulaDefaults.value("empresa"), "Sin empresa");
    ASSERT_TRUE(def.section(Section::GroupFooter, 1));
    EXPECT_EQ(def.section(Section::Detail)->elements.size(), 4);

    // The two fields name their tables in different ways: one by the table's name in other letter
    // case, the other by the alias CTA. columnSql turns them into t0.[TC] and t1.[CODIGO],
    // numbered by the table's position in the definition.
    const auto sel = SelectionFormula::parse("{rpt_movimientos.TC} = 'FC' AND {CTA.CODIGO} <> 'x'");
    const QString where =
        sel.toSql([&](const FieldRef& f) { return columnSql(def, f, QStringLiteral("La fórmula de selección")); });
    // The flag beside the sort field means descending. ORDER BY opens with t0.[TC], which is not
    // among the sort fields passed here: it comes from the definition and goes ahead of the
    // caller's own sort.
    EXPECT_EQ(buildSelect(def, where, {{{"RPT_MOVIMIENTOS", "NUMERO"}, true}}),
              "SELECT t0.[TC], t0.[NUMERO], t0.[DETALLE], t1.[DESCRIPCION], t0.[IMPORTE], t0.[ID] "
              "FROM RPT_MOVIMIENTOS t0 LEFT JOIN RPT_CUENTAS t1 ON t0.[CUENTA] = t1.[CODIGO] "
              "WHERE (t0.[TC] = 'FC' AND t1.[CODIGO] <> 'x') ORDER BY t0.[TC], t0.[NUMERO] DESC");
    // The last argument is the subject of the error message, so one function can report a bad
    // field for whichever text named it.
    const vb::Error e = errorOf([&] { columnSql(def, {"V_MV_CPTE", "TC"}, "La fórmula de selección"); });
    EXPECT_EQ(e.description,
              "La fórmula de selección nombra el campo {V_MV_CPTE.TC}, pero el informe «Movimientos» no usa la tabla "
              "V_MV_CPTE");
}

TEST_F(ReportFileTest, MistakesNameTheFileAndTheLine) {
    struct Case {
        QString text, message;
    };
    const Case cases[] = {
        {"hola\n", "no es un informe de este sistema (debe empezar con la línea «report»)"},
        {"report X\nsection detail 5\nbarcode 0 0 1 1\n", "línea 3: instrucción desconocida «barcode»"},
        {"report X\ntable T\nsection detail 5\ntext 0 0 10 5 \"{U.F}\"\n",
         "línea 4: el campo {U.F} nombra una tabla que el informe no declara"},
        {"report X\ntable T\nsection groupheader 1 5\n", "línea 3: la sección de grupo 1 no tiene su línea «group»"},
        {"report X\npage A3\n", "línea 2: tamaño de página desconocido «A3»"},
        {"report X\ntable T\ntable U\n", "línea 3: la tabla «U» necesita un enlace («link») con una tabla anterior"},
        {"report X\ntable T;DROP\n", "línea 2: nombre de tabla no válido «T;DROP»"},
        {"report X\nsection detail 5\ntext 0 0 10 5 sin_comillas\n", "línea 3: el texto va entre comillas"},
        {"report X\nsection detail 5\ntext 0 0 10 5 \"{PaginaX}\"\n", "línea 3: marcador desconocido «{PaginaX}»"},
        {"report X\nsection detail 5\nsection detail 6\n", "línea 3: la sección «detail» está repetida"},
        {"report X\ntable T\nsection detail 5\ntext 0 0 10 5 \"{Sum(T.A, T.B = D)}\"\n",
         "línea 4: condición no válida en «{Sum(T.A, T.B = D)}» (se espera Tabla.Campo = 'texto')"},
        {"report X\ntable T\nsection detail 5\ntext 0 0 10 5 \"{Sum(T.A, U.B = 'D')}\"\n",
         "línea 4: el campo {U.B} nombra una tabla que el informe no declara"},
        {"report X\nsection detail 5\nsubreport 0 0 1 1 ../otro\n",
         "línea 3: nombre de subinforme no válido «../otro»"},
    };
    // parseReport takes the text itself, and "x.rpt" serves as the name in the message, so no file
    // is written. Only the start and end of the message are checked.
    for (const Case& c : cases) {
        const vb::Error e = errorOf([&] { parseReport(c.text, "x.rpt"); });
        EXPECT_EQ(e.number, 321) << c.text.toStdString();
        EXPECT_TRUE(e.description.startsWith("Informe «x.rpt»")) << e.what();
        EXPECT_TRUE(e.description.endsWith(c.message)) << e.what();
    }
}

TEST_F(ReportFileTest, ForeignBinaryOrUnreadableFilesAreRefusedWithTheirReason) {
    const QString foreign = tempFile("Asientos.rpt");
    // A file opening with these eight bytes is reported as another program's and the operator is
    // told to make it again. The next case, which opens like a report, gets the shorter message.
    write(foreign, QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(600, '\0'));
    vb::Error e = errorOf([&] { loadReportFile(foreign); });
    EXPECT_EQ(e.number, 321);
    EXPECT_EQ(e.description, "El informe «" + foreign +
                                 "» es un archivo binario de otro programa y no se puede usar: hay que rehacerlo en el "
                                 "formato de informes de texto de este sistema");

    const QString binary = tempFile("raro.rpt");
    // The length is given because the bytes hold a NUL: 9 for the first line plus the 2 control
    // bytes. Without it QByteArray would stop at the NUL and the file would hold only a
    // well-formed first line.
    write(binary, QByteArray("report X\n\0\x01", 11));
    e = errorOf([&] { loadReportFile(binary); });
    EXPECT_EQ(e.number, 321);
    EXPECT_EQ(e.description, "El archivo «" + binary + "» no es un informe de este sistema");

    // A missing file keeps Visual Basic's own number, 53 (file not found), and one that cannot be
    // opened gets 75 (path/file access error), so callers can tell both from a bad format, 321.
    e = errorOf([&] { loadReportFile(tempFile("no_existe.rpt")); });
    EXPECT_EQ(e.number, 53);

    const QString locked = tempFile("cerrado.rpt");
    write(locked, "report X\n");
    QFile(locked).setPermissions(QFileDevice::WriteOwner);
    if (!QFile(locked).open(QIODevice::ReadOnly)) {  // root reads anything
        e = errorOf([&] { loadReportFile(locked); });
        EXPECT_EQ(e.number, 75);
        EXPECT_TRUE(e.description.startsWith("No se puede leer el informe")) << e.what();
    }
}

TEST_F(ReportFileTest, KeysAndPathsAreFoundWithoutRegardToCase) {
    const QString folder = tempFile("informes");
    // mkpath creates both levels at once. It has to come before the writes, since QFile does not
    // create folders.
    QDir().mkpath(folder + "/sub");
    write(folder + "/Asientos_80mm.rpt", "report A\n");
    write(folder + "/sub/FC-A.RPT", "report F\n");
    // The result carries the name as spelled on disk, not as the key spelled it, because the path
    // must open on a file system that tells case apart. The extension may be left out of the key.
    EXPECT_EQ(resolveReportFile("asientos_80MM", folder), folder + "/Asientos_80mm.rpt");
    EXPECT_EQ(resolveReportFile("ASIENTOS_80mm.rpt", folder), folder + "/Asientos_80mm.rpt");
    // A full path is used as it is, so the folder argument does not matter, and backslashes count
    // as separators.
    EXPECT_EQ(resolveReportFile(folder + "\\sub\\fc-a.rpt", "/otra"), folder + "/sub/FC-A.RPT");
    EXPECT_EQ(resolveReportFile("sub/FC-A", folder), folder + "/sub/FC-A.RPT");
    // A key has to match the whole base name: "Asientos" is only the beginning of "Asientos_80mm".
    // Not finding a file gives an empty text, not an error.
    EXPECT_EQ(resolveReportFile("Asientos", folder), "");
    EXPECT_EQ(resolveReportFile("", folder), "");
}
