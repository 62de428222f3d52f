/*
 * Reads the printer settings in steps that share one recordset and a found flag: first the
 * workstation's row, then the general row if that gave nothing, then the copy to the caller's
 * variables and the closing. An error in one step is put to the operator, whose answer decides
 * whether the steps go on.
 */
#include "printing/ObtieneImpresoraComprobante.h"

#include "data/AvisoError.h"
#include "data/DB_Dll.h"
#include "platform/suite/InfoSistema.h"
#include "platform/ui/Operator.h"
#include "platform/ui/Globals.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "printing/LecturaImpresion.h"
#include "printing/SentenciasImpresion.h"

#include <cmath>

int16_t CantidadConfigurada(const QString& texto) {
    const double v = vb::Val(texto);
    const double r = std::nearbyint(v);  // half to even under the default rounding mode
    // Tested after rounding and before the cast, so "40000" gives 0 instead of a wrapped number.
    if (r > 32767 || r < -32768) return 0;
    return int16_t(r);
}

void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, int16_t& CantCopias,
                                 int16_t& CantLineas, QString& Destino, QString& Usuario) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    bool hay = false;
    const std::vector<vb::Step> pasos{
        [&] {
            if (vb::Trim(Usuario).isEmpty()) {
                const suite::InfoSistema& info = suite::gInfoSistema();
                // Written to the caller's variable, so the key that was used for the search goes
                // back with the settings.
                Usuario = info.NombreMaquina() + QLatin1Char('|') + info.UsuarioSistema();
            }
        },
        [&] {
            db.AbrirRecordset(SentenciaConfigImpresora(TC, Letra, Usuario, false), rs);
            hay = rs.State() != 0 && !rs.Eof();
        },
        [&] {
            // The flag also stays false if the first query failed and the operator went on, so the
            // general row is still tried.
            if (hay) return;
            db.AbrirRecordset(SentenciaConfigImpresora(TC, Letra, Usuario, true), rs);
            hay = rs.State() != 0 && !rs.Eof();
        },
        [&] {
            if (!hay) {
                Impresora.clear();
                CantCopias = 0;
                return;
            }
            Impresora = vb::Trim(TextoDe(rs, QStringLiteral("impresora")));
            CantCopias = CantidadConfigurada(TextoDe(rs, QStringLiteral("CantCopias")));
            CantLineas = CantidadConfigurada(TextoDe(rs, QStringLiteral("CantLineas")));
            Destino = vb::Trim(TextoDe(rs, QStringLiteral("DestinoDefault")));
        },
        [&] { db.CierraRecordset(rs); },
    };
    vb::runSteps(pasos, [](const vb::Error& e) {
        // Set back before the message, so the operator does not answer it under a busy pointer.
        vb::Screen::SetMousePointer(0);
        return int(AvisoError(e, 18, QStringLiteral("ObtieneImpresoraComprobante")));
    });
}
