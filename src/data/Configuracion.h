#pragma once
// The configuration store: one row per key in TA_CONFIGURACION (and the statistics database's copy).
// Readers answer " " for a key that has no row, "" for a stored Null, a failed read or (Cfg) no open connection,
// so callers take a result that is blank after trimming as a setting that is not there.
#include "platform/vb/Variant.h"

#include <QString>

// The key's VALOR. ValorAux receives the row's VALORAUX ("" when the key has no row); it keeps what it held when
// the table is not reached. The group "DATOS" (any case) finds the key in whatever group it is stored.
QString Cfg(const QString& Clave, QString& ValorAux, const QString& Grupo = QStringLiteral("DATOS"));
QString Cfg(const QString& Clave);
// The key's VALORAUX, in any group; with Valor given, of the row holding that VALOR.
QString CfgAux(const QString& Clave, const QString& Valor = QString());
// Adds or updates the key (stored trimmed and upper case), or deletes it with Borrar. Silent: a step that fails is
// passed over. An empty ValorAux leaves the stored one as it was.
void GrabaCfg(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux = QString(),
              bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool UsaTrim = true,
              bool Borrar = false);

// The same on the statistics database (gDBEstadisticas), whose keys are found in any group.
QString CfgQM(const QString& Clave, QString& ValorAux);
QString CfgQM(const QString& Clave);
void GrabaCfgQM(const QString& Clave, const vb::Variant& Valor, const QString& ValorAux = QString(),
                bool PoliticaNegocio = false, const QString& Grupo = QStringLiteral("DATOS"), bool UsaTrim = true);
