#pragma once
// The lookup object: the one entry through which a form lets the operator pick a code from a table. The process
// shares one instance, gConsulta(), created on first use (by the start-up, which sets its connection and its
// lookup-definition file).
#include "lookup/MascarasConsultas.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <memory>

class Lib_ClsCons3 {
public:
    // Reads the lookup dialogs' configuration keys (group DATOS); a key that cannot be read leaves its default.
    Lib_ClsCons3();

    // Public variables, in declaration order. A null pointer is the original's Nothing.
    vb::Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;  // colours of the stock levels (0 when the key is empty)
    QString MuestraStock;                                    // "SI" colours article rows by stock
    std::shared_ptr<vb::Collection> CmpsDevueltos = std::make_shared<vb::Collection>();
    std::shared_ptr<vb::Collection> Valores = std::make_shared<vb::Collection>();
    std::shared_ptr<vb::Collection> Cantidades;              // none until the first list lookup
    bool Checks = false;
    vb::Variant ValorDevuelto;
    QString gConnString;              // taken from gDB when empty at a lookup
    QString gRutaMascaraConsultas;    // full path of consultas.qmb
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    QString CampoDevuelto;

    // Whether the key UsaConsultaLike read "SI" at creation.
    bool UsaConsultaLike() const { return usaConsultaLike_; }

private:
    MascaraConsulta mascara_;
    bool usaConsultaLike_ = false;
};

// The shared lookup object, created on first use.
Lib_ClsCons3& gConsulta();
// Tests: the next use creates a fresh object.
void ReiniciaConsulta();

// Tells the start-up how to configure gConsulta: connection, definition file, and the default definitions
// written when the file is missing. The program calls it once before the start-up.
void InstalaConsultasEnInicio();
