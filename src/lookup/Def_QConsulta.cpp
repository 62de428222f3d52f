/*
 * Turns a table name into a lookup: which columns to show and return, the select statement built
 * from them, and the run of the shared lookup object. The caller's texts serve both ways: they go
 * in as table and column names, and CampoDevuelto comes back as the chosen value. ConsultaPorTabla
 * drives it all; it fills the columns first, since both of its paths build their statement from
 * them. A file of saved definitions in the program folder decides between the two paths.
 */
#include "lookup/Def_QConsulta.h"

#include "lookup/Lib_ClsCons3.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"

#include <QFileInfo>
#include <QStringList>
#include <initializer_list>

namespace {

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

bool unoDe(const QString& a, std::initializer_list<const char*> nombres) {
    for (const char* n : nombres)
        if (igual(a, n)) return true;
    return false;
}

// "ID" and the name after its prefix, in the caller's letters, without a closing "S".
QString ClaveDerivada(const QString& tabla, int largoPrefijo) {
    // With "V_TA_Rubros" and a prefix of 5 the name left is "Rubros", and the key becomes
    // "IDRubro". A name without a closing S stays whole: "TA_Deposito" with 3 gives "IDDeposito".
    QString clave = QStringLiteral("ID") + tabla.mid(largoPrefijo);
    if (clave.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) clave.chop(1);
    return clave;
}

void Fija(QString& display, QString& devuelto, QString& item, const QString& d, const QString& k, const QString& i) {
    display = d;
    devuelto = k;
    item = i;
}

}  // namespace

// The first matching branch wins, so exact names stand before the prefix tests that would also
// take them: "TA_USUARIOS" must be met before "TA_". A table that matches nothing leaves the
// caller's three column texts as they came, which lets a caller name the columns of a table
// unknown here.
void ColumnasPorTabla(QString& Tabla, QString& CampoDisplay, QString& CampoDevuelto, QString& Item) {
    // A copy, because Tabla may be replaced below while the tests go on using the name the caller
    // gave.
    const QString t = Tabla;
    const QString prefijo3 = t.left(3).toUpper();
    const QString prefijo6 = t.left(6).toUpper();
    QString& d = CampoDisplay;
    QString& k = CampoDevuelto;
    QString& i = Item;

    if (unoDe(t, {"vt_proveedores", "vt_clientes"})) {
        Fija(d, k, i, "Razon_Social", "Codigo", "");
    } else if (unoDe(t, {"TA_COMPROBANTES", "V_TA_Cpte"})) {
        // The caller's variable itself changes, so the statement built later selects from this
        // view and not from the name passed in.
        Tabla = QStringLiteral("VT_TA_Cpte");
        Fija(d, k, i, "Descripcion", "Codigo", "");
    } else if (igual(t, "V_TA_PERCEPCION")) {
        Fija(d, k, i, "DESCRIPCION", "IDPERCEPCION", "");
    } else if (igual(t, "V_TA_RETENCIONES")) {
        Fija(d, k, i, "DESCRIPCION", "IDRETENCION", "");
    } else if (igual(t, "V_TA_UNIDADNEGOCIO")) {
        Fija(d, k, i, "DESCRIPCION", "CODIGO", "");
    } else if (igual(t, "V_ta_PoliticaPrecios")) {
        Fija(d, k, i, "Descripcion", "codigo", "");
    } else if (igual(t, "V_TA_CATEGORIAARTICULO")) {
        Fija(d, k, i, "DESCRIPCION", "idcategoria", "");
    } else if (unoDe(t, {"V_TA_Cajas", "V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito",
                         "V_TA_Tecnicos", "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros",
                         "V_TA_MotivoStock", "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"})) {
        // The derived key fits most of these views; the lines after it replace it where the column
        // does not follow the rule. "V_TA_Cajas" would lose its S and give "IDCaja", but its key
        // is "IDCajas".
        QString clave = ClaveDerivada(t, 5);
        if (igual(t, "V_TA_CPRA_VTA")) clave = QStringLiteral("IDCOND_CPRA_VTA");
        if (igual(t, "V_TA_TipoArticulo")) clave = QStringLiteral("IDTIPO");
        if (igual(t, "V_TA_Cajas")) clave = QStringLiteral("IDCajas");
        Fija(d, k, i, igual(t, "V_TA_Tecnicos") ? "NOMBRE" : "DESCRIPCION", clave, "");
    } else if (unoDe(t, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                         "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                         "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                         "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"})) {
        // This table's key keeps its closing S ("IDAreas"), so the deriving helper, which cuts it,
        // is passed by.
        const QString clave = igual(t, "P_TA_Areas") ? QStringLiteral("ID") + t.mid(5) : ClaveDerivada(t, 5);
        Fija(d, k, i, igual(t, "P_MA_Empresas") ? "NombreEmpresa" : "Descripcion", clave, "");
    } else if (igual(t, "P_SINDICATOS")) {
        Fija(d, k, i, "Descripcion", "IdSindicato", "");
    } else if (igual(t, "P_TA_Funciones")) {
        Fija(d, k, i, "DESCRIPCION", QStringLiteral("ID") + t.mid(5), "");
    } else if (unoDe(t, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"})) {
        Fija(d, k, i, "DESCRIPCION", igual(t, "TA_TipoArticulo") ? QStringLiteral("IDTIPO") : ClaveDerivada(t, 3), "");
    } else if (igual(t, "P_MA_Clientes")) {
        Fija(d, k, i, "RAZON_SOCIAL", "IDCLIENTE", "");
    } else if (igual(t, "TA_Cpte")) {
        Fija(d, k, i, "DESCRIPCION", "CODIGO", "DESCRIPCION");
    } else if (igual(t, "V_TA_VENDEDORES")) {
        Fija(d, k, i, "NOMBRE", "idvendedor", "NOMBRE");
    } else if (igual(t, "V_MA_ARTICULOS")) {
        Fija(d, k, i, "DESCRIPCION", ClaveDerivada(t, 5), "DESCRIPCION");
    } else if (igual(t, "V_MV_COTIZAR")) {
        Fija(d, k, i, "COT_OBSERVACIONES", "IDARTICULO", "COT_OBSERVACIONES");
    } else if (igual(t, "MA_ARTICULOS")) {
        Fija(d, k, i, "DESCRIPCION", ClaveDerivada(t, 3), "DESCRIPCION");
    } else if (igual(t, "MA_MODELOS")) {
        Fija(d, k, i, "NOMBRE", "NOMBRE", "NOMBRE");
    } else if (igual(t, "MA_CHOFERES")) {
        Fija(d, k, i, "APELLIDO", "CODIGO", "NOMBRES");
    } else if (igual(t, "MA_DESTINATARIOS")) {
        Fija(d, k, i, "NOMBRE", "CODIGO", "NOMBRE");
    } else if (igual(t, "MA_UNIDARIOS")) {
        // The display text may list several columns, as it is pasted as it stands into the select
        // list.
        Fija(d, k, i, "PATENTE,TIPO_UNIDARIO,MODELO,TIPO", "PATENTE", "MODELO");
    } else if (igual(t, "MV_EJERCICIOS")) {
        Fija(d, k, i, "DESCRIPCION", "PERIODO", "DESCRIPCION");
    } else if (igual(t, "TA_USUARIOS")) {
        Fija(d, k, i, "NOMBRE", "NOMBRE", "");
    } else if (prefijo3 == QLatin1String("TA_")) {
        // Reached only by TA_ tables that no exact name above has taken.
        Fija(d, k, i, "DESCRIPCION", "CODIGO", "DESCRIPCION");
    } else if (prefijo3 == QLatin1String("MA_") &&
               QStringList({"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"}).contains(prefijo6)) {
        // Six letters are enough to tell these families: "MA_PROVEEDORES" is recognised by
        // "MA_PRO". They show Razon_Social, where the general MA_ branch further down shows
        // Descripcion.
        Fija(d, k, i, "Razon_Social", "Codigo", "Razon_Social");
    } else if (prefijo6 == QLatin1String("MA_CLI")) {
        Fija(d, k, i, "Razon_Social", "Codigo", "Codigo_sucursal");
    } else if (prefijo3 == QLatin1String("MA_")) {
        Fija(d, k, i, "Descripcion", "Codigo", "Descripcion");
    } else if (prefijo3 == QLatin1String("[MA") && prefijo6 == QLatin1String("[MA_CA")) {
        // A name in square brackets starts with "[MA", so the MA_ branches above do not see it.
        Fija(d, k, i, "nombre", "Codigo", "nombre");
    } else if (prefijo3 == QLatin1String("MV_") && prefijo6 == QLatin1String("MV_PRO")) {
        Fija(d, k, i, "ASUNTO", "ID", "ASUNTO");
    }
    // Stands outside the chain on purpose of order: the TA_ branch has already given this table
    // the general columns, and these must overwrite them.
    if (igual(t, "ta_codigospostales")) Fija(d, k, i, "LOCALIDAD", "cp", "LOCALIDAD");
}

QString SentenciaPorTabla(const QString& Tabla, const QString& CampoDisplay, const QString& CampoDevuelto,
                          const QString& Where) {
    // Where is appended as given, so it must bring its own keyword, or be empty for all rows. For
    // example "Razon_Social", "Codigo" and "vt_clientes" give "select Razon_Social,Codigo from
    // vt_clientes ".
    return QStringLiteral("select ") + CampoDisplay + QLatin1Char(',') + CampoDevuelto + QStringLiteral(" from ") +
           Tabla + QLatin1Char(' ') + Where;
}

// With neither the definitions file nor UsaSQLDirecto no lookup runs, and the arguments come back
// holding just the names set by the column step.
void ConsultaPorTabla(QString& Tabla, QString& CampoDisplay, QString& CampoDevuelto, QString& Item, bool UsaSQLDirecto,
                      QString& Where) {
    ColumnasPorTabla(Tabla, CampoDisplay, CampoDevuelto, Item);
    Lib_ClsCons3& consulta = gConsulta();

    // No other program of the suite shares this code here, so no executable name turns the definitions off.
    const QString archivo = suite::gUtilTextos().CarpetaConBarra(vb::App::path()) + QStringLiteral("consultas.qmb");
    if (QFileInfo(archivo).isFile()) {
        // Done before the statement is built, so that the select list and the lookup object's
        // return column carry the same spelling.
        if (unoDe(Tabla, {"VT_CLIENTES", "VT_PROVEEDORES"})) CampoDevuelto = QStringLiteral("CODIGO");
        const QString sentencia = SentenciaPorTabla(Tabla, CampoDisplay, CampoDevuelto, Where);
        consulta.CampoDevuelto = CampoDevuelto;
        // Asks for a second column besides the key; its value is read back below from position 1
        // of Valores. Tables mapped with an empty Item ask for none.
        if (!Item.isEmpty()) consulta.CmpsDevueltos->Add(vb::Variant(Item));
        // The object's own collection is handed over through a copy: it comes back emptied, not released.
        std::shared_ptr<vb::Collection> cmps = consulta.CmpsDevueltos;
        // The filter is a clause with its keyword, the lookup object wants a bare condition (used when the saved
        // definition has none); the caller's text stays as given.
        QString condicion = Where.trimmed();
        // Six characters are the keyword and its space: " where ACTIVO = 1" is trimmed and becomes
        // "ACTIVO = 1". A text without the keyword passes unchanged.
        if (condicion.startsWith(QLatin1String("where "), Qt::CaseInsensitive)) condicion = condicion.mid(6).trimmed();
        QString busqueda;
        consulta.ConsultaSearch(Tabla, cmps, QString(), busqueda, condicion, sentencia);
        const QString valor = vb::CStr(consulta.ValorDevuelto);
        if (!valor.isEmpty()) {
            // From here the argument holds the chosen value and no longer a column name.
            CampoDevuelto = valor;
            if (consulta.Valores && consulta.Valores->Count() > 0) Item = vb::CStr(consulta.Valores->Item(1).value());
        } else {
            // Nothing was chosen: both texts are emptied, or the caller would take the column
            // names still in them for values.
            CampoDevuelto.clear();
            Item.clear();
        }
    } else if (UsaSQLDirecto) {
        // A blank display column would leave the select list starting with a comma; the star shows
        // every column, followed by the key.
        if (CampoDisplay.trimmed().isEmpty()) CampoDisplay = QStringLiteral(" * ");
        consulta.CampoDevuelto = CampoDevuelto;
        std::shared_ptr<vb::Collection> ninguna;
        QString busqueda, sinCondicion;
        // The statement goes in the place of the table name and already holds the filter, so the
        // condition passed is empty. No extra columns are asked for on this path, so only the
        // key's value comes back.
        consulta.ConsultaSearch(SentenciaPorTabla(Tabla, CampoDisplay, CampoDevuelto, Where), ninguna, QString(),
                                busqueda, sinCondicion);
        CampoDevuelto = vb::CStr(consulta.ValorDevuelto);
    }
}
