#pragma once
// Fixture of the grid's search, column-choice, total and preview tests: the demo database open, a small table of
// rows to search, and a host form holding a bare flex grid filled by hand.
#include "FormTest.h"
#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/vb/Conversions.h"

#include <QStringList>

class FrmGrillaSuelta : public vb::Form {
public:
    FrmGrillaSuelta() : vb::Form(QStringLiteral("FrmGrillaSuelta")) {
        SetWidth(9000);
        SetHeight(4000);
        MsFlexGrid1.Move(0, 0, 8800, 3500);
    }
    vb::FlexGrid MsFlexGrid1{this, QStringLiteral("MsFlexGrid1")};

    // Rows of texts; the first is the header row.
    void llenar(const QList<QStringList>& filas) {
        MsFlexGrid1.SetRows(int(filas.size()));
        MsFlexGrid1.SetCols(int(filas.first().size()));
        for (int r = 0; r < filas.size(); ++r)
            for (int c = 0; c < filas[r].size(); ++c) MsFlexGrid1.SetTextMatrix(r, c, filas[r][c]);
    }
};

class GrillaFuncionesTest : public FormTest {
protected:
    // The first column of every row, joined by ",".
    static QString ids(const QString& sql) {
        QStringList out;
        ado::Recordset rs = gDB().gCnn.Execute(sql);
        for (; !rs.Eof(); rs.MoveNext()) out << vb::CStr(rs.Fields(0).Value());
        return out.join(QLatin1Char(','));
    }
    void creaTablaPrueba() {
        ejecuta(
            QStringLiteral("CREATE TABLE GRILLA_PRUEBA (ID int NOT NULL PRIMARY KEY, NOMBRE varchar(50) NULL, "
                           "FECHA datetime NULL, IMPORTE money NULL)"));
        ejecuta(QStringLiteral("INSERT INTO GRILLA_PRUEBA VALUES (1, 'Camión Scania', '20240201', 1500)"));
        ejecuta(QStringLiteral("INSERT INTO GRILLA_PRUEBA VALUES (2, 'Acoplado D''Angelo', '20240315', 400)"));
        ejecuta(QStringLiteral("INSERT INTO GRILLA_PRUEBA VALUES (3, 'Tractor Iveco', '20240201', 12)"));
        ejecuta(QStringLiteral("INSERT INTO GRILLA_PRUEBA VALUES (12, 'Semi Fabricante', '20250101', 99)"));
    }
};
