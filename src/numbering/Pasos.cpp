/*
 * Runs a routine's steps through vb::runSteps and reduces the outcome to true or false. Each error
 * goes to the data-access report, whose answer decides how the run continues; 0 is turned into 3.
 */
#include "numbering/Pasos.h"

#include "data/DB_Dll.h"

namespace {

int informa(const vb::Error& e, const QString& rutina) {
    const int respuesta = gDB().TratamientoErrores(e, 18, rutina);
    return respuesta == 0 ? int(3) : respuesta;  // no answer counts as leaving
}

}  // namespace

bool EjecutaPasos(std::initializer_list<vb::StepRef> pasos, const QString& rutina) {
    return vb::runSteps(pasos, [&](const vb::Error& e) { return informa(e, rutina); }) == 0;
}

bool EjecutaPasos(const std::vector<vb::Step>& pasos, const QString& rutina) {
    return vb::runSteps(pasos, [&](const vb::Error& e) { return informa(e, rutina); }) == 0;
}
