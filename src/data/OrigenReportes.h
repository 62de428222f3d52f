#pragma once
// The report object reads its rows through the shared data-access object: same connection, same restricted
// views of a non-administrator, same Oracle dialect.
#include "platform/report/DataSource.h"

class OrigenReportesDB : public report::DataSource {
public:
    QList<report::Row> select(const QString& sql) override;
};

// Installs OrigenReportesDB as the report object's source for the whole process.
void InstalaOrigenReportes();
