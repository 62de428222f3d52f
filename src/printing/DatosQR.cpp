/*
 * Fills the AUX_MV_CPTEQR row that carries a voucher's QR, authority image and company logo.
 * AgregaDatosQR leads: it turns the voucher's values into a QR file, picks the authority image by
 * date and looks for the logo, and only then deletes the old row and adds the new one. The QR is
 * built inside a Paso, so a bad date or currency code costs the QR but not the row. Amounts reach
 * the QR as fixed-width digits from FmtNroFijo, and file contents reach the fields through the two
 * ArchivoACampo functions.
 */
#include "printing/DatosQR.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Utilidades.h"
#include "numbering/TiposComprobante.h"
#include "platform/ado/Field.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"
#include "printing/FilaStaging.h"
#include "printing/LecturaImpresion.h"
#include "printing/PasoStaging.h"
#include "printing/QrGenerator.h"
#include "printing/SentenciasSecciones.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const suite::UtilTextos& util() { return suite::gUtilTextos(); }

bool EsSI(const QString& valor) { return vb::Trim(valor).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

QString CarpetaPrograma() { return util().CarpetaConBarra(vb::App::path()); }

QString SinSeparadores(const QString& texto) {
    return util().QuitaCaracteres(texto, QStringLiteral("-"), QStringLiteral(" "), QStringLiteral("/"));
}

// The integer part as FmtNroFijo writes it: its leading number, zero-padded to Enteros, the sign in front.
QString ParteEntera(const QString& texto, int Enteros) {
    // The sign is kept out of the padding, so "-12" with 4 digits gives -0012, one character
    // longer than a positive number.
    const qint64 n = qint64(vb::Val(texto));
    const QString digitos = QString::number(n < 0 ? -n : n).rightJustified(Enteros, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + digitos : digitos;
}

// The exchange rate of a currency on the voucher's date as 13+6 fixed digits; the integer 1 without a quotation.
vb::Variant Cotizacion(const QString& moneda, const QDateTime& fecha) {
    static const QRegularExpression codigo(QStringLiteral("^[0-9A-Za-z]+$"));
    // The code becomes part of a column name, MONEDA2 for currency 2, so anything but letters and
    // digits is refused.
    if (!codigo.match(moneda).hasMatch()) vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("Moneda ") + moneda);
    DB_Dll& db = gDB();
    ado::Recordset rs;
    const QString sql = SentenciaCotizacion(suite::LiteralFecha(fecha, false));
    db.AbrirRecordset(sql, rs);
    if (rs.State() == 0) vb::raise(vb::err::InvalidProcedureCall, sql);
    vb::Variant tasa = int16_t(1);
    // With a decimal comma, a rate of 1050,25 becomes 0000000001050 followed by 250000.
    if (!rs.Eof()) tasa = FmtNroFijo(TextoDe(rs, QStringLiteral("MONEDA") + moneda), 13, 6);
    db.CierraRecordset(rs);
    return tasa;
}

}  // namespace

QString LogoComprobante(const QString& TC) {
    // The invoice trait is tested before the proforma family, and types with neither use
    // PrintLogo_Otros. A value other than SI gives no logo; the left-hand setting matters only
    // after that.
    QString clave = QStringLiteral("PrintLogo_Otros");
    if (TipoTiene(TC, rasgo::LogoFactura))
        clave = QStringLiteral("PrintLogo_FC_NC_ND");
    else if (EsFamilia(TC, FamiliaTipo::Proforma))
        clave = QStringLiteral("PrintLogo_Proforma");
    if (!EsSI(Cfg(clave))) return QStringLiteral("NO");
    return EsSI(Cfg(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"))) ? QStringLiteral("IZ") : QStringLiteral("CE");
}

QString FmtNroFijo(const QString& Valor, int16_t Enteros, int16_t Decimales) {
    const QString separador = SeparadorDecimal() == QLatin1String(",") ? QStringLiteral(",") : QStringLiteral(".");
    const int p = Valor.indexOf(separador);
    QString entero;
    QString fraccion;
    if (p >= 0) {
        entero = ParteEntera(Valor.left(p), Enteros);
        fraccion = Valor.mid(p + 1);
        const int faltan = Decimales - vb::Trim(fraccion).size();
        // With 2 decimals a fraction of 5 becomes 50, and 567 becomes 56.
        fraccion = faltan > 0 ? fraccion + QString(faltan, QLatin1Char('0')) : fraccion.left(Decimales);
    } else {
        entero = ParteEntera(Valor, Enteros);
        // Without a separator the fraction is all zeros: 7 as 3 and 2 gives 00700.
        fraccion = QString(qMax<int>(Decimales, 0), QLatin1Char('0'));
    }
    return entero + vb::Trim(fraccion);
}

QString RutaCompleta(const QString& Ruta) {
    if (Ruta.size() < 3) return QString();
    // A path that names its root stays as it is: ours start with "/", those written for the suite's other
    // systems with a drive letter or "\\" (which then are simply not found here).
    const bool conRaiz = Ruta.startsWith(QLatin1Char('/')) || Ruta.startsWith(QStringLiteral("\\\\")) ||
                         Ruta.mid(1, 1) == QLatin1String(":");
    const QString completa = conRaiz ? Ruta : CarpetaPrograma() + Ruta;
    const int punto = Ruta.indexOf(QLatin1Char('.'));
    // The dot is sought in Ruta, not in the full path, so one in the program folder's name does
    // not count: fotos is taken as a folder, logo.jpg as a file.
    if (punto <= 0) return util().CarpetaConBarra(completa);
    return completa;
}

void ArchivoACampo(ado::Field Campo, const QString& Ruta) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return;
    const QByteArray datos = f.readAll();
    // An empty file leaves the field untouched, like one that cannot be opened.
    if (datos.isEmpty()) return;
    Paso(QStringLiteral("Archivo a campo"), [&] { Campo.setValue(vb::Variant::bytes(datos)); });
}

void ArchivoACampoPorPartes(ado::Field Campo, const QString& Ruta) {
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly)) return;
    const qint64 largo = f.size();
    // The odd bytes go first so that the rest divides evenly: 2500 bytes give 452 and two pieces
    // of 1024. A length of exactly 2048 makes this first piece empty.
    const QByteArray primera = f.read(largo % 1024);
    Paso(QStringLiteral("Archivo a campo"), [&] { Campo.AppendChunk(vb::Variant::bytes(primera)); });
    for (qint64 i = 0; i < largo / 1024; ++i) {
        const QByteArray pieza = f.read(1024);
        Paso(QStringLiteral("Archivo a campo"), [&] { Campo.AppendChunk(vb::Variant::bytes(pieza)); });
    }
}

int16_t CodigoAfipComprobante(const QString&, const QString&, bool) { return 0; }

int16_t CodigoAfipDocumento(const QString&) { return 0; }

QString ImagenAutoridad(const QDateTime& fecha) {
    // This name stands unless the step below completes its comparison, so an unreadable start date
    // or an invalid voucher date leaves it in place.
    QString imagen = CarpetaPrograma() + QStringLiteral("AFIP.PNG");
    Paso(QStringLiteral("Imagen de la autoridad"), [&] {
        QString inicio = vb::Trim(Cfg(QStringLiteral("cfgFechaInicioeFacARCA")));
        if (inicio.isEmpty()) {
            inicio = QStringLiteral("01/12/2024");
            GrabaCfg(QStringLiteral("cfgFechaInicioeFacARCA"), inicio);
        }
        const std::optional<QDateTime> desde = vb::parseRegionalDate(inicio);
        if (!desde) vb::raise(vb::err::TypeMismatch, QStringLiteral("cfgFechaInicioeFacARCA: ") + inicio);
        if (!fecha.isValid()) vb::raise(vb::err::TypeMismatch, QStringLiteral("Fecha del comprobante"));
        // Only the days are compared, so a voucher of the start day itself gets ARCA.PNG whatever
        // its hour.
        if (desde->date() <= fecha.date()) imagen = CarpetaPrograma() + QStringLiteral("ARCA.PNG");
    });
    return imagen;
}

void AgregaDatosQR(const ComprobanteEnStaging& c) {
    QString direccion = vb::Trim(Cfg(QStringLiteral("URL_QR_EFACTURA")));
    if (direccion.isEmpty()) direccion = DireccionQRPorDefecto();
    QrGenerator qr(direccion);
    // The image bytes are read from this file further down; producido only tells whether an image
    // was made.
    const QString archivo = qr.crearArchivo();

    QDateTime fecha;
    // A date that does not convert leaves fecha invalid, which the QR step and ImagenAutoridad
    // each check for themselves.
    Paso(QStringLiteral("Fecha del comprobante"), [&] { fecha = vb::CDate(c.Fecha); });
    QString producido;
    // Any value that cannot be built leaves the voucher without its QR, as a missing component did.
    Paso(QStringLiteral("Código QR"), [&] {
        if (!fecha.isValid()) vb::raise(vb::err::TypeMismatch, QStringLiteral("Fecha del comprobante"));
        QString moneda = vb::Trim(c.Moneda);
        // An empty or 0 currency counts as 1, which needs no quotation and goes at rate 1.
        if (moneda.isEmpty() || moneda == QLatin1String("0")) moneda = QStringLiteral("1");
        vb::Variant monedaQR = QStringLiteral("PES");
        vb::Variant tasa = int16_t(1);
        if (moneda != QLatin1String("1")) {
            monedaQR = QStringLiteral("DOL");
            tasa = Cotizacion(moneda, fecha);
        }
        // The values carry no names, so only their position tells the generator which is which;
        // keep the order.
        const QList<vb::Variant> valores = {
            int16_t(1),
            fecha.toString(QStringLiteral("yyyy-MM-dd")),
            SinSeparadores(Cfg(QStringLiteral("CUIT"))),
            vb::CLng(c.Sucursal),
            int32_t(CodigoAfipComprobante(c.TC, c.Letra, c.EsFCE)),
            vb::CLng(c.Numero),
            FmtNroFijo(c.Importe, 13, 2),
            monedaQR,
            tasa,
            CodigoAfipDocumento(c.DocumentoTipo),
            SinSeparadores(c.DocumentoNumero),
            QStringLiteral("A"),
            c.CAE,
        };
        producido = qr.GenerarImagen(valores);
    });
    const QString imagen = ImagenAutoridad(fecha);
    // RutaImagenes is joined as it stands, so it must end in a separator; when it is empty,
    // logo.jpg is sought in the program folder.
    const QString logo = RutaCompleta(Cfg(QStringLiteral("RutaImagenes")) + QStringLiteral("logo.jpg"));
    const bool hayLogo = !logo.isEmpty() && PuedeLeerArchivo(logo);

    // The images are settled before the old row goes; adding without this deletion would leave two
    // rows for the voucher.
    EjecutaEnStaging(SentenciaBorraQR(c));
    DB_Dll& db = gDB();
    ado::Recordset rs;
    // Returns no rows, only the columns that AddNew needs.
    const QString sql = QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR");
    db.AbrirRecordset(sql, rs, nullptr, 2, 3);
    if (rs.State() == 0) vb::raise(vb::err::InvalidProcedureCall, sql);
    rs.AddNew();
    rs.Fields(QStringLiteral("Usuario")).setValue(c.Estacion);
    rs.Fields(QStringLiteral("TC")).setValue(TC4(c.TC));
    rs.Fields(QStringLiteral("IdComprobante")).setValue(c.Sucursal + c.Numero + c.Letra);
    rs.Fields(QStringLiteral("muestra_logo")).setValue(c.MuestraLogo);
    if (vb::Trim(producido).isEmpty()) {
        rs.Fields(QStringLiteral("QR_AFIP")).setValue(vb::Variant::bytes(QByteArray()));
        rs.Fields(QStringLiteral("IMG_AFIP")).setValue(vb::Variant::bytes(QByteArray()));
    } else {
        ArchivoACampo(rs.Fields(QStringLiteral("QR_AFIP")), archivo);
        ArchivoACampoPorPartes(rs.Fields(QStringLiteral("IMG_AFIP")), imagen);
    }
    // A readable logo is stored unless the placement is NO, which then stays in the row without an
    // image. An unreadable logo turns IZ or CE into NO, so the row does not announce a logo it
    // lacks.
    if (hayLogo && c.MuestraLogo != QLatin1String("NO"))
        ArchivoACampoPorPartes(rs.Fields(QStringLiteral("LOGO_EMPRESA")), logo);
    else if (!hayLogo)
        rs.Fields(QStringLiteral("muestra_logo")).setValue(QStringLiteral("NO"));
    rs.Update();
    db.CierraRecordset(rs);
}
