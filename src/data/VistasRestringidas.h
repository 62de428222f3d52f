#pragma once
// The restricted views of non-administrators: statements on the confidential tables are redirected to their SS_
// views, and the exemption prefix "@Admin_" is removed for everyone.
#include <QString>

QString SinonimosRestringidos(const QString& sql, bool esAdmin, bool confidencialidad);
// The text without any "@Admin_" (case ignored).
QString QuitaPrefijoAdmin(const QString& sql);
