/*
 * Reads and writes configuration rows in two databases, the working one and the statistics one,
 * with the same code behind both sets of functions. The public functions choose the connection,
 * table and group filter; leeConfiguracion runs the reads and grabaConfiguracion the writes. Reads
 * report their errors to the operator, while writes pass over theirs. On the working database the
 * table name comes from a shared global that is filled with a default when blank.
 */
#include "data/Configuracion.h"

#include "data/AvisoError.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace {

// Fixed name for the statistics database, and the default for the working one.
const QString kTablaQM = QStringLiteral("TA_CONFIGURACION");

// The general group adds no GRUPO condition to a search, so this test decides whether a key is
// found anywhere or only in its group.
bool esGrupoGeneral(const QString& grupo) { return grupo.compare(QLatin1String("DATOS"), Qt::CaseInsensitive) == 0; }

QString tablaConfiguracion() {
    QString& tabla = gGlobales().gTablaConfiguracion;
    // Repairs the global itself, not just the result, so a read made before CargarConfiguracion
    // still names a table.
    if (vb::Trim(tabla).isEmpty()) tabla = kTablaQM;
    return tabla;
}

// The two date keys are written in upper case throughout, table name included.
QString conReglaFechas(const QString& sentencia, const QString& clave) {
    // The brackets are part of the key. The whole statement is raised, so the literal '[Fecha
    // Desde]' is searched as '[FECHA DESDE]'.
    if (clave.compare(QLatin1String("[FECHA DESDE]"), Qt::CaseInsensitive) == 0 ||
        clave.compare(QLatin1String("[FECHA HASTA]"), Qt::CaseInsensitive) == 0)
        return vb::UCase(sentencia);
    return sentencia;
}

// Reads the first row of a reader's statement: VALOR and VALORAUX, or " " when there is none. An error goes to
// AvisoError: Ignore goes on with the next step, any other answer closes and answers "". Nothing is retried.
struct Lectura {
    QString valor;
    QString valorAux;
    // Set at the end of the reading step, so an open or read that fails and is ignored leaves it
    // false and the caller's ValorAux untouched.
    bool llegoATabla = false;
    // Separates a row whose VALOR is blank from a key without a row, which the value alone cannot
    // always tell.
    bool hayFila = false;
    // Set when the operator's answer ends the read; the readers then return "" whatever was
    // already fetched.
    bool falla = false;
};

Lectura leeConfiguracion(DB_Dll& db, const QString& sentencia, const QString& rutina) {
    Lectura r;
    ado::Recordset rs;
    QString sql = sentencia;
    const auto informa = [&](const vb::Error& e) {
        const int respuesta = AvisoError(e, 18, rutina);
        if (respuesta == vb::step::Next) return respuesta;
        // The closing step will not run after this answer, so the recordset is closed here. A
        // second error while closing would add nothing and is dropped.
        try {
            db.CierraRecordset(rs);
        } catch (const vb::Error&) {
        }
        r.falla = true;
        // A Retry answer is turned into 3 so that the runner does not repeat the step.
        return respuesta == vb::step::Retry ? 3 : respuesta;
    };
    vb::runSteps({[&] { db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true); },
                  [&] {
                      if (rs.Eof()) {
                          r.valor = QStringLiteral(" ");
                          r.valorAux.clear();
                      } else {
                          r.hayFila = true;
                          r.valor = suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("VALOR")).Value());
                          r.valorAux = suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("valoraux")).Value());
                      }
                      r.llegoATabla = true;
                  },
                  [&] { db.CierraRecordset(rs); }},
                 informa);
    // Needed when the failure comes late: if closing fails after VALOR was read, the value is
    // discarded too.
    if (r.falla) r.valor.clear();
    return r;
}

QString conReglaTema(const QString& clave, const QString& valor) {
    // THEME is the one key with a built-in default: a missing row (" ") or a blank value reads as
    // "1". A failed read returns before reaching this rule.
    if (clave.compare(QLatin1String("THEME"), Qt::CaseInsensitive) == 0 && vb::Trim(valor).isEmpty())
        return QStringLiteral("1");
    return valor;
}

QString lecturaDeValor(DB_Dll& db, const QString& clave, const QString& sentencia, const QString& rutina,
                       QString& ValorAux) {
    const Lectura r = leeConfiguracion(db, conReglaFechas(sentencia, vb::Trim(clave)), rutina);
    if (r.falla) return QString();
    // ValorAux is assigned only once the table was read; a key without a row then clears it.
    if (r.llegoATabla) ValorAux = r.valorAux;
    return conReglaTema(clave, r.valor);
}

// Writes a key through an updatable recordset. Silent: every failing step is passed over. The row is found by the
// key as it is stored (trimmed, upper case), so a key given with blanks updates its row instead of adding another.
void grabaConfiguracion(DB_Dll& db, const QString& tabla, const QString& Clave, const vb::Variant& Valor,
                        const QString& ValorAux, bool PoliticaNegocio, const QString& Grupo, bool buscaPorGrupo,
                        bool UsaTrim, bool recortaAux, bool Borrar) {
    const QString clave = vb::UCase(vb::Trim(Clave));
    QString sql = QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
                  suite::LiteralTexto(clave);
    // With the filter, the same key in another group is a different row. Without it the first row
    // with the key is taken, and the GRUPO step below gives it the caller's group.
    if (buscaPorGrupo) sql += QStringLiteral(" AND GRUPO = ") + suite::LiteralTexto(Grupo);

    ado::Recordset rs;
    // True once there is nothing left to write, either because the row was deleted or because
    // there was none to delete. The field steps and Update test it.
    bool borrado = false;
    const auto campo = [&](const char* nombre, const vb::Variant& valor) {
        // The value is captured by copy because the step runs after campo has returned; rs and
        // borrado are captured by reference so that it sees their state at that moment.
        return [&rs, &borrado, nombre, valor] {
            if (!borrado) rs.Fields(QString::fromLatin1(nombre)).setValue(valor);
        };
    };
    QString valor = suite::gUtilTextos().ValorTexto(Valor);
    if (UsaTrim) valor = vb::Trim(valor);

    // Each field has its own step, so one that cannot be set does not keep the others from being
    // saved.
    vb::runSteps({[&] { db.AbrirRecordset(sql, rs, &db.gCnn, 2, 3, -1, true); },
                  [&] {
                      if (rs.Eof()) {
                          // Deleting a key that is not there writes nothing.
                          if (Borrar) borrado = true;
                          else rs.AddNew();
                      } else if (Borrar) {
                          rs.Delete();
                          borrado = true;
                      }
                  },
                  campo("GRUPO", Grupo), campo("CLAVE", clave), campo("VALOR", valor),
                  campo("POLITICANEGOCIO", PoliticaNegocio),
                  [&] {
                      if (borrado || ValorAux.isEmpty()) return;
                      rs.Fields(QStringLiteral("VALORAUX")).setValue(recortaAux ? vb::Trim(ValorAux) : ValorAux);
                  },
                  [&] {
                      if (!borrado) rs.Update();
                  },
                  [&] { db.CierraRecordset(rs); }},
                 vb::ignoreErrors);
}

}  // namespace

QString Cfg(const QString& Clave, QString& ValorAux, const QString& Grupo) {
    if (!gDB().gOpenFlag) return QString();
    // Written in one piece: the numbering reads its settings at every save.
    QString sql;
    sql.reserve(96 + Clave.size() + Grupo.size());
    sql += QLatin1StringView("SELECT VALOR, valoraux FROM ");
    sql += tablaConfiguracion();
    sql += QLatin1StringView(" with(nolock)  WHERE CLAVE = ");
    sql += suite::LiteralTexto(vb::Trim(Clave));
    // DATOS searches by key alone; a group such as "VENTAS" adds AND GRUPO ='VENTAS'.
    if (!esGrupoGeneral(Grupo)) {
        sql += QLatin1StringView(" AND GRUPO =");
        sql += suite::LiteralTexto(Grupo);
    }
    return lecturaDeValor(gDB(), Clave, sql, QStringLiteral("Cfg"), ValorAux);
}

QString Cfg(const QString& Clave) {
    QString aux;
    return Cfg(Clave, aux);
}

QString CfgAux(const QString& Clave, const QString& Valor) {
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + tablaConfiguracion() +
                  QStringLiteral(" with(nolock)  WHERE CLAVE = ") + suite::LiteralTexto(vb::Trim(Clave));
    if (!Valor.isEmpty()) sql += QStringLiteral(" AND VALOR = ") + suite::LiteralTexto(Valor);
    const Lectura r = leeConfiguracion(gDB(), conReglaFechas(sql, vb::Trim(Clave)), QStringLiteral("CfgAux"));
    if (r.falla) return QString();
    // A row answers its VALORAUX, possibly ""; a key without a row answers the " " left in valor.
    return r.hayFila ? r.valorAux : r.valor;
}

void GrabaCfg(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux, bool PoliticaNegocio,
              const QString& Grupo, bool UsaTrim, bool Borrar) {
    // UsaTrim governs both VALOR and VALORAUX here, whereas GrabaCfgQM trims VALORAUX whatever
    // UsaTrim says.
    grabaConfiguracion(gDB(), tablaConfiguracion(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo,
                       !esGrupoGeneral(Grupo), UsaTrim, UsaTrim, Borrar);
}

QString CfgQM(const QString& Clave, QString& ValorAux) {
    const QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + kTablaQM +
                        QStringLiteral(" with(nolock)  WHERE CLAVE = ") + suite::LiteralTexto(vb::Trim(Clave));
    return lecturaDeValor(gDBEstadisticas(), Clave, sql, QStringLiteral("CfgQM"), ValorAux);
}

QString CfgQM(const QString& Clave) {
    QString aux;
    return CfgQM(Clave, aux);
}

void GrabaCfgQM(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux, bool PoliticaNegocio,
                const QString& Grupo, bool UsaTrim) {
    // The search ignores the group, which is only stored in the row, and this variant cannot
    // delete.
    grabaConfiguracion(gDBEstadisticas(), kTablaQM, Clave, Valor, ValorAux, PoliticaNegocio, Grupo, false, UsaTrim,
                       true, false);
}
