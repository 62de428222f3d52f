// The vehicle form offscreen on the demo company: each field's refusal, the save of a vehicle with its cost centre
// and account links as one transaction (a refused link leaves nothing and keeps the screen), overwriting another
// vehicle only when the operator says so, the delete and the numbers never given twice, browsing and filtering,
// the toolbar in each state, the custom columns edited in the grid, the export and the printed fleet list.
#include "FichaVehiculoTest.h"
#include "VehiculoTest.h"
#include "LayoutCheck.h"

#include "data/DB_Dll.h"
#include "fleet/frmConfigCuentasSentencias.h"
#include "fleet/frmMA_UnidrSentencias.h"
#include "lookup/Lbf_FindForm.h"
#include "platform/ado/Recordset.h"
#include "platform/report/DataSource.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/suite/UtilControles.h"
#include "platform/vb/Conversions.h"
#include "Servicios.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <functional>
#include <memory>

using namespace vehiculo;

namespace {

class frmMA_UnidrTest : public FichaVehiculoTest {
protected:
    // A registered vehicle loaded for editing, as the operator does: its plate accepted.
    frmMA_Unidr& edita(const QString& patente) {
        frmMA_Unidr& f = abre();
        entra(*ficha, f.txtFields(0), patente);
        EXPECT_TRUE(f.Existente());
        return f;
    }

    static QString texto(const QString& sql) { return vb::CStr(valor(sql)).trimmed(); }
    static int idDe(const QString& patente) {
        return cuenta("SELECT ID FROM MA_UNIDARIOS WHERE LTRIM(PATENTE) = '" + patente + "'");
    }
    static int vinculos(const QString& ccosto) {
        return cuenta("SELECT COUNT(*) FROM MA_CUENTASCCOSTO WHERE CCOSTO = '" + ccosto + "'");
    }
    static bool centro(const QString& ccosto) {
        return cuenta("SELECT COUNT(*) FROM TA_CCOSTO WHERE CODIGO = '" + ccosto + "'") == 1;
    }

    // A new vehicle with a plate, a model and the Camión layout, saved with F2.
    void creaSimple(frmMA_Unidr& f, const QString& patente, const QString& modelo) {
        entra(*ficha, f.txtFields(0), patente);
        ficha->key(f.OptTipoUnidr(2), vb::vbKeySpace);
        escribe(*ficha, f.txtFields(3), modelo);
        ficha->key(vb::vbKeyF2);
    }
};

// The vehicle form on a table with a few extra custom columns, the first vehicle loaded and its grid's tab shown:
// the grid is edited with keys and clicks through the form's own wiring.
class GrillaPersonalizada : public frmMA_UnidrTest {
protected:
    void SetUp() override {
        frmMA_UnidrTest::SetUp();
        // An installation's own columns: one in lower case, a decimal one, and one that only holds "P_" further on.
        ejecuta("ALTER TABLE MA_UNIDARIOS ADD p_chasis varchar(20) NULL");
        ejecuta("ALTER TABLE MA_UNIDARIOS ADD P_CONSUMO decimal(6, 2) NULL");
        ejecuta("ALTER TABLE MA_UNIDARIOS ADD XP_OTRO varchar(10) NULL");
        ejecuta("UPDATE MA_UNIDARIOS SET p_chasis = '  9BM-77  ', P_CONSUMO = 32.5 WHERE PATENTE = ' JHU604'");
    }
    frmMA_Unidr& abreGrilla() {
        frmMA_Unidr& f = edita("JHU604");
        ficha->clickTab(f.SSTab1, 1);
        vb::FlexGrid& g = f.MSFlexGrid1;
        EXPECT_EQ(g.Rows(), 5);
        EXPECT_EQ(g.TextMatrix(1, 1), "Rojo");
        EXPECT_EQ(g.TextMatrix(4, 0), "P_CONSUMO");
        return f;
    }
};

}  // namespace

TEST(SentenciasVehiculo, CostCentreCodesLinksAndFilters) {
    EXPECT_EQ(flota::CodigoCCostoUnidario(7), "V  7");
    EXPECT_EQ(flota::CodigoCCostoUnidario(42), "V 42");
    EXPECT_EQ(flota::CodigoCCostoUnidario(123), "V123");
    EXPECT_EQ(flota::CodigoCCostoUnidario(1234), "V1234");
    for (const auto& [codigo, numero] : std::initializer_list<std::pair<const char*, int>>{
             {"V  7", 7}, {"V1234", 1234}, {"V", -1}, {"VAR", -1}, {"ADM", -1}, {"V -3", -1}})
        EXPECT_EQ(flota::NumeroCCostoUnidario(codigo), numero) << codigo;

    // The account stays a text: its leading zeros are kept; the cost centre is no title.
    EXPECT_EQ(SentenciaAltaVinculoCuenta("0422001", "V 42", "14/12/2026 10:00:00"),
              "INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, FechaHora_Grabacion, PORCENTAJE ) VALUES ( '0422001', "
              "'V 42', '14/12/2026 10:00:00', '0' )");
    EXPECT_EQ(flota::SentenciaInsertaCCosto("V 42", "O'HIG12", "14/12/2026"),
              "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO, FechaHora_Grabacion ) VALUES ( 'V 42', 'O''HIG12', "
              "0, '14/12/2026' )");
    EXPECT_EQ(flota::SentenciaBorraCCosto("V  7"), "DELETE FROM TA_CCOSTO WHERE CODIGO = 'V  7'");
    EXPECT_EQ(flota::FiltroSemiAsociado(" AB'1 "), " WHERE TIPO = 'S' AND lTRIM(rTRIM(PATENTE)) <> 'AB''1'");
}

TEST_F(frmMA_UnidrTest, EachFieldRefusesAWrongValueAndKeepsTheFocus) {
    frmMA_Unidr& f = edita("MZX733");  // a tractor
    const QString hoy = fecha(QDate::currentDate()), ayer = fecha(QDate::currentDate().addDays(-1));
    const QString rechazada = "Fecha Incorrecta!!";
    const struct Caso {
        int caja;
        QString texto;
        QString mensaje;             // empty: the value passes and the entry moves on
        bool preguntaFecha = false;  // yesterday's question, answered No
    } casos[] = {
        {6, "31/02/2027", "El Campo Ingresado no es Valido"},
        {8, ayer, rechazada, true},
        {10, hoy, ""},
        {1, "ZZZ", "El Código Informado no Existe"},
        {2, "ZZZ", "El Código Informado no Existe"},
        {1, "", ""},  // blank passes with no lookup of its own
        {11, "mzx733", "Unidario Incorrecto"},
        {11, "ZZZ999", "El Semi Informado no existe"},
        {11, "JHU604", "El Unidario Informado no es un Semi"},
        {11, "NRT916", ""},
        {15, "9999", "El Proveedor Informado no Existe"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("txtFields(%1) '%2'").arg(c.caja).arg(c.texto).toStdString());
        vb::TextBox& caja = f.txtFields(c.caja);
        if (c.preguntaFecha) op.answer(ui::vbNo, "La fecha que ingresó es menor a la Actual. ¿Acepta?");
        if (!c.mensaje.isEmpty()) op.answer(ui::vbOK, c.mensaje);
        if (c.texto.isEmpty() && !caja.Tag().isEmpty()) op.modal(elige(QString()));  // Enter on an empty coded box
        entra(*ficha, caja, c.texto);
        ficha->activate();  // after a message box or a lookup
        EXPECT_EQ(op.pending(), 0);
        EXPECT_EQ(f.ErrorCampo(), !c.mensaje.isEmpty());
        if (c.mensaje.isEmpty()) {
            EXPECT_NE(ficha->focused(), static_cast<vb::CtlBase*>(&caja));
            continue;
        }
        EXPECT_EQ(ficha->focused(), static_cast<vb::CtlBase*>(&caja));
        EXPECT_EQ(op.prompts().last().title, "Aviso al operador...");
        EXPECT_TRUE(op.prompts().last().buttons & ui::vbCritical);
    }
    EXPECT_EQ(f.lblDescMarca.Caption(), "...");

    // A blank plate: the vehicle list opens first; cancelled, the plate is required.
    op.modal(elige(QString())).answer(ui::vbOK, " Debe informar la PATENTE");
    entra(*ficha, f.txtFields(0), "");
    ficha->activate();
    EXPECT_EQ(ficha->focused(), &f.txtFields(0));
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(frmMA_UnidrTest, ARefusedLinkLeavesNothingStoredAndTheScreenAsTyped) {
    sqliteDirecto(
        "CREATE TRIGGER prueba_falla BEFORE INSERT ON MA_CUENTASCCOSTO WHEN NEW.CODIGO = '422003' BEGIN "
        "SELECT RAISE(ABORT, 'vinculo rechazado'); END");
    const int unidarios = cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS");
    const int centros = cuenta("SELECT COUNT(*) FROM TA_CCOSTO");
    const int links = cuenta("SELECT COUNT(*) FROM MA_CUENTASCCOSTO");
    frmMA_Unidr& f = abre();
    op.answer(ui::vbOK, "No se pudo grabar el unidario: no se guardó ningún dato.");
    creaSimple(f, "AC100AA", "Iveco Tector");
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.prompts().last().text.contains("vinculo rechazado"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS"), unidarios);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_CCOSTO"), centros);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_CUENTASCCOSTO"), links);
    // The form keeps what was typed, still editing.
    EXPECT_TRUE(f.ErrorCampo());
    EXPECT_EQ(f.txtFields(0).Text(), "AC100AA");
    EXPECT_EQ(f.txtFields(3).Text(), "Iveco Tector");
    EXPECT_TRUE(f.OptTipoUnidr(2).Value());
    EXPECT_TRUE(habilitado(f, "GRABAR"));

    // The cause removed, the same screen saves whole.
    sqliteDirecto("DROP TRIGGER prueba_falla");
    ficha->key(vb::vbKeyF2);
    EXPECT_FALSE(f.ErrorCampo());
    EXPECT_EQ(idDe("AC100AA"), 41);
    EXPECT_EQ(texto("SELECT MODELO FROM MA_UNIDARIOS WHERE ID = 41"), "Iveco Tector");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS"), unidarios + 1);
    EXPECT_EQ(vinculos("V 41"), 5);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

// A value the database refuses for one column: the message names the field by its label and the focus waits in it.
TEST_F(frmMA_UnidrTest, AFailedSaveNamesTheRefusedFieldAndPutsTheFocusOnIt) {
    sqliteDirecto(
        "CREATE TRIGGER prueba_modelo BEFORE INSERT ON MA_UNIDARIOS WHEN TRIM(NEW.SEGURO) = 'VENCIDO' BEGIN "
        "SELECT RAISE(ABORT, 'valor no admitido en la columna SEGURO'); END");
    frmMA_Unidr& f = abre();
    entra(*ficha, f.txtFields(0), "AC100AA");
    ficha->key(f.OptTipoUnidr(2), vb::vbKeySpace);
    escribe(*ficha, f.txtFields(3), "Iveco Tector");
    escribe(*ficha, f.txtFields(7), "VENCIDO");
    op.answer(ui::vbOK, "No se pudo grabar el unidario: no se guardó ningún dato.\r\n\r\nRevise el campo: Seguro");
    ficha->key(vb::vbKeyF2);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.prompts().last().text.contains("valor no admitido en la columna SEGURO"));
    EXPECT_EQ(ficha->focused(), &f.txtFields(7)) << enfocado(*ficha);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE PATENTE = 'AC100AA'"), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

// The form as the operator meets it on a 1280x720 screen: browsing, editing a vehicle and typing a new one, each on
// both tabs.
TEST_F(frmMA_UnidrTest, EveryStateAndTabHoldsTheLayout) {
    frmMA_Unidr& f = abre();
    const auto ambasPestanas = [&](const QString& estado) {
        ficha->checkLayout("frmMA_Unidr_" + estado);
        ficha->clickTab(f.SSTab1, 1);
        ficha->checkLayout("frmMA_Unidr_" + estado + "_personalizados");
        ficha->clickTab(f.SSTab1, 0);
    };
    ambasPestanas("navegando");
    entra(*ficha, f.txtFields(0), "JHU604");
    ASSERT_TRUE(f.Existente());
    ambasPestanas("editando");
    ficha->key(vb::vbKeyF8);
    ficha->press(f.Utilvex1, "NUEVO");
    ASSERT_TRUE(f.Nuevo());
    ambasPestanas("nuevo");
}

// Long stored texts read from their start in every way a record reaches the screen: the form's first show, the
// navigation (the boxes disabled, so the operator cannot scroll them) and a vehicle loaded for editing.
TEST_F(frmMA_UnidrTest, LongStoredTextsShowFromTheirStartOnShowNavigationAndEditing) {
    ejecuta("UPDATE MA_UNIDARIOS SET MODELO = 'Mercedes-Benz Actros 2651 LS/33 6x4 BlueTEC6 2024', C_VERDE = "
            "'CV-2024-0012345678' WHERE PATENTE = ' JHU604'");
    ejecuta("UPDATE MA_UNIDARIOS SET MODELO = 'Ford Cargo 1723 Torqshift Plataforma Larga 2019', C_VERDE = "
            "'CV-2019-0098765432' WHERE PATENTE = ' KWE391'");
    frmMA_Unidr& f = abre();
    const auto desdeElPrincipio = [&](const char* como, const QString& artefacto) {
        f.grab();  // the boxes scroll their view as they paint
        for (int i : {3, 5}) {
            const QLineEdit& linea = *qobject_cast<QLineEdit*>(f.txtFields(i).focusTarget());
            EXPECT_TRUE(ShowsFromStart(linea)) << como << ": " << f.txtFields(i).DataField().toStdString()
                                               << " shows \"" << linea.text().toStdString() << "\" from its end, caret at "
                                               << linea.cursorPosition();
        }
        ficha->checkLayout(artefacto);
    };
    ASSERT_EQ(f.txtFields(0).Text(), "JHU604");
    EXPECT_EQ(f.txtFields(3).Text(), "Mercedes-Benz Actros 2651 LS/33 6x4 BlueTEC6 2024");
    EXPECT_EQ(f.txtFields(5).Text(), "CV-2024-0012345678");
    EXPECT_FALSE(f.txtFields(3).Enabled());
    desdeElPrincipio("first show", "frmMA_Unidr_textos_largos");
    ficha->press(f.Util0011, "SIGUIENTE");
    ASSERT_EQ(f.txtFields(0).Text(), "KWE391");
    desdeElPrincipio("next record", "frmMA_Unidr_textos_largos_siguiente");
    ficha->press(f.Util0011, "ANTERIOR");
    desdeElPrincipio("previous record", "frmMA_Unidr_textos_largos_anterior");
    entra(*ficha, f.txtFields(0), "KWE391");
    ASSERT_TRUE(f.Existente());
    desdeElPrincipio("loaded for editing", "frmMA_Unidr_textos_largos_editando");
}

TEST_F(frmMA_UnidrTest, AnotherVehiclesPlateIsOverwrittenOnlyWhenTheOperatorSaysSo) {
    frmMA_Unidr& f = edita("JHU604");
    const QString modeloOtro = texto("SELECT MODELO FROM MA_UNIDARIOS WHERE ID = 2");
    escribe(*ficha, f.txtFields(3), "Modelo cambiado");
    escribe(*ficha, f.txtFields(0), "KWE391");                           // vehicle 2
    const QString pasada = "La fecha que ingresó es menor a la Actual";  // its insurance expired
    op.answer(ui::vbYes, pasada).answer(ui::vbNo, "La patente KWE391 pertenece a otro unidario registrado");
    ficha->key(vb::vbKeyF2);
    EXPECT_TRUE(op.prompts().last().buttons & ui::vbDefaultButton2);
    EXPECT_EQ(texto("SELECT MODELO FROM MA_UNIDARIOS WHERE ID = 2"), modeloOtro);
    EXPECT_EQ(ficha->focused(), &f.txtFields(0));

    op.answer(ui::vbYes, pasada).answer(ui::vbYes, "La patente KWE391 pertenece a otro unidario registrado");
    ficha->key(vb::vbKeyF2);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(idDe("KWE391"), 2);
    EXPECT_EQ(texto("SELECT MODELO FROM MA_UNIDARIOS WHERE ID = 2"), "Modelo cambiado");
    EXPECT_EQ(texto("SELECT MODELO FROM MA_UNIDARIOS WHERE ID = 1"), "Mercedes-Benz 1620");
}

TEST_F(frmMA_UnidrTest, DeleteAsksKeepsAUsedCostCentreAndNumbersAreNeverGivenTwice) {
    frmMA_Unidr& f = edita("JHU604");  // V  1 has journal lines
    op.answer(ui::vbNo, "Confirma la baja de este registro?");
    ficha->key(vb::vbKeyF4);
    EXPECT_TRUE(op.prompts().last().buttons & ui::vbDefaultButton2);
    EXPECT_EQ(idDe("JHU604"), 1);
    EXPECT_EQ(ficha->focused(), &f.txtFields(0));

    op.answer(ui::vbYes, "Confirma la baja de este registro?");
    ficha->key(vb::vbKeyF4);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE ID = 1"), 0);
    EXPECT_TRUE(centro("V  1"));
    EXPECT_EQ(vinculos("V  1"), 5);
    EXPECT_FALSE(habilitado(f, "GRABAR"));

    // A vehicle without journal lines takes its cost centre along; its links stay, and so its number is taken.
    creaSimple(f, "AC200BB", "Ford Cargo");
    ASSERT_EQ(idDe("AC200BB"), 41);
    ASSERT_TRUE(centro("V 41"));
    EXPECT_EQ(cuenta("SELECT TITULO FROM TA_CCOSTO WHERE CODIGO = 'V 41'"), 0);
    entra(*ficha, f.txtFields(0), "AC200BB");
    op.answer(ui::vbYes, "Confirma la baja de este registro?");
    ficha->key(vb::vbKeyF4);
    EXPECT_FALSE(centro("V 41"));
    EXPECT_EQ(vinculos("V 41"), 5);
    creaSimple(f, "AC300CC", "Ford Cargo");
    EXPECT_EQ(idDe("AC300CC"), 42);

    // Nothing registered under the plate: nothing to delete, and the operator is told.
    entra(*ficha, f.txtFields(0), "ZZ999ZZ");
    op.answer(ui::vbYes, "Confirma la baja").answer(ui::vbOK, "No se pudo borrar el unidario");
    ficha->key(vb::vbKeyF4);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS"), 40);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(frmMA_UnidrTest, ADeletedVehiclesIdIsNeverGivenAgainWithOrWithoutTheAccountSetting) {
    frmMA_Unidr& f = abre();
    // The demo's file was made without the kept number: the first save makes it. Without the setting a deleted
    // vehicle leaves neither links nor cost centre behind, and still its ID is not given again.
    struct Caso {
        const char* setting;
        const char* borrado;
        const char* nuevo;
        int idBorrado, idNuevo;
    } casos[] = {{"422001 | 422002", "AC200BB", "AC300CC", 41, 42}, {"", "AC400DD", "AC500EE", 43, 44}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.setting);
        ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = '%1' WHERE CLAVE = 'CUENTAS_UNIDARIOS_EMPRESA'")
                    .arg(QString::fromLatin1(c.setting)));
        creaSimple(f, c.borrado, "Ford Cargo");
        ASSERT_EQ(idDe(c.borrado), c.idBorrado);
        const QString ccosto = flota::CodigoCCostoUnidario(c.idBorrado);
        entra(*ficha, f.txtFields(0), c.borrado);
        op.answer(ui::vbYes, "Confirma la baja de este registro?");
        ficha->key(vb::vbKeyF4);
        EXPECT_FALSE(centro(ccosto));
        EXPECT_EQ(vinculos(ccosto), *c.setting ? 2 : 0);
        creaSimple(f, c.nuevo, "Ford Cargo");
        EXPECT_EQ(idDe(c.nuevo), c.idNuevo);
        EXPECT_FALSE(centro(ccosto));
        EXPECT_TRUE(centro(flota::CodigoCCostoUnidario(c.idNuevo)));
    }
    EXPECT_EQ(cuenta("SELECT ULTIMO_ID FROM TA_ULTIMOID_UNIDARIOS"), 44);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(frmMA_UnidrTest, BrowsingFilteringAndTheToolbarInEachState) {
    frmMA_Unidr& f = abre();
    ficha->checkLayout(QStringLiteral("frmMA_Unidr"));
    vb::Util001& nav = f.Util0011;
    // Browsing: the first vehicle read-only, the report waiting for the first change of state.
    EXPECT_EQ(f.txtFields(0).Text(), "JHU604");
    EXPECT_EQ(f.lblDescMarca.Caption(), "Mercedes-Benz");
    EXPECT_TRUE(nav.isVisible());
    EXPECT_FALSE(f.txtFields(3).Enabled());
    for (const char* b : {"GRABAR", "BORRAR", "CANCELAR", "REPORTE"}) EXPECT_FALSE(habilitado(f, b)) << b;
    for (const char* b : {"NUEVO", "CERRAR"}) EXPECT_TRUE(habilitado(f, b)) << b;

    const QString ultimo = texto("SELECT TOP 1 PATENTE FROM MA_UNIDARIOS ORDER BY IDREGISTRO DESC");
    ficha->press(nav, "SIGUIENTE");
    EXPECT_EQ(f.txtFields(0).Text(), "KWE391");
    EXPECT_EQ(f.lblDescMarca.Caption(), "Ford");  // not the first vehicle's make
    ficha->press(nav, "ANTERIOR");
    ficha->press(nav, "ANTERIOR");  // before the first row: the screen stays
    EXPECT_EQ(f.txtFields(0).Text(), "JHU604");
    ficha->press(nav, "SIGUIENTE");
    EXPECT_EQ(f.txtFields(0).Text(), "JHU604");
    ficha->press(nav, "ULTIMO");
    EXPECT_EQ(f.txtFields(0).Text(), ultimo);
    ficha->press(nav, "SIGUIENTE");
    ficha->press(nav, "ULTIMO");  // past the last row: nothing moves
    EXPECT_EQ(f.txtFields(0).Text(), ultimo);
    ficha->press(nav, "ANTERIOR");
    EXPECT_EQ(f.txtFields(0).Text(), ultimo);

    // FILTRAR: the semis only; cancelled, the rows stay.
    op.modal(FormDriver::modal([](FormDriver& l) {
        auto& filtro = l.form<Lbf_FindForm>();
        escribe(l, filtro.txtCriteria, "TIPO = 'S'");
        l.click(filtro.cmdOK);
    }));
    ficha->press(nav, "FILTRAR");
    EXPECT_EQ(f.txtFields(0).Text(), "LTB562");
    EXPECT_TRUE(f.OptTipoUnidr(1).Value());
    ficha->press(nav, "SIGUIENTE");
    EXPECT_EQ(f.txtFields(0).Text(), "MZX734");
    op.modal(FormDriver::modal([](FormDriver& l) { l.click(l.form<Lbf_FindForm>().cmdCancel); }));
    ficha->press(nav, "FILTRAR");
    EXPECT_EQ(f.txtFields(0).Text(), "MZX734");
    ficha->press(nav, "PRIMERO");
    EXPECT_EQ(f.txtFields(0).Text(), "LTB562");

    // Editing: the plate accepted.
    ficha->key(f.txtFields(0), vb::vbKeyReturn);
    EXPECT_TRUE(f.Existente());
    EXPECT_FALSE(nav.isVisible());
    EXPECT_TRUE(f.txtFields(3).Enabled());
    EXPECT_TRUE(f.SSTab1.TabEnabled(1));
    for (const char* b : {"GRABAR", "BORRAR", "CANCELAR", "REPORTE"}) EXPECT_TRUE(habilitado(f, b)) << b;
    for (const char* b : {"NUEVO", "CERRAR"}) EXPECT_FALSE(habilitado(f, b)) << b;
    ficha->key(vb::vbKeyEscape);  // CERRAR is off while editing
    EXPECT_TRUE(gfrmMA_Unidr.IsLoaded());

    // CANCELAR, then NUEVO: browsing again with the plate kept and selected, a new record marked.
    ficha->key(vb::vbKeyF8);
    EXPECT_TRUE(nav.isVisible());
    EXPECT_EQ(f.txtFields(3).Text(), "");
    ficha->key(vb::vbKeyF3);
    EXPECT_TRUE(f.Nuevo());
    EXPECT_EQ(ficha->focused(), &f.txtFields(0));
    EXPECT_EQ(f.txtFields(0).SelLength(), f.txtFields(0).Text().size());
    EXPECT_FALSE(habilitado(f, "GRABAR"));
    EXPECT_FALSE(f.SSTab1.TabEnabled(1));

    // Esc while browsing closes the form and releases it.
    ficha->key(vb::vbKeyEscape);
    EXPECT_FALSE(gfrmMA_Unidr.Exists());
    ficha.reset();  // the form is gone
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(frmMA_UnidrTest, AvailabilityIsCheckedAgainstOpenTripsWhenTheSettingAsks) {
    gDB().gCnn.Execute(
        "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'VALIDACHOFERDISPONIBLE', 'True')");
    frmMA_Unidr& f = edita("OKJ483");  // the semi of a trip under way
    ASSERT_EQ(f.ChkDisponible.Value(), 1);
    ficha->click(f.ChkDisponible);
    op.answer(ui::vbOK,
              "Este Semi se encuentra en Transito, Debe finalizar el Viaje 000200004518X Con Fecha 13/12/2026");
    ficha->click(f.ChkDisponible);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(op.prompts().last().title, "Atención");
    EXPECT_EQ(f.ChkDisponible.Value(), 0);
    // A vehicle on no open trip is ticked without a word.
    entra(*ficha, f.txtFields(0), "MZX733");
    ficha->click(f.ChkDisponible);
    ficha->click(f.ChkDisponible);
    EXPECT_EQ(f.ChkDisponible.Value(), 1);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(frmMA_UnidrTest, CustomColumnsAreEditedOnTheSecondTabAndSavedWithTheVehicle) {
    sqliteDirecto("ALTER TABLE MA_UNIDARIOS ADD COLUMN P_CONSUMO decimal(10, 2)");
    frmMA_Unidr& f = edita("MZX733");
    vb::FlexGrid& g = f.MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 0), "Campo");
    EXPECT_EQ(g.TextMatrix(1, 0), "P_COLOR");
    EXPECT_EQ(g.TextMatrix(1, 1), "Verde");
    EXPECT_EQ(g.TextMatrix(3, 0), "P_CONSUMO");
    ficha->clickTab(f.SSTab1, 1);

    // The names are the record's columns: they are not edited.
    ficha->dblClickCell(g, 1, 0);
    EXPECT_FALSE(f.TxtEdit.Visible());

    // A text column takes points as typed.
    ficha->clickCell(g, 1, 1);
    ficha->type(g, "S");
    ASSERT_TRUE(f.TxtEdit.Visible());
    ficha->type(f.TxtEdit, ".A.");
    ficha->key(f.TxtEdit, vb::vbKeyReturn);
    EXPECT_EQ(g.TextMatrix(1, 1), "S.A.");
    // A numeric one: the point is the decimal separator, once.
    const QString coma = QString(suite::gUtilControles().CaracterDecimal());
    ficha->clickCell(g, 3, 1);
    ficha->type(g, "1");
    ficha->type(f.TxtEdit, "2.5.0");
    ficha->key(f.TxtEdit, vb::vbKeyReturn);
    EXPECT_EQ(g.TextMatrix(3, 1), "12" + coma + "50");

    op.answer(ui::vbYes, "La fecha que ingresó es menor a la Actual");  // its inspection expired
    ficha->key(vb::vbKeyF2);
    EXPECT_FALSE(f.ErrorCampo());
    EXPECT_EQ(texto("SELECT P_COLOR FROM MA_UNIDARIOS WHERE ID = 5"), "S.A.");
    EXPECT_DOUBLE_EQ(vb::CDbl(valor("SELECT P_CONSUMO FROM MA_UNIDARIOS WHERE ID = 5")), 12.5);
    EXPECT_EQ(cuenta("SELECT P_KILOMETRAJE FROM MA_UNIDARIOS WHERE ID = 5"), 1291170);

    // A new vehicle lists the same columns, empty.
    entra(*ficha, f.txtFields(0), "AF777GG");
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(2, 0), "P_KILOMETRAJE");
    EXPECT_EQ(g.TextMatrix(2, 1), "");
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(GrillaPersonalizada, TheEditorOpensOnValuesOnlyWithTheTypedCharacterOrTheCellText) {
    frmMA_Unidr& f = abreGrilla();
    vb::FlexGrid& g = f.MSFlexGrid1;
    vb::TextBox& e = f.TxtEdit;

    // A printable key: the editor holds that character alone, caret after it, over the current cell.
    ficha->clickCell(g, 1, 1);
    ficha->type(g, "V");
    ASSERT_TRUE(e.Visible());
    EXPECT_EQ(ficha->focused(), &e);
    EXPECT_EQ(e.Text(), "V");
    EXPECT_EQ(e.SelStart(), 1);
    EXPECT_EQ(e.Left(), g.Left() + g.CellLeft());
    EXPECT_EQ(e.Width(), g.CellWidth());
    ficha->type(e, "erde");
    ficha->key(e, vb::vbKeyEscape);  // cancel: the cell keeps its text
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(g.TextMatrix(1, 1), "Rojo");
    EXPECT_EQ(ficha->focused(), &g);

    // Enter, Space, Backspace and a double click open it with the cell's text, caret at the end.
    const std::function<void()> aperturas[] = {
        [&] { ficha->key(g, vb::vbKeyReturn); }, [&] { ficha->key(g, vb::vbKeySpace); },
        [&] { ficha->key(g, vb::vbKeyBack); }, [&] { ficha->dblClickCell(g, 1, 1); }};
    for (const auto& abrir : aperturas) {
        ficha->clickCell(g, 1, 1);
        abrir();
        ASSERT_TRUE(e.Visible());
        EXPECT_EQ(e.Text(), "Rojo");
        EXPECT_EQ(e.SelStart(), 4);
        ficha->key(e, vb::vbKeyEscape);
    }

    // The names' column and the header are not edited, by key or by mouse.
    ficha->clickCell(g, 2, 0);
    ficha->type(g, "X");
    ficha->dblClickCell(g, 2, 0);
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(g.TextMatrix(2, 0), "P_KILOMETRAJE");
}

TEST_F(GrillaPersonalizada, EnterUpAndDownCommitAndMove) {
    frmMA_Unidr& f = abreGrilla();
    vb::FlexGrid& g = f.MSFlexGrid1;
    vb::TextBox& e = f.TxtEdit;

    // Enter commits and goes down the values' column; on the last row it commits and stays.
    ficha->clickCell(g, 3, 1);
    ficha->type(g, "A1");
    ficha->key(e, vb::vbKeyReturn);
    EXPECT_FALSE(e.Visible());
    EXPECT_EQ(g.TextMatrix(3, 1), "A1");
    EXPECT_EQ(std::make_pair(g.Row(), g.Col()), std::make_pair(4, 1));
    ficha->type(g, "7");
    ficha->key(e, vb::vbKeyReturn);
    EXPECT_EQ(g.TextMatrix(4, 1), "7");
    EXPECT_EQ(std::make_pair(g.Row(), g.Col()), std::make_pair(4, 1));

    // Up commits and moves up, but not into the header; Down commits and moves down, not past the last row.
    ficha->type(g, "8");
    ficha->key(e, vb::vbKeyUp);
    EXPECT_EQ(g.TextMatrix(4, 1), "8");
    EXPECT_EQ(g.Row(), 3);
    ficha->clickCell(g, 1, 1);
    ficha->type(g, "Azul");
    ficha->key(e, vb::vbKeyUp);
    EXPECT_EQ(g.TextMatrix(1, 1), "Azul");
    EXPECT_EQ(g.Row(), 1);
    ficha->type(g, "Gris");
    ficha->key(e, vb::vbKeyDown);
    EXPECT_EQ(g.TextMatrix(1, 1), "Gris");
    EXPECT_EQ(g.Row(), 2);

    // Leaving the cell with the mouse commits into the cell left.
    ficha->type(g, "99");
    ficha->clickCell(g, 4, 1);
    EXPECT_EQ(g.TextMatrix(2, 1), "99");
    EXPECT_FALSE(e.Visible());
}

TEST_F(GrillaPersonalizada, TheDecimalSeparatorRuleHoldsInNumericValuesOnly) {
    frmMA_Unidr& f = abreGrilla();
    vb::FlexGrid& g = f.MSFlexGrid1;
    vb::TextBox& e = f.TxtEdit;
    ASSERT_EQ(vb::CStr(vb::Variant(1.5)), "1,5");  // the workstation's decimal comma

    // P_CONSUMO (decimal): "." enters ",", a second separator is refused.
    ficha->clickCell(g, 4, 1);
    ficha->type(g, "4");
    ficha->type(e, ".5.,2");
    EXPECT_EQ(e.Text(), "4,52");
    // P_COLOR (text): both characters as typed.
    ficha->clickCell(g, 1, 1);
    ficha->type(g, "A");
    ficha->type(e, ".b,c.");
    EXPECT_EQ(e.Text(), "A.b,c.");
}

TEST_F(frmMA_UnidrTest, PlanillaExportsTheWholeTableAlsoAfterAFilter) {
    frmMA_Unidr& f = abre();
    op.modal(FormDriver::modal([](FormDriver& l) {
        auto& filtro = l.form<Lbf_FindForm>();
        escribe(l, filtro.txtCriteria, "TIPO = 'S'");
        l.click(filtro.cmdOK);
    }));
    ficha->press(f.Util0011, "FILTRAR");
    EXPECT_EQ(f.txtFields(0).Text(), "LTB562");

    const int filas = cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS");
    const QString archivo = tempFile("unidarios.xlsx");
    op.file(archivo);
    op.answer(ui::vbOK, "Se exportaron " + QString::number(filas) + " filas");
    ficha->press(f.Utilvex1, "PLANILLA");
    EXPECT_EQ(op.pending(), 0);
    ASSERT_TRUE(QFile::exists(archivo));

    // The workbook read back: the title, then a header row and one row per vehicle, tractors included.
    const auto parte = [&](const char* nombre) {
        QProcess unzip;
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archivo, QLatin1String(nombre)});
        unzip.waitForFinished(30000);
        return QString::fromUtf8(unzip.readAllStandardOutput());
    };
    const QString textos = parte("xl/sharedStrings.xml");
    EXPECT_TRUE(textos.contains("Reporte Actualización de Unidarios"));
    EXPECT_TRUE(textos.contains("JHU604"));  // not a semi-trailer: the filter does not narrow the export
    EXPECT_EQ(parte("xl/worksheets/sheet1.xml").count("<row "), filas + 2);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(frmMA_UnidrTest, ReporteListsEveryVehicleWithTypeMakeModelYearAndExpiries) {
    frmMA_Unidr& f = abre();
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    const QString pdf = tempFile(QStringLiteral("flota.pdf"));
    impresor.setDestino(impresor.DestinoArchivo());
    impresor.setArchivoDestino(pdf);
    // Browsing the first vehicle: the list waits for the first change of state.
    ficha->key(vb::vbKeyF7);
    EXPECT_FALSE(QFile::exists(pdf));
    ficha->key(f.txtFields(0), vb::vbKeyReturn);  // the plate accepted
    ASSERT_TRUE(habilitado(f, "REPORTE"));
    ficha->key(vb::vbKeyF7);
    ASSERT_TRUE(QFile::exists(pdf));
    const auto texto = [&] {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    QString t = texto();

    EXPECT_TRUE(t.contains("Listado de Unidarios"));
    for (const char* cabecera :
         {"Patente", "Tipo", "Marca", "Modelo", "Año", "Vto. C. Verde", "Vto. Seguro", "Vto. VTV"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(cabecera))) << cabecera;
    // The demo's first vehicle on one line, its dates as dd/mm/yyyy.
    static const QRegularExpression linea(QStringLiteral(
        "JHU604\\s+CHAS Camión chasis\\s+\\S.*Mercedes-Benz 1620\\s+2010\\s+26/03/2027\\s+04/03/2026\\s+28/12/2026"));
    EXPECT_TRUE(linea.match(t).hasMatch()) << t.left(3000).toStdString();

    // Every plate is listed, in plate order.
    ado::Recordset rs = gDB().gCnn.Execute("SELECT PATENTE FROM MA_UNIDARIOS ORDER BY PATENTE");
    qsizetype desde = 0;
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++n) {
        const QString placa = vb::CStr(rs.Fields(0).Value()).trimmed();
        const qsizetype en = t.indexOf(QRegularExpression("\\b" + QRegularExpression::escape(placa) + "\\b"), desde);
        ASSERT_GE(en, 0) << placa.toStdString();
        desde = en;
    }
    EXPECT_TRUE(t.contains(QStringLiteral("Unidarios: %1").arg(n)));

    // The toolbar's button prints the same list.
    ASSERT_TRUE(QFile::remove(pdf));
    ficha->press(f.Utilvex1, "REPORTE");
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(linea.match(texto()).hasMatch());
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(frmMA_UnidrTest, ReporteChoosesItsFileThroughTheReportTable) {
    frmMA_Unidr& f = abre();
    InstalaServicios(ServicioImpresion);
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    const QString pdf = tempFile(QStringLiteral("propia.pdf"));
    impresor.setDestino(impresor.DestinoArchivo());
    impresor.setArchivoDestino(pdf);
    // The workstation's report table names a file of its own for the fleet list.
    QFile propio(impresor.CarpetaReportes() + QStringLiteral("/FlotaPropia.rpt"));
    ASSERT_TRUE(propio.open(QIODevice::WriteOnly));
    propio.write("report FlotaPropia\ntable MA_UNIDARIOS\nsection detail 6\ntext 0 0 100 6 \"Propia {MA_UNIDARIOS.PATENTE}\"\n");
    propio.close();
    ejecuta("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('e_unidr', 'FlotaPropia')");
    ficha->key(f.txtFields(0), vb::vbKeyReturn);
    ASSERT_TRUE(habilitado(f, "REPORTE"));
    ficha->press(f.Utilvex1, "REPORTE");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString t = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Propia +JHU604")))) << t.left(500).toStdString();
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}
