#pragma once
// The statements of the occasional-suppliers window and of the lookup over those suppliers. Typed texts enter as
// text literals (apostrophes doubled); the supplier's ID only as a parsed integer.
#include <QString>
#include <optional>

// The SELECT the window's grid pages over.
QString SentenciaGrillaProvEvent();
// The list lookup over the suppliers that the VAT-book form's supplier box opens; it hands back the ID.
QString SentenciaConsultaProvEvent();
// The correction of one supplier; the VAT condition right-justified with blanks to 4.
QString SentenciaModificarProvEvent(const QString& Nombre, const QString& CondIva, const QString& Cuit, qint64 Id);
QString SentenciaBorrarProvEvent(qint64 Id);
// A grid cell's text as a supplier ID: a whole number, surrounding blanks ignored; nothing otherwise.
std::optional<qint64> IdProvEvent(const QString& Texto);
