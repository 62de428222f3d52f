#pragma once
// Fixture of the main window's tests: a copy of the demo company, prepared through gDB as a test needs it, then the
// program's start as main.cpp makes it (connection dialog, lookup settings, progress window, view designer) with the
// demo operator's start-up string on the command line, the window shown offscreen and driven.
#include "FormDriver.h"
#include "FormTest.h"

#include "Servicios.h"

#include "app/CartelDeInicio.h"
#include "app/IniciarAplicacion.h"
#include "app/frmAcceso.h"
#include "data/DB_Dll.h"
#include "fleet/FrmPrincipalUnidarios.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Handler.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "views/DisenadorEnPrincipal.h"
#include "widgets/Dll_Display.h"

#include <memory>

class PrincipalTest : public FormTest {
protected:
    void TearDown() override {
        driver.reset();
        FormTest::TearDown();
    }

    static QString demo(const QString& usuario = QStringLiteral("OPERADOR"),
                        const QString& clave = QStringLiteral("operador")) {
        return " ; @server=" + ado::embeddedServer() + "; @dbname=EMPRESA; @usuario=" + usuario +
               "; @Password=" + clave + "; @ParametroAdicional=; dors@ ; @UsuarioLogeado = " + usuario + "; @Caja=1;";
    }

    // The program's start on the prepared database: everything process-wide back at its start, the services the
    // program installs, the command line, the window shown (its Load runs the start-up).
    FrmPrincipalUnidarios& arranca(const QString& lineaDeComandos = demo()) {
        ResetProcessState(&op, programFolder());
        InstalaServicios(ServicioFormularioAcceso | ServicioConsultas | ServicioCartel | ServicioDisenador);
        vb::App::SetCommand(lineaDeComandos);
        driver = std::make_unique<FormDriver>(gFrmPrincipalUnidarios.Get());
        return *gFrmPrincipalUnidarios;
    }

    static int cuenta(const QString& sql) { return vb::CLng(valor(sql)); }

    // The grid's data rows (the totals row, when there is one, included), as the grid shows them.
    static int filas(FrmPrincipalUnidarios& f) { return f.QmDbGridA1.MsFlexGrid->Rows() - 1; }
    // A column of the grid by its header, each cell trimmed.
    static QStringList columna(FrmPrincipalUnidarios& f, const QString& titulo) {
        const int c = f.BuscarColumna(titulo);
        QStringList r;
        if (c < 0) return r;
        for (int i = 1; i < f.QmDbGridA1.MsFlexGrid->Rows(); ++i)
            r << f.QmDbGridA1.MsFlexGrid->TextMatrix(i, c).trimmed();
        return r;
    }
    static int indice(const vb::ComboBox& c, const QString& texto) {
        for (int i = 0; i < c.ListCount(); ++i)
            if (c.List(i) == texto) return i;
        ADD_FAILURE() << "no entry " << texto.toStdString();
        return 0;
    }
    QString ultimoAviso() const { return op.prompts().isEmpty() ? QString() : op.prompts().last().text; }

    std::unique_ptr<FormDriver> driver;
};
