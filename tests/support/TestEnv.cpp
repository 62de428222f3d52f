/*
 * Gives each test a known start: a clock set to a fixed time, a temporary folder, a scoped
 * operator and reset platform state. SetUp and TearDown share ResetPlatformState, and TearDown
 * also turns uncollected handler exceptions and unexpected operator entries into failures.
 */
#include "TestEnv.h"

#include "platform/controls/ProveedorBusquedaCodigo.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Handler.h"
#include "platform/vb/App.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Regional.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

QDateTime InicioRelojPrueba() { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); }

void FijaReloj(const QDateTime& inicio) {
    QElapsedTimer corrido;
    corrido.start();
    // The lambda copies the start and the running timer, so the clock moves on with real time from
    // this call.
    vb::SetClock([inicio, corrido] { return inicio.addMSecs(corrido.elapsed()); });
}

void ResetPlatformState(ui::Operator* op, const QString& programFolder) {
    ui::setOperator(op);
    vb::App::setPath(programFolder);
    vb::ClearPending();
    vb::ReleaseAllForms();
    // Objects queued with deleteLater are deleted here, without waiting for an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    vb::App::ResetGlobals();
    vb::Regional::set(vb::Regional::argentina());
    vb::Screen::SetMousePointer(0);
    vb::SetErrorReporter({});
    vb::InstalaProveedorBusquedaCodigo(nullptr);
}

void UnidariosTest::SetUp() {
    FijaReloj(InicioRelojPrueba());
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    QDir().mkpath(dir_->path() + "/home");
    scope_ = std::make_unique<ui::ScopedOperator>(op);
    ResetPlatformState(&op, dir_->path() + "/home");
}

void UnidariosTest::TearDown() {
    // Read before the reset, which calls vb::ClearPending.
    const bool pending = vb::HandlerEscapePending();
    ResetPlatformState(&op, programFolder());
    EXPECT_FALSE(pending) << "a handler left an exception nobody collected";
    scope_.reset();
    for (const QString& u : op.unexpected()) ADD_FAILURE() << "operator: " << u.toStdString();
    vb::App::setPath(QString());
    // Deletes the temporary folder, so paths from tempFile end with the test.
    dir_.reset();
    vb::SetClock({});
}

QString UnidariosTest::programFolder() const { return vb::App::path(); }

QString UnidariosTest::tempFile(const QString& name) const { return dir_->path() + '/' + name; }
