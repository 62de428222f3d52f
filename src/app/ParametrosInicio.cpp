/*
 * Reads and writes the start-up parameter text. LeeParametrosInicio calls LeeClaveParametro once
 * per key and then settles the logged-in user; the four writers build strings that this reader can
 * take apart again. Keys are found by plain text search, so one that begins another must come
 * earlier in the string: the writers put "@usuario" ahead of "@UsuarioLogeado".
 */
#include "app/ParametrosInicio.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <functional>

std::optional<QString> LeeClaveParametro(const QString& Parametros, const QString& Clave) {
    const int p = vb::InStr(1, Parametros, Clave, vb::vbTextCompare);
    if (p == 0) return std::nullopt;
    const int q = vb::InStr(p, Parametros, QStringLiteral(";"));
    // In " ; @server=SRV01;" the key starts at 4 and the next ";" is at 17, so n = 17 - 7 - 4 = 6
    // and the piece is "=SRV01". Without a ";" q is 0 and n turns negative.
    int n = q - vb::Len(Clave) - p;
    if (n < 0 && Clave.compare(QLatin1String("@ParametroAdicional"), Qt::CaseInsensitive) == 0) n = vb::Len(Clave);
    if (n < 0) vb::raise(vb::err::InvalidProcedureCall);
    QString valor = vb::Mid(Parametros, p + vb::Len(Clave), n);
    return vb::Trim(valor.remove(QLatin1Char('=')));
}

ParametrosInicio LeeParametrosInicio(const QString& Parametros, int* fallidas) {
    ParametrosInicio r;
    std::optional<QString> logeado;
    // On error 5 guarda is not called, so the field keeps its initial value: "1" for Caja, absent
    // for Password. Other errors pass to the caller. The counter is added to, not reset.
    const auto lee = [&](const char* clave, const std::function<void(const std::optional<QString>&)>& guarda) {
        try {
            guarda(LeeClaveParametro(Parametros, QLatin1String(clave)));
        } catch (const vb::Error& e) {
            if (e.number != vb::err::InvalidProcedureCall) throw;
            if (fallidas) ++*fallidas;
        }
    };
    lee("@ParametroAdicional", [&](const auto& v) { r.ParametroAdicional = v.value_or(QString()); });
    lee("@Server", [&](const auto& v) { r.Servidor = v.value_or(QString()); });
    lee("@DbName", [&](const auto& v) { r.DbName = v.value_or(QString()); });
    lee("@Usuario", [&](const auto& v) { r.Usuario = v.value_or(QString()); });
    lee("@UsuarioLogeado", [&](const auto& v) { logeado = v; });
    lee("@Password", [&](const auto& v) { r.Password = v; });
    // The "1" is for a missing key only; "@Caja=;" gives an empty cash box.
    lee("@Caja", [&](const auto& v) { r.Caja = v ? *v : QStringLiteral("1"); });
    r.UsuarioLogeado = logeado && !vb::Trim(*logeado).isEmpty() ? *logeado : vb::Trim(r.Usuario);
    return r;
}

QString ParametrosLanzador(const QString& Servidor, const QString& DbName, const QString& UsuarioLogeado,
                           const QString& PasswordUsuario, const QString& ParametroAdicional, const QString& Caja) {
    return QStringLiteral(" ; @server=") + Servidor + QStringLiteral("; @dbname=") + DbName +
           QStringLiteral("; @usuario=") + UsuarioLogeado + QStringLiteral("; @Password=") + PasswordUsuario +
           QStringLiteral("; @ParametroAdicional=") + ParametroAdicional +
           QStringLiteral("; dors@ ; @UsuarioLogeado = ") + UsuarioLogeado + QStringLiteral("; @Caja=") + Caja +
           QStringLiteral(";");
}

QString ParametrosConfiguradorGrilla(const QString& Servidor, const QString& DbName, const QString& UsuarioLogin,
                                     const QString& PasswordLogin, const QString& UsuarioLogeado, const QString& Caja) {
    return QStringLiteral(" ; @server=") + Servidor + QStringLiteral("; @dbname=") + DbName +
           QStringLiteral("; @usuario=") + UsuarioLogin + QStringLiteral("; @Password=") + PasswordLogin +
           QStringLiteral("; @ParametroAdicional=UNIDARIOS; dors@ ; @UsuarioLogeado = ") + UsuarioLogeado +
           QStringLiteral("; @Caja=") + Caja + QStringLiteral(";");
}

// Read back, the empty "@UsuarioLogeado" falls back to Usuario, and Password comes out present but
// empty, not absent.
QString ParametrosAccesoDirecto(const QString& Servidor, const QString& DbName, const QString& Usuario) {
    return QStringLiteral(" ; @server=") + Servidor + QStringLiteral("; @dbname=") + DbName +
           QStringLiteral("; @usuario=") + Usuario +
           QStringLiteral("; @Password=; @ParametroAdicional=; dors@ ; @UsuarioLogeado = ; @Caja=;");
}

// "@UsuarioLogeado" is left out, so the reader takes the user from "@usuario". The blanks after
// "=" vanish in its trim.
QString ParametrosDesdeIni(const QString& Servidor, const QString& DbName, const QString& Usuario,
                           const QString& Password) {
    return QStringLiteral("@server=") + Servidor + QStringLiteral("; @dbname= ") + DbName +
           QStringLiteral("; @usuario= ") + Usuario + QStringLiteral("; @Password= ") + Password +
           QStringLiteral("; @ParametroAdicional=; @Caja=1;dors@");
}
