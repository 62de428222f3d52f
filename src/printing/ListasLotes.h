#pragma once
// The batch data of an input line: lists of items separated by "|" (batches, and the quantities paired with them).
#include <QString>
#include <QStringList>

// Lista becomes the items of Texto: one leading "|" dropped, items trimmed, "A||B" keeps its empty middle item, and
// one empty item always at the end ("" gives one empty item, "A|B" gives A, B, "").
void Cuenta_Series_Y_Lotes(const QString& Texto, QStringList& Lista);

// The batches whose paired quantity reads above zero, in list order, each followed by a blank. A missing quantity
// list pairs every batch with an empty quantity (none listed); Chr(255) is removed from Lotes (the caller's variable
// too) before the split. No batch lists nothing.
QString Cuenta_Series_Lotes(QString& Lotes, const QString& Cantidades);
