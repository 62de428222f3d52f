/*
 * Builds the SQL for the occasional suppliers' grid, lookup, update and delete, and parses the ID
 * the last two take. The statements are plain text, so text values go through TextoLiteral before
 * they stand between quotes.
 */
#include "cash/FrmMantProvEventSentencias.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"

QString SentenciaGrillaProvEvent() {
    return QStringLiteral("SELECT NOMBRE,  CONDIVA,CUIT, ID FROM V_TA_PROVEVENTUALES ORDER BY NOMBRE");
}

QString SentenciaConsultaProvEvent() {
    return QStringLiteral("SELECT NOMBRE, CUIT, CONDIVA,ID FROM V_TA_PROVEVENTUALES ORDER BY NOMBRE");
}

QString SentenciaModificarProvEvent(const QString& Nombre, const QString& CondIva, const QString& Cuit, qint64 Id) {
    return QStringLiteral("UPDATE V_TA_PROVEVENTUALES SET NOMBRE='") + suite::TextoLiteral(Nombre) +
           QStringLiteral("', CONDIVA='") + suite::TextoLiteral(suite::gUtilTextos().FormatoCodigo(CondIva, 4)) +
           QStringLiteral("', CUIT='") + suite::TextoLiteral(Cuit) + QStringLiteral("' WHERE ID=") +
           QString::number(Id);
}

QString SentenciaBorrarProvEvent(qint64 Id) {
    return QStringLiteral("DELETE V_TA_PROVEVENTUALES WHERE ID = ") + QString::number(Id);
}

// " 12 " gives 12; "", "12.5" and "A1" give nothing, so a text that is no number is not mistaken
// for 0.
std::optional<qint64> IdProvEvent(const QString& Texto) {
    bool ok = false;
    const qint64 id = Texto.trimmed().toLongLong(&ok);
    if (!ok) return std::nullopt;
    return id;
}
