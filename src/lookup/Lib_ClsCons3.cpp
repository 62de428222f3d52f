/*
 * Resolves a lookup request to one SELECT, shows it in a list or tree form and keeps what the
 * operator chose. One shared object, reached through gConsulta(), carries the settings read at its
 * creation, the options callers set before a lookup and the results they read after it.
 * ConsultaSearch chooses the statement, copies the options into the form, shows it modally, copies
 * the results back and finally clears the one-time options and drops the forms. Its steps run
 * through runSteps with errors ignored, so each group is split where a failure must not stop what
 * follows.
 */
#include "lookup/Lib_ClsCons3.h"

#include "app/IniciarAplicacion.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3Sentencias.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/ado/Recordset.h"
#include "platform/tsql/Clauses.h"
#include "platform/ui/Operator.h"
#include "platform/vb/StepRunner.h"

#include <QFileInfo>

namespace {

// The pointer lives inside the function so that it is built on first use, whatever the order in
// which other static objects start.
std::unique_ptr<Lib_ClsCons3>& instancia() {
    static std::unique_ptr<Lib_ClsCons3> p;
    return p;
}

// An unset level becomes the number 0 and a set one stays text, so readers of the StkNivel fields
// can meet either type.
vb::Variant nivel(const QString& clave) {
    const QString texto = Cfg(clave);
    return texto.isEmpty() ? vb::Variant(int32_t(0)) : vb::Variant(texto);
}

}  // namespace

// Each setting is read in its own step, so one that fails keeps its initial value without costing
// the others theirs. These are read once per object; a later change in the configuration shows
// only after ReiniciaConsulta.
Lib_ClsCons3::Lib_ClsCons3() {
    vb::runSteps({[&] { MuestraStock = Cfg(QStringLiteral("MostrarStockenConsultas")); },
                  [&] { StkNivel1 = nivel(QStringLiteral("Stk_Nivel1")); },
                  [&] { StkNivel2 = nivel(QStringLiteral("Stk_Nivel2")); },
                  [&] { StkNivel3 = nivel(QStringLiteral("Stk_Nivel3")); },
                  [&] { StkNivel4 = nivel(QStringLiteral("Stk_Nivel4")); },
                  [&] {
                      // Only the word SI, in upper or lower case, turns this on; an empty or
                      // different setting leaves it off.
                      usaConsultaLike_ =
                          Cfg(QStringLiteral("UsaConsultaLike")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
                  }},
                 vb::ignoreErrors);
}

Lib_ClsCons3& gConsulta() {
    if (!instancia()) instancia() = std::make_unique<Lib_ClsCons3>();
    return *instancia();
}

// Destroys the shared object, and the next gConsulta() builds a new one from the configuration.
// References obtained earlier become invalid, and the connection string and definition path stored
// in the object are lost with it.
void ReiniciaConsulta() { instancia().reset(); }

// Only registers the function; the shared object is touched when the start-up code calls it with
// the connection string and path. The path is stored before the check for the file, so it is
// already in place when GrabaMascarasConsultas runs.
void InstalaConsultasEnInicio() {
    setConfiguradorConsultas([](const QString& ConnString, const QString& RutaMascaras) {
        Lib_ClsCons3& c = gConsulta();
        c.gConnString = ConnString;
        c.gUsarMascarasConsultas = true;
        c.gRutaMascaraConsultas = RutaMascaras;
        if (!QFileInfo(RutaMascaras).isFile()) GrabaMascarasConsultas();
    });
}

namespace {

// The table's column names in table order, from one row; none when the table cannot be read (the data layer has
// reported it).
QStringList ColumnasDeTabla(const QString& tabla) {
    QStringList columnas;
    ado::Recordset rs;
    vb::runSteps({[&] { gDB().AbrirRecordset(QStringLiteral("select top 1 * from ") + tabla, rs); },
                  [&] {
                      // The names come from the recordset's field list and not from a row, so an
                      // empty table still yields them.
                      const int n = rs.Fields().Count();
                      for (int i = 0; i < n; ++i) columnas << rs.Fields(i).Name();
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 vb::ignoreErrors);
    return columnas;
}

}  // namespace

// The sources are tried in a fixed order: a SELECT given by the caller, the saved definition of
// the table, the caller's optional statement, and last a default built from the table.
// CampoDevuelto, Checks and the other options must be set on the object before the call. Where is
// rewritten in the caller's own variable, and CmpsDevueltos comes back emptied and null.
void Lib_ClsCons3::ConsultaSearch(const QString& sql, std::shared_ptr<vb::Collection>& CmpsDevueltos,
                                  const QString& Clave, QString& CampoBusqueda, QString& Where,
                                  const QString& SentenciaOpcional, bool TreeView, const QString& ValoresDefault) {
    QString sentencia;
    bool mostrar = true;
    int limite = 1000;
    // The condition is wrapped before any statement is built, since the builders below take it in
    // that form. If reading the limit fails, the 1000 set above stands.
    vb::runSteps({[&] { Where = EnvuelveCondicion(Where); },
                  [&] { limite = LimiteFilasConsulta(Cfg(QStringLiteral("TopConsArt"))); },
                  [&] {
                      // The word is looked for anywhere in the text, so a table name passed here
                      // must not contain it.
                      const bool esSelect = sql.contains(QLatin1String("SELECT"), Qt::CaseInsensitive);
                      std::optional<MascaraConsulta> mascara;
                      // A definition file that cannot be read counts as missing: the default statement follows.
                      // The operator hears of it at the first lookup that meets it, not at every one.
                      if (!esSelect && gUsarMascarasConsultas) {
                          try {
                              mascara = BuscaMascaraConsulta(gRutaMascaraConsultas, sql);
                          } catch (const vb::Error&) {
                              if (!avisoMascarasIlegibles_) {
                                  avisoMascarasIlegibles_ = true;
                                  ui::MsgBox(QStringLiteral("No se puede leer el archivo de consultas %1. Se usa la "
                                                            "consulta por defecto de la tabla.")
                                                 .arg(gRutaMascaraConsultas),
                                             ui::vbExclamation, QStringLiteral("Aviso al operador"));
                              }
                          }
                      }
                      if (esSelect) {
                          sentencia = SentenciaDada(sql, Where);
                      } else if (mascara) {
                          mascara_ = *mascara;
                          const std::optional<QString> s = SentenciaDeMascara(*mascara, limite, Where, CampoBusqueda);
                          if (s) {
                              sentencia = *s;
                          } else {
                              // A definition was found but gives no statement. The lookup ends
                              // here instead of falling back to the default, and the caller
                              // receives an empty ValorDevuelto.
                              mostrar = false;
                              ui::MsgBox(QStringLiteral("Debe configurar la consulta para esta tabla"),
                                         ui::vbInformation, QStringLiteral("Aviso al operador"));
                          }
                      } else if (!SentenciaOpcional.isEmpty()) {
                          // Used as it stands: neither the row limit nor Where is added, so a
                          // caller that needs them must have written them in.
                          sentencia = SentenciaOpcional;
                      } else {
                          // The table is queried for its columns only when LeeColumnasDeTabla asks
                          // for it; otherwise the default is built from an empty list.
                          const QStringList columnas = LeeColumnasDeTabla(sql) ? ColumnasDeTabla(sql) : QStringList();
                          sentencia = SentenciaPorDefecto(sql, columnas, limite, Where, CampoBusqueda);
                      }
                  }},
                 vb::ignoreErrors);

    if (mostrar && TreeView) {
        Lib_FrmCons3Tree& t = gLib_FrmCons3Tree.Get();
        vb::runSteps({[&] {
                          t.sql = sentencia;
                          t.CampoDevuelto = CampoDevuelto;
                          t.CheckBoxes = Checks;
                      },
                      [&] { Valores.reset(); }, [&] { t.Show(vb::vbModal); },
                      [&] {
                          ValorDevuelto = t.ValorDevuelto;
                          Valores = t.Valores;
                      },
                      [&] { Checks = false; }},
                     vb::ignoreErrors);
    } else if (mostrar) {
        Lib_FrmCons3& f = gLib_FrmCons3.Get();
        vb::runSteps({[&] {
                          f.StkNivel1 = StkNivel1;
                          f.StkNivel2 = StkNivel2;
                          f.StkNivel3 = StkNivel3;
                          f.StkNivel4 = StkNivel4;
                          f.MuestraStock = MuestraStock;
                      },
                      [&] { f.CfgUsaConsultaLIKE = usaConsultaLike_; },
                      [&] { f.OrdenarPorLwv = tsql::Clauses(sentencia).find("ORDER BY") < 0; },
                      [&] { f.FiltroInicial = Clave; }, [&] { f.CampoBusqueda = CampoBusqueda; },
                      [&] {
                          // Without a string from start-up, the data layer's is taken and kept for
                          // later lookups as well.
                          if (gConnString.isEmpty()) gConnString = gDB().gConnString;
                      },
                      [&] {
                          f.sql = sentencia;
                          f.gConnString = gConnString;
                          f.CampoDevuelto = CampoDevuelto;
                          f.CheckBoxes = Checks;
                          f.UsaCantidades = UsaCantidades;
                          f.ValoresDefault = ValoresDefault;
                      },
                      [&] {
                          // Results are cleared both here and in the form, because either could
                          // still hold those of an earlier lookup.
                          Valores.reset();
                          Cantidades.reset();
                          f.CmpsDevueltos = CmpsDevueltos;
                          f.Valores.reset();
                          f.Cantidades.reset();
                      },
                      [&] { f.Show(vb::vbModal); }, [&] { Checks = false; },
                      [&] {
                          Valores = f.Valores;
                          Cantidades = f.Cantidades;
                          ValorDevuelto = f.ValorDevuelto;
                      },
                      [&] { f.CampoDevuelto.clear(); }},
                     vb::ignoreErrors);
    } else {
        // Nothing was shown, so the value of the previous lookup must not pass for an answer.
        ValorDevuelto = vb::Variant();
    }

    // These options serve one lookup. They are cleared outside the branches, so a lookup that
    // showed nothing does not hand them on to the next.
    CampoDevuelto.clear();
    Checks = false;
    vb::runSteps({[&] {
                      // The collection counts from 1 and closes up after each removal, so taking
                      // item 1 repeatedly empties it. Other holders of the same collection see it
                      // empty too, while the reset below drops only the caller's pointer.
                      if (CmpsDevueltos)
                          while (CmpsDevueltos->Count() > 0) CmpsDevueltos->Remove(1);
                  },
                  [&] { CmpsDevueltos.reset(); },
                  [&] {
                      // Exists is asked first so that Get does not create a form just to unload
                      // it. The results were copied into this object above, so clearing the form's
                      // own members does not take them from the caller.
                      if (gLib_FrmCons3.Exists()) {
                          gLib_FrmCons3.Get().Valores.reset();
                          gLib_FrmCons3.Get().Cantidades.reset();
                          gLib_FrmCons3.Get().Unload();
                      }
                  },
                  [&] { gLib_FrmCons3.Release(); },
                  [&] {
                      if (gLib_FrmCons3Tree.Exists()) gLib_FrmCons3Tree.Get().Unload();
                  },
                  [&] { gLib_FrmCons3Tree.Release(); }},
                 vb::ignoreErrors);
}
