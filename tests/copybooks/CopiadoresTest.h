#pragma once
// Fixture of the copy-book titles form: the demo company with a few more voucher types (and the suite's internal
// one the list leaves out) and two sales accounts, then the program started as main.cpp starts it with the switch
// --titulos-copiadores and the demo operator's start-up string; the form shown offscreen and driven.
#include "FormDriver.h"
#include "FormTest.h"

#include "FormularioInicial.h"
#include "Servicios.h"

#include "copybooks/frmTA_TITCOPIADORES.h"
#include "platform/ado/ConnectionString.h"
#include "platform/report/DataSource.h"

#include <QProcess>
#include <memory>

class CopiadoresTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        ejecuta("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION) VALUES (' FCA', 1, 'Factura A')");
        ejecuta("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION) VALUES (' RCB', 1, 'Recibo')");
        ejecuta(QString::fromUtf8("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION) VALUES ('ÿRS', 1, 'Interno')"));
        ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TITULO) VALUES ('511001', 'Ventas "
                "contado', 'VCON', 0)");
        ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TITULO) VALUES ('511002', 'Ventas "
                "cuenta corriente', 'VCTA', 0)");
    }
    void TearDown() override {
        driver.reset();
        report::setDataSource(nullptr);  // the start-up installed it for the reports
        FormTest::TearDown();
    }

    static QString demo() {
        return " ; @server=" + ado::embeddedServer() +
               "; @dbname=EMPRESA; @usuario=OPERADOR; @Password=operador; @ParametroAdicional=; dors@ ; "
               "@UsuarioLogeado = OPERADOR; @Caja=1;";
    }

    // The program's start with the switch: everything process-wide back at its start, the services the program
    // installs, the first form chosen from the arguments as main.cpp chooses it, shown (its Load runs the start-up).
    frmTA_TITCOPIADORES& arranca() {
        ResetProcessState(&op, programFolder());
        InstalaServicios(ServicioFormularioAcceso | ServicioConsultas | ServicioCartel);
        vb::Form& f = FormularioInicial({kSwitchTitulosCopiadores, demo()});
        driver = std::make_unique<FormDriver>(f);
        return dynamic_cast<frmTA_TITCOPIADORES&>(f);
    }

    // Replaces a box's text as the operator does (select it all, delete, type).
    void escribe(vb::TextBox& caja, const QString& texto) {
        driver->focus(caja);
        driver->key(caja, vb::vbKeyHome);
        driver->key(caja, vb::vbKeyEnd, vb::vbShiftMask);
        driver->key(caja, vb::vbKeyDelete);
        if (!texto.isEmpty()) driver->type(caja, texto);
    }
    // The same, the entry ended with Enter.
    void entra(vb::TextBox& caja, const QString& texto) {
        escribe(caja, texto);
        driver->key(caja, vb::vbKeyReturn);
        driver->activate();  // after a message box
    }

    // The ticked items of the list, by their codes trimmed.
    static QStringList marcados(const frmTA_TITCOPIADORES& f) {
        QStringList r;
        for (int i = 0; i < f.LstCpte.ListCount(); ++i)
            if (f.LstCpte.Selected(i)) r << f.LstCpte.List(i).right(4).trimmed();
        return r;
    }
    static int indiceDe(const frmTA_TITCOPIADORES& f, const QString& codigo) {
        for (int i = 0; i < f.LstCpte.ListCount(); ++i)
            if (f.LstCpte.List(i).right(4).trimmed() == codigo) return i;
        ADD_FAILURE() << "no item " << codigo.toStdString();
        return 0;
    }

    // A column of a stored title as SQLite holds it; "-" for Null or no row.
    QByteArray columna(const char* codigo4, const char* col) {
        return leeDirecto(QStringLiteral("SELECT %1 FROM TA_TITCOPIADORES WHERE CODIGO = '%2'")
                              .arg(QLatin1String(col), QLatin1String(codigo4)))
            .value_or("-");
    }

    static QString salida(const QString& programa, const QStringList& argumentos) {
        QProcess p;
        p.start(programa, argumentos);
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The texts of a workbook (its shared strings) and the number of its rows.
    static QString textosPlanilla(const QString& archivo) {
        return salida("unzip", {"-p", archivo, "xl/sharedStrings.xml"});
    }
    static int filasPlanilla(const QString& archivo) {
        return int(salida("unzip", {"-p", archivo, "xl/worksheets/sheet1.xml"}).count("<row "));
    }
    static QString textoPdf(const QString& pdf) { return salida("pdftotext", {"-layout", pdf, "-"}); }

    std::unique_ptr<FormDriver> driver;
};
