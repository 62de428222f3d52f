// The stored text of a view: golden text, round trips, and what can not be stored.
#include "views/DefinicionVista.h"
#include "platform/vb/Strings.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace vistas;

namespace {

// Checks the tagged text in which a view definition is stored, going through EscribeDefinicion and
// LeeDefinicion in both directions. Each part starts with "@" and a letter, and the cells of a
// filter row are separated by kBarra, so neither mark may appear inside a body. The tests start
// from the valid definition of ejemplo, change one thing, and look at the text, at what is read
// back or at the problem reported. The last test covers the separate checks on SQL typed by hand.
const QString B = kBarra;

// The spaces around the comment are deliberate: writing trims them, and the golden text and the
// round trips both depend on that.
DefinicionVista ejemplo() {
    DefinicionVista d;
    d.tabla = QStringLiteral("MA_UNIDARIOS");
    d.campos = {QStringLiteral("PATENTE"), QStringLiteral("ID")};
    d.filtros = {{QStringLiteral("PATENTE"), QStringLiteral("Igual a"), QStringLiteral("ABC123"), QStringLiteral(" ")}};
    d.info = QStringLiteral("Ultimo cambio: 14/12/2026 10:05:00\r\nusuario: OPERADOR");
    d.comentario = QStringLiteral("  Camión de O'Brien  ");
    return d;
}

// What was read, as the designer would write it again.
DefinicionVista deNuevo(const LecturaDefinicion& l) {
    DefinicionVista d;
    d.tabla = l.tabla;
    d.campos = l.campos;
    d.filtros = l.filtros;
    d.campoOrden = l.campoOrden;
    // A text without a stored direction counts as ascending, and only the exact word "desc" makes
    // it descending.
    d.ascendente = l.sentidoOrden.value_or(QStringLiteral("asc")) != QStringLiteral("desc");
    d.pideFiltros = l.pideFiltros;
    d.campoGrupo = l.campoGrupo;
    d.info = l.info.value_or(QString());
    d.comentario = l.comentario;
    d.avanzado = l.avanzado;
    d.consulta = l.consulta;
    return d;
}

// Gives the order of the parts without their bodies, for example "@AT" followed by "@CID" gives
// "AC". It takes every "@" as a tag, which holds only while the bodies contain none.
QString tags(const QString& texto) {
    QString t;
    for (const auto& m : QRegularExpression(QStringLiteral("@(.)")).globalMatch(texto)) t += m.captured(1);
    return t;
}

}  // namespace

TEST(DefinicionVista, GoldenTextOfTwoFieldsAndOneFilter) {
    const QString texto = EscribeDefinicion(ejemplo());
    // The change note runs over two lines under a single @I, because a body lasts until the next
    // mark and not until the end of its line. The "NO" after @D is written even though nothing
    // asks for filters, while order and group leave no tag when they are not set.
    EXPECT_EQ(texto, QStringLiteral("@AMA_UNIDARIOS\r\n@CPATENTE\r\n@CID\r\n@FPATENTE") + B +
                         QStringLiteral("Igual a") + B + QStringLiteral("ABC123") + B +
                         QStringLiteral(" \r\n@DNO\r\n@IUltimo cambio: 14/12/2026 10:05:00\r\nusuario: OPERADOR\r\n"
                                        "@YCamión de O'Brien\r\n"));
    EXPECT_EQ(tags(texto), QStringLiteral("ACCFDIY"));
}

TEST(DefinicionVista, RoundTripsWithoutGrowth) {
    struct Caso {
        const char* nombre;
        // Each case receives a fresh copy of ejemplo, so changes do not add up from one case to
        // the next.
        std::function<void(DefinicionVista&)> cambia;
    };
    const std::vector<Caso> casos{
        {"plain", [](DefinicionVista&) {}},
        {"order desc and group",
         [](DefinicionVista& d) {
             d.campoOrden = QStringLiteral("FECHA");
             d.ascendente = false;
             d.campoGrupo = QStringLiteral("MARCA");
         }},
        {"ask for filters", [](DefinicionVista& d) { d.pideFiltros = true; }},
        {"multi-line comment", [](DefinicionVista& d) { d.comentario = QStringLiteral("linea 1\r\nlinea 2\r\n"); }},
        {"free sql",
         [](DefinicionVista& d) {
             d.avanzado = true;
             d.consulta = QStringLiteral("SELECT PATENTE\r\nFROM MA_UNIDARIOS WHERE MARCA = 'O''Higgins'");
         }},
        {"two rows with connectors",
         [](DefinicionVista& d) {
             // The connector is stored with its own row, spaces included. The last row has a null
             // one, which Qt compares as equal to the empty text that is read back.
             d.filtros = {
                 {QStringLiteral("PATENTE"), QStringLiteral("Contiene"), QStringLiteral("AB"), QStringLiteral(" O ")},
                 {QStringLiteral("ID"), QStringLiteral("Es mayor que"), QStringLiteral("3"), QString()}};
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DefinicionVista d = ejemplo();
        c.cambia(d);
        const QString texto = EscribeDefinicion(d);
        const LecturaDefinicion l = LeeDefinicion(texto);
        EXPECT_EQ(l.tabla, d.tabla);
        EXPECT_EQ(l.campos, d.campos);
        EXPECT_EQ(l.filtros, d.filtros);
        EXPECT_EQ(l.pideFiltros, d.pideFiltros);
        // The comparison uses the trimmed comment because the stored text no longer has the outer
        // spaces.
        EXPECT_EQ(l.comentario, vb::Trim(d.comentario));
        EXPECT_EQ(l.avanzado, d.avanzado);
        // Without the free SQL mode the query must come back empty.
        EXPECT_EQ(l.consulta, d.avanzado ? d.consulta : QString());
        EXPECT_EQ(l.campoOrden, d.campoOrden);
        EXPECT_EQ(l.campoGrupo, d.campoGrupo);
        // Loaded and saved again: the same text, twice over.
        const QString otra = EscribeDefinicion(deNuevo(l));
        // Opening and saving a view without changes must not alter its text. If a line end or a
        // space were added on each pass, the definition would grow with every save.
        EXPECT_EQ(otra, texto);
        EXPECT_EQ(EscribeDefinicion(deNuevo(LeeDefinicion(otra))), texto);
    }
}

TEST(DefinicionVista, ReadingToleratesWhatOtherWritersLeave) {
    // "SI" ticks ask-for-filters in any case; an O without its bar and F rows of 3 or 5 cells are skipped.
    const QString texto = QStringLiteral("@AT\r\n@Dsi\r\n@OFECHA@Fa") + B + QStringLiteral("b") + B +
                          QStringLiteral("c\r\n@Fa") + B + QStringLiteral("Igual a") + B + QStringLiteral("x") + B +
                          QStringLiteral(" Y ") + B + QStringLiteral("e\r\n@Fk") + B + QStringLiteral("Igual a") + B +
                          QStringLiteral("1") + B + QStringLiteral(" Y \r\n@Q?\r\n");
    const LecturaDefinicion l = LeeDefinicion(texto);
    EXPECT_TRUE(l.pideFiltros);
    EXPECT_FALSE(l.campoOrden.has_value());
    ASSERT_EQ(l.filtros.size(), 1);
    // The connector keeps its spaces, since the writer puts it back exactly as it was read.
    EXPECT_EQ(l.filtros[0].conector, QStringLiteral(" Y "));
    EXPECT_FALSE(LeeDefinicion(QStringLiteral("@DNO\r\n")).pideFiltros);
}

// Reading splits at the marks, so a body holding one would come back as something else. "usuario:
// ana@ATABLA" would yield a second table tag with the body "TABLA", and a bar inside a value would
// give the row five cells, which the reader skips.
TEST(DefinicionVista, MarksInsideABodyAreRefused) {
    struct Caso {
        const char* nombre;
        std::function<void(DefinicionVista&)> cambia;
    };
    const std::vector<Caso> casos{
        {"@ in comment", [](DefinicionVista& d) { d.comentario = QStringLiteral("mail a@b"); }},
        {"@ in value", [](DefinicionVista& d) { d.filtros[0].valor = QStringLiteral("x@y"); }},
        {"bar in value", [](DefinicionVista& d) { d.filtros[0].valor = QStringLiteral("x") + kBarra; }},
        {"@ in free sql",
         [](DefinicionVista& d) {
             // The free query is stored in the same tagged text, so even a valid server variable
             // such as @@VERSION is refused.
             d.avanzado = true;
             d.consulta = QStringLiteral("SELECT @@VERSION");
         }},
        {"@ in table", [](DefinicionVista& d) { d.tabla = QStringLiteral("@Admin_MA_CUENTAS"); }},
        {"@ in the change note", [](DefinicionVista& d) { d.info = QStringLiteral("usuario: ana@ATABLA"); }},
        {"bar in a field", [](DefinicionVista& d) { d.campos << QStringLiteral("A") + kBarra + QStringLiteral("B"); }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        DefinicionVista d = ejemplo();
        c.cambia(d);
        EXPECT_FALSE(ProblemaMarcas(d).isEmpty());
    }
    // The unchanged example must pass, which shows that the refusals above come from the change
    // made in each case.
    EXPECT_TRUE(ProblemaMarcas(ejemplo()).isEmpty());
    // For texts that should be kept rather than refused, the "@" is spelled out and the bar ends
    // up as a plain "|".
    EXPECT_EQ(LimpiaMarcas(QStringLiteral("ana@x") + kBarra), QStringLiteral("ana(arroba)x|"));
}

TEST(DefinicionVista, FreeSqlChecks) {
    // The word list is a plain search: a column named like a word is refused too.
    EXPECT_EQ(PalabraProhibida(QStringLiteral("SELECT Fecha_Update FROM T")), QStringLiteral("UPDATE"));
    EXPECT_EQ(PalabraProhibida(QStringLiteral("select * from t; drop table x")), QStringLiteral("DROP"));
    EXPECT_TRUE(PalabraProhibida(QStringLiteral("SELECT PATENTE FROM MA_UNIDARIOS")).isEmpty());

    // True means that the body is accepted. A semicolon passes inside quotes, brackets or a line
    // comment, but not between two statements. A line with only GO or "/" is refused even inside
    // quotes, because the script runner ends a batch there without regard to them. An unclosed
    // quote or comment is refused too.
    const std::vector<std::pair<const char*, bool>> cuerpos{
        {"SELECT * FROM T WHERE A = 'x;y'", true},
        {"SELECT [a;b] FROM T -- fin; \nWHERE 1 = 1", true},
        {"SELECT * FROM T; SELECT 1", false},
        {"SELECT * FROM T\r\nGO\r\nSELECT 1", false},
        {"SELECT * FROM T WHERE A = '\r\n go \r\n'", false},
        {"SELECT * FROM T\n/\n", false},
        {"SELECT * FROM T WHERE A = 'abierto", false},
        {"SELECT * FROM T /* sin cerrar", false},
    };
    for (const auto& [sql, vale] : cuerpos) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(ProblemaCuerpoLibre(QString::fromUtf8(sql)).isEmpty(), vale);
    }
}
