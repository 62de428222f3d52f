// Voucher rules of the ledger-rules class: default branch and number, the letter, registered vouchers, vouchers
// numbered by a third party, and accounts that take postings.
#include "data/Configuracion.h"
#include "ledger/Lbc_Asiento.h"
#include "ledger/Lbc_AsientoComun.h"
#include "ledger/Lbc_AsientoSentencias.h"
#include "numbering/Comprobantes.h"
#include "numbering/NivelesCuenta.h"
#include "numbering/TiposComprobante.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

using namespace lbc;

namespace {

const suite::UtilTextos& util() { return suite::gUtilTextos(); }

// Goes through vb::Val, so a column whose text has no leading digits counts as 0 instead of
// stopping the read.
double numero(const ado::Recordset& rs, const QString& campo) { return vb::Val(texto(rs, campo)); }

}  // namespace

// L is both input and output: on entry it picks the columns to read, so an invalid letter returns
// at once with every output and the current book untouched. With letter "A", A_SUC_DEFAULT 3 and
// A_ULTIMO_NRO 122 the caller gets "0003" and "00000122", the stored number with nothing added.
void Lbc_Asiento::DatosComprobante(const QString& TC, QString& Suc, QString& Nro, QString& L, const QString& Uneg) {
    // Only a voucher letter may form a column name.
    if (!LetraValida(L)) return;
    ado::Recordset rs;
    bool hallado = false;
    // Takes the first row, which is the lowest TALONARIO by the query's order. `hallado` is set
    // last, so a column that fails halfway still counts as not found, and if the steps go on they
    // either try again or blank what was half written.
    auto toma = [&] {
        if (rs.Eof()) return;
        const QString letra = vb::Trim(L);
        Suc = vb::Format(vb::Variant(numero(rs, letra + QStringLiteral("_SUC_DEFAULT"))), QStringLiteral("0000"));
        Nro = vb::Format(vb::Variant(numero(rs, letra + QStringLiteral("_ULTIMO_NRO"))), QStringLiteral("00000000"));
        L = letra;
        gTalonarioActual() = int16_t(numero(rs, QStringLiteral("Talonario")));
        hallado = true;
    };
    // Each lambda is one statement for the error report, which can run it again or go on to the
    // next. A step may therefore follow one that failed, which is why the later ones test
    // `hallado` instead of assuming the earlier ones worked.
    vb::runSteps({[&] { abre(SqlTalonariosTipo(TC, Uneg), rs, kDynamic, kOptimistic); }, toma,
                  [&] {
                      // A unit without a book of its own takes the type's books of every unit.
                      if (hallado || Uneg.isEmpty()) return;
                      abre(SqlTalonariosTipo(TC), rs, kDynamic, kOptimistic);
                  },
                  [&] {
                      // Reads the wider query. When no unit was given and the first query came
                      // back empty, the recordset is still at its end and this changes nothing.
                      if (!hallado) toma();
                  },
                  [&] {
                      // Blank outputs and book 0 tell the caller that the type has no book, unlike
                      // the invalid letter, which leaves them as they were.
                      if (hallado) return;
                      Suc.clear();
                      Nro.clear();
                      L.clear();
                      gTalonarioActual() = 0;
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 aviso(QStringLiteral("DatosComprobante")));
}

// With CONDIVA 1 the customer's condition decides: "3" gives B, while "2" or a blank, which reads
// as 0, gives A. With another value the customer plays no part: a blank setting gives Z, anything
// else C.
QString Lbc_Asiento::DeterminaLetra(const QString& COND_IVA_CLIEN) {
    const QString condiva = Cfg(QStringLiteral("CONDIVA"));
    if (vb::Val(condiva) == 1) return vb::Val(COND_IVA_CLIEN) > 2 ? QStringLiteral("B") : QStringLiteral("A");
    return vb::Trim(condiva).isEmpty() ? QStringLiteral("Z") : QStringLiteral("C");
}

// Local copies stand in for the pointers not passed. FechaAsto is also an input, the date of the
// first lookup, and keeps the caller's value when the voucher is free; the other optional outputs
// then come back blank, whatever they held before.
bool Lbc_Asiento::ValidaComprobante(const QString& TC, const QString& Sucursal, QString& Numero, const QString& letra,
                                    QString& Mensaje, QString* MesOP, QString* NroAsiento, QString* FechaAsto,
                                    const QString& Cuenta, QString* PeriodoModif) {
    QString mes, asiento, fecha = FechaAsto ? *FechaAsto : QString(), periodo;
    const bool respuesta =
        ValidaComprobanteAnidado(TC, Sucursal, Numero, letra, Mensaje, mes, asiento, fecha, Cuenta, periodo);
    if (MesOP) *MesOP = mes;
    if (NroAsiento) *NroAsiento = asiento;
    if (FechaAsto) *FechaAsto = fecha;
    if (PeriodoModif) *PeriodoModif = periodo;
    return respuesta;
}

// True means the voucher may be used, under the number left in Numero, which can differ from the
// one received. False means it is registered, the operator refused the proposed number, or a
// lookup failed.
bool Lbc_Asiento::ValidaComprobanteAnidado(const QString& TC, const QString& Sucursal, QString& Numero,
                                           const QString& letra, QString& Mensaje, QString& MesOP,
                                           QString& NroAsiento, QString& FechaAsto, const QString& Cuenta,
                                           QString& PeriodoModif) {
    bool respuesta = false;
    const QString numeroEntrada = Numero;
    ado::Recordset rs;
    try {
        const QString subdiario = util().ValorTexto(gDB().DatosTabla(
            QStringLiteral("MA_SUBDIARIOSCOMPROBANTES"), TC, QStringLiteral("SUBDIARIO"), QStringLiteral("TC")));
        // With the date and subdiary, then the subdiary, then the voucher alone; the dated one runs even without a date.
        for (int etapa = 1; etapa <= 3; ++etapa) {
            // Each stage drops a condition of the one before, so the last one decides whether the
            // voucher is free. The earlier ones only make the row found the closest to the
            // caller's date and subdiary, and the outputs are read from that row.
            abre(SqlComprobanteEnDiario(etapa, subdiario, TC, Sucursal, Numero, letra, FechaAsto, Cuenta), rs);
            if (!rs.Eof()) break;
        }
        if (rs.Eof()) {
            gDB().CierraRecordset(rs);
            return true;
        }
        const QString modifica = vb::UCase(vb::Trim(util().ValorTexto(gDB().DatosTabla(
            QStringLiteral("TA_COMPROBANTES"), TC, QStringLiteral("ModificaNumeracion"), QStringLiteral("Codigo")))));
        // Only an explicit no in ModificaNumeracion leads to a new number being proposed. Any
        // other value, a blank included, reports the voucher as registered and says where.
        if (modifica != QLatin1String("FALSO") && modifica != QLatin1String("FALSE") && modifica != QLatin1String("0")) {
            const QString sub = texto(rs, QStringLiteral("Tipo_Reg"));
            MesOP = texto(rs, QStringLiteral("Mes_Operativo"));
            NroAsiento = texto(rs, QStringLiteral("NUMERO ASIENTO"));
            PeriodoModif = texto(rs, QStringLiteral("PERIODO"));
            FechaAsto = texto(rs, QStringLiteral("fecha"));
            Mensaje = QStringLiteral("Comprobante registrado en el Asiento ") + MesOP + QStringLiteral("-") + NroAsiento;
            if (!vb::Trim(sub).isEmpty()) Mensaje += QStringLiteral("\r\n Para el subdiario: ") + sub;
            gDB().CierraRecordset(rs);
            return false;
        }
        // The journal stores the number in 8 digits: the proposal must too, or the nested check never finds it.
        Numero = vb::Format(vb::Variant(vb::Val(Numero) + 1), QStringLiteral("00000000"));
        const int r = ui::MsgBox(QStringLiteral("El Comprobante Duplicado, el nuevo numero es: ") +
                                     FormatoNroComprobante(Sucursal, Numero, letra),
                                 ui::vbYesNo | ui::vbExclamation, QStringLiteral("Atencion"));
        if (r == ui::vbYes) {
            // The nested check fills none of the caller's optional outputs, and its answer is the answer: a number
            // the operator refused further, or that failed, is no free number.
            QString mes, asiento, fecha, periodo;
            // The nested check gets no account, so the proposed number is taken if any account
            // holds it. It may ask again in turn: from 00000123 a yes tries 00000124, and if that
            // is registered too the next question offers 00000125.
            respuesta = ValidaComprobanteAnidado(TC, Sucursal, Numero, letra, Mensaje, mes, asiento, fecha, QString(),
                                                 periodo);
        } else {
            // Puts back the number this level received; in a nested check that is the proposal
            // accepted one level up, not the number first typed.
            Numero = numeroEntrada;
            Mensaje = QStringLiteral("Comprobante duplicado");
        }
        gDB().CierraRecordset(rs);
    } catch (const vb::Error& e) {
        // A failed lookup is shown and leaves the answer false, so a voucher that could not be
        // checked is not taken as free.
        ui::MsgBox(e.description, ui::vbOKOnly);
    }
    return respuesta;
}

bool Lbc_Asiento::ComprobanteEntrada(const QString& TC) {
    // The catalogue's sides compare the type as received, blanks included.
    const TipoComprobante& tipo = TipoDe(TC, ComparaTipo::SinRecortar);
    if (tipo.Tiene(rasgo::EntradaContable)) return true;
    if (tipo.Tiene(rasgo::SalidaContable)) return false;

    bool respuesta = false;
    QString letras;
    ado::Recordset rs;
    const vb::Reporter reporte = aviso(QStringLiteral("ComprobanteEntrada"));
    if (vb::runSteps({[&] { abre(SqlTipoComprobante(TC), rs); },
                      [&] {
                          if (!rs.Eof()) letras = vb::Trim(texto(rs, QStringLiteral("Letras")));
                      }},
                     reporte) != 0)
        return false;
    // Entered by hand only when every letter of the type is free of numbering.
    bool todas = !letras.isEmpty();
    // An unknown type or one without letters skips the loop and answers no, because `todas` starts
    // false; no column is read from an empty row. For "AB" the columns A_ULTIMO_NRO to B_NRO_HASTA
    // are read, and a single value above 0 makes the answer no.
    for (const QChar letra : letras) {
        bool libre = false;
        const int salida = vb::runSteps(
            {[&] {
                // A column that cannot be read leaves the letter not free.
                bool sinNumeracion = true;
                for (const char* sufijo : {"_ULTIMO_NRO", "_NRO_DESDE", "_NRO_HASTA"})
                    if (vb::Val(vb::CStr(rs.Fields(QString(letra) + QLatin1String(sufijo)).Value())) > 0)
                        sinNumeracion = false;
                libre = sinNumeracion;
            }},
            reporte);
        // The report chose to stop: the recordset is closed here because the closing step below
        // will not be reached.
        if (salida != 0) {
            gDB().CierraRecordset(rs);
            return false;
        }
        todas = todas && libre;
    }
    respuesta = todas;
    vb::runSteps({[&] { gDB().CierraRecordset(rs); }}, reporte);
    return respuesta;
}

// The closing stands outside the steps, so the local recordset is closed even when the report
// stops them. One passed by the caller stays open on the rows found.
bool Lbc_Asiento::ExisteEnDiario(const QString& rutina, const QString& sql, ado::Recordset* lrcsaux) {
    bool respuesta = false;
    ado::Recordset propio;
    ado::Recordset& rs = lrcsaux ? *lrcsaux : propio;
    vb::runSteps({[&] { abre(sql, rs, kDynamic, kReadOnly); }, [&] { respuesta = !rs.Eof(); }}, aviso(rutina));
    if (!lrcsaux) gDB().CierraRecordset(propio);
    return respuesta;
}

// A supplier passed blank is not the same as none: it still adds the condition on CABCUENTA, with
// an empty value.
bool Lbc_Asiento::ExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                     const std::optional<vb::Variant>& Proveedor, ado::Recordset* lrcsaux) {
    const QString proveedor = Proveedor ? util().ValorTexto(*Proveedor) : QString();
    return ExisteEnDiario(QStringLiteral("ExisteEnMVAsientos"),
                          SqlExisteEnMVAsientos(TC, Suc, Nro, L, Proveedor ? &proveedor : nullptr), lrcsaux);
}

bool Lbc_Asiento::ExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                                      const vb::Variant& /*TipoReg: takes no part*/, const QString& NroAsiento,
                                      const QString& MesOP, const QString& Periodo,
                                      const std::optional<vb::Variant>& Proveedor, ado::Recordset* lrcsaux) {
    const QString proveedor = Proveedor ? util().ValorTexto(*Proveedor) : QString();
    return ExisteEnDiario(QStringLiteral("ExisteEnMVAsientos2"),
                          SqlExisteEnMVAsientos2(TC, Suc, Nro, L, NroAsiento, MesOP, Periodo,
                                                 Proveedor ? &proveedor : nullptr),
                          lrcsaux);
}

// The query already leaves out accounts written off or blocked, so they answer no like an unknown
// code. A Null in Titulo does not count as yes, and such an account takes postings.
bool Lbc_Asiento::CuentaImputable(const QString& Cuenta) {
    bool respuesta = false;
    ado::Recordset rs;
    vb::runSteps({[&] { abre(SqlCuentaImputable(util().QuitaCaracteres(vb::Trim(Cuenta), QString(QChar(0)))), rs); },
                  [&] {
                      if (!rs.Eof()) respuesta = !si(rs.Fields(QStringLiteral("Titulo")).Value());
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 aviso(QStringLiteral("CuentaImputable")));
    return respuesta;
}
