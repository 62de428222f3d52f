/*
 * Finds the accounts that receipts and payment orders post to, and tells whether an account stands
 * for a given payment means. The predicates share two search shapes, porCodigo and porOpcional,
 * which differ in the code they try first; each looks up one row of ma_cuentas, copies its texts
 * to the caller and then tests its MedioDePago. CuentaIVADF stands apart: it reads one settings
 * row under the error protocol, while errors in the predicates go straight to the caller.
 */
#include "numbering/CuentasMedioPago.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/ScriptsDatos.h"
#include "numbering/Pasos.h"
#include "numbering/SentenciasNumeracion.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Strings.h"

#include <functional>

namespace {

// Trimmed, so a column holding only blanks counts as empty in the fallback tests.
QString columna(const ado::Recordset& rs, const char* nombre) {
    return vb::Trim(suite::gUtilTextos().ValorTexto(rs.Fields(QString::fromLatin1(nombre)).Value()));
}

bool buscaPor(const QString& campo, const QString& valor, ado::Recordset& rs) {
    return gDB().ExisteEnTabla(QStringLiteral("ma_cuentas"), valor, campo, &rs, int32_t(8), QString(), true);
}

// Compares the whole text with each code of the list, so "CHX" does not match "CH". Without
// recorta the stored blanks count: "DC " is then not "DC".
bool medio(const ado::Recordset& rs, const QString& lista, bool recorta = true) {
    QString m = suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("MedioDePago")).Value());
    if (recorta) m = vb::Trim(m);
    for (const QString& codigo : lista.split(QLatin1Char(',')))
        if (m.compare(codigo, Qt::CaseInsensitive) == 0) return true;
    return false;
}

enum class Busqueda { Codigo, Opcional, Efectivo };

// Shape of the cash, cheque and card predicates: by Codigo when given, else by the optional code.
bool porCodigo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo, Busqueda opcional,
               const QString& medios) {
    ado::Recordset rs;
    bool hallada = false;
    // Codigo counts as given as soon as it is not empty, and a failed search by it does not fall
    // back to the optional code.
    if (!Codigo.isEmpty()) {
        hallada = buscaPor(QStringLiteral("Codigo"), vb::Trim(Codigo), rs);
    } else if (!vb::Trim(CodigoOpcional).isEmpty()) {
        if (opcional == Busqueda::Efectivo) {
            // ExisteCuenta gets local variables, so the caller's optional code cannot change
            // through the call.
            QString codigo = vb::Trim(CodigoOpcional);
            bool porOpcional = true;
            hallada = ExisteCuenta(codigo, &rs, true, porOpcional);
        } else {
            hallada = buscaPor(QStringLiteral("CodigoOpcional"), vb::Trim(CodigoOpcional), rs);
        }
    }
    if (!hallada) return false;
    // Filled before the payment means is tested: a false result can still come with the
    // description of the account found.
    Descripcion = columna(rs, "Descripcion");
    return medio(rs, medios);
}

// Shape of the bank-cheque, DC and DB predicates: by the optional code when given, else by Codigo.
bool porOpcional(const QString& CodigoOpcional, QString& Codigo, QString& Descripcion, bool codigoEnBlancoFalla,
                 const std::function<bool(const ado::Recordset&, bool)>& cumple) {
    ado::Recordset rs;
    bool hallada = false;
    bool porOpcional = false;
    if (!CodigoOpcional.isEmpty()) {
        hallada = buscaPor(QStringLiteral("CodigoOpcional"), vb::Trim(CodigoOpcional), rs);
        porOpcional = true;
    } else {
        // With codigoEnBlancoFalla a blank code ends here, without a query and with the caller's
        // texts untouched.
        if (codigoEnBlancoFalla && vb::Trim(Codigo).isEmpty()) return false;
        hallada = buscaPor(QStringLiteral("Codigo"), vb::Trim(Codigo), rs);
    }
    if (!hallada) return false;
    Descripcion = columna(rs, "Descripcion");
    // The stored code replaces the one passed, so a caller who searched by optional code goes on
    // with the account's real code.
    Codigo = columna(rs, "Codigo");
    return cumple(rs, porOpcional);
}

}  // namespace

void CuentaIVADF(QString& CtaRetIVA, QString& CtaRetIIBB, QString& CtaRetGanancias, QString& CtaDescuento,
                 bool EsCobranza) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    const QString claveDescuento =
        EsCobranza ? QStringLiteral("CuentaDesCuentosOtorgados") : QStringLiteral("CuentaDesCuentosObtenidos");
    // The column of the operation wins and the shared one fills in for a blank: with CB_RETIVA
    // blank and CFI_RETPERC "1105" a receipt gets "1105". A null compartida means there is no
    // shared column.
    const auto conRespaldo = [&](const char* propia, const char* compartida) {
        const QString valor = columna(rs, propia);
        return valor.isEmpty() && compartida ? columna(rs, compartida) : valor;
    };
    // The close is a step of its own, so it also follows the early return taken when the table has
    // no row.
    EjecutaPasos({[&] { db.AbrirRecordset(SentenciaCuentasIVA(), rs); },
                  [&] {
                      if (rs.Eof()) {
                          CtaRetIVA.clear();
                          CtaRetIIBB.clear();
                          CtaRetGanancias.clear();
                          // Receipts keep their own discount account without a row too.
                          CtaDescuento = Cfg(claveDescuento);
                          return;
                      }
                      CtaRetIVA = conRespaldo(EsCobranza ? "CB_RETIVA" : "PG_RETIVA", "CFI_RETPERC");
                      CtaRetGanancias = conRespaldo(EsCobranza ? "CB_RETGAN" : "PG_RETGAN", "CFI_RETIGAN");
                      CtaRetIIBB = conRespaldo(EsCobranza ? "CB_RETIB" : "PG_RETIB", "CFI_RETIBTOS");
                      CtaDescuento = conRespaldo(EsCobranza ? "CB_DESCUENTO" : "PG_DESCUENTO", nullptr);
                      // The discount has no shared column; its second source is the setting for
                      // receipts or for payments chosen above.
                      if (CtaDescuento.isEmpty()) CtaDescuento = Cfg(claveDescuento);
                  },
                  [&] { db.CierraRecordset(rs); }},
                 QStringLiteral("CuentaIVADF"));
}

bool EsCuentaEfectivo(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo) {
    // Cleared first, so a failed search leaves no earlier description. The predicates built on
    // porOpcional leave the text as it was instead.
    Descripcion.clear();
    return porCodigo(CodigoOpcional, Descripcion, Codigo, Busqueda::Efectivo, QStringLiteral("EF,RI,RG,RB,RO"));
}

bool EsCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo) {
    return porCodigo(CodigoOpcional, Descripcion, Codigo, Busqueda::Opcional, QStringLiteral("CH"));
}

bool EsCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo) {
    return porCodigo(CodigoOpcional, Descripcion, Codigo, Busqueda::Opcional, QStringLiteral("TJ"));
}

bool EsCuentaBancoCheque(const QString& CodigoOpcional, QString& Codigo, const QString&, QString& Descripcion) {
    return porOpcional(CodigoOpcional, Codigo, Descripcion, true, [](const ado::Recordset& rs, bool) {
        // Both conditions must hold: an account with means CH whose TipoVista is not BC is
        // refused.
        return columna(rs, "TipoVista").compare(QLatin1String("BC"), Qt::CaseInsensitive) == 0 &&
               medio(rs, QStringLiteral("CH"));
    });
}

bool EsCuentaMedioDC(const QString& CodigoOpcional, QString& Codigo, const QString&, QString& Descripcion) {
    return porOpcional(CodigoOpcional, Codigo, Descripcion, false, [](const ado::Recordset& rs, bool opcional) {
        // The means is trimmed only when the account was found by Codigo; found by optional code,
        // the stored text must equal DC without extra blanks. EsCuentaMedioDB follows the same
        // rule.
        return medio(rs, QStringLiteral("DC"), !opcional);
    });
}

bool EsCuentaMedioDB(const QString& CodigoOpcional, QString& Codigo, const QString&, QString& Descripcion) {
    return porOpcional(CodigoOpcional, Codigo, Descripcion, true, [](const ado::Recordset& rs, bool opcional) {
        return medio(rs, QStringLiteral("DB"), !opcional);
    });
}
