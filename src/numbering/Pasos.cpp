#include "numbering/Pasos.h"

#include "data/DB_Dll.h"

bool EjecutaPasos(const std::vector<vb::Step>& pasos, const QString& rutina) {
    return vb::runSteps(pasos, [&](const vb::Error& e) {
               const int respuesta = gDB().TratamientoErrores(e, 18, rutina);
               return respuesta == 0 ? int(3) : respuesta;   // no answer counts as leaving
           }) == 0;
}
