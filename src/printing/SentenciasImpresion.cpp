#include "printing/SentenciasImpresion.h"

#include "printing/ComunImpresion.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Strings.h"

#include <QRegularExpression>

namespace {

QString lit(const QString& s) { return suite::LiteralTexto(s); }

}  // namespace

int EnteroInicial(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("^\\s*([-+]?\\d+)"));
    const auto m = numero.match(texto);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const long long v = m.captured(1).toLongLong(&ok);
    if (!ok || v > INT32_MAX || v < INT32_MIN) return 0;
    return int(v);
}

QString NumeroConSigno(const QString& texto) {
    const int n = EnteroInicial(texto);
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QString FiltroComprobantes(const QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                           const QString& LetraDesde, const QString& IdComplementoDesde,
                           const QString& SucursalHasta, const QString& NumeroHasta, const QString& LetraHasta,
                           const QString& IdComplementoHasta, const QList<int>& ListaIds,
                           const QStringList& ListaIdComprobantes, bool Todo) {
    if (!ListaIdComprobantes.isEmpty()) {
        QStringList ids;
        for (const QString& id : ListaIdComprobantes) ids << lit(vb::Left(id.trimmed(), 13));
        return QStringLiteral(" WHERE TC = ") + lit(TC4(TC)) + QStringLiteral(" AND IdComprobante IN ( ") +
               ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (!ListaIds.isEmpty()) {
        QStringList ids;
        for (int id : ListaIds) ids << QString::number(id);
        if (Todo) return QStringLiteral(" WHERE ID IN(") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
        return QStringLiteral(" WHERE TC = ") + lit(TC4(TC)) + QStringLiteral(" AND ID IN(") +
               ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    const QString D = vb::Trim(SucursalDesde + NumeroDesde + LetraDesde);
    const QString H = vb::Trim(SucursalHasta + NumeroHasta + LetraHasta);
    QString hasta;
    if (H.isEmpty() && !D.isEmpty())
        hasta = QStringLiteral(" AND (IDCOMPROBANTE <= ") + lit(D) + QStringLiteral(" AND IDCOMPLEMENTO <= ") +
                NumeroConSigno(IdComplementoDesde) + QStringLiteral(") ");
    else if (!H.isEmpty())
        hasta = QStringLiteral(" AND IDCOMPROBANTE <= ") + lit(H) + QStringLiteral(" AND IDCOMPLEMENTO <= ") +
                NumeroConSigno(IdComplementoHasta);
    return QStringLiteral(" WHERE TC = ") + lit(TC4(TC)) + QStringLiteral(" AND (IDCOMPROBANTE >= ") + lit(D) +
           QStringLiteral(" AND IDCOMPLEMENTO >= ") + QString::number(EnteroInicial(IdComplementoDesde)) +
           QStringLiteral(") ") + hasta;
}

QString SentenciaComprobantes(const QString& filtro) { return QStringLiteral("SELECT * FROM V_MV_CPTE ") + filtro; }

QString SentenciaTipoDeId(int id) {
    return QStringLiteral("SELECT TOP 1 TC FROM V_MV_CPTE with(nolock) WHERE ID = ") + QString::number(id);
}

QString SentenciaBorraEstacion(const QString& clave) {
    return QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = ") + lit(clave.trimmed()) + QLatin1Char(' ');
}

QString WhereComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                         int IdComplemento) {
    return QStringLiteral(" WHERE TC = ") + lit(TC4(TC)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
           lit(Sucursal + Numero + Letra) + QStringLiteral(" AND IDCOMPLEMENTO = ") + QString::number(IdComplemento);
}

QString SentenciaReporte(const QString& clave) {
    return QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ") + lit(vb::Trim(clave));
}

QString SentenciaReportesPagos() {
    return QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' ");
}

QString SentenciaElectronico(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC=") + lit(TC4(TC)) +
           QStringLiteral(" AND IDCOMPROBANTE=") + lit(vb::Trim(IdComprobante));
}

QString SentenciaUnidadNegocio(const QString& codigo) {
    return QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO=") +
           lit(vb::Right(QString(4, QLatin1Char(' ')) + vb::Trim(codigo), 4));
}

QString SentenciaUnidadPorPDV(const QString& pdv) {
    return QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=") + lit(vb::Trim(pdv));
}

QString SentenciaUnidadDeComprobante(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = ") + lit(TC4(TC)) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + lit(IdComprobante);
}

QString SentenciaSistemaTipo(const QString& TC) {
    return QStringLiteral("SELECT TOP 1 SISTEMA FROM V_TA_CPTE with(nolock) WHERE CODIGO = ") + lit(TC4(TC));
}

QString SentenciaConfigImpresora(const QString& TC, const QString& Letra, const QString& Usuario, bool General) {
    const QString base = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ") +
                         lit(TC4(TC)) + QStringLiteral(" AND LETRA = ") + lit(Letra);
    if (General) return base + QStringLiteral(" AND USUARIO IS NULL");
    return base + QStringLiteral(" AND USUARIO = ") + lit(Usuario);
}

QString SentenciaExisteTipo(const QString& TC, const QString& Sistema) {
    return QStringLiteral("SELECT TOP 1 * FROM V_TA_CPTE with(nolock) WHERE CODIGO=") + lit(TC4(TC)) +
           QStringLiteral(" AND SISTEMA=") + lit(Sistema);
}

QString SentenciaDescripcionCondIva(const QString& codigo) {
    return QStringLiteral("SELECT TOP 1 DESCRIPCION FROM TA_CONDIVA with(nolock) WHERE Codigo = ") +
           lit(vb::Trim(codigo));
}

QString SentenciaAsientosComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                     const QString& Letra, const QString& fecha) {
    QString s = QStringLiteral("SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM "
                               "@ADMIN_MV_ASIENTOS with(nolock) WHERE TC=") +
                lit(TC4(TC)) + QStringLiteral(" AND SUCURSAL=") + lit(Sucursal) + QStringLiteral(" AND NUMERO=") +
                lit(Numero) + QStringLiteral(" AND LETRA=") + lit(Letra);
    if (!fecha.isEmpty()) s += QStringLiteral(" AND FECHA=") + fecha;
    return s + QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO");
}

QString SentenciaAplicacion(const QString& TipoRecibo, const QString& Sucursal, const QString& Numero,
                            const QString& Letra) {
    return QStringLiteral("select * from mv_aplicacion where (tc = ") + lit(TC4(TipoRecibo)) +
           QStringLiteral(" ) and sucursal_origen = ") + lit(Sucursal) + QStringLiteral(" and numero_origen = ") +
           lit(Numero) + QStringLiteral(" and letra_origen = ") + lit(Letra) + QStringLiteral(" ORDER BY ID");
}

QString SentenciaLineasRecibo(const QString& TipoRecibo, const QString& Sucursal, const QString& Numero,
                              const QString& Letra) {
    return QStringLiteral("Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER "
                          "JOIN ma_cuentas on cuenta = codigo where tc = ") +
           lit(TC4(TipoRecibo)) + QStringLiteral(" and sucursal = ") + lit(Sucursal) +
           QStringLiteral(" and numero = ") + lit(Numero) + QStringLiteral(" and letra = ") + lit(Letra) +
           QStringLiteral("  and not MedioDePago is null ORDER BY mv_asientos.ID");
}
