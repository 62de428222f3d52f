// The spreadsheet export on the demo company's fleet: the workbook written, then read back from its XML parts
// (unzip), with typed numbers, dates and booleans; the operator's cancel; a failure shown and no file left.
#include "TestEnv.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/ExportaPlanilla.h"
#include "platform/vb/Conversions.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

namespace {

const QString kEmpresa =
    QStringLiteral("PROVIDER=SQLOLEDB;Server=(embebido);Database =EMPRESA;UId=EMPRESA;Pwd=EMPRESA;");

// A sheet's cells as the workbook stores them: shared strings resolved, the rest as written.
struct Celda {
    QString tipo;  // "s" text, "b" boolean, "" number (dates are numbers with a date style)
    QString valor;
    bool conEstilo = false;
};
using Hoja = QHash<QString, Celda>;  // "B3" -> cell

QByteArray parte(const QString& archivo, const QString& nombre) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archivo, nombre});
    unzip.waitForFinished(30000);
    return unzip.readAllStandardOutput();
}

QString textoXml(QString t) {
    t.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
    return t.replace("&amp;", "&");
}

Hoja leeHoja(const QString& archivo) {
    QStringList compartidos;
    const QString ss = QString::fromUtf8(parte(archivo, "xl/sharedStrings.xml"));
    static const QRegularExpression si(QStringLiteral("<si><t[^>]*>([^<]*)</t></si>"));
    for (auto m = si.globalMatch(ss); m.hasNext();) compartidos << textoXml(m.next().captured(1));
    Hoja h;
    const QString xml = QString::fromUtf8(parte(archivo, "xl/worksheets/sheet1.xml"));
    static const QRegularExpression c(QStringLiteral("<c r=\"([A-Z]+[0-9]+)\"([^>]*?)(?:/>|>(?:<v>([^<]*)</v>)?</c>)"));
    for (auto m = c.globalMatch(xml); m.hasNext();) {
        const auto x = m.next();
        Celda celda;
        const QString atributos = x.captured(2);
        static const QRegularExpression t(QStringLiteral("t=\"(\\w+)\""));
        celda.tipo = t.match(atributos).captured(1);
        celda.conEstilo = atributos.contains(QStringLiteral(" s=\""));
        celda.valor = celda.tipo == QLatin1String("s") ? compartidos.value(x.captured(3).toInt()) : x.captured(3);
        h.insert(x.captured(1), celda);
    }
    return h;
}

QString columna(int i) { return QString(QChar('A' + i)); }

class ExportaPlanillaTest : public UnidariosTest {
protected:
    int filasUnidarios() {
        ado::Connection cn;
        cn.Open(kEmpresa);
        return vb::CLng(cn.Execute("SELECT COUNT(*) FROM MA_UNIDARIOS").Fields(0).Value());
    }
};

TEST_F(ExportaPlanillaTest, WritesTheWholeTableWithTitleHeadersAndTypedCells) {
    const int filas = filasUnidarios();
    ASSERT_GT(filas, 10);
    const QString archivo = tempFile("flota \"2026\" d'Ana.xlsx");
    op.file(archivo);
    op.answer(ui::vbOK, "Se exportaron " + QString::number(filas) + " filas");
    ASSERT_TRUE(gExportaPlanilla().ExportaConsulta("MA_UNIDARIOS", kEmpresa, "Reporte Actualización de Unidarios"));
    EXPECT_EQ(op.pending(), 0);
    ASSERT_TRUE(QFile::exists(archivo));

    const Hoja h = leeHoja(archivo);
    EXPECT_EQ(h.value("A1").valor, "Reporte Actualización de Unidarios");
    QHash<QString, QString> col;  // header -> column letter
    for (int i = 0; i < 26 && h.contains(columna(i) + "2"); ++i)
        col.insert(h.value(columna(i) + "2").valor, columna(i));
    ASSERT_TRUE(col.contains("PATENTE") && col.contains("ANIO") && col.contains("VTO_C_VERDE") &&
                col.contains("DISPONIBLE") && col.contains("CAP_M3"));

    int datos = 0, fila = 0;
    for (int r = 3; h.contains(col["PATENTE"] + QString::number(r)); ++r, ++datos)
        if (h.value(col["PATENTE"] + QString::number(r)).valor.trimmed() == "JHU604") fila = r;
    EXPECT_EQ(datos, filas);
    ASSERT_GT(fila, 0);
    const auto en = [&](const QString& titulo) { return h.value(col[titulo] + QString::number(fila)); };
    EXPECT_EQ(en("PATENTE").tipo, "s");
    EXPECT_EQ(en("MODELO").valor, "Mercedes-Benz 1620");
    EXPECT_EQ(en("ANIO").tipo, "");
    EXPECT_EQ(en("ANIO").valor, "2010");
    EXPECT_EQ(en("CAP_M3").valor.toDouble(), 40.0);
    EXPECT_EQ(en("DISPONIBLE").tipo, "b");
    EXPECT_EQ(en("DISPONIBLE").valor, "1");
    // A date is the spreadsheet's day number, shown through a date style.
    EXPECT_EQ(en("VTO_C_VERDE").tipo, "");
    EXPECT_TRUE(en("VTO_C_VERDE").conEstilo);
    EXPECT_EQ(en("VTO_C_VERDE").valor.toDouble(), double(QDate(1899, 12, 30).daysTo(QDate(2027, 3, 26))));
    // Null cells are left out.
    EXPECT_FALSE(h.contains(col["SEMI_ASOCIADO"] + QString::number(fila)));

    // Written again over the same name: replaced whole.
    op.file(archivo);
    op.answer(ui::vbOK, "Se exportaron");
    EXPECT_TRUE(gExportaPlanilla().ExportaConsulta("MA_UNIDARIOS", kEmpresa, "Otra vez"));
    EXPECT_EQ(leeHoja(archivo).value("A1").valor, "Otra vez");
}

TEST_F(ExportaPlanillaTest, CancelAndFailuresWriteNothingAndFailuresAreShown) {
    // Cancelled: no message, no file.
    op.file(QString());
    EXPECT_FALSE(gExportaPlanilla().ExportaConsulta("MA_UNIDARIOS", kEmpresa, "Flota"));
    EXPECT_EQ(op.prompts().size(), 1);

    // The table name is a name, never statement text; an unknown table is a failure shown to the operator.
    const QString archivo = tempFile("falla.xlsx");
    for (const QString& tabla :
         {QStringLiteral("NO_EXISTE"), QStringLiteral("MA_UNIDARIOS; DELETE FROM MA_UNIDARIOS")}) {
        op.file(archivo);
        op.answer(ui::vbOK, "No se pudo exportar la planilla");
        EXPECT_FALSE(gExportaPlanilla().ExportaConsulta(tabla, kEmpresa, "Flota"));
        EXPECT_EQ(op.pending(), 0);
        EXPECT_FALSE(QFile::exists(archivo));
    }
    EXPECT_GT(filasUnidarios(), 10);

    // A folder that cannot be written.
    op.file(tempFile("no/existe/flota.xlsx"));
    op.answer(ui::vbOK, "No se pudo exportar la planilla");
    EXPECT_FALSE(gExportaPlanilla().ExportaConsulta("MA_UNIDARIOS", kEmpresa, "Flota"));
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

}  // namespace
