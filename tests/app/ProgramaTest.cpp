// The program as a new user starts it: the README's run command on a fresh program folder, offscreen.
#include "TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Corrida {
    int codigo = -1;
    QString salida;
};

Corrida corre(const QString& home, const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("UNIDARIOS_BIN", UNIDARIOS_BIN);
    env.insert("UNIDARIOS_HOME", home);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", QStringList{QString(UNIDARIOS_SOURCE_DIR) + "/scripts/run.sh"} + argumentos);
    if (!p.waitForFinished(120000)) p.kill();
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

}  // namespace

TEST_F(UnidariosTest, TheRunCommandReachesTheLoggedInMessageOnTheDemoCompany) {
    const QString home = tempFile("nuevo");
    const Corrida c = corre(home, {});
    EXPECT_EQ(c.codigo, 0) << c.salida.toStdString();
    EXPECT_TRUE(c.salida.contains("Sesión iniciada: usuario OPERADOR en la base EMPRESA")) << c.salida.toStdString();
    EXPECT_TRUE(c.salida.contains("no hay nada más para mostrar"));
    EXPECT_TRUE(QFile::exists(home + "/EMPRESA.db"));
    EXPECT_TRUE(QFile::exists(home + "/consultas.qmb"));
    QFile bases(home + "/BASES.TXT");
    ASSERT_TRUE(bases.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bases.readAll().startsWith("EMPRESA / (EMBEBIDO),EMPRESA,EMPRESA,"));

    // A string of its own replaces the demo's: the database's own name as user passes as the suite allows.
    const Corrida d = corre(home, {" ; @server=(embebido); @dbname=EMPRESA; @usuario=EMPRESA; @Password=; @Caja=1;"});
    EXPECT_EQ(d.codigo, 0) << d.salida.toStdString();
    EXPECT_TRUE(d.salida.contains("usuario EMPRESA")) << d.salida.toStdString();
}
