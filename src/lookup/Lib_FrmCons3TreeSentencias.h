#pragma once
// Statement texts of the tree lookup dialog, built apart from the form so their exact blanks can be checked.
#include <QString>

// The families with, for each, the family it hangs under ([relative]): the greatest code below it that is shorter
// once trimmed. The row list reads the families view as the operator may see it (the data layer redirects it for
// restricted users); only the parent sub-query reads the whole view through the "@Admin_" exemption.
QString SentenciaFamiliasArbol();

// The F5 search of the tree: `sql` with one more condition "campo like '%texto%'" before the statement's own ORDER BY
// (joined with " and " when the query it joins has a WHERE of its own, else " where "); words inside literals,
// comments or sub-queries are no clause. The typed text is a literal: its apostrophes are doubled; % and _ stay
// wildcards.
struct BusquedaArbol {
    QString sql;   // the new statement
    QString base;  // the statement before its ORDER BY (the whole statement without one)
    QString cola;  // from its ORDER BY to the end, or empty
};
BusquedaArbol SentenciaBusquedaArbol(const QString& sql, const QString& campo, const QString& texto);
