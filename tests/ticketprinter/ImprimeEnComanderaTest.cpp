// The ticket printer on the demo order PE 0001-00000042 X, its printer a pseudo-terminal on COM3: the kitchen, bar
// and customer tickets byte for byte, reached from the voucher printer's destination word; the line settings; the
// operator's messages when there is no printer or no port; the port closed after every ticket.
#include "../printing/ImpresionTest.h"
#include "ComanderaTest.h"

#include "Servicios.h"
#include "data/Configuracion.h"
#include "printing/ImprimirComprobante.h"
#include "receipts/ImprimirComprobanteGenerico.h"
#include "ticketprinter/ModImprimeEnComandera.h"

#include <ctime>
#include <termios.h>

namespace {

const QString kPedido = QStringLiteral("000100000042X");

// Drives the ticket printer by two routes: imprime goes through the voucher printer, where the
// type chooses the ticket, and directo calls the ticket printer with the two filters given. Either
// way the bytes end in pty, and the tests read them back from there.
class ImprimeEnComanderaTest : public ImpresionTest {
protected:
    // The base fixture goes first, because the services, the report files and the setting below
    // are added to the environment it prepares.
    void SetUp() override {
        ImpresionTest::SetUp();
        ASSERT_TRUE(pty.valido());
        InstalaServicios(ServicioImpresion);
        // The voucher printer chooses the type's report file before it sees the destination.
        for (const char* reporte : {"COMANDA_COCINA", "COMANDA_BAR", "ParteConsumoPE"})
            escribe(report::gImpresorReportes().CarpetaReportes() + QLatin1Char('/') + QLatin1String(reporte) +
                        QStringLiteral(".rpt"),
                    "report Comanda\n");
        // Shows up after the company's address in the customer's ticket, as "Av. Belgrano 1234 -
        // Santa Fe".
        GrabaCfg(QStringLiteral("LOCALIDAD"), QStringLiteral("Santa Fe"));
    }

    // The order's ticket through the voucher printer, as the print entry asks for it.
    void imprime(const QString& tc, const QString& id = kPedido) {
        // The voucher printer takes several of its arguments by name, so they are local variables
        // here and their values after the call are dropped. The tests use PECO for the kitchen,
        // PEBA for the bar and PE for the customer's ticket.
        QStringList orden{QString()};
        QString seleccion;
        bool contable = false;
        int16_t destino = 0;
        ImprimirComprobante(TCAlmacenado(tc), id, QStringLiteral("0"), tc, orden, seleccion, {QString()}, destino,
                            false, QString(), QString(), contable, false);
    }
    // With both flags false the ticket is the customer's one, with prices and total; each flag set
    // adds its own filter and heading.
    static void directo(bool cocina, bool barra, const QString& destino = QStringLiteral("Comandera : COCINA"),
                        const QString& id = kPedido) {
        ModImprimeEnComandera::ImprimeEnComandera(QStringLiteral("PE"), id, destino, cocina, barra);
    }
    // The bytes equal the committed file (UNIDARIOS_ESCRIBE_REFERENCIA writes it anew).
    static void comoReferencia(const QByteArray& bytes, const QString& nombre) {
        const QString ruta = QStringLiteral(UNIDARIOS_FIXTURES "/comandera/") + nombre;
        QFile f(ruta);
        // In this mode the file is rewritten and nothing is compared, so such a run does not check
        // the bytes against the reference.
        if (qEnvironmentVariableIsSet("UNIDARIOS_ESCRIBE_REFERENCIA")) {
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
            return;
        }
        // A fatal failure here leaves only this helper; the calling test goes on with its own
        // expectations.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        EXPECT_EQ(bytes, f.readAll()) << nombre.toStdString();
    }
    static int cuentaBytes(const QByteArray& b, char c) { return int(b.count(c)); }

    // Constructed with the fixture, before SetUp, so UNIDARIOS_COM3 already names the slave when a
    // ticket opens the port. The number matches the COM3 that a Registro has by default.
    Pty pty{3};
};

// The name and port stay at their defaults, COCINA on COM3, which is what the destination
// "Comandera : COCINA" looks for.
Registro cocina() {
    Registro r;
    r.Encabezado1 = QStringLiteral("PARRILLA EL LITORAL");
    r.ConEncabezado1 = r.ConComprobante = true;
    return r;
}

TEST_F(ImprimeEnComanderaTest, TheKitchenTicketGoesToThePrinterByTheDestinationWordAndNoReportIsMade) {
    EscribeComanderas({cocina()});
    imprime(QStringLiteral("PECO"));
    const QByteArray b = pty.lee();
    comoReferencia(b, QStringLiteral("PECO.bin"));
    EXPECT_TRUE(b.contains("\n** COCINA **\n"));
    // The ticket is in Windows-1252: \xed is í and \xe9 is é. The literal is split after \xed
    // because the following "a" would be read as another hexadecimal digit. The waiter's name is
    // cut at "Fern".
    EXPECT_TRUE(b.contains("MESA:12  Mozo:Mar\xed" "a Jos\xe9 Fern\n"));
    EXPECT_TRUE(b.contains("1,00  Agua mineral sin gas\n"));
    EXPECT_FALSE(b.contains("Cerveza"));
    EXPECT_FALSE(b.contains("Pan casero"));  // already prepared
    EXPECT_FALSE(b.contains("$"));
    // The length is given because the text ends in a NUL, which would otherwise be lost: three
    // line feeds plus GS V 0, the ESC/POS paper cut, make 6 bytes.
    EXPECT_TRUE(b.endsWith(QByteArray("\n\n\n\x1dV\x00", 6)));
    EXPECT_TRUE(ventanas().isEmpty());
    EXPECT_TRUE(op.prompts().isEmpty());

    // The line as the printer needs it, kept after the ticket: 9600 baud, 8 data bits, no parity, one stop bit, raw.
    const int fd = ::open(pty.esclavo().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    termios t{};
    // The settings belong to the terminal and not to a descriptor, so a new open still shows what
    // the ticket set while the master side stays open.
    ASSERT_EQ(tcgetattr(fd, &t), 0);
    ::close(fd);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B9600));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B9600));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    EXPECT_EQ(t.c_oflag & OPOST, tcflag_t(0));
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG), tcflag_t(0));
    // Has to follow the close above: abierto() looks through all the descriptors of this process
    // and would find the test's own.
    EXPECT_FALSE(pty.abierto());
}

// The same ticket asked for through the program's voucher print entry (the one behind "&Ver Comprobante").
TEST_F(ImprimeEnComanderaTest, ThePrintEntryReachesTheKitchenTicket) {
    EscribeComanderas({cocina()});
    QString tc = QStringLiteral("PECO");
    QString cuenta;
    ImprimirComprobanteGenerico(tc, kPedido, cuenta);
    const QByteArray b = pty.lee();
    // Compared with the same reference as the direct PECO ticket, so both routes must give
    // identical bytes.
    comoReferencia(b, QStringLiteral("PECO.bin"));
    EXPECT_TRUE(ventanas().isEmpty());
    EXPECT_FALSE(pty.abierto());
}

TEST_F(ImprimeEnComanderaTest, TheBarTicketAndTheCustomersTicketWithTwoLineItemsAndFooter) {
    Registro barra = cocina();
    barra.DosLineas = true;
    EscribeComanderas({barra});
    imprime(QStringLiteral("PEBA"));
    const QByteArray bar = pty.lee();
    comoReferencia(bar, QStringLiteral("PEBA.bin"));
    // ESC ! 0 selects the normal print mode and ESC a 0 aligns left. Both commands hold a NUL,
    // hence the explicit length: 7 bytes of commands and carriage return plus 28 of text make 35.
    EXPECT_TRUE(bar.contains(QByteArray("\x1b!\x00\r\x1b" "a\x00" "2,00  Cerveza tirada 500 cc\n", 35)));
    EXPECT_TRUE(bar.contains("\n** BARRA **\n"));
    EXPECT_FALSE(bar.contains("Milanesa"));

    // The copy keeps DosLineas, so the customer's items take two lines as well. Encabezado2 stays
    // empty although its flag is set below.
    Registro cliente = barra;
    cliente.ConEncabezado2 = cliente.ConCliente = cliente.ConPie = true;
    cliente.Pie = QStringLiteral("¡Gracias por su visita!");
    EscribeComanderas({cliente});
    imprime(QStringLiteral("PE"));
    const QByteArray b = pty.lee();
    comoReferencia(b, QStringLiteral("PE.bin"));
    EXPECT_TRUE(b.contains("Av. Belgrano 1234 - Santa Fe\n"));  // blank header line 2: the company's address
    // With two lines per item the quantity and unit price come first, and the amount follows under
    // the description: 0,45 x 12500,00 = 5625,00.
    EXPECT_TRUE(b.contains("[0,45 X $ 12500,00]\nPicada de fiambres (kg) $ 5625,00\n"));
    // The description has a column of 24 characters before the "$". "Picada de fiambres (kg)" has
    // 23 and gets one blank; this longer one is cut at 24 and touches the sign.
    EXPECT_TRUE(b.contains("Empanadas de carne corta$ 5700,00\n"));
    EXPECT_TRUE(b.contains("TOTAL $ 26326,00\n"));
    EXPECT_TRUE(b.contains("\xa1Gracias por su visita!\n"));
    EXPECT_FALSE(b.contains("**"));
    EXPECT_TRUE(ventanas().isEmpty());
    EXPECT_FALSE(pty.abierto());
}

TEST_F(ImprimeEnComanderaTest, BothFlagsPrintWhatPassesBothFiltersWithTheBarQuantity) {
    EscribeComanderas({cocina()});
    directo(true, true);
    const QByteArray b = pty.lee();
    // The voucher line is 17 characters long with its line feed, so desde is where the items
    // begin. If the line were missing, indexOf would give -1 and desde 16, which the assertion
    // below catches.
    const int desde = int(b.indexOf("PE 000100000042X\n")) + 17;
    ASSERT_GT(desde, 17);
    // Takes the text up to the first blank line, keeping one line feed, so equality also proves
    // that no second item was printed. The water is 1,00 on the kitchen ticket and 2,00 here, the
    // bar's quantity.
    EXPECT_EQ(b.mid(desde, b.indexOf("\n\n", desde) - desde + 1), "2,00  Agua mineral sin gas\n");
    EXPECT_TRUE(b.contains("\n** COCINA **\n** BARRA **\n"));
}

TEST_F(ImprimeEnComanderaTest, TheDestinationNamesThePrinter) {
    Pty otra(4);
    Registro segunda = cocina();
    // Named like the destination word itself. The bare "Comandera" must find this record on port
    // 4, although COCINA comes first in the file.
    segunda.Nombre = QStringLiteral("Comandera");
    // The leading blank and the lower case must not keep the port from being recognised as number
    // 4.
    segunda.Puerto = QStringLiteral(" com4");
    EscribeComanderas({cocina(), segunda});
    struct Caso {
        const char* destino;
        int puerto;  // 0: no printer
    };
    for (const Caso& c : std::vector<Caso>{{"Comandera : COCINA", 3},
                                           {"cOMANDERA :   cocina  ", 3},
                                           {"Comandera", 4},
                                           {"Comandera : BARRA", 0}}) {
        SCOPED_TRACE(c.destino);
        // Scripted only for the case without a printer, so a message in any other case counts as
        // unexpected.
        if (c.puerto == 0) op.answer(ui::vbOK, QStringLiteral("No se ha configurado una comandera en este equipo"));
        directo(true, false, QString::fromLatin1(c.destino));
        // Both printers are read in each case: this catches a ticket sent to the wrong one and
        // leaves no bytes behind for the next case.
        EXPECT_EQ(!pty.lee().isEmpty(), c.puerto == 3);
        EXPECT_EQ(!otra.lee().isEmpty(), c.puerto == 4);
    }
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(ImprimeEnComanderaTest, ControlBytesOfADescriptionNeverReachThePrinter) {
    EscribeComanderas({cocina()});
    imprime(QStringLiteral("PECO"));
    // The same ticket before the description is changed gives the counts to compare with.
    const QByteArray limpio = pty.lee();
    // ESC p opens the cash drawer, DLE EOT asks for the printer's status.
    ejecuta(QStringLiteral("UPDATE V_MV_CpteInsumos SET DESCRIPCION = 'Mila\x1bp0\x19\xfa\x10\x04\x01nesa' "
                           "WHERE IDARTICULO = 'MILA'"));
    imprime(QStringLiteral("PECO"));
    const QByteArray b = pty.lee();
    // Only the control bytes are dropped; the printable ones between them stay, so "p", "0" and
    // \xfa remain inside the word.
    EXPECT_TRUE(b.contains("2,00  Milap0\xfanesa\n"));
    EXPECT_FALSE(b.contains('\x10'));
    EXPECT_FALSE(b.contains('\x19'));
    // ESC is part of the ticket's own commands, so its absence cannot be demanded; the count must
    // simply not grow.
    EXPECT_EQ(cuentaBytes(b, '\x1b'), cuentaBytes(limpio, '\x1b'));
    EXPECT_EQ(cuentaBytes(b, '\x01'), cuentaBytes(limpio, '\x01'));
}

TEST_F(ImprimeEnComanderaTest, WithoutAPrinterOrAPortNothingIsSentAndTheOperatorIsTold) {
    const QString sinPuerto = QStringLiteral("verifiquelo y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO");
    Registro ausente = cocina();
    ausente.Puerto = QStringLiteral("COM5");
    // COM5 is mapped to a path that does not exist, so the port has a valid number but its device
    // cannot be opened.
    qputenv("UNIDARIOS_COM5", QFile::encodeName(tempFile(QStringLiteral("no-existe"))));
    Registro letras = cocina();
    // No number can be read from this name, so the failure comes before any device is known.
    letras.Puerto = QStringLiteral("COMx");
    struct Caso {
        const char* nombre;
        QList<Registro> registros;
        QString id;
        int respuesta;
        QString mensaje;
        QString titulo;
    };
    for (const Caso& c : std::vector<Caso>{
             {"no record", {}, kPedido, ui::vbOK,
              "No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!",
              "Aviso al operador!!! - 7"},
             {"no device", {ausente}, kPedido, ui::vbOK,
              "Error de Comunicacion con el Puerto seleccionado (COM5) " + sinPuerto, "Aviso al operador!!"},
             {"no port number", {letras}, kPedido, ui::vbOK,
              "Error de Comunicacion con el Puerto seleccionado (COMx) " + sinPuerto, "Aviso al operador!!"},
             {"no voucher", {cocina()}, "000100009999X", ui::vbAbort, QString(),
              "- ImprimeEnComandera Aviso al operador!!! - 2"},
         }) {
        SCOPED_TRACE(c.nombre);
        EscribeComanderas(c.registros);
        op.answer(c.respuesta, c.mensaje);
        // The operator keeps the prompts of the earlier cases, so the new one is counted from
        // here.
        const int antes = int(op.prompts().size());
        directo(false, false, QStringLiteral("Comandera : COCINA"), c.id);
        ASSERT_EQ(op.prompts().size(), antes + 1);
        EXPECT_TRUE(op.prompts().last().title.contains(c.titulo)) << op.prompts().last().title.toStdString();
        EXPECT_TRUE(op.prompts().last().buttons & ui::vbCritical);
        // Also holds for the missing voucher, where the printer is configured and working: nothing
        // may be sent before the order is found.
        EXPECT_TRUE(pty.lee().isEmpty());
        EXPECT_FALSE(pty.abierto());
        // The next ticket opens the port again.
        EscribeComanderas({cocina()});
        // Each failure is followed by a good ticket on COM3, so a port or state left over from the
        // refusal would show here.
        directo(true, false);
        EXPECT_TRUE(pty.lee().contains("** COCINA **"));
        EXPECT_FALSE(pty.abierto());
    }
    qunsetenv("UNIDARIOS_COM5");
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(ImprimeEnComanderaTest, ASixtyItemTicketIsBuiltAndWrittenQuickly) {
    // A second order beside the demo one. TC and IdVendedor are stored padded on the left to four
    // characters, and the amount of 6000 is that of the sixty items at 100 each.
    ejecuta("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, transporte, IdVendedor, Nombre, Importe) "
            "VALUES ('  PE', '000100000043X', 0, '4', '   3', 'Consumidor Final', 6000)");
    for (int i = 1; i <= 60; ++i)
        ejecuta(QStringLiteral("INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, "
                               "Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES ('  PE', '000100000043X', 'EMPA', "
                               "'Empanada de carne n.%1', 1, 0, 0, 100)")
                    .arg(i));
    EscribeComanderas({cocina()});
    directo(false, false);  // the first ticket makes the port's window
    // Empties the terminal, so the first measured read holds only its own ticket.
    pty.lee();
    // The ticket's own cost: this thread's CPU time, best of three, so test programs running beside this one (the
    // suite runs in parallel) do not decide the figure.
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    // -1 stands for no measurement yet; afterwards the smallest of the three is kept.
    qint64 ms = -1;
    for (int vez = 0; vez < 3; ++vez) {
        const qint64 desde = cpuMs();
        directo(false, false, QStringLiteral("Comandera : COCINA"), QStringLiteral("000100000043X"));
        // Taken before the terminal is read, so the reading and the checks below do not count in
        // the ticket's time.
        const qint64 esta = cpuMs() - desde;
        if (ms < 0 || esta < ms) ms = esta;
        const QByteArray b = pty.lee();
        // On one line the quantity and price share the 24-character column: "[1,00 X $ 100,00] "
        // takes 18, which leaves 6 for "Empana". The item numbers are cut off, so all sixty lines
        // are equal and can be counted.
        EXPECT_EQ(int(b.count("[1,00 X $ 100,00] Empana$  100,00\n")), 60);
        EXPECT_TRUE(b.contains("TOTAL $  6000,00\n"));
    }
    RecordProperty("milisegundos", int(ms));
    EXPECT_LT(ms, 50) << ms << " ms";
}

}  // namespace
