/*
 * Looks a VAT condition up in TA_CONDIVA, either directly by its code or through the shared search
 * dialog. The direct path separates a missing row (nothing) from a row whose description is empty
 * (""), so a caller can warn about the first alone.
 */
#include "cash/CondicionIVA.h"

#include "data/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

std::optional<QString> DescripcionCondicionIVA(const QString& Codigo) {
    ado::Recordset rs;
    if (!gDB().ExisteEnTabla(QStringLiteral("TA_CONDIVA"), Codigo, QStringLiteral("CODIGO"), &rs, int32_t(8), QString(),
                             true))
        return std::nullopt;
    return suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("Descripcion")).Value());
}

QString ConsultaCondicionIVA() {
    Lib_ClsCons3& c = gConsulta();
    QString busqueda, where, codigo;
    std::shared_ptr<vb::Collection> cmps;
    // The column to return is named before the search opens, because ValorDevuelto is read right
    // after it returns.
    vb::runSteps({[&] { c.CampoDevuelto = QStringLiteral("Codigo"); },
                  [&] {
                      cmps = std::make_shared<vb::Collection>();
                      c.ConsultaSearch(QStringLiteral("TA_CONDIVA"), cmps, QString(), busqueda, where);
                  },
                  [&] { codigo = vb::Trim(vb::CStr(c.ValorDevuelto)); }},
                 vb::ignoreErrors);
    return codigo;
}
