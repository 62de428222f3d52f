#pragma once
// Where the report object reads its rows. The process installs one source, so reports read through the same
// connection, and the same restricted views, as the rest of the program.
#include "platform/ado/Connection.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>
#include <memory>

namespace report {

using Row = QList<vb::Variant>;

class DataSource {
public:
    virtual ~DataSource() = default;
    // Runs one SELECT and returns every row, values in the order of its select list; throws vb::Error when the
    // statement fails.
    virtual QList<Row> select(const QString& sql) = 0;
};

// Installs the process's source (nullptr removes it).
void setDataSource(std::shared_ptr<DataSource> source);
// The source in force; throws vb::Error when none was installed.
DataSource& dataSource();

// A source on a connection of the ADO stand-in; it holds the connection (a shared handle) itself, so the
// variable it was made from may go.
class AdoDataSource : public DataSource {
public:
    explicit AdoDataSource(ado::Connection connection) : connection_(std::move(connection)) {}
    QList<Row> select(const QString& sql) override;

private:
    ado::Connection connection_;
};

}  // namespace report
