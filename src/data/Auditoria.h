#pragma once
// Traces that nothing reads back: one audit row per action on a voucher (V_MV_CPTEACCIONES) and one row per failed
// data script (AUX_ERR). Both are silent: a record that cannot be written is passed over without a message.
#include <QString>
#include <cstdint>

// Tipo_accion: ER with EsError, else A with EsAlta, else M with EsModificacion, else B. An empty IdComplemento
// becomes "0" (the caller's variable too). The sixth flag has no effect. Takes over gCamposValores and leaves it empty.
void RegistrarAccionComprobante(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool EsAlta,
                                bool EsModificacion, bool, const QString& Texto, const QString& Cuenta, bool EsError);
void RegistrarAccionComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                                bool EsAlta, bool EsModificacion, bool, const QString& Texto, const QString& Cuenta,
                                bool EsError);

// An empty Proceso becomes the program's file name (the caller's variable too).
void RegistrarError(const QString& Sql, QString& Proceso, int32_t ErrorNumber, const QString& Descripcion);
