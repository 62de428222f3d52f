#pragma once
// The sales-voucher HTML report: the vouchers of V_MV_CPTE chosen by dates, accounts, name, type, number, user and
// seller, one row per voucher or, with detail, one per item line; annulled vouchers in grey, payment vouchers
// never, credit notes (NC) negative. No fleet screen creates it; the suite calls it by these members, which keep
// the order of its twin clsTarq_HTM.
#include <QString>
#include <QStringList>
#include <cstdint>

class clsConsCptesVtas {
public:
    // Writes Style_Tarq.css into the folder; a folder that does not exist raises to the caller.
    void writeStyleCSS(const QString& strDirectorio);
    // Writes the page. Subtitulo and Estados are not used. Window messages are let through between rows (at most
    // every 10 ms); a call made from them while the page is being written is refused with error 5.
    void writeHTML(const QString& strNombreArchivo, const QString& Titulo, const QString& Subtitulo,
                   const QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& Cuenta_Desde,
                   const QString& Cuenta_Hasta, const QString& NombreLike, const QString& Tc_Origen,
                   const QString& Suc_Origen, const QString& Numero_Origen, const QString& Letra_Origen,
                   const QStringList& Estados, const QString& Usuario, bool ConDetalle, const QString& Vendedor);
    QString ObtenerColorNivel(const QString& Cuenta);
    int16_t ObtenerProximaCuenta(const QString& Cuenta);
    int16_t ObtenerAnteriorCuenta(const QString& Cuenta);
    QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames);
};
