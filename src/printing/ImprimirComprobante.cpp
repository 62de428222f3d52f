/*
 * Takes one voucher from request to paper, screen or ticket printer through an Impresion object,
 * whose members carry what each step leaves for the next. Ejecuta fixes the order: classify the
 * type, build the formulas, read the printer settings, choose selection and files, settle the
 * destination, then print. Steps wrapped in Paso put an error to the operator, and up to the
 * choice of files a false result ends the print at once. The overload with loose arguments packs
 * them into a PedidoImpresion and writes the changed ones back when the print ends.
 */
#include "printing/ImprimirComprobante.h"

#include "data/AvisoError.h"
#include "data/CargaConfiguracion.h"
#include "data/ClaveLogin.h"
#include "data/Globales.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "numbering/TiposComprobante.h"
#include "platform/vb/Strings.h"
#include "printing/Comandera.h"
#include "printing/ContextoImpresion.h"
#include "printing/ComunImpresion.h"
#include "printing/ImprimeAsientosCpte.h"
#include "printing/LecturaImpresion.h"
#include "printing/LlamadaCopia.h"
#include "printing/NombreReporte.h"
#include "printing/ObtieneImpresoraComprobante.h"
#include "printing/ObtieneMediosDePago.h"
#include "printing/SeleccionPorTipo.h"
#include "printing/SentenciasImpresion.h"
#include "printing/TicketsPorRubro.h"

#include <QDir>
#include <QFileInfo>

// Fills the empty last element and appends a new one, so cuenta_ stays the index of the trailing
// empty element: after one call the list is the formula and "", and cuenta_ is 1. Adding or
// removing elements through Lista() would break that index.
void FormulasReporte::Agrega(const QString& formula) {
    lista_[cuenta_] = formula;
    ++cuenta_;
    lista_.append(QString());
}

namespace {

// Zero gives an empty text, so a payment method that was not used shows no amount in the footer.
QString Importe(const vb::Currency& c) {
    if (c == vb::Currency()) return QString();
    return vb::CStr(vb::Variant(c));
}

bool Igual(const QString& a, const QString& b) { return vb::Trim(a).compare(vb::Trim(b), Qt::CaseInsensitive) == 0; }

}  // namespace

// The prefix depends on the descriptions alone, not on the amounts. The separating blanks stay
// even around empty parts: cash of 1500 described as Efectivo gives "Su pago: Efectivo 1500"
// followed by six blanks.
QString FormulaPieDePago(const MediosDePago& m) {
    const bool sinMedios = vb::Trim(m.DescripcionEfectivo).isEmpty() && vb::Trim(m.DescripcionTarjeta).isEmpty() &&
                           vb::Trim(m.DescripcionOtros).isEmpty() && vb::Trim(m.DescripcionCheque).isEmpty();
    const QString b = QStringLiteral(" ");
    return QStringLiteral("PieDePagina = '") + (sinMedios ? QString() : QStringLiteral("Su pago: ")) +
           m.DescripcionEfectivo + b + Importe(m.ImporteEfectivo) + b + m.DescripcionTarjeta + b +
           Importe(m.ImporteTarjeta) + b + m.DescripcionOtros + b + Importe(m.ImporteOtros) + b +
           m.DescripcionCheque + b + Importe(m.ImporteCheque) + QLatin1Char('\'');
}

// A blank setting comes back empty, which OtroDestino takes as no deferred program at all.
QString ProgramaImpresionDiferida() {
    return suite::gArchivoIni()
        .LeeIni(ArchivoIniSuite(), QStringLiteral("Impresion"), QStringLiteral("ProgramaImpresionDiferida"), QString())
        .trimmed();
}

namespace {

// One print under way: the request, its context and what each step leaves for the next.
class Impresion {
public:
    // The context and the request are held by reference and must outlive the object; results are
    // written straight into the request. clave_ starts as the requested key and is rewritten
    // later, while p_.ClaveReporte keeps the original for the tests that need it.
    Impresion(const ContextoImpresion& ctx, PedidoImpresion& p)
        : ctx_(ctx),
          p_(p),
          impresor_(ctx.Reportes()),
          tipo_(TipoDe(p.TC)),
          clave_(p.ClaveReporte),
          letra_(vb::Mid(p.IdComprobante, 13, 1)) {}

    void Ejecuta() {
        if (!Clase()) return;
        // Contable may also arrive already set by the caller; Clase can only turn it on. No
        // formulas, settings or closing call are needed on this path.
        if (p_.Contable) {
            Paso([&] {
                ImprimeAsientosCpte(p_.TC, p_.IdComprobante, p_.Fecha,
                                    Igual(p_.Opcion, QStringLiteral("Asientos con Centro de Costo")));
            });
            return;
        }
        // The order matters: Ajustes reads the destination text that the selection rules receive,
        // and SeleccionYArchivos hands over the finished formula list. Destino comes after them
        // because a selection rule may already have forced the printer.
        if (!Formulas() || !Ajustes() || !SeleccionYArchivos()) return;
        Destino();
        if (!OtroDestino()) Copias();
    }

private:
    // One step under the operator's answer; false when he chose to leave.
    bool Paso(const vb::Step& s) {
        const auto reporta = [](const vb::Error& e) {
            return int(AvisoError(e, 18, QStringLiteral("ImprimirComprobante")));
        };
        // The lambda is the unit of retry and runs again from its start, so a step should leave no
        // partial result that a second run would add to. When the operator goes on after an error
        // this is true as well, and the members the step was to fill keep their earlier values.
        return vb::runSteps({s}, reporta) == 0;
    }

    // Whether the type prints as journal entries, and whether it belongs to the stock system.
    bool Clase() {
        if (!Paso([&] {
                if (HayFila(SentenciaExisteTipo(p_.TC, QStringLiteral("CONTABLE"))) ||
                    tipo_.Familia == FamiliaTipo::Contable)
                    p_.Contable = true;
            }))
            return false;
        // Stock types go without company formulas, VAT lines and the caller's formulas, so this
        // must be known before Formulas runs.
        return Paso([&] { stock_ = HayFila(SentenciaExisteTipo(p_.TC, QStringLiteral("STOCK"))); });
    }

    // The company's formulas, those of the settlements and the caller's.
    bool Formulas() {
        const AjustesImpresion& a = ctx_.Ajustes;
        if (!Paso([&] {
                // Stays empty for types without the unit trait, which saves the query.
                QString unidad;
                if (tipo_.Tiene(rasgo::DatosDeUnidad))
                    unidad = PrimerValor(SentenciaUnidadDeComprobante(p_.TC, p_.IdComprobante));
                DatosEmpresa(unidad, razonSocial_, cuit_, inicio_, ingresos_, condIva_, pdv_, domicilio_);
            }))
            return false;
        if (!Paso([&] {
                // This return leaves only the lambda; the step counts as done and Formulas
                // continues with the next one.
                if (tipo_.Tiene(rasgo::SinDatosEmpresa) || stock_) return;
                formulas_.Agrega(QStringLiteral("NombreEmpresa = '") + razonSocial_ + QLatin1Char('\''));
                formulas_.Agrega(QStringLiteral("Direccion = '") + domicilio_ + QLatin1Char('\''));
                formulas_.Agrega(QStringLiteral("Localidad= '") + a.Localidad() + QLatin1Char('\''));
                formulas_.Agrega(QStringLiteral("CodigoPostal= '") + a.CodigoPostal() + QLatin1Char('\''));
                formulas_.Agrega(QStringLiteral("Telefono= 'Telefono:") + vb::Trim(a.Telefono()) + QLatin1Char('\''));
            }))
            return false;
        if (!Paso([&] {
                // These texts go to DecideCopia through base_, not into the formula list, and are
                // filled even for types that carry SinDatosEmpresa.
                if (stock_) return;
                base_.Direccion = QStringLiteral("Direccion = '") + domicilio_ + QLatin1Char('\'');
                base_.Localidad = QStringLiteral(" Localidad= '") + a.Localidad() + QLatin1Char('\'');
                base_.CodigoPostal = QStringLiteral("CodigoPostal= '") + a.CodigoPostal() + QLatin1Char('\'');
                base_.Telefono = QStringLiteral("Telefono= 'Telefono:") + vb::Trim(a.Telefono()) + QLatin1Char('\'');
            }))
            return false;
        if (!Paso([&] {
                // Either test is enough to leave out the VAT lines: one looks up the report key,
                // the other the voucher's own type.
                if (stock_ || TipoTiene(clave_, rasgo::SinIvaPorClave) || tipo_.Tiene(rasgo::SinIvaPorTipo)) return;
                formulas_.Agrega(QStringLiteral("Condicion IVA= 'IVA:") +
                                 vb::Trim(PrimerValor(SentenciaDescripcionCondIva(condIva_))) + QLatin1Char('\''));
                formulas_.Agrega(QStringLiteral("CUIT= 'CUIT:") + cuit_ + QLatin1Char('\''));
            }))
            return false;
        // The caller's formulas follow the company's. This runs outside Paso because it only
        // appends to the list.
        if (!stock_)
            for (const QString& f : p_.FormulasExtra) formulas_.Agrega(f);
        return true;
    }

    // The type's printer settings, and the copies of an electronic voucher.
    bool Ajustes() {
        if (!Paso([&] {
                QString usuario;
                // The catalogue can name another type whose printer settings this one uses; an
                // empty C string, tested by its first character, means the voucher's own type. The
                // pointer itself must not be null.
                ObtieneImpresoraComprobante(*tipo_.Ajustes ? QString::fromLatin1(tipo_.Ajustes) : p_.TC, letra_,
                                            impresora_, copias_, lineas_, destinoTexto_, usuario);
            }))
            return false;
        if (!Paso([&] {
                if (!HayFila(SentenciaElectronico(p_.TC, p_.IdComprobante))) return;
                // For an electronic voucher the company setting replaces the copies read above.
                // raw() holds the amount multiplied by Scale, so after rounding to whole units the
                // division gives the plain count: 3 * Scale / Scale = 3. A result of zero becomes
                // one copy.
                const vb::Currency c = suite::gUtilTextos().TextoAMoneda(ctx_.Ajustes.CopiasEFactura()).rounded(0);
                copias_ = int16_t(c.raw() / vb::Currency::Scale);
                if (copias_ == 0) copias_ = 1;
                electronico_ = true;
            }))
            return false;
        // Comes last so that it overrides both the type's copies and those of an electronic
        // voucher.
        if (p_.UnaCopia) copias_ = 1;
        return true;
    }

    // The selection formula, the report files of the copies, the payment footer; the formulas go to the report.
    bool SeleccionYArchivos() {
        if (!Paso([&] {
                DatosSeleccion d{p_.TC,         p_.IdComprobante, p_.IdComplemento, clave_,
                                 ctx_.Estacion, destinoTexto_,    p_.SinFiltro,     stock_};
                // The rules start from the caller's selection and order and return the ones to
                // use; storing them in the request is what lets the caller see them afterwards.
                const ReglaSeleccion r = ReglasSeleccion(d, p_.Seleccion, p_.Orden);
                p_.Seleccion = r.Seleccion;
                p_.Orden = r.Orden;
                if (r.DestinoImpresora) p_.Destino = impresor_.DestinoImpresora();
                // Every request works on the same four file slots, and clave_ ends as the result
                // of the last one. avisados_ is shared so that Copias does not repeat a warning
                // given here.
                for (const PedidoReporte& pr : r.Reportes)
                    clave_ = NombreReporte(pr.Codigo, pr.Variante, &archivos_, pr.IdComprobante, &avisados_);
                if (r.Version2) {
                    // Swaps the four-character extension for "2.rpt": Factura.rpt becomes
                    // Factura2.rpt. The key and the copies' files change together so that they go
                    // on naming the same form.
                    clave_ = clave_.left(clave_.size() - 4) + QStringLiteral("2.rpt");
                    for (QString& a : archivos_) a = a.left(a.size() - 4) + QStringLiteral("2.rpt");
                }
                if (r.MismoArchivo)
                    for (QString& a : archivos_) a = clave_;
            }))
            return false;
        // The payment footer has to be in the list before the next step passes the formulas to the
        // report object; added later it would not be part of what was passed.
        if (!Paso([&] {
                if (tipo_.Tiene(rasgo::PieDePago))
                    formulas_.Agrega(FormulaPieDePago(ObtieneMediosDePago(p_.TC, p_.IdComprobante)));
            }))
            return false;
        return Paso([&] {
            short desde = 0;
            impresor_.Formulas(formulas_.Lista(), desde);
        });
    }

    // The destination asked for, else the type's; the printer of the settings when it goes to a printer.
    void Destino() {
        // A destination given by the caller or forced by a selection rule wins; the settings text
        // counts only while the value is still -1. "Ninguno" is treated as the screen.
        if (p_.Destino == -1) {
            if (Igual(destinoTexto_, QStringLiteral("Pantalla")) || Igual(destinoTexto_, QStringLiteral("Ninguno")))
                p_.Destino = impresor_.DestinoPantalla();
            else if (Igual(destinoTexto_, QStringLiteral("Impresora")))
                p_.Destino = impresor_.DestinoImpresora();
            else if (Igual(destinoTexto_, QStringLiteral("E-M@ail")))
                p_.Destino = impresor_.DestinoCorreo();
        }
        // A settings text that matches none of the names above leaves -1, which must not reach the
        // report object.
        if (p_.Destino == -1) p_.Destino = 0;
        impresor_.setDestino(p_.Destino);
        if (!vb::Trim(impresora_).isEmpty()) {
            // The setting is the printer name, optionally followed by a bar and the port:
            // "Caja|LPT1:" gives Caja and LPT1:, while "Caja" alone gives an empty port.
            const int barra = impresora_.indexOf(QLatin1Char('|'));
            nombreImpresora_ = vb::Trim(barra < 0 ? impresora_ : impresora_.left(barra));
            puerto_ = barra < 0 ? QString() : vb::Trim(impresora_.mid(barra + 1));
        }
        // Must follow setDestino, because PonImpresora asks the report object for its current
        // destination.
        PonImpresora();
        // With zero the loop in Copias would not run once.
        if (copias_ == 0) copias_ = 1;
    }

    // Does nothing unless the output goes to a printer, so callers need not test the destination.
    // The same name serves as driver and as printer.
    void PonImpresora() {
        if (impresor_.Destino() != impresor_.DestinoImpresora()) return;
        impresor_.setDriverImpresora(nombreImpresora_);
        impresor_.setNombreImpresora(nombreImpresora_);
        impresor_.setPuertoImpresora(puerto_);
    }

    // The step's answer is ignored because callers have nothing left to do after closing.
    void Cierra() {
        Paso([&] {
            short valor = 30;
            impresor_.CierreImpresion(valor);
        });
    }

    // The settings that print nothing here, or print on the ticket printer; true when the print ended so.
    bool OtroDestino() {
        bool fuera = Igual(destinoTexto_, QStringLiteral("Selectivo"));
        if (!fuera && Igual(destinoTexto_, QStringLiteral("Controlador Fiscal:"))) {
            const QString diferida = ProgramaImpresionDiferida();
            // The voucher goes on to the normal copies only when a deferred program is configured
            // and its name equals this executable's, whatever the case. An empty setting therefore
            // prints nothing here.
            fuera = diferida.isEmpty() || diferida.compare(vb::App::EXEName(), Qt::CaseInsensitive) != 0;
        }
        if (fuera) {
            Cierra();
            return true;
        }
        // Looks for the word anywhere in the text, since the full text is passed on to
        // ImprimeEnComandera.
        if (!destinoTexto_.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) return false;
        Paso([&] {
            bool cocina = false, barra = false;
            QString comanda = p_.TC;
            // Any "PE..." type goes as its order; the catalogue tells the kitchen and the bar ones.
            if (vb::Trim(p_.TC).startsWith(QLatin1String("PE"), Qt::CaseInsensitive)) {
                comanda = QStringLiteral("PE");
                cocina = tipo_.Tiene(rasgo::ComandaCocina);
                barra = tipo_.Tiene(rasgo::ComandaBarra);
            }
            ImprimeEnComandera(comanda, p_.IdComprobante, destinoTexto_, cocina, barra);
        });
        Cierra();
        return true;
    }

    // One copy through the report object, then its category tickets; false when the operator chose to leave.
    bool Imprime(DatosCopia d) {
        // d is taken by value, so what is set here for one copy does not reach base_ or the next
        // copy.
        LlamadaCopia c;
        if (!Paso([&] {
                if (Liquidacion()) d.NombreEmpresa = ctx_.Ajustes.NombreEmpresa();
                if (tipo_.Tiene(rasgo::PagoConSubreporte)) d.PagosConSubreporte = ctx_.Ajustes.PagosConSubreporte();
                // DecideCopia works on a local caption, stored in leyenda_ only after Imprimir has
                // returned. If the step fails and is retried, it starts from the same caption
                // instead of one already advanced.
                QString l = leyenda_;
                c = DecideCopia(d, l);
                impresor_.Imprimir(c.Reporte, p_.Orden, p_.Seleccion, gGlobales().gCadenaDSN, c.f1, c.f2, c.f3, c.f4,
                                   c.f5, c.s1, c.s2, c.s3);
                leyenda_ = l;
            }))
            return false;
        if (!c.ConTickets) return true;
        // The tickets receive Paso itself, so their errors get the same operator dialogue and a
        // choice to leave also ends the copies.
        return ImprimeTicketsPorRubro({p_.TC, p_.IdComprobante, p_.Orden, p_.Seleccion, d.Archivo, leyenda_},
                                      [&](const vb::Step& s) { return Paso(s); });
    }

    bool Liquidacion() const { return tipo_.Familia == FamiliaTipo::Liquidacion; }

    // Tells the operator the file looked for: a bare key is a file of the report folder.
    bool NoEncontrado(const QString& ruta) {
        // Builds the path for the message only: a bare Recibo is told as Recibo.rpt in the report
        // folder, while anything with a slash or backslash is shown unchanged. False comes only
        // from an error in showing the message that the operator answered by leaving.
        QString archivo = ruta;
        if (!ruta.contains(QLatin1Char('/')) && !ruta.contains(QLatin1Char('\\'))) {
            if (QFileInfo(ruta).suffix().isEmpty()) archivo += QStringLiteral(".rpt");
            archivo = QDir(impresor_.CarpetaReportes()).filePath(archivo);
        }
        return Paso([&] {
            ui::MsgBox(QStringLiteral("No se encuentra el Formulario ") + archivo, ui::vbInformation | ui::vbOKOnly,
                       QStringLiteral("Atención"));
        });
    }

    // Every copy (or the one chosen file), then the closing call.
    void Copias() {
        // Completes the values common to all copies; the address lines were put in base_ by
        // Formulas. ClaveReporte is the key as requested, ClaveTrabajo the one left by the choice
        // of files.
        base_.TC = p_.TC;
        base_.ClaveReporte = p_.ClaveReporte;
        base_.ClaveTrabajo = clave_;
        base_.Electronico = electronico_;
        base_.RazonSocial = razonSocial_;
        base_.InicioActividades = inicio_;
        base_.IngresosBrutos = ingresos_;
        base_.Domicilio = domicilio_;
        if (vb::Trim(p_.Opcion).isEmpty() || Igual(p_.Opcion, QStringLiteral("Todos"))) {
            // Certificates print their bare key: that is the file looked for.
            const bool certificado = TipoTiene(p_.ClaveReporte, rasgo::ImprimeClave);
            int indice = 0;
            QString previo;
            for (int copia = 1; copia <= copias_; ++copia) {
                PonImpresora();
                // Copies one to four take slots 0 to 3 and later ones reuse the last: copy 6 gives
                // indice 4 and archivos_[3]. The cap keeps the index inside the four slots.
                indice = std::min(indice + 1, 4);
                const QString archivo = archivos_[indice - 1];
                // A certificate without a file of its own prints its key: that is the file looked for, and told.
                const QString buscado = certificado && archivo.isEmpty() ? clave_ : archivo;
                if (!ExisteArchivoReporte(buscado)) {
                    // A missing file is told once: not again for a later copy, nor after the report-file choice
                    // warned about it.
                    if (!avisados_.contains(buscado)) {
                        avisados_.insert(buscado);
                        if (!NoEncontrado(buscado)) return;
                    }
                } else if (!Liquidacion() && impresor_.Destino() == impresor_.DestinoPantalla() && !previo.isEmpty() &&
                           archivo.compare(previo, Qt::CaseInsensitive) == 0) {
                    // The screen shows each different form once.
                } else {
                    DatosCopia d = base_;
                    d.Archivo = archivo;
                    d.Copia = copia;
                    if (!Imprime(d)) return;
                }
                // Set for missing and skipped copies too, so the screen test compares with the
                // copy just before: files A, A, B give two previews, but A, B, A give three. An
                // empty name never counts as a repeat.
                previo = archivo;
            }
        } else if (!ExisteArchivoReporte(p_.Opcion)) {
            if (!NoEncontrado(p_.Opcion)) return;
        } else {
            // The single chosen file ignores copias_ and is marked Unica for DecideCopia.
            DatosCopia d = base_;
            d.Archivo = p_.Opcion;
            d.Unica = true;
            if (!Imprime(d)) return;
        }
        // Reached after the last copy or after a missing chosen file was told; the early returns
        // above skip it.
        Cierra();
    }

    const ContextoImpresion& ctx_;
    PedidoImpresion& p_;
    report::ImpresorReportes& impresor_;
    const TipoComprobante& tipo_;
    QString clave_;  // the working report key, a file path once the files are chosen
    const QString letra_;
    FormulasReporte formulas_;
    bool stock_ = false, electronico_ = false;
    QString razonSocial_, cuit_, inicio_, ingresos_, condIva_, pdv_, domicilio_;
    // impresora_ is the raw setting; Destino splits it into nombreImpresora_ and puerto_.
    QString impresora_, destinoTexto_, nombreImpresora_, puerto_;
    int16_t copias_ = 0, lineas_ = 0;
    // Four slots must exist from the start, because Copias indexes them even when no report
    // request filled them.
    QStringList archivos_ = QStringList(4);
    QSet<QString> avisados_;  // the missing report files the operator was told of
    DatosCopia base_;
    QString leyenda_;  // the copy caption, kept from one copy to the next
};

}  // namespace

void ImprimirComprobante(const ContextoImpresion& ctx, PedidoImpresion& pedido) { Impresion(ctx, pedido).Ejecuta(); }

void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& ClaveReporte, QStringList& Orden, QString& Seleccion,
                         const QStringList& FormulasExtra, int16_t& Destino, bool SinFiltro, const QString& Fecha,
                         const QString& Opcion, bool& Contable, bool UnaCopia) {
    // The values are matched by position, so their order must follow the field order of
    // PedidoImpresion.
    PedidoImpresion p{TC,      IdComprobante, IdComplemento, ClaveReporte, Orden,    Seleccion, FormulasExtra,
                      Destino, SinFiltro,     Fecha,         Opcion,       Contable, UnaCopia};
    // The caller's variables get what the print left in them even when an error ends it.
    struct Devuelve {
        const PedidoImpresion& p;
        QStringList& Orden;
        QString& Seleccion;
        int16_t& Destino;
        bool& Contable;
        // Runs during stack unwinding as well, which is how the values get back after an error.
        // The object is declared after p and so is destroyed before it, while p can still be read.
        ~Devuelve() {
            Orden = p.Orden;
            Seleccion = p.Seleccion;
            Destino = p.Destino;
            Contable = p.Contable;
        }
    } devuelve{p, Orden, Seleccion, Destino, Contable};
    ImprimirComprobante(ContextoImpresion::DelPuesto(), p);
}
