/*
 * Keeps the process-wide row source for reports and implements the one that runs SQL over an ADO
 * connection. A source must be installed before dataSource() is called, and the reference it
 * returns lasts only while that source is owned.
 */
#include "platform/report/DataSource.h"

#include "platform/ado/Connection.h"
#include "platform/report/ReportFile.h"
#include "platform/vb/Error.h"

namespace report {

namespace {
std::shared_ptr<DataSource>& installed() {
    static std::shared_ptr<DataSource> source;
    return source;
}
}  // namespace

void setDataSource(std::shared_ptr<DataSource> source) { installed() = std::move(source); }

DataSource& dataSource() {
    if (!installed())
        vb::raise(vb::err::InvalidProcedureCall,
                  QStringLiteral("No hay una conexión a la base de datos para leer los datos del informe"),
                  errorSource());
    return *installed();
}

QList<Row> AdoDataSource::select(const QString& sql) {
    ado::Recordset rs = connection_.Execute(sql);
    QList<Row> rows;
    // A statement that yields no open recordset gives an empty list, the same answer as a query
    // without rows.
    if (rs.State() != ado::adStateOpen) return rows;
    const int count = rs.Fields().Count();
    while (!rs.Eof()) {
        Row row;
        row.reserve(count);
        for (int i = 0; i < count; ++i) row.append(rs.Fields(i).Value());
        rows.append(std::move(row));
        rs.MoveNext();
    }
    rs.Close();
    return rows;
}

}  // namespace report
