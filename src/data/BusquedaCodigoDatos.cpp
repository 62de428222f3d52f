/*
 * Gives the code lookup its rows from the database, for a table known only by name. The catalog is
 * asked first which columns hold the code and the description; those names shape one SELECT, whose
 * rows become the code and description pairs handed back. Nothing is kept between calls, so both
 * the availability test and the search read the catalog anew. A table that cannot be resolved
 * yields no rows instead of an error.
 */
#include "data/BusquedaCodigoDatos.h"

#include "data/DB_Dll.h"
#include "platform/ado/Constants.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Conversions.h"

#include <QRegularExpression>

namespace {

constexpr int kMaximoFilas = 100;

// A catalog name as it stands in a statement: bare when it is a plain identifier, else in brackets.
QString Identificador(const QString& nombre) {
    static const QRegularExpression plano(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plano.match(nombre).hasMatch() ? nombre : suite::IdentificadorDelimitado(nombre);
}

QString Texto(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

struct Columnas {
    // An empty descripcion means no description column was found; the search then goes by code
    // alone.
    QString tabla, codigo, descripcion;
};

// The table's name as the catalog has it and its code and description columns; an empty code: not searchable.
Columnas ColumnasDe(const QString& tabla) {
    Columnas c;
    DB_Dll& db = gDB();
    if (tabla.trimmed().isEmpty() || db.gCnn.State() == 0) return c;
    try {
        ado::Recordset tablas =
            db.gCnn.OpenSchema(ado::adSchemaTables, {vb::Variant(), vb::Variant(), vb::Variant(tabla)});
        // An unknown table leaves codigo empty, which callers take as not searchable.
        if (tablas.Eof()) return c;
        const QString nombre = Texto(tablas.Fields(QStringLiteral("TABLE_NAME")).Value());
        QStringList columnas;
        for (ado::Recordset rs =
                 db.gCnn.OpenSchema(ado::adSchemaColumns, {vb::Variant(), vb::Variant(), vb::Variant(nombre)});
             !rs.Eof(); rs.MoveNext())
            columnas << Texto(rs.Fields(QStringLiteral("COLUMN_NAME")).Value());
        if (columnas.isEmpty()) return c;
        // Matches ignoring case but returns the catalog's own spelling, or an empty string when
        // the column is absent.
        const auto tiene = [&](const QString& n) -> QString {
            for (const QString& col : columnas)
                if (col.compare(n, Qt::CaseInsensitive) == 0) return col;
            return QString();
        };
        c.codigo = tiene(QStringLiteral("CODIGO"));
        // Without a CODIGO column the first primary key column reported serves as the code, and
        // without a key the table's first column.
        if (c.codigo.isEmpty()) {
            ado::Recordset clave =
                db.gCnn.OpenSchema(ado::adSchemaPrimaryKeys, {vb::Variant(), vb::Variant(), vb::Variant(nombre)});
            c.codigo = clave.Eof() ? columnas.first() : Texto(clave.Fields(QStringLiteral("COLUMN_NAME")).Value());
        }
        // Order is preference: a table with both NOMBRE and RAZON_SOCIAL shows NOMBRE.
        for (const char* d : {"DESCRIPCION", "NOMBRE", "RAZON_SOCIAL"}) {
            c.descripcion = tiene(QString::fromLatin1(d));
            if (!c.descripcion.isEmpty()) break;
        }
        c.tabla = nombre;
    } catch (const vb::Error&) {
        // A table the catalog cannot describe is simply not searchable.
        c = Columnas();
    }
    return c;
}

}  // namespace

QString SentenciaBusquedaCodigo(const QString& tabla, const QString& campoCodigo, const QString& campoDescripcion,
                                const QString& texto) {
    const QString codigo = Identificador(campoCodigo);
    const QString descripcion = campoDescripcion.isEmpty() ? QString() : Identificador(campoDescripcion);
    QString sql = QStringLiteral("SELECT TOP %1 %2").arg(kMaximoFilas).arg(codigo);
    if (!descripcion.isEmpty()) sql += QStringLiteral(", ") + descripcion;
    sql += QStringLiteral(" FROM ") + Identificador(tabla) + QStringLiteral(" WITH(NOLOCK)");
    if (!texto.isEmpty()) {
        const QString patron = suite::PatronLiteral(texto);
        // LTRIM lets a right-justified code match what was typed: "12" gives LIKE '12%' and finds
        // "  12". Both values go in one arg call, so a percent sign inside the pattern is not
        // taken for a placeholder.
        sql += QStringLiteral(" WHERE LTRIM(%1) LIKE '%2%'").arg(codigo, patron);
        // The description matches anywhere in its text: "12" gives LIKE '%12%'.
        if (!descripcion.isEmpty()) sql += QStringLiteral(" OR %1 LIKE '%%2%'").arg(descripcion, patron);
    }
    // With TOP, this order makes the rows kept the lowest codes that match.
    return sql + QStringLiteral(" ORDER BY ") + codigo;
}

bool BusquedaCodigoDatos::Disponible(const QString& tabla) { return !ColumnasDe(tabla).codigo.isEmpty(); }

QList<vb::CodigoEncontrado> BusquedaCodigoDatos::Buscar(const QString& tabla, const QString& texto) {
    QList<vb::CodigoEncontrado> filas;
    const Columnas c = ColumnasDe(tabla);
    if (c.codigo.isEmpty()) return filas;
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaBusquedaCodigo(c.tabla, c.codigo, c.descripcion, texto), rs);
    if (rs.State() == 0) return filas;
    // Field 1 exists only when a description column was selected. The code keeps its stored
    // blanks; the description is trimmed.
    for (; !rs.Eof(); rs.MoveNext())
        filas.append(
            {Texto(rs.Fields(0).Value()), c.descripcion.isEmpty() ? QString() : Texto(rs.Fields(1).Value()).trimmed()});
    return filas;
}

void InstalaBusquedaCodigoDatos() { vb::InstalaProveedorBusquedaCodigo(std::make_shared<BusquedaCodigoDatos>()); }
