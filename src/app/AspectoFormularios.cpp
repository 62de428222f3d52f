/*
 * Gives forms their common look: icon, toolbar style, status bar and skin. The work is cut into
 * steps run with vb::ignoreErrors, so a form that lacks a control misses only the step that needs
 * it. The values come from the shared objects behind gDB and gGlobales and, for the skin, from the
 * workstation's INI file. CargarBarraEstado also writes: it can set gCaja and add a row for a box.
 */
#include "app/AspectoFormularios.h"

#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/controls/SkinFramework.h"
#include "platform/controls/StatusBar.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Form.h"
#include "platform/ui/Globals.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QDir>

namespace {

// The workstation's INI file (the suite names it in either case; the reader ignores case).
const QString kArchivoIni = QStringLiteral("QZ000pr.INI");

QString descripcionCaja(const QString& tabla, const QString& caja) {
    return gDB()
        .DatosTabla(tabla, caja, QStringLiteral("Descripcion"), QStringLiteral("IdCajas"), vb::Variant(int32_t(8)),
                    QString(), true, true)
        .stringValue();
}

}  // namespace

void PrepararFormulario(vb::Form& Formulario) {
    vb::runSteps(
        {
            [&] {
                // The program's own icon; else the icon file of the current folder; else the form keeps its own.
                if (!QGuiApplication::windowIcon().isNull()) Formulario.SetIcon(QGuiApplication::windowIcon());
                const QString archivo = QDir::current().filePath(QStringLiteral("quimbra.ico"));
                if (Formulario.Icon().isNull() && QFileInfo(archivo).isFile()) Formulario.SetIcon(QIcon(archivo));
            },
        },
        vb::ignoreErrors);
    // The FRMMDI form, in any letter case, takes only the icon; window adjustment and toolbar
    // styles are for the others.
    if (Formulario.TypeName().compare(QStringLiteral("FRMMDI"), Qt::CaseInsensitive) == 0) return;

    std::vector<vb::Step> pasos = {[&] { suite::gInfoSistema().AjustaVentana(&Formulario); }};
    // The toolbars take StyleBar through their Qt property of that name.
    for (const char* barra : {"Utilvex1", "TBarRep1", "Util0011"})
        pasos.push_back([&Formulario, barra] {
            const int estilo = vb::CInt(gGlobales().gFlatToolbars);
            Formulario.Controls(QLatin1String(barra)).widget().setProperty("StyleBar", estilo);
        });
    pasos.push_back([] { vb::DoEvents(); });
    vb::runSteps(pasos, vb::ignoreErrors);
}

// Accepts 1 to 4 characters after trimming: " 12 " passes, while blanks alone or "12345" do not.
bool CodigoCajaValido(const QString& Caja) {
    const QString codigo = Caja.trimmed();
    return !codigo.isEmpty() && codigo.size() <= 4;
}

// The code is trimmed and formatted to 4 places for the key, but the description keeps it as
// given: for "1" it is "CAJA 1". It does not check the code; the caller does so with
// CodigoCajaValido.
QString SentenciaAltaCaja(const QString& Caja) {
    return QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(") +
           suite::LiteralTexto(suite::gUtilTextos().FormatoCodigo(Caja.trimmed(), 4)) + QLatin1Char(',') +
           suite::LiteralTexto(QStringLiteral("CAJA ") + Caja) + QLatin1Char(')');
}

void CargarBarraEstado(vb::StatusBar& Barra, const QString& Mensaje) {
    DB_Dll& db = gDB();
    Globales& g = gGlobales();
    int32_t ancho = 0;  // full width: a bar wider than 32767 twips is as good as a narrow one
    // Set by the third step, before SERVER gets its text, so the first run still fills everything.
    // The "Srv: " prefix makes that text non-empty even when the server name is empty, so a later
    // call finds the bar filled.
    bool lleno = false;
    const auto texto = [&](const char* clave, const QString& valor, bool conAyuda) {
        // valor is copied into the step because the argument is gone when the step runs; lleno is
        // held by reference, as its value is known only by then.
        return [&Barra, clave, valor, conAyuda, &lleno] {
            if (lleno) return;
            vb::Panel& panel = Barra.Panels(QLatin1String(clave));
            panel.SetText(valor);
            if (conAyuda) panel.SetToolTipText(valor);
        };
    };
    const auto anchoPanel = [&](int posicion, double parte) {
        // ancho is also read when the step runs, after the first step has set it: 10,000 wide with
        // a share of 0.15 gives 1,500.
        return [&Barra, &ancho, &lleno, posicion, parte] {
            if (!lleno) Barra.Panels(posicion).SetWidth(ancho * parte);
        };
    };
    QString descripcion;
    const QString usuario = QStringLiteral("Uid: ") + (g.gUsuarioLogeado.isEmpty() ? db.gUsuario : g.gUsuarioLogeado);
    // The order matters: width and lleno come before the steps that read them, gCaja gets its
    // default before the box is looked up, and tooltips are copied after the texts are set.
    std::vector<vb::Step> pasos = {
        [&] { ancho = Barra.Width(); },
        [&] { Barra.Panels(QStringLiteral("MENSAJE")).SetText(Mensaje); },
        // Filled once per bar: later calls change only the message.
        [&] { lleno = !Barra.Panels(QStringLiteral("SERVER")).Text().isEmpty(); },
        anchoPanel(1, 0.05), anchoPanel(2, 0.15), anchoPanel(3, 0.15), anchoPanel(4, 0.15), anchoPanel(5, 0.1),
        anchoPanel(6, 0.1), anchoPanel(7, 0.3),
        texto("SERVER", QStringLiteral("Srv: ") + db.gServidor, false),
        texto("USUARIO", usuario, false),
        texto("BASEDEDATOS", QStringLiteral("Db: ") + db.gDBName, true),
        [&] {
            if (!lleno && g.gCaja.isEmpty()) g.gCaja = QStringLiteral("1");
        },
        [&] {
            if (lleno) return;
            // A blank description is taken as a missing box, and a row is added for it if the code
            // is valid.
            descripcion = descripcionCaja(QStringLiteral("@Admin_V_TA_Cajas"), g.gCaja);
            // The code is checked before it goes into the statement: a code that cannot be a box gets no row.
            if (descripcion.trimmed().isEmpty() && CodigoCajaValido(g.gCaja))
                db.EjecutaConsultaSQL(SentenciaAltaCaja(g.gCaja));
        },
        [&] {
            if (lleno) return;
            // Looked up again rather than reusing descripcion, so a row added by the step before
            // shows its new text.
            Barra.Panels(QStringLiteral("CAJA")).SetText(g.gCaja + QLatin1Char(' ') +
                                                         descripcionCaja(QStringLiteral("V_TA_Cajas"), g.gCaja));
        },
        texto("VERSION",
              QStringLiteral("V.%1.%2.%3").arg(vb::App::Major()).arg(vb::App::Minor()).arg(vb::App::Revision()),
              false),
        [&] {
            if (lleno) return;
            for (const char* clave : {"SERVER", "USUARIO", "CAJA"}) {
                vb::Panel& panel = Barra.Panels(QLatin1String(clave));
                panel.SetToolTipText(panel.Text());
            }
        },
        // The shares hold while the window changes size (shown, maximised, resized), not only at this width; a
        // panel's text shows whole.
        [&] {
            // These shares repeat those given to anchoPanel, panel by panel, and add up to 1;
            // change both together.
            if (!lleno) Barra.SetPanelShares({0.05, 0.15, 0.15, 0.15, 0.1, 0.1, 0.3});
        },
    };
    vb::runSteps(pasos, vb::ignoreErrors);
}

// No underscore stands before "Styles": user ana on base Banco gives ANA_BANCOStyles.
QString SeccionEstilos(const QString& UsuarioSistema, const QString& BaseDeDatos) {
    return UsuarioSistema.toUpper() + QLatin1Char('_') + BaseDeDatos.toUpper() + QStringLiteral("Styles");
}

// Styles outside 1 to 4, 0 among them, fall to Office2007; only style 4 names an INI as well.
ArchivoSkin SkinDeEstilo(int Estilo, const QString& CarpetaPrograma) {
    const QString f = CarpetaPrograma + QStringLiteral("/Styles/");
    switch (Estilo) {
    case 1: return {f + QStringLiteral("Vista.cjstyles"), QString()};
    case 2: return {f + QStringLiteral("WinXP.Luna.cjstyles"), QString()};
    case 3: return {f + QStringLiteral("WinXP.Royale.cjstyles"), QString()};
    case 4: return {f + QStringLiteral("iTunes"), QStringLiteral("Normalitunes.ini")};
    default: return {f + QStringLiteral("Office2007.cjstyles"), QString()};
    }
}

void AplicarSkin(vb::Form& Formulario) {
    // Stays 0 if the reading step fails, which SkinDeEstilo turns into Office2007.
    int estilo = 0;
    auto* skin = Formulario.findChild<vb::SkinFramework*>(QStringLiteral("SkinFramework1"));
    vb::runSteps(
        {
            [&] {
                // A missing key reads as "4", the iTunes skin, whereas text that is not a number
                // becomes 0 through Val and ends at Office2007.
                const QString valor = suite::gArchivoIni().LeeIni(
                    kArchivoIni, SeccionEstilos(suite::gInfoSistema().UsuarioSistema(), gDB().gDBName),
                    QStringLiteral("Styles"), QStringLiteral("4"));
                estilo = vb::CInt(vb::Variant(vb::Val(valor)));
            },
            [&] {
                // A form without a SkinFramework1 child leaves skin null, and each step that uses
                // it then does nothing.
                if (!skin) return;
                const ArchivoSkin archivo = SkinDeEstilo(estilo, vb::App::path());
                skin->LoadSkin(archivo.Ruta, archivo.Ini);
            },
            [&] {
                if (skin) skin->ApplyWindow(Formulario.hWnd());
            },
            [&] {
                // Adds one bit and keeps the options already set.
                if (skin) skin->SetApplyOptions(skin->ApplyOptions() | 1);
            },
        },
        vb::ignoreErrors);
}
