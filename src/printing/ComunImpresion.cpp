/*
 * Gives the printing code one way to build workstation keys, compare voucher types and write
 * formula values.
 */
#include "printing/ComunImpresion.h"

#include "data/Globales.h"
#include "numbering/Comprobantes.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Strings.h"

// The cut follows the upper-casing, so the limit holds for the final text.
QString NormalizaClaveEstacion(const QString& clave) { return vb::Left(vb::UCase(clave), 50); }

QString ClaveEstacion() {
    const QString clave = gGlobales().gSeccionEstacion;
    // A key of blanks counts as missing and is rebuilt: machine pc1 and user ventas give
    // PC1|VENTAS.
    if (!clave.trimmed().isEmpty()) return NormalizaClaveEstacion(clave);
    const suite::InfoSistema& info = suite::gInfoSistema();
    return NormalizaClaveEstacion(info.NombreMaquina() + QLatin1Char('|') + info.UsuarioSistema());
}

bool MismoTC(const QString& a, const QString& b) {
    return vb::Trim(a).compare(vb::Trim(b), Qt::CaseInsensitive) == 0;
}

QString TC4(const QString& TC) { return TCAlmacenado(TC); }

QString TextoFormula(const QString& valor) { return suite::TextoLiteral(valor); }
