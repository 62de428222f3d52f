#pragma once
// The voucher stager: copies one voucher, a range or a list of vouchers of V_MV_CPTE, in the order the query gives
// them, into the workstation's rows of AUX_MV_CPTE, from which the voucher printer renders them.
#include "platform/vb/Variant.h"
#include "printing/ContextoImpresion.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

// What the stager keeps while it stages one voucher; its sections read it.
struct ComprobanteEnStaging {
    QString Estacion;  // the workstation key of every row staged
    QString TC;  // as formatted at entry
    QString Sucursal, Numero, Letra;
    QString IdComplemento;
    QString Where;  // " WHERE TC = ' FCC' AND IDCOMPROBANTE = '...' AND IDCOMPLEMENTO = 0"
    int16_t Lineas = 0;
    QString IdTarea;
    bool NoMostrarImportesEnOT = false;
    QString MuestraLogo = QStringLiteral("NO");  // company logo: "NO", "IZ" (left) or "CE" (centred)

    // Header values of the voucher.
    QString CAE;  // authorisation of an electronic FC, NC or ND; empty otherwise
    bool EsFCE = false;  // a credit-invoice code of the tax authority
    QString Moneda;  // the currency code, "1" when blank
    QString ImporteEnLetras;

    // What the later sections read of the voucher's row of V_MV_CPTE.
    vb::Variant Fecha;
    QString Importe;  // as text, the regional form
    QString UNegocio;
    QString DocumentoTipo, DocumentoNumero;
    // The voucher it was made from (Null when none) and that voucher's type; the voucher's VAT condition.
    vb::Variant ComprobanteOrigen;
    QString TcOrigen;
    QString CondicionIva;

    // Set by a section right before its title band, and by the inputs section for its batch-summary row.
    QString TituloSeccion;
    QString TextoLotes;
};

// TC comes back as the type as formatted at entry (right-justified to four), or, with "Todo" and an ID list, the
// type of the voucher found. ListaIds are IDs of V_MV_CPTE; ListaIdComprobantes 13-character identities. Conservar
// keeps the workstation's earlier rows (the new ones follow them). The staging is one unit of the database: a
// statement that fails on its row's data is passed over and written to the error log; a failure of the database
// rolls the whole staging back (the workstation's earlier rows stay as they were) and tells the operator, who may
// stage again. True when the staging was committed; false means nothing may be printed from the staged rows.
bool GeneraAuxiliarComprobantes(QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                                const QString& LetraDesde, const QString& IdComplementoDesde, int16_t Lineas,
                                const QString& SucursalHasta, const QString& NumeroHasta, const QString& LetraHasta,
                                const QString& IdComplementoHasta, const QList<int>& ListaIds,
                                const QStringList& ListaIdComprobantes, const QString& IdTarea,
                                bool Conservar = false);
// The same for the context's workstation, connection and settings.
bool GeneraAuxiliarComprobantes(const ContextoImpresion& ctx, QString& TC, const QString& SucursalDesde,
                                const QString& NumeroDesde, const QString& LetraDesde,
                                const QString& IdComplementoDesde, int16_t Lineas, const QString& SucursalHasta,
                                const QString& NumeroHasta, const QString& LetraHasta,
                                const QString& IdComplementoHasta, const QList<int>& ListaIds,
                                const QStringList& ListaIdComprobantes, const QString& IdTarea, bool Conservar = false);

// The vouchers the last staging of this thread went over, in order (the sections P2 adds read them as they run).
const QList<ComprobanteEnStaging>& ComprobantesEnStaging();
