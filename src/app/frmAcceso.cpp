/*
 * Shows the access dialog, where a user types credentials or picks a registered connection, and
 * hands the result to the data layer. Choosing a list entry runs AsignarDatosBase, which looks the
 * entry up through DatosBase and fills the boxes. The two closing buttons set aceptar and hide the
 * form without unloading it, because the caller still has to read it through AccesoRegistrado,
 * whose destructor does the unloading. RegistraFormularioAcceso installs the factory for that
 * adapter, so the data layer knows the form only as a FormularioAcceso.
 */
#include "app/frmAcceso.h"

#include "app/AccesoDirecto.h"
#include "app/ConexionesRegistradas.h"
#include "data/AvisoError.h"
#include "data/FormularioAcceso.h"
#include "data/Globales.h"
#include "data/Utilidades.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/StepRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

// Hint colour of the empty boxes: RGB(2, 0, 0), practically black.
constexpr uint32_t kColorAviso = 2;

// Hints are looked up by control name, so renaming a box without changing its name here costs it
// its hint. The password box is not listed and gets an empty one.
QString aviso(const QString& caja) {
    if (caja == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
    if (caja == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
    if (caja == QLatin1String("TxtServidor")) return QStringLiteral("ingrese el nombre del servidor e instancia");
    return QString();
}

}  // namespace

frmAcceso::frmAcceso() : vb::Form(QStringLiteral("frmAcceso")) {
    SetCaption(QStringLiteral("Control de Acceso"));
    SetBorderStyle(vbBSNone);
    SetControlBox(false);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(vbStartUpManual);
    SetWidth(8685);
    SetHeight(4695);

    // Shared look of the title and the two section headings. Each Label1 element has to be created
    // with Add before it can be moved by its index.
    const auto banda = [](vb::Label& l, const QString& texto, uint32_t fondo) {
        l.SetCaption(texto);
        l.SetAlignment(vb::Label::vbCenter);
        l.SetBackColor(fondo);
        l.SetForeColor(vb::vbWhite);
        l.SetFontBold(true);
    };
    banda(Label1.Add(2, this), QStringLiteral("Control de Acceso"), vb::vbBlack);
    Label1(2).Move(0, 0, 8685, 375);
    Label7.SetCaption(QStringLiteral("DORS ANK"));
    Label7.SetAlignment(vb::Label::vbCenter);
    Label7.SetFontName(QStringLiteral("Tahoma"));
    Label7.SetFontSize(24);
    Label7.SetFontBold(true);
    Label7.Move(0, 375, 8685, 735);
    banda(Label1.Add(0, this), QStringLiteral("AUTENTICACION"), vb::vbBlue);
    Label1(0).Move(240, 1200, 4575, 240);
    banda(Label1.Add(1, this), QStringLiteral("Conexiones registradas"), vb::vbBlue);
    Label1(1).Move(5040, 1200, 3375, 240);

    Frame1.SetBorderStyle(0);
    Frame1.Move(120, 1440, 4695, 2340);
    const char* rotulos[] = {"Usuario", "Contraseña", "Base de datos", "Servidor", "Plataforma"};
    vb::Label* etiquetas[] = {&Label2, &Label3, &Label4, &Label5, &Label6};
    // Rows are 420 apart, so the labels sit at 150, 570, 990, 1410 and 1830, each 30 below the top
    // of its box. A new row needs an entry in both arrays and a higher loop limit.
    for (int i = 0; i < 5; ++i) {
        etiquetas[i]->SetCaption(QString::fromUtf8(rotulos[i]));
        etiquetas[i]->Move(120, 150 + i * 420, 1200, 255);
    }
    TxtUserId.SetText(QStringLiteral(" "));
    TxtUserId.SetToolTipText(QStringLiteral("Ingrese el nombre de usuario"));
    TxtUserId.Move(1440, 120, 3135, 315);
    TxtUserPassword.SetPasswordChar(QStringLiteral("*"));
    TxtUserPassword.SetToolTipText(QStringLiteral("Ingrese la contraseña"));
    TxtUserPassword.Move(1440, 540, 3135, 315);
    TxtDbName.SetToolTipText(QStringLiteral("ingrese el nombre de la base de datos"));
    TxtDbName.Move(1440, 960, 3135, 315);
    TxtServidor.SetToolTipText(QStringLiteral("ingrese el nombre del servidor e instancia"));
    TxtServidor.Move(1440, 1380, 3135, 315);
    CboPlataformaDB.SetStyle(vb::ComboBox::vbComboDropdownList);
    // The order of these items matters: AccesoRegistrado passes the platform on as a list index, 0
    // for SQL Server and 1 for ORACLE.
    CboPlataformaDB.AddItem(QStringLiteral("SQL Server"));
    CboPlataformaDB.AddItem(QStringLiteral("ORACLE"));
    CboPlataformaDB.Move(1440, 1800, 1935, 315);
    TxtPuerto.SetText(QStringLiteral("1433"));
    TxtPuerto.SetToolTipText(QStringLiteral("Ingrese el Puerto "));
    TxtPuerto.Move(3495, 1800, 1080, 315);

    lstBases.Move(5040, 1440, 3375, 1980);
    CmdRegistrar.SetCaption(QStringLiteral("Registrar"));
    CmdRegistrar.Move(5040, 3480, 1215, 375);
    CmdLineaComando.SetCaption(QStringLiteral("Crear Acceso Directo"));
    CmdLineaComando.Move(6360, 3480, 2055, 375);
    Line1.SetKind(vb::Shape::LineShape);
    Line1.Move(120, 3960, 8445, 30);
    bcAceptar.SetCaption(QStringLiteral("Conectar"));
    bcAceptar.SetFontBold(true);
    bcAceptar.Move(5040, 4080, 1575, 435);
    bcCancelar.SetCaption(QStringLiteral("Cancelar"));
    bcCancelar.SetFontBold(true);
    bcCancelar.SetCancel(true);
    bcCancelar.Move(6840, 4080, 1575, 435);
    // The address is the program folder: where BASES.TXT, the INI file and the logs are kept.
    Label8.SetCaption(QStringLiteral("Carpeta del programa"));
    Label8.SetForeColor(vb::vbBlue);
    Label8.Move(240, 4140, 4455, 255);

    // These three boxes get their hint back as soon as they are emptied. The user box gets it on
    // receiving focus instead, so it can stay empty after AsignarDatosBase clears it.
    for (vb::TextBox* caja : {&TxtDbName, &TxtServidor, &TxtUserPassword})
        On(*caja, &vb::TextBox::Change, [this, caja] { MensajeInicial(*caja); });
    On(TxtUserId, &vb::Events::GotFocus, [this] { MensajeInicial(TxtUserId); });
    for (vb::TextBox* caja : {&TxtUserId, &TxtUserPassword, &TxtDbName, &TxtServidor})
        On(*caja, &vb::Events::KeyDown, [this, caja](int& KeyCode, int) { Caja_KeyDown(*caja, KeyCode); });
    On(lstBases, &vb::Events::Click, [this] { AsignarDatosBase(); });
    On(lstBases, &vb::Events::KeyDown, [this](int&, int) { AsignarDatosBase(); });
    On(lstBases, &vb::Events::DblClick, &frmAcceso::lstBases_DblClick);
    On(bcAceptar, &vb::Events::Click, &frmAcceso::bcAceptar_Click);
    On(bcCancelar, &vb::Events::Click, &frmAcceso::bcCancelar_Click);
    On(CmdRegistrar, &vb::Events::Click, &frmAcceso::CmdRegistrar_Click);
    On(CmdLineaComando, &vb::Events::Click, &frmAcceso::CmdLineaComando_Click);
    On(Label8, &vb::Events::Click, &frmAcceso::Label8_Click);
}

void frmAcceso::Form_Load() {
    // Starts as false so that only "Conectar" or a double click in the list can turn it true.
    aceptar = false;
    SetLeft((vb::Screen::Width() - Width()) / 2);
    SetTop((vb::Screen::Height() - Height()) / 2);
    llenarlist();
    // Done after the list is filled, so that only boxes still blank, or already showing their
    // hint, are touched.
    for (vb::TextBox* caja : {&TxtUserId, &TxtUserPassword, &TxtDbName, &TxtServidor}) MensajeInicial(*caja);
}

void frmAcceso::MensajeInicial(vb::TextBox& ObjTxt) {
    const QString hint = aviso(ObjTxt.Name());
    // Typed text is left alone. A box already showing its hint goes on, so the hint is selected
    // again and the next key typed replaces it. The hint is ordinary text in the box, and reading
    // Text returns it.
    if (ObjTxt.Text() != hint && !ObjTxt.Text().trimmed().isEmpty()) return;
    ObjTxt.SetText(hint);
    ObjTxt.SetForeColor(kColorAviso);
    ObjTxt.SetSelStart(0);
    ObjTxt.SetSelLength(int(hint.trimmed().size()));
    ObjTxt.Refresh();
}

void frmAcceso::Caja_KeyDown(vb::TextBox& Caja, int& KeyCode) {
    if (KeyCode != vb::vbKeyReturn) return;
    // Enter walks user, password, database, server, then "Conectar" (focused, not pressed).
    if (&Caja == &TxtUserId) TxtUserPassword.SetFocus();
    else if (&Caja == &TxtUserPassword) TxtDbName.SetFocus();
    else if (&Caja == &TxtDbName) TxtServidor.SetFocus();
    else bcAceptar.SetFocus();
}

// Rebuilds the list from the registered connections and selects the first. Without the file the
// list ends up empty, and entries with a blank name are skipped. Errors are reported as "FormLoad"
// even when the call comes from CmdRegistrar_Click.
void frmAcceso::llenarlist() {
    QList<ConexionRegistrada> registradas;
    bool hay = false;
    vb::runSteps({[&] { hay = QFileInfo::exists(RutaConexionesRegistradas()); },
                  [&] { lstBases.Clear(); },
                  [&] {
                      if (hay) registradas = LeeConexionesRegistradas();
                  },
                  [&] {
                      for (const ConexionRegistrada& c : registradas)
                          if (!c.Nombre.trimmed().isEmpty()) lstBases.AddItem(c.Nombre);
                  },
                  [&] {
                      if (lstBases.ListCount() > 0) lstBases.SetListIndex(0);
                  }},
                 [](const vb::Error& e) -> int { return AvisoError(e, 18, QStringLiteral("FormLoad")); });
}

// Leaves its result in servidorBase_ and nombreBase_. Names are compared trimmed but with case
// respected, and the first match wins. With no file, no match or a failed read, both members keep
// what an earlier call put there.
void frmAcceso::DatosBase(const QString& Nombre) {
    try {
        if (!QFileInfo::exists(RutaConexionesRegistradas())) return;
        for (const ConexionRegistrada& c : LeeConexionesRegistradas()) {
            if (c.Nombre.trimmed() != Nombre.trimmed()) continue;
            servidorBase_ = c.Servidor;
            nombreBase_ = c.BaseDeDatos;
            return;
        }
    } catch (const vb::Error& e) {
        AvisoError(e, 18, QStringLiteral("DatosBase"));
    }
}

bool frmAcceso::ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                                  const QString& Password, const QString& Proveedor) {
    // The leading "::" selects the free function; without it the method would call itself without
    // end.
    return ::ExisteBaseDeDatos(Servidor, Dbname, Usuario, Password, Proveedor);
}

void frmAcceso::AsignarDatosBase() {
    DatosBase(lstBases.Text().trimmed());
    QString servidor = servidorBase_;
    // An entry without a port shows the default one.
    QString puerto = QStringLiteral("1433");
    // "srv01:1500" is shown as server SRV01 and port 1500. Only an entry with a port is trimmed
    // and put in upper case; others appear as registered.
    if (const int p = servidor.indexOf(QLatin1Char(':')); p >= 0) {
        puerto = servidor.mid(p + 1);
        servidor = servidor.left(p).trimmed().toUpper();
    }
    TxtServidor.SetText(servidor);
    // User and password are cleared, so credentials typed for one connection are not carried over
    // to the next.
    TxtUserId.SetText(QString());
    TxtUserPassword.SetText(QString());
    TxtDbName.SetText(nombreBase_);
    TxtPuerto.SetText(puerto);
}

void frmAcceso::RegistrarBases() {
    // Opens the registration dialog only while no file of registered connections exists;
    // afterwards accepting goes straight through.
    if (!QFileInfo::exists(RutaConexionesRegistradas())) CmdRegistrar_Click();
}

// Runs a command line and waits for it to end. True means that the program started and finished,
// whatever its exit code; ErrDevuelto is written only on failure. A path with blanks must be
// quoted, since splitCommand divides the text at them.
bool frmAcceso::EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto) {
    QStringList partes = QProcess::splitCommand(Archivo);
    QProcess proceso;
    if (!partes.isEmpty()) proceso.start(partes.takeFirst(), partes);
    // An empty command starts nothing, so the wait fails at once and it is reported like a program
    // that cannot be started.
    if (!proceso.waitForStarted()) {
        ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
        return false;
    }
    // Waits in slices of 50 ms and handles pending events between them, so the windows keep
    // responding. Other handlers of this form can therefore run before the method returns.
    while (proceso.state() != QProcess::NotRunning) {
        proceso.waitForFinished(50);
        vb::DoEvents();
    }
    return true;
}

void frmAcceso::bcAceptar_Click() {
    Globales& g = gGlobales();
    // Copied before RegistrarBases, whose dialog can rewrite the boxes: the globals hold what was
    // in them when the user accepted.
    g.gUsuarioLogeado = TxtUserId.Text();
    g.gPasswordUsuario = TxtUserPassword.Text();
    aceptar = true;
    RegistrarBases();
    Hide();
}

void frmAcceso::bcCancelar_Click() {
    aceptar = false;
    Hide();
}

void frmAcceso::lstBases_DblClick() {
    AsignarDatosBase();
    bcAceptar_Click();
}

void frmAcceso::CmdRegistrar_Click() {
    // The dialog works on these local copies. They go back into the boxes whether or not the
    // connection was registered, but the list is read again only if it was.
    QString servidor = TxtServidor.Text(), base = TxtDbName.Text(), usuario = TxtUserId.Text(),
            clave = TxtUserPassword.Text();
    const bool registrada = RegistraConexionDialogo(servidor, base, usuario, clave);
    TxtServidor.SetText(servidor);
    TxtUserId.SetText(usuario);
    TxtUserPassword.SetText(clave);
    TxtDbName.SetText(base);
    if (registrada) llenarlist();
}

void frmAcceso::CmdLineaComando_Click() {
    // The password is not passed on, so the shortcut cannot contain it.
    CrearAccesoDirecto(TxtServidor.Text(), TxtDbName.Text(), TxtUserId.Text());
}

void frmAcceso::Label8_Click() { AbrirConAplicacion(QUrl::fromLocalFile(vb::App::path()).toString(), true); }

namespace {

// The data-access object's view of the default instance; it unloads the dialog once read.
class AccesoRegistrado : public FormularioAcceso {
public:
    // f_ refers to the default instance, which gfrmAcceso owns. Adapters made one after another
    // share that form, not copies of it.
    AccesoRegistrado() : f_(gfrmAcceso.Get()) {}
    // Whatever the caller needs from the dialog has to be read before the adapter goes away; f_
    // must not be used after this.
    ~AccesoRegistrado() override { gfrmAcceso.Unload(); }

    QWidget& ventana() override {
        // Loads the form before handing it out, so the caller gets a window that is ready to be
        // shown.
        f_.EnsureLoaded();
        return f_;
    }
    QString TxtDbName() const override { return f_.TxtDbName.Text(); }
    void setTxtDbName(const QString& t) override { f_.TxtDbName.SetText(t); }
    QString TxtServidor() const override { return f_.TxtServidor.Text(); }
    void setTxtServidor(const QString& t) override { f_.TxtServidor.SetText(t); }
    QString TxtUserId() const override { return f_.TxtUserId.Text(); }
    void setTxtUserId(const QString& t) override { f_.TxtUserId.SetText(t); }
    QString TxtUserPassword() const override { return f_.TxtUserPassword.Text(); }
    void setTxtUserPassword(const QString& t) override { f_.TxtUserPassword.SetText(t); }
    int CboPlataformaDB() const override { return f_.CboPlataformaDB.ListIndex(); }
    void setCboPlataformaDB(int i) override { f_.CboPlataformaDB.SetListIndex(i); }
    bool aceptar() const override { return f_.aceptar; }

private:
    frmAcceso& f_;
};

}  // namespace

// Has to run before the data layer first asks for the dialog. Each request then builds a new
// adapter, owned by the caller through its unique_ptr.
void RegistraFormularioAcceso() {
    setFabricaFormularioAcceso([] { return std::make_unique<AccesoRegistrado>(); });
}
