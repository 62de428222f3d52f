#include "widgets/ModeloPaginado.h"

#include "data/DB_Dll.h"
#include "platform/ado/ConnectionString.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

namespace grid {

void ModeloPaginado::cancelada() const {
    if (Cancelada && Cancelada())
        throw vb::Error(kLecturaCancelada, QStringLiteral("Carga cancelada por el usuario"));
}

Dialecto ModeloPaginado::DialectoConexion() {
    DB_Dll& db = gDB();
    if (DialectoProveedor(db.gProveedor) == Dialecto::Oracle) return Dialecto::Oracle;
    if (db.gServidor.compare(ado::embeddedServer(), Qt::CaseInsensitive) == 0) return Dialecto::Embebido;
    return Dialecto::SqlServer;
}

QString ModeloPaginado::ListaCampos(const QString& campos, const QString& camposSel) const {
    return AplicarEquivalencias(gEquivalencias, camposSel.isEmpty() ? campos : camposSel);
}

void ModeloPaginado::Abrir(const QString& sentencia, ado::Recordset& rs) {
    gDB().AbrirRecordset(sentencia, rs, nullptr, 0, 1, -1, true);
}

int32_t ModeloPaginado::Contar(const QString& listaCampos, QStringList* camposVacios) {
    // A SELECT read whole is searched as a derived table, by the names it shows (its aliases included).
    const QString sentencia = gFiltroBusqueda.isEmpty() ? sql
                              : LecturaSinPaginar(sql)  ? SentenciaBusquedaEntera(sql, gFiltroBusqueda)
                                                        : SentenciaCuenta(sql, gFiltroBusqueda, listaCampos);
    ado::Recordset rs;
    QString lectura = sentencia;
    if (DialectoConexion() == Dialecto::Embebido && vb::InStr(sentencia, QStringLiteral("exec "), vb::vbTextCompare) == 0) {
        // The embedded engine counts without handing every row over. A text it will not take inside a derived
        // table is counted the general way below, without a message.
        try {
            DB_Dll& db = gDB();
            ado::Recordset cuenta = db.gCnn.Execute(SentenciaCuentaEmbebida(db.SS_TSinonimos(sentencia)));
            gTotalRegistros = cuenta.Eof() ? 0 : vb::CLng(cuenta.Fields(0).Value());
            cuenta.Close();
            if (gTotalRegistros > 0) return gTotalRegistros;
            // None: only the names of the fields are wanted, which a read of no row gives without scanning the
            // rows a second time (a search that finds nothing cost twice its count).
            lectura = QStringLiteral("SELECT * FROM (") + SinOrdenFinal(sentencia) +
                      QStringLiteral(") AS Campos WHERE 1 = 0");
        } catch (const vb::Error&) {
            gDB().gCnn.Errors().Clear();
            cancelada();
        }
    }
    Abrir(lectura, rs);
    cancelada();
    if (rs.State() == ado::adStateClosed) return gTotalRegistros = 0;
    gTotalRegistros = rs.RecordCount();
    if (rs.Bof()) {
        gFiltroBusqueda.clear();
        gTotalRegistros = 0;
        if (camposVacios) {
            camposVacios->clear();
            const ado::Fields f = rs.Fields();
            for (int i = 0; i < f.Count(); ++i) camposVacios->append(f.Item(i).Name());
        }
    }
    gDB().CierraRecordset(rs);
    return gTotalRegistros;
}

QStringList ModeloPaginado::ArmarPaginas() {
    // A SELECT read whole shows every row on its one page.
    const int32_t paginas = CantidadPaginas(gTotalRegistros, LecturaSinPaginar(sql) ? 0 : PageSize);
    QStringList lista;
    lista.reserve(qMax(paginas, 1));
    for (int32_t p = 1; p <= paginas; ++p) lista.append(QString::number(p));
    if (paginas < PaginaActual) PaginaActual = paginas;
    UltimaPagina = paginas;
    if (lista.isEmpty()) lista.append(QStringLiteral("1"));
    return lista;
}

QString ModeloPaginado::SentenciaLectura(const QString& listaCampos, const QString& paginaTexto) const {
    EstadoPaginado e;
    e.sql = sql;
    e.primaryKey = PrimaryKey;
    e.pageSize = PageSize;
    e.paginaTexto = paginaTexto;
    // The key last: rows that tie on the order keep one place, so each falls on exactly one page.
    e.orderBy = LecturaSinPaginar(sql) ? OrderBy : OrdenConClave(OrderBy, ClavePaginado(PrimaryKey));
    e.find = Find;
    e.filtro = gFiltroBusqueda;
    e.dialecto = DialectoConexion();
    return SentenciaPagina(e, listaCampos);
}

ModeloPaginado::Lectura ModeloPaginado::LeerPagina(const QString& listaCampos, const QString& paginaTexto) {
    // The first page read with an empty key sets it for good.
    if (PrimaryKey.isEmpty()) PrimaryKey = ClavePaginado(PrimaryKey);
    Lectura l;
    const QString sentencia = SentenciaLectura(listaCampos, paginaTexto);
    l.leidaEntera = sentencia == sql;
    bool leida = false;
    if (Cancelada && DialectoConexion() == Dialecto::Embebido) {
        // Read straight from the connection, so a read the operator cancels ends without a message; any other
        // failure is read again the data layer's way, which reports it.
        try {
            DB_Dll& db = gDB();
            l.rs = db.gCnn.Execute(db.SS_TSinonimos(sentencia));
            leida = true;
        } catch (const vb::Error&) {
            gDB().gCnn.Errors().Clear();
            cancelada();
            l.rs = ado::Recordset();
        }
    }
    if (!leida) Abrir(sentencia, l.rs);
    cancelada();
    ado::Errors& errores = gDB().gCnn.Errors();
    l.conErrores = errores.Count() > 0;
    if (l.conErrores && errores.Item(0).NativeError == 207) {
        // A column the paged statement names that the table lacks (an alias of the host's): read sql whole.
        errores.Clear();
        if (l.rs.State() != ado::adStateClosed) gDB().CierraRecordset(l.rs);
        l.rs = ado::Recordset();
        Abrir(sql, l.rs);
        cancelada();
        l.leidaEntera = true;
    }
    return l;
}

}  // namespace grid
