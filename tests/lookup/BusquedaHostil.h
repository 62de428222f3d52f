#pragma once
// Rows whose descriptions hold the words and signs an F5 search text may carry ("order by", "group by", an
// apostrophe, "--", "; DELETE ..."): typed into the search box they must stay inside the search's literal.
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Conversions.h"

inline void CreaFilasHostiles() {
    ado::Connection& cn = gDB().gCnn;
    cn.Execute("CREATE TABLE T_BUSQUEDA (CODIGO varchar(12) NOT NULL PRIMARY KEY, DESCRIPCION varchar(100) NULL, "
               "TITULO int NOT NULL)");
    // The last row matches every search but the statement's own condition (TITULO = 0) leaves it out.
    for (const char* fila : {"'900001', 'Fletes order by zona', 0",
                             "'900002', 'Fletes order by zona group by mes', 0",
                             "'800003', 'Fletes order by zona group by mes', 0",
                             "'900004', 'Peaje group by mes -- O''Brien', 0",
                             "'900005', 'Fletes order by zona group by mes -- O''Brien; DELETE FROM T_BUSQUEDA', 0",
                             "'900006', 'Fletes order by zona group by mes -- O''Brien; DELETE FROM T_BUSQUEDA', 1"})
        cn.Execute(QStringLiteral("INSERT INTO T_BUSQUEDA (CODIGO, DESCRIPCION, TITULO) VALUES (%1)")
                       .arg(QString::fromUtf8(fila)));
}

inline int FilasHostiles() {
    ado::Recordset rs = gDB().gCnn.Execute("SELECT COUNT(*) FROM T_BUSQUEDA");
    return vb::CInt(rs.Fields(0).Value());
}
