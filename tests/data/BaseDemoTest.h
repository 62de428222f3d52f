#pragma once
// Fixture of the data tests: gDB open on a fresh embedded demo database (made from resources/schema) as an
// administrator, the run-wide values at their start, and the scripted operator of UnidariosTest.
#include "TestEnv.h"

#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/vb/Conversions.h"

class BaseDemoTest : public UnidariosTest {
protected:
    void SetUp() override {
        UnidariosTest::SetUp();
        ReiniciaObjetosDatos();
        ReiniciaGlobales();
        gGlobales().gUsuarioLogeado = QStringLiteral("OPERADOR");
        conecta(gDB(), QStringLiteral("EMPRESA"));
    }
    void TearDown() override {
        ReiniciaObjetosDatos();
        ReiniciaGlobales();
        UnidariosTest::TearDown();
    }

    static void conecta(DB_Dll& db, const QString& base) {
        db.gServidor = ado::embeddedServer();
        db.gDBName = base;
        db.gUsuario = base;
        db.gUserPassWord = base;
        db.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
    }

    // The first column of the first row, Empty when there is none.
    static vb::Variant consulta(const QString& sql, ado::Connection cn = gDB().gCnn) {
        ado::Recordset rs = cn.Execute(sql);
        return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
    }
    static int cuenta(const QString& sql, ado::Connection cn = gDB().gCnn) { return vb::CLng(consulta(sql, cn)); }
    static void ejecuta(const QString& sql) { gDB().gCnn.Execute(sql); }
};
