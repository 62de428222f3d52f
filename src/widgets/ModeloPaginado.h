#pragma once
// The paged reading of QmDbGridA without its widgets: the row count, the page list and the page read through gDB,
// with the host's SELECT read whole where it cannot be paged or where the paged read names a column the table
// lacks (native error 207). The control keeps one of these and shows what it reads.
#include "platform/ado/Recordset.h"
#include "widgets/QmDbGridASentencias.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace grid {

// The error of a count or a page read that the operator cancelled: not reported.
constexpr int kLecturaCancelada = 32755;

class ModeloPaginado {
public:
    // Properties of the control that the reading uses.
    QString sql;
    QString PrimaryKey = QStringLiteral("ID");
    int32_t PageSize = 4000;
    QString OrderBy;
    int16_t Find = 2;

    // Reading state.
    int32_t gTotalRegistros = 0;  // 0: count again at the next CargarPaginas
    QString gFiltroBusqueda;
    int32_t PaginaActual = 1;
    int32_t UltimaPagina = 0;
    QList<ParEquivalencia> gEquivalencias = {{}};
    // Whether the operator cancelled the load: a statement interrupted for it fails with kLecturaCancelada, and
    // nothing is read again in its place.
    std::function<bool()> Cancelada;

    // The dialect of the page statement for the shared connection: its provider, and the embedded engine's own.
    static Dialecto DialectoConexion();

    // The field list of a read (Campos, or CamposSel when one is chosen) with the alias table applied.
    QString ListaCampos(const QString& campos, const QString& camposSel) const;

    // Counts the rows of sql under the search (the count statement with a search, sql itself without).
    // A result without rows drops the search and leaves `camposVacios` with the names of its fields.
    // Failures raise vb::Error; a refused statement was already reported by the data layer.
    int32_t Contar(const QString& listaCampos, QStringList* camposVacios = nullptr);

    // The page list after a count: "1" to the number of pages ("1" alone for no rows); lowers PaginaActual to
    // the last page and sets UltimaPagina.
    QStringList ArmarPaginas();

    // The statement of the page shown in the page combo as `paginaTexto`.
    QString SentenciaLectura(const QString& listaCampos, const QString& paginaTexto) const;

    struct Lectura {
        ado::Recordset rs;         // open on the rows, or closed when the read failed
        bool conErrores = false;   // the connection's error list was not empty after the read
        bool leidaEntera = false;  // sql was read whole (unpaged, or after a 207)
    };
    // Reads one page: the paged statement, or sql whole when it cannot be paged or the paged read failed with
    // native error 207.
    Lectura LeerPagina(const QString& listaCampos, const QString& paginaTexto);

    // The data layer's read (forward-only, read-only, Oracle conversion on).
    static void Abrir(const QString& sentencia, ado::Recordset& rs);

private:
    // Raises kLecturaCancelada when the operator cancelled.
    void cancelada() const;
};

}  // namespace grid
