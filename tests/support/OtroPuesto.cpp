/*
 * Runs the lock-holding program on the file, takes a first byte of "1" as the lock being held, and
 * ends it by closing its standard input, with a kill after 30 seconds.
 */
#include "OtroPuesto.h"

OtroPuesto::OtroPuesto(const QString& archivo) {
    proceso_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    proceso_.start(QStringLiteral(UNIDARIOS_OTRO_PUESTO), {archivo});
    if (!proceso_.waitForStarted(30000)) return;
    // Stops without a byte on a time-out or early exit, which leaves bloquea_ false.
    while (proceso_.bytesAvailable() < 1 && proceso_.waitForReadyRead(30000)) {
    }
    bloquea_ = proceso_.read(1) == "1";
}

OtroPuesto::~OtroPuesto() { suelta(); }

bool OtroPuesto::suelta() {
    if (proceso_.state() != QProcess::NotRunning) {
        proceso_.closeWriteChannel();
        if (!proceso_.waitForFinished(30000)) {
            proceso_.kill();
            proceso_.waitForFinished();
            return false;
        }
    }
    return proceso_.exitStatus() == QProcess::NormalExit && proceso_.exitCode() == 0;
}
