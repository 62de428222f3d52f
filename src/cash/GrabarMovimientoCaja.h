#pragma once
// The save of one cash movement: its journal entry, cost-centre line and numbering statements in one batch
// behind BEGIN TRANSACTION on gDB's connection, whose transaction an ado::Transaction adopts: committed or rolled
// back by the connection's error list, with an audit row after every run of the batch; and the save action that
// renumbers on a duplicate key.
//
// How the cash form calls it: it fills a MovimientoCaja from its fields (VAT-book boxes only when that form was
// confirmed), validates the fields itself, then calls GrabarMovimientoCaja. On true it announces NumeroAsignado
// when not empty, prints, and resets amount and concept; on false it keeps what was typed and shows the number the
// movement was last tried with.
#include "cash/MovimientoCaja.h"

#include <QString>
#include <functional>

enum class ResultadoGrabacion {
    Grabado,     // committed
    Duplicado,   // rolled back for a duplicate key: take a new number and try again
    Fallido      // not saved; the reason was shown where it happened
};

// One attempt. MensajeError is the audit row's text (the form's last validation message).
ResultadoGrabacion ActualizarDatos(const MovimientoCaja& m, const QString& MensajeError = QString());

// The next branch, number and letter of the movement's type in its business unit, written into m (empty when the
// numbering gives none). True when the talonario lets the operator change the number.
bool AsignarNumeracionMovimiento(MovimientoCaja& m);

// Up to five attempts, renumbering with Renumerar after every duplicate (the fifth included). True when the
// movement was committed; NumeroAsignado then holds the renumbered "branch number+letter", empty when the first
// number stood. After five duplicates the operator is told and false returned.
bool GrabarMovimientoCaja(MovimientoCaja& m, QString& NumeroAsignado, const QString& MensajeError = QString(),
                          const std::function<void(MovimientoCaja&)>& Renumerar = AsignarNumeracionMovimiento);

// Tests: runs after the batch and before COMMIT when set; a vb::Error thrown there is a failure of the save.
std::function<void()>& gAntesDeConfirmarMovimiento();
