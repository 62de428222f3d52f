/*
 * Replies are queued before the code under test runs, and each message box, input box, file dialog
 * or modal form then takes its reply from that queue and leaves a record. The tests check both
 * sides: what the caller got back and what was recorded. The last tests cover twip conversion and
 * temporary files.
 */
#include "TestEnv.h"

#include "platform/ui/Operator.h"
#include "platform/vb/App.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

using namespace ui;

using ScriptedOperatorTest = UnidariosTest;

TEST_F(ScriptedOperatorTest, AnswersInOrderAndRecordsEveryPrompt) {
    // The optional text is a fragment the message must contain: "falló" occurs in "La consulta
    // falló", while "esperado" in the next test does not occur in its message and so throws.
    op.answer(vbRetry, "falló").answer(vbNo).input("ABC123").file("/tmp/x.rpt");
    EXPECT_EQ(MsgBox("La consulta falló", vbAbortRetryIgnore + vbCritical, "Aviso al operador"), vbRetry);
    EXPECT_EQ(MsgBox("¿Desea continuar?", vbYesNo + vbQuestion, "Atención"), vbNo);
    EXPECT_EQ(InputBox("Patente", "Buscar"), "ABC123");
    EXPECT_EQ(OpenFileDialog("Informe"), "/tmp/x.rpt");
    ASSERT_EQ(op.prompts().size(), 4);
    EXPECT_EQ(op.prompts()[0].text, "La consulta falló");
    EXPECT_EQ(op.prompts()[0].title, "Aviso al operador");
    EXPECT_EQ(op.prompts()[0].buttons, vbAbortRetryIgnore + vbCritical);
    EXPECT_EQ(op.prompts()[2].kind, Prompt::Input);
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(ScriptedOperatorTest, UnscriptedOrMismatchedPromptIsRecordedAndThrows) {
    ScriptedOperator other;
    ScopedOperator scope(other);
    EXPECT_THROW(MsgBox("sin guion"), UnexpectedPrompt);
    other.answer(vbOK, "esperado");
    EXPECT_THROW(MsgBox("otro texto"), UnexpectedPrompt);
    other.input("x");
    EXPECT_THROW(MsgBox("tipo equivocado"), UnexpectedPrompt);
    EXPECT_EQ(other.unexpected().size(), 3);
}

TEST_F(ScriptedOperatorTest, EndProgramBecomesCatchableException) {
    try {
        EndProgram(3);
        FAIL() << "EndProgram returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 3);
    }
    EXPECT_EQ(op.prompts().back().kind, Prompt::End);
}

TEST_F(ScriptedOperatorTest, ModalFormIsHandedToTheScript) {
    QDialog form;
    form.setObjectName("frmAcceso");
    auto* edit = new QLineEdit(&form);
    op.modal([&](QWidget& w) {
        EXPECT_EQ(&w, &form);
        edit->setText("usuario");
        return int(QDialog::Accepted);
    });
    // The callback's return value becomes the result of ShowModal, and the form is recorded under
    // its object name.
    EXPECT_EQ(ShowModal(form), QDialog::Accepted);
    EXPECT_EQ(edit->text(), "usuario");
    EXPECT_EQ(op.prompts().back().text, "frmAcceso");
}

TEST(Twips, ConvertsAt15TwipsAPixel) {
    EXPECT_EQ(TwipsToPixels(1500), 100);
    // Conversion rounds to the nearest pixel: 7/15 is 0.47 and gives 0, 8/15 is 0.53 and gives 1.
    EXPECT_EQ(TwipsToPixels(7), 0);
    EXPECT_EQ(TwipsToPixels(8), 1);
    EXPECT_EQ(PixelsToTwips(10), 150);
}

TEST_F(ScriptedOperatorTest, ProgramFolderIsPrivateAndTempFilesAreUnpredictable) {
    EXPECT_TRUE(QFileInfo(programFolder()).isDir());
    // Both calls take the same arguments, so the names must differ by themselves.
    const QString a = vb::App::createTempFile("qm", ".txt");
    const QString b = vb::App::createTempFile("qm", ".txt");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.endsWith(".txt"));
    EXPECT_EQ(QFileInfo(a).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    QFile::remove(a);
    QFile::remove(b);
}
