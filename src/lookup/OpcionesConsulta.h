#pragma once
// The list lookup dialog over rows the caller gives instead of a statement: a check list of options, a menu of
// options, and the lines of a text file. Each call loads the shared dialog, shows it modally and releases it.
#include "platform/vb/Collection.h"

#include <QString>
#include <QStringList>
#include <memory>

// A check list: each option's first character is its initial state ("1" ticked, anything else not), the rest its
// caption. `Valores` gets the captions of the ticked rows in list order, or none when the dialog was cancelled.
// Always returns "".
QString CheckOpciones(const QString& Titulo, const QStringList& Opc, std::shared_ptr<vb::Collection>& Valores);

// A menu: the caption of the chosen row; "" when cancelled or when no row was chosen.
QString MenuOpciones(const QString& Titulo, const QStringList& Opc);

// The lines of a text file (CP1252): the chosen line; "" when cancelled, when no row was chosen or when the file
// is missing (then a message says so). `Separador` is accepted and not used.
QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo, const QString& Separador = QString());
