/*
 * Turns the ticks of the column chooser into column lists for the grid's SELECT and keeps them as
 * a row of TA_CONFIG_FORM. For the chooser, EntradasChooser lists the columns, ArmarEleccion
 * writes down what was ticked, Sondear asks the server for names and types, and ArmarCamposSel
 * makes the final lists from the answer. The paging key is the last item of a choice, and several
 * functions rely on that place. For the saved row, `clave` builds the key for reading and writing
 * alike, ValorGuardado and CamposDeValor convert the value each way, and GrabaCampos and
 * LeerCampos run the statements through gDB.
 */
#include "widgets/ColumnasUsuario.h"

#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/ado/Recordset.h"
#include "platform/ado/Transaction.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/App.h"
#include "platform/vb/Error.h"
#include "widgets/QmDbGridASentencias.h"

#include <QRegularExpression>

namespace grid {

namespace {

QString sinCorchetes(QString s) { return s.remove(QLatin1Char('[')).remove(QLatin1Char(']')); }

QString antesDe(const QString& s, QChar c) {
    const int p = s.indexOf(c);
    return p < 0 ? s : s.left(p);
}
// Empty when the separator is missing, which is what ends the loops that eat a list item by item.
QString despuesDe(const QString& s, QChar c) {
    const int p = s.indexOf(c);
    return p < 0 ? QString() : s.mid(p + 1);
}

QString justifica(const QString& s, int ancho) { return suite::gUtilTextos().JustificaIzquierda(s, ancho); }

const QString kPropiedad = QStringLiteral("CamposSel");

QString donde(const ClaveColumnas& k) {
    // A row of one view is told by its property; a grid of one view reads the row as it always did.
    const bool deVista = k.propiedad.trimmed().compare(kPropiedad, Qt::CaseInsensitive) != 0;
    return QStringLiteral(" WHERE FORMULARIO = ") + suite::LiteralTexto(k.formulario) +
           QStringLiteral(" AND USUARIO= ") + suite::LiteralTexto(k.usuario) + QStringLiteral(" and Nombre = ") +
           suite::LiteralTexto(k.nombre) +
           (deVista ? QStringLiteral(" and PROPIEDAD = ") + suite::LiteralTexto(k.propiedad) : QString());
}

ClaveColumnas clave(const QString& formulario, const QString& usuario, const QString& anfitrion = QString(),
                    const QString& vista = QString()) {
    // Host "frmA.Grid" and view "Clientes" give "@QMDBGRID|frmA.Grid" and "CamposSel|Clientes".
    // The width applies to the joined text, so two long names that differ only past it share a
    // key.
    const QString nombre =
        QStringLiteral("@QMDBGRID") + (anfitrion.isEmpty() ? QString() : QLatin1Char('|') + anfitrion);
    const QString propiedad = kPropiedad + (vista.trimmed().isEmpty() ? QString() : QLatin1Char('|') + vista.trimmed());
    return {justifica(formulario, 100), justifica(usuario, 50), justifica(nombre, 50), justifica(propiedad, 50)};
}

// The entries of a choice, trimmed.
QStringList entradasEleccion(const QString& camposSel) {
    QStringList r;
    for (const QString& parte : PartesDeLista(camposSel))
        if (!parte.trimmed().isEmpty()) r << parte.trimmed();
    return r;
}

// The column an entry shows: its alias ("... as [name]"), its bracketed name, or the bare word.
QString nombreEntrada(const QString& entrada) {
    // The last bracket pair holds the shown name: "CONVERT(NVARCHAR,[Fecha],103) AS [Alta]" gives
    // "Alta".
    const qsizetype cierre = entrada.lastIndexOf(QLatin1Char(']'));
    if (cierre < 0) return entrada.trimmed();
    const qsizetype apertura = entrada.lastIndexOf(QLatin1Char('['), cierre);
    return entrada.mid(apertura + 1, cierre - apertura - 1).trimmed();
}

// The saved value of one key; nullopt when there is no row, "" when the read failed.
std::optional<QString> leer(const ClaveColumnas& k) {
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaLeerColumnas(k), rs);
    // State 0 is a closed recordset. The empty text, unlike nullopt, keeps LeerCampos from going
    // on to the shared row.
    if (rs.State() == 0) return QString();
    std::optional<QString> valor;
    if (!rs.Bof() && !rs.Eof())
        valor = CamposDeValor(suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("VALOR")).Value()));
    gDB().CierraRecordset(rs);
    return valor;
}

}  // namespace

QString CamposChooser(const QString& nombresCampos) {
    QString s = nombresCampos;
    // The comma with a blank goes first; the other way round, names after the first would start
    // with that blank. "[A], [B]" gives "[A]|[B]|".
    s.replace(QStringLiteral(", "), QStringLiteral("|")).replace(QLatin1Char(','), QLatin1Char('|'));
    return s + QLatin1Char('|');
}

QList<EntradaColumna> EntradasChooser(const QString& camposSel, const QString& ordinalSel, const QString& campos,
                                      const QString& clave) {
    QList<EntradaColumna> lista;
    QString o = ordinalSel, c = camposSel;
    if (!c.trimmed().isEmpty()) {
        // The number of ordinals sets the turns; their values are not used. With `camposSel` "[B],
        // [A], Id" and `ordinalSel` "1|0|", two turns list B and A ticked and leave the key " Id"
        // in `c`. With `campos` "[A]|[B]|[C]|Id|", the next loop then passes over [A] and [B],
        // adds C and Id unticked, and the last loop takes Id out again.
        while (!o.trimmed().isEmpty()) {
            lista.append({sinCorchetes(antesDe(c, QLatin1Char(','))).trimmed(), true});
            o = despuesDe(o, QLatin1Char('|'));
            c = despuesDe(c, QLatin1Char(','));
        }
    }
    QString resto = campos;
    while (!resto.trimmed().isEmpty()) {
        const QString e = antesDe(resto, QLatin1Char('|'));
        if (c.trimmed().compare(e.trimmed(), Qt::CaseInsensitive) == 0 || !camposSel.contains(e, Qt::CaseInsensitive))
            lista.append({sinCorchetes(e), false});
        resto = despuesDe(resto, QLatin1Char('|'));
    }
    for (qsizetype i = lista.size() - 1; i >= 0; --i)
        if (lista[i].nombre.trimmed().compare(sinCorchetes(clave).trimmed(), Qt::CaseInsensitive) == 0) {
            lista.removeAt(i);
            break;
        }
    return lista;
}

int MoverEntrada(QList<EntradaColumna>& entradas, int i, int paso) {
    const int j = i + paso;
    if (i < 0 || i >= entradas.size() || j < 0 || j >= entradas.size()) return i;
    entradas.move(i, j);
    return j;
}

Eleccion ArmarEleccion(const QList<EntradaColumna>& entradas, const QString& primaryKey, const QString& camposOrden) {
    Eleccion e{QString(), QString(), camposOrden};
    auto agrega = [](QString& lista, const QString& nombre) {
        lista += (lista.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + nombre + QLatin1Char(']');
    };
    // The ordinals are places in the list as shown, not in the table. With B ticked, A not, C
    // ticked, key Id and an empty `camposOrden`, the results are "[B], [C], [Id]", "0|2|" and
    // "[B], [A], [C], [Id]".
    for (int i = 0; i < entradas.size(); ++i) {
        if (entradas[i].marcada) {
            agrega(e.gCamposSel, entradas[i].nombre);
            e.gOrdinalSel += (e.gOrdinalSel.isEmpty() ? QString() : QStringLiteral("|")) + QString::number(i);
        }
        agrega(e.gCamposOrden, entradas[i].nombre);
    }
    // The key alone is no choice: added without a tick, it would make an empty selection look like
    // a chosen one.
    if (!e.gCamposSel.trimmed().isEmpty()) agrega(e.gCamposSel, primaryKey);
    agrega(e.gCamposOrden, primaryKey);
    if (!e.gOrdinalSel.isEmpty()) e.gOrdinalSel += QLatin1Char('|');
    return e;
}

QString SentenciaSondeo(const QString& camposSelEquivalentes, const QString& tabla) {
    // Nothing ticked is no choice: there is nothing to learn.
    if (camposSelEquivalentes.trimmed().isEmpty()) return QString();
    return QStringLiteral("SELECT TOP 1 ") + camposSelEquivalentes + QStringLiteral(" FROM ") + tabla;
}

std::optional<QList<CampoSondeo>> Sondear(const QString& sentencia) {
    // An empty list means no choice and leads ArmarCamposSel to two empty texts; nullopt is kept
    // for a failed read.
    if (sentencia.isEmpty()) return QList<CampoSondeo>{};
    try {
        ado::Recordset rs;
        gDB().AbrirRecordset(sentencia, rs);
        if (rs.State() == 0) return std::nullopt;
        QList<CampoSondeo> campos;
        const ado::Fields f = rs.Fields();
        for (int i = 0; i < f.Count(); ++i) campos.append({f.Item(i).Name(), f.Item(i).Type()});
        gDB().CierraRecordset(rs);
        return campos;
    } catch (const vb::Error&) {
        return std::nullopt;
    }
}

CamposElegidos ArmarCamposSel(const QList<CampoSondeo>& campos, const QString& clave, int formatDate) {
    CamposElegidos r;
    if (campos.isEmpty()) return r;
    // Stops before the last field, the key that ArmarEleccion put there; it is added below from
    // `clave` instead.
    for (int i = 0; i + 1 < campos.size(); ++i) {
        const QString& nm = campos[i].nombre;
        // A date is turned into text by the server, under its own name so that the heading stays.
        // Fields Nombre (text), Fecha (135) and Id with key "Id" and format 103 give `camposSel`
        // "[Nombre], CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], Id" and `nombresSel`
        // "[Nombre],[Fecha], Id".
        if (campos[i].tipo == 135) {
            r.nombresSel +=
                (r.nombresSel.isEmpty() ? QStringLiteral("[") : QStringLiteral(",[")) + nm + QLatin1Char(']');
            r.camposSel += (r.camposSel.isEmpty() ? QStringLiteral(" CONVERT(NVARCHAR,[")
                                                  : QStringLiteral(", CONVERT(NVARCHAR,[")) +
                           nm + QStringLiteral("],") + QString::number(formatDate) + QStringLiteral(") AS [") + nm +
                           QLatin1Char(']');
        } else {
            r.nombresSel +=
                (r.nombresSel.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + nm + QLatin1Char(']');
            r.camposSel +=
                (r.camposSel.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + nm + QLatin1Char(']');
        }
    }
    r.camposSel += (r.camposSel.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    r.nombresSel += (r.nombresSel.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    return r;
}

QString SinClave(const QString& comando) {
    // The value ends at the next ";" or at the end of the text: "@Password=abc;@Base=x" becomes
    // "@Password=;@Base=x". A changed password therefore still finds the same saved row.
    static const QRegularExpression clave(QStringLiteral("(@Password=)[^;]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString s = comando;
    return s.replace(clave, QStringLiteral("\\1"));
}

ClaveColumnas ClavePropia(const QString& usuario, const QString& maquina, const QString& anfitrion,
                          const QString& vista) {
    // User "ana" on "PC1" gives "ana|PC1". Both are trimmed before the join, since trailing blanks
    // of the user could push the workstation out of the 50 characters.
    return clave(vb::App::EXEName() + SinClave(vb::App::Command()),
                 usuario.trimmed() + QLatin1Char('|') + maquina.trimmed(), anfitrion, vista);
}

ClaveColumnas ClavePropia(const QString& anfitrion) { return ClavePropiaDeVista(anfitrion, QString()); }

ClaveColumnas ClavePropiaDeVista(const QString& anfitrion, const QString& vista) {
    return ClavePropia(gGlobales().gUsuarioLogeado, suite::gInfoSistema().NombreMaquina(), anfitrion, vista);
}

QString EleccionEnVista(const QString& camposSel, const QStringList& columnas, const QString& clave) {
    QStringList quedan;
    bool otra = false;
    for (const QString& e : entradasEleccion(camposSel)) {
        const QString n = nombreEntrada(e);
        // The key stays but does not count as a choice by itself: "[A], [B], [Id]" gives "[A],
        // [Id]" over columns A and C, and an empty text over C alone.
        if (n.compare(sinCorchetes(clave).trimmed(), Qt::CaseInsensitive) == 0) {
            quedan << e;
            continue;
        }
        if (!columnas.contains(n, Qt::CaseInsensitive)) continue;
        quedan << e;
        otra = true;
    }
    if (!otra) return QString();
    // A choice the list has whole stays as it was saved.
    return quedan.size() == entradasEleccion(camposSel).size() ? camposSel : quedan.join(QStringLiteral(", "));
}

QString NombresDeEleccion(const QString& camposSel) {
    QStringList nombres;
    const QStringList entradas = entradasEleccion(camposSel);
    for (int i = 0; i < entradas.size(); ++i) {
        const QString n = nombreEntrada(entradas[i]);
        // The last entry is taken for the key whatever its name: "[A],[B],[Id]" gives "[A], [B],
        // Id".
        nombres << (i + 1 == entradas.size() ? n : QLatin1Char('[') + n + QLatin1Char(']'));
    }
    return nombres.join(QStringLiteral(", "));
}

ClaveColumnas ClaveCompartida() { return clave(vb::App::EXEName() + vb::App::Command(), gDB().gUsuario); }

QString ValorGuardado(const QString& camposSel) {
    QString v;
    // Counts open brackets, so that blanks go only where SQL does not need them: "[Cod Art],
    // CONVERT(NVARCHAR,[Alta],103) AS [Alta]" is stored as "[Cod
    // Art]|CONVERT(NVARCHAR|[Alta]|103)AS[Alta]". Commas inside parentheses change too, and
    // CamposDeValor turns them back with the rest.
    int corchetes = 0;
    for (const QChar ch : camposSel) {
        if (ch == QLatin1Char('[')) ++corchetes;
        if (ch == QLatin1Char(']') && corchetes > 0) --corchetes;
        if (ch == QLatin1Char(',')) {
            v += QLatin1Char('|');
            continue;
        }
        // A blank inside brackets belongs to a column's name.
        if (ch == QLatin1Char(' ') && corchetes == 0) continue;
        v += ch;
    }
    return v;
}

QString CamposDeValor(const QString& valor) {
    QString s = valor;
    return s.replace(QLatin1Char('|'), QLatin1Char(','));
}

QString SentenciaLeerColumnas(const ClaveColumnas& k) {
    return QStringLiteral("SELECT * FROM TA_CONFIG_FORM") + donde(k);
}

QString SentenciaBorrarColumnas(const ClaveColumnas& k) { return QStringLiteral("DELETE TA_CONFIG_FORM") + donde(k); }

QString SentenciaGrabarColumnas(const ClaveColumnas& k, const QString& camposSel) {
    const QString t = justifica(QStringLiteral("@QmDbGrid"), 50);
    const QString p = k.propiedad.isEmpty() ? justifica(kPropiedad, 50) : k.propiedad;
    return QStringLiteral(
               "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
               "VALUES (") +
           suite::LiteralTexto(k.formulario) + QLatin1Char(',') + suite::LiteralTexto(k.usuario) + QLatin1Char(',') +
           suite::LiteralTexto(t) + QLatin1Char(',') + suite::LiteralTexto(k.nombre) + QLatin1Char(',') +
           suite::LiteralTexto(p) + QLatin1Char(',') + suite::LiteralTexto(t) + QLatin1Char(',') +
           suite::LiteralTexto(ValorGuardado(camposSel)) + QLatin1Char(')');
}

std::optional<QString> LeerCampos(const ClaveColumnas& propia, const ClaveColumnas& compartida) {
    try {
        // This tests for a row, not for text: an own row with an empty value also ends the search
        // here, and only a missing row leads to the shared one.
        if (auto propio = leer(propia)) return propio;
        return leer(compartida);
    } catch (const vb::Error&) {
        return QString();
    }
}

std::optional<QString> LeerCampos(const QString& anfitrion, const QString& vista) {
    return LeerCampos(ClavePropiaDeVista(anfitrion, vista), ClaveCompartida());
}

bool GrabaCampos(const QString& camposSel, const QString& anfitrion, const QString& vista) {
    return GrabaCampos(ClavePropiaDeVista(anfitrion, vista), camposSel);
}

bool GrabaCampos(const ClaveColumnas& k, const QString& camposSel) {
    try {
        ado::Connection& cnn = gDB().gCnn;
        ado::Transaction tr(cnn);
        // The delete must come first: both statements carry the same key, so in the other order it
        // would remove the new row.
        for (const QString& s : {SentenciaBorrarColumnas(k), SentenciaGrabarColumnas(k, camposSel)}) {
            // Errors are counted on the connection after each statement, so older entries must go
            // first or they would pass for a failure of this one.
            cnn.Errors().Clear();
            int32_t filas = 0;
            gDB().EjecutaConsultaSQL(s, filas);
            if (cnn.Errors().Count() > 0) return false;  // rolled back: the old row stays
        }
        tr.Commit();
        return true;
    } catch (const vb::Error&) {
        return false;
    }
}

}  // namespace grid
