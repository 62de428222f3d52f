#pragma once
// Between the data-access object and the forms: a batch run as one transaction, typed field assignment, and
// record lookups by one column.
#include "platform/ado/Recordset.h"
#include "platform/vb/Error.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// Runs the non-blank entries of Lote as one script inside a transaction: COMMIT when the connection reports no
// error, else ROLLBACK, an AUX_ERR row and (MostrarMensaje) the error lines in a box. A duplicate key (2627) with
// IgnoraDuplicado, or a constraint conflict (547) with IgnoraFK, is rolled back without a box. A script that
// could not run at all, or whose COMMIT fails, is a failure too. A batch of blank entries runs nothing and leaves
// every output but HayError as it was.
void GActualizarDatoScript(const QStringList& Lote, bool& HayError, int32_t& ErrorNativo, bool IgnoraDuplicado,
                           bool IgnoraFK, QString& Sentencia, QString& Descripcion, bool MostrarMensaje = true);

// Stores a typed text into the field Campo (brackets removed, the caller's variable too) of the recordset's
// current row, converted by the field's type.
void AsignarValorCampo(ado::Recordset& Recordset, QString& Campo, const QString& Texto);
// True when AsignarValorCampo stores the text into the numeric field as the number it reads: a blank text (0), or
// a number that the money type holds and the column holds as typed (whole for integer columns, within the
// precision and scale of decimal ones). Fields of other types answer True.
bool NumeroParaCampo(const ado::Field& Campo, const QString& Texto);
// Tells the operator why saving Campo failed; the answer of the common protocol (0, 3, 4 or 5).
int16_t ErrorActualizarDatos(const vb::Error& ErrObj, const QString& Campo);

// True when Tabla has a row whose Campo equals Valor (Tipo: 8 text, 7 date, 3/4/5 number) or that meets Where.
// A date Valor is the caller's date literal, written as it is: build it with suite::LiteralFecha.
// A given recordset is left open on that row (read-only forward-only with SoloLectura, else as it is set up).
bool AbrirRegistro(const QString& Tabla, const QString& Valor, const QString& Campo, ado::Recordset* Recordset = nullptr,
                   int Tipo = 8, const QString& Where = QString(), bool SoloLectura = true);

// True when MA_CUENTAS has the account by its code, or by its optional code. Found by the other code, Codigo
// becomes the account's main code (and PorCodigoOpcional True when searching by code).
bool ExisteCuenta(QString& Codigo, ado::Recordset* Recordset, bool SoloLectura, bool& PorCodigoOpcional);
