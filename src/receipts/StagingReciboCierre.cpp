// What a receipt staging does after its body: the other vouchers printed with it, filler rows up to the form's
// item rows, copies of the first copy, the header withholdings, and the report formulas.
#include "receipts/StagingRecibo.h"

#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "printing/NumeroALetras.h"
#include "receipts/FormulasRecibo.h"
#include "receipts/SentenciasCierreRecibo.h"

namespace {
const suite::UtilTextos& util() { return suite::gUtilTextos(); }
}  // namespace

bool StagingRecibo::Cierre() {
    return OtrosComprobantes() && FilasRelleno() && CopiasRecibo() && RetencionesCabecera();
}

bool StagingRecibo::OtrosComprobantes() {
    ListaLeida otros;
    if (!Pasos({[&] {
            ado::Recordset rs;
            UltimaSentencia = SentenciaOtrosComprobantes(TC, Sucursal + Numero + Letra, CuentaFiltro);
            gDB().AbrirRecordset(UltimaSentencia, rs, nullptr, 0, 1, -1, true);
            otros.Carga(rs);
            gDB().CierraRecordset(rs);
        }}))
        return false;
    // One row per application row: a voucher applied twice is listed twice. Only the payment half is written.
    for (otros.Primera(); otros.HayFila(); otros.Siguiente()) {
        const bool sigue = Pasos({
            [&] { NuevaFila(); },
            [&] {
                const QString tc = otros.Texto(QStringLiteral("TC"));
                Fila.Pon(QStringLiteral("COLUMNA4"), tc);
                Fila.Pon(QStringLiteral("COLUMNA6"), tc + QLatin1Char(' ') + otros.Texto(QStringLiteral("IdComprobante")));
                Fila.Pon(QStringLiteral("COLUMNA8"),
                         vb::CStr(FmtMoneda(otros.Texto(QStringLiteral("Importe")), int32_t(-1), false, 0)));
                Fila.Pon(QStringLiteral("COLUMNA10"), kMonedaLocal);
            },
            [&] { Totales.MP += util().TextoAMoneda(otros.Texto(QStringLiteral("Importe"))); },
            [&] { GrabaFila(); },
        });
        if (!sigue) return false;
    }
    return true;
}

bool StagingRecibo::FilasRelleno() {
    if (Items == -1) return true;
    const QString id = Sucursal + Numero + Letra;
    int32_t filas = 0;
    if (!Pasos({[&] {
            ado::Recordset rs;
            UltimaSentencia = SentenciaCuentaFilas(TC, id, Clave.Usuario);
            gDB().AbrirRecordset(UltimaSentencia, rs, nullptr, 0, 1, -1, true);
            filas = vb::CLng(rs.Fields(0).Value());
            gDB().CierraRecordset(rs);
        }}))
        return false;
    // Never cut down: a body longer than the form keeps its rows.
    if (filas == 0 || filas >= Items) return true;
    // A filler row: a body row with two blanks in COLUMNA4.
    FilaStaging relleno(Clave, QStringLiteral("1"));
    relleno.Texto(QStringLiteral("COLUMNA4"), QStringLiteral("  "));
    for (int32_t i = filas; i < Items; ++i)
        if (!Pasos({[&] {
                UltimaSentencia = relleno.Insert();
                EscribeFila(relleno);
            }}))
            return false;
    return true;
}

bool StagingRecibo::CopiasRecibo() {
    for (int32_t k = 2; k <= Copias; ++k)
        if (!Pasos({[&] {
                UltimaSentencia = SentenciaCopia(TC, Sucursal + Numero + Letra, Clave.Usuario, k);
                EjecutaEnStaging(UltimaSentencia);
            }}))
            return false;
    return true;
}

bool StagingRecibo::RetencionesCabecera() {
    const QStringList campos = {QStringLiteral("RetGan_Importe"), QStringLiteral("RetIVA_importe"),
                                QStringLiteral("RETIBR_Importe"), QStringLiteral("ImpDescuento1"),
                                QStringLiteral("retsuss_importe")};
    const QString sql = SentenciaCabeceraRecibo(TC, Sucursal + Numero + Letra);
    const auto monto = [](const vb::Variant& v) { return util().TextoAMoneda(util().ValorTexto(v)); };
    QList<vb::Variant> v;
    return Pasos({
        [&] {
            // The journal's withholdings win; the header's count only for a voucher without journal lines.
            const vb::Currency journal = Totales.RetGanancias + Totales.RetIVA + Totales.RetIBrtos + Totales.Descuentos;
            if (journal != vb::Currency() || countAsientos != 0 || !Lee(sql, campos, v)) return;
            Totales.RetGanancias = monto(v[0]);
            Totales.RetIVA = monto(v[1]);
            Totales.RetIBrtos = monto(v[2]);
            Totales.Descuentos = monto(v[3]);
            Totales.RetSUSS = monto(v[4]);
        },
        [&] {
            if (Totales.RetSUSS != vb::Currency() || !Lee(sql, campos, v)) return;
            Totales.RetSUSS = monto(v[4]);
        },
    });
}

bool StagingRecibo::EscribeFormulas() {
    return Pasos({[&] {
        const QString letras = NumeroALetras(vb::CStr(vb::Variant(Totales.MP)), 0, QStringLiteral(" Pesos "));
        EscribeFormulasRecibo(Formulas, TC, Totales, Concepto, letras);
    }});
}
