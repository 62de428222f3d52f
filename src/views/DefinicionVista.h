#pragma once
// The stored text of a saved view: sections "@" + tag + body, columns of a filter row separated by the broken bar.
// Written and read here, apart from the designer window, so the stored form is checked on its own.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vistas {

// The column separator of the stored rows and of the mandatory-field list.
inline const QString kBarra = QString(QChar(0x00A6));
inline const QString kCrLf = QStringLiteral("\r\n");

// One filter row as the grid holds it: field, operator caption, value, connector (" Y ", "O", " ", "").
struct FilaFiltro {
    QString campo, operador, valor, conector;
    bool operator==(const FilaFiltro&) const = default;
};

struct DefinicionVista {
    QString tabla;                      // A
    QStringList campos;                 // C, in order
    QList<FilaFiltro> filtros;          // F
    std::optional<QString> campoOrden;  // O: the order entry as written; unset = no section
    bool ascendente = true;             // O: "asc" / "desc"
    bool pideFiltros = false;           // D
    std::optional<QString> campoGrupo;  // G
    QString info;                       // I: "Ultimo cambio: ..." CR LF "usuario: ..."
    QString comentario;                 // Y
    bool avanzado = false;              // X
    QString consulta;                   // Z (written when avanzado)
};

// The stored text. Sections O and G are written only for an entry that is not blank once its quotes are removed.
QString EscribeDefinicion(const DefinicionVista& d);

// What a stored text holds, read section by section (blanks around a section and its closing CR LF dropped).
// Section O without its bar gives no order. Filter rows of other than four cells are skipped.
struct LecturaDefinicion {
    QString tabla;
    bool hayTabla = false;
    QStringList campos;
    QList<FilaFiltro> filtros;
    std::optional<QString> campoOrden, sentidoOrden, campoGrupo;
    bool pideFiltros = false;
    std::optional<QString> info;
    QString comentario;
    bool avanzado = false;
    QString consulta;
};
LecturaDefinicion LeeDefinicion(const QString& texto);

// The stored row of four cells, split at the bar; nullopt unless exactly four.
std::optional<FilaFiltro> FilaDesdeTexto(const QString& texto);
QString TextoDeFila(const FilaFiltro& f);

// The first forbidden word of a free SQL text ("" when none): DELETE, INSERT, UPDATE, ... anywhere, case ignored.
QString PalabraProhibida(const QString& sql);

// Why a free SQL text can not be the body of one CREATE VIEW batch ("" when it can): a statement terminator outside
// literals and names, a batch separator line ("GO" or "/"), an unclosed literal, name or comment.
QString ProblemaCuerpoLibre(const QString& sql);

// Why the definition can not be stored ("" when it can): an "@" in any text of a section, a bar in the table, a
// field, a filter cell, the order or the group entry (the comment and the free SQL are never split at the bar).
QString ProblemaMarcas(const DefinicionVista& d);
// A text the operator can not change (the user name, the server's date) made fit for a section: "@" written as
// "(arroba)" and the bar as "|".
QString LimpiaMarcas(const QString& texto);

// The first column of the sections with `tag` of a stored text, read as the host services read it.
QStringList Secciones(const QString& texto, QChar tag);

}  // namespace vistas
