#pragma once
// Statement texts of the tree lookup dialog, built apart from the form so their exact blanks can be checked.
#include <QString>

// The families with, for each, the family it hangs under ([relative]): the greatest code below it that is shorter
// once trimmed. The row list reads the families view as the operator may see it (the data layer redirects it for
// restricted users); only the parent sub-query reads the whole view through the "@Admin_" exemption.
QString SentenciaFamiliasArbol();

// The F5 search of the tree: `sql` with one more condition "campo like '%texto%'" before its first "order by"
// (joined with " and " when the statement says "where" anywhere, else " where "). The typed text is a literal:
// its apostrophes are doubled; % and _ stay wildcards.
struct BusquedaArbol {
    QString sql;   // the new statement
    QString base;  // the statement before its first "order by" (the whole statement without one)
    QString cola;  // from the first "order by" to the end, or empty
};
BusquedaArbol SentenciaBusquedaArbol(const QString& sql, const QString& campo, const QString& texto);
