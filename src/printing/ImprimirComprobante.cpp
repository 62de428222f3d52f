#include "printing/ImprimirComprobante.h"

#include "data/AvisoError.h"
#include "data/CargaConfiguracion.h"
#include "data/ClaveLogin.h"
#include "data/Configuracion.h"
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

void FormulasReporte::Agrega(const QString& formula) {
    lista_[cuenta_] = formula;
    ++cuenta_;
    lista_.append(QString());
}

namespace {

QString Importe(const vb::Currency& c) {
    if (c == vb::Currency()) return QString();
    return vb::CStr(vb::Variant(c));
}

bool Igual(const QString& a, const QString& b) { return vb::Trim(a).compare(vb::Trim(b), Qt::CaseInsensitive) == 0; }

}  // namespace

QString FormulaPieDePago(const MediosDePago& m) {
    const bool sinMedios = vb::Trim(m.DescripcionEfectivo).isEmpty() && vb::Trim(m.DescripcionTarjeta).isEmpty() &&
                           vb::Trim(m.DescripcionOtros).isEmpty() && vb::Trim(m.DescripcionCheque).isEmpty();
    const QString b = QStringLiteral(" ");
    return QStringLiteral("PieDePagina = '") + (sinMedios ? QString() : QStringLiteral("Su pago: ")) +
           m.DescripcionEfectivo + b + Importe(m.ImporteEfectivo) + b + m.DescripcionTarjeta + b +
           Importe(m.ImporteTarjeta) + b + m.DescripcionOtros + b + Importe(m.ImporteOtros) + b +
           m.DescripcionCheque + b + Importe(m.ImporteCheque) + QLatin1Char('\'');
}

QString ProgramaImpresionDiferida() {
    return suite::gArchivoIni()
        .LeeIni(ArchivoIniSuite(), QStringLiteral("Impresion"), QStringLiteral("ProgramaImpresionDiferida"), QString())
        .trimmed();
}

void ImprimirComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                         const QString& ClaveReporte, QStringList& Orden, QString& Seleccion,
                         const QStringList& FormulasExtra, int16_t& Destino, bool SinFiltro, const QString& Fecha,
                         const QString& Opcion, bool& Contable, bool UnaCopia) {
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    const auto reporta = [](const vb::Error& e) { return int(AvisoError(e, 18, QStringLiteral("ImprimirComprobante"))); };
    // One step of the routine under the operator's answer; false when he chose to leave.
    const auto paso = [&](const vb::Step& s) { return vb::runSteps({s}, reporta) == 0; };

    FormulasReporte formulas;
    bool stock = false, electronico = false;
    QString razonSocial, cuit, inicio, ingresos, condIva, pdv, domicilio;
    QString direccion, localidad, codigoPostal, telefono;
    QString impresora, destinoTexto;
    int16_t copias = 0, lineas = 0;
    QStringList archivos(4);
    QString clave = ClaveReporte;
    const QString letra = vb::Mid(IdComprobante, 13, 1);
    const QString estacion = ClaveEstacion();
    const TipoComprobante& tipo = TipoDe(TC);

    if (!paso([&] {
            if (HayFila(SentenciaExisteTipo(TC, QStringLiteral("CONTABLE"))) || tipo.Familia == FamiliaTipo::Contable)
                Contable = true;
        }))
        return;
    if (!paso([&] { stock = HayFila(SentenciaExisteTipo(TC, QStringLiteral("STOCK"))); })) return;
    if (Contable) {
        paso([&] {
            ImprimeAsientosCpte(TC, IdComprobante, Fecha,
                                Igual(Opcion, QStringLiteral("Asientos con Centro de Costo")));
        });
        return;
    }
    if (!paso([&] {
            QString unidad;
            if (tipo.Tiene(rasgo::DatosDeUnidad))
                unidad = PrimerValor(SentenciaUnidadDeComprobante(TC, IdComprobante));
            DatosEmpresa(unidad, razonSocial, cuit, inicio, ingresos, condIva, pdv, domicilio);
        }))
        return;
    if (!paso([&] {
            if (tipo.Tiene(rasgo::SinDatosEmpresa) || stock) return;
            formulas.Agrega(QStringLiteral("NombreEmpresa = '") + razonSocial + QLatin1Char('\''));
            formulas.Agrega(QStringLiteral("Direccion = '") + domicilio + QLatin1Char('\''));
            formulas.Agrega(QStringLiteral("Localidad= '") + Cfg(QStringLiteral("LOCALIDAD")) + QLatin1Char('\''));
            formulas.Agrega(QStringLiteral("CodigoPostal= '") + Cfg(QStringLiteral("CPOSTAL")) + QLatin1Char('\''));
            formulas.Agrega(QStringLiteral("Telefono= 'Telefono:") + vb::Trim(Cfg(QStringLiteral("TELEFONO"))) +
                            QLatin1Char('\''));
        }))
        return;
    if (!paso([&] {
            if (stock) return;
            direccion = QStringLiteral("Direccion = '") + domicilio + QLatin1Char('\'');
            localidad = QStringLiteral(" Localidad= '") + Cfg(QStringLiteral("LOCALIDAD")) + QLatin1Char('\'');
            codigoPostal = QStringLiteral("CodigoPostal= '") + Cfg(QStringLiteral("CPOSTAL")) + QLatin1Char('\'');
            telefono = QStringLiteral("Telefono= 'Telefono:") + vb::Trim(Cfg(QStringLiteral("TELEFONO"))) +
                       QLatin1Char('\'');
        }))
        return;
    if (!paso([&] {
            if (stock || TipoTiene(clave, rasgo::SinIvaPorClave) || tipo.Tiene(rasgo::SinIvaPorTipo))
                return;
            formulas.Agrega(QStringLiteral("Condicion IVA= 'IVA:") +
                            vb::Trim(PrimerValor(SentenciaDescripcionCondIva(condIva))) + QLatin1Char('\''));
            formulas.Agrega(QStringLiteral("CUIT= 'CUIT:") + cuit + QLatin1Char('\''));
        }))
        return;
    if (!stock)
        for (const QString& f : FormulasExtra) formulas.Agrega(f);
    if (!paso([&] {
            QString usuario;
            ObtieneImpresoraComprobante(*tipo.Ajustes ? QString::fromLatin1(tipo.Ajustes) : TC, letra,
                                        impresora, copias, lineas, destinoTexto, usuario);
        }))
        return;
    if (!paso([&] {
            if (!HayFila(SentenciaElectronico(TC, IdComprobante))) return;
            const vb::Currency c = suite::gUtilTextos().TextoAMoneda(Cfg(QStringLiteral("copias_efactura"))).rounded(0);
            copias = int16_t(c.raw() / vb::Currency::Scale);
            if (copias == 0) copias = 1;
            electronico = true;
        }))
        return;
    if (UnaCopia) copias = 1;

    if (!paso([&] {
            DatosSeleccion d{TC, IdComprobante, IdComplemento, clave, estacion, destinoTexto, SinFiltro, stock};
            const ReglaSeleccion r = ReglasSeleccion(d, Seleccion, Orden);
            Seleccion = r.Seleccion;
            Orden = r.Orden;
            if (r.DestinoImpresora) Destino = impresor.DestinoImpresora();
            for (const PedidoReporte& p : r.Reportes) clave = NombreReporte(p.Codigo, p.Variante, &archivos, p.IdComprobante);
            if (r.Version2) {
                clave = clave.left(clave.size() - 4) + QStringLiteral("2.rpt");
                for (QString& a : archivos) a = a.left(a.size() - 4) + QStringLiteral("2.rpt");
            }
            if (r.MismoArchivo)
                for (QString& a : archivos) a = clave;
        }))
        return;
    if (!paso([&] {
            if (tipo.Tiene(rasgo::PieDePago))
                formulas.Agrega(FormulaPieDePago(ObtieneMediosDePago(TC, IdComprobante)));
        }))
        return;
    if (!paso([&] {
            short desde = 0;
            impresor.Formulas(formulas.Lista(), desde);
        }))
        return;
    if (Destino == -1) {
        if (Igual(destinoTexto, QStringLiteral("Pantalla")) || Igual(destinoTexto, QStringLiteral("Ninguno")))
            Destino = impresor.DestinoPantalla();
        else if (Igual(destinoTexto, QStringLiteral("Impresora")))
            Destino = impresor.DestinoImpresora();
        else if (Igual(destinoTexto, QStringLiteral("E-M@ail")))
            Destino = impresor.DestinoCorreo();
    }
    if (Destino == -1) Destino = 0;
    impresor.setDestino(Destino);
    QString nombreImpresora, puerto;
    if (!vb::Trim(impresora).isEmpty()) {
        const int barra = impresora.indexOf(QLatin1Char('|'));
        nombreImpresora = vb::Trim(barra < 0 ? impresora : impresora.left(barra));
        puerto = barra < 0 ? QString() : vb::Trim(impresora.mid(barra + 1));
    }
    const auto ponImpresora = [&] {
        if (impresor.Destino() != impresor.DestinoImpresora()) return;
        impresor.setDriverImpresora(nombreImpresora);
        impresor.setNombreImpresora(nombreImpresora);
        impresor.setPuertoImpresora(puerto);
    };
    ponImpresora();
    if (copias == 0) copias = 1;

    const auto cierra = [&] {
        paso([&] {
            short valor = 30;
            impresor.CierreImpresion(valor);
        });
    };
    if (Igual(destinoTexto, QStringLiteral("Selectivo"))) return cierra();
    if (Igual(destinoTexto, QStringLiteral("Controlador Fiscal:"))) {
        const QString diferida = ProgramaImpresionDiferida();
        if (diferida.isEmpty() || diferida.compare(vb::App::EXEName(), Qt::CaseInsensitive) != 0) return cierra();
    }
    if (destinoTexto.contains(QLatin1String("Comandera"), Qt::CaseInsensitive)) {
        paso([&] {
            bool cocina = false, barra = false;
            QString comanda = TC;
            // Any "PE..." type goes as its order; the catalogue tells the kitchen and the bar ones.
            if (vb::Trim(TC).startsWith(QLatin1String("PE"), Qt::CaseInsensitive)) {
                comanda = QStringLiteral("PE");
                cocina = tipo.Tiene(rasgo::ComandaCocina);
                barra = tipo.Tiene(rasgo::ComandaBarra);
            }
            ImprimeEnComandera(comanda, IdComprobante, destinoTexto, cocina, barra);
        });
        return cierra();
    }

    DatosCopia base;
    base.TC = TC;
    base.ClaveReporte = ClaveReporte;
    base.ClaveTrabajo = clave;
    base.Electronico = electronico;
    base.RazonSocial = razonSocial;
    base.InicioActividades = inicio;
    base.IngresosBrutos = ingresos;
    base.Domicilio = domicilio;
    base.Direccion = direccion;
    base.Localidad = localidad;
    base.CodigoPostal = codigoPostal;
    base.Telefono = telefono;
    QString leyenda;
    const bool liquidacion = tipo.Familia == FamiliaTipo::Liquidacion;
    const auto imprime = [&](DatosCopia d) {
        LlamadaCopia c;
        if (!paso([&] {
                if (liquidacion) d.NombreEmpresa = Cfg(QStringLiteral("Nombre"));
                if (tipo.Tiene(rasgo::PagoConSubreporte))
                    d.PagosConSubreporte =
                        Igual(Cfg(QStringLiteral("ImpresionPagosConSubReporte")), QStringLiteral("SI"));
                QString l = leyenda;
                c = DecideCopia(d, l);
                impresor.Imprimir(c.Reporte, Orden, Seleccion, gGlobales().gCadenaDSN, c.f1, c.f2, c.f3, c.f4, c.f5,
                                  c.s1, c.s2, c.s3);
                leyenda = l;
            }))
            return false;
        if (!c.ConTickets) return true;
        return ImprimeTicketsPorRubro({TC, IdComprobante, Orden, Seleccion, d.Archivo, leyenda}, paso);
    };
    const auto noEncontrado = [](const QString& ruta) {
        ui::MsgBox(QStringLiteral("No se encuentra el Formulario ") + ruta, ui::vbInformation | ui::vbOKOnly,
                   QStringLiteral("Atención"));
    };

    if (vb::Trim(Opcion).isEmpty() || Igual(Opcion, QStringLiteral("Todos"))) {
        // Certificates print their bare key: that is the file looked for.
        const bool certificado = TipoTiene(ClaveReporte, rasgo::ImprimeClave);
        int indice = 0;
        QString previo;
        for (int copia = 1; copia <= copias; ++copia) {
            ponImpresora();
            indice = std::min(indice + 1, 4);
            const QString archivo = archivos[indice - 1];
            const bool existe = certificado && archivo.isEmpty() ? ExisteArchivoReporte(clave)
                                                                 : ExisteArchivoReporte(archivo);
            if (!existe) {
                if (!paso([&] { noEncontrado(archivo); })) return;
            } else if (!liquidacion && impresor.Destino() == impresor.DestinoPantalla() && !previo.isEmpty() &&
                       archivo.compare(previo, Qt::CaseInsensitive) == 0) {
                // The screen shows each different form once.
            } else {
                DatosCopia d = base;
                d.Archivo = archivo;
                d.Copia = copia;
                if (!imprime(d)) return;
            }
            previo = archivo;
        }
    } else if (!ExisteArchivoReporte(Opcion)) {
        if (!paso([&] { noEncontrado(Opcion); })) return;
    } else {
        DatosCopia d = base;
        d.Archivo = Opcion;
        d.Unica = true;
        if (!imprime(d)) return;
    }
    cierra();
}
