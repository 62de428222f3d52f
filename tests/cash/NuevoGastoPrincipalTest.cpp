// A vehicle expense from the running program's main window: "&Nuevo Gasto" on the chosen vehicle opens the
// cash-movement form preset for it, the expense typed from the keyboard and saved with F2 lands whole and printed,
// and the expense view then lists it; "&Modificar" hands the listed entry to the journal-entry program.
#include "../fleet/PrincipalTest.h"

#include "VistaPrevia.h"
#include "XServer.h"
#include "LayoutCheck.h"

#include "cash/FrmSalidaCaja.h"
#include "cash/GastosEnPrincipal.h"
#include "data/Configuracion.h"
#include "data/OrigenReportes.h"
#include "fleet/FrmPrincipalUnidariosSentencias.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/vb/DateTime.h"

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QLineEdit>
#include <QThread>
#include <cstdio>
#include <functional>
#include <sqlite3.h>

class NuevoGastoPrincipal : public PrincipalTest {
protected:
    void SetUp() override {
        PrincipalTest::SetUp();
        InstalaOrigenReportes();
    }

    // The program's start with the services main.cpp installs.
    FrmPrincipalUnidarios& arrancaConGastos() {
        FrmPrincipalUnidarios& f = arranca();
        InstalaServicios(ServicioGastos);
        return f;
    }
    void vista(FrmPrincipalUnidarios& f, const QString& nombre) {
        driver->choose(f.cboVista, indice(f.cboVista, nombre));
    }
};

TEST_F(NuevoGastoPrincipal, AnExpenseOfTheChosenVehicleTypedAndSavedWithF2ShowsInTheExpenseList) {
    // The first working day of the year after the demo was made: its operative range and fiscal years take it.
    FijaReloj(QDateTime(QDate(2027, 1, 4), QTime(9, 0)));
    const QDate dia = vb::Date().date();
    const int n = cuenta("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA'");
    const QString numero = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
    const int asiento = cuenta(QStringLiteral("SELECT ISNULL(MAX([NUMERO ASIENTO]), 0) FROM MV_ASIENTOS WHERE "
                                              "PERIODO = %1 AND MES_OPERATIVO = %2 AND TIPO_REG = 'CAJ'")
                                   .arg(dia.year())
                                   .arg(dia.month())) +
                        1;
    const QString hoy = dia.toString(QStringLiteral("dd/MM/yyyy"));
    FrmPrincipalUnidarios& f = arrancaConGastos();
    vb::FlexGrid& m = *f.QmDbGridA1.MsFlexGrid;
    const int fila = int(columna(f, "PATENTE").indexOf("NRT915")) + 1;
    ASSERT_GT(fila, 0);
    driver->clickCell(m, fila, 1);

    op.modal(FormDriver::modal([&](FormDriver& d) {
        auto& c = d.form<FrmSalidaCaja>();
        // Preset for the vehicle: the cash voucher type, the cash account, today, the vehicle's expense account.
        EXPECT_EQ(c.Campo("TC").Text(), "CJA");
        EXPECT_EQ(c.Campo("NUMERO").Text(), numero);
        EXPECT_EQ(c.Campo("CUENTA").Text(), "111001");
        EXPECT_EQ(c.Campo("FECHA").Text(), hoy);
        EXPECT_TRUE(c.CmbUnidarios.Text().startsWith(" NRT915 - Iveco Stralis 440"));
        EXPECT_EQ(c.Campo("CUENTACONTRA").Text(), "422001");
        ASSERT_EQ(d.focused(), &c.Campo("IMPORTE"));
        // The keyboard only.
        d.type(c.Campo("IMPORTE"), "150,50");
        d.key(vb::vbKeyReturn);
        d.type(c.Campo("OBSERVACIONES"), "Gasoil ruta 14");
        d.key(c.Optdonde(0), vb::vbKeySpace);
        d.key(c.ChkImprimir, vb::vbKeySpace);
        d.key(vb::vbKeyF2);
        d.activate();  // the preview took the focus
        EXPECT_TRUE(c.lblmensaje.Visible());
        EXPECT_EQ(c.Campo("IMPORTE").Text(), "");
        d.key(vb::vbKeyEscape);
    }));
    driver->click(f.cmdNuevo);
    EXPECT_FALSE(gFrmSalidaCaja.Exists());  // unloaded and released when its modal show returned
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();

    // The Part's worked example on the demo company: the two journal lines, the cost-centre line, the numbering.
    const QString fecha = dia.toString(QStringLiteral("yyyyMMdd"));
    const QString linea = QStringLiteral(
        "SELECT COUNT(*) FROM MV_ASIENTOS WHERE CUENTA = '%1' AND SECUENCIA = %2 AND [DEBE-HABER] = "
        "'%3' AND CABIMPORTE = 150.5 AND IMPORTE = 150.5 AND IDCAJAS = '   1' AND UNEGOCIO = '   1' AND "
        "TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '%4' AND LETRA = 'X' AND [NUMERO ASIENTO] = %5 "
        "AND TIPO_REG = 'CAJ' AND DETALLE = 'Gasoil ruta 14' AND FECHA = '%6'");
    EXPECT_EQ(cuenta(linea.arg("111001").arg(1).arg("H", numero).arg(asiento).arg(fecha)), 1);
    EXPECT_EQ(cuenta(linea.arg("422001").arg(2).arg("D", numero).arg(asiento).arg(fecha)), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = ' CJA' AND NUMERO = '" + numero + "'"), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE CUENTA = '422001' AND SECUENCIA = 2 "
                                    "AND [DEBE-HABER] = 'D' AND IMPORTE = 150.5 AND CCOSTO = 'V  7' AND UNEGOCIO = "
                                    "'   1' AND [NUMERO ASIENTO] = %1 AND TIPO_REG = 'CAJ'")
                         .arg(asiento)),
              1);
    EXPECT_EQ(cuenta("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA'"), n + 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = ' CJA' AND NUMERO = '" + numero + "'"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE TC = ' CJA' AND IDCOMPROBANTE = '0001" + numero +
                     "X' AND TIPO_ACCION = 'A' AND USUARIO = 'OPERADOR'"),
              1);

    // The printout, read back from its PDF.
    const QList<QWidget*> ventanas = report::gImpresorReportes().VentanasVistaPrevia();
    ASSERT_EQ(ventanas.size(), 1);
    const QString impreso = textoDeVistaPrevia(ventanas[0], tempFile("gasto.pdf"));
    for (const QString& esperado : {numero, QStringLiteral("111001"), QStringLiteral("Caja"), QStringLiteral("422001"),
                                    QStringLiteral("Combustibles y lubricantes"), QStringLiteral("150,50")})
        EXPECT_TRUE(impreso.contains(esperado)) << esperado.toStdString() << "\n" << impreso.toStdString();

    // The expense view lists it, newest first.
    vista(f, "Gastos");
    driver->click(f.cmdRecargar);
    EXPECT_TRUE(columna(f, "COMPROBANTE").contains("0001" + numero + "X"));
}

// "Nuevo Gasto" on any vehicle's row, the last one (the vehicle box's last entry) included, opens the cash form with
// that vehicle's plate and model in view from the start of the box, not the key at the far end of its entry.
TEST_F(NuevoGastoPrincipal, TheCashFormFromAnyVehiclesRowShowsItsPlateFromTheStart) {
    FrmPrincipalUnidarios& f = arrancaConGastos();
    const QStringList patentes = columna(f, "PATENTE");
    const struct {
        const char* cual;
        const char* sql;
        bool ultimaEntrada;
    } casos[] = {{"the first vehicle", "SELECT PATENTE FROM MA_UNIDARIOS ORDER BY ID", false},
                 {"the last vehicle", "SELECT PATENTE FROM MA_UNIDARIOS ORDER BY ID DESC", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cual);
        const QString patente = vb::CStr(valor(c.sql)).trimmed();
        const int fila = int(patentes.indexOf(patente)) + 1;
        ASSERT_GT(fila, 0) << patente.toStdString();
        driver->clickCell(*f.QmDbGridA1.MsFlexGrid, fila, 1);
        op.modal(FormDriver::modal([&](FormDriver& d) {
            auto& caja = d.form<FrmSalidaCaja>();
            const QLineEdit& linea = *caja.CmbUnidarios.lineEdit();
            EXPECT_TRUE(caja.CmbUnidarios.Text().trimmed().startsWith(patente + " - "));
            if (c.ultimaEntrada)
                EXPECT_EQ(caja.CmbUnidarios.Text(), caja.CmbUnidarios.List(caja.CmbUnidarios.ListCount() - 1));
            EXPECT_EQ(d.focused(), &caja.Campo("IMPORTE"));
            caja.grab();  // the box scrolls its view as it paints
            EXPECT_TRUE(ShowsFromStart(linea)) << "the box shows \"" << linea.text().trimmed().toStdString()
                                               << "\" from its end, caret at " << linea.cursorPosition();
            d.checkLayout(QStringLiteral("FrmSalidaCaja_nuevo_gasto_") + (c.ultimaEntrada ? "ultimo" : "primero"));
            d.key(vb::vbKeyEscape);
        }));
        driver->click(f.cmdNuevo);
        EXPECT_EQ(op.pending(), 0);
    }
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

// The operator who never takes the mouse: the vehicle's row reached with the arrows, "Nuevo Gasto" with Tab and
// Enter, Tab round the form, Enter on the movement type, the amount typed and F5, the concept typed, F2 to save.
TEST_F(NuevoGastoPrincipal, AnExpensePostedWithTheKeyboardAlone) {
    FrmPrincipalUnidarios& f = arrancaConGastos();
    vb::FlexGrid& m = *f.QmDbGridA1.MsFlexGrid;
    const int fila = int(columna(f, "PATENTE").indexOf("NRT915")) + 1;
    ASSERT_GT(fila, 0);
    ASSERT_EQ(driver->focused(), &m);
    for (int r = m.Row(); r < fila; ++r) driver->key(vb::vbKeyDown);
    ASSERT_EQ(m.Row(), fila);
    for (int i = 0; i < 60 && driver->focused() != &f.cmdNuevo; ++i) driver->key(vb::vbKeyTab);
    ASSERT_EQ(driver->focused(), &f.cmdNuevo);

    op.modal(FormDriver::modal([&](FormDriver& d) {
        auto& c = d.form<FrmSalidaCaja>();
        ASSERT_EQ(d.focused(), &c.Campo("IMPORTE"));
        const auto hasta = [&](vb::CtlBase& destino) {
            for (int i = 0; i < 30 && d.focused() != &destino; ++i) d.key(vb::vbKeyTab);
            ASSERT_EQ(d.focused(), &destino);
        };
        // Enter on the movement type's list moves on to the date.
        hasta(c.CmbTipo);
        d.key(vb::vbKeyReturn);
        EXPECT_EQ(d.focused(), &c.Campo("FECHA"));
        // F5 in the amount, a box without a lookup, checks it and moves on.
        hasta(c.Campo("IMPORTE"));
        d.type(*d.focused(), "77,25");
        d.key(vb::vbKeyF5);
        ASSERT_EQ(d.focused(), &c.Campo("OBSERVACIONES"));
        d.type(*d.focused(), "Lavado");
        d.key(vb::vbKeyF2);
        d.activate();
        EXPECT_TRUE(c.lblmensaje.Visible());
        d.key(vb::vbKeyEscape);
    }));
    driver->key(vb::vbKeyReturn);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE CUENTA = '422001' AND IMPORTE = 77.25 AND "
                     "DETALLE = 'Lavado' AND [DEBE-HABER] = 'D'"),
              1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE CUENTA = '422001' AND IMPORTE = 77.25 AND "
                     "CCOSTO = 'V  7'"),
              1);
}

TEST_F(NuevoGastoPrincipal, ModificarHandsTheListedEntryToTheJournalProgram) {
    // The suite's journal-entry program, as a script that writes down what it was given.
    const QString salida = tempFile("asientos.txt");
    const QString programa = programFolder() + "/MV_ASIENTOS";
    {
        QFile script(programa);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(salida).toUtf8());
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    FrmPrincipalUnidarios& f = arrancaConGastos();
    vista(f, "Gastos");
    vb::FlexGrid& m = *f.QmDbGridA1.MsFlexGrid;
    ASSERT_GT(m.Rows(), 2);
    driver->clickCell(m, 2, 1);
    const auto celda = [&](const char* titulo) { return m.TextMatrix(2, f.BuscarColumna(QLatin1String(titulo))); };
    const QString esperado =
        flota::ParametroModificaAsiento(celda("tc"), celda("COMPROBANTE"), celda("Cuenta_Principal"), celda("fecha"));
    driver->click(f.cmdModificar);
    QDeadlineTimer plazo(10000);
    while (!QFile::exists(salida) && !plazo.hasExpired()) QThread::msleep(20);
    QFile leido(salida);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(leido.readAll()).contains("@ParametroAdicional=" + esperado));
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST(ParametroModificaAsiento, TheVoucherIdentityIsRebuiltFromItsParts) {
    EXPECT_EQ(flota::ParametroModificaAsiento(" CJA", "000100000123X", "111001", "14/12/2026"),
              "@MODIFICA|TC= CJA| CPTE=000100000123X | CUENTA= 111001 | FECHA= 14/12/2026");
    // Shown with a separator, the identity loses its thirteenth character.
    EXPECT_EQ(flota::ParametroModificaAsiento("CJA", "0001-00000123X", "111001", "14/12/2026"),
              "@MODIFICA|TC=CJA| CPTE=0001-0000012X | CUENTA= 111001 | FECHA= 14/12/2026");
}

// Alt and a caption's underlined letter, as a window system delivers them: Alt+N on the main window opens the cash
// form ("&Nuevo Gasto"), where Alt+H and Alt+C tick or clear "&Hoja A4/Carta" and "&Comandera 80mm".
TEST_F(NuevoGastoPrincipal, AltAndTheUnderlinedLetterPressTheControlUnderAWindowSystem) {
    switch (RunOnXServer()) {
    case XServerRun::NoXvfb:
        GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps.sh installs it)";
    case XServerRun::Done:
        return;
    case XServerRun::Child:
        break;
    }
    // A key through the X server arrives in the event loop, a clicked button's click a moment later.
    const auto espera = [](const std::function<bool()>& hecho) {
        const QDeadlineTimer plazo(5000);
        while (!hecho() && !plazo.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QThread::msleep(10);
        }
        FormDriver::settle();
        return hecho();
    };
    arrancaConGastos();
    bool abierto = false;
    op.modal(FormDriver::modal([&](FormDriver& d) {
        auto& c = d.form<FrmSalidaCaja>();
        abierto = true;
        const int hoja = c.ChkImprimir.Value(), comandera = c.ChkImprimirComandera.Value();
        ASSERT_TRUE(PressAltOnX('h'));
        EXPECT_TRUE(espera([&] { return c.ChkImprimir.Value() != hoja; })) << "Alt+H";
        ASSERT_TRUE(PressAltOnX('c'));
        EXPECT_TRUE(espera([&] { return c.ChkImprimirComandera.Value() != comandera; })) << "Alt+C";
        d.key(vb::vbKeyEscape);
    }));
    ASSERT_TRUE(PressAltOnX('n'));
    EXPECT_TRUE(espera([&] { return abierto && !gFrmSalidaCaja.Exists(); })) << "Alt+N";
    EXPECT_EQ(op.pending(), 0);
}

// A day's expenses saved, then the main window closed as the operator does, by its close box: the program's end
// leaves every saved row in the company's file and no log beside it, so the file copied alone (to a backup, to
// another computer) holds them all. The run is this test again in a process of its own (the program's end ends
// it), told so by UNIDARIOS_PRUEBA_CIERRE; it says where its program folder is and how many lines it found.
TEST_F(NuevoGastoPrincipal, ClosingTheWindowLeavesEverySavedExpenseInTheFileCopiedAlone) {
    constexpr int kGastos = 40;
    if (qEnvironmentVariableIsSet("UNIDARIOS_PRUEBA_CIERRE")) {
        FijaReloj(QDateTime(QDate(2027, 1, 4), QTime(9, 0)));
        const int antes = cuenta("SELECT COUNT(*) FROM MV_ASIENTOS");
        arrancaConGastos();
        for (int i = 0; i < kGastos; ++i) {
            MovimientoCaja m;
            m.TC = QStringLiteral("CJA");
            m.Fecha = QStringLiteral("04/01/2027");
            m.Importe = QStringLiteral("%1,50").arg(100 + i);
            m.Cuenta = QStringLiteral("111001");
            m.CuentaContra = QStringLiteral("422001");
            m.Observaciones = QStringLiteral("Gasoil %1").arg(i);
            m.TipoMovimiento = QStringLiteral("Egresos");
            m.Unidario = QStringLiteral(" NRT915 - Iveco Stralis 440") + QString(100, QLatin1Char(' ')) +
                         QStringLiteral("@7");
            m.UNegocio = QStringLiteral("   1 Casa central");
            AsignarNumeracionMovimiento(m);
            QString asignado;
            ASSERT_TRUE(GrabarMovimientoCaja(m, asignado)) << i;
        }
        std::printf("carpeta=%s\nantes=%d\n", qPrintable(programFolder()), antes);
        std::fflush(stdout);
        ui::setOperator(nullptr);   // the window system's operator: its end of the program is the real one
        driver->close();
        FAIL() << "closing the main window did not end the program";
    }
    QProcess corrida;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("UNIDARIOS_PRUEBA_CIERRE", "1");
    for (const char* v : {"GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"}) env.remove(v);
    corrida.setProcessEnvironment(env);
    corrida.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    corrida.start(QCoreApplication::applicationFilePath(),
                  {"--gtest_filter=NuevoGastoPrincipal.ClosingTheWindowLeavesEverySavedExpenseInTheFileCopiedAlone"});
    ASSERT_TRUE(corrida.waitForFinished(300000));
    const QString salida = QString::fromUtf8(corrida.readAllStandardOutput());
    EXPECT_EQ(corrida.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(corrida.exitCode(), 0) << salida.toStdString();
    const QRegularExpressionMatch carpeta = QRegularExpression("carpeta=(.*)\n").match(salida);
    const QRegularExpressionMatch antes = QRegularExpression("antes=(\\d+)").match(salida);
    ASSERT_TRUE(carpeta.hasMatch() && antes.hasMatch()) << salida.toStdString();
    const QString empresa = carpeta.captured(1) + "/EMPRESA.db";
    EXPECT_FALSE(QFileInfo::exists(empresa + "-wal"));
    EXPECT_FALSE(QFileInfo::exists(empresa + "-shm"));
    const QString copia = tempFile("copia.db");
    ASSERT_TRUE(QFile::copy(empresa, copia));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(copia).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM MV_ASIENTOS", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), antes.captured(1).toInt() + 2 * kGastos);
    sqlite3_finalize(st);
    sqlite3_close(db);
    // The run ended without its clean-up: its temporary folder is left to this one.
    QDir(QFileInfo(carpeta.captured(1)).absolutePath()).removeRecursively();
}
