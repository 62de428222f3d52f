// Recordsets and action statements of DB_Dll: restricted views on the way, transaction batches, truncation, the
// Oracle path and the recovery from a lost connection.
#include "BaseDemoTest.h"
#include "Raised.h"

#include "platform/ado/Constants.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace {

// Compared character by character with the message shown, line breaks included, so any change of
// its wording must be repeated here.
const QString kPregunta =
    "\r\n\r\n\r\nSe perdio la conexion con la base de datos EMPRESA\r\n Servidor (embebido)\r\n\r\n"
    "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n";

class SentenciasTest : public BaseDemoTest {
protected:
    // Counts the reconnection questions shown so far. Any other message box fails the test from
    // inside this loop, so call it only where no different box is expected; entries that are not
    // messages, such as the end of the program, are skipped. The count runs from the start of the
    // test, not from the previous call.
    int preguntas() const {
        int n = 0;
        for (const ui::Prompt& p : op.prompts()) {
            if (p.kind != ui::Prompt::Message) continue;
            EXPECT_EQ(p.text, kPregunta);
            EXPECT_EQ(p.title, "AVISO AL OPERADOR");
            EXPECT_EQ(p.buttons, ui::vbYesNo + ui::vbCritical);
            ++n;
        }
        return n;
    }
    static QString descripcion(const QString& codigo) {
        return consulta("SELECT DESCRIPCION FROM MA_CUENTAS WHERE CODIGO = '" + codigo + "'").stringValue();
    }
};

// The view is remade to hold just the title accounts, so that the two sources give different
// counts for the same condition: 17 rows from the table and 3 from the view. The query is
// rewritten in the caller's variable, which shows the text that really ran.
TEST_F(SentenciasTest, NonAdministratorReadsTheRestrictedView) {
    ejecuta("DROP VIEW SS_MA_CUENTAS");
    ejecuta("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE TITULO = 1");
    ado::Recordset rs;
    QString sql = "SELECT * FROM MA_CUENTAS WHERE TITULO = 0 OR TITULO = 1";
    gDB().AbrirRecordset(sql, rs);
    EXPECT_EQ(sql, "SELECT * FROM MA_CUENTAS WHERE TITULO = 0 OR TITULO = 1") << "administrator";
    EXPECT_EQ(rs.RecordCount(), 17);

    gDB().gEsAdmin = false;
    // The recordset is still open from the administrator's query and is reused without closing it
    // first.
    gDB().AbrirRecordset(sql, rs);
    EXPECT_EQ(sql, "SELECT * FROM SS_MA_CUENTAS WHERE TITULO = 0 OR TITULO = 1");
    EXPECT_EQ(rs.RecordCount(), 3);
    gDB().CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
}

// For a non-administrator an UPDATE keeps the real table, and only a script that drops and creates
// a view gets the restricted name in it. The prefix @Admin_ asks for the real table and is removed
// from the text. In the last case the word DELETE, even inside a literal, is enough to leave the
// script unchanged.
TEST_F(SentenciasTest, ActionStatementsKeepTheirTablesUnlessAViewIsRemade) {
    gDB().gEsAdmin = false;
    struct Caso {
        QString sentencia, reescrita;
    };
    const QList<Caso> casos = {
        {"UPDATE MA_CUENTAS SET DESCRIPCION = 'Caja chica' WHERE CODIGO = '111001'",
         "UPDATE MA_CUENTAS SET DESCRIPCION = 'Caja chica' WHERE CODIGO = '111001'"},
        {"UPDATE @Admin_MA_CUENTAS SET TITULO = 0 WHERE CODIGO = '111001'",
         "UPDATE MA_CUENTAS SET TITULO = 0 WHERE CODIGO = '111001'"},
        {"DROP VIEW V_CTAS\r\nCREATE VIEW V_CTAS AS SELECT * FROM MA_CUENTAS ",
         "DROP VIEW V_CTAS\r\nCREATE VIEW V_CTAS AS SELECT * FROM SS_MA_CUENTAS "},
        {"DROP VIEW V_CTAS\r\nCREATE VIEW V_CTAS AS SELECT * FROM @Admin_MA_CUENTAS ",
         "DROP VIEW V_CTAS\r\nCREATE VIEW V_CTAS AS SELECT * FROM MA_CUENTAS "},
        {"DROP VIEW V_CTAS\r\nCREATE VIEW V_CTAS AS SELECT * FROM MA_CUENTAS WHERE CODIGO <> 'DELETE' ",
         "DROP VIEW V_CTAS\r\nCREATE VIEW V_CTAS AS SELECT * FROM MA_CUENTAS WHERE CODIGO <> 'DELETE' "},
    };
    // The first view script starts with a DROP, so the view must already exist.
    ejecuta("CREATE VIEW V_CTAS AS SELECT * FROM MA_CUENTAS");
    for (const Caso& c : casos) {
        QString texto = c.sentencia;
        // An impossible count, so that the check below proves the call filled it in.
        int32_t filas = -5;
        gDB().EjecutaConsultaSQL(texto, filas);
        EXPECT_EQ(texto, c.reescrita);
        EXPECT_EQ(gDB().gCnn.Errors().Count(), 0) << c.sentencia.toStdString();
        if (c.sentencia.startsWith("UPDATE")) {
            EXPECT_EQ(filas, 1);
        }
    }
    EXPECT_EQ(descripcion("111001"), "Caja chica");
    // The view last made reads the table itself.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_CTAS"), 17);
}

// Errors of the statement are not thrown but left in the connection's list, where the caller must
// look. A code too long for its column is the exception when it is run alone: the list is emptied,
// and the caller sees no trace of it.
TEST_F(SentenciasTest, StatementErrorsStayInTheListAndTruncationIsCleared) {
    int32_t filas = 0;
    gDB().EjecutaConsultaSQL("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('111001')");
    ASSERT_EQ(gDB().gCnn.Errors().Count(), 1);
    EXPECT_EQ(gDB().gCnn.Errors()[0].NativeError, 2627);

    gDB().EjecutaConsultaSQL("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('1234567890123456789')");
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0) << "a truncation alone is cleared";

    const QString lote = "BEGIN TRANSACTION\r\nINSERT INTO MA_CUENTAS (CODIGO) VALUES ('1234567890123456789')";
    gDB().EjecutaConsultaSQL(lote, filas);
    ASSERT_EQ(gDB().gCnn.Errors().Count(), 1) << "a transaction batch keeps its errors for the caller";
    EXPECT_EQ(gDB().gCnn.Errors()[0].NativeError, 8152);
    // The failed insert did not end the transaction the batch opened, so it has to be closed here.
    gDB().EjecutaConsultaSQL("ROLLBACK TRANSACTION");
    EXPECT_TRUE(op.prompts().isEmpty());
}

// Errors that come from the database, such as a missing table or a duplicate key, stay silent even
// in this form. A closed connection fails before any statement reaches the server, and that is the
// kind it shows.
TEST_F(SentenciasTest, ReportingFormShowsOnlyFailuresOutsideTheProvider) {
    int32_t filas = 0;
    gDB().EjecutaConsultaRSQL("UPDATE TA_NO_EXISTE SET X = 1", filas);
    gDB().EjecutaConsultaRSQL("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('111001')", filas);
    EXPECT_TRUE(op.prompts().isEmpty());
    gDB().EjecutaConsultaRSQL("INSERT INTO MA_CUENTAS (CODIGO) VALUES ('1234567890123456789')", filas);
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);

    gDB().gCnn.Close();
    op.answer(ui::vbOK);
    gDB().EjecutaConsultaRSQL("UPDATE MA_CUENTAS SET TITULO = 0", filas);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "Aviso al operador!!!");
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbCritical + ui::vbOKOnly);
    EXPECT_EQ(op.prompts()[0].text, "Operation is not allowed when the object is closed.");
}

// A value assigned without Update leaves the edit pending. Closing has to cancel it first, with no
// box shown, and the stored description must still be the old one.
TEST_F(SentenciasTest, ClosingARecordsetInTheMiddleOfAnEditCancelsIt) {
    ado::Recordset rs;
    gDB().AbrirRecordset("SELECT * FROM MA_CUENTAS WHERE CODIGO = '111001'", rs, nullptr, ado::adOpenDynamic,
                         ado::adLockOptimistic);
    rs.Fields("DESCRIPCION").setValue(vb::Variant("Cambiada"));
    ASSERT_EQ(rs.EditMode(), ado::adEditInProgress);
    gDB().CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_EQ(descripcion("111001"), "Caja");
    EXPECT_TRUE(op.prompts().isEmpty());
}

// A read lets the window's pending messages run: at once when none ran for a while, and all along a long run of
// reads, though not after every one of them.
TEST_F(SentenciasTest, RecordsetOpensLetTheWindowMessagesRun) {
    // Counts the user events delivered to it and passes any other kind to the base class. A posted
    // event arrives only when the event queue is processed, so the count shows whether a read did
    // that.
    struct Contador : QObject {
        int recibidos = 0;
        bool event(QEvent* e) override {
            if (e->type() != QEvent::User) return QObject::event(e);
            ++recibidos;
            return true;
        }
    } contador;
    auto lee = [] {
        ado::Recordset rs;
        gDB().AbrirRecordset("SELECT * FROM MA_CUENTAS WHERE CODIGO = '111001'", rs);
        EXPECT_FALSE(rs.Eof());
    };
    // Long enough without a pump for the very next read to run one.
    QThread::msleep(30);
    QCoreApplication::postEvent(&contador, new QEvent(QEvent::User));
    lee();
    EXPECT_EQ(contador.recibidos, 1);

    // One message always waiting: a pump after every read would deliver one a read.
    QElapsedTimer reloj;
    reloj.start();
    // Each round posts a new event only once the previous one has arrived, so one at most is
    // waiting and every pump adds one at most to the count. The loop needs at least 120 ms, 50
    // reads and 5 deliveries, and gives up after 10 seconds if the deliveries do not come.
    int lecturas = 0, enviados = 1;
    // Reads until a few pumps were due, however long the machine keeps this process waiting between reads.
    while ((reloj.elapsed() < 120 || lecturas < 50 || contador.recibidos < 5) && reloj.elapsed() < 10000) {
        if (contador.recibidos == enviados) {
            QCoreApplication::postEvent(&contador, new QEvent(QEvent::User));
            ++enviados;
        }
        lee();
        ++lecturas;
    }
    // The last event posted may still be waiting for a receiver that is about to go out of scope.
    QCoreApplication::removePostedEvents(&contador);
    // Leaves out the message delivered before the loop began.
    const int entregados = contador.recibidos - 1;
    EXPECT_GE(entregados, 4) << lecturas << " reads";
    // The upper limit grows with the reads made: after 50 reads fewer than 25 deliveries are
    // accepted. One pump for each read would exceed it.
    EXPECT_LT(entregados, lecturas / 2) << lecturas << " reads";
}

// With no argument the link is lost but the first attempt to reconnect works. The failed step must
// then be run again without the caller noticing: the update is stored, the recordset is open with
// its 14 rows, and no question is asked.
TEST_F(SentenciasTest, LostConnectionIsRestoredAndTheStepRunAgain) {
    gDB().gCnn.SimulateLostConnection();
    gDB().EjecutaConsultaSQL("UPDATE MA_CUENTAS SET DESCRIPCION = 'Caja 1' WHERE CODIGO = '111001'");
    EXPECT_EQ(descripcion("111001"), "Caja 1");

    // A restored connection gives the caller its rows, not a closed recordset.
    gDB().gCnn.SimulateLostConnection();
    ado::Recordset rs;
    gDB().AbrirRecordset("SELECT * FROM MA_CUENTAS WHERE TITULO = 0", rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 14);
    EXPECT_EQ(preguntas(), 0);
}

// The argument is the number of attempts that fail before the link returns. Three are absorbed in
// silence. The fourth brings up the question, and after a Yes the next attempt succeeds and the
// update is run.
TEST_F(SentenciasTest, StatementAsksAfterFourFailedAttempts) {
    gDB().gCnn.SimulateLostConnection(3);
    gDB().EjecutaConsultaSQL("UPDATE MA_CUENTAS SET DESCRIPCION = 'A' WHERE CODIGO = '111001'");
    EXPECT_EQ(preguntas(), 0);
    EXPECT_EQ(descripcion("111001"), "A");

    gDB().gCnn.SimulateLostConnection(4);
    op.answer(ui::vbYes, "Se perdio la conexion");
    gDB().EjecutaConsultaSQL("UPDATE MA_CUENTAS SET DESCRIPCION = 'B' WHERE CODIGO = '111001'");
    EXPECT_EQ(preguntas(), 1);
    EXPECT_EQ(descripcion("111001"), "B");
}

// Opening a recordset has less patience than a statement. One failure passes unseen; with three,
// the second and the third each ask, so two answers are queued, and the attempt after the second
// Yes succeeds.
TEST_F(SentenciasTest, RecordsetAsksAfterTwoAndAgainAfterEachFailure) {
    gDB().gCnn.SimulateLostConnection(1);
    ado::Recordset rs;
    gDB().AbrirRecordset("SELECT * FROM TA_USUARIOS", rs);
    EXPECT_EQ(preguntas(), 0);
    EXPECT_EQ(rs.RecordCount(), 2);

    gDB().gCnn.SimulateLostConnection(3);
    op.answer(ui::vbYes).answer(ui::vbYes);
    gDB().AbrirRecordset("SELECT * FROM TA_USUARIOS", rs);
    EXPECT_EQ(preguntas(), 2);
    EXPECT_EQ(rs.RecordCount(), 2);
}

TEST_F(SentenciasTest, NoToTheQuestionEndsTheProgram) {
    // More failures than the attempts made before the question, so the link cannot come back
    // first.
    gDB().gCnn.SimulateLostConnection(10);
    op.answer(ui::vbNo, "Se perdio la conexion");
    ado::Recordset rs;
    // The end of the program reaches the test as an exception, and the operator's record closes
    // with an entry of kind End.
    EXPECT_THROW(gDB().AbrirRecordset("SELECT * FROM TA_USUARIOS", rs), ui::ProgramEnded);
    EXPECT_EQ(op.prompts().last().kind, ui::Prompt::End);
}

// When the link fails, the caller cannot know whether the server had already committed the batch,
// and running it again could apply it twice. The error is therefore left in the list for the
// caller, with no reconnection and no question.
TEST_F(SentenciasTest, TransactionBatchIsNeverRetried) {
    gDB().gCnn.SimulateLostConnection();
    int32_t filas = 0;
    gDB().EjecutaConsultaSQL("BEGIN TRANSACTION\r\nUPDATE MA_CUENTAS SET TITULO = 0\r\nCOMMIT TRANSACTION", filas);
    ASSERT_EQ(gDB().gCnn.Errors().Count(), 1);
    EXPECT_EQ(gDB().gCnn.Errors()[0].NativeError, 11);
    EXPECT_EQ(gDB().gCnn.Errors()[0].SQLState, "08S01");
    EXPECT_TRUE(gDB().gOpenFlag) << "no reconnection was tried";
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(SentenciasTest, OracleConnectionRewritesQueriesAndRunsBatchesStatementByStatement) {
    // An embedded database whose name holds "ORACLE": its connection string names Oracle at a later position,
    // so the dialect and the batch runner are used while the statements still run here.
    DB_Dll& db = gDBEstadisticas();
    conecta(db, "ORACLEDEMO");
    ado::Recordset rs;
    db.AbrirRecordset("SELECT LEN('ab ') AS N", rs);
    EXPECT_EQ(rs.Fields("N").Value().longValue(), 3) << "LEN became LENGTH, which counts the blank";
    // The last argument turns the rewriting off, so LEN runs as written and ignores the trailing
    // blank.
    db.AbrirRecordset("SELECT LEN('ab ') AS N", rs, nullptr, 0, 1, -1, false);
    EXPECT_EQ(rs.Fields("N").Value().longValue(), 2);
    db.CierraRecordset(rs);

    QString lote =
        "SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nINSERT INTO V_TA_DEPOSITO (CODIGO, DESCRIPCION) "
        "VALUES ('   2', 'Anexo')\r\nGO\r\nUPDATE V_TA_DEPOSITO SET DESCRIPCION = 'Central' WHERE CODIGO = "
        "'   1'\r\nCOMMIT TRANSACTION";
    // The count is added to what the caller brings, not set: 10 plus one inserted row and one
    // updated row is 12.
    int32_t filas = 10;
    db.EjecutaConsultaSQL(lote, filas);
    EXPECT_EQ(filas, 12);
    EXPECT_TRUE(lote.isEmpty()) << "the batch is consumed as it runs";
    EXPECT_EQ(db.gCnn.Errors().Count(), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_DEPOSITO WHERE DESCRIPCION IN ('Anexo', 'Central')", db.gCnn), 2);
    EXPECT_TRUE(op.prompts().isEmpty());
}

}  // namespace

// FreeTDS does not give a lost link the provider's number 11: its SQLSTATE and its own numbers tell it.
TEST_F(SentenciasTest, ALinkLostOnARealServerIsRestoredByStatementsAndLookups) {
    // One way in which the driver reports a lost link: native number, SQLSTATE and text. No single
    // field covers all three cases, as the second has a general state and the third has number 0.
    struct Perdida {
        int nativo;
        const char* estado;
        const char* texto;
    };
    const Perdida perdidas[] = {{20004, "08S01", "Read from the server failed"},
                                {20047, "HY000", "DBPROCESS is dead or not enabled"},
                                {0, "08003", "Connection not open"}};
    int n = 0;
    for (const Perdida& p : perdidas) {
        SCOPED_TRACE(p.texto);
        // A new value in each round, so that a row left by the previous one cannot pass for a
        // successful update.
        const QString valor = "Caja " + QString::number(++n);
        gDB().gCnn.SimulateLostConnection(0, p.nativo, p.estado, p.texto);
        gDB().EjecutaConsultaSQL("UPDATE MA_CUENTAS SET DESCRIPCION = '" + valor + "' WHERE CODIGO = '111001'");
        EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
        EXPECT_EQ(descripcion("111001"), valor);
        // Reconnecting ends the simulated loss, so it is set up again before each of the three
        // calls.
        gDB().gCnn.SimulateLostConnection(0, p.nativo, p.estado, p.texto);
        EXPECT_EQ(gDB().DatosTabla("MA_CUENTAS", "111001", "DESCRIPCION").stringValue(), valor);
        gDB().gCnn.SimulateLostConnection(0, p.nativo, p.estado, p.texto);
        EXPECT_TRUE(gDB().ExisteEnTabla("MA_CUENTAS", "111001"));
    }
    EXPECT_EQ(preguntas(), 0);
}

// A connection lost inside the caller's transaction: the step is not run again on a new connection, where it
// would be committed alone; the caller sees the failure, ends its transaction, and the next statement reconnects.
TEST_F(SentenciasTest, AStepOfALostTransactionIsNeverRunAgainOnANewConnection) {
    // Runs the same story with both ways of opening a transaction, since one begun by a statement
    // text has to be recognised just like one begun by BeginTrans.
    for (const bool porTexto : {false, true}) {
        SCOPED_TRACE(porTexto ? "BEGIN TRANSACTION in a text" : "BeginTrans");
        // The 9C of the first round is committed, and its code would collide in the second.
        ejecuta("DELETE FROM MA_CUENTAS WHERE CODIGO IN ('9A', '9B', '9C')");
        if (porTexto) gDB().EjecutaConsultaSQL("BEGIN TRANSACTION");
        else gDB().gCnn.BeginTrans();
        gDB().EjecutaConsultaSQL("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('9A', 'a', 0)");
        gDB().gCnn.SimulateLostConnection();
        // Had this been run again on a new connection, 9B would be stored there without 9A, which
        // was lost with the old one.
        gDB().EjecutaConsultaSQL("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('9B', 'b', 0)");
        ASSERT_EQ(gDB().gCnn.Errors().Count(), 1);
        EXPECT_EQ(gDB().gCnn.Errors()[0].SQLState, "08S01");

        ado::Recordset rs;   // a read of the same transaction is not re-run either: the operator is told
        op.answer(ui::vbAbort, "Communication link failure");
        gDB().AbrirRecordset("SELECT * FROM MA_CUENTAS", rs);
        EXPECT_EQ(rs.State(), ado::adStateClosed);

        // The caller must end the lost transaction before anything reconnects. As a text the
        // rollback raises nothing here, whereas RollbackTrans on the dead link raises an error,
        // which is expected.
        if (porTexto) gDB().EjecutaConsultaSQL("ROLLBACK TRANSACTION");
        else EXPECT_NE(errorOf([] { gDB().gCnn.RollbackTrans(); }), 0);
        gDB().EjecutaConsultaSQL("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO) VALUES ('9C', 'c', 0)");
        EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);
        // Neither row of the lost transaction may exist, while 9C, sent after it was ended, must
        // have been stored over the new connection.
        EXPECT_EQ(consulta("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO IN ('9A', '9B')").longValue(), 0);
        EXPECT_EQ(consulta("SELECT COUNT(*) FROM MA_CUENTAS WHERE CODIGO = '9C'").longValue(), 1);
    }
    for (const ui::Prompt& p : op.prompts()) EXPECT_NE(p.title, "AVISO AL OPERADOR");   // never asked to reconnect
}
