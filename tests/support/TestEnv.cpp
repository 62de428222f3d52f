#include "TestEnv.h"

#include "platform/vb/App.h"
#include "platform/vb/DateTime.h"

#include <QDir>
#include <QElapsedTimer>

QDateTime InicioRelojPrueba() { return QDateTime(QDate(2026, 12, 15), QTime(10, 0)); }

void FijaReloj(const QDateTime& inicio) {
    QElapsedTimer corrido;
    corrido.start();
    vb::SetClock([inicio, corrido] { return inicio.addMSecs(corrido.elapsed()); });
}

void UnidariosTest::SetUp() {
    FijaReloj(InicioRelojPrueba());
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    QDir().mkpath(dir_->path() + "/home");
    vb::App::setPath(dir_->path() + "/home");
    scope_ = std::make_unique<ui::ScopedOperator>(op);
}

void UnidariosTest::TearDown() {
    scope_.reset();
    for (const QString& u : op.unexpected()) ADD_FAILURE() << "operator: " << u.toStdString();
    vb::App::setPath(QString());
    dir_.reset();
    vb::SetClock({});
}

QString UnidariosTest::programFolder() const { return vb::App::path(); }

QString UnidariosTest::tempFile(const QString& name) const { return dir_->path() + '/' + name; }
