// DB_Dll: table and column tests and the column addition.
#include "data/DB_Dll.h"

#include "platform/suite/UtilTextos.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace {

// Both names are trimmed and compared without case, so blank padding on either side does not hide
// a match: "Clientes  " equals "CLIENTES".
bool MismoNombre(const ado::Recordset& rs, const QString& columna, const QString& nombre) {
    return vb::Trim(suite::gUtilTextos().ValorTexto(rs.Fields(columna).Value()))
               .compare(vb::Trim(nombre), Qt::CaseInsensitive) == 0;
}

}  // namespace

// Opening the rowset and scanning it are separate steps, so a retry repeats only the one that
// failed. An abandoned query leaves the answer false, which callers cannot tell from a missing
// name.
bool DB_Dll::EnEsquema(int esquema, const QList<vb::Variant>& restricciones, const QString& columna,
                       const QString& nombre) {
    bool existe = false;
    ado::Recordset rs;
    vb::runSteps(
        {[&] { rs = gCnn.OpenSchema(esquema, restricciones); },
         [&] {
             // The scan stops after the first match. It does not move to the first row, so a
             // retried scan goes on from the row it had reached.
             for (; !rs.Eof() && !existe; rs.MoveNext()) existe = MismoNombre(rs, columna, nombre);
         }},
        [&](const vb::Error& e) -> int { return TratamientoErrores(e, 18, QStringLiteral("VerificaCampos")); });
    return existe;
}

bool DB_Dll::ExisteTablaDB(const QString& Tabla) {
    // Any table or view of that name, whatever its catalog and owner.
    return EnEsquema(ado::adSchemaTables, {}, QStringLiteral("TABLE_NAME"), Tabla);
}

bool DB_Dll::ExisteCampoDB(const QString& Tabla, const QString& Campo) {
    // On an Oracle provider no schema query is made and the column counts as present, which also
    // keeps VerCampoDB from adding it.
    if (gProveedor.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive)) return true;
    // The restrictions go by position: catalog, owner, table, column. Empty leaves a position
    // open; the column is left open so that MismoNombre compares it, ignoring case and padding.
    return EnEsquema(ado::adSchemaColumns, {vb::Variant(gDBName), vb::Variant(), vb::Variant(Tabla), vb::Variant()},
                     QStringLiteral("COLUMN_NAME"), Campo);
}

// Names, type and default are written in as given, so a text default must bring its own quotes.
// CLIENTES, Zona, int, no nulls and default 0 give "ALTER TABLE dbo.CLIENTES ADD Zona int Not Null
// CONSTRAINT DF_CLIENTES_Zona DEFAULT (0)". SQL Server refuses a Not Null column without a default
// on a table that has rows.
void DB_Dll::AddField(const QString& Tabla, const QString& Campo, const QString& Tipo, bool PermiteNulos,
                      const vb::Variant& ValorDefault) {
    QString sentencia;
    vb::runSteps({[&] {
                      const QString nulos = PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null ");
                      const QString porDefecto =
                          ValorDefault.isEmpty()
                              ? QString()
                              : QStringLiteral(" CONSTRAINT DF_") + vb::Trim(Tabla) + QStringLiteral("_") +
                                    vb::Trim(Campo) + QStringLiteral(" DEFAULT (") +
                                    suite::gUtilTextos().ValorTexto(ValorDefault) + QStringLiteral(")");
                      sentencia = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo +
                                  QStringLiteral(" ") + Tipo + nulos + porDefecto;
                  },
                  [&] {
                      int32_t filas = 0;
                      EjecutaConsultaSQL(sentencia, filas, nullptr);
                  }},
                 [&](const vb::Error& e) -> int { return TratamientoErrores(e, 18, QStringLiteral("errAddField")); });
}

bool DB_Dll::VerCampoDB(const QString& Tabla, const QString& Campo, bool Agregar, const QString& Tipo,
                        bool PermiteNulos, const vb::Variant& ValorDefault) {
    // The order matters: a missing table ends the test before its columns are queried or an ALTER
    // TABLE is tried.
    if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
        AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
    return true;
}
