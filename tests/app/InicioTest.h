#pragma once
// Fixture of the start-up tests: a fresh program folder (the embedded demo company is made from resources/schema on
// first use), nothing connected, the run-wide values at their start, the scripted operator, and the connection
// dialog registered as the program registers it.
#include "FormularioAccesoPrueba.h"
#include "TestEnv.h"

#include "app/IniciarAplicacion.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/vb/Conversions.h"

class InicioTest : public UnidariosTest {
protected:
    void SetUp() override {
        UnidariosTest::SetUp();
        reinicia();
        setFabricaFormularioAcceso([] { return std::make_unique<FormularioAccesoPrueba>(); });
        InstalaConsultasEnInicio();
    }
    void TearDown() override {
        reinicia();
        setFabricaFormularioAcceso({});
        setConfiguradorConsultas({});
        UnidariosTest::TearDown();
    }
    static void reinicia() {
        ReiniciaObjetosDatos();
        ReiniciaGlobales();
        ReiniciaConsulta();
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
