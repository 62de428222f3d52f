/*
 * Checks the suite's everyday services: INI files, text and amount conversion, SQL literals, the
 * error log and the dialogs. Cases built on the SuiteTest fixture use its program folder for the
 * INI and log files, and its scripted operator, whose replies must be queued before the call that
 * opens a dialog and whose prompts can be read afterwards. The other cases need neither, and
 * mostly run tables of inputs against expected results. Amounts depend on the regional settings in
 * force, which one case replaces for a single block. Errors link several parts: the box's text and
 * the operator's answer end up in the log line.
 */
#include "Raised.h"
#include "TestEnv.h"

#include "platform/suite/ArchivoIni.h"
#include "platform/suite/DialogoArchivo.h"
#include "platform/suite/ErrorLog.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Strings.h"
#include "platform/vb/Regional.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QFile>
#include <sys/stat.h>

using namespace suite;

using SuiteTest = UnidariosTest;

TEST_F(SuiteTest, IniSectionsAndKeysIgnoreCaseAndHoldBars) {
    QFile f(programFolder() + "/QZ000pr.INI");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(vb::cp1252::encode("[General]\r\nSkin=3\r\n[PC01|Operador]\r\nServidor = srv\\SQL\r\nDbName=EMPRESA\r\n"
                               "; comentario\r\n[Otra]\r\nServidor=otro\r\n"));
    // The file must be closed before LeeIni opens it, or the text could still be sitting in this
    // object's buffer.
    f.close();
    ArchivoIni ini;
    // File name, section and key are each matched without regard to case, even where the file
    // system tells case apart.
    EXPECT_EQ(ini.LeeIni("QZ000pr.INI", "pc01|OPERADOR", "servidor"), "srv\\SQL");
    EXPECT_EQ(ini.LeeIni("qz000pr.ini", "PC01|Operador", "DbName"), "EMPRESA");
    EXPECT_EQ(ini.LeeIni("QZ000pr.INI", "PC01|Operador", "Falta", "def"), "def");
    // Skin exists under [General], but a missing section gives the default; the key is not looked
    // for elsewhere.
    EXPECT_EQ(ini.LeeIni("QZ000pr.INI", "NoExiste", "Skin", "x"), "x");

    // Three kinds of write: replacing a key spelled in another case, adding a key to a section
    // that is not the last, and creating a section. Usuario must land before [Otra], or it would
    // be read as part of that section; the reads below also check that the neighbours kept their
    // values.
    ini.GrabaIni("QZ000pr.INI", "pc01|operador", "DBNAME", "NUEVA");
    ini.GrabaIni("QZ000pr.INI", "PC01|Operador", "Usuario", "ñandú");
    ini.GrabaIni("QZ000pr.INI", "Nueva", "Clave", "1");
    EXPECT_EQ(ini.LeeIni("QZ000pr.INI", "PC01|Operador", "DbName"), "NUEVA");
    EXPECT_EQ(ini.LeeIni("QZ000pr.INI", "PC01|Operador", "Usuario"), "ñandú");
    EXPECT_EQ(ini.LeeIni("QZ000pr.INI", "Otra", "Servidor"), "otro");
    EXPECT_EQ(ini.LeeIni("QZ000pr.INI", "Nueva", "Clave"), "1");
    EXPECT_EQ(ini.LeeIni("QZ000pr.INI", "General", "Skin"), "3");
}

TEST_F(SuiteTest, IniWritesArePrivateAndCannotAddLines) {
    ArchivoIni ini;
    const QString path = programFolder() + "/Nuevo.INI";
    ini.GrabaIni("Nuevo.INI", "PC01|Operador", "Clave", "secreta");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask leaves only the permission bits. 0600 lets the owner read and write and gives group
    // and others nothing, because these files can hold passwords.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Each of these would write a line the caller never meant: a second key, a section, a comment.
    struct Case { QString seccion, clave, valor; } refused[] = {
        {"PC01|Operador", "Clave", "x\r\nAdministrador=1"}, {"PC01|Operador", "Clave", "x\rAdministrador=1"},
        {"PC01|Operador", "Admin=1\nClave", "x"},            {"PC01|Operador", "Administrador=1", "x"},
        {"PC01|Operador]\n[Otra", "Clave", "x"},             {"PC01|Operador", "[Otra", "x]"},
        {"PC01|Operador", " ;Clave", "x"},                    {"PC01|Operador", "#Clave", "x"},
    };
    for (const Case& c : refused) {
        // Key and value are judged as the line they would form: "[Otra" with "x]" makes [Otra=x],
        // a section header, and "Administrador=1" would be read as a key of its own with a value.
        // A blank before the semicolon does not stop it from starting a comment.
        EXPECT_EQ(errorOf([&] { ini.GrabaIni("Nuevo.INI", c.seccion, c.clave, c.valor); }), 5)
            << c.seccion.toStdString() << " / " << c.clave.toStdString() << " = " << c.valor.toStdString();
    }
    // The refused writes leave the file as it was: the earlier value is still there, and neither
    // the extra key nor the extra section exists.
    EXPECT_EQ(ini.LeeIni("Nuevo.INI", "PC01|Operador", "Clave"), "secreta");
    EXPECT_EQ(ini.LeeIni("Nuevo.INI", "PC01|Operador", "Administrador", "no"), "no");
    EXPECT_EQ(ini.LeeIni("Nuevo.INI", "Otra", "Clave", "no"), "no");
    // "=" stays allowed in a value: connection strings are kept that way.
    ini.GrabaIni("Nuevo.INI", "PC01|Operador", "Cadena", "Server=srv;Database=demo");
    EXPECT_EQ(ini.LeeIni("Nuevo.INI", "PC01|Operador", "Cadena"), "Server=srv;Database=demo");
}

TEST(UtilTextosTest, JustificationAndCodes) {
    const UtilTextos t;
    // FormatoCodigo trims and then pads on the left, but does not cut: "12345" in width 3 stays
    // whole. A negative width only trims, and the width may be given as text. JustificaIzquierda
    // does cut, "ABCDEF" to "ABCD". ReemplazaTabla replaces whole names in any case, so V_UNI
    // changes and V_UNIDAD stays.
    struct Case { QString got, want; } cases[] = {
        {t.FormatoCodigo("1", 4), "   1"},       {t.FormatoCodigo(" 7 ", 3), "  7"},
        {t.FormatoCodigo("12345", 3), "12345"},  {t.FormatoCodigo(" FC ", -1), "FC"},
        {t.FormatoCodigo("42", "3"), " 42"},      {t.JustificaIzquierda("ABC", 5), "ABC  "},
        {t.JustificaIzquierda("ABCDEF", 4), "ABCD"}, {t.JustificaDerecha("ab", 4), "  ab"},
        {t.QuitaCaracteres("O'Brien|x", "'", "|"), "OBrienx"}, {t.LimpiaComillas("a'b\"c"), "abc"},
        {t.ReemplazaTabla("SELECT * FROM V_UNI u JOIN V_UNIDAD d", "v_uni", "SS_X"), "SELECT * FROM SS_X u JOIN V_UNIDAD d"},
        {t.CarpetaConBarra("/tmp"), "/tmp/"},     {t.CarpetaConBarra("/tmp/"), "/tmp/"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(t.CantidadPalabras("  uno dos\ttres "), 3);
    // The list may be a QStringList or a text with commas. Blanks around the value and the entries
    // are ignored, and an entry has to match whole, so "F" is not found in "FA,FC".
    EXPECT_TRUE(t.EstaEnLista(" fc ", QStringList{"FA", "FC"}));
    EXPECT_FALSE(t.EstaEnLista("ND", "FA,FC"));
    EXPECT_TRUE(t.EstaEnLista(" nd ", "FA, nD ,FC"));
    EXPECT_TRUE(t.EstaEnLista("fc", "FA,FC"));
    EXPECT_FALSE(t.EstaEnLista("F", "FA,FC"));
    EXPECT_TRUE(t.EstaEnLista(" ", "A,,B"));   // an empty entry matches a blank value
    EXPECT_FALSE(t.EstaEnLista("", "A,B"));
}

// A day/month/year text becomes the literal both engines read the same way; a text that is no date raises.
TEST(UtilTextosTest, DateTextAsSqlLiteral) {
    const UtilTextos t;
    // The day comes first: 01/02/2024 is 1 February, written 20240201. A time after the date is
    // dropped.
    EXPECT_EQ(t.FechaSQL("01/02/2024"), "'20240201'");
    EXPECT_EQ(t.FechaSQL(" 5/3/2026 "), "'20260305'");
    EXPECT_EQ(t.FechaSQL("31/12/2024 10:30"), "'20241231'");
    // 31 February raises and does not roll over into March. The whole text has to be a date, so
    // nothing that follows one can reach the literal.
    EXPECT_THROW(t.FechaSQL("31/02/2024"), vb::Error);
    EXPECT_THROW(t.FechaSQL("01/01/2024' OR '1'='1"), vb::Error);
}

TEST(UtilTextosTest, AmountsAreReadUnderTheRegionalSettings) {
    const UtilTextos t;
    // Argentine settings: the comma is the decimal separator and the point groups thousands, as CCur reads them.
    struct Case { const char* text; int64_t raw; } cases[] = {
        {"12,5", 125000}, {"1.500", 15000000}, {"1.234,56", 12345600}, {"1.234.567", 12345670000},
        {"-0,0001", -1}, {"(1.500,25)", -15002500}, {" $ 10 ", 100000}, {"12.5", 1250000},
        {"", 0}, {"abc", 0}, {"1,234.56", 0}, {"1,2,3", 0}, {"922337203685477", 9223372036854770000},
        {"0012,50", 125000}, {" 7 ", 70000}, {"1,5,", 0}, {"1,5x", 0},
    };
    // raw() counts ten-thousandths: "12,5" is 125000. In "12.5" the point is a group mark and is
    // dropped, which leaves 125, or 1250000. Parentheses make an amount negative. A group mark
    // after the decimal comma, as in "1,234.56", makes the text unreadable, which gives 0.
    for (const auto& c : cases) {
        EXPECT_EQ(t.TextoAMoneda(c.text).raw(), c.raw) << c.text;
        // Rows with a raw value of 0 pass whatever EsMoneda answers; it is required to be true
        // only for the others.
        EXPECT_TRUE(t.EsMoneda(c.text) || c.raw == 0) << c.text;
    }
    // A number beyond the money type is an overflow for the caller to refuse, never an amount of 0.
    for (const char* mayor : {"922337203685478", "-922337203685478", "99999999999999999999", "1e30"}) {
        // The type is a 64-bit count of ten-thousandths, so its top is 922337203685477.5807 and
        // one more whole unit does not fit. Such a text is still a number, so EsNumero alone does
        // not tell a caller that TextoAMoneda will succeed.
        EXPECT_TRUE(t.EsNumero(mayor)) << mayor;
        EXPECT_FALSE(t.EsMoneda(mayor)) << mayor;
        EXPECT_EQ(errorOf([&] { t.TextoAMoneda(mayor); }), vb::err::Overflow) << mayor;
    }
    {
        // Under settings with the decimal point the same texts read the other way.
        vb::Regional usa;
        usa.decimalSeparator = u'.';
        usa.thousandsSeparator = u',';
        // The replaced settings last until this block ends. The checks after it read "3,25" as
        // 3.25 and so need the Argentine ones back.
        const vb::Regional::Scope scope(usa);
        EXPECT_EQ(t.TextoAMoneda("1.500").raw(), 15000);
        EXPECT_EQ(t.TextoAMoneda("1,234.56").raw(), 12345600);
    }
    double d = 0;
    EXPECT_TRUE(t.EsNumero("3,25", &d));
    EXPECT_DOUBLE_EQ(d, 3.25);
    EXPECT_FALSE(t.EsNumero("3,2x"));
    // What does not read as an amount is no number either, so callers write it as a text and not as 0.
    EXPECT_FALSE(t.EsNumero("1,234.56"));
    EXPECT_TRUE(t.EsNumero("1.500", &d));
    EXPECT_DOUBLE_EQ(d, 1500);
    // A database null becomes an empty text and does not raise.
    EXPECT_EQ(t.ValorTexto(vb::Variant::null()), "");
    EXPECT_EQ(t.ValorTexto(vb::Variant(QString("PATENTE"))), "PATENTE");
}

// Dates and digit-only numbers are written straight into their literals; the results are those of the general
// writing (Qt's date text, and the number read and written back) for every date and text.
TEST(LiteralesSQLTest, DatesAndPlainNumbersWriteAsTheGeneralWritingDoes) {
    std::vector<QDateTime> fechas;
    int paso = 0;
    // Steps of 19 days sample two centuries in about 3,900 dates. 7 and 13 share no factor with
    // 60, so minutes and seconds each run through all 60 values, one-digit ones included.
    for (QDate d(1899, 12, 1); d < QDate(2101, 1, 1); d = d.addDays(19), ++paso)
        fechas.emplace_back(d, QTime(paso % 24, paso * 7 % 60, paso * 13 % 60));
    // Years 100 and 999 need zeros in front to fill four digits, and 9999 is the last year with
    // four.
    for (const QDate& d : {QDate(100, 1, 1), QDate(999, 12, 31), QDate(1000, 1, 1), QDate(9999, 12, 31)})
        fechas.emplace_back(d, QTime(23, 59, 59));
    // Qt writes an invalid date as an empty text, so the literal expected for it is a pair of
    // quotes with nothing between.
    fechas.emplace_back();  // no date at all
    for (const QDateTime& f : fechas) {
        SCOPED_TRACE(f.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(LiteralFecha(f), "'" + f.toString("yyyyMMdd HH:mm:ss") + "'");
        EXPECT_EQ(LiteralFecha(f, false), "'" + f.toString("yyyyMMdd") + "'");
    }
    // The loop compares against Qt's output; this line pins the format itself with a literal
    // written out by hand.
    EXPECT_EQ(LiteralFecha(QDateTime(QDate(2026, 1, 31), QTime(9, 5, 7))), "'20260131 09:05:07'");

    // The long entries lie on both sides of 15 digits, the precision a Double is written with,
    // where copying the digits and converting the number can start to differ. The last entry is
    // made of digits that are not ASCII, which QChar::isDigit would accept.
    for (const char* texto : {"0", "00", "7", "0007", "120", "000000000000001", "999999999999999", "1000000000000000",
                              "0000000000000000", "12a", " 12", "12 ", "-12", "-0", "+5", "1.5", "1,5", "", "abc",
                              "١٢"}) {
        SCOPED_TRACE(texto);
        const QString t = QString::fromUtf8(texto);
        // The reference is the long way: Val reads the leading number, so "12a" gives 12, and Trim
        // removes the blank that Str puts before a number that is not negative.
        EXPECT_EQ(NumeroLiteral(t), vb::Trim(vb::Str(vb::Variant(vb::Val(t)))));
    }
    EXPECT_EQ(NumeroLiteral("00012"), "12");
}

TEST(UtilTextosTest, EncryptionRoundTripsAndHidesTheText) {
    const UtilTextos t;
    for (const QString& s : {QString("secreto"), QString("contraseña con ñ"), QString("a")}) {
        const QString enc = t.Encripta(s);
        EXPECT_NE(enc, s);
        EXPECT_FALSE(enc.contains(s));
        EXPECT_EQ(t.Desencripta(enc), s);
    }
    EXPECT_EQ(t.Encripta(""), "");
    // Text that Encripta did not produce comes back unchanged, so a value stored in plain form can
    // still be read.
    EXPECT_EQ(t.Desencripta("texto plano"), "texto plano");
}

TEST_F(SuiteTest, ManejaErrorShowsTheBoxAndLogsTheAnswer) {
    op.answer(ui::vbRetry, "Ha ocurrido el Siguiente Error (-2147467259) Falla");
    const UtilTextos t;
    // The description is trimmed before it is shown, and the button the operator chose is returned
    // to the caller.
    EXPECT_EQ(t.ManejaError(vb::Error(-2147467259, " Falla ", "Proveedor"), "Abrir Recordset"), ui::vbRetry);
    EXPECT_EQ(op.prompts().back().title, "Proveedor - Abrir Recordset Aviso al operador!!!");
    EXPECT_EQ(op.prompts().back().buttons, ui::vbAbortRetryIgnore + ui::vbCritical);
    QFile log(programFolder() + "/log/QMERR.LOG");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray line = log.readAll();
    // Only the end is compared because the line opens with the current time. The log is written in
    // code page 1252, where ó is the single byte F3.
    EXPECT_TRUE(line.endsWith(" Rutina: - Abrir Recordset Mensaje Ha ocurrido el Siguiente Error (-2147467259) Falla"
                              " Respondi\xf3 : Reintentar\r\n"))
        << line.toStdString();
    // Number 0 means that no error happened: the result is 0, and no answer is queued because no
    // box is expected.
    EXPECT_EQ(t.ManejaError(vb::Error()), 0);
}

// A literal is masked when it is assigned to or compared with a password column, on either side of
// the equals sign. In an INSERT the column list decides by position, for each row of values. The
// word PASSWORD or Clave inside a literal masks nothing.
TEST(ErrorLogTest, PasswordLiteralsAreMasked) {
    struct Case { QString sql, masked; } cases[] = {
        {"UPDATE TA_USUARIOS SET PASSWORD = 'x''y', Nombre = 'juan' WHERE Clave='abc'",
         "UPDATE TA_USUARIOS SET PASSWORD = '****', Nombre = 'juan' WHERE Clave='****'"},
        {"UPDATE U SET u.[Pwd_Usuario] = N'secreta'", "UPDATE U SET u.[Pwd_Usuario] = N'****'"},
        {"SELECT * FROM U WHERE 'abc' = ContraseñaWeb", "SELECT * FROM U WHERE '****' = ContraseñaWeb"},
        {"INSERT INTO TA_USUARIOS (Nombre, [Password], Nivel) VALUES ('juan', 'Secreta1', 'x')",
         "INSERT INTO TA_USUARIOS (Nombre, [Password], Nivel) VALUES ('juan', '****', 'x')"},
        {"INSERT INTO T (A, CLAVE) VALUES (LEFT('a,b', 1), 'k1'), ('z', 'k2' + 'k3')",
         "INSERT INTO T (A, CLAVE) VALUES (LEFT('a,b', 1), '****'), ('z', '****' + '****')"},
        {"INSERT INTO T (A, B) VALUES ('PASSWORD', 'x')", "INSERT INTO T (A, B) VALUES ('PASSWORD', 'x')"},
        {"SELECT 'a = b' FROM T WHERE Nombre = 'Clave'", "SELECT 'a = b' FROM T WHERE Nombre = 'Clave'"},
        {"texto sin literal", "texto sin literal"},
        {"UPDATE T SET PWD = 'sin cierre", "UPDATE T SET PWD = '****'"},
    };
    // Commas inside a literal or a call do not move the position: LEFT('a,b', 1) is one value, so
    // 'k1' is still the one for CLAVE. A doubled apostrophe does not end a literal, and one left
    // open is masked to the end of the text.
    for (const Case& c : cases) EXPECT_EQ(OcultaClaves(c.sql), c.masked) << c.sql.toStdString();
}

TEST(ErrorLogTest, LineFormatIsMonthFirstAndNamesTheAnswer) {
    // Day and month differ, so swapping them would show: 4 March is written 03-04.
    const QDateTime when(QDate(2026, 3, 4), QTime(17, 5, 9));
    // Without a routine name the dash is left out too, and the message is trimmed.
    EXPECT_EQ(LineaLogError(when, "", "  msg ", ui::vbIgnore), "03-04-2026 17:05:09 Rutina:  Mensaje msg Respondió : Ignorar");
    EXPECT_EQ(LineaLogError(when, "Cfg", "m", ui::vbAbort), "03-04-2026 17:05:09 Rutina: - Cfg Mensaje m Respondió : Abortar");
    EXPECT_EQ(LineaLogError(when, "X", "m", 0), "03-04-2026 17:05:09 Rutina: - X Mensaje m Respondió : ");
    EXPECT_EQ(MensajeError(5, ""), "Ha ocurrido el Siguiente Error (5) ");
}

TEST_F(SuiteTest, FileDialogUsesTheOperatorAndConvertsTheFilter) {
    // The description|pattern form becomes Qt's description (pattern). The lower-case pattern is
    // added so that files are found where case matters.
    EXPECT_EQ(DialogoArchivo::FiltroQt("Base de Datos de Microsoft Access |*.MDB"),
              "Base de Datos de Microsoft Access (*.MDB *.mdb)");
    DialogoArchivo d;
    d.TituloDialogo = "Buscar Base de Datos";
    // The two replies are used in order, one for each MuestraAbrir. An empty name stands for a
    // cancel, and the same object has to report both outcomes.
    op.file("/datos/empresa.mdb").file("");
    d.MuestraAbrir();
    EXPECT_EQ(d.ArchivoElegido(), "/datos/empresa.mdb");
    EXPECT_EQ(d.DialogoCancelado(), 0);
    d.MuestraAbrir();
    EXPECT_NE(d.DialogoCancelado(), 0);
    EXPECT_EQ(op.prompts().front().text, "Buscar Base de Datos");
}

TEST_F(SuiteTest, PideFechaReturnsTheChosenDateOrNothing) {
    // Each handler plays the user in one dialog and returns its result. The calendar is found by
    // its object name, so renaming that widget breaks this test.
    op.modal([](QWidget& w) {
        w.findChild<QCalendarWidget*>("calendario")->setSelectedDate(QDate(2026, 12, 24));
        return int(QDialog::Accepted);
    });
    op.modal([](QWidget&) { return int(QDialog::Rejected); });
    const UtilTextos t;
    // The date comes back as day/month/year; 24 cannot be a month, so a swapped order would show.
    // The rejected dialog gives an empty text.
    EXPECT_EQ(t.PideFecha("01/12/2026"), "24/12/2026");
    EXPECT_EQ(t.PideFecha(""), "");
}
