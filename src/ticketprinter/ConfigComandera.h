#pragma once
// The kitchen-printer file Comanderas.cfg of the program folder and its lookup. The suite's configuration tool
// writes it; this program only reads it. Fixed records of 910 bytes, no header, single-byte Windows-1252 text,
// fields filled with NULs (or blanks). The record's fields keep their stored width; QuitaNulos gives their text.
#include <QByteArray>
#include <QString>

struct ConfigComandera {
    QString Estacion;            // 254: MACHINE|USER of the workstation it belongs to
    QString Nombre;              // 150: printer name; a record without one is never used
    QString Puerto;              // 5: "COM" and the port number
    QString Reservado1;          // 2
    QString ImprimeEncabezado1;  // 1: "S" yes (any case)
    QString Encabezado1;         // 150: blank is the company name
    QString ImprimeEncabezado2;  // 1
    QString Encabezado2;         // 150: blank is the company address
    QString ImprimeComprobante;  // 1
    QString ImprimeCliente;      // 1
    QString ImprimePie;          // 1
    QString Pie;                 // 150
    QString Reservado2;          // 1
    QString Reservado3;          // 20
    QString Reservado4;          // 20
    QString DosLineasPorItem;    // 1
    QString Reservado5;          // 2

    static constexpr int Largo = 910;
    // One record from its 910 bytes.
    static ConfigComandera Lee(const QByteArray& registro);
};

// The field's text (QuitaNulos), and whether a flag field says yes.
QString TextoCampo(const QString& campo);
bool Marcado(const QString& bandera);

// The path of Comanderas.cfg in the program folder.
QString ArchivoComanderas();

// Whether this workstation has a usable printer record: the first one of its key (case ignored) with a name, and,
// when NombreComandera is not empty, with that name (case ignored). The record found becomes the current one.
// A missing file is created empty; any error reads as no record.
bool ExisteComandera(const QString& NombreComandera);

// The current kitchen-printer record: the one the last lookup found (after a no, the last one read).
const ConfigComandera& ComanderaActual();
