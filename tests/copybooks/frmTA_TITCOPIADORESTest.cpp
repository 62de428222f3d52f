// The copy-book titles form offscreen on the demo company, reached as the program reaches it (the switch): the
// start-up and the end of the program, a new title typed from the keyboard alone, a stored title reloaded, edited
// (its first stamp kept) and deleted, an edit whose insertion fails (nothing lost), cancel, the field checks, the
// spreadsheets and the printed lists.
#include "CopiadoresTest.h"

#include "data/Globales.h"
#include "fleet/FrmPrincipalUnidarios.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/vb/Conversions.h"

#include <QFile>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Looks the button up by its Qt object name among the toolbar's children, so boton must be the
// exact name of a button that exists there: the result is used directly, and a misspelled name
// would stop the test run instead of failing one check.
bool habilitado(frmTA_TITCOPIADORES& f, const char* boton) {
    return f.Utilvex1.findChild<QToolButton*>(QLatin1String(boton))->isEnabled();
}

// Serves as the failure text of the focus checks. Having no focused control is an ordinary outcome
// there, so it gets a text of its own and the message can still be built when the focus went
// nowhere.
std::string enfocado(const FormDriver& d) {
    return d.focused() ? d.focused()->Name().toStdString() : std::string("(none)");
}

}  // namespace

TEST_F(CopiadoresTest, TheSwitchOpensTheFormAloneAfterTheStartUpAndClosingEndsTheProgram) {
    // The start runs the form's Load, which reads the titles and voucher types, so rows a test
    // wants to see at the start have to be inserted before this call.
    frmTA_TITCOPIADORES& f = arranca();
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(gFrmPrincipalUnidarios.Exists());
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "OPERADOR");
    EXPECT_EQ(f.Caption(), "Titulos Copiadores");
    // Idle: the next code after the demo's two titles, the detail closed, every voucher type but the suite's
    // internal one listed and ticked, each item's last four characters its code.
    EXPECT_EQ(f.txtFields(0).Text(), "3");
    // The box takes 11 characters although a code may have 4 at most. A code that is too long can
    // therefore be typed, and it is the field check that refuses it, not the box that cuts it
    // short.
    EXPECT_EQ(f.txtFields(0).MaxLength(), 6 + 5);
    for (int i = 1; i <= 3; ++i) EXPECT_FALSE(f.txtFields(i).Enabled()) << i;
    // Two types come with the demo company (CJA and FCC) and two from the fixture (FCA and RCB).
    // The fixture's fifth, ÿRS, is the one SentenciaComprobantes filters out.
    ASSERT_EQ(f.LstCpte.ListCount(), 4);
    EXPECT_EQ(marcados(f), QStringList({"CJA", "FCC", "FCA", "RCB"}));
    EXPECT_EQ(f.LstCpte.List(indiceDe(f, "CJA")), "Movimiento de caja /      CJA");
    EXPECT_TRUE(habilitado(f, "NUEVO") && habilitado(f, "CERRAR"));
    // The three conditions are joined with OR under EXPECT_FALSE, so one enabled button is enough
    // to fail the check.
    EXPECT_FALSE(habilitado(f, "GRABAR") || habilitado(f, "BORRAR") || habilitado(f, "CANCELAR"));
    EXPECT_FALSE(f.CmdRep.Visible());
    EXPECT_EQ(f.CmdVarias.ToolTipText(), "Planilla de Datos Cuentas Varias de Mayor");

    // The editing state laid out as the operator works in it.
    driver->key(f.txtFields(0), vb::vbKeyReturn);
    ASSERT_TRUE(f.Nuevo());
    driver->checkLayout("frmTA_TITCOPIADORES");

    // While editing Esc does nothing at the toolbar; idle again it is CERRAR, which ends the program.
    driver->key(vb::vbKeyEscape);
    EXPECT_TRUE(f.IsLoaded());
    // Answers are queued before the key that raises the question. F8 abandons the new title and
    // brings the form back to idle, the state in which the next Esc closes it.
    op.answer(ui::vbYes, "abandonar la carga");
    driver->key(vb::vbKeyF8);
    // Under the test operator the end of the program arrives as an exception, so the process
    // survives and the recorded prompts can still be read afterwards.
    EXPECT_THROW(driver->key(vb::vbKeyEscape), ui::ProgramEnded);
    EXPECT_EQ(op.prompts().last().kind, ui::Prompt::End);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(CopiadoresTest, TheCloseBoxEndsTheProgramToo) {
    arranca();
    EXPECT_THROW(driver->close(), ui::ProgramEnded);
}

TEST_F(CopiadoresTest, ANewTitleTypedFromTheKeyboardIsStoredAsTyped) {
    frmTA_TITCOPIADORES& f = arranca();
    driver->focus(f.txtFields(0));
    driver->key(vb::vbKeyReturn);  // the proposed code accepted
    ASSERT_TRUE(f.Nuevo());
    ASSERT_EQ(driver->focused(), &f.txtFields(1)) << enfocado(*driver);
    // The box with the focus is highlighted and the one just left goes back to white. Checking
    // both shows that the colour follows the focus and does not stay behind.
    EXPECT_EQ(f.txtFields(1).BackColor(), 0xFFFF00u);
    EXPECT_EQ(f.txtFields(0).BackColor(), 0xFFFFFFu);
    driver->type(f.txtFields(1), "Ventas");
    driver->key(vb::vbKeyReturn);
    ASSERT_EQ(driver->focused(), &f.txtFields(2)) << enfocado(*driver);
    // Typed in lower case on purpose: the lookup matches the stored optional code VCON whatever
    // the case, and the box then shows the account's real code, 511001, which is what gets saved.
    driver->type(f.txtFields(2), "vcon");  // the optional code
    driver->key(vb::vbKeyReturn);
    EXPECT_EQ(f.txtFields(2).Text(), "511001");
    ASSERT_EQ(driver->focused(), &f.txtFields(3)) << enfocado(*driver);
    driver->type(f.txtFields(3), "511002");
    driver->key(vb::vbKeyReturn);
    // Enter and Tab go on to the list (the accounts' picture button is the mouse's).
    ASSERT_EQ(driver->focused(), &f.CmdTodos) << enfocado(*driver);
    driver->key(vb::vbKeyTab);
    ASSERT_EQ(driver->focused(), &f.LstCpte) << enfocado(*driver);
    // Every type but one unticked with Space, walking the list with the arrows.
    const int fca = indiceDe(f, "FCA"), fcc = indiceDe(f, "FCC"), rcb = indiceDe(f, "RCB");
    // Home puts the list's cursor on item 0, so that the loop index and the current item stay in
    // step as Down advances one item per turn.
    driver->key(vb::vbKeyHome);
    for (int i = 0; i < f.LstCpte.ListCount(); ++i) {
        // The items start ticked, so Space on these three takes their ticks away and leaves CJA
        // alone. If the form ever opened with the list unticked, the same keys would produce the
        // opposite selection.
        if (i == fca || i == fcc || i == rcb) driver->key(vb::vbKeySpace);
        driver->key(vb::vbKeyDown);
    }
    ASSERT_EQ(marcados(f), QStringList({"CJA"}));
    driver->key(vb::vbKeyF2);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();

    // Codes are stored right-aligned in four characters: the 3 shown in the box becomes three
    // blanks and a 3. A query by the bare digit would find no row.
    EXPECT_EQ(columna("   3", "CODIGO"), "   3");
    EXPECT_EQ(columna("   3", "DESCRIPCION"), "Ventas");
    EXPECT_EQ(columna("   3", "DESDE"), "511001");
    EXPECT_EQ(columna("   3", "HASTA"), "511002");
    // The type keeps its four-character form with the leading blank, as it stands at the end of
    // the list item; the marcados helper trims that blank, the stored list does not.
    EXPECT_EQ(columna("   3", "TC"), " CJA");
    // Only the day is compared, so the time of day at which the save happens does not matter.
    EXPECT_EQ(vb::CDate(valor("SELECT fechahora_grabacion FROM TA_TITCOPIADORES WHERE CODIGO = '   3'")).date(),
              InicioRelojPrueba().date());
    // The row is known to exist from the checks above, so "-" can only mean Null here: a new title
    // gets no modification stamp.
    EXPECT_EQ(columna("   3", "fechahora_modificacion"), "-");

    // Idle again with the next code, the caret after it.
    EXPECT_EQ(f.txtFields(0).Text(), "4");
    EXPECT_EQ(driver->focused(), &f.txtFields(0)) << enfocado(*driver);
    EXPECT_EQ(f.txtFields(0).SelStart(), 1);
    EXPECT_FALSE(f.txtFields(1).Enabled());

    // Nothing ticked: an empty list of types.
    driver->key(f.txtFields(0), vb::vbKeyReturn);
    entra(f.txtFields(1), "Sin comprobantes");
    entra(f.txtFields(2), "1");
    // Only the typed account is tested against the other ranges, not the interval as a whole. From
    // 1 to 422001 this title also spans title 1's 111001 to 111002, and the bound 1 draws no
    // warning of its own.
    op.answer(ui::vbOK, "rango de otro Copiador");  // 1 is no title's, 422001 is in title 2's range
    entra(f.txtFields(3), "422001");
    for (int i = 0; i < f.LstCpte.ListCount(); ++i)
        if (f.LstCpte.Selected(i)) driver->toggle(f.LstCpte, i);
    op.answer(ui::vbOK, "rango de otro Copiador");  // the save checks every box again
    driver->key(vb::vbKeyF2);
    // An empty value differs from the "-" that columna returns for Null or a missing row, so this
    // also proves that the title was stored.
    EXPECT_EQ(columna("   4", "TC"), "");
    // Nothing left in the queue means both warnings really appeared, the one on entry and the one
    // on saving. An answer nobody asked for would otherwise go unnoticed.
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(CopiadoresTest, AStoredTitleIsReloadedAndAnEditKeepsItsFirstStamp) {
    // Inserted before the start so that the proposed code takes it into account. With codes 1, 2
    // and 7 stored the form proposes 8: it goes on from the highest and does not fill the gap from
    // 3 to 6.
    ejecuta("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC, fechahora_grabacion) VALUES "
            "('   7', 'Ventas', '511001', '511002', ' CJA, RCB', '20240105 09:30:00')");
    frmTA_TITCOPIADORES& f = arranca();
    EXPECT_EQ(f.txtFields(0).Text(), "8");
    entra(f.txtFields(0), "7");  // compared trimmed with the stored "   7"
    ASSERT_TRUE(f.Editando());
    EXPECT_EQ(f.txtFields(1).Text(), "Ventas");
    EXPECT_EQ(f.txtFields(2).Text(), "511001");
    EXPECT_EQ(f.txtFields(3).Text(), "511002");
    EXPECT_EQ(marcados(f), QStringList({"CJA", "RCB"}));

    // "&Marcar/Desmarcar" reverses every tick.
    driver->click(f.CmdTodos);
    EXPECT_EQ(marcados(f), QStringList({"FCC", "FCA"}));
    // The second click reverses the ticks again and restores CJA and RCB. Without it the save
    // below would store FCC and FCA, and the check on TC would fail.
    driver->click(f.CmdTodos);

    entra(f.txtFields(1), "Ventas del interior");
    driver->key(vb::vbKeyF2);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
    // An edit must replace the stored row. A count of 1 rules out both a second row with the same
    // code and a row lost on the way.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_TITCOPIADORES WHERE CODIGO = '   7'"), 1);
    EXPECT_EQ(columna("   7", "DESCRIPCION"), "Ventas del interior");
    // The list is rebuilt from the ticks in the order of the items, joined by a comma. The blank
    // after the comma is the first character of the next four-character code: " CJA" and " RCB"
    // give " CJA, RCB".
    EXPECT_EQ(columna("   7", "TC"), " CJA, RCB");
    // Compared to the minute with the value inserted above, not just by day: the first stamp has
    // to pass through the edit unchanged, while the modification stamp takes the current date.
    EXPECT_EQ(vb::CDate(valor("SELECT fechahora_grabacion FROM TA_TITCOPIADORES WHERE CODIGO = '   7'")),
              QDateTime(QDate(2024, 1, 5), QTime(9, 30)));
    EXPECT_EQ(vb::CDate(valor("SELECT fechahora_modificacion FROM TA_TITCOPIADORES WHERE CODIGO = '   7'")).date(),
              InicioRelojPrueba().date());
    EXPECT_EQ(f.txtFields(0).Text(), "8");
}

TEST_F(CopiadoresTest, BorrarAsksAndDeletesOnlyALoadedTitle) {
    ejecuta("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   7', 'Ventas', "
            "'511001', '511002', ' CJA')");
    frmTA_TITCOPIADORES& f = arranca();

    // A new code accepted: no stored title is loaded, so BORRAR deletes nothing and asks nothing.
    driver->key(f.txtFields(0), vb::vbKeyReturn);
    ASSERT_TRUE(f.Nuevo());
    driver->key(vb::vbKeyF4);
    EXPECT_TRUE(op.prompts().isEmpty());
    // The demo's two titles and the one inserted above, all still there.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_TITCOPIADORES"), 3);

    // Typing a stored code while a new title is open switches the form from new to editing, which
    // is what makes BORRAR act from here on.
    entra(f.txtFields(0), "7");
    ASSERT_TRUE(f.Editando());
    op.answer(ui::vbNo, "Confirma la baja de este registro?");
    driver->key(vb::vbKeyF4);
    EXPECT_EQ(op.prompts().last().title, QString::fromUtf8("Atención!"));
    // The second button, No, is the default, so an operator who presses Enter without reading does
    // not delete the title.
    EXPECT_TRUE(op.prompts().last().buttons & ui::vbDefaultButton2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_TITCOPIADORES WHERE CODIGO = '   7'"), 1);

    op.answer(ui::vbYes, "Confirma la baja de este registro?");
    driver->key(vb::vbKeyF4);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_TITCOPIADORES WHERE CODIGO = '   7'"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_TITCOPIADORES"), 2);
    // The first title the table returns is shown, the detail closed.
    EXPECT_EQ(f.txtFields(0).Text(), "1");
    EXPECT_EQ(f.txtFields(1).Text(), "Caja y bancos");
    EXPECT_FALSE(f.txtFields(1).Enabled());
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(CopiadoresTest, CancelarAsksOnlyOnceACodeWasAccepted) {
    frmTA_TITCOPIADORES& f = arranca();
    // Idle: the button is off, and the command itself does nothing.
    EXPECT_FALSE(habilitado(f, "CANCELAR"));
    // A disabled button cannot be clicked, so the handler is called directly to show that the
    // command itself is guarded. settle lets any deferred work finish before the prompts are read.
    f.Utilvex1_AccionBoton("CANCELAR");
    FormDriver::settle();
    EXPECT_TRUE(op.prompts().isEmpty());

    driver->key(f.txtFields(0), vb::vbKeyReturn);
    entra(f.txtFields(1), "A medias");
    op.answer(ui::vbNo, QString::fromUtf8("¿Está seguro de abandonar la carga de datos?"));
    driver->key(vb::vbKeyF8);
    EXPECT_EQ(op.prompts().last().title, QString::fromUtf8("ATENCIÓN!!!"));
    EXPECT_EQ(f.txtFields(1).Text(), "A medias");
    EXPECT_TRUE(f.txtFields(1).Enabled());

    op.answer(ui::vbYes, QString::fromUtf8("¿Está seguro de abandonar la carga de datos?"));
    driver->key(vb::vbKeyF8);
    EXPECT_EQ(f.txtFields(1).Text(), "");
    EXPECT_FALSE(f.txtFields(1).Enabled());
    EXPECT_EQ(f.txtFields(0).Text(), "3");
    EXPECT_EQ(driver->focused(), &f.txtFields(0)) << enfocado(*driver);
    // After a cancel the proposed code is left selected, so typing replaces it; after a save the
    // caret stands behind it instead.
    EXPECT_EQ(f.txtFields(0).SelLength(), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_TITCOPIADORES"), 2);
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(CopiadoresTest, AFailedInsertionOfAnEditLosesNeitherTheStoredTitleNorTheTypedValues) {
    frmTA_TITCOPIADORES& f = arranca();
    entra(f.txtFields(0), "2");
    ASSERT_TRUE(f.Editando());
    // The trigger rejects insertions only. If the old row is removed before the new one goes in,
    // that removal has to be undone for the stored description and stamp checked below to be there
    // still. It is created after the title is loaded, so loading is not affected.
    sqliteDirecto("CREATE TRIGGER rechaza BEFORE INSERT ON TA_TITCOPIADORES BEGIN "
                  "SELECT RAISE(ABORT, 'insercion rechazada'); END");
    entra(f.txtFields(1), "Gastos de la flota");
    op.answer(ui::vbAbort, "insercion rechazada");
    driver->key(vb::vbKeyF2);
    driver->activate();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
    EXPECT_EQ(columna("   2", "DESCRIPCION"), "Gastos de unidades");
    EXPECT_NE(columna("   2", "fechahora_grabacion"), "-");
    EXPECT_EQ(f.txtFields(0).Text(), "2");
    EXPECT_EQ(f.txtFields(1).Text(), "Gastos de la flota");
    EXPECT_TRUE(f.txtFields(1).Enabled());
    // The form must stay in its loading state after the failure; that is what lets the second F2
    // below save the same typed values without loading the title again.
    EXPECT_TRUE(f.EnCarga());

    // Mended, the same screen saves.
    sqliteDirecto("DROP TRIGGER rechaza");
    driver->key(vb::vbKeyF2);
    EXPECT_EQ(columna("   2", "DESCRIPCION"), "Gastos de la flota");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_TITCOPIADORES"), 2);
}

TEST_F(CopiadoresTest, EachCheckRefusesItsWrongValueKeepsTheFocusAndNoSaveStarts) {
    frmTA_TITCOPIADORES& f = arranca();
    const QString aviso = "Aviso al operador...";
    // The rows run in order on one form and depend on each other: code 3 must pass before the
    // detail boxes open, and Desde must hold 511002 before Hasta is tried. 511001 is then refused
    // as lower than Desde, while vcta resolves to 511002 and passes, so equal bounds are allowed.
    const struct Caso {
        int caja;
        QString texto;
        QString mensaje;  // empty: passes, the focus moves on
    } casos[] = {
        {0, "", " Debe informar el Codigo!"},
        {0, "12345", "El Codigo no puede tener mas de 4 caracteres"},
        {0, "3", ""},
        {1, "", " Debe informar un Detalle! "},
        {1, "Ventas", ""},
        {2, "ZZZ", "La cuenta ingresada es inexistente."},
        {2, "511002", ""},
        {3, "ZZZ", "La cuenta ingresada es inexistente."},
        {3, "511001", "El Codigo de Cuenta Desde no puede ser Mayor que Desde!!"},
        {3, "vcta", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("txtFields(%1) '%2'").arg(c.caja).arg(c.texto).toStdString());
        vb::TextBox& caja = f.txtFields(c.caja);
        if (!c.mensaje.isEmpty()) op.answer(ui::vbOK, c.mensaje);
        entra(caja, c.texto);
        EXPECT_EQ(op.pending(), 0);
        // ErrorCampo has to be cleared by a good value as well as set by a bad one, so it is
        // compared in both directions on each row.
        EXPECT_EQ(f.ErrorCampo(), !c.mensaje.isEmpty());
        if (c.mensaje.isEmpty()) {
            EXPECT_NE(driver->focused(), static_cast<vb::CtlBase*>(&caja)) << enfocado(*driver);
            continue;
        }
        EXPECT_EQ(driver->focused(), static_cast<vb::CtlBase*>(&caja)) << enfocado(*driver);
        EXPECT_EQ(op.prompts().last().title, aviso);
        EXPECT_TRUE(op.prompts().last().buttons & ui::vbInformation);
    }
    EXPECT_EQ(f.txtFields(3).Text(), "511002");

    // A save with a wrong value does not start, and loses nothing typed.
    entra(f.txtFields(2), "511001");
    // escribe is used instead of entra so that no Enter follows. The empty description is not
    // checked until F2, which shows that the save runs the field checks itself.
    escribe(f.txtFields(1), "");
    op.answer(ui::vbOK, " Debe informar un Detalle! ");
    driver->key(vb::vbKeyF2);
    driver->activate();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_TITCOPIADORES"), 2);
    EXPECT_EQ(f.txtFields(2).Text(), "511001");
    EXPECT_EQ(f.txtFields(3).Text(), "511002");

    // An account inside another title's range only warns, and the entry goes on.
    op.answer(ui::vbOK, "El Codigo de Cuenta esta en el rango de otro Copiador!");
    // The optional code caja resolves to 111001, the lower bound of title 1's range, so a bound
    // counts as inside. Unlike the refusals above, this notice leaves ErrorCampo false and lets
    // the focus move on.
    entra(f.txtFields(2), "caja");
    EXPECT_EQ(op.prompts().last().title, "AVISO AL OPERADOR!");
    EXPECT_FALSE(f.ErrorCampo());
    EXPECT_EQ(f.txtFields(2).Text(), "111001");
    EXPECT_EQ(driver->focused(), &f.txtFields(3)) << enfocado(*driver);

    // A cancelled lookup empties the code box; the Enter that follows asks for the code.
    op.modal(FormDriver::modal([](FormDriver& l) { l.key(vb::vbKeyEscape); }));
    op.answer(ui::vbOK, " Debe informar el Codigo!");
    driver->rightClick(f.txtFields(0));
    driver->activate();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(f.txtFields(0).Text(), "");
    EXPECT_EQ(driver->focused(), &f.txtFields(0)) << enfocado(*driver);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(CopiadoresTest, CharactersASingleByteColumnLacksAreRefusedByTheBoxsNameAndDelIsDropped) {
    frmTA_TITCOPIADORES& f = arranca();
    // The character takes two UTF-16 units in a QString. A check that went unit by unit would
    // report two broken halves, so finding it whole in the message shows that the pair is kept
    // together.
    const QString lorry = QString::fromUtf8("\xF0\x9F\x9A\x9A");  // beyond the basic plane
    // Builds the expected message: the offending characters in the order they appear, without the
    // good ones between them. "Ventas", the lorry, a blank and Ω are reported as the lorry
    // followed directly by Ω.
    const auto ajenos = [](const QString& campo, const QString& caracteres) {
        return "El campo \"" + campo + "\" contiene caracteres que no se pueden grabar: " + caracteres;
    };
    // Bad text is tried both typed and pasted, since the two reach the box by different ways. Code
    // 3 has to pass before the description rows, because the detail is closed until then. The
    // accepted text includes €, which Windows-1252 has and Latin-1 lacks.
    const struct Caso {
        int caja;
        bool pegado;
        QString texto;
        QString mensaje;  // empty: passes, the focus moves on
    } casos[] = {
        {0, false, QString::fromUtf8("Ω1"), ajenos("CODIGO", QString::fromUtf8("Ω"))},
        {0, true, QString::fromUtf8("漢字"), ajenos("CODIGO", QString::fromUtf8("漢字"))},
        {0, false, "3", ""},
        {1, true, "Ventas " + lorry + QString::fromUtf8(" Ω"), ajenos("DESCRIPCION", lorry + QString::fromUtf8("Ω"))},
        {1, false, "Fletes " + lorry, ajenos("DESCRIPCION", lorry)},
        {1, true, QString::fromUtf8("Ñandú\x7f «€»\x7f"), ""},  // DEL dropped like the other control characters
        {2, false, "511001", ""},
        {3, false, "511002", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("txtFields(%1) %2 '%3'").arg(c.caja).arg(c.pegado ? "pegado" : "tecleado", c.texto)
                         .toStdString());
        vb::TextBox& caja = f.txtFields(c.caja);
        if (!c.mensaje.isEmpty()) op.answer(ui::vbOK, c.mensaje);
        // Empties the box without ending the entry, so the typed and the pasted text both start
        // from nothing and Enter is pressed once, after either of them.
        escribe(caja, QString());
        if (c.pegado)
            driver->paste(caja, c.texto);
        else
            driver->type(caja, c.texto);
        driver->key(caja, vb::vbKeyReturn);
        driver->activate();
        EXPECT_EQ(op.pending(), 0);
        EXPECT_EQ(f.ErrorCampo(), !c.mensaje.isEmpty());
        if (c.mensaje.isEmpty()) continue;
        ASSERT_FALSE(op.prompts().isEmpty());
        EXPECT_EQ(op.prompts().last().text, c.mensaje);
        EXPECT_EQ(op.prompts().last().title, "Aviso al operador...");
        EXPECT_EQ(driver->focused(), static_cast<vb::CtlBase*>(&caja)) << enfocado(*driver);
    }
    EXPECT_EQ(f.txtFields(1).Text(), QString::fromUtf8("Ñandú «€»"));
    driver->key(vb::vbKeyF2);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
    // Read directly from the database and compared as UTF-8 bytes, so a character changed on the
    // way to the table would show even if the form displayed it correctly.
    EXPECT_EQ(columna("   3", "DESCRIPCION"), QByteArray("Ñandú «€»"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_TITCOPIADORES"), 3);
}

TEST_F(CopiadoresTest, SpreadsheetsOfTheTitlesAndOfTheAccountsOutsideEveryRange) {
    // The demo's titles are removed so that the two ranges inserted below are the only ones that
    // decide which accounts are listed.
    ejecuta("DELETE FROM TA_TITCOPIADORES");
    ejecuta("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   1', 'Activo corriente', "
            "'1000', '1999', ' CJA')");
    ejecuta("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('   2', 'Pasivo', "
            "'3000', '3999', ' CJA')");
    // Covers each side of each bound: 1000, 1999, 3000 and 3999 are the bounds themselves, 1500
    // lies inside, 2500 between the two ranges and 4500 past the last. The condition asks for less
    // than the lower or greater than the upper bound, so the bounds count as covered.
    for (const char* c : {"1000", "1500", "1999", "2500", "3000", "3999", "4500"})
        ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DV) VALUES ('%1', 'Cuenta %1', 0, "
                               "'7')")
                    .arg(QLatin1String(c)));
    frmTA_TITCOPIADORES& f = arranca();

    const QString titulos = tempFile("titulos.xlsx");
    // The file name answers the save dialog and must be queued before F6 opens it.
    op.file(titulos);
    op.answer(ui::vbOK, "Se exportaron 2 filas");
    driver->key(vb::vbKeyF6);
    ASSERT_TRUE(QFile::exists(titulos));
    const QString t = textosPlanilla(titulos);
    for (const char* s : {"Títulos Copiadores", "CODIGO", "DESDE", "HASTA", "Activo corriente", "Pasivo", "3999"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_FALSE(t.contains("TC"));
    // The two titles take two rows; the other two are the rows the sheet has besides its data. The
    // later export is counted the same way.
    EXPECT_EQ(filasPlanilla(titulos), 2 + 2);

    const QString varias = tempFile("varias.xlsx");
    op.file(varias);
    op.answer(ui::vbOK, "Se exportaron");
    driver->click(f.CmdVarias);
    ASSERT_TRUE(QFile::exists(varias));
    const QString v = textosPlanilla(varias);
    EXPECT_TRUE(v.contains("Planilla de Datos - Reporte de Cuentas Varias del Mayor"));
    EXPECT_TRUE(v.contains("Cuenta 2500") && v.contains("Cuenta 4500") && v.contains("DV"));
    for (const char* dentro : {"1000", "1500", "1999", "3000", "3999"})
        EXPECT_FALSE(v.contains(QStringLiteral("Cuenta %1").arg(QLatin1String(dentro)))) << dentro;
    // The demo's title accounts would also fall outside the ranges; it is the titulo = 0 part of
    // the condition that keeps them out.
    EXPECT_FALSE(v.contains("ACTIVO"));  // a title account
    EXPECT_EQ(op.pending(), 0);

    // No title at all: every account that is no title.
    ejecuta("DELETE FROM TA_TITCOPIADORES");
    op.file(varias);
    op.answer(ui::vbOK, "Se exportaron");
    driver->click(f.CmdVarias);
    // Both exports go to the same path, so the file's existence would prove nothing. The row count
    // does, taken from the table itself so that it does not depend on how many accounts the demo
    // has.
    EXPECT_EQ(filasPlanilla(varias), 2 + cuenta("SELECT COUNT(*) FROM MA_CUENTAS WHERE TITULO = 0"));
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(CopiadoresTest, TheTitlesReportAndTheMiscellaneousAccountsReportPrint) {
    // Codes are compared as text, not as numbers: 2500 sorts after 111002 and before 422001, and
    // so falls between the demo's two ranges although it is numerically below both.
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('2500', 'Cuenta suelta', 0)");
    // The doubled apostrophe is SQL's way of writing a single one. A company name that contains
    // one must reach both reports unbroken.
    ejecuta("UPDATE TA_CONFIGURACION SET VALOR = 'Transportes O''Higgins S.A.' WHERE CLAVE = 'NOMBRE'");
    frmTA_TITCOPIADORES& f = arranca();
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    // Sends the reports to a file instead of a printer. The file name is set separately before
    // each report, so that the second does not replace the first.
    impresor.setDestino(impresor.DestinoArchivo());

    const QString titulos = tempFile("titulos.pdf");
    impresor.setArchivoDestino(titulos);
    driver->key(vb::vbKeyF7);
    ASSERT_TRUE(QFile::exists(titulos));
    const QString t = textoPdf(titulos);
    EXPECT_TRUE(t.contains("Transportes O'Higgins S.A.")) << t.toStdString();
    EXPECT_TRUE(t.contains(QString::fromUtf8("Títulos Copiadores")));
    // The text is extracted with its layout kept, which fills the space between columns with a
    // varying number of blanks; hence \s+ between the values of a row.
    EXPECT_TRUE(t.contains(QRegularExpression("1\\s+Caja y bancos\\s+111001\\s+111002\\s+CJA"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QRegularExpression("2\\s+Gastos de unidades\\s+422001\\s+422005"))) << t.toStdString();

    const QString varias = tempFile("varias.pdf");
    impresor.setArchivoDestino(varias);
    f.CmdRep_Click();  // the button is hidden
    FormDriver::settle();
    ASSERT_TRUE(QFile::exists(varias));
    const QString v = textoPdf(varias);
    EXPECT_TRUE(v.contains("Cuentas Varias del Mayor"));
    EXPECT_TRUE(v.contains("Transportes O'Higgins S.A."));
    // The loose account and the demo's supplier account, inside no title's range (the title account 2 PASIVO
    // comes with the demo).
    EXPECT_TRUE(v.contains("2500")) << v.toStdString();
    EXPECT_TRUE(v.contains("211001") && v.contains("Proveedores")) << v.toStdString();
    EXPECT_TRUE(v.contains("511001") && v.contains("511002"));
    // The bounds and the accounts inside the ranges are not listed, nor the title accounts.
    for (const char* fuera : {"111001", "111002", "422001", "422003", "422005", "PASIVO", "ACTIVO", "EGRESOS"})
        EXPECT_FALSE(v.contains(QLatin1String(fuera))) << fuera;
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(CopiadoresTest, TheAccountsOutsideTwelveHundredTitlesAreExportedAndPrinted) {
    // One AND per title once reached the engine's nesting limit (about a thousand): nothing was exported or printed.
    ejecuta("DELETE FROM TA_TITCOPIADORES");
    // One transaction holds the 1200 insertions, so that they are committed together and not one
    // at a time. It is closed before the form starts and reads the titles.
    gDB().gCnn.BeginTrans();
    for (int n = 1; n <= 1200; ++n) {
        // Pads n to four digits after a 7: title 1 gives 70001 and the range 70001000 to 70001499,
        // title 1200 gives 71200 and 71200000 to 71200499. The equal length makes text order agree
        // with numeric order, and each range leaves the codes ending in 500 to 999 free.
        const QString raiz = QStringLiteral("7%1").arg(n, 4, 10, QChar('0'));
        ejecuta(QStringLiteral("INSERT INTO TA_TITCOPIADORES (CODIGO, DESCRIPCION, DESDE, HASTA, TC) VALUES ('%1', "
                               "'Titulo %2', '%3', '%4', ' CJA')")
                    .arg(n, 4)
                    .arg(n)
                    .arg(raiz + "000", raiz + "499"));
    }
    gDB().gCnn.CommitTrans();
    // Title n covers 7nnnn000 to 7nnnn499. Inside the first, the 600th (its upper bound) and the last title; outside
    // every one (between two titles and past the last).
    for (const char* c : {"70001100", "70600499", "71200100", "70001500", "71200999"})
        ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DV) VALUES ('%1', 'Cuenta %1', 0, "
                               "'7')")
                    .arg(QLatin1String(c)));
    frmTA_TITCOPIADORES& f = arranca();

    const QString varias = tempFile("varias.xlsx");
    op.file(varias);
    op.answer(ui::vbOK, "Se exportaron");
    driver->click(f.CmdVarias);
    ASSERT_TRUE(QFile::exists(varias)) << op.unexpected().join('\n').toStdString();
    const QString v = textosPlanilla(varias);
    // 70001500 comes just after the first range ends at 70001499 and before the second begins at
    // 70002000; 71200999 is past the last upper bound, 71200499.
    EXPECT_TRUE(v.contains("Cuenta 70001500") && v.contains("Cuenta 71200999"));
    for (const char* dentro : {"70001100", "70600499", "71200100"})
        EXPECT_FALSE(v.contains(QLatin1String(dentro))) << dentro;

    report::ImpresorReportes& impresor = report::gImpresorReportes();
    impresor.setDestino(impresor.DestinoArchivo());
    const QString pdf = tempFile("varias.pdf");
    impresor.setArchivoDestino(pdf);
    // The report builds its condition in a different dialect from the spreadsheet's SQL, so the
    // large number of titles has to be tried on this path too.
    f.CmdRep_Click();
    FormDriver::settle();
    ASSERT_TRUE(QFile::exists(pdf)) << op.unexpected().join('\n').toStdString();
    const QString p = textoPdf(pdf);
    EXPECT_TRUE(p.contains("70001500") && p.contains("71200999")) << p.toStdString();
    for (const char* dentro : {"70001100", "70600499", "71200100"})
        EXPECT_FALSE(p.contains(QLatin1String(dentro))) << dentro;
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}
