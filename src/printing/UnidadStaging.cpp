#include "printing/UnidadStaging.h"

#include "data/AvisoError.h"
#include "data/DB_Dll.h"
#include "data/FallaDeLaBase.h"
#include "platform/ado/Transaction.h"
#include "platform/ui/Operator.h"

#include <optional>

namespace {

// The connection of the staging running on this thread (a thread may play another workstation with its own).
thread_local ado::Connection* enCurso = nullptr;

const QString kQueHacia = QStringLiteral("no se pudo preparar el comprobante para imprimir");

// Runs the unit once; the failure of the database that refused it, if any.
std::optional<vb::Error> UnaVez(ado::Connection& cn, const std::function<void()>& staging) {
    std::optional<ado::Transaction> unidad;
    try {
        unidad.emplace(cn);
    } catch (const vb::Error& e) {
        if (auto falla = FallaDeLaTransaccion(cn)) return falla;
        return e;
    }
    struct EnCurso {
        explicit EnCurso(ado::Connection& c) : anterior(enCurso) { enCurso = &c; }
        ~EnCurso() { enCurso = anterior; }
        ado::Connection* anterior;
    } marca(cn);
    try {
        staging();
        // A failure some step passed over without a word still ends the unit.
        RevisaStaging();
        unidad->Commit();
    } catch (const FallaStaging& f) {
        unidad->Abandon();
        return f.error;
    } catch (const vb::Error& e) {
        // A COMMIT refused: nothing of the unit stays.
        std::optional<vb::Error> falla = FallaDeLaTransaccion(cn);
        unidad->Abandon();
        return falla ? *falla : e;
    }
    return std::nullopt;
}

}  // namespace

bool EjecutaStaging(const QString& rutina, const std::function<void()>& staging) {
    ado::Connection& cn = gDB().gCnn;
    for (;;) {
        const std::optional<vb::Error> falla = UnaVez(cn, staging);
        if (!falla) return true;
        if (AvisoError(FallaParaElOperador(*falla, kQueHacia), ui::vbRetryCancel + ui::vbCritical, rutina) !=
            ui::vbRetry)
            return false;
    }
}

void RevisaStaging() {
    if (!enCurso) return;
    if (std::optional<vb::Error> falla = FallaDeLaTransaccion(*enCurso)) throw FallaStaging{*falla};
}
