#pragma once
// consultas.qmb: the saved lookup definitions, fixed records of 1202 bytes in the workstation's single-byte code
// page (CP1252), texts blank-padded: title (100), table (100), columns (500, "|A|B|"), condition (500), CR LF.
#include <QList>
#include <QString>
#include <optional>

struct MascaraConsulta {
    QString Titulo;
    QString Tabla;
    QString Campos;
    QString Condicion;
};

constexpr int kLargoMascaraConsulta = 1202;

// One record's bytes: each text cut or blank-padded to its field, then CR LF.
QByteArray RegistroMascaraConsulta(const MascaraConsulta& m);
// Every whole record of the file as stored (padding kept); a missing file has none.
QList<MascaraConsulta> LeeMascarasConsultas(const QString& Ruta);
// The first record whose table, bytes 0 and 255 removed and trimmed, equals Tabla trimmed (case ignored), as the
// lookup reads it: table and condition cleaned and trimmed, every "|" of the columns turned into ",", trimmed.
std::optional<MascaraConsulta> BuscaMascaraConsulta(const QString& Ruta, const QString& Tabla);

// Appends the eleven default definitions to the file named by gConsulta().gRutaMascaraConsultas, each directly
// after the last whole record, creating the file when missing. Errors reach the caller.
void GrabaMascarasConsultas();
