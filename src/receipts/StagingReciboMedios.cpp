// Cheque and bank, card and DC rows of the payment-means step.
#include "receipts/StagingRecibo.h"

#include "data/DB_Dll.h"
#include "numbering/CuentasMedioPago.h"
#include "platform/suite/UtilTextos.h"

// Tries three account tests in turn and stops at the first that says yes. False means the line is
// of none of these kinds and leaves the row and the totals untouched, since nothing is written
// before that return.
bool StagingRecibo::CasoChequeBanco() {
    bool es = EsCuentaCheque(QString(), DescripcionCuenta, CuentaLinea);
    if (!es) {
        // The call gets a local copy, so CuentaLinea stays as it was whatever the call does with
        // its argument.
        QString codigo = CuentaLinea;
        es = EsCuentaBancoCheque(QString(), codigo, QString(), DescripcionCuenta);
    }
    // A bank debit of the filter account is passed over; a cheque is not.
    if (!es && !OmiteLinea) {
        QString codigo = CuentaLinea;
        es = EsCuentaMedioDB(QString(), codigo, QString(), DescripcionCuenta);
    }
    if (!es) return false;
    // The values go in by position, so their order has to follow the members of LineaCheque.
    const LineaCheque linea{Asientos.Campo(QStringLiteral("ChPropio")),
                            Asientos.Campo(QStringLiteral("NROCOMPROBANTEBANCARIO")),
                            Asientos.Campo(QStringLiteral("tj_observaciones")),
                            Asientos.Campo(QStringLiteral("IdBanco")),
                            Asientos.Campo(QStringLiteral("vencimiento")),
                            ImporteLinea()};
    const QString idBanco = suite::gUtilTextos().ValorTexto(linea.IdBanco);
    // Set before the lookup, so that if DatosTabla fails the text already names this table and
    // bank.
    UltimaSentencia = QStringLiteral("V_TA_BANCOS.DESCRIPCION ") + idBanco;
    const QString banco = suite::gUtilTextos().ValorTexto(
        gDB().DatosTabla(QStringLiteral("V_TA_BANCOS"), idBanco, QStringLiteral("DESCRIPCION"),
                         QStringLiteral("IDBANCO"), int32_t(8), QString(), true, false));
    PonMitad(FilaCheque(DescripcionCuenta, linea, IncluirCuitLibrador, banco));
    return true;
}

// OmiteLinea is tested first, so a line to be passed over is never taken as a card, whatever its
// account.
bool StagingRecibo::CasoTarjeta() {
    if (OmiteLinea || !EsCuentaTarjeta(QString(), DescripcionCuenta, CuentaLinea)) return false;
    PonMitad(FilaTarjeta(DescripcionCuenta,
                         {Asientos.Campo(QStringLiteral("TJ_NroCupon")), Asientos.Campo(QStringLiteral("TJ_NroSocio")),
                          Asientos.Campo(QStringLiteral("TJ_cuotas")), ImporteLinea()}));
    return true;
}

// Unlike cheques and cards, this case does not go through PonMitad: it fills COLUMNA4 itself and
// leaves amount and currency to the two helpers.
bool StagingRecibo::CasoDC() {
    QString codigo = CuentaLinea;
    if (OmiteLinea || !EsCuentaMedioDC(QString(), codigo, QString(), DescripcionCuenta)) return false;
    // Signed and with its currency columns, as a cash row.
    Fila.Pon(QStringLiteral("COLUMNA4"), DescripcionCuenta);
    PonImporteMedio(ImporteConSigno());
    PonMonedaMedio();
    return true;
}

// Copies one half row into Fila by column name. An empty value is skipped, so that column keeps
// what Fila already held; COLUMNA9 and COLUMNA11 are not in the table and are never touched here.
void StagingRecibo::PonMitad(const MitadMedioDePago& m) {
    const std::pair<const char*, const vb::Variant*> columnas[] = {
        {"COLUMNA4", &m.COLUMNA4},   {"COLUMNA5", &m.COLUMNA5},   {"COLUMNA6", &m.COLUMNA6},
        {"COLUMNA7", &m.COLUMNA7},   {"COLUMNA8", &m.COLUMNA8},   {"COLUMNA10", &m.COLUMNA10},
        {"COLUMNA12", &m.COLUMNA12}, {"COLUMNA13", &m.COLUMNA13},
    };
    for (const auto& [nombre, valor] : columnas)
        if (!valor->isEmpty()) Fila.Pon(QLatin1String(nombre), *valor);
    // Cheques and cards add the line's amount itself, before the two-decimal text.
    Totales.MP += m.Importe;
}
