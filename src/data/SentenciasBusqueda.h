#pragma once
// Statement texts of the existence and value lookups of DB_Dll (the exact blanks matter: other programs of the
// suite compare them in traces). Tipodato: 8 text, 7 date, 3/5/4 numeric, anything else written as given.
#include "platform/vb/Variant.h"

#include <QString>

// The kind code of a Tipodato compared as a value ("8" counts as 8); -1 when it holds no number.
int CodigoTipoDato(const vb::Variant& Tipodato);

QString SentenciaExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                               const vb::Variant& Tipodato, const QString& Condicion);
QString SentenciaExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                 const vb::Variant& Tipodato, const QString& Condicion);
QString SentenciaDatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                            const vb::Variant& Tipodato, const QString& Condicion, bool UsaTrim);
// Condicion nullptr, Empty or blank: none was passed.
QString SentenciaBuscaMaximo(const QString& QueTabla, const QString& QueCampo, const vb::Variant* Condicion);
QString SentenciaBuscaMinimo(const QString& QueTabla, const QString& QueCampo, const vb::Variant* Condicion);
QString SentenciaBuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QString& Condicion);
