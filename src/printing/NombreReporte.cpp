/*
 * Finds the report file of a code in steps that share local variables, each later step able to
 * replace what an earlier one chose: the code is split and its base key worked out, the report
 * table or the files on disk give a first choice, and then the delivery-note and electronic forms
 * may take over. Names from the table pass through one completion routine, which also warns about
 * missing files. The steps must keep their order, because the table lookup needs the base key and
 * the electronic step needs the voucher date and the kind of row found before it.
 */
#include "printing/NombreReporte.h"

#include "data/AvisoError.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "numbering/TiposComprobante.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/report/ReportFile.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"
#include "printing/LecturaImpresion.h"
#include "printing/SentenciasImpresion.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// Either slash counts as a closing one, so a configured path that ends in "\" does not get a
// second separator.
QString ConBarra(const QString& carpeta) {
    return carpeta.endsWith(QLatin1Char('/')) || carpeta.endsWith(QLatin1Char('\\')) ? carpeta
                                                                                     : carpeta + QLatin1Char('/');
}

// A lookup that fails counts as "not purchases", so the search for a form goes on with its next
// alternative instead of stopping.
bool EsCompras(const QString& TC) {
    try {
        return PrimerValor(SentenciaSistemaTipo(TC)).trimmed().compare(QLatin1String("Compras"), Qt::CaseInsensitive) == 0;
    } catch (const vb::Error&) {
        return false;
    }
}

// A voucher code of the short form: "-" in position 3 of 4, 4 of 5 or 5 of 6 characters.
bool CodigoCorto(const QString& codigo) {
    const int n = codigo.size();
    return (n == 4 || n == 5 || n == 6) && codigo.at(n - 2) == QLatin1Char('-');
}

// "FC-A" gives "FC". A code without a hyphen gives an empty type, not the whole code, and the
// later tests by type then work on that empty text.
QString TipoDelCodigo(const QString& codigo) {
    const int guion = codigo.indexOf(QLatin1Char('-'));
    return guion < 0 ? QString() : codigo.left(guion);
}

// A real date value is taken as it is, and other values are read as text in the regional format.
// Unreadable text raises an error, which ends the calling step before it has changed the chosen
// path.
QDateTime LeeFecha(const vb::Variant& valor, const QString& que) {
    if (valor.isDate()) return vb::CDate(valor);
    if (auto f = vb::parseRegionalDate(vb::CStr(valor).trimmed())) return *f;
    vb::raise(vb::err::TypeMismatch, QStringLiteral("La fecha %1 «%2» no se puede leer").arg(que, vb::CStr(valor)),
              QStringLiteral("NombreReporte"));
}

}  // namespace

QString CarpetaProgramaReportes() {
    // The report object looks a bare key up in its folder, then in that folder's "reports": once the start-up points
    // it at the program folder, the shipped files are in the latter, and the paths built here must find them there.
    const QString carpeta = report::gImpresorReportes().CarpetaReportes();
    const QDir dir(carpeta);
    const QString propios = dir.filePath(QStringLiteral("reports"));
    // One report file is enough to tell: no need to list them all on every print.
    if (!QDirIterator(carpeta, {QStringLiteral("*.rpt")}, QDir::Files).hasNext() && QFileInfo(propios).isDir())
        return ConBarra(propios);
    // Also the answer when neither folder can be used, so callers get a path to build on even if
    // no report file exists.
    return ConBarra(carpeta);
}

bool ExisteArchivoReporte(const QString& ruta) {
    QString r = ruta;
    r.remove(QLatin1Char('"'));
    // A blank path is answered here, so the lookup below does not get an empty name to resolve
    // against the report folder.
    if (r.trimmed().isEmpty()) return false;
    return !report::resolveReportFile(r, report::gImpresorReportes().CarpetaReportes()).isEmpty();
}

// Works in three stages: an empty name is searched for by code, a name without the extension gets
// folder and ".rpt", and the outcome is checked on disk. Only the last stage warns, so the
// alternatives tried before it stay silent.
QString CompletaRutaReporte(const QString& Archivo, const QString& Codigo, QSet<QString>* Avisados) {
    const QString programa = CarpetaProgramaReportes();
    QString nombre = Archivo;
    // Every step stands alone: a failure inside one goes on with the next.
    auto paso = [](auto&& f) {
        // Only vb::Error is held back; nombre keeps the value it had before the failing step,
        // which the emptiness tests below rely on.
        try {
            f();
        } catch (const vb::Error&) {
        }
    };
    if (nombre.isEmpty()) {
        nombre = programa + Codigo + QStringLiteral(".rpt");
        if (!ExisteArchivoReporte(nombre)) {
            // From here an empty nombre means that no alternative has been found yet.
            nombre.clear();
            if (CodigoCorto(Codigo)) {
                paso([&] {
                    // The last two characters go: "FC-A" looks for "FC.RPT". The name is taken
                    // only if that file exists, so the purchase form still gets its turn.
                    const QString corto = programa + Codigo.left(Codigo.size() - 2) + QStringLiteral(".RPT");
                    if (ExisteArchivoReporte(corto)) nombre = corto;
                });
            } else {
                paso([&] {
                    // Existence is not tested here; the common check further down does it and
                    // warns if the purchase form is missing.
                    if (EsCompras(Codigo)) nombre = programa + QStringLiteral("CpteCompras.RPT");
                });
            }
            if (nombre.isEmpty())
                paso([&] {
                    const int guion = Codigo.indexOf(QLatin1Char('-'));
                    // Asks by the part before the hyphen, "FC" for "FC-A", which is how a short
                    // code without a file of its own reaches the purchase form.
                    if (EsCompras(guion < 0 ? Codigo : Codigo.left(guion)))
                        nombre = programa + QStringLiteral("CpteCompras.RPT");
                });
            // No alternative either: the warning names the code's own file, the one looked for.
            if (nombre.isEmpty()) nombre = programa + Codigo + QStringLiteral(".rpt");
        }
    }
    // "Factura" becomes the report folder plus "Factura.rpt". A name that already ends in .rpt, in
    // any case, gets no folder in front and is returned as written if it can be found.
    if (!nombre.trimmed().endsWith(QLatin1String(".RPT"), Qt::CaseInsensitive))
        nombre = programa + nombre + QStringLiteral(".rpt");
    if (!ExisteArchivoReporte(nombre)) {
        // The set holds completed paths, not the names of the table, so two names that complete to
        // the same path give one warning.
        if (Avisados && Avisados->contains(nombre)) return programa + Codigo + QStringLiteral(".rpt");
        // Recorded before the message is shown, so a failure while showing it does not bring the
        // same warning back.
        if (Avisados) Avisados->insert(nombre);
        paso([&] {
            ui::MsgBox(QStringLiteral("No se encuentra el Archivo ") + nombre + QStringLiteral(" (") + Codigo +
                           QStringLiteral(")") + QStringLiteral(" por favor verifique la configuración de Reportes") +
                           QStringLiteral("\r\n") + QStringLiteral(" Se tomara en su lugar el formulario ") + programa +
                           Codigo + QStringLiteral(".rpt"),
                       ui::vbCritical | ui::vbOKOnly, QStringLiteral("Aviso al Operador"));
        });
        // The replacement is not checked: the path returned may name a file that does not exist
        // either.
        nombre = programa + Codigo + QStringLiteral(".rpt");
    }
    return nombre;
}

QString NombreReporte(const QString& Codigo, const QString& Variante, QStringList* Archivos,
                      const QString& IdComprobante, QSet<QString>* Avisados) {
    // The result and the four copies often name one missing file: it is warned about once.
    QSet<QString> propios;
    QSet<QString>* avisados = Avisados ? Avisados : &propios;
    // Hides the free function of the same name inside this method, so that each completion below
    // shares one set of warned files; the "::" reaches the real one.
    const auto CompletaRutaReporte = [avisados](const QString& archivo, const QString& codigo) {
        return ::CompletaRutaReporte(archivo, codigo, avisados);
    };
    DB_Dll& db = gDB();
    const suite::InfoSistema& info = suite::gInfoSistema();
    QString resultado;
    QString maquina, tipo, base, primeraClave;
    bool electronico = false;
    vb::Variant fechaComprobante;
    bool porPrimeraClave = false;

    // Positions count from 1, as the copies do. Without a list the call does nothing, while a list
    // shorter than four raises an error instead of writing past its end.
    auto ponArchivo = [&](int posicion, const QString& ruta) {
        if (!Archivos) return;
        if (Archivos->size() < 4)
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("La lista de formularios no tiene cuatro copias"),
                      QStringLiteral("NombreReporte"));
        (*Archivos)[posicion - 1] = ruta;
    };
    // Tells whether the query stands on a row and leaves the recordset open for reading; closing
    // it is up to the step that called.
    auto fila = [&](const QString& sql, ado::Recordset& rs) {
        db.AbrirRecordset(sql, rs);
        return rs.State() != 0 && !rs.Eof();
    };

    // A step can be run again after an error, so each one computes its values anew from the
    // results of earlier steps rather than adding to its own.
    const std::vector<vb::Step> pasos{
        [&] {
            // The upper-case name serves the workstation's setting key in the electronic step; the
            // report table key is built from the name as the system gives it.
            maquina = vb::UCase(vb::Trim(info.NombreMaquina()));
            tipo = TipoDelCodigo(Codigo);
        },
        [&] {
            ado::Recordset rs;
            if (fila(SentenciaElectronico(tipo, IdComprobante), rs)) {
                electronico = true;
                // The date is kept for the electronic step, which compares it with the day the QR
                // forms start.
                fechaComprobante = rs.Fields(QStringLiteral("Fecha_CPTE")).Value();
            }
            db.CierraRecordset(rs);
        },
        [&] {
            // Set before the type is looked up, so the code itself remains the base if that lookup
            // fails.
            base = Codigo;
            // An electronic type's "E" copy uses the forms of the type it stands for.
            const TipoComprobante& t = TipoDe(tipo, ComparaTipo::SinRecortar);
            // For a type X standing for Y, "X-E" becomes "Y-E"; X with another letter keeps its
            // own code.
            if (*t.Equivalente &&
                Codigo.compare(QLatin1String(t.Codigo) + QStringLiteral("-E"), Qt::CaseInsensitive) == 0)
                base = QLatin1String(t.Equivalente) + QStringLiteral("-E");
        },
        [&] {
            // With a blank Variante the key reads like "PC1|ANA|FC-A". Text in Variante just
            // leaves out the workstation part; the text itself does not enter the key.
            primeraClave = vb::Trim(Variante).isEmpty()
                               ? info.NombreMaquina() + QLatin1Char('|') + info.UsuarioSistema() + QLatin1Char('|') + base
                               : base;
        },
        [&] {
            auto columna = [](const ado::Recordset& rs, const char* c) { return TextoDe(rs, QString::fromLatin1(c)); };
            const char* columnas[] = {"Archivo", "Archivo2", "Archivo3", "Archivo4"};
            ado::Recordset rs;
            // The recordset is shared by the whole chain: each further condition first closes it
            // through the comma operator and then opens the next query, so an order change must
            // keep the closing in front.
            if (fila(SentenciaReporte(primeraClave), rs)) {
                // Remembered for the electronic step, where a row found by this key can hold its
                // ground against the configured folder.
                porPrimeraClave = true;
                resultado = CompletaRutaReporte(columna(rs, "Archivo"), base);
                // In this row an empty column is completed on its own and becomes the form found
                // by code; it does not repeat the copy before it as the general row does.
                if (Archivos)
                    for (int i = 0; i < 4; ++i) ponArchivo(i + 1, CompletaRutaReporte(columna(rs, columnas[i]), base));
            } else if (db.CierraRecordset(rs), fila(SentenciaReporte(base), rs)) {
                resultado = CompletaRutaReporte(columna(rs, "Archivo"), base);
                if (Archivos) {
                    // An empty column repeats the last file named: columns A, empty, C, empty give
                    // the copies A, A, C, C.
                    QString anterior = CompletaRutaReporte(columna(rs, "Archivo"), base);
                    ponArchivo(1, anterior);
                    for (int i = 1; i < 4; ++i) {
                        const QString a = columna(rs, columnas[i]);
                        if (!a.isEmpty()) anterior = CompletaRutaReporte(a, base);
                        ponArchivo(i + 1, anterior);
                    }
                }
            } else if (db.CierraRecordset(rs), base.compare(QLatin1String("LiqOpg"), Qt::CaseInsensitive) == 0 &&
                                                   fila(SentenciaReportesPagos(), rs)) {
                resultado = CompletaRutaReporte(columna(rs, "Archivo"), base);
                if (Archivos)
                    for (int i = 0; i < 4; ++i) ponArchivo(i + 1, CompletaRutaReporte(columna(rs, columnas[i]), base));
            } else {
                // The empty name makes the completion search the disk by code.
                resultado = CompletaRutaReporte(QString(), base);
                if (Archivos)
                    for (int i = 0; i < 4; ++i) ponArchivo(i + 1, CompletaRutaReporte(QString(), base));
            }
            db.CierraRecordset(rs);
        },
        [&] {
            const bool letraR =
                vb::Right(vb::Trim(IdComprobante), 1).compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
            // Needs both the trait of the type and a voucher id that ends in R; other vouchers
            // keep the table's choice.
            if (!TipoTiene(tipo, rasgo::FormularioDeUnidad) || !letraR) return;
            const QString unidad =
                PrimerValor(SentenciaUnidadDeComprobante(QStringLiteral("RM"), vb::Trim(IdComprobante)));
            if (vb::Trim(unidad).isEmpty()) return;
            ado::Recordset rs;
            const bool hay = fila(SentenciaUnidadNegocio(unidad), rs);
            const QString ruta = hay ? vb::Trim(TextoDe(rs, QStringLiteral("ruta_reporte"))) : QString();
            db.CierraRecordset(rs);
            if (!ruta.isEmpty()) {
                const QString candidato = ConBarra(ruta) + QStringLiteral("RM-R.rpt");
                if (ExisteArchivoReporte(candidato))
                    for (int i = 1; i <= 4; ++i) ponArchivo(i, candidato);
                // A unit with a folder of its own does not go on to the configured one, even when
                // its form is missing there.
                return;
            }
            const QString configurada = vb::Trim(Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")));
            if (configurada.isEmpty()) return;
            const QString candidato = ConBarra(configurada) + QStringLiteral("RM-R.rpt");
            // A missing form is no error here: the earlier choice stays and the operator is not
            // told.
            if (!ExisteArchivoReporte(candidato)) return;
            resultado = candidato;
            for (int i = 1; i <= 4; ++i) ponArchivo(i, candidato);
        },
        [&] {
            // Runs last, so for an electronic voucher its form replaces those of the steps before.
            if (!electronico) return;
            QString inicio = vb::Trim(Cfg(QStringLiteral("FechaInicioeFacQR")));
            if (inicio.isEmpty()) inicio = QStringLiteral("01/03/2021");
            // The workstation's own folder setting goes before the common one; blank in both means
            // no folder.
            auto configurada = [&] {
                const QString propia = vb::Trim(Cfg(maquina + QStringLiteral("_RUTA_FORMULARIOS_EFACTURA")));
                if (!propia.isEmpty()) return propia;
                return vb::Trim(Cfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA")));
            };
            QString carpeta;
            if (vb::Trim(IdComprobante).isEmpty()) {
                carpeta = configurada();
            } else {
                ado::Recordset rs;
                if (!fila(SentenciaUnidadPorPDV(vb::Trim(vb::Left(IdComprobante, 4))), rs)) {
                    // No unit for these first four characters: a row found by the first key keeps
                    // its file, otherwise the configured folder is used.
                    if (!porPrimeraClave) carpeta = configurada();
                } else {
                    const QString usa = vb::Trim(TextoDe(rs, QStringLiteral("usaefc")));
                    const QString ruta = vb::Trim(TextoDe(rs, QStringLiteral("ruta_reporte")));
                    // The flag arrives as text, so the spellings of a true value are each
                    // compared: number, English or Spanish word.
                    const bool usaEfc = usa == QLatin1String("1") ||
                                        usa.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                        usa.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0 ||
                                        usa == QLatin1String("-1");
                    // A unit that is flagged but has no path falls back to the configured folder.
                    carpeta = usaEfc && !ruta.isEmpty() ? ruta : configurada();
                }
                db.CierraRecordset(rs);
            }
            // Without a folder the table's choice stands.
            if (carpeta.isEmpty()) return;
            // Base "FC-A" gives "eFC-A.RPT" in that folder.
            QString nombre = ConBarra(carpeta) + QStringLiteral("e") + base + QStringLiteral(".RPT");
            const QDateTime desde = LeeFecha(vb::Variant(inicio), QStringLiteral("FechaInicioeFacQR"));
            const QDateTime fecha = LeeFecha(fechaComprobante, QStringLiteral("del comprobante"));
            // Vouchers from before the start day take "eFC-A_SINQR.RPT"; one of the start day
            // itself already takes the QR form, since only the dates are compared and not the
            // hours.
            if (desde.date() > fecha.date())
                nombre.replace(QStringLiteral(".RPT"), QStringLiteral("_SINQR.RPT"), Qt::CaseInsensitive);
            // If the electronic form is missing, this warns and gives the code's own file, which
            // then also replaces the file the table had named.
            const QString completo = CompletaRutaReporte(nombre, base);
            resultado = completo;
            for (int i = 1; i <= 4; ++i) ponArchivo(i, completo);
        },
    };
    vb::runSteps(pasos, [](const vb::Error& e) { return int(AvisoError(e, 18, QStringLiteral("NombreReporte$"))); });
    return resultado;
}
