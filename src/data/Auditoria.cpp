#include "data/Auditoria.h"

#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Globales.h"
#include "data/ListaCampos.h"
#include "data/Utilidades.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/ErrorLog.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace {

// The literal of JustificaIzquierda(valor, ancho): the column's whole width, trailing blanks kept, in one piece.
QString textoAncho(const QString& valor, int ancho) {
    const QStringView cuerpo = QStringView(valor).left(ancho);
    if (ancho <= 0 || cuerpo.contains(u'\''))
        return suite::LiteralTexto(suite::gUtilTextos().JustificaIzquierda(valor, ancho));
    QString s;
    s.reserve(ancho + 2);
    s += u'\'';
    s += cuerpo;
    s.resize(1 + ancho, u' ');
    s += u'\'';
    return s;
}

// FECHAHORA: the server's date and time to the second, as FechaServidor reads it. A server that speaks T-SQL (the
// embedded engine, SQL Server) takes it inside the INSERT, which spares the row a query of its own; any other reads
// it first, with FechaServidor's fallbacks.
QString fechaHoraServidor() {
    // Whether the server speaks T-SQL rests on the connection string alone: read once for each string, not at
    // every row.
    thread_local QString cadena;
    thread_local bool tsql = false;
    const QString actual = gDB().gCnn.ConnectionString();
    if (cadena.isNull() || actual != cadena) {
        const ado::ConnectionTarget::Kind tipo = ado::resolveConnectionString(actual).kind;
        tsql = tipo == ado::ConnectionTarget::Embedded || tipo == ado::ConnectionTarget::SqlServer;
        cadena = actual.isNull() ? QStringLiteral("") : actual;
    }
    if (tsql) return QStringLiteral("CONVERT(datetime, CONVERT(varchar(19), GETDATE(), 126), 126)");
    return suite::LiteralFecha(FechaServidor());
}

}  // namespace

void RegistrarAccionComprobante(const QString& TC, const QString& IdComprobante, QString& IdComplemento, bool EsAlta,
                                bool EsModificacion, bool, const QString& Texto, const QString& Cuenta, bool EsError) {
    const suite::UtilTextos& util = suite::gUtilTextos();
    QList<CampoValor>& pares = gCamposValores();
    QString sentencia = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
    vb::runSteps(
        {[&] {
             if (IdComplemento.isEmpty()) IdComplemento = QStringLiteral("0");
         },
         [&] { pares = QList<CampoValor>(11); },
         [&] { pares[0] = {QStringLiteral("TC"), suite::LiteralTexto(util.FormatoCodigo(TC, 4))}; },
         [&] { pares[1] = {QStringLiteral("IdComprobante"), suite::LiteralTexto(IdComprobante)}; },
         [&] { pares[2] = {QStringLiteral("IdComplemento"), vb::CStr(gDB().SQLValue(IdComplemento, QStringLiteral("@")))}; },
         [&] {
             const char* accion = EsError ? "ER" : EsAlta ? "A" : EsModificacion ? "M" : "B";
             pares[3] = {QStringLiteral("Tipo_accion"), suite::LiteralTexto(QString::fromLatin1(accion))};
         },
         [&] { pares[4] = {QStringLiteral("FECHAHORA"), fechaHoraServidor()}; },
         [&] { pares[5] = {QStringLiteral("Usuario"), suite::LiteralTexto(gGlobales().gUsuarioLogeado)}; },
         [&] { pares[6] = {QStringLiteral("PC"), suite::LiteralTexto(suite::gInfoSistema().NombreMaquina())}; },
         // Cut to the column's width; the blanks a padding would add are trimmed again at once.
         [&] { pares[7] = {QStringLiteral("SYSTEMUSER"), suite::LiteralTexto(vb::Trim(Texto.left(255)))}; },
         [&] {
             const QString proceso = vb::Trim(NombrePrograma()) + QLatin1Char(' ') + gGlobales().gParametroAdicional;
             pares[8] = {QStringLiteral("Proceso"), textoAncho(proceso, 255)};
         },
         [&] { pares[9] = {QStringLiteral("ProcesoLote"), QStringLiteral("''")}; },
         [&] { pares[10] = {QStringLiteral("Cuenta"), suite::LiteralTexto(vb::Trim(vb::Trim(Cuenta).left(15)))}; },
         [&] { ArmaValoresInsert(sentencia, pares, true); },
         [&] { gDB().EjecutaConsultaSQL(sentencia); }},
        vb::ignoreErrors);
}

void RegistrarAccionComprobante(const QString& TC, const QString& IdComprobante, const QString& IdComplemento,
                                bool EsAlta, bool EsModificacion, bool sexto, const QString& Texto,
                                const QString& Cuenta, bool EsError) {
    QString complemento = IdComplemento;
    RegistrarAccionComprobante(TC, IdComprobante, complemento, EsAlta, EsModificacion, sexto, Texto, Cuenta, EsError);
}

void RegistrarError(const QString& Sql, QString& Proceso, int32_t ErrorNumber, const QString& Descripcion) {
    ado::Recordset rs;
    const auto campo = [&rs](const char* nombre, const vb::Variant& valor) {
        return [&rs, nombre, valor] { rs.Fields(QString::fromLatin1(nombre)).setValue(valor); };
    };
    vb::runSteps({[&] {
                      if (Proceso.isEmpty()) Proceso = NombrePrograma();
                  },
                  [&] {
                      QString sql = QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) ");
                      gDB().AbrirRecordset(sql, rs, nullptr, 2, 3, -1, true);
                  },
                  [&] { rs.AddNew(); },
                  [&] { rs.Fields(QStringLiteral("Proceso")).setValue(Proceso); },
                  // A date value, not the "dd/mm/yy hh:mm" text, so no server can read it in another order.
                  campo("fecha", vb::Now()),
                  campo("Error", ErrorNumber),
                  // Passwords written by the failed statement stay out of the table.
                  campo("Descripcion", suite::gUtilTextos().JustificaIzquierda(suite::OcultaClaves(Descripcion), 250)),
                  campo("sql", suite::OcultaClaves(Sql)),
                  campo("PC", suite::gInfoSistema().NombreMaquina()),
                  campo("Usuario", gGlobales().gUsuarioLogeado),
                  [&] { rs.Update(); },
                  [&] { gDB().CierraRecordset(rs); }},
                 vb::ignoreErrors);
}
