// The kitchen-printer file and its lookup: which record of Comanderas.cfg serves this workstation.
#include "ComanderaTest.h"
#include "TestEnv.h"

#include "platform/suite/UtilTextos.h"
#include "ticketprinter/ConfigComandera.h"

#include <QFileInfo>

namespace {

// Each test starts in a fresh program folder, so the Comanderas.cfg it reads is the one it wrote
// itself.
class ConfigComanderaTest : public UnidariosTest {};

Registro conNombre(const QString& nombre, const QString& estacion = EstacionLocal()) {
    Registro r;
    r.Nombre = nombre;
    r.Estacion = estacion;
    return r;
}

TEST_F(ConfigComanderaTest, TheFirstUsableRecordOfThisWorkstationWins) {
    const QByteArray cocina = RegistroComandera(conNombre("COCINA"));
    const QByteArray barra = RegistroComandera(conNombre("BARRA"));
    const QByteArray sinNombre = RegistroComandera(conNombre(""));
    const QByteArray ajena = RegistroComandera(conNombre("BARRA", "OTRA-PC|cajero"));
    Registro mayusculas = conNombre("Barra");
    mayusculas.Estacion = EstacionLocal().toUpper();
    Registro conBlancos = conNombre("BARRA");
    // The bytes no field text covers become blanks instead of NULs, so the name arrives as BARRA
    // followed by 145 blanks and unset flags are blanks too.
    conBlancos.Relleno = ' ';
    // A fixed pattern (11, 48, 85...) that repeats identically in each run. At 2000 bytes it is
    // long enough for two whole records of 910, so the file is refused for its content and not for
    // its length.
    QByteArray extranjero(2000, '\0');
    for (int i = 0; i < extranjero.size(); ++i) extranjero[i] = char((i * 37 + 11) % 256);
    struct Caso {
        const char* nombre;
        QByteArray archivo;
        const char* pedido;
        const char* encontrada;  // nullptr: none
    };
    // Half a record is 455 bytes, which already covers the station (0 to 253), the name (254 to
    // 403) and the port. A reader that accepted the fragment would therefore find BARRA.
    for (const Caso& c : std::vector<Caso>{
             {"one and a half records", cocina + barra.left(455), "", "COCINA"},
             {"the half record is never read", cocina + barra.left(455), "BARRA", nullptr},
             {"a record without a name is skipped", sinNombre + barra, "", "BARRA"},
             {"station and name ignore case", RegistroComandera(mayusculas), "bARRA", "Barra"},
             {"two printers, any", cocina + barra, "", "COCINA"},
             {"two printers, the second by name", cocina + barra, "barra", "BARRA"},
             {"another workstation's printer", ajena + cocina, "BARRA", nullptr},
             {"fields filled with blanks", RegistroComandera(conBlancos), "BARRA", "BARRA"},
             {"a foreign file", extranjero, "", nullptr},
         }) {
        SCOPED_TRACE(c.nombre);
        EscribeComanderas(c.archivo);
        EXPECT_EQ(ExisteComandera(QString::fromLatin1(c.pedido)), c.encontrada != nullptr);
        // ComanderaActual() is looked at only after a successful search, because it gives the
        // record that search found.
        if (c.encontrada) EXPECT_EQ(TextoCampo(ComanderaActual().Nombre), QString::fromLatin1(c.encontrada));
    }
}

TEST_F(ConfigComanderaTest, AMissingFileIsCreatedEmptyAndAnswersNo) {
    const QString ruta = vb::App::path() + QStringLiteral("/Comanderas.cfg");
    ASSERT_FALSE(QFileInfo::exists(ruta));
    // The first call meets no file and creates it; the last one below searches the empty file left
    // behind.
    EXPECT_FALSE(ExisteComandera(QString()));
    EXPECT_TRUE(QFileInfo::exists(ruta));
    EXPECT_EQ(QFileInfo(ruta).size(), 0);
    EXPECT_FALSE(ExisteComandera(QStringLiteral("COCINA")));
}

TEST_F(ConfigComanderaTest, TheRecordsFieldsAndFlags) {
    Registro r;
    r.Puerto = QStringLiteral("com12");
    r.Encabezado1 = QStringLiteral("Parrilla Don Tomás");
    r.ConEncabezado1 = r.ConPie = r.DosLineas = true;
    QByteArray bytes = RegistroComandera(r);
    // Offset 713 is the ConComprobante flag, which r leaves unset, so only this byte can make
    // ImprimeComprobante true below.
    bytes[713] = 's';  // a lower-case flag says yes as well
    const ConfigComandera c = ConfigComandera::Lee(bytes);
    // The raw fields keep their full width, filler included; TextoCampo gives the text without it.
    EXPECT_EQ(c.Estacion.size(), 254);
    EXPECT_EQ(TextoCampo(c.Puerto), "com12");
    EXPECT_EQ(TextoCampo(c.Encabezado1), "Parrilla Don Tomás");
    EXPECT_EQ(c.Pie.size(), 150);
    EXPECT_TRUE(Marcado(c.ImprimeEncabezado1));
    EXPECT_TRUE(Marcado(c.ImprimeComprobante));
    EXPECT_TRUE(Marcado(c.ImprimePie));
    EXPECT_TRUE(Marcado(c.DosLineasPorItem));
    EXPECT_FALSE(Marcado(c.ImprimeEncabezado2));
    EXPECT_FALSE(Marcado(c.ImprimeCliente));
    // Both NULs go, the inner one as well as the last, and so do the blanks after the C.
    EXPECT_EQ(suite::gUtilTextos().QuitaNulos(QStringLiteral("AB") + QChar(0) + QStringLiteral("C  ") + QChar(0)), "ABC");
}

}  // namespace
