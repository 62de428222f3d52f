// The cash-movement form offscreen on the real embedded database: an expense typed from the keyboard and saved with
// F2 (rows, numbering, audit, printout), the field rules, the renumbering, failures that leave nothing stored and
// keep what was typed, the load's defaults and the helpers around the boxes.
#include "FormTest.h"

#include "VistaPrevia.h"

#include "cash/FrmSalidaCaja.h"
#include "cash/FrmSalidaCajaSentencias.h"
#include "cash/GrabarMovimientoCaja.h"
#include "cash/frmDatosLIVA.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/OrigenReportes.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/ui/Globals.h"
#include "platform/vb/Conversions.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

vb::Variant consulta(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return rs.Eof() ? vb::Variant() : rs.Fields(0).Value();
}
int cuenta(const QString& sql) { return vb::CLng(consulta(sql)); }

}  // namespace

class FrmSalidaCajaTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        InstalaOrigenReportes();
        estadoInicial();
    }

    // The demo company as it stands before the test: the talonario's next number, the journal's size and the next
    // entry number of December's cash subdiary.
    void estadoInicial() {
        n0 = posicionTalonario();
        lineas0 = lineas();
        cc0 = lineas("MV_ASIENTOSCCOSTO");
        controles0 = controles();
        asiento0 = cuenta(
                       "SELECT MAX([NUMERO ASIENTO]) FROM MV_ASIENTOS WHERE PERIODO = 2026 AND MES_OPERATIVO = 12 "
                       "AND TIPO_REG = 'CAJ'") +
                   1;
    }
    int n0 = 0, lineas0 = 0, cc0 = 0, asiento0 = 0;
    // The voucher number n0 + k as the form shows it.
    QString nro(int k = 0) const { return QStringLiteral("%1").arg(n0 + k, 8, 10, QLatin1Char('0')); }

    // As the main window opens it: presets, then the date written into its box (which loads it), then shown.
    FrmSalidaCaja& abre(const QString& patente = QStringLiteral("NRT915"), const QString& tc = QStringLiteral("CJA"),
                        const QString& cuenta = QStringLiteral("111001")) {
        FrmSalidaCaja& f = gFrmSalidaCaja.Get();
        f.TC_DEFAULT = tc;
        f.CUENTA_DEFAULT = cuenta;
        f.Unidario = patente;
        f.Campo(QStringLiteral("fecha")).SetText(QStringLiteral("14/12/2026"));
        return f;
    }

    static int lineas(const char* tabla = "MV_ASIENTOS") {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabla));
    }
    static int posicionTalonario() { return cuenta("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA'"); }
    static int controles() { return cuenta("SELECT COUNT(*) FROM V_MV_CTROL_CPTE"); }
    int controles0 = 0;

    static QString texto(FrmSalidaCaja& f, const char* campo) { return f.Campo(QLatin1String(campo)).Text(); }
};

TEST_F(FrmSalidaCajaTest, AnExpenseTypedFromTheKeyboardIsSavedWithF2NumberedAuditedAndPrinted) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    // The opener's presets, the vehicle's contra account and the talonario's number, the focus on the amount.
    EXPECT_EQ(f.Caption(), "Movimientos de Caja");
    EXPECT_EQ(texto(f, "TC"), "CJA");
    EXPECT_EQ(f.lblTC.Caption(), "Movimiento de caja");
    EXPECT_EQ(texto(f, "SUCURSAL") + texto(f, "NUMERO") + texto(f, "LETRA"), "0001" + nro() + "X");
    EXPECT_FALSE(f.Campo("NUMERO").Enabled());  // the talonario does not let the number be changed
    EXPECT_EQ(texto(f, "CUENTA"), "111001");
    EXPECT_EQ(f.lblcuenta.Caption(), "Caja");
    EXPECT_EQ(texto(f, "CUENTACONTRA"), "422001");
    EXPECT_EQ(f.lblCuentaContra.Caption(), "Combustibles y lubricantes");
    EXPECT_EQ(texto(f, "FECHA"), "14/12/2026");
    EXPECT_EQ(texto(f, "OBSERVACIONES"), "Egreso de caja");
    EXPECT_TRUE(f.CmbUnidarios.Text().startsWith(" NRT915 - Iveco Stralis 440"));
    EXPECT_TRUE(f.CmbUnidarios.Text().endsWith("@7"));
    EXPECT_EQ(f.CmbTipo.Text(), "Egresos");
    EXPECT_EQ(f.cboUNegocio.Text(), "   1 Casa Central");
    EXPECT_EQ(d.focused(), &f.Campo("IMPORTE"));

    d.key(f.Optdonde(0), vb::vbKeySpace);  // "Pantalla"
    d.key(f.ChkImprimir, vb::vbKeySpace);  // "&Hoja A4/Carta"
    d.type(f.Campo("IMPORTE"), "150,50");
    d.key(vb::vbKeyReturn);
    EXPECT_EQ(texto(f, "IMPORTE"), "150,50");
    ASSERT_EQ(d.focused(), &f.Campo("OBSERVACIONES"));
    d.type(f.Campo("OBSERVACIONES"), "Gasoil 'ruta' 14");  // typed over the selected default
    d.key(vb::vbKeyF2);
    EXPECT_TRUE(op.prompts().isEmpty());

    const QString linea = QStringLiteral(
        "SELECT COUNT(*) FROM MV_ASIENTOS WHERE CUENTA = '%1' AND SECUENCIA = %2 AND [DEBE-HABER] = "
        "'%3' AND CABIMPORTE = 150.5 AND IMPORTE = 150.5 AND IDCAJAS = '   1' AND UNEGOCIO = '   1' AND "
        "TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '%4' AND LETRA = 'X' AND PERIODO = 2026 AND "
        "MES_OPERATIVO = 12 AND [NUMERO ASIENTO] = %5 AND TIPO_REG = 'CAJ' AND DETALLE = 'Gasoil ruta "
        "14' AND MONEDA = '   1' AND FECHA = '20261214' AND CABCUENTA IS NULL");
    EXPECT_EQ(cuenta(linea.arg("111001").arg(1).arg("H", nro()).arg(asiento0)), 1);
    EXPECT_EQ(cuenta(linea.arg("422001").arg(2).arg("D", nro()).arg(asiento0)), 1);
    EXPECT_EQ(lineas(), lineas0 + 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE CUENTA = '422001' AND SECUENCIA = 2 "
                                    "AND [DEBE-HABER] = 'D' AND IMPORTE = 150.5 AND CCOSTO = 'V  7' AND UNEGOCIO = "
                                    "'   1' AND PERIODO = 2026 AND MES_OPERATIVO = 12 AND [NUMERO ASIENTO] = %1 AND "
                                    "TIPO_REG = 'CAJ'")
                         .arg(asiento0)),
              1);
    EXPECT_EQ(lineas("MV_ASIENTOSCCOSTO"), cc0 + 1);
    EXPECT_EQ(posicionTalonario(), n0 + 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '" +
                     nro() + "' AND LETRA = 'X'"),
              1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE TC = ' CJA' AND IDCOMPROBANTE = '0001" + nro() +
                     "X' AND TIPO_ACCION = 'A'"),
              1);

    // Ready for the next movement: amount and concept reset, the next number, the rest kept, the banner shown.
    EXPECT_TRUE(f.lblmensaje.Visible());
    EXPECT_EQ(texto(f, "IMPORTE"), "");
    EXPECT_EQ(texto(f, "OBSERVACIONES"), "Egreso de caja");
    EXPECT_EQ(texto(f, "NUMERO"), nro(1));
    EXPECT_EQ(texto(f, "CUENTACONTRA"), "422001");
    d.activate();  // the preview window took it
    EXPECT_EQ(d.focused(), &f.Campo("IMPORTE"));
    EXPECT_EQ(Cfg("VOLB_ImprimirSalidaCaja").trimmed(), "1");  // the A4 box stored when it lost the focus

    const QList<QWidget*> ventanas = report::gImpresorReportes().VentanasVistaPrevia();
    ASSERT_EQ(ventanas.size(), 1);
    EXPECT_EQ(ventanas[0]->windowTitle(), "Vista previa - Asientos");
    const QString impreso = textoDeVistaPrevia(ventanas[0], tempFile("gasto.pdf"));
    for (const QString& esperado :
         {nro(), QStringLiteral("111001"), QStringLiteral("Caja"), QStringLiteral("422001"),
          QStringLiteral("Combustibles y lubricantes"), QStringLiteral("150,50"), QStringLiteral("Gasoil ruta 14")})
        EXPECT_TRUE(impreso.contains(esperado)) << esperado.toStdString() << "\n" << impreso.toStdString();

    // The mouse over the form hides the banner.
    QMouseEvent mover(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f, &mover);
    EXPECT_FALSE(f.lblmensaje.Visible());
}

TEST_F(FrmSalidaCajaTest, EachFieldIsCheckedWhenEnterEndsItsEntry) {
    ejecuta("UPDATE V_TA_CPTE SET MODIFICANUMERACION = 'SI' WHERE CODIGO = ' CJA'");
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    ASSERT_TRUE(f.Campo("NUMERO").Enabled());
    struct Caso {
        const char* campo;
        const char* escrito;
        const char* aviso;   // empty: accepted
        const char* queda;   // the box's text afterwards
        const char* rotulo;  // the description beside it (nullptr: not checked)
    } casos[] = {
        {"FECHA", "31/02/2026", "Debe ingresar un formato de fecha válido.", "31/02/2026", nullptr},
        {"FECHA", "", "Debe ingresar un formato de fecha válido.", "", nullptr},
        {"FECHA", "01/06/2024", "La fecha ingresada no respeta los rangos informados en la configuración", "01/06/2024",
         nullptr},
        {"FECHA", "02/01/2026", "", "02/01/2026", nullptr},
        {"IMPORTE", "", "Debe ingresar un valor numerico", "", nullptr},
        {"IMPORTE", "doce", "Debe ingresar un valor numerico", "doce", nullptr},
        {"IMPORTE", "-12,5", "", "-12,50", nullptr},
        {"IMPORTE", "0", "", "0,00", nullptr},
        {"CUENTA", " ", "Debe ingresar una cuenta", " ", "..."},
        {"CUENTA", "999", "La cuenta ingresada es incorrecta.", "999", "..."},
        {"CUENTA", "422001",
         "La cuenta ingresada es incorrecta. Debe ser una cuenta utilizada como Debitos/Creditos bancarios", "422001",
         "..."},
        {"CUENTA", "BANCO", "", "111002", "Banco Nación cuenta corriente"},
        {"CUENTACONTRA", "", "Debe ingresar una cuenta de contra partida", "", "..."},
        {"CUENTACONTRA", "999", "La cuenta ingresada no es válida", "999", "..."},
        {"CUENTACONTRA", "4", "La cuenta ingresada no es válida, NO PUDE SER CUENTA TITULO", "4", "..."},
        {"CUENTACONTRA", "111001", "", "111001", "Caja"},
        {"CUENTACONTRA", "REPA", "", "422003", "Reparaciones y repuestos"},
        {"TC", "", "Debe ingresar un tipo de comprobante", "", "..."},
        {"TC", "ZZZ", "El TC ingresado no es válido", "ZZZ", "..."},
        {"TC", "pgfp", "El TC ingresado no es válido", "pgfp", "..."},
        {"SUCURSAL", "7", "", "0007", nullptr},
        {"NUMERO", "123", "", "00000123", nullptr},
        {"NUMERO", "12345678", "", "12345678", nullptr},
        {"LETRA", "", "Debe ingresar un número de comprobante", "", nullptr},
        {"LETRA", "q", "", "q", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " <" + c.escrito + ">");
        vb::TextBox& caja = f.Campo(QLatin1String(c.campo));
        d.focus(caja);
        caja.SetText(QString::fromUtf8(c.escrito));
        const int antes = int(op.prompts().size());
        if (*c.aviso) op.answer(ui::vbOK, QString::fromUtf8(c.aviso));
        d.key(vb::vbKeyReturn);
        EXPECT_EQ(caja.Text(), QString::fromUtf8(c.queda));
        if (*c.aviso) {
            ASSERT_EQ(op.prompts().size(), antes + 1);
            EXPECT_EQ(op.prompts().last().title, "QM - Aviso al Usuario");
            EXPECT_EQ(op.prompts().last().buttons, ui::vbCritical);
            EXPECT_EQ(d.focused(), &caja);  // the box keeps the focus
        } else {
            EXPECT_EQ(op.prompts().size(), antes);
            EXPECT_NE(d.focused(), &caja);  // Enter moved on
        }
        if (c.rotulo) {
            const vb::Label& rotulo = QLatin1String(c.campo) == QLatin1String("CUENTA") ? f.lblcuenta
                                      : QLatin1String(c.campo) == QLatin1String("TC")   ? f.lblTC
                                                                                        : f.lblCuentaContra;
            EXPECT_EQ(rotulo.Caption(), QString::fromUtf8(c.rotulo));
        }
    }
    EXPECT_TRUE(op.unexpected().isEmpty());
    EXPECT_FALSE(f.CmdComprobantes.Enabled());  // voucher type PGFP, in any case: no VAT-book data

    // The voucher type accepted with Enter renumbers, even unchanged; Enter in the concept stays in the concept.
    f.Campo("NUMERO").SetText("00000099");
    d.focus(f.Campo("TC"));
    f.Campo("TC").SetText("CJA");
    d.key(vb::vbKeyReturn);
    EXPECT_EQ(texto(f, "NUMERO"), nro());
    EXPECT_TRUE(f.CmdComprobantes.Enabled());
    d.focus(f.Campo("OBSERVACIONES"));
    d.key(vb::vbKeyReturn);
    EXPECT_EQ(d.focused(), &f.Campo("OBSERVACIONES"));
}

TEST_F(FrmSalidaCajaTest, AFailedSaveStoresNothingShowsWhyAndKeepsWhatWasTyped) {
    struct Caso {
        const char* nombre;
        const char* preparacion;  // on the file through a connection of its own
        const char* aviso;
        const char* deshace;
    } casos[] = {
        // A row refused inside the batch: everything before it in the transaction goes too.
        {"batch refused",
         "CREATE TRIGGER prueba_falla BEFORE INSERT ON MV_ASIENTOSCCOSTO BEGIN SELECT RAISE(ABORT, 'centro de costo "
         "rechazado'); END",
         "centro de costo rechazado", "DROP TRIGGER prueba_falla"},
        // The batch passes, the COMMIT is refused (a deferred foreign key checked only then).
        {"COMMIT refused",
         "CREATE TABLE prueba_padre (id INTEGER PRIMARY KEY); "
         "CREATE TABLE prueba_hijo (id INTEGER REFERENCES prueba_padre (id) DEFERRABLE INITIALLY DEFERRED); "
         "CREATE TRIGGER prueba_falla AFTER INSERT ON MV_ASIENTOSCCOSTO BEGIN INSERT INTO prueba_hijo VALUES (1); END",
         "FOREIGN KEY", "DROP TRIGGER prueba_falla"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gFrmSalidaCaja.Release();
        FrmSalidaCaja& f = abre();
        FormDriver d(f);
        d.key(f.ChkImprimir, vb::vbKeySpace);
        d.key(f.Optdonde(0), vb::vbKeySpace);
        sqliteDirecto(c.preparacion);
        d.type(f.Campo("IMPORTE"), "99,90");
        d.key(vb::vbKeyReturn);
        d.type(f.Campo("OBSERVACIONES"), "Cubiertas");
        const int antes = int(op.prompts().size());
        op.answer(ui::vbOK, QString::fromLatin1(c.aviso));
        d.key(vb::vbKeyF2);
        ASSERT_EQ(op.prompts().size(), antes + 1);
        EXPECT_EQ(op.prompts().last().title, "QM - Aviso al Usuario");
        EXPECT_EQ(lineas(), lineas0);
        EXPECT_EQ(lineas("MV_ASIENTOSCCOSTO"), cc0);
        EXPECT_EQ(controles(), controles0);
        EXPECT_EQ(posicionTalonario(), n0);
        EXPECT_FALSE(gDB().gCnn.InTransaction());
        EXPECT_FALSE(f.lblmensaje.Visible());
        EXPECT_TRUE(report::gImpresorReportes().VentanasVistaPrevia().isEmpty());
        EXPECT_EQ(texto(f, "IMPORTE"), "99,90");
        EXPECT_EQ(texto(f, "OBSERVACIONES"), "Cubiertas");
        EXPECT_EQ(texto(f, "NUMERO"), nro());

        // Put right, the same movement saves with F2.
        sqliteDirecto(c.deshace);
        d.key(vb::vbKeyF2);
        EXPECT_EQ(op.prompts().size(), antes + 1);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE IMPORTE = 99.9 AND DETALLE = 'Cubiertas'"), 2);
        EXPECT_EQ(report::gImpresorReportes().VentanasVistaPrevia().size(), 1);
        for (QWidget* w : report::gImpresorReportes().VentanasVistaPrevia()) delete w;
        ejecuta(
            "DELETE FROM MV_ASIENTOSCCOSTO WHERE PERIODO = 2026 AND MES_OPERATIVO = 12 AND TIPO_REG = 'CAJ' AND "
            "[NUMERO ASIENTO] = " +
            QString::number(asiento0));
        ejecuta("DELETE FROM MV_ASIENTOS WHERE TC = ' CJA' AND NUMERO = '" + nro() + "'");
        ejecuta("DELETE FROM V_MV_CTROL_CPTE WHERE TC = ' CJA' AND NUMERO = '" + nro() + "'");
        ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = " + QString::number(n0) + " WHERE CODIGO = ' CJA'");
    }
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(FrmSalidaCajaTest, AFieldRefusedAtTheSaveSendsNothingAndKeepsTheConcept) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    d.type(f.Campo("OBSERVACIONES"), "Lavado");
    op.answer(ui::vbOK, "Debe ingresar un valor numerico");
    d.key(vb::vbKeyF2);
    EXPECT_EQ(op.prompts().size(), 1);  // the first failing field only
    EXPECT_EQ(lineas(), lineas0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE IDCOMPROBANTE = '0001" + nro() + "X'"), 0);
    EXPECT_EQ(texto(f, "OBSERVACIONES"), "Lavado");
    EXPECT_EQ(d.focused(), &f.Campo("IMPORTE"));
}

TEST_F(FrmSalidaCajaTest, ANumberTakenMeanwhileIsRenumberedAndAnnounced) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    // Another workstation saves number 1 after this one proposed it.
    ejecuta("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CJA', '0001', '" + nro() + "', 'X')");
    ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = " + QString::number(n0 + 1) + " WHERE CODIGO = ' CJA'");
    d.type(f.Campo("IMPORTE"), "10");
    op.answer(ui::vbOK, "El numero asignado es: 0001 " + nro(1) + "X");
    d.key(vb::vbKeyF2);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "Aviso al Operador");
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbInformation);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '" + nro(1) + "'"), 2);
    EXPECT_EQ(lineas(), lineas0 + 2);
    EXPECT_EQ(texto(f, "NUMERO"), nro(2));

    // A workstation that takes every number again: five attempts, the message, nothing reset.
    sqliteDirecto(
        "CREATE TRIGGER prueba_otro_puesto AFTER DELETE ON V_MV_CTROL_CPTE BEGIN "
        "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (OLD.TC, OLD.SUCURSAL, OLD.NUMERO, "
        "OLD.LETRA); END");
    ejecuta("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CJA', '0001', '" + nro(2) + "', 'X')");
    d.type(f.Campo("IMPORTE"), "20");
    op.answer(ui::vbOK, "Se ha detectado la numeracion duplicada!");
    d.key(vb::vbKeyF2);
    ASSERT_EQ(op.prompts().size(), 2);
    EXPECT_EQ(op.prompts()[1].title, "Atención");
    EXPECT_EQ(lineas(), lineas0 + 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE IDCOMPROBANTE = '0001" + nro(2) + "X'"), 5);
    EXPECT_EQ(texto(f, "IMPORTE"), "20,00");
    EXPECT_FALSE(f.lblmensaje.Visible());

    // Once the other workstation lets go, the number still pending is announced with the next committed save.
    sqliteDirecto("DROP TRIGGER prueba_otro_puesto");
    ejecuta("DELETE FROM V_MV_CTROL_CPTE WHERE TC = ' CJA' AND NUMERO = '" + nro(2) + "'");
    op.answer(ui::vbOK, "El numero asignado es: 0001 " + nro(2) + "X");
    d.key(vb::vbKeyF2);
    EXPECT_EQ(op.prompts().size(), 3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '" + nro(2) + "' AND IMPORTE = 20"), 2);
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(FrmSalidaCajaTest, ARenumberedMovementThatFailsShowsTheNumberItWasLastTriedWith) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    // Another workstation takes the proposed number; the renumbered attempt is refused for another reason.
    ejecuta("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CJA', '0001', '" + nro() + "', 'X')");
    ejecuta("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = " + QString::number(n0 + 1) + " WHERE CODIGO = ' CJA'");
    const QByteArray rechazo = "CREATE TRIGGER prueba_falla BEFORE INSERT ON MV_ASIENTOS WHEN NEW.NUMERO = '" +
                               nro(1).toLatin1() + "' BEGIN SELECT RAISE(ABORT, 'asiento rechazado'); END";
    sqliteDirecto(rechazo.constData());
    d.type(f.Campo("IMPORTE"), "10");
    op.answer(ui::vbOK, "asiento rechazado");
    d.key(vb::vbKeyF2);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "QM - Aviso al Usuario");
    EXPECT_EQ(lineas(), lineas0);
    EXPECT_FALSE(gDB().gCnn.InTransaction());
    EXPECT_EQ(texto(f, "SUCURSAL") + texto(f, "NUMERO") + texto(f, "LETRA"), "0001" + nro(1) + "X");
    EXPECT_EQ(texto(f, "IMPORTE"), "10,00");
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(FrmSalidaCajaTest, TheVehicleChoiceBringsItsCostCentreAccountOrTheConfiguredOne) {
    GrabaCfg("TPV_CUENTAEGRESO", QStringLiteral("422005"));
    ejecuta("DELETE FROM MA_CUENTASCCOSTO WHERE CCOSTO = 'V  2'");
    FrmSalidaCaja& f = abre(QStringLiteral("nrt915 "));  // plates match trimmed, case ignored
    FormDriver d(f);
    EXPECT_EQ(texto(f, "CUENTACONTRA"), "422001");
    d.choose(f.CmbUnidarios, 1);  // the second vehicle, whose cost centre has no account
    EXPECT_EQ(texto(f, "CUENTACONTRA"), "422005");
    EXPECT_EQ(f.lblCuentaContra.Caption(), "Seguros de unidades");
    EXPECT_EQ(d.focused(), &f.Campo("IMPORTE"));
    // An ID typed alone and confirmed with Enter.
    d.focus(f.CmbUnidarios);
    f.CmbUnidarios.SetText("7");
    d.key(vb::vbKeyReturn);
    EXPECT_EQ(texto(f, "CUENTACONTRA"), "422001");
}

TEST_F(FrmSalidaCajaTest, WithoutAPresetVehicleTheComboTakesTheFocusAndNothingIsPreset) {
    ejecuta("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, DESCRIPCION) VALUES ('A002', 'Agencia Norte')");
    ejecuta("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, DESCRIPCION) VALUES ('A001', 'Agencia Sur')");
    FrmSalidaCaja& f = abre(QStringLiteral("ZZ999ZZ"), QString(), QString());
    FormDriver d(f);
    EXPECT_EQ(f.CmbUnidarios.Text(), "");
    EXPECT_EQ(f.CmbUnidarios.ListCount(), cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS"));
    EXPECT_EQ(texto(f, "CUENTACONTRA"), "");
    EXPECT_EQ(texto(f, "TC"), " ");  // no preset and no configured type
    EXPECT_EQ(f.lblTC.Caption(), "...");
    EXPECT_EQ(d.focused(), &f.CmbUnidarios);
    // The user's unit first, then the A units by code.
    ASSERT_EQ(f.cboUNegocio.ListCount(), 3);
    EXPECT_EQ(f.cboUNegocio.List(0), "   1 Casa Central");
    EXPECT_EQ(f.cboUNegocio.List(1), "A001 Agencia Sur");
    EXPECT_EQ(f.cboUNegocio.List(2), "A002 Agencia Norte");
}

TEST_F(FrmSalidaCajaTest, KeypadCodeSearchAndTheKeysOfTheForm) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    // The keypad writes into the box that had the focus last.
    d.focus(f.Campo("IMPORTE"));
    for (const char* k : {"4", "2", "Decimal", "5"}) d.click(f.UCTecladoNum1, k);
    EXPECT_EQ(texto(f, "IMPORTE"), "42,5");

    // A key typed in a coded box opens the code search; the chosen code is validated and the entry moves on.
    f.Campo("NUMERO").SetText("00000077");
    d.focus(f.Campo("TC"));
    f.Campo("TC").SetText("");
    d.type(f.Campo("TC"), "C");
    ASSERT_TRUE(f.BusquedaCodigo1.Visible());
    // Esc closes the list alone, back in the box; F2 saves with the list open, and the half-typed type is refused.
    d.key(vb::vbKeyEscape);
    EXPECT_FALSE(f.BusquedaCodigo1.Visible());
    EXPECT_EQ(d.focused(), &f.Campo("TC"));
    ASSERT_TRUE(gFrmSalidaCaja.IsLoaded());
    d.type(f.Campo("TC"), "C");
    ASSERT_TRUE(f.BusquedaCodigo1.Visible());
    op.answer(ui::vbOK, "El TC ingresado no es válido");
    d.key(vb::vbKeyF2);
    d.activate();
    EXPECT_EQ(lineas(), lineas0);
    EXPECT_EQ(d.focused(), &f.Campo("TC"));
    EXPECT_FALSE(f.BusquedaCodigo1.Visible());
    d.key(f.Campo("TC"), vb::vbKeyEnd);
    d.type(f.Campo("TC"), "J");
    ASSERT_TRUE(f.BusquedaCodigo1.Visible());
    f.BusquedaCodigo1.Choose(" CJA");
    FormDriver::settle();
    EXPECT_EQ(texto(f, "TC"), "CJA");
    EXPECT_EQ(f.lblTC.Caption(), "Movimiento de caja");
    EXPECT_EQ(texto(f, "NUMERO"), nro());  // renumbered
    EXPECT_FALSE(f.BusquedaCodigo1.Visible());
    EXPECT_NE(d.focused(), &f.Campo("TC"));

    // F5 in a box without a lookup validates it and moves on; Esc closes the form.
    d.focus(f.Campo("IMPORTE"));
    d.key(vb::vbKeyF5);
    EXPECT_EQ(texto(f, "IMPORTE"), "42,50");
    EXPECT_NE(d.focused(), &f.Campo("IMPORTE"));
    d.key(vb::vbKeyEscape);
    EXPECT_FALSE(gFrmSalidaCaja.IsLoaded());
    EXPECT_EQ(op.prompts().size(), 1);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

// Tab goes round every field from the amount, top to bottom and left to right; Enter moves on from the movement
// type's list as from a box; the vehicle's box, reached by Tab, reads its plate and model, not the key kept at the
// far end of its entry.
TEST_F(FrmSalidaCajaTest, TabAndEnterReachEveryFieldInReadingOrder) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    ASSERT_EQ(d.focused(), &f.Campo("IMPORTE"));
    QList<vb::CtlBase*> vuelta;
    for (int i = 0; i < 40 && (vuelta.isEmpty() || d.focused() != &f.Campo("IMPORTE")); ++i) {
        d.key(vb::vbKeyTab);
        vuelta << d.focused();
        if (d.focused() == &f.CmbUnidarios) {
            QLineEdit& caja = *f.CmbUnidarios.lineEdit();
            EXPECT_TRUE(caja.text().contains("@"));
            EXPECT_LT(caja.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 10) << "the vehicle's box shows the end of its entry";
        }
    }
    const QList<vb::CtlBase*> campos = {&f.CmbUnidarios,     &f.Campo("TC"),     &f.Campo("SUCURSAL"),
                                        &f.Campo("NUMERO"),  &f.Campo("LETRA"),  &f.CmbTipo,
                                        &f.Campo("FECHA"),   &f.Campo("CUENTACONTRA"), &f.Campo("CUENTA"),
                                        &f.Campo("IMPORTE"), &f.Campo("OBSERVACIONES")};
    QList<vb::CtlBase*> enOrden;
    for (vb::CtlBase* c : vuelta)
        if (campos.contains(c) && !enOrden.contains(c)) enOrden << c;
    const auto nombres = [](const QList<vb::CtlBase*>& l) {
        QStringList n;
        for (vb::CtlBase* c : l) n << (c ? c->widget().objectName() : QStringLiteral("-"));
        return n.join(' ').toStdString();
    };
    // From the amount: the concept, then round from the top; the number boxes follow the talonario (disabled).
    QList<vb::CtlBase*> esperado;
    for (vb::CtlBase* c : campos.mid(10) + campos.mid(0, 10))
        if (c->widget().isEnabled()) esperado << c;
    ASSERT_TRUE(esperado.contains(&f.CmbTipo));
    EXPECT_EQ(nombres(enOrden), nombres(esperado)) << nombres(vuelta);

    // Enter on the movement type's list moves on to the date.
    d.focus(f.CmbTipo);
    d.key(vb::vbKeyReturn);
    EXPECT_EQ(d.focused(), &f.Campo("FECHA"));
    EXPECT_TRUE(op.prompts().isEmpty());
}

// Whatever vehicle the operator picks, and however, the box reads its plate and model from the start, not the key
// kept at the far end of the entry: the last one (where a vehicle just added comes) with the mouse and with the
// keys, the first, one between, and the one shown taken again; a new pick moves on to the amount.
TEST_F(FrmSalidaCajaTest, ThePickedVehicleShowsFromItsStartWhicheverItIsAndHoweverPicked) {
    ejecuta("INSERT INTO MA_UNIDARIOS (ID, PATENTE, MODELO, TIPO) VALUES (41, 'AE100ZZ', 'Scania R450', 'T')");
    ejecuta("INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO) VALUES ('422001', 'V 41')");
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    vb::ComboBox& caja = f.CmbUnidarios;
    const int ultimo = caja.ListCount() - 1;
    ASSERT_EQ(caja.List(ultimo), ItemUnidario("AE100ZZ", "Scania R450", "41"));
    const struct {
        const char* como;
        int item;
        bool raton;
    } elecciones[] = {{"the last, with the mouse", ultimo, true},       {"the first, with the keys", 0, false},
                      {"the last, with the keys", ultimo, false},       {"one between, with the mouse", 20, true},
                      {"back to the last, with the keys", ultimo, false},       {"the last again, with the mouse", ultimo, true},
                      {"the last again, with the keys", ultimo, false}};
    int antes = caja.ListIndex();
    for (const auto& e : elecciones) {
        d.focus(caja);
        if (e.raton)
            d.pickWithMouse(caja, e.item);
        else
            d.pickWithKeys(caja, e.item);
        const QLineEdit& linea = *caja.lineEdit();
        EXPECT_EQ(caja.Text(), caja.List(e.item)) << e.como;
        EXPECT_TRUE(ShowsFromStart(linea)) << e.como << ": the box shows the end of \""
                                           << caja.Text().trimmed().toStdString() << "\", caret at "
                                           << linea.cursorPosition() << " of " << linea.text().size();
        if (e.item != antes) EXPECT_EQ(d.focused(), &f.Campo("IMPORTE")) << e.como;
        antes = e.item;
    }
    // As the operator sees it, with the vehicle just added in the box.
    d.checkLayout(QStringLiteral("FrmSalidaCaja_ultimo_unidario"));
    EXPECT_EQ(texto(f, "CUENTACONTRA"), "422001");
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(FrmSalidaCajaTest, F5LooksTheFocusedFieldUpAndValidatesWhatComesBack) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    d.checkLayout(QStringLiteral("FrmSalidaCaja"));
    const auto fecha = [](bool acepta) {
        return [acepta](QWidget& w) {
            w.findChild<QCalendarWidget*>(QStringLiteral("calendario"))->setSelectedDate(QDate(2026, 12, 10));
            return acepta ? int(QDialog::Accepted) : int(QDialog::Rejected);
        };
    };
    op.modal(fecha(true));
    d.key(f.Campo("FECHA"), vb::vbKeyF5);
    EXPECT_EQ(texto(f, "FECHA"), "10/12/2026");
    EXPECT_NE(d.focused(), &f.Campo("FECHA"));
    // Cancelled, the field keeps its date and the simulated Enter accepts it.
    op.modal(fecha(false));
    d.key(f.Campo("FECHA"), vb::vbKeyF5);
    EXPECT_EQ(texto(f, "FECHA"), "10/12/2026");
    EXPECT_NE(d.focused(), &f.Campo("FECHA"));

    const auto codigo = [](const auto& lv, int fila) {
        for (int c = 1; c <= lv.ColumnHeadersCount(); ++c)
            if (lv.ColumnHeaders(c).Text().trimmed().compare(QLatin1String("CODIGO"), Qt::CaseInsensitive) == 0)
                return (c == 1 ? lv.ListItems(fila).Text() : lv.ListItems(fila).SubItems(c - 1)).trimmed();
        return QString();
    };
    const auto lista = [=](FormDriver& l) {
        QStringList codigos;
        const auto& lv = l.form<Lib_FrmCons3>().ListView1;
        for (int i = 1; i <= lv.ListItemsCount(); ++i) codigos << codigo(lv, i);
        codigos.sort();
        return codigos;
    };
    const auto elige = [&](const QStringList& esperados, const QString& elegido) {
        return FormDriver::modal([=](FormDriver& l) {
            ASSERT_EQ(lista(l), esperados);
            const auto& lv = l.form<Lib_FrmCons3>().ListView1;
            for (int i = 1; i <= lv.ListItemsCount(); ++i)
                if (!elegido.isEmpty() && codigo(lv, i) == elegido)
                    return l.dblClick(l.form<Lib_FrmCons3>().ListView1, i);
            l.key(vb::vbKeyEscape);
        });
    };

    // The voucher types: the demo's cash movement and workshop invoice; the cash movement picked.
    f.Campo("TC").SetText("");
    op.modal(elige({"CJA", "FCC"}, "CJA"));
    d.key(f.Campo("TC"), vb::vbKeyF5);
    EXPECT_EQ(texto(f, "TC").trimmed(), "CJA");
    EXPECT_EQ(f.lblTC.Caption(), "Movimiento de caja");

    // Each account lookup lists the demo's accounts its box takes: the expense accounts for "Imputacion", the
    // payment means for "Medio de Pago". A choice is validated; Esc leaves the box and its description as they were.
    const QStringList gastos{"422001", "422002", "422003", "422004", "422005"}, medios{"111001", "111002"};
    op.modal(elige(gastos, "422004"));
    d.key(f.Campo("CUENTACONTRA"), vb::vbKeyF5);
    EXPECT_EQ(texto(f, "CUENTACONTRA"), "422004");
    EXPECT_EQ(f.lblCuentaContra.Caption(), "Peajes");
    op.modal(elige(gastos, QString()));
    d.key(f.Campo("CUENTACONTRA"), vb::vbKeyF5);
    EXPECT_EQ(texto(f, "CUENTACONTRA"), "422004");
    EXPECT_EQ(f.lblCuentaContra.Caption(), "Peajes");
    op.modal(elige(medios, "111002"));
    d.key(f.Campo("CUENTA"), vb::vbKeyF5);
    EXPECT_EQ(texto(f, "CUENTA"), "111002");
    EXPECT_EQ(f.lblcuenta.Caption(), "Banco Nación cuenta corriente");
    op.modal(elige(medios, QString()));
    d.key(f.Campo("CUENTA"), vb::vbKeyF5);
    EXPECT_EQ(texto(f, "CUENTA"), "111002");
    EXPECT_EQ(f.lblcuenta.Caption(), "Banco Nación cuenta corriente");
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(FrmSalidaCajaTest, VoucherDataAreSavedOnThePaymentLineAndKeptWhenTheSaveFails) {
    FrmSalidaCaja& f = abre();
    FormDriver d(f);
    // Without an amount only the message; the VAT-book form does not open.
    op.answer(ui::vbOK, "Debe informar el importe y la imputacion");
    d.click(f.CmdComprobantes);
    ASSERT_EQ(op.prompts().size(), 1);

    // The operator types the purchase's VAT data and confirms them with F2; the save refuses the batch.
    d.type(f.Campo("IMPORTE"), "121,50");
    d.key(vb::vbKeyReturn);
    sqliteDirecto(
        "CREATE TRIGGER prueba_falla BEFORE INSERT ON MV_ASIENTOSCCOSTO BEGIN SELECT RAISE(ABORT, "
        "'centro de costo rechazado'); END");
    op.modal(FormDriver::modal([](FormDriver& l) {
          auto& v = l.form<frmDatosLIVA>();
          EXPECT_EQ(v.Campo("TOTAL").Text(), "121,50");
          EXPECT_EQ(v.Campo("CuentaDesc").Text(), "Combustibles y lubricantes");
          l.focus(v.Campo("CONDIVA"));
          l.type(v.Campo("CONDIVA"), "1");
          l.key(vb::vbKeyReturn);
          l.type(v.Campo("ivacuit"), "20-12345678-6");
          l.key(vb::vbKeyReturn);
          for (const auto& [campo, valor] : {std::pair{"LIVA_SUC", "2"}, {"LIVA_NRO", "77"}, {"LIVA_LET", "b"}}) {
              l.focus(v.Campo(campo));
              l.type(v.Campo(campo), valor);
              l.key(vb::vbKeyReturn);
          }
          l.focus(v.Campo("AlicIva"));
          l.type(v.Campo("AlicIva"), "21");
          l.key(vb::vbKeyReturn);
          l.key(vb::vbKeyF2);
      }))
        .answer(ui::vbOK, "centro de costo rechazado");
    d.click(f.CmdComprobantes);
    EXPECT_EQ(lineas(), lineas0);
    EXPECT_EQ(texto(f, "IMPORTE"), "121,50");

    // Put right, the next press shows what was confirmed; the save carries it on the payment line only.
    sqliteDirecto("DROP TRIGGER prueba_falla");
    op.modal(FormDriver::modal([](FormDriver& l) {
        auto& v = l.form<frmDatosLIVA>();
        EXPECT_EQ(v.Campo("ivacuit").Text(), "20-12345678-6");
        EXPECT_EQ(v.Campo("LIVA_NRO").Text(), "00000077");
        EXPECT_EQ(v.Campo("NetoGravado").Text(), "100,41");
        l.key(vb::vbKeyF2);
    }));
    d.click(f.CmdComprobantes);
    EXPECT_EQ(op.prompts().size(), 4);  // two messages, two openings of the VAT-book form
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '" + nro() +
                     "' AND SECUENCIA = 1 AND "
                     "CABCUENTA = '111001' AND CABCUIT = '20-12345678-6' AND CABCONDIVA = '1' AND LIVA_SUC = '0002' "
                     "AND LIVA_NRO = '00000077' AND LIVA_LET = 'b' AND LIVA_TC = 'FCC' AND LIVA_TIPO = 'Compras' AND "
                     "LIVA_TOTAL = 121.5 AND LIVA_IMPNETOGRAV = 100.41 AND LIVA_IMPIVA = 21.09 AND LIVA_ALICIVA = 21"),
              1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '" + nro() +
                     "' AND SECUENCIA = 2 AND CABCUENTA IS NULL AND LIVA_TOTAL IS NULL"),
              1);

    // The next movement saved with F2 carries no VAT-book data.
    d.type(f.Campo("IMPORTE"), "5");
    d.key(vb::vbKeyF2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '" + nro(1) + "' AND CABCUENTA IS NULL"), 2);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(FrmSalidaCajaTest, StatementsAndItemsOfTheForm) {
    EXPECT_EQ(SentenciaUNegocioCodigo("1"), "Select * from v_ta_unidadnegocio  where codigo = '   1'");
    EXPECT_EQ(SentenciaUNegocioUsuario("O'Brien"),
              "Select unegocio,descripcion from ta_usuarios inner join v_ta_unidadnegocio on unegocio = codigo where "
              "nombre = 'O''Brien'");
    EXPECT_EQ(ItemUNegocio("   1", "Casa Central"), "   1 Casa Central");
    EXPECT_EQ(ItemUNegocio("A00123", "Larga"), "A001 Larga");
    EXPECT_EQ(ItemUnidario("AB123CD", "Scania", "7"), "AB123CD - Scania" + QString(500, ' ') + "@7");
    EXPECT_EQ(SentenciaUnidarios(), "select PATENTE, MODELO, ID   from MA_UNIDARIOS ");
}
