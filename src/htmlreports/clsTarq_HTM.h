#pragma once
// The unreconciled-entries HTML report: the first line of each NCPE journal entry not yet reconciled, newest
// first, with four action links (origin voucher, entry, change of state, modification) that a hosting window
// follows; nothing in this program reads them. No fleet screen creates it; the suite calls it by these members,
// which keep the order of its twin clsConsCptesVtas.
#include <QString>
#include <QStringList>
#include <cstdint>

class clsTarq_HTM {
public:
    // Writes Style_Tarq.css into the folder; a folder that does not exist raises to the caller.
    void writeStyleCSS(const QString& strDirectorio);
    // Writes the page. Subtitulo is not used; Estados holds state codes, whole numbers only.
    void writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                   const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                   const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                   const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                   const QStringList& Estados);
    QString ObtenerColorNivel(const QString& Cuenta);
    int16_t ObtenerProximaCuenta(const QString& Cuenta);
    int16_t ObtenerAnteriorCuenta(const QString& Cuenta);
    QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames);
};
