// The main window's list walked as an operator uses it all day: a seeded sequence of header sorts, sort images,
// multi-column sorts, searches, page moves and sizes, column choices, reloads and view changes. After every action
// the grid is checked against the view's own rows read from the database: no message box, the page caption and the
// page's rows agree with the count, each row of the page is one of the view's (under the search in force), in the
// sort in force, the total row only where the view shows the totalled column; now and then every page is walked and
// each row must appear exactly once.
#include "PrincipalTest.h"

#include "platform/ui/Operator.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QSet>
#include <random>

namespace {

struct Vista {
    QString nombre;
    QString sql;      // the view's rows, without order
    QString clave;    // a unique column of the view
    QString placa;    // the column holding the plate
    QString natural;  // the view's own order ("" none), one term
    bool naturalDesc = false;
    QString totalizada;  // the totalled column, "" none
    bool paginada = true;
};

struct Termino {
    QString columna;
    bool desc = false;
};

class Recorrido : public PrincipalTest {
protected:
    void SetUp() override {
        PrincipalTest::SetUp();
        vistas = {
            {"General", "SELECT * FROM VT_UNIDARIOS", "PATENTE", "PATENTE", "", false, "", true},
            {"Gastos", "SELECT * FROM VT_CCOSTOS_GASTOS", "CODIGO", "DESCRIPCION", "fecha", true, "importe", true},
            {"Resumen Gastos", "", "ccosto", "PATENTE", "", false, "Total", false},
            {"Vencimiento", "SELECT * FROM MA_UNIDARIOS_VENCIMIENTO", "PATENTE", "PATENTE", "", false, "", true},
        };
    }

    // The view's rows as the database gives them: each row's columns as texts (upper-cased names).
    struct Filas {
        QStringList columnas;
        QHash<QString, QHash<QString, vb::Variant>> porClave;
    };
    Filas leer(const Vista& v) {
        Filas r;
        ado::Recordset rs = gDB().gCnn.Execute(v.sql);
        const ado::Fields f = rs.Fields();
        for (int i = 0; i < f.Count(); ++i) r.columnas << f.Item(i).Name().toUpper();
        for (; !rs.Eof(); rs.MoveNext()) {
            QHash<QString, vb::Variant> fila;
            for (int i = 0; i < f.Count(); ++i) fila.insert(r.columnas[i], rs.Fields(i).Value());
            r.porClave.insert(vb::CStr(fila.value(v.clave.toUpper())).trimmed(), fila);
        }
        return r;
    }
    // Rank of each value of a column in the database's own order.
    QHash<QString, int> rangos(const Vista& v, const QString& columna) {
        QHash<QString, int> r;
        ado::Recordset rs = gDB().gCnn.Execute("SELECT DISTINCT [" + columna + "] FROM (" + v.sql +
                                                ") AS T ORDER BY [" + columna + "]");
        for (int i = 0; !rs.Eof(); rs.MoveNext(), ++i) r.insert(texto(rs.Fields(0).Value()), i);
        return r;
    }
    static QString texto(const vb::Variant& v) { return v.isNull() ? QStringLiteral("\x01null") : vb::CStr(v); }

    const Vista& actual() const { return vistas[vista_]; }
    QmDbGridA& grilla() { return f_->QmDbGridA1; }
    vb::FlexGrid& g() { return *f_->QmDbGridA1.MsFlexGrid; }
    QStringList encabezados() {
        QStringList r;
        for (int c = 1; c < g().Cols(); ++c) r << g().TextMatrix(0, c).trimmed();
        return r;
    }
    int columnaGrilla(const QString& nombre) {
        for (int c = 1; c < g().Cols(); ++c)
            if (g().TextMatrix(0, c).trimmed().compare(nombre, Qt::CaseInsensitive) == 0) return c;
        return -1;
    }

    // Rows of the view the search in force lets through, by key.
    QSet<QString> esperadas() {
        QSet<QString> r;
        for (auto it = filas_.porClave.cbegin(); it != filas_.porClave.cend(); ++it) {
            bool pasa = true;
            if (!busqueda_.isEmpty()) {
                pasa = false;
                const QStringList donde = campoBusqueda_.isEmpty() ? encabezadosBusqueda_ : QStringList{campoBusqueda_};
                for (const QString& c : donde) {
                    const vb::Variant v = it.value().value(c.toUpper());
                    if (v.isNull()) continue;
                    if (fechaBusqueda_.isValid()) {
                        if (v.type() == vb::VarType::Date && vb::CDate(v).date() == fechaBusqueda_) pasa = true;
                    } else if (v.type() == vb::VarType::String && vb::CStr(v).contains(busqueda_, Qt::CaseInsensitive)) {
                        pasa = true;
                    }
                }
            }
            if (pasa) r.insert(it.key());
        }
        return r;
    }

    // The sort in force as terms over the view's columns.
    QList<Termino> orden() const {
        // A list read whole (a join) offers no sort: it reads in its own order.
        if (!actual().paginada) return {};
        if (ordenSent_ != 0 && !terminos_.isEmpty()) return terminos_;
        if (actual().natural.isEmpty()) return {};
        return {{actual().natural, actual().naturalDesc}};
    }
    // Whether key `b` may follow key `a` in the sort in force.
    bool enOrden(const QString& a, const QString& b) {
        for (const Termino& t : orden()) {
            const QString col = t.columna.toUpper();
            if (!rangos_.contains(col)) rangos_.insert(col, rangos(actual(), t.columna));
            const QHash<QString, int>& r = rangos_[col];
            const int ra = r.value(texto(filas_.porClave[a].value(col)), -1);
            const int rb = r.value(texto(filas_.porClave[b].value(col)), -1);
            if (ra == rb) continue;
            return t.desc ? ra > rb : ra < rb;
        }
        return true;
    }

    // The keys the grid shows and whether it ends in a total row.
    QStringList clavesEnPagina(bool& total) {
        total = false;
        QStringList r;
        const int c = columnaGrilla(actual().clave);
        for (int fila = 1; fila < g().Rows(); ++fila) {
            const QString k = c > 0 ? g().TextMatrix(fila, c).trimmed() : QString();
            if (k.isEmpty() && fila == g().Rows() - 1 && fila > 1) {
                total = true;
                continue;
            }
            r << k;
        }
        return r;
    }

    // The checks after each action.
    void verifica(const QString& paso) {
        SCOPED_TRACE(paso.toStdString());
        ASSERT_EQ(op.prompts().size(), avisos_ + avisosEsperados_) << "a message box: " << ultimoAviso().toStdString();
        avisos_ = op.prompts().size();
        avisosEsperados_ = 0;
        const QSet<QString> e = esperadas();
        const QString estado = grilla().StatusBar1.Panels(1).Text();
        bool total = false;
        const QStringList claves = clavesEnPagina(total);
        const int n = int(e.size());
        const int tam = actual().paginada ? grilla().PageSize() : 0;
        const int paginas = tam > 0 ? qMax(1, (n + tam - 1) / tam) : 1;
        if (n > 0) {
            EXPECT_EQ(grilla().UltimaPagina(), paginas) << estado.toStdString();
            EXPECT_TRUE(grilla().lblPaginas.Caption().trimmed().endsWith(" de " + QString::number(paginas)))
                << grilla().lblPaginas.Caption().toStdString();
            EXPECT_EQ(grilla().cboPagSelect.ListCount(), paginas);
            const int p = grilla().PaginaActual();
            const int enEsta = tam > 0 ? qMin(tam, n - (p - 1) * tam) : n;
            EXPECT_EQ(claves.size(), enEsta) << "page " << p << " of " << paginas << ", " << estado.toStdString();
        }
        QSet<QString> vistas;
        for (int i = 0; i < claves.size(); ++i) {
            EXPECT_TRUE(e.contains(claves[i])) << "row " << claves[i].toStdString() << " is not in the view";
            EXPECT_FALSE(vistas.contains(claves[i])) << "row " << claves[i].toStdString() << " shown twice";
            vistas.insert(claves[i]);
            if (i > 0 && e.contains(claves[i]) && e.contains(claves[i - 1]))
                EXPECT_TRUE(enOrden(claves[i - 1], claves[i]))
                    << claves[i - 1].toStdString() << " before " << claves[i].toStdString() << " "
                    << estado.toStdString();
        }
        const bool conTotal = !actual().totalizada.isEmpty() && columnaGrilla(actual().totalizada) > 0;
        if (!claves.isEmpty()) EXPECT_EQ(total, conTotal) << "total row";
        // Chosen columns stay in the view they were chosen in.
        const QStringList enc = encabezados();
        if (eleccion_.contains(actual().nombre)) {
            for (const QString& c : eleccion_[actual().nombre]) EXPECT_TRUE(enc.contains(c)) << c.toStdString();
        } else {
            EXPECT_EQ(enc, todas_.value(actual().nombre));
        }
    }

    // Every page from the first: each row of the view once, in order.
    void recorre(const QString& paso) {
        SCOPED_TRACE(paso.toStdString());
        driver->click(grilla().cmdPrimero);
        QStringList todas;
        bool total = false;
        for (int p = 1;; ++p) {
            ASSERT_EQ(op.prompts().size(), avisos_) << ultimoAviso().toStdString();
            todas << clavesEnPagina(total);
            if (grilla().PaginaActual() >= grilla().UltimaPagina() || p > 2000) break;
            driver->click(grilla().cmdSiguiente);
        }
        const QSet<QString> e = esperadas();
        QHash<QString, int> veces;
        for (const QString& k : todas) ++veces[k];
        int repetidas = 0, faltan = 0, sobran = 0;
        for (auto it = veces.cbegin(); it != veces.cend(); ++it) {
            if (it.value() > 1) ++repetidas;
            if (!e.contains(it.key())) ++sobran;
        }
        for (const QString& k : e)
            if (!veces.contains(k)) ++faltan;
        EXPECT_EQ(repetidas, 0) << "rows on more than one page";
        EXPECT_EQ(faltan, 0) << "rows on no page";
        EXPECT_EQ(sobran, 0) << "rows not in the view";
        int fuera = 0;
        for (int i = 1; i < todas.size(); ++i)
            if (e.contains(todas[i]) && e.contains(todas[i - 1]) && !enOrden(todas[i - 1], todas[i])) ++fuera;
        EXPECT_EQ(fuera, 0) << "rows out of order over the pages";
    }

    // ---- The actions.
    void eligeVista(int i) {
        // The entry already chosen changes nothing.
        if (i == vista_ && f_->cboVista.Text() == vistas[i].nombre) return;
        vista_ = i;
        driver->choose(f_->cboVista, indice(f_->cboVista, vistas[i].nombre));
        nuevaLectura();
        // The operator's sort stays where the new view has its columns, else the view reads in its own order.
        QList<Termino> quedan;
        for (const Termino& t : terminos_)
            if (filas_.columnas.contains(t.columna.toUpper())) quedan << t;
        terminos_ = quedan;
        if (terminos_.isEmpty()) ordenSent_ = 0;
    }
    void nuevaLectura() {
        if (actual().nombre == "Resumen Gastos") vistas[vista_].sql = grilla().sql();
        filas_ = leer(actual());
        rangos_.clear();
        busqueda_.clear();
        fechaBusqueda_ = QDate();
    }
    void ordenaPorEncabezado(const QString& columna) {
        const int c = columnaGrilla(columna);
        if (c < 1 || g().Rows() <= 2 || !actual().paginada) return;
        driver->clickHeader(g(), c);
        ordenSent_ = ordenSent_ == 0 ? 1 : ordenSent_ == 1 ? 2 : 0;
        agregaTermino(columna);
    }
    void ordenaConImagen(const QString& columna, int sentido) {
        const int c = columnaGrilla(columna);
        if (c < 1 || g().Rows() <= 2 || !actual().paginada) return;
        // The image sorts the current column, which the operator moves with the arrows (a click on a row leaves
        // it on the row's last column).
        driver->clickCell(g(), 1, c);
        for (int i = 0; i < g().Cols() && g().Col() > c; ++i) driver->key(g(), vb::vbKeyLeft);
        if (g().Col() != c) return;
        driver->click(sentido == 1 ? grilla().ImgOrdenAsc : grilla().ImgOrdenDesc);
        ordenSent_ = sentido;
        agregaTermino(columna);
    }
    void agregaTermino(const QString& columna) {
        if (ordenSent_ == 0) {
            terminos_.clear();
            return;
        }
        const Termino t{columna, ordenSent_ == 2};
        if (!multiple_) {
            terminos_ = {t};
            return;
        }
        if (terminos_.isEmpty() && !actual().natural.isEmpty()) terminos_ = {{actual().natural, actual().naturalDesc}};
        terminos_.removeIf([&](const Termino& x) { return x.columna.compare(columna, Qt::CaseInsensitive) == 0; });
        terminos_ << t;
    }
    void ordenMultiple(bool si) {
        grilla().Toolbar2.actions()[0]->menu()->actions()[si ? 1 : 0]->trigger();
        FormDriver::settle();
        multiple_ = si;
    }
    void busca(const QString& campo, const QString& que, bool fecha = false) {
        int i = 0;
        if (!campo.isEmpty()) {
            i = -1;
            for (int j = 0; j < grilla().CboFiltroCampo.ListCount(); ++j)
                if (grilla().CboFiltroCampo.List(j).compare(campo, Qt::CaseInsensitive) == 0) i = j;
            if (i < 0) return;
        }
        driver->choose(grilla().CboFiltroCampo, i);
        encabezadosBusqueda_ = encabezados();
        encabezadosBusqueda_.removeAll(QString());
        campoBusqueda_ = campo;
        busqueda_ = que;
        fechaBusqueda_ = fecha ? QDate::fromString(que, "dd/MM/yyyy") : QDate();
        driver->focus(grilla().txtBuscar);
        driver->type(grilla().txtBuscar, que);
        driver->key(grilla().txtBuscar, vb::vbKeyReturn);
        if (esperadas().isEmpty()) {
            // Nothing found: the operator is told, and the list stays as it was.
            avisosEsperados_ = 1;
            busqueda_.clear();
            fechaBusqueda_ = QDate();
        }
    }
    void eligeColumnas(std::mt19937& azar, const QString& siempre = QString()) {
        if (!grilla().cmdColumnas.Visible()) return;
        driver->click(grilla().cmdColumnas);
        vb::ListBox& l = grilla().LstCampos;
        if (siempre.isEmpty() && azar() % 4 == 0) {
            driver->click(grilla().cmdTodos);
            eleccion_.remove(actual().nombre);
        } else {
            QStringList marcadas;
            for (int i = 0; i < l.ListCount(); ++i) {
                const bool quiere = azar() % 2 == 0 || i == 0 ||
                                    l.List(i).trimmed().compare(siempre, Qt::CaseInsensitive) == 0;
                if (l.Selected(i) != quiere) driver->toggle(l, i);
                if (quiere) marcadas << l.List(i).trimmed();
            }
            driver->click(grilla().cmdAplicar);
            eleccion_[actual().nombre] = marcadas;
        }
        // Applying a choice reads the list in its natural order.
        ordenSent_ = 0;
        terminos_.clear();
        if (!eleccion_.contains(actual().nombre)) todas_[actual().nombre] = encabezados();
    }
    void tamanoPagina(int n) {
        driver->choose(grilla().CboRegistros, indice(grilla().CboRegistros, QString::number(n)));
    }
    void recargar() {
        driver->click(f_->cmdRecargar);
        nuevaLectura();
    }

    // An existing value of a column, a few letters of it.
    QString fragmento(const QString& columna, std::mt19937& azar, int largo) {
        const QStringList claves = filas_.porClave.keys();
        if (claves.isEmpty()) return "X";
        const QString t = vb::CStr(filas_.porClave[claves[int(azar() % claves.size())]].value(columna.toUpper()))
                              .trimmed();
        // The plate's first letters: no number or date holds them.
        return t.left(largo);
    }
    QString unaFecha(std::mt19937& azar) {
        const QStringList claves = filas_.porClave.keys();
        return vb::CDate(filas_.porClave[claves[int(azar() % claves.size())]].value("FECHA"))
            .date()
            .toString("dd/MM/yyyy");
    }

    QList<Vista> vistas;
    FrmPrincipalUnidarios* f_ = nullptr;
    int vista_ = 0;
    Filas filas_;
    QHash<QString, QHash<QString, int>> rangos_;
    QList<Termino> terminos_;
    int ordenSent_ = 0;
    bool multiple_ = false;
    QString busqueda_, campoBusqueda_;
    QStringList encabezadosBusqueda_;
    QDate fechaBusqueda_;
    QHash<QString, QStringList> eleccion_;
    QHash<QString, QStringList> todas_;
    qsizetype avisos_ = 0;
    int avisosEsperados_ = 0;
};

}  // namespace

TEST_F(Recorrido, TheListWalkedAsTheOperatorUsesItAgreesWithEachView) {
    f_ = &arranca();
    // Every answer the walk may need: the test checks how many boxes were shown.
    for (int i = 0; i < 400; ++i) op.answer(ui::vbOK);
    avisos_ = op.prompts().size();
    // Each view's columns before any choice.
    for (int i : {1, 2, 3, 0}) {
        eligeVista(i);
        todas_[actual().nombre] = encabezados();
        verifica("first " + actual().nombre);
    }

    // The written sequences of the faults seen: a header sort then every kind of read.
    ordenaPorEncabezado("MODELO");
    verifica("General sorted by MODELO");
    recargar();
    verifica("Recargar keeps the sort");
    tamanoPagina(5);
    verifica("page size 5 after a sort");
    recorre("General at 5 a page, sorted");
    driver->key(g(), vb::vbKeyF9);
    busqueda_.clear();
    verifica("F9");
    eligeVista(1);
    verifica("Gastos after a sort on a column it lacks");
    tamanoPagina(5);
    recorre("Gastos at 5 a page, newest first");
    tamanoPagina(15);
    recorre("Gastos at 15 a page");
    ordenaPorEncabezado("DESCRIPCION");
    verifica("Gastos sorted by plate");
    recargar();
    verifica("Gastos sorted after Recargar");
    driver->checkLayout("FrmPrincipalUnidarios_GastosOrdenadoTrasRecargar", {{"StatusBar1", "Pbar"}});
    tamanoPagina(10);
    recorre("Gastos by plate at 10 a page");
    eligeVista(0);
    verifica("General after Gastos");
    driver->checkLayout("FrmPrincipalUnidarios_GeneralTrasGastos", {{"StatusBar1", "Pbar"}});
    tamanoPagina(5);
    busca("", "QQZZ9");
    verifica("a search finding nothing");
    recorre("General after a search finding nothing");
    eligeVista(2);
    {
        std::mt19937 azar(7);
        busca("", fragmento("PATENTE", azar, 2));
    }
    verifica("a search in Resumen Gastos");
    eligeVista(1);
    eligeVista(0);
    {
        std::mt19937 azar(3);
        eligeColumnas(azar);
        verifica("General with a column choice");
    }
    eligeVista(1);
    verifica("Gastos after a choice in General");
    {
        std::mt19937 azar(5);
        eligeColumnas(azar, "fecha");
        verifica("Gastos with a column choice");
        busca("fecha", unaFecha(azar), true);
        verifica("a date searched after a choice");
    }

    // Then a seeded random walk over every action.
    std::mt19937 azar(20260416);
    for (int paso = 0; paso < 300 && !HasFatalFailure(); ++paso) {
        const int accion = int(azar() % 14);
        QString nombre = QString::number(paso) + " " + actual().nombre + ": ";
        // A column the operator can see (the hidden ID cannot be clicked).
        QStringList enc;
        for (int c = 1; c < g().Cols(); ++c)
            if (g().ColWidth(c) > 0) enc << g().TextMatrix(0, c).trimmed();
        const QString col = enc.isEmpty() ? QString() : enc[int(azar() % enc.size())];
        switch (accion) {
        case 0: eligeVista(int(azar() % 4)); nombre += "view"; break;
        case 1: ordenaPorEncabezado(col); nombre += "header " + col; break;
        case 2: ordenaConImagen(col, 1 + int(azar() % 2)); nombre += "image " + col; break;
        case 3:
            driver->click(grilla().ImgOrdenN);
            ordenSent_ = 0;
            terminos_.clear();
            nombre += "natural";
            break;
        case 4: ordenMultiple(azar() % 2 == 0); nombre += "multiple"; break;
        case 5: busca(actual().placa, fragmento(actual().placa, azar, 2)); nombre += "search plate"; break;
        case 6: busca("", fragmento(actual().placa, azar, 3)); nombre += "search all"; break;
        case 7:
            if (actual().nombre == "Gastos") {
                busca("fecha", unaFecha(azar), true);
                nombre += "search date";
            }
            break;
        case 8: driver->click(grilla().cmdSiguiente); nombre += ">"; break;
        case 9: driver->click(azar() % 2 ? grilla().cmdUltimo : grilla().cmdAnterior); nombre += ">| <"; break;
        case 10: tamanoPagina(QList<int>{5, 10, 15, 20}[int(azar() % 4)]); nombre += "size"; break;
        case 11: eligeColumnas(azar); nombre += "columns"; break;
        case 12: recargar(); nombre += "Recargar"; break;
        case 13: recorre(nombre + "walk"); nombre += "walk"; break;
        }
        verifica(nombre);
    }
}
