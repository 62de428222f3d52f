// SQL literals, ADO type families and object-name helpers of DB_Dll.
#include "data/DB_Dll.h"

#include "platform/vb/Error.h"

#include <gtest/gtest.h>

namespace {

// One conversion: the name is a label printed when the check fails, and tipo is the mark that
// selects the kind of literal.
struct CasoLiteral {
    const char* nombre;
    vb::Variant valor;
    QString tipo;
    QString esperado;
};

// Both conversion functions must give the same literal for every case. Under "'" a text is quoted
// with its apostrophes doubled; under "@" the point groups thousands and the comma marks decimals,
// so "1.500" is 1500; with an empty mark the text passes unchanged. Four decimals are kept by
// rounding, so 0,123456 becomes 0.1235. A null is 0 as a number but NULL otherwise, and a text
// that is no number also becomes 0, so it cannot carry SQL into a numeric place.
TEST(LiteralesSQLTest, SQLValueByKind) {
    DB_Dll db;
    const QList<CasoLiteral> casos = {
        {"texto", vb::Variant("ABC"), "'", "'ABC'"},
        {"apostrofo doblado", vb::Variant("D'Angelo"), "'", "'D''Angelo'"},
        {"apostrofos quitados antes: mismo resultado", vb::Variant("DAngelo"), "'", "'DAngelo'"},
        {"texto vacio", vb::Variant(""), "'", "''"},
        {"Null entre apostrofos", vb::Variant::null(), "'", "NULL"},
        {"Null numerico", vb::Variant::null(), "@", "0"},
        {"Null sin comillas", vb::Variant::null(), "", "NULL"},
        {"numero regional", vb::Variant("1.234,56"), "@", "1234.56"},
        {"numero con coma", vb::Variant("12,5"), "@", "12.5"},
        {"el punto separa miles", vb::Variant("1.500"), "@", "1500"},
        {"negativo", vb::Variant("-3,25"), "@", "-3.25"},
        {"doble", vb::Variant(7.125), "@", "7.125"},
        {"entero", vb::Variant(int32_t(42)), "@", "42"},
        {"a lo sumo cuatro decimales", vb::Variant("0,123456"), "@", "0.1235"},
        {"texto que no es numero", vb::Variant("1; DROP TABLE X"), "@", "0"},
        {"otro tipo sin comillas", vb::Variant("GETDATE()"), "", "GETDATE()"},
        {"fecha sin ambiguedad", vb::Variant(QDate(2024, 2, 3)), "'", "'20240203'"},
        {"fecha y hora", vb::Variant(QDateTime(QDate(2024, 12, 31), QTime(23, 5, 9))), "'", "'20241231 23:05:09'"},
    };
    for (const CasoLiteral& c : casos) {
        EXPECT_EQ(db.SQLValue(c.valor, c.tipo).stringValue(), c.esperado) << c.nombre;
        EXPECT_EQ(db.SQLValue2(c.valor, c.tipo).stringValue(), c.esperado) << c.nombre;
    }
    EXPECT_EQ(db.SQLValue(vb::Variant("ABC")).stringValue(), "'ABC'") << "texto por omision";
}

// A code belongs to one family at most: currency is not counted as numeric, and 205 is in none.
// The quote mark follows from the family, being an apostrophe for dates and texts and empty for
// the rest.
TEST(LiteralesSQLTest, TypeFamilies) {
    DB_Dll db;
    struct Caso {
        int codigo;
        bool fecha, texto, numero, moneda, booleano;
    };
    const QList<Caso> casos = {
        {135, true, false, false, false, false}, {7, true, false, false, false, false},
        {203, false, true, false, false, false}, {200, false, true, false, false, false},
        {131, false, false, true, false, false}, {14, false, false, true, false, false},
        {3, false, false, true, false, false},   {6, false, false, false, true, false},
        {11, false, false, false, false, true},  {205, false, false, false, false, false},
    };
    for (const Caso& c : casos) {
        const vb::Variant t(int32_t(c.codigo));
        EXPECT_EQ(db.adodate(t), c.fecha) << c.codigo;
        EXPECT_EQ(db.ADOText(t), c.texto) << c.codigo;
        EXPECT_EQ(db.ADONumeric(t), c.numero) << c.codigo;
        EXPECT_EQ(db.ADOCurrency(t), c.moneda) << c.codigo;
        EXPECT_EQ(db.ADOBoolean(t), c.booleano) << c.codigo;
        EXPECT_EQ(db.ADOComilla(t), c.fecha || c.texto ? "'" : "") << c.codigo;
    }
    EXPECT_TRUE(db.ADOText(vb::Variant("202"))) << "a text holding the code";
}

// Several of these helpers write to their argument as well as returning a value, so the variable
// is checked after the call. With one dot stSTF leaves it alone; with two it drops the first part.
TEST(LiteralesSQLTest, ObjectNames) {
    DB_Dll db;
    QString nombre = "dbo.Tabla";
    EXPECT_EQ(db.stSTF(nombre, 0), "dbo");
    EXPECT_EQ(db.stSTF(nombre, 1), "Tabla");
    EXPECT_EQ(nombre, "dbo.Tabla");
    nombre = "srv.dbo.Tabla";
    EXPECT_EQ(db.stSTF(nombre, 0), "dbo.Tabla");
    EXPECT_EQ(nombre, "dbo.Tabla") << "two dots: the caller's name loses its owner";
    nombre = "Tabla";
    EXPECT_EQ(db.stSTF(nombre, 1), "Tabla");

    QString conDueno = "dbo.MA_CUENTAS";
    EXPECT_EQ(db.StripOwner(conDueno), "MA_CUENTAS");
    EXPECT_EQ(conDueno, "MA_CUENTAS");

    EXPECT_EQ(db.AddBrackets("Numero Asiento"), "[Numero Asiento]");
    EXPECT_EQ(db.AddBrackets("[Numero Asiento]"), "[Numero Asiento]");
    EXPECT_EQ(db.AddBrackets("CUENTA"), "CUENTA");

    // The character before the arrow is dropped along with it, normally a blank. So "x->y" gives
    // an empty name, and "->y", with nothing before the arrow, raises an error.
    EXPECT_EQ(db.StripConnect("MA_CUENTAS ->Contable"), "MA_CUENTAS");
    EXPECT_EQ(db.StripConnect("MA_CUENTAS"), "MA_CUENTAS");
    EXPECT_EQ(db.StripConnect("x->y"), "");
    EXPECT_THROW(db.StripConnect("->y"), vb::Error);

    EXPECT_EQ(db.StripBrackets("[Numero Asiento]"), "Numero Asiento");
    EXPECT_EQ(db.StripBrackets("CUENTA"), "CUENTA");
    // Removing a pair of brackets needs two characters, and this text has one.
    EXPECT_THROW(db.StripBrackets("["), vb::Error);

    EXPECT_EQ(db.StripFileName("C:\\Datos\\Empresa.mdb"), "C:\\Datos");
    EXPECT_EQ(db.StripFileName("/home/op/empresa.db"), "/home/op");
    EXPECT_EQ(db.StripFileName("Empresa.mdb"), "");
    // The separator is not kept, so a file in the root gives the same empty result as a name with
    // no folder.
    EXPECT_EQ(db.StripFileName("\\Empresa.mdb"), "");

    EXPECT_EQ(db.pJETOLEDB40(), "Microsoft.Jet.OLEDB.4.0");
    EXPECT_EQ(db.pJETOLEDB35(), "Microsoft.Jet.OLEDB.3.51");
    EXPECT_EQ(db.pSQLOLEDB(), "SQLOLEDB");
}

}  // namespace
