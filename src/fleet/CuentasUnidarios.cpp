#include "fleet/CuentasUnidarios.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/FallaDeLaBase.h"
#include "data/Utilidades.h"
#include "fleet/frmConfigCuentasSentencias.h"
#include "platform/vb/Conversions.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QLatin1String kSeparador(" | ");

// The list's entries, each trimmed, empty ones kept (their place matters when one is taken out).
QStringList entradas(const QString& lista) {
    QStringList r = lista.split(QLatin1Char('|'));
    for (QString& e : r) e = e.trimmed();
    return r;
}

}  // namespace

QString ClaveCuentasUnidarios() { return QStringLiteral("CUENTAS_UNIDARIOS_") + gDB().gDBName; }

QString ListaCuentasUnidarios() { return CfgAux(ClaveCuentasUnidarios(), QString()); }

QStringList CuentasDeLista(const QString& lista) {
    QStringList r;
    for (const QString& e : entradas(lista))
        if (!e.isEmpty()) r << e;
    return r;
}

QStringList CuentasGastoUnidarios() { return CuentasDeLista(ListaCuentasUnidarios()); }

QString AgregaCuentaALista(const QString& lista, const QString& codigo) {
    const QString texto = lista.trimmed(), nuevo = codigo.trimmed();
    if (texto.isEmpty()) return nuevo;
    if (nuevo.isEmpty()) return texto;
    // Whole entries: "422" is not listed because "422001" is.
    for (const QString& e : entradas(texto))
        if (e.compare(nuevo, Qt::CaseInsensitive) == 0) return texto;
    if (texto.endsWith(QLatin1Char('|'))) return texto + QLatin1Char(' ') + nuevo;
    return texto + kSeparador + nuevo;
}

QString QuitaCuentaDeLista(const QString& lista, const QString& codigo) {
    const QString buscado = codigo.trimmed();
    QStringList e = entradas(lista.trimmed());
    if (buscado.isEmpty()) return lista.trimmed();
    const qsizetype i = [&] {
        for (qsizetype k = 0; k < e.size(); ++k)
            if (e[k].compare(buscado, Qt::CaseInsensitive) == 0) return k;
        return qsizetype(-1);
    }();
    if (i < 0) return lista.trimmed();
    // An inner entry goes with the separator after it; the first and the last leave their separator behind, as
    // lists written by earlier versions show, and the readers skip the empty piece.
    if (i > 0 && i < e.size() - 1)
        e.removeAt(i);
    else
        e[i].clear();
    if (std::all_of(e.begin(), e.end(), [](const QString& x) { return x.isEmpty(); })) return QString();
    return e.join(kSeparador).trimmed();
}

bool CodigoCuentaValido(const QString& codigo) {
    static const QRegularExpression valido(QStringLiteral("^[0-9A-Za-z.]+$"));
    return valido.match(codigo.trimmed()).hasMatch();
}

bool VinculaCuentaCentro(const QString& codigo, const QString& centro) {
    if (codigo.trimmed().isEmpty() || centro.trimmed().isEmpty()) return false;
    if (gDB().ExisteEnTabla(QStringLiteral("MA_CUENTASCCOSTO"), QString(), QString(), nullptr, int32_t(8),
                            CondicionVinculoCuenta(codigo.trimmed(), centro.trimmed())))
        return false;
    gDB().EjecutaConsultaSQL(SentenciaAltaVinculoCuenta(codigo, centro, vb::CStr(vb::Variant(FechaServidor()))));
    // The statement runs silently: a failure of the database itself (a lock never had, the file gone) is raised
    // for the caller's box; any other refusal leaves the link unwritten.
    if (std::optional<vb::Error> falla = FallaDeLaBase(gDB().gCnn)) throw *falla;
    return gDB().gCnn.Errors().Count() == 0;
}
