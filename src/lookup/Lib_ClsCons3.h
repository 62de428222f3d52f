#pragma once
// The lookup object: the one entry through which a form lets the operator pick a code from a table. The process
// shares one instance, gConsulta(), created on first use (by the start-up, which sets its connection and its
// lookup-definition file).
#include "lookup/MascarasConsultas.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>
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
    std::shared_ptr<vb::Collection> Cantidades;  // none until the first list lookup
    bool Checks = false;
    vb::Variant ValorDevuelto;
    QString gConnString;            // taken from gDB when empty at a lookup
    QString gRutaMascaraConsultas;  // full path of consultas.qmb
    bool gUsarMascarasConsultas = false;
    bool UsaCantidades = false;
    QString CampoDevuelto;

    // The list dialog over rows given by the caller. A check list: each option's first character is its initial
    // state ("1" ticked), the rest its caption; Valores gets the ticked captions in list order, none when cancelled;
    // returns "". CmpsDevueltos is accepted and not used.
    QString CheckOpciones(const QString& Titulo, const std::shared_ptr<vb::Collection>& CmpsDevueltos,
                          const QStringList& Opc);
    // A menu: the caption of the chosen row; "" when cancelled or nothing was chosen.
    QString MenuOpciones(const QString& Titulo, const QStringList& Opc);
    // The lines of a text file (CP1252): the chosen line; "" when cancelled, nothing was chosen or the file is
    // missing (a message says so). Separador is accepted and not used.
    QString ConsultaDesdeArchivo(const QString& Titulo, const QString& QueArchivo,
                                 const QString& Separador = QString());

    // The lookup: builds the statement (a complete SELECT as given; a table name from its saved definition when
    // definitions are in use, else from SentenciaOpcional or the table's own columns), shows the list dialog (the
    // tree dialog with TreeView) modally and leaves the choice in ValorDevuelto, Valores and Cantidades (a tree
    // lookup leaves Cantidades as it was). CampoBusqueda and Where come back as
    // used. Afterwards CampoDevuelto and Checks are cleared, CmpsDevueltos is emptied and the caller's pointer
    // reset. Errors are ignored step by step.
    void ConsultaSearch(const QString& sql, std::shared_ptr<vb::Collection>& CmpsDevueltos, const QString& Clave,
                        QString& CampoBusqueda, QString& Where, const QString& SentenciaOpcional = QString(),
                        bool TreeView = false, const QString& ValoresDefault = QString());
    // Called by no code; kept in the interface.
    void GrabaConsultaDefault() {}

    // Whether the key UsaConsultaLike read "SI" at creation.
    bool UsaConsultaLike() const { return usaConsultaLike_; }

private:
    MascaraConsulta mascara_;
    bool usaConsultaLike_ = false;
    bool avisoMascarasIlegibles_ = false;   // the operator was told the definition file cannot be read
};

// The shared lookup object, created on first use.
Lib_ClsCons3& gConsulta();
// Tests: the next use creates a fresh object.
void ReiniciaConsulta();

// Tells the start-up how to configure gConsulta: connection, definition file, and the default definitions
// written when the file is missing. The program calls it once before the start-up.
void InstalaConsultasEnInicio();
