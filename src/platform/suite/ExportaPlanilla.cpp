#include "ExportaPlanilla.h"

#include "platform/ui/Operator.h"

bool ExportaPlanilla::ExportaConsulta(const QString&, const QString&, const QString&) {
    ui::MsgBox(QStringLiteral("La exportación a planilla todavía no está construida en esta versión del programa."),
               ui::vbInformation);
    return false;
}

ExportaPlanilla& gExportaPlanilla() {
    static ExportaPlanilla instancia;
    return instancia;
}
