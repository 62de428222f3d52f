/*
 * Builds the staged rows of one receipt or payment order and gathers the totals its report
 * formulas need. Ejecuta runs Staging as one unit: Inicio clears the workstation's rows and reads
 * two lists, Cuerpo walks them side by side, and Cierre and EscribeFormulas finish from the
 * totals. A body row passes through the shared Fila: NuevaFila empties it, CargaAplicado and
 * CargaMedioDePago fill its halves, GrabaFila writes it. The positions of Aplic and Asientos are
 * shared state too, since CargaMedioDePago moves Asientos on by itself. Database work goes through
 * Pasos, which reports a failure with UltimaSentencia, so that text must be set before the
 * statement runs.
 */
#include "receipts/StagingRecibo.h"

#include "data/AvisoError.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "numbering/CuentasMedioPago.h"
#include "numbering/TiposComprobante.h"
#include "platform/ado/Constants.h"
#include "platform/suite/ErrorLog.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "printing/SentenciasImpresion.h"
#include "printing/UnidadStaging.h"
#include "receipts/CuentasRetencion.h"
#include "receipts/SentenciasRecibos.h"

namespace {

const QString kRutina = QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza");

const suite::UtilTextos& util() { return suite::gUtilTextos(); }

// Nothing is trimmed, and two empty texts are equal; callers for which an empty account must not
// match test for it first.
bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An amount as the left half writes it: the configured decimals, no separators; nothing for an empty value.
QString montoAplicado(const vb::Variant& valor) {
    // An empty value gives an empty text rather than a formatted zero, so GrabaFila leaves its
    // column Null.
    const QString texto = util().ValorTexto(valor);
    if (texto.isEmpty()) return QString();
    return vb::CStr(FmtMoneda(texto, int32_t(-1), false, 0));
}

}  // namespace

// ---- ListaLeida

void ListaLeida::Carga(ado::Recordset& rs) {
    // Emptied before the state is tested, so a closed recordset leaves an empty list and not the
    // rows of an earlier load.
    indice_.clear();
    filas_.clear();
    pos_ = 0;
    if (rs.State() == 0) return;
    const ado::Fields campos = rs.Fields();
    const int n = campos.Count();
    // Names are indexed in upper case, as Campo looks them up; of two columns with the same name
    // the later one answers.
    for (int i = 0; i < n; ++i) indice_.insert(campos.Item(i).Name().toUpper(), i);
    while (!rs.Eof()) {
        QList<vb::Variant> fila;
        fila.reserve(n);
        for (int i = 0; i < n; ++i) fila.append(campos.Item(i).Value());
        filas_.append(std::move(fila));
        rs.MoveNext();
    }
}

// Row lengths are not checked here: a row shorter than the column list raises 3265 when Campo asks
// for a column it lacks.
void ListaLeida::Pon(const QStringList& columnas, const QList<QList<vb::Variant>>& filas) {
    indice_.clear();
    for (int i = 0; i < columnas.size(); ++i) indice_.insert(columnas[i].toUpper(), i);
    filas_ = filas;
    pos_ = 0;
}

vb::Variant ListaLeida::Campo(const QString& nombre) const {
    // Tested first because the lookup below indexes filas_ by pos_, which is out of range once the
    // list is used up.
    if (!HayFila()) vb::raise(3021, QString(), QStringLiteral("ListaLeida"));
    const auto it = indice_.constFind(nombre.toUpper());
    if (it == indice_.constEnd() || *it >= filas_[pos_].size())
        vb::raise(3265, QStringLiteral("Campo %1").arg(nombre), QStringLiteral("ListaLeida"));
    return filas_[pos_][*it];
}

// Raises as Campo does, so callers test HayFila before asking for a text.
QString ListaLeida::Texto(const QString& nombre) const { return util().ValorTexto(Campo(nombre)); }

QString FilaRecibo::Texto(const QString& columna) const {
    return util().ValorTexto(columnas.value(columna.toUpper()));
}

// ---- StagingRecibo

StagingRecibo::StagingRecibo(const QString& Estacion_, const QString& TC_, const QString& Sucursal_,
                             const QString& Numero_, const QString& Letra_, const QString& CuentaFiltro_,
                             QStringList& Formulas_, int32_t Copias_, int32_t Items_)
    : Estacion(Estacion_),
      TC(TC_),
      Sucursal(Sucursal_),
      Numero(Numero_),
      Letra(Letra_),
      CuentaFiltro(CuentaFiltro_),
      Formulas(Formulas_),
      Copias(Copias_),
      Items(Items_) {}

void StagingRecibo::Registra(const QString& mensaje) {
    suite::AgregaLineaLog(suite::RutaLogComun(), suite::LineaLogError(vb::Now(), kRutina, mensaje, 5));
}

// Runs the steps in order under one error handler. A step passed over loses the rest of its own
// body, but the steps after it still run; whatever a step should have set keeps its earlier value,
// so later steps must cope with that.
bool StagingRecibo::Pasos(std::initializer_list<vb::StepRef> pasos) {
    const auto reporta = [this](const vb::Error& e) -> int {
        // Comes before the error number is judged, so that a failure which ends the unit is not
        // passed over as a single bad statement.
        RevisaStaging();
        if (e.number == 401 || e.number == ado::err::DB_E_ERRORSINCOMMAND) {
            // Passed over without a box, as the staging always did; the log keeps what was skipped.
            Registra(suite::MensajeError(e.number, e.description) + QStringLiteral(" - Sentencia: ") +
                     suite::OcultaClaves(UltimaSentencia));
            return vb::step::Next;
        }
        return AvisoError(e, 18, kRutina);
    };
    return vb::runSteps(pasos, reporta) == 0;
}

// True means that a row was found, not that its fields hold values: Nulls are handed on for the
// caller to test. Without a row, valores keeps what it held before.
bool StagingRecibo::Lee(const QString& sql, const QStringList& campos, QList<vb::Variant>& valores) {
    UltimaSentencia = sql;
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    if (rs.State() == 0 || rs.Eof()) return false;
    valores.clear();
    for (const QString& c : campos) valores.append(rs.Fields(c).Value());
    rs.Close();
    return true;
}

bool StagingRecibo::Ejecuta() {
    const QStringList recibidas = Formulas;
    const bool hecho = EjecutaStaging(kRutina, [&] {
        // A run starts from the list as received, so formulas left by an earlier attempt are not
        // carried into the next.
        Formulas = recibidas;
        Staging();
    });
    // A refused run may already have written formulas; the caller gets back the list it gave.
    if (!hecho) Formulas = recibidas;
    return hecho;
}

void StagingRecibo::Staging() {
    // CabezaMedio fills Concepto only while it is blank, so text from an earlier run would
    // otherwise stay.
    Concepto.clear();
    Totales = TotalesRecibo();
    // The formulas come last because Cierre still changes the totals: other vouchers add to MP,
    // and the header may supply withholdings.
    if (!Inicio() || !Cuerpo() || !Cierre()) return;
    EscribeFormulas();
}

bool StagingRecibo::Inicio() {
    DB_Dll& db = gDB();
    Clave = ClaveStaging(Estacion, TC, Sucursal + Numero + Letra);
    const bool sigue = Pasos({
        [&] { IncluirCuitLibrador = igual(Cfg(QStringLiteral("IncluirCuitLibrador")), QStringLiteral("SI")); },
        [&] {
            // EsCobranza is set first because the call below takes it. Of the four accounts only
            // ctaDescuento is kept, and it is fetched anew in each run because CabezaMedio may
            // have blanked it.
            EsCobranza = EsFamilia(TC, FamiliaTipo::Cobranza);
            QString iva, iibb, ganancias;
            CuentaIVADF(iva, iibb, ganancias, ctaDescuento, EsCobranza);
        },
        [&] {
            // Rows added to a set that could not be cleared would print twice: a failed clearing ends the staging.
            UltimaSentencia = SentenciaBorraEstacion(Clave.Usuario);
            try {
                EjecutaEnStaging(UltimaSentencia);
            } catch (const vb::Error& e) {
                // Thrown as another type so that Pasos does not treat it as an error it may pass
                // over, such as 401.
                throw FallaStaging{e};
            }
        },
        [&] {
            ado::Recordset rs;
            UltimaSentencia = SentenciaAplicaciones(TC, Sucursal + Numero + Letra);
            db.AbrirRecordset(UltimaSentencia, rs, nullptr, 0, 1, -1, true);
            Aplic.Carga(rs);
            db.CierraRecordset(rs);
        },
        [&] {
            ado::Recordset rs;
            UltimaSentencia = SentenciaAsientosRecibo(TC, Sucursal, Numero, Letra);
            db.AbrirRecordset(UltimaSentencia, rs, nullptr, 0, 1, -1, true);
            Asientos.Carga(rs);
            db.CierraRecordset(rs);
        },
    });
    if (!sigue) return false;
    countAplic = Aplic.Cuenta();
    countAsientos = Asientos.Cuenta();
    Totales = TotalesRecibo();
    Aplic.Primera();
    Asientos.Primera();
    // The longer list drives, and a tie goes to the documents: 3 documents and 2 lines, or 2 and
    // 2, are driven by documents; 1 document and 3 lines by the lines. The choice also selects the
    // form of the lookups in CargaAplicado.
    AplicacionesConducen = countAplic >= countAsientos;
    return countAplic > 0 || countAsientos > 0;
}

// Pairs the lists row by row. With documents driving no second loop is needed: there are no more
// lines than documents, and a row uses up at least one line while lines remain.
bool StagingRecibo::Cuerpo() {
    ListaLeida& conductora = AplicacionesConducen ? Aplic : Asientos;
    ListaLeida& companera = AplicacionesConducen ? Asientos : Aplic;
    // One body row: the left half while documents wait, the right half while journal lines do.
    const auto fila = [&] {
        // The order matters: SumaAplicado reads the columns CargaAplicado wrote, and GrabaFila
        // must see both halves. A row whose line went to a withholding total is still written,
        // with its right half empty.
        if (!Pasos({[&] { NuevaFila(); }})) return false;
        if (Aplic.HayFila() && !CargaAplicado()) return false;
        if (!Pasos({[&] { SumaAplicado(); }})) return false;
        if (Asientos.HayFila() && !Pasos({[&] { CargaMedioDePago(); }})) return false;
        return Pasos({[&] { GrabaFila(); }});
    };
    while (conductora.HayFila()) {
        if (!fila()) return false;
        conductora.Siguiente();
        // The companion moves only if another driving row follows, so after the last one it still
        // stands on the entry already used.
        if (conductora.HayFila() && companera.HayFila()) companera.Siguiente();
    }
    // Journal lines passed over bring the end of the body closer: documents still waiting get rows of their own,
    // so the receipt lists every document it pays and its totals count them.
    if (!AplicacionesConducen && Aplic.HayFila()) {
        Aplic.Siguiente();
        while (Aplic.HayFila()) {
            if (!fila()) return false;
            Aplic.Siguiente();
        }
    }
    return true;
}

// Empties the columns only; the key is added from Clave when GrabaFila builds the staged row.
void StagingRecibo::NuevaFila() { Fila = FilaRecibo(); }

void StagingRecibo::GrabaFila() {
    FilaStaging fila(Clave, QStringLiteral("1"));
    // A column never written, or written Null, stays Null.
    for (auto it = Fila.columnas.cbegin(); it != Fila.columnas.cend(); ++it)
        if (!it->isNull() && !it->isEmpty()) fila.Texto(it.key(), util().ValorTexto(*it));
    UltimaSentencia = fila.Insert();
    EscribeFila(fila);
}

// ---- Left half

bool StagingRecibo::CargaAplicado() {
    // When documents drive, the origin's system may select the purchases view, the journal
    // fallback uses the joined number, and the balance text has the blank after the letter.
    // Otherwise the view is V_MV_CPTE and the fallback takes branch, number and letter apart.
    const bool formaA = AplicacionesConducen;
    const vb::Variant tco = Aplic.Campo(QStringLiteral("TCO_ORIGEN"));
    const vb::Variant suc = Aplic.Campo(QStringLiteral("SUCURSAL_ORIGEN"));
    const vb::Variant num = Aplic.Campo(QStringLiteral("NUMERO_ORIGEN"));
    const vb::Variant let = Aplic.Campo(QStringLiteral("LETRA_ORIGEN"));
    const QString tcOrigen = util().ValorTexto(tco);
    const QString sucursal = util().ValorTexto(suc), numero = util().ValorTexto(num), letra = util().ValorTexto(let);
    const QString idOrigen = sucursal + numero + letra;
    // These three carry results from step to step. If the system lookup is passed over, sistema
    // stays empty and V_MV_CPTE is read; if the header lookup is, hallado stays false and the
    // journal fallback runs.
    QString sistema;
    bool hallado = false;
    QList<vb::Variant> v;
    // Each lookup is a statement of its own: continuing after a failure leaves its column empty.
    return Pasos({
        [&] {
            // A Null in any part of the reference leaves it out whole.
            const bool nulo = tco.isNull() || suc.isNull() || num.isNull() || let.isNull();
            // Type FC, branch 0001, number 00001234 and letter A give "FC-000100001234A".
            if (!nulo) Fila.Pon(QStringLiteral("COLUMNA2"), tcOrigen + QLatin1Char('-') + idOrigen);
        },
        [&] {
            if (!formaA) return;
            // A label for the log, not a statement: DatosTabla is given the table and fields, not
            // a text to run.
            UltimaSentencia = QStringLiteral("V_TA_CPTE.SISTEMA ") + tcOrigen;
            sistema = vb::Trim(util().ValorTexto(gDB().DatosTabla(QStringLiteral("V_TA_CPTE"), tcOrigen,
                                                                  QStringLiteral("SISTEMA"), QStringLiteral("Codigo"),
                                                                  int32_t(8), QString(), true, false)));
        },
        [&] {
            const QString vista = formaA && igual(sistema, QStringLiteral("COMPRAS")) ? QStringLiteral("C_MV_CPTE")
                                                                                       : QStringLiteral("V_MV_CPTE");
            hallado = Lee(SentenciaOrigenCabecera(vista, tcOrigen, idOrigen, CuentaFiltro),
                          {QStringLiteral("FECHA"), QStringLiteral("IMPORTE")}, v);
            if (!hallado) return;
            Fila.Pon(QStringLiteral("COLUMNA1"), util().ValorTexto(v[0]));
            Fila.Pon(QStringLiteral("COLUMNA9"), montoAplicado(v[1]));
        },
        [&] {
            if (hallado) return;
            if (formaA) {
                if (!Lee(SentenciaOrigenAsientoUnido(tcOrigen, idOrigen, CuentaFiltro),
                         {QStringLiteral("FECHA"), QStringLiteral("IMPORTE")}, v))
                    return;
                Fila.Pon(QStringLiteral("COLUMNA1"), util().ValorTexto(v[0]));
                Fila.Pon(QStringLiteral("COLUMNA9"), montoAplicado(v[1]));
                return;
            }
            if (!Lee(SentenciaOrigenAsiento(tcOrigen, sucursal, numero, letra, CuentaFiltro),
                     {QStringLiteral("FECHA"), QStringLiteral("CABIMPORTE"), QStringLiteral("FECHASUBDIARIO")}, v))
                return;
            // The subdiary date is preferred; the line's own date serves when that one is Null.
            Fila.Pon(QStringLiteral("COLUMNA1"), util().ValorTexto(v[2].isNull() ? v[0] : v[2]));
            Fila.Pon(QStringLiteral("COLUMNA9"), montoAplicado(v[1]));
        },
        [&] {
            // A Null balance reads as no balance row.
            const bool saldo = Lee(SentenciaSaldo(tcOrigen, sucursal, numero, letra, CuentaFiltro, formaA),
                                   {QStringLiteral("SALDO")}, v) &&
                               !v[0].isNull();
            // With no balance found the row shows 0, whereas a date or amount not found stays
            // Null. A lookup that fails and is passed over leaves this column Null as well.
            Fila.Pon(QStringLiteral("COLUMNA11"), saldo ? montoAplicado(v[0]) : QStringLiteral("0"));
        },
        [&] { Fila.Pon(QStringLiteral("COLUMNA3"), montoAplicado(Aplic.Campo(QStringLiteral("IMPORTE")))); },
    });
}

// Adds the amounts as the row shows them, so the totals agree with the printed figures: with two
// decimals, 10.004 twice adds 10.00 + 10.00 = 20.00, not 20.01. Must run after CargaAplicado and
// before the next NuevaFila.
void StagingRecibo::SumaAplicado() {
    Totales.Cpte += util().TextoAMoneda(Fila.Texto(QStringLiteral("COLUMNA9")));
    Totales.Aplicado += util().TextoAMoneda(Fila.Texto(QStringLiteral("COLUMNA3")));
    Totales.Saldo += util().TextoAMoneda(Fila.Texto(QStringLiteral("COLUMNA11")));
}

// ---- Payment means

DecisionMedio StagingRecibo::CargaMedioDePago() {
    // Returns with Asientos still on the line that decided the row; Cuerpo does the advance. Lines
    // that fit no case are advanced here, so one row can use up several. Withholdings are tried
    // first, so an account recognised as one never becomes a means of payment.
    while (Asientos.HayFila()) {
        CabezaMedio();
        if (CasoRetencionOtra() || CasoRetencionesYDescuento()) return DecisionMedio::Total;
        if (CasoEfectivo() || CasoChequeBanco() || CasoTarjeta() || CasoDC()) return DecisionMedio::Fila;
        // Neither a withholding nor a means of payment: the line is passed over for good.
        Asientos.Siguiente();
    }
    return DecisionMedio::Agotadas;
}

void StagingRecibo::CabezaMedio() {
    CuentaLinea = Asientos.Texto(QStringLiteral("Cuenta"));
    DescripcionCuenta.clear();
    // Reset for each line, since the answer depends on the line and on the document beside it.
    OmiteLinea = false;
    // The line is skipped when its account is both the filter's and that of the current document.
    // HayFila must come before the CUENTA read, which raises 3021 once the documents have run out.
    if (!CuentaFiltro.isEmpty() && Aplic.HayFila() && igual(Aplic.Texto(QStringLiteral("CUENTA")), CuentaLinea) &&
        igual(CuentaLinea, CuentaFiltro))
        OmiteLinea = true;
    // A line on the filter's account is also skipped when that account is a cash one, whichever
    // document stands beside it.
    if (!OmiteLinea && igual(CuentaLinea, CuentaFiltro)) {
        QString descripcion;
        if (EsCuentaEfectivo(QString(), descripcion, CuentaLinea)) OmiteLinea = true;
    }
    // Lasts for the rest of the run, not just this line: from here on CasoRetencionesYDescuento
    // matches no discount.
    if (!OmiteLinea && igual(ctaDescuento, CuentaFiltro)) ctaDescuento.clear();
    // The first examined line with a non-blank detail gives the concept, even if that line is then
    // passed over or goes to a total.
    if (vb::Trim(Concepto).isEmpty()) Concepto = vb::Trim(Asientos.Texto(QStringLiteral("Detalle")));
}

// The amount as stored, without regard to its side; withholdings and the discount are added this
// way, and ImporteConSigno applies the sign for cash.
vb::Currency StagingRecibo::ImporteLinea() const {
    return util().TextoAMoneda(Asientos.Texto(QStringLiteral("Importe")));
}

bool StagingRecibo::CasoRetencionOtra() {
    // A line without an account is no withholding: the probes answer an empty code with an empty text.
    if (CuentaLinea.isEmpty() || !igual(CuentaRetencionOtra(CuentaLinea), CuentaLinea)) return false;
    QString aux;
    // The class is configured per account: 2105 is looked up as CTA_RET_OTRA_2105. "SU" sends the
    // amount to RetSUSS, and any other answer, an empty one included, to RetOtra.
    const QString clase = Cfg(QStringLiteral("CTA_RET_OTRA_") + CuentaLinea, aux, QStringLiteral("DATOS"));
    if (igual(clase, QStringLiteral("SU")))
        Totales.RetSUSS += ImporteLinea();
    else
        Totales.RetOtra += ImporteLinea();
    return true;
}

// The first matching account takes the amount, so a line enters one total at most. OmiteLinea is
// not consulted: a line skipped for the cash case still counts here.
bool StagingRecibo::CasoRetencionesYDescuento() {
    if (CuentaLinea.isEmpty()) return false;
    vb::Currency* total = nullptr;
    if (igual(CuentaRetencionIVA(CuentaLinea), CuentaLinea))
        total = &Totales.RetIVA;
    else if (igual(CuentaRetencionIBrtos(CuentaLinea), CuentaLinea))
        total = &Totales.RetIBrtos;
    else if (igual(CuentaRetencionGanancias(CuentaLinea), CuentaLinea))
        total = &Totales.RetGanancias;
    // A blanked discount account (the filter's) takes no line.
    else if (!ctaDescuento.isEmpty() && igual(CuentaLinea, ctaDescuento))
        total = &Totales.Descuentos;
    if (!total) return false;
    *total += ImporteLinea();
    return true;
}

bool StagingRecibo::CasoEfectivo() {
    // The probe also fills DescripcionCuenta, which becomes the row's text; a skipped line is
    // never probed.
    if (OmiteLinea || !EsCuentaEfectivo(QString(), DescripcionCuenta, CuentaLinea)) return false;
    Fila.Pon(QStringLiteral("COLUMNA4"), DescripcionCuenta);
    PonImporteMedio(ImporteConSigno());
    PonMonedaMedio();
    return true;
}

vb::Currency StagingRecibo::ImporteConSigno() const {
    const vb::Currency importe = ImporteLinea();
    const QString lado = vb::Trim(Asientos.Texto(QStringLiteral("Debe-Haber")));
    // For a payment, 500 on side D becomes -500; for a type with HaberNegativo, 500 on side H
    // does. On other sides the amount keeps its sign.
    const bool negativo = (TipoTiene(TC, rasgo::HaberNegativo) && igual(lado, QStringLiteral("H"))) ||
                          (EsFamilia(TC, FamiliaTipo::Pago) && igual(lado, QStringLiteral("D")));
    return negativo ? -importe : importe;
}

void StagingRecibo::PonImporteMedio(const vb::Currency& importe) {
    // Fixed at two decimals whatever the configured number: 12.344 is shown as 12.34, and 12.34 is
    // what enters MP.
    const QString texto = vb::Format(vb::Variant(importe), QStringLiteral("########0.00"));
    Fila.Pon(QStringLiteral("COLUMNA8"), texto);
    // The total adds the amount as the row shows it.
    Totales.MP += util().TextoAMoneda(texto);
}

void StagingRecibo::PonMonedaMedio() {
    const QString moneda = Asientos.Texto(QStringLiteral("Moneda"));
    const QString cotizacion = Asientos.Texto(QStringLiteral("Cotizacion"));
    Fila.Pon(QStringLiteral("COLUMNA10"), moneda);
    Fila.Pon(QStringLiteral("COLUMNA12"), cotizacion);
    // Val reads an empty or non-numeric code as 0, so such a line counts as local currency.
    // COLUMNA13 then repeats the stored amount, without the sign COLUMNA8 may carry.
    if (vb::Val(moneda) <= 1) {
        Fila.Pon(QStringLiteral("COLUMNA13"), Asientos.Texto(QStringLiteral("Importe")));
        return;
    }
    const double tasa = util().TextoAMoneda(cotizacion).toDouble();
    // Leaves before the division; an empty rate is expected to end here too. Code and rate are
    // already in the row, while COLUMNA13 and COLUMNA6 stay unwritten.
    if (tasa == 0) {
        // No amount in a currency without a rate: the row shows the local amount alone.
        Registra(QStringLiteral("Cotización 0 de la moneda %1 en la cuenta %2 del comprobante %3 %4: sin importe "
                                "en moneda extranjera")
                     .arg(vb::Trim(moneda), CuentaLinea, vb::Trim(TC), Sucursal + Numero + Letra));
        return;
    }
    // The local amount divided by the rate: 1000 at 250 gives 4, and the text "Cotiz: 250 Cant:
    // 4". It starts from ImporteLinea, so the sign rule does not reach it.
    const QString cantidad = vb::CStr(vb::Variant(ImporteLinea().toDouble() / tasa));
    Fila.Pon(QStringLiteral("COLUMNA13"), cantidad);
    Fila.Pon(QStringLiteral("COLUMNA6"), QStringLiteral("Cotiz: ") + cotizacion + QStringLiteral(" Cant: ") + cantidad);
}
