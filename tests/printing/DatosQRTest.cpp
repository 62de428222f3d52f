// The QR and logo row of a staged voucher: the fixed-digit numbers and paths it is built from, and the stored
// images checked where a user meets them (the QR decoded by zbarimg, the images byte for byte).
#include "ImpresionTest.h"

#include "data/Configuracion.h"
#include "platform/vb/App.h"
#include "platform/vb/Regional.h"
#include "printing/DatosQR.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/QrGenerator.h"

#include <QProcess>

namespace {

// Regional settings with a decimal point and a thousands comma; the other fields keep their
// defaults.
vb::Regional conPunto() {
    vb::Regional r;
    r.decimalSeparator = u'.';
    r.thousandsSeparator = u',';
    return r;
}

// A file that cannot be opened reads as an empty array, the same as an empty file.
QByteArray Lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// Stages vouchers and reads back the row kept in AUX_MV_CPTEQR. A test first writes the voucher
// with factura, then runs stage, and only then looks at the columns through blob or decodifica.
// Settings that change the outcome have to be saved before stage, which is when they take effect.
class DatosQRTest : public ImpresionTest {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        // The CUIT is stored with a hyphen and a slash, while the QR carries its digits alone:
        // 30712345678.
        GrabaCfg(QStringLiteral("CUIT"), QStringLiteral("30-71234567/8"));
    }
    // An electronic invoice of a date, amount and currency, with its authorisation.
    static void factura(const QString& id, const QString& fecha, const QString& importe, const QString& moneda) {
        comprobante("FC", id);
        // The UPDATE changes only a row that exists, so comprobante has to come first. The amount
        // goes in without quotes and must be written with a decimal point whatever the regional
        // settings.
        ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET FECHA = '%1', IMPORTE = %2, MONEDA = '%3', "
                               "DOCUMENTONUMERO = '20-12345678-3' WHERE IDCOMPROBANTE = '%4'")
                    .arg(fecha, importe, moneda, id));
        // The type is stored here padded to four characters, while stage passes it as plain "FC".
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('  FC', '%1', "
                               "'74123456789012')")
                    .arg(id));
    }
    static void stage(const QString& id, const QString& estacion = QString()) {
        QString tc = QStringLiteral("FC");
        const ContextoImpresion ctx = ContextoImpresion::DelPuesto();
        // The 13 characters of the id are cut into branch, number and letter: "000100000010A"
        // gives "0001", "00000010" and "A".
        GeneraAuxiliarComprobantes(estacion.isEmpty() ? ctx : ctx.ConEstacion(estacion), tc, id.mid(0, 4), id.mid(4, 8),
                                   id.mid(12, 1), "0", 3, "", "", "", "", {}, {}, "");
    }
    static QByteArray blob(const QString& columna, const QString& id) {
        // A value that is not bytes, such as a null column, gives an empty array, which is how the
        // tests recognise an image that was not stored.
        const vb::Variant v = valor(QStringLiteral("SELECT %1 FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = '%2'").arg(columna, id));
        return v.isBytes() ? v.bytesValue() : QByteArray();
    }
    // What zbarimg reads from the stored QR image.
    QString decodifica(const QString& id) {
        const QString png = tempFile(QStringLiteral("qr-%1.png").arg(id));
        // zbarimg reads from a file, so the stored bytes are written out first.
        escribe(png, blob(QStringLiteral("QR_AFIP"), id));
        QProcess zbar;
        // With --raw the output is the content alone, without the kind of code before it; the line
        // break at its end is trimmed below.
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), png});
        EXPECT_TRUE(zbar.waitForFinished(30000));
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }
    static QString esperado(const char* json) {
        // The base64 covers the exact bytes of the JSON, so the order of the keys, the spacing and
        // the way numbers are written all count: 1500.5 and 1500.50 would not match.
        return QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=") + QString::fromLatin1(QByteArray(json).toBase64());
    }
};

TEST_F(DatosQRTest, FixedDigitNumbersUnderEitherSeparator) {
    const struct {
        const char* valor;  // "," for the decimal separator
        // The least digits before the separator and the exact digits after it. "1234,5" with 13
        // and 2 gives 0000000001234 followed by 50; a minus sign is added on top of that width.
        int enteros, decimales;
        const char* fijo;
    } casos[] = {
        {"1234,5", 13, 2, "000000000123450"},
        {"12,3456789", 13, 6, "0000000000012345678"},
        {"7", 13, 2, "000000000000700"},
        {"-12,5", 4, 2, "-001250"},
        {"123456", 4, 0, "123456"},  // the integer part is never cut
        {"5", 0, 0, "5"},
        {"0,999", 3, 2, "00099"},  // cut, not rounded
        {"", 3, 2, "00000"},
    };
    for (const vb::Regional& r : {vb::Regional::argentina(), conPunto()}) {
        const vb::Regional::Scope scope(r);
        for (const auto& c : casos) {
            // The table is written with commas, and each pass puts in the separator of its own
            // settings, so both must give the same digits.
            const QString valor = QString::fromLatin1(c.valor).replace(QLatin1Char(','), r.decimalSeparator);
            EXPECT_EQ(FmtNroFijo(valor, c.enteros, c.decimales), c.fijo) << valor.toStdString();
        }
    }
}

// A name without an extension is taken as a folder and gets a closing slash, even when it begins
// with a dot. Relative paths hang from the program folder; those that start at the root, a drive
// or a server stay as they are.
TEST_F(DatosQRTest, PathsAgainstTheProgramFolder) {
    const QString carpeta = vb::App::path() + QLatin1Char('/');
    const struct {
        const char* ruta;
        QString completa;
    } casos[] = {
        {"ab", QString()},
        {"logo.jpg", carpeta + "logo.jpg"},
        {"Logos", carpeta + "Logos/"},
        {".imagenes", carpeta + ".imagenes/"},
        {"Imagenes/logo.jpg", carpeta + "Imagenes/logo.jpg"},
        {"/srv/imagenes/logo.jpg", "/srv/imagenes/logo.jpg"},
        {"C:\\Imagenes\\logo.jpg", "C:\\Imagenes\\logo.jpg"},
        {"\\\\servidor\\logo.jpg", "\\\\servidor\\logo.jpg"},
    };
    for (const auto& c : casos) EXPECT_EQ(RutaCompleta(QString::fromLatin1(c.ruta)), c.completa) << c.ruta;
}

TEST_F(DatosQRTest, PesoAndDollarVouchersCarryTheirQrAndTheAuthoritysImageOfTheirDate) {
    factura("000100000010A", "20241130", "1500.50", "   1");
    factura("000200000011A", "20241201", "1000", "   2");
    // The voucher of 1 December takes the last rate of its own day, 1050.5: neither the earlier
    // 1000 nor the 2000 of the day after.
    ejecuta("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('20241201 09:00', 1000)");
    ejecuta("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('20241201 15:30', 1050.5)");
    ejecuta("INSERT INTO TA_COTIZACION (FECHA_HORA, MONEDA2) VALUES ('20241202 09:00', 2000)");

    // Staging the same voucher twice must replace its row, not add a second one.
    stage("000100000010A");
    stage("000100000010A");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = '000100000010A'"), 1);
    EXPECT_EQ(decodifica("000100000010A"),
              esperado("{\"ver\":1,\"fecha\":\"2024-11-30\",\"cuit\":30712345678,\"ptoVta\":1,\"tipoCmp\":0,"
                       "\"nroCmp\":10,\"importe\":1500.5,\"moneda\":\"PES\",\"ctz\":1,\"tipoDocRec\":0,"
                       "\"nroDocRec\":20123456783,\"tipoCodAut\":\"A\",\"codAut\":74123456789012}"));
    // 30 November falls before the start date checked next, so the older image is stored. The
    // other voucher is dated on the start date itself and already gets the new one.
    EXPECT_EQ(blob("IMG_AFIP", "000100000010A"), Lee(vb::App::path() + "/AFIP.PNG"));
    // The missing start of the new image was stored.
    EXPECT_EQ(Cfg(QStringLiteral("cfgFechaInicioeFacARCA")), "01/12/2024");

    stage("000200000011A");
    EXPECT_EQ(decodifica("000200000011A"),
              esperado("{\"ver\":1,\"fecha\":\"2024-12-01\",\"cuit\":30712345678,\"ptoVta\":2,\"tipoCmp\":0,"
                       "\"nroCmp\":11,\"importe\":1000,\"moneda\":\"DOL\",\"ctz\":1050.5,\"tipoDocRec\":0,"
                       "\"nroDocRec\":20123456783,\"tipoCodAut\":\"A\",\"codAut\":74123456789012}"));
    EXPECT_EQ(blob("IMG_AFIP", "000200000011A"), Lee(vb::App::path() + "/ARCA.PNG"));
    // Lee gives an empty array for a missing file, so the comparison above would also hold with no
    // image on either side.
    EXPECT_FALSE(Lee(vb::App::path() + "/ARCA.PNG").isEmpty());
    // The demo's logo, centred on invoices.
    EXPECT_EQ(vb::CStr(valor("SELECT muestra_logo FROM AUX_MV_CPTEQR WHERE IDCOMPROBANTE = '000200000011A'")), "CE");
    EXPECT_EQ(blob("LOGO_EMPRESA", "000200000011A"), Lee(vb::App::path() + "/Imagenes/logo.jpg"));
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(DatosQRTest, LogoStoredByteForByteWhereverTheVoucherWasStagedFrom) {
    factura("000100000010A", "20261201", "10", "   1");
    QByteArray logo(2500, '\0');
    // 37 shares no factor with 256, so the pattern (11, 48, 85...) goes through every byte value
    // before it repeats. A zero or a line break altered on the way to the database would show.
    for (int i = 0; i < logo.size(); ++i) logo[i] = char((i * 37 + 11) % 256);
    escribe(tempFile(QStringLiteral("imagenes/logo.jpg")), logo);
    GrabaCfg(QStringLiteral("RutaImagenes"), tempFile(QStringLiteral("imagenes/")));
    // The setting counts as yes in lower case and with blanks around it.
    GrabaCfg(QStringLiteral("PrintLogo_FC_NC_ND"), QStringLiteral(" si "));
    GrabaCfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), QStringLiteral("Si"));

    // The second workstation takes over the row of the first: one row remains, under the second
    // user's name in capitals.
    stage("000100000010A", QStringLiteral("pc1|ana"));
    stage("000100000010A", QStringLiteral("pc2|luis"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTEQR"), 1);
    EXPECT_EQ(vb::CStr(valor("SELECT Usuario FROM AUX_MV_CPTEQR")), "PC2|LUIS");
    EXPECT_EQ(vb::CStr(valor("SELECT muestra_logo FROM AUX_MV_CPTEQR")), "IZ");
    EXPECT_EQ(blob("LOGO_EMPRESA", "000100000010A"), logo);

    // Centred without the left-side setting; a logo that cannot be read gives "NO" and none.
    GrabaCfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), QStringLiteral("NO"));
    stage("000100000010A");
    EXPECT_EQ(vb::CStr(valor("SELECT muestra_logo FROM AUX_MV_CPTEQR")), "CE");
    GrabaCfg(QStringLiteral("RutaImagenes"), tempFile(QStringLiteral("no-existe/")));
    stage("000100000010A");
    EXPECT_EQ(vb::CStr(valor("SELECT muestra_logo FROM AUX_MV_CPTEQR")), "NO");
    EXPECT_TRUE(blob("LOGO_EMPRESA", "000100000010A").isEmpty());
    // Another type reads its own setting.
    EXPECT_EQ(LogoComprobante(QStringLiteral("NP")), "NO");
    GrabaCfg(QStringLiteral("PrintLogo_Otros"), QStringLiteral("SI"));
    // The type NP goes by PrintLogo_Otros, and the logo is centred because the left-side setting
    // was turned off above.
    EXPECT_EQ(LogoComprobante(QStringLiteral("NP")), "CE");
}

TEST_F(DatosQRTest, AQrThatCannotBeMadeLeavesItsFieldsEmptyAndStagingGoesOn) {
    // Too long a text for any QR code: no image, and the generator says so.
    QrGenerator qr;
    // The values follow the order of the QR's JSON keys, from "ver" to "codAut", so index 2 is the
    // CUIT. The largest QR code holds 2953 bytes, fewer than these 3500 digits even before base64
    // lengthens them.
    QList<vb::Variant> valores = {int16_t(1), "2026-12-01", QString(3500, QLatin1Char('7')), 1, 0, 10,
                                  "000000000001000", "PES", int16_t(1), int16_t(0), "20123456783", "A", "1"};
    EXPECT_EQ(qr.GenerarImagen(valores), "");
    // The same generator must work again after a failure once the value fits.
    valores[2] = QStringLiteral("30712345678");
    const QString archivo = qr.GenerarImagen(valores);
    // Asking again for the file gives the path already in use, not a new one.
    EXPECT_EQ(archivo, qr.crearArchivo());
    EXPECT_TRUE(QFile::exists(archivo));

    // No private folder for the image: the voucher is staged, its QR fields empty.
    factura("000100000010A", "20261201", "10", "   1");
    // TMPDIR belongs to the whole process, so its value is kept to be put back before the checks.
    const QByteArray tmp = qgetenv("TMPDIR");
    escribe(tempFile(QStringLiteral("no-es-carpeta")), "x");
    // TMPDIR now names an ordinary file, and no folder can be created inside it.
    qputenv("TMPDIR", QFile::encodeName(tempFile(QStringLiteral("no-es-carpeta"))));
    stage("000100000010A");
    // A null array means the variable was not set, which differs from set but empty, so it is
    // removed again.
    if (tmp.isNull()) qunsetenv("TMPDIR"); else qputenv("TMPDIR", tmp);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTEQR"), 1);
    EXPECT_TRUE(blob("QR_AFIP", "000100000010A").isEmpty());
    EXPECT_TRUE(blob("IMG_AFIP", "000100000010A").isEmpty());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = ''"), 1);  // the header row is there
}

TEST_F(DatosQRTest, TheImageFileGoesWithTheGenerator) {
    QString carpeta;
    {
        QrGenerator qr;
        const QString archivo = qr.crearArchivo();
        carpeta = QFileInfo(archivo).path();
        EXPECT_EQ(QFileInfo(carpeta).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
        // Two generators alive at once must not share a file, or one would overwrite the other's
        // image.
        EXPECT_NE(QrGenerator().crearArchivo(), archivo);
    }
    // Only the path outlives the generator; its folder must be gone by now.
    EXPECT_FALSE(QFileInfo::exists(carpeta));
}
