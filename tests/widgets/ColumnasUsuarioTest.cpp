// The column chooser's texts and the saved choice in TA_CONFIG_FORM on the embedded database: applied, saved, read
// back per user and per workstation, the old shared row, the password kept out of the key, and a failed write.
#include "GrillaFuncionesTest.h"
#include "data/Globales.h"
#include "platform/vb/App.h"
#include "widgets/ColumnasUsuario.h"

namespace {

using namespace grid;

TEST(ColumnasUsuario, ApplyingAndReopeningTheChooser) {
    // Columns A, B, FECHA (a date) and the key ID; B and FECHA ticked.
    const QString nombresCampos = QStringLiteral("[A], [B],[FECHA], ID");
    const QString campos = CamposChooser(nombresCampos);
    EXPECT_EQ(campos, QStringLiteral("[A]|[B]|[FECHA]|ID|"));

    const QString clave = QStringLiteral("ID");
    const QList<EntradaColumna> inicial = EntradasChooser(QString(), QString(), campos, clave);
    ASSERT_EQ(inicial.size(), 3);
    EXPECT_EQ(inicial[0].nombre, QStringLiteral("A"));
    EXPECT_EQ(inicial[2].nombre, QStringLiteral("FECHA"));
    for (const EntradaColumna& e : inicial) EXPECT_FALSE(e.marcada);
    // The key read among the SELECT's columns is left out where it stands; the last column stays offered.
    const QList<EntradaColumna> enMedio =
        EntradasChooser(QString(), QString(), CamposChooser(QStringLiteral("[ID], [A], [GRUPO]")), clave);
    ASSERT_EQ(enMedio.size(), 2);
    EXPECT_EQ(enMedio[0].nombre, QStringLiteral("A"));
    EXPECT_EQ(enMedio[1].nombre, QStringLiteral("GRUPO"));

    QList<EntradaColumna> lista = inicial;
    lista[1].marcada = lista[2].marcada = true;
    const Eleccion e = ArmarEleccion(lista, clave, QString());
    EXPECT_EQ(e.gCamposSel, QStringLiteral("[B], [FECHA], [ID]"));
    EXPECT_EQ(e.gOrdinalSel, QStringLiteral("1|2|"));
    EXPECT_EQ(e.gCamposOrden, QStringLiteral("[A], [B], [FECHA], [ID]"));
    EXPECT_EQ(SentenciaSondeo(e.gCamposSel, QStringLiteral("VISTA1")),
              QStringLiteral("SELECT TOP 1 [B], [FECHA], [ID] FROM VISTA1"));

    const CamposElegidos c = ArmarCamposSel(
        {{QStringLiteral("B"), 200}, {QStringLiteral("FECHA"), 135}, {QStringLiteral("ID"), 3}}, clave, 103);
    EXPECT_EQ(c.camposSel, QStringLiteral("[B], CONVERT(NVARCHAR,[FECHA],103) AS [FECHA], ID"));
    EXPECT_EQ(c.nombresSel, QStringLiteral("[B],[FECHA], ID"));
    EXPECT_EQ(ValorGuardado(c.camposSel), QStringLiteral("[B]|CONVERT(NVARCHAR|[FECHA]|103)AS[FECHA]|ID"));
    EXPECT_EQ(CamposDeValor(ValorGuardado(c.camposSel)),
              QStringLiteral("[B],CONVERT(NVARCHAR,[FECHA],103)AS[FECHA],ID"));
    EXPECT_EQ(ValorGuardado(QStringLiteral("[FECHA ALTA], [NUMERO ASIENTO], ID")),
              QStringLiteral("[FECHA ALTA]|[NUMERO ASIENTO]|ID"));

    // Reopened: the chosen columns first and ticked, then the rest; the key never listed.
    const QList<EntradaColumna> otra = EntradasChooser(c.nombresSel, e.gOrdinalSel, campos, clave);
    ASSERT_EQ(otra.size(), 3);
    EXPECT_EQ(otra[0].nombre, QStringLiteral("B"));
    EXPECT_TRUE(otra[0].marcada);
    EXPECT_EQ(otra[1].nombre, QStringLiteral("FECHA"));
    EXPECT_TRUE(otra[1].marcada);
    EXPECT_EQ(otra[2].nombre, QStringLiteral("A"));
    EXPECT_FALSE(otra[2].marcada);

    // Moving an entry keeps its tick; the ends stop it.
    QList<EntradaColumna> movida = otra;
    EXPECT_EQ(MoverEntrada(movida, 0, -1), 0);
    EXPECT_EQ(MoverEntrada(movida, 0, 1), 1);
    EXPECT_EQ(movida[1].nombre, QStringLiteral("B"));
    EXPECT_TRUE(movida[1].marcada);
    EXPECT_EQ(MoverEntrada(movida, 2, 1), 2);
    EXPECT_EQ(MoverEntrada(movida, -1, 1), -1);
    EXPECT_EQ(ArmarEleccion(movida, clave, QString()).gCamposSel, QStringLiteral("[FECHA], [B], [ID]"));

    // Nothing ticked is no choice: no probe, every column shown.
    const Eleccion nada = ArmarEleccion(inicial, clave, QString());
    EXPECT_EQ(nada.gCamposSel, QString());
    EXPECT_EQ(nada.gOrdinalSel, QString());
    EXPECT_EQ(SentenciaSondeo(nada.gCamposSel, QStringLiteral("VISTA1")), QString());
    const CamposElegidos vacio = ArmarCamposSel({}, clave, 103);
    EXPECT_EQ(vacio.camposSel, QString());
    EXPECT_EQ(vacio.nombresSel, QString());
}

TEST(ColumnasUsuario, ThePasswordNeverEntersTheKey) {
    EXPECT_EQ(SinClave(QStringLiteral("@server=srv;@dbname=EMPRESA;@usuario=EMPRESA;@password=Secreto;dors@")),
              QStringLiteral("@server=srv;@dbname=EMPRESA;@usuario=EMPRESA;@password=;dors@"));
    EXPECT_EQ(SinClave(QStringLiteral("@PASSWORD=x")), QStringLiteral("@PASSWORD="));
    EXPECT_EQ(SinClave(QStringLiteral("@server=srv;")), QStringLiteral("@server=srv;"));
}

class ColumnasUsuarioTest : public GrillaFuncionesTest {
protected:
    void SetUp() override {
        GrillaFuncionesTest::SetUp();
        vb::App::SetCommand(QStringLiteral("@server=srv;@dbname=EMPRESA;@Password=Secreto;dors@"));
        creaTablaPrueba();
    }
    QString formulario() const { return ClavePropia().formulario; }
};

TEST_F(ColumnasUsuarioTest, AChoiceSavedIsReadBackAndRunsOnTheNextLoad) {
    EXPECT_FALSE(LeerCampos());  // nobody has chosen yet
    const CamposElegidos c =
        ArmarCamposSel({{QStringLiteral("NOMBRE"), 200}, {QStringLiteral("FECHA"), 135}, {QStringLiteral("ID"), 3}},
                       QStringLiteral("ID"), 103);
    ASSERT_TRUE(GrabaCampos(c.camposSel));
    const auto leido = LeerCampos();
    ASSERT_TRUE(leido);
    EXPECT_EQ(*leido, QStringLiteral("[NOMBRE],CONVERT(NVARCHAR,[FECHA],103)AS[FECHA],ID"));
    EXPECT_EQ(ids(QStringLiteral("SELECT ") + *leido + QStringLiteral(" FROM GRILLA_PRUEBA ORDER BY ID")),
              QStringLiteral("Camión Scania,Acoplado D'Angelo,Tractor Iveco,Semi Fabricante"));
    ado::Recordset rs =
        gDB().gCnn.Execute(QStringLiteral("SELECT ") + *leido + QStringLiteral(" FROM GRILLA_PRUEBA WHERE ID = 1"));
    EXPECT_EQ(vb::CStr(rs.Fields(QStringLiteral("FECHA")).Value()), QStringLiteral("01/02/2024"));

    // The row: one, keyed by the program and its command line without the password, the user and the host.
    ado::Recordset fila = gDB().gCnn.Execute(QStringLiteral("SELECT * FROM TA_CONFIG_FORM"));
    ASSERT_FALSE(fila.Eof());
    const QString f = vb::CStr(fila.Fields(QStringLiteral("FORMULARIO")).Value());
    EXPECT_FALSE(f.contains(QStringLiteral("Secreto")));
    EXPECT_TRUE(f.startsWith(vb::App::EXEName() + QStringLiteral("@server=srv;@dbname=EMPRESA;@Password=;dors@")));
    EXPECT_EQ(vb::CStr(fila.Fields(QStringLiteral("USUARIO")).Value()).trimmed(),
              QStringLiteral("OPERADOR|") + ClavePropia().usuario.section(QLatin1Char('|'), 1).trimmed());
    EXPECT_EQ(vb::CStr(fila.Fields(QStringLiteral("PROPIEDAD")).Value()).trimmed(), QStringLiteral("CamposSel"));
    fila.MoveNext();
    EXPECT_TRUE(fila.Eof());

    // Saved again: replaced, not added.
    ASSERT_TRUE(GrabaCampos(QStringLiteral("[NOMBRE], ID")));
    EXPECT_EQ(ids(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM")), QStringLiteral("1"));
    EXPECT_EQ(*LeerCampos(), QStringLiteral("[NOMBRE],ID"));
}

TEST_F(ColumnasUsuarioTest, EachUserAndEachHostKeepsItsOwnChoiceOverTheOldSharedRow) {
    // The row the grid used to share among all users of the database login.
    ejecuta(SentenciaGrabarColumnas(ClaveCompartida(), QStringLiteral("[NOMBRE], ID")));
    const ClaveColumnas operadorAqui = ClavePropia(QStringLiteral("OPERADOR"), QStringLiteral("PC1"));
    const ClaveColumnas operadorAlla = ClavePropia(QStringLiteral("OPERADOR"), QStringLiteral("PC2"));
    const ClaveColumnas adminAqui = ClavePropia(QStringLiteral("ADMIN"), QStringLiteral("PC1"));
    const ClaveColumnas compartida = ClaveCompartida();

    EXPECT_EQ(LeerCampos(operadorAqui, compartida), QStringLiteral("[NOMBRE],ID"));
    ASSERT_TRUE(GrabaCampos(operadorAqui, QStringLiteral("[FECHA], ID")));
    ASSERT_TRUE(GrabaCampos(adminAqui, QStringLiteral("[IMPORTE], ID")));
    EXPECT_EQ(LeerCampos(operadorAqui, compartida), QStringLiteral("[FECHA],ID"));
    EXPECT_EQ(LeerCampos(adminAqui, compartida), QStringLiteral("[IMPORTE],ID"));
    EXPECT_EQ(LeerCampos(operadorAlla, compartida), QStringLiteral("[NOMBRE],ID"));  // not chosen on PC2 yet
    // Each host form's grid has its own row.
    const ClaveColumnas otroHost =
        ClavePropia(QStringLiteral("OPERADOR"), QStringLiteral("PC1"), QStringLiteral("FrmMantProvEvent.QmDbGridA1"));
    EXPECT_EQ(otroHost.nombre.trimmed(), QStringLiteral("@QMDBGRID|FrmMantProvEvent.QmDbGridA1"));
    ASSERT_TRUE(GrabaCampos(otroHost, QStringLiteral("[IMPORTE], ID")));
    EXPECT_EQ(LeerCampos(operadorAqui, compartida), QStringLiteral("[FECHA],ID"));
    EXPECT_EQ(LeerCampos(otroHost, compartida), QStringLiteral("[IMPORTE],ID"));

    // A host showing several lists keeps one choice per list: a list without one of its own reads none.
    const ClaveColumnas gastos = ClavePropia(QStringLiteral("OPERADOR"), QStringLiteral("PC1"),
                                             QStringLiteral("FrmMantProvEvent.QmDbGridA1"), QStringLiteral("VT_GASTOS"));
    EXPECT_EQ(gastos.propiedad.trimmed(), QStringLiteral("CamposSel|VT_GASTOS"));
    EXPECT_EQ(LeerCampos(gastos, otroHost), QStringLiteral("[IMPORTE],ID"));  // the fallback given, not the list's
    ASSERT_TRUE(GrabaCampos(gastos, QStringLiteral("[FECHA], ID")));
    EXPECT_EQ(LeerCampos(gastos, compartida), QStringLiteral("[FECHA],ID"));
    EXPECT_EQ(LeerCampos(otroHost, compartida), QStringLiteral("[IMPORTE],ID"));

    // Nothing ticked is saved as no choice: every column, and the shared row no longer read.
    ASSERT_TRUE(GrabaCampos(operadorAlla, QString()));
    EXPECT_EQ(LeerCampos(operadorAlla, compartida), QString());
}

TEST(ColumnasUsuario, AChoiceReadInAListPassesOverTheColumnsItLacks) {
    const QStringList general = {"ID", "PATENTE", "MODELO", "VTO_SEGURO"};
    struct Caso {
        const char* guardada;
        const char* enLista;
        const char* nombres;
    } casos[] = {
        {"[PATENTE],[MODELO],PATENTE", "[PATENTE],[MODELO],PATENTE", "[PATENTE], [MODELO], PATENTE"},
        // Another list's columns are passed over; a date keeps its conversion.
        {"[fecha],[MODELO],CONVERT(NVARCHAR,[VTO_SEGURO],103)as[VTO_SEGURO],PATENTE",
         "[MODELO], CONVERT(NVARCHAR,[VTO_SEGURO],103)as[VTO_SEGURO], PATENTE", "[MODELO], [VTO_SEGURO], PATENTE"},
        // Nothing of the list left but the key: no choice, every column.
        {"[fecha],[importe],CODIGO", "", ""},
    };
    for (const Caso& c : casos) {
        const QString enLista = EleccionEnVista(QString::fromUtf8(c.guardada), general, QStringLiteral("PATENTE"));
        EXPECT_EQ(enLista, QString::fromUtf8(c.enLista)) << c.guardada;
        EXPECT_EQ(NombresDeEleccion(enLista), QString::fromUtf8(c.nombres)) << c.guardada;
    }
}

TEST_F(ColumnasUsuarioTest, AFailedWriteLeavesTheOldChoiceInPlace) {
    ASSERT_TRUE(GrabaCampos(QStringLiteral("[NOMBRE], ID")));
    // Another row holds the value about to be written, and a unique index refuses a second one: the INSERT fails
    // after the DELETE has run.
    ejecuta(SentenciaGrabarColumnas(ClavePropia(QStringLiteral("ADMIN"), QStringLiteral("PC9")),
                                    QStringLiteral("[FECHA], ID")));
    ejecuta(QStringLiteral("CREATE UNIQUE INDEX IX_PRUEBA_VALOR ON TA_CONFIG_FORM (VALOR)"));
    EXPECT_FALSE(GrabaCampos(QStringLiteral("[FECHA], ID")));
    EXPECT_EQ(LeerCampos(), QStringLiteral("[NOMBRE],ID"));
    EXPECT_FALSE(gDB().gCnn.InTransaction());

    // A quote in a column name is text: the row is written and read back as it is.
    ASSERT_TRUE(GrabaCampos(QStringLiteral("[D'A], ID")));
    EXPECT_EQ(LeerCampos(), QStringLiteral("[D'A],ID"));
}

}  // namespace

namespace {

TEST_F(ColumnasUsuarioTest, ApplyingProbesTheChosenColumnsOnTheTable) {
    QList<EntradaColumna> lista = EntradasChooser(
        QString(), QString(), CamposChooser(QStringLiteral("[NOMBRE],[FECHA], [IMPORTE], ID")), QStringLiteral("ID"));
    ASSERT_EQ(lista.size(), 3);
    lista[1].marcada = true;  // FECHA
    lista[2].marcada = true;  // IMPORTE
    const Eleccion e = ArmarEleccion(lista, QStringLiteral("ID"), QString());
    const auto campos = Sondear(SentenciaSondeo(e.gCamposSel, QStringLiteral("GRILLA_PRUEBA")));
    ASSERT_TRUE(campos);
    ASSERT_EQ(campos->size(), 3);
    EXPECT_EQ((*campos)[0].tipo, 135);
    const CamposElegidos c = ArmarCamposSel(*campos, QStringLiteral("ID"), 103);
    EXPECT_EQ(c.camposSel, QStringLiteral(" CONVERT(NVARCHAR,[FECHA],103) AS [FECHA], [IMPORTE], ID"));
    ASSERT_TRUE(GrabaCampos(c.camposSel));
    const QString leido = LeerCampos().value_or(QStringLiteral("?"));
    EXPECT_EQ(ids(QStringLiteral("SELECT ") + leido + QStringLiteral(" FROM GRILLA_PRUEBA ORDER BY ID")),
              QStringLiteral("01/02/2024,15/03/2024,01/02/2024,01/01/2025"));

    // A probe the table refuses: reported by the data layer, and nothing applied.
    op.answer(ui::vbAbort);
    EXPECT_FALSE(Sondear(SentenciaSondeo(QStringLiteral("[NOEXISTE], [ID]"), QStringLiteral("GRILLA_PRUEBA"))));
    EXPECT_EQ(op.pending(), 0);
    // Nothing chosen: no probe at all.
    const auto ninguno = Sondear(QString());
    ASSERT_TRUE(ninguno);
    EXPECT_TRUE(ninguno->isEmpty());
}

}  // namespace
