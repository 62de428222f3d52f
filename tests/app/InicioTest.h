#pragma once
// Fixture of the start-up tests: a fresh program folder (the embedded demo company is made from resources/schema on
// first use), every process-wide object at its start, nothing connected, the scripted operator, and the connection
// dialog and lookup settings registered as the program registers them.
#include "FormDriver.h"
#include "FormTest.h"
#include "TestEnv.h"

#include "Servicios.h"

#include "app/IniciarAplicacion.h"
#include "app/frmAcceso.h"
#include "data/DB_Dll.h"
#include "data/FormularioAcceso.h"
#include "data/Globales.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/ui/Handler.h"
#include "platform/vb/Conversions.h"

class InicioTest : public ProcessTest {
protected:
    void SetUp() override {
        ProcessTest::SetUp();
        InstalaServicios(ServicioFormularioAcceso | ServicioConsultas);
    }
    // Every process-wide object back at its start, and the connection dialog registered again.
    void reinicia() {
        ResetProcessState(&op, programFolder());
        InstalaServicios(ServicioFormularioAcceso | ServicioConsultas);
    }

    // The demo company's string for a user and password.
    static QString demo(const QString& usuario, const QString& clave, const QString& extra = QString()) {
        return " ; @server=" + ado::embeddedServer() + "; @dbname=EMPRESA; @usuario=" + usuario + "; @Password=" +
               clave + "; @ParametroAdicional=; dors@ ; @UsuarioLogeado = " + usuario + "; @Caja=1;" + extra;
    }
    static void ini(const QString& seccion, const QString& clave, const QString& valor) {
        suite::gArchivoIni().GrabaIni("QZ000pr.INI", seccion, clave, valor);
    }

    static vb::Variant consulta(const QString& sql, ado::Connection cn = gDB().gCnn) {
        ado::Recordset rs = cn.Execute(sql);
        return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    }
    static int cuenta(const QString& sql, ado::Connection cn = gDB().gCnn) { return vb::CLng(consulta(sql, cn)); }
};

// Replaces a box's text as the operator does: select it all, delete, type.
inline void escribe(FormDriver& d, vb::TextBox& caja, const QString& texto) {
    d.focus(caja);
    d.key(caja, vb::vbKeyHome);
    d.key(caja, vb::vbKeyEnd, vb::vbShiftMask);
    d.key(caja, vb::vbKeyDelete);
    if (!texto.isEmpty()) d.type(caja, texto);
}

// What the operator does in the connection dialog: every box is typed again; then Enter walks to "Conectar" and
// presses it, or Esc cancels.
struct EntradaAcceso {
    QString db, servidor, usuario, clave;
    bool acepta = true;
};

// What the dialog showed when it opened.
struct VistaAcceso {
    QString db, servidor, usuario, clave;
    int plataforma = -1;
};

inline ui::ScriptedOperator::ModalHandler OperaAcceso(EntradaAcceso e, VistaAcceso* vista = nullptr) {
    return FormDriver::modal([e, vista](FormDriver& d) {
        auto& f = d.form<frmAcceso>();
        if (vista)
            *vista = {f.TxtDbName.Text(), f.TxtServidor.Text(), f.TxtUserId.Text(), f.TxtUserPassword.Text(),
                      f.CboPlataformaDB.ListIndex()};
        if (!e.acepta) {
            d.key(vb::vbKeyEscape);
            return;
        }
        escribe(d, f.TxtUserId, e.usuario);
        escribe(d, f.TxtUserPassword, e.clave);
        escribe(d, f.TxtDbName, e.db);
        escribe(d, f.TxtServidor, e.servidor);
        d.key(f.TxtServidor, vb::vbKeyReturn);
        d.key(vb::vbKeyReturn);
    });
}
