/*
 * Shows the open and save dialogs with the title, filter and folder set beforehand in the public
 * fields, and keeps the result for the caller to ask. An empty path from the dialog means it was
 * cancelled.
 */
#include "platform/suite/DialogoArchivo.h"

#include "platform/ui/Operator.h"

#include <QDir>
#include <QStringList>

namespace suite {

QString DialogoArchivo::FiltroQt(const QString& filtro) {
    const QStringList parts = filtro.split(QLatin1Char('|'));
    QStringList out;
    // Takes description and pattern in pairs; a last description without a pattern is dropped.
    // "Datos|*.MDB;*.txt" gives "Datos (*.MDB *.mdb *.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << p.trimmed();
            // Linux file names are case-sensitive; the original's patterns were not.
            if (p.trimmed().toLower() != p.trimmed()) patterns << p.trimmed().toLower();
        }
        out << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

void DialogoArchivo::MuestraAbrir() {
    elegido_ = ui::OpenFileDialog(TituloDialogo, FiltroQt(FiltroArchivos), CarpetaInicial);
    cancelado_ = elegido_.isEmpty();
}

void DialogoArchivo::MuestraGuardar() {
    QString inicial = CarpetaInicial;
    // Without a folder the name is proposed alone.
    if (!NombreArchivo.isEmpty()) inicial = inicial.isEmpty() ? NombreArchivo : QDir(inicial).filePath(NombreArchivo);
    elegido_ = ui::SaveFileDialog(TituloDialogo, FiltroQt(FiltroArchivos), inicial);
    cancelado_ = elegido_.isEmpty();
}

}  // namespace suite
