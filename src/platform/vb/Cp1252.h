#pragma once
// The Windows-1252 code page of the system's byte files and fixed-length records. The five bytes the code page
// leaves undefined map to the C1 controls of the same number, so every byte value survives a round trip.
#include <QByteArray>
#include <QChar>
#include <QString>

namespace vb::cp1252 {

QString decode(const QByteArray& bytes);
// A character outside the code page becomes '?', as Windows writes it.
QByteArray encode(const QString& text);

// The characters of a text that the code page lacks, each once, in the order they first appear (a character beyond
// the basic plane whole); empty when the whole text can be stored in a single-byte column.
QString Unencodable(const QString& text);

QChar toUnicode(uint8_t byte);
// The byte of a character; -1 when the code page lacks it.
int fromUnicode(QChar c);

}  // namespace vb::cp1252
