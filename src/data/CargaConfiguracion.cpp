/*
 * Turns stored settings into what the program uses: global flags, a business unit's printed
 * identity and a test on a VAT rate, all read through Cfg. CargarConfiguracion writes the shared
 * globals, starting with the table name that Cfg puts in its statements. DatosEmpresa works in two
 * passes, first the unit's own row and keys, then the company-wide keys for outputs still empty.
 */
#include "data/CargaConfiguracion.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

void CargarConfiguracion(const QString& /*Carpeta*/) {
    Globales& g = gGlobales();
    const auto esSi = [](const QString& valor) { return valor.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; };
    // The table name comes first because the reads after it depend on it. One step per flag lets a
    // failed read leave its own flag alone while the later ones still load.
    vb::runSteps({[&] { g.gTablaConfiguracion = QStringLiteral("ta_configuracion"); },
                  [&] { g.gCantidadDecimales = Cfg(QStringLiteral("CantidadDecimales")); },
                  [&] { g.gConfidencialidad = esSi(Cfg(QStringLiteral("SS_CONFIDENCIALIDAD"))); },
                  [&] {
                      const QString valor = Cfg(QStringLiteral("MADERERA"));
                      // Trimming matters here: a key without a row reads as " ", which must leave
                      // the flag off. "SI" or "1" turns it on, "no" does not.
                      g.gMaderera = !vb::Trim(valor).isEmpty() &&
                                    valor.compare(QLatin1String("NO"), Qt::CaseInsensitive) != 0;
                  },
                  [&] { g.gUtilizarFechaDia = esSi(Cfg(QStringLiteral("UTILIZARFECHADIA"))); }},
                 vb::ignoreErrors);
}

void DatosEmpresa(const QString& UNegocio, QString& RazonSocial, QString& Cuit, QString& InicioActividades,
                  QString& IngresosBrutos, QString& CondIva, QString& Pdv, QString& Domicilio) {
    const suite::UtilTextos& util = suite::gUtilTextos();
    if (!UNegocio.isEmpty()) {
        ado::Recordset rs;
        if (gDB().ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), util.FormatoCodigo(UNegocio, 4),
                                QStringLiteral("codigo"), &rs, int32_t(8), QString(), true)) {
            RazonSocial = util.ValorTexto(rs.Fields(QStringLiteral("razon_social")).Value());
            Cuit = util.ValorTexto(rs.Fields(QStringLiteral("Cuit")).Value());
            // The unit's keys carry its code as a suffix: unit "2" reads INGRESOS_BRUTOS_UN_2.
            // Trimming turns the " " of a missing key into "", so the company-wide value can
            // replace it below.
            if (!Cuit.isEmpty()) {
                const QString unidad = vb::Trim(UNegocio);
                InicioActividades = vb::Trim(Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + unidad));
                IngresosBrutos = vb::Trim(Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + unidad));
                CondIva = vb::Trim(Cfg(QStringLiteral("CONDICIONIVA_UN_") + unidad));
                Domicilio = vb::Trim(Cfg(QStringLiteral("DOMICILIO_UN_") + unidad));
            } else {
                // A unit's name is not printed without its CUIT.
                RazonSocial.clear();
                InicioActividades.clear();
                IngresosBrutos.clear();
                CondIva.clear();
                Domicilio.clear();
            }
            Pdv = vb::Trim(util.ValorTexto(rs.Fields(QStringLiteral("PDV")).Value()));
        }
        gDB().CierraRecordset(rs);
    }
    // Only empty outputs are filled, so a value passed in by the caller also blocks the
    // company-wide one. Pdv has no such fallback.
    if (RazonSocial.isEmpty()) RazonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (Cuit.isEmpty()) Cuit = Cfg(QStringLiteral("cuit"));
    if (CondIva.isEmpty()) CondIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (InicioActividades.isEmpty()) InicioActividades = vb::Trim(Cfg(QStringLiteral("INICIOACTIVIDADES")));
    if (IngresosBrutos.isEmpty()) IngresosBrutos = vb::Trim(Cfg(QStringLiteral("NROINGRESOSBRUTOS")));
    // CALLE "Mitre", NUMERO "120", PISO "2" and Departamento "B" give "Mitre 120  2 B", with two
    // blanks before the floor.
    if (Domicilio.isEmpty())
        Domicilio = Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + Cfg(QStringLiteral("NUMERO")) +
                    QStringLiteral("  ") + Cfg(QStringLiteral("PISO")) + QLatin1Char(' ') +
                    Cfg(QStringLiteral("Departamento"));
}

bool EsAlicuotaIVA(float Alicuota) {
    // Both sides are compared as Currency, because a rate such as 10.1 has no exact float form and
    // would not equal the stored text's value.
    const vb::Currency buscada = vb::Currency::fromDouble(double(Alicuota));
    for (const char* clave : {"PIVA", "PIVAREC", "PIVADIF", "PIVADIF1", "PIVADIF2"}) {
        const QString valor = Cfg(QString::fromLatin1(clave));
        // A missing key (read as one blank) enables no rate; it would otherwise read as a rate of 0.
        if (vb::Trim(valor).isEmpty()) continue;
        vb::Currency tasa;
        if (suite::gUtilTextos().EsMoneda(valor, &tasa) && tasa == buscada) return true;
    }
    return false;
}
