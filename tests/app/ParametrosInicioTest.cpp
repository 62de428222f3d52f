// The start-up parameter string: the reader's rules over a table of strings, and each writer read back.
#include "CaseName.h"
#include "Raised.h"

#include "app/ParametrosInicio.h"

#include <gtest/gtest.h>

namespace {

// Feeds strings to LeeParametrosInicio and compares the resulting fields with a table, one
// generated test per row. The remaining tests check LeeClaveParametro's three outcomes (value,
// absent, error) and pin the exact text of the four writers before reading it back, so a change in
// either the reader or a writer shows up here.
struct Lectura {
    const char* que;
    const char* texto;
    const char* adicional, *servidor, *base, *usuario, *logeado;
    const char* password;  // nullptr: "@Password" absent
    const char* caja;
    // Counts keys that are present but unreadable; absent keys do not count.
    int fallidas;
};

// Worked rows: searching for @Usuario in "@UsuarioLogeado = ana;" leaves "Logeado = ana", and
// dropping the = leaves two blanks. The 19 characters taken without a semicolon include the =, so
// 18 letters, A to R, remain. In the last row the value runs to the first semicolon, giving "x
// @Caja5", and the search for @Caja stops at that inner key, giving 5. Caja is "1" when its key is
// absent or unterminated, but "" when written empty.
const Lectura kLecturas[] = {
    {"every key, suite order", " ; @server=SRV01; @dbname=EMPRESA; @usuario=ana; @Password=x1; @ParametroAdicional=P; "
     "dors@ ; @UsuarioLogeado = ana; @Caja=3;", "P", "SRV01", "EMPRESA", "ana", "ana", "x1", "3", 0},
    {"keys in capitals and another order", "@CAJA=2; @PASSWORD = s3cr ;@DBNAME= EMP ; @SERVER=h,1433;@USUARIO=Bob;",
     "", "h,1433", "EMP", "Bob", "Bob", "s3cr", "2", 0},
    {"@Usuario finds @UsuarioLogeado when alone", "@server=S; @dbname=D; @UsuarioLogeado = ana;", "", "S", "D",
     "Logeado  ana", "ana", nullptr, "1", 0},
    {"every = removed from a value", "@server=S; @Password=a=b==c; @usuario=u;", "", "S", "", "u", "u", "abc", "1", 0},
    {"@Caja empty, dors@ first, @Menu ignored", "dors@ ; @Menu=7; @server=S; @usuario=u; @Caja=;", "", "S", "", "u",
     "u", nullptr, "", 0},
    {"@ParametroAdicional without ; takes 19 characters", "@usuario=u; @ParametroAdicional=ABCDEFGHIJKLMNOPQRSTUVWXYZ",
     "ABCDEFGHIJKLMNOPQR", "", "", "u", "u", nullptr, "1", 0},
    {"a key without ; fails and stays empty", "@usuario=u; @Caja=9", "", "", "", "u", "u", nullptr, "1", 1},
    {"a value holding a later key is found first", "@ParametroAdicional=x @Caja=5; @Caja=7;", "x @Caja5", "", "", "",
     "", nullptr, "5", 0},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of Lectura;
// a failure then shows the row's label instead of raw bytes.
void PrintTo(const Lectura& l, std::ostream* os) { *os << l.que; }

class LecturaParametros : public ::testing::TestWithParam<Lectura> {};

}  // namespace

TEST_P(LecturaParametros, ReadsAsTheSuiteDoes) {
    const Lectura& c = GetParam();
    int fallidas = 0;
    const ParametrosInicio p = LeeParametrosInicio(QString::fromUtf8(c.texto), &fallidas);
    EXPECT_EQ(p.ParametroAdicional, c.adicional);
    EXPECT_EQ(p.Servidor, c.servidor);
    EXPECT_EQ(p.DbName, c.base);
    EXPECT_EQ(p.Usuario, c.usuario);
    EXPECT_EQ(p.UsuarioLogeado, c.logeado);
    // Presence is checked apart from content, because an absent password and an empty one are
    // different results. The `if` below also avoids reading through a null pointer.
    EXPECT_EQ(p.Password.has_value(), c.password != nullptr);
    if (c.password) {
        EXPECT_EQ(*p.Password, c.password);
    }
    EXPECT_EQ(p.Caja, c.caja);
    EXPECT_EQ(fallidas, c.fallidas);
}

// googletest wants unique names without blanks or signs, which the labels contain, so caseName
// gets the row index as well.
INSTANTIATE_TEST_SUITE_P(Tabla, LecturaParametros, ::testing::ValuesIn(kLecturas),
                         [](const auto& info) { return caseName(info.index, info.param.que); });

TEST(ParametrosInicio, AKeyWithoutItsSemicolonRaisesFive) {
    // errorOf yields the number raised, or 0 for none. The key is found although its case differs.
    EXPECT_EQ(errorOf([] { LeeClaveParametro("@server=S", "@Server"); }), 5);
    EXPECT_EQ(errorOf([] { LeeClaveParametro("@server=S", "@ParametroAdicional"); }), 0);
    // An absent key gives an empty optional, not an empty string.
    EXPECT_FALSE(LeeClaveParametro("@server=S;", "@DbName").has_value());
}

TEST(ParametrosInicio, EachWriterReadsBackAsItsCallerExpects) {
    EXPECT_EQ(ParametrosLanzador("SRV", "EMPRESA", "ana", "* *", "", "2"),
              " ; @server=SRV; @dbname=EMPRESA; @usuario=ana; @Password=* *; @ParametroAdicional=; dors@ ; "
              "@UsuarioLogeado = ana; @Caja=2;");
    ParametrosInicio p = LeeParametrosInicio(ParametrosLanzador("SRV", "EMPRESA", "ana", "clave", "X Y", "2"));
    EXPECT_EQ(p.Servidor, "SRV");
    EXPECT_EQ(p.DbName, "EMPRESA");
    EXPECT_EQ(p.UsuarioLogeado, "ana");
    // The "?" keeps an absent password from passing as an empty one.
    EXPECT_EQ(p.Password.value_or("?"), "clave");
    EXPECT_EQ(p.ParametroAdicional, "X Y");
    EXPECT_EQ(p.Caja, "2");

    EXPECT_EQ(ParametrosConfiguradorGrilla("SRV", "EMPRESA", "EMPRESA", "EMPRESA", "ana", "1"),
              " ; @server=SRV; @dbname=EMPRESA; @usuario=EMPRESA; @Password=EMPRESA; @ParametroAdicional=UNIDARIOS; "
              "dors@ ; @UsuarioLogeado = ana; @Caja=1;");
    p = LeeParametrosInicio(ParametrosConfiguradorGrilla("SRV", "EMPRESA", "EMPRESA", "EMPRESA", "ana", "1"));
    // The connection user is EMPRESA here; @UsuarioLogeado wins over @usuario when it has a value.
    EXPECT_EQ(p.UsuarioLogeado, "ana");
    EXPECT_EQ(p.ParametroAdicional, "UNIDARIOS");

    EXPECT_EQ(ParametrosAccesoDirecto("SRV", "EMPRESA", "ana"),
              " ; @server=SRV; @dbname=EMPRESA; @usuario=ana; @Password=; @ParametroAdicional=; dors@ ; "
              "@UsuarioLogeado = ; @Caja=;");
    p = LeeParametrosInicio(ParametrosAccesoDirecto("SRV", "EMPRESA", "ana"));
    // @UsuarioLogeado is written empty, so the reader falls back on @usuario.
    EXPECT_EQ(p.UsuarioLogeado, "ana");
    EXPECT_EQ(p.Password.value_or("?"), "");
    EXPECT_EQ(p.Caja, "");

    EXPECT_EQ(ParametrosDesdeIni("SRV", "EMPRESA", "ana", "x"),
              "@server=SRV; @dbname= EMPRESA; @usuario= ana; @Password= x; @ParametroAdicional=; @Caja=1;dors@");
    p = LeeParametrosInicio(ParametrosDesdeIni("SRV", "EMPRESA", "ana", "x"));
    // This writer has no @UsuarioLogeado at all, and the blank after each = is trimmed on reading.
    EXPECT_EQ(p.UsuarioLogeado, "ana");
    EXPECT_EQ(p.Caja, "1");
}
