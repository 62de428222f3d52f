/*
 * Builds a staged row as an ordered list of column and literal pairs and writes it with one
 * INSERT. The constructor puts the key columns first, Texto and Literal append and return the row
 * for chaining, and EscribeFila sends the finished statement through EjecutaEnStaging, which turns
 * connection errors into exceptions.
 */
#include "printing/FilaStaging.h"

#include "data/DB_Dll.h"
#include "platform/suite/LiteralesSQL.h"
#include "printing/ComunImpresion.h"
#include "printing/UnidadStaging.h"

ClaveFila ClaveStaging(const QString& Estacion, const QString& TC, const QString& IdComprobante,
                       const QString& IdComplemento) {
    return {Estacion, TC4(TC), IdComprobante, IdComplemento};
}

FilaStaging::FilaStaging(const ClaveFila& clave, const QString& Tipo, int Copia) {
    pares_.reserve(12);
    Texto(QStringLiteral("Usuario"), clave.Usuario);
    Texto(QStringLiteral("TC"), clave.TC);
    Texto(QStringLiteral("IdComprobante"), clave.IdComprobante);
    Texto(QStringLiteral("IdComplemento"), clave.IdComplemento);
    Texto(QStringLiteral("Tipo"), Tipo);
    Literal(QStringLiteral("COPIA"), QString::number(Copia));
}

FilaStaging& FilaStaging::Texto(const QString& columna, const QString& valor) {
    return Literal(columna, suite::LiteralTexto(valor));
}

FilaStaging& FilaStaging::Literal(const QString& columna, const QString& literal) {
    pares_.append({columna, literal});
    return *this;
}

QString FilaStaging::Insert() const {
    QString texto = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    // ArmaValoresInsert gets a copy, so the row stays unchanged and can give its statement again.
    QList<CampoValor> pares = pares_;
    ArmaValoresInsert(texto, pares, false);
    return texto;
}

void EscribeFila(const FilaStaging& fila) { EjecutaEnStaging(fila.Insert()); }

void EjecutaEnStaging(const QString& sql) {
    DB_Dll& db = gDB();
    int32_t afectados = 0;
    db.EjecutaConsultaSQL(sql, afectados);
    if (db.gCnn.Errors().Count() == 0) return;
    // This check comes first so that a failure of the database is not passed on as an error of
    // this row.
    RevisaStaging();
    const ado::Error& e = db.gCnn.Errors().Item(0);
    vb::raise(e.Number ? e.Number : vb::err::InvalidProcedureCall, e.Description);
}
