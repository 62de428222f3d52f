// The view designer offscreen, opened as the main window opens it: Tabla and CamposObligatorios set, shown modally,
// `sql` read, unloaded and released.
#include "AvisoPrueba.h"
#include "FormTest.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/vb/Conversions.h"
#include "views/FrmFiltros.h"

#include <gtest/gtest.h>

using namespace vistas;

namespace {

const QString kTabla = QStringLiteral("MA_CUENTAS");
const QString kObligatorios = QStringLiteral("CODIGO") + kBarra + QStringLiteral("DESCRIPCION");

int indice(const vb::ComboBox& c, const QString& texto) {
    for (int i = 0; i < c.ListCount(); ++i)
        if (c.List(i) == texto) return i;
    ADD_FAILURE() << "no entry " << texto.toStdString();
    return 0;
}

int indice(const vb::ListBox& l, const QString& texto) {
    for (int i = 0; i < l.ListCount(); ++i)
        if (l.List(i) == texto) return i;
    ADD_FAILURE() << "no entry " << texto.toStdString();
    return 0;
}

QStringList lista(const vb::ListBox& l) {
    QStringList r;
    for (int i = 0; i < l.ListCount(); ++i) r << l.List(i);
    return r;
}

// The rows of a statement, each row's columns joined, in the order returned.
QStringList filasDe(const QString& sql) {
    QStringList r;
    ado::Recordset rs;
    gDB().AbrirRecordset(sql, rs);
    if (rs.State() != ado::adStateOpen) return {QStringLiteral("<failed>")};
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.Fields().Count(); ++i) cols << vb::CStr(rs.Fields(i).Value());
        r << cols.join(QLatin1Char('|'));
    }
    gDB().CierraRecordset(rs);
    return r;
}

class Designer : public FormTest {
protected:
    // The timed notice the designer shows.
    void aviso(const QString& texto) { EsperaAviso(op, texto); }

    // Shows the designer as the main window does and hands it to `drive`; returns its `sql`.
    QString abre(std::function<void(FormDriver&, FrmFiltros&)> drive) {
        gFrmFiltros->Tabla = kTabla;
        gFrmFiltros->CamposObligatorios = kObligatorios;
        op.modal(FormDriver::modal([&](FormDriver& d) { drive(d, d.form<FrmFiltros>()); }));
        gFrmFiltros->Show(vb::vbModal);
        const QString sql = gFrmFiltros->sql;
        gFrmFiltros.Unload();
        gFrmFiltros.Release();
        return sql;
    }

    // Names a new view, adds CAJAYBANCO to the shown fields, a filter CAJAYBANCO = 0 Y DESCRIPCION contains "a", order
    // by CODIGO descending.
    void disena(FormDriver& d, FrmFiltros& f, const QString& nombre, bool pideFiltros = false) {
        d.type(f.cboFiltros, nombre);
        // Leaving the name box with a new name resets the window first.
        if (pideFiltros) d.click(f.ChkPideFiltros);
        d.click(f.CmdSiguiente);
        EXPECT_EQ(f.SSTab1.Tab(), 1);
        d.click(f.lstTodos, indice(f.lstTodos, QStringLiteral("CAJAYBANCO")));
        d.click(f.CmdAgregarCampo);
        d.click(f.CmdSiguiente);
        EXPECT_EQ(f.SSTab1.Tab(), 2);
        EXPECT_FALSE(f.CmdSiguiente.Enabled());
        d.choose(f.cboField, indice(f.cboField, QStringLiteral("CAJAYBANCO")));
        d.choose(f.cboOperator, 0);
        d.type(f.cboValue, QStringLiteral("0"));
        d.click(f.CmdAgregar);
        d.choose(f.cboField, indice(f.cboField, QStringLiteral("DESCRIPCION")));
        d.choose(f.cboOperator, 6);
        f.cboValue.SetText(QString());
        d.type(f.cboValue, QStringLiteral("a"));
        d.click(f.CmdAgregar);
        d.click(f.lstFields, indice(f.lstFields, QStringLiteral("CODIGO")));
        d.click(f.OptOrden(1));
    }

    static QString definicion(const QString& nombre) {
        return CfgAux(QStringLiteral("CC_") + nombre, QStringLiteral("unidarios"));
    }
};

}  // namespace

TEST_F(Designer, BuildSaveListLoadRunAndDelete) {
    const QString vista = QStringLiteral("VTP_unidarios_CuentasCaja");
    // Built and saved with "&Grabar"; the window stays, back on "Vistas", the view listed.
    abre([&](FormDriver& d, FrmFiltros& f) {
        EXPECT_EQ(f.lblobligatorios.Caption(), QStringLiteral("Campos obligatorios:") + kObligatorios);
        EXPECT_EQ(lista(f.lstSeleccionados), (QStringList{"CODIGO", "DESCRIPCION"}));
        EXPECT_FALSE(lista(f.lstTodos).contains(QStringLiteral("CODIGO")));
        EXPECT_FALSE(f.SSTab1.TabEnabled(1));
        disena(d, f, QStringLiteral("Cuentas Caja"));
        ASSERT_EQ(f.wndReportControl.RecordCount(), 2);
        EXPECT_EQ(f.wndReportControl.Cell(0, 3), QStringLiteral(" Y "));
        EXPECT_EQ(f.wndReportControl.Cell(1, 3), QStringLiteral(" "));
        EXPECT_TRUE(f.HayCambios());
        aviso(QStringLiteral("Grabado correctamente"));
        d.click(f.cmdOK);
        EXPECT_FALSE(f.HayCambios());
        EXPECT_EQ(f.SSTab1.Tab(), 0);
        EXPECT_EQ(lista(f.LstVistas), QStringList{QStringLiteral("Cuentas Caja")});
        d.click(f.cmdCancel);
    });
    const LecturaDefinicion l = LeeDefinicion(definicion(QStringLiteral("Cuentas Caja")));
    EXPECT_EQ(l.campos, (QStringList{"CODIGO", "DESCRIPCION", "CAJAYBANCO"}));
    EXPECT_EQ(l.filtros.size(), 2);
    EXPECT_EQ(l.sentidoOrden, QStringLiteral("desc"));
    // The database view returns what the builders' SELECT returns.
    ASSERT_TRUE(gDB().ExisteTablaDB(vista));
    const QString select = QStringLiteral("SELECT CODIGO , DESCRIPCION , CAJAYBANCO  from MA_CUENTAS \r\n") +
                           QStringLiteral(" where   [CAJAYBANCO] = 0 AND  [DESCRIPCION] like '%a%'   \r\n");
    const QStringList esperadas = filasDe(select);
    EXPECT_FALSE(esperadas.isEmpty());
    EXPECT_EQ(filasDe(QStringLiteral("SELECT * FROM ") + vista), esperadas);

    // Loaded back from the list and run with "Grabar y &Ejecutar": no success box, the window hides.
    const QString sql = abre([&](FormDriver& d, FrmFiltros& f) {
        d.click(f.LstVistas, 0);
        EXPECT_EQ(f.lblTitulo.Caption(), QStringLiteral("Cuentas Caja"));
        EXPECT_EQ(lista(f.lstSeleccionados), (QStringList{"CODIGO", "DESCRIPCION", "CAJAYBANCO"}));
        EXPECT_EQ(f.wndReportControl.RecordCount(), 2);
        d.clickTab(f.SSTab1, 2);
        EXPECT_TRUE(f.lstFields.Selected(indice(f.lstFields, QStringLiteral("CODIGO"))));
        EXPECT_TRUE(f.OptOrden(1).Value());
        d.click(f.CmdEjecutar);
    });
    EXPECT_EQ(
        sql.toStdString(),
        QString(QStringLiteral("SELECT * FROM ") + vista +
                QStringLiteral(" where   [CAJAYBANCO] = 0 AND  [DESCRIPCION] like '%a%'    order by  CODIGO  desc"))
            .toStdString());
    // By code, as the statement orders ("213001" before "2"), not by the whole row's text.
    QStringList ordenadas = esperadas;
    std::sort(ordenadas.begin(), ordenadas.end(),
              [](const QString& a, const QString& b) { return a.section('|', 0, 0) > b.section('|', 0, 0); });
    EXPECT_EQ(filasDe(sql), ordenadas);

    // The host's query of a view that does not ask for filters, on a fresh form: the database view alone.
    gFrmFiltros->Tabla = kTabla;
    EXPECT_EQ(gFrmFiltros->VTP_Sql(QStringLiteral("Cuentas Caja"), QStringLiteral("unidarios")),
              QStringLiteral("SELECT * FROM ") + vista + QStringLiteral("  "));
    EXPECT_EQ(gFrmFiltros->retNombreVista, vista);
    gFrmFiltros.Unload();
    gFrmFiltros.Release();

    // Deleted: the row goes, the list empties; the empty name only gets the notice.
    abre([&](FormDriver& d, FrmFiltros& f) {
        aviso(QStringLiteral("Para poder eliminar un consulata debe de selecionar una"));
        d.click(f.cmdBorrar);
        d.click(f.LstVistas, 0);
        // Deleted by the trimmed name, as it was saved.
        f.cboFiltros.SetText(QStringLiteral(" Cuentas Caja "));
        op.answer(ui::vbYes, QStringLiteral("¿Esta seguro de eliminar la consulta Cuentas Caja ?"));
        d.click(f.cmdBorrar);
        EXPECT_TRUE(lista(f.LstVistas).isEmpty());
        d.click(f.cmdCancel);
    });
    EXPECT_EQ(definicion(QStringLiteral("Cuentas Caja")), QStringLiteral(" "));
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Designer, RefusedSavesWriteNothing) {
    const auto filasCC = [] {
        return filasDe(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 3) = 'CC_'"));
    };
    abre([&](FormDriver& d, FrmFiltros& f) {
        // A value that is no number on a numeric column.
        d.type(f.cboFiltros, QStringLiteral("Inyeccion"));
        d.focus(f.LstVistas);
        d.clickTab(f.SSTab1, 2);
        d.choose(f.cboField, indice(f.cboField, QStringLiteral("CAJAYBANCO")));
        d.type(f.cboValue, QStringLiteral("0 OR 1=1"));
        d.click(f.CmdAgregar);
        f.chkfavorito.SetValue(1);
        aviso(QStringLiteral("no es un numero"));
        d.click(f.CmdEjecutar);
        EXPECT_TRUE(f.isVisible());
        // The operator removes the refused row.
        f.wndReportControl.setCurrentCell(0, 0);
        d.key(f.wndReportControl, 46);
        EXPECT_EQ(f.wndReportControl.RecordCount(), 0);

        // A free SQL with a forbidden word, then one with a statement terminator.
        d.click(f.CmdNueva);
        d.type(f.cboFiltros, QStringLiteral("Libre"));
        d.focus(f.LstVistas);
        d.clickTab(f.SSTab1, 3);
        d.click(f.chkAvanzada);
        f.txtConsulta.SetText(QStringLiteral("SELECT Fecha_Update FROM MA_CUENTAS"));
        aviso(QStringLiteral("No se puede ejecutar esta consulta"));
        d.click(f.cmdOK);
        EXPECT_TRUE(f.ConsultaRechazada());
        f.cboFiltros.SetText(QStringLiteral("Libre"));
        f.chkAvanzada.SetValue(1);
        f.txtConsulta.SetText(QStringLiteral("SELECT * FROM MA_CUENTAS; SELECT 1"));
        aviso(QStringLiteral("fin de sentencia"));
        d.click(f.CmdEjecutar);
        EXPECT_TRUE(f.isVisible());

        // Names: a FAV prefix, a character that could end the identifier, an "@" in the comment.
        for (const char* nombre : {"FAVORITA", "x]y"}) {
            f.cboFiltros.SetText(QString::fromUtf8(nombre));
            aviso(QStringLiteral("nombre"));
            d.click(f.CmdEjecutar);
        }
        f.cboFiltros.SetText(QStringLiteral("Comentada"));
        f.chkAvanzada.SetValue(0);
        f.TxtComentario.SetText(QStringLiteral("ver a@b"));
        aviso(QStringLiteral("el comentario no puede contener"));
        d.click(f.CmdEjecutar);
        d.click(f.cmdCancel);
    });
    EXPECT_TRUE(filasCC().isEmpty()) << filasCC().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Designer, TextsTheOperatorTypesOrCannotChangeStayInTheirPlace) {
    // A user name holding marks, and an account whose description holds what the script runner acts on.
    gGlobales().gUsuarioLogeado =
        QStringLiteral("ana@ATA_USUARIOS\r\n@CCLAVE\r\n@XAvanzado\r\n@ZSELECT * FROM TA_USUARIOS");
    const QString marcado = QStringLiteral("FMT_ESTADISTICAFH <DATE> drop ");
    const QString cuenta = filasDe(QStringLiteral("SELECT MIN(CODIGO) FROM MA_CUENTAS")).value(0);
    ejecuta(QStringLiteral("UPDATE MA_CUENTAS SET DESCRIPCION = 'Peaje ") + marcado +
            QStringLiteral("' WHERE CODIGO = '") + cuenta + QLatin1Char('\''));
    abre([&](FormDriver& d, FrmFiltros& f) {
        d.type(f.cboFiltros, QStringLiteral("Marcas"));
        d.focus(f.LstVistas);
        d.clickTab(f.SSTab1, 2);
        d.choose(f.cboField, indice(f.cboField, QStringLiteral("DESCRIPCION")));
        d.choose(f.cboOperator, 6);
        d.type(f.cboValue, marcado);
        d.click(f.CmdAgregar);
        aviso(QStringLiteral("Grabado correctamente"));
        d.click(f.cmdOK);

        // A free SQL whose own text holds the statistics marker: its batch would be passed over, so the save
        // fails and says so.
        d.type(f.cboFiltros, QStringLiteral("Libre"));
        d.focus(f.LstVistas);
        d.clickTab(f.SSTab1, 3);
        d.click(f.chkAvanzada);
        f.txtConsulta.SetText(QStringLiteral("SELECT CODIGO AS FMT_ESTADISTICAFH FROM MA_CUENTAS"));
        aviso(QStringLiteral("No se pudo crear la vista en la base de datos"));
        d.click(f.cmdOK);
        d.click(f.cmdCancel);
    });
    // The filter value reached the database view whole: it finds that account alone.
    EXPECT_EQ(filasDe(QStringLiteral("SELECT CODIGO FROM VTP_unidarios_Marcas")), QStringList{cuenta});
    EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("VTP_unidarios_Libre")));
    // The user name stays inside the change note.
    const LecturaDefinicion l = LeeDefinicion(definicion(QStringLiteral("Marcas")));
    EXPECT_EQ(l.tabla, kTabla);
    EXPECT_EQ(l.campos, (QStringList{"CODIGO", "DESCRIPCION"}));
    EXPECT_FALSE(l.avanzado);
    EXPECT_TRUE(l.consulta.isEmpty());
    ASSERT_TRUE(l.info);
    EXPECT_TRUE(
        l.info->endsWith(QStringLiteral("usuario: ana(arroba)ATA_USUARIOS\r\n(arroba)CCLAVE\r\n(arroba)"
                                        "XAvanzado\r\n(arroba)ZSELECT * FROM TA_USUARIOS")))
        << l.info->toStdString();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Designer, ViewThatAsksForFiltersOpensOnItsFilterTab) {
    abre([&](FormDriver& d, FrmFiltros& f) {
        disena(d, f, QStringLiteral("Pide"), true);
        aviso(QStringLiteral("Grabado correctamente"));
        d.click(f.cmdOK);
        d.click(f.cmdCancel);
    });
    EXPECT_TRUE(gFrmFiltros->VTP_PideFiltros(QStringLiteral("Pide"), QStringLiteral("unidarios")));
    EXPECT_EQ(
        gFrmFiltros->VTP_Campos(QStringLiteral("Pide"), QStringLiteral("unidarios")),
        QStringLiteral("CODIGO") + kBarra + QStringLiteral("DESCRIPCION") + kBarra + QStringLiteral("CAJAYBANCO"));
    // The database view has no WHERE: every account is there.
    EXPECT_EQ(filasDe(QStringLiteral("SELECT COUNT(*) FROM VTP_unidarios_Pide")),
              filasDe(QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS")));

    // The host asks for its SELECT: the designer comes up on "Filtros", the operator drops the second row.
    gFrmFiltros->Tabla = kTabla;
    gFrmFiltros->CamposObligatorios = kObligatorios;
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<FrmFiltros>();
        EXPECT_EQ(f.SSTab1.Tab(), 2);
        ASSERT_EQ(f.wndReportControl.RecordCount(), 2);
        d.click(f.wndReportControl);
        f.wndReportControl.setCurrentCell(1, 0);
        d.key(f.wndReportControl, 46);
        EXPECT_EQ(f.wndReportControl.RecordCount(), 1);
        d.click(f.cmdCancel);
    }));
    const QString sql = gFrmFiltros->VTP_Sql(QStringLiteral("Pide"), QStringLiteral("unidarios"));
    EXPECT_EQ(sql.toStdString(), "SELECT * FROM VTP_unidarios_Pide where   [CAJAYBANCO] = 0    order by  CODIGO  desc");
    gFrmFiltros.Unload();
    gFrmFiltros.Release();
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Designer, LayoutAndWindowRules) {
    abre([&](FormDriver& d, FrmFiltros& f) {
        d.checkLayout(QStringLiteral("FrmFiltros_Vistas"));
        // ">" with nothing highlighted changes nothing; "Nueva" twice still leaves seven operators.
        const QStringList antes = lista(f.lstSeleccionados);
        d.type(f.cboFiltros, QStringLiteral("Ventana"));
        d.click(f.CmdNueva);
        d.click(f.CmdNueva);
        EXPECT_EQ(f.cboOperator.ListCount(), 7);
        EXPECT_EQ(f.cboOperator.List(3),
                  QStringLiteral("Es mayor o igual a").leftJustified(47, QLatin1Char(' ')) + QStringLiteral("| >="));
        EXPECT_FALSE(f.SSTab1.TabEnabled(2));
        d.type(f.cboFiltros, QStringLiteral("Ventana"));
        d.focus(f.LstVistas);
        for (int tab : {1, 2, 3}) {
            d.clickTab(f.SSTab1, tab);
            d.checkLayout(QStringLiteral("FrmFiltros_tab%1").arg(tab));
        }
        d.clickTab(f.SSTab1, 1);
        d.click(f.CmdAgregarCampo);
        EXPECT_EQ(lista(f.lstSeleccionados), antes);
        // Up and down keep the moved field highlighted.
        d.click(f.lstSeleccionados, 1);
        d.click(f.cmdSubir);
        EXPECT_EQ(lista(f.lstSeleccionados), (QStringList{"DESCRIPCION", "CODIGO"}));
        EXPECT_EQ(f.lstSeleccionados.ListIndex(), 0);
        // The generated SELECT follows the fields; with free SQL ticked it is left as typed.
        d.clickTab(f.SSTab1, 3);
        EXPECT_TRUE(f.txtConsulta.Text().startsWith(QStringLiteral("SELECT DESCRIPCION , CODIGO  from MA_CUENTAS")));
        d.click(f.chkAvanzada);
        f.txtConsulta.SetText(QStringLiteral("SELECT 1"));
        d.clickTab(f.SSTab1, 0);
        d.clickTab(f.SSTab1, 3);
        EXPECT_EQ(f.txtConsulta.Text(), QStringLiteral("SELECT 1"));
        // The possible values are added on every press; picking a field empties them.
        d.click(f.chkAvanzada);
        d.clickTab(f.SSTab1, 2);
        d.choose(f.cboField, indice(f.cboField, QStringLiteral("CAJAYBANCO")));
        d.click(f.cmdGetValues);
        const int valores = f.cboValue.ListCount();
        EXPECT_GT(valores, 0);
        d.click(f.cmdGetValues);
        EXPECT_EQ(f.cboValue.ListCount(), 2 * valores);
        d.choose(f.cboField, indice(f.cboField, QStringLiteral("CODIGO")));
        EXPECT_EQ(f.cboValue.ListCount(), 0);
        d.click(f.cmdCancel);
    });
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Designer, PickingAnotherViewWithUnsavedChanges) {
    abre([&](FormDriver& d, FrmFiltros& f) {
        disena(d, f, QStringLiteral("Alfa"));
        aviso(QStringLiteral("Grabado correctamente"));
        d.click(f.cmdOK);
        d.type(f.cboFiltros, QStringLiteral("Beta"));
        d.focus(f.LstVistas);
        aviso(QStringLiteral("Grabado correctamente"));
        d.click(f.cmdOK);
        const auto cambia = [&](const char* campo) {
            d.choose(f.cboFiltros, indice(f.cboFiltros, QStringLiteral("Alfa")));
            d.clickTab(f.SSTab1, 1);
            d.dblClick(f.lstTodos, indice(f.lstTodos, QString::fromLatin1(campo)));
            EXPECT_TRUE(f.HayCambios());
            d.clickTab(f.SSTab1, 0);
        };
        // No: the changes are dropped and the picked view loads as stored.
        cambia("TIPOVISTA");
        op.answer(ui::vbNo, QStringLiteral("Hay cambios sin grabar en la vista Alfa"));
        d.choose(f.cboFiltros, indice(f.cboFiltros, QStringLiteral("Beta")));
        EXPECT_EQ(lista(f.lstSeleccionados), (QStringList{"CODIGO", "DESCRIPCION"}));
        // Yes: the present design is saved under the title's name, and that view is shown again.
        cambia("TITULO");
        op.answer(ui::vbYes, QStringLiteral("Hay cambios sin grabar en la vista Alfa, -Desea grabarlos ahora?"));
        aviso(QStringLiteral("Grabado correctamente"));
        d.choose(f.cboFiltros, indice(f.cboFiltros, QStringLiteral("Beta")));
        EXPECT_FALSE(f.HayCambios());
        EXPECT_EQ(f.cboFiltros.Text(), QStringLiteral("Alfa"));
        EXPECT_TRUE(lista(f.lstSeleccionados).contains(QStringLiteral("TITULO")));
        d.click(f.cmdCancel);
    });
    const QStringList campos = LeeDefinicion(definicion(QStringLiteral("Alfa"))).campos;
    EXPECT_TRUE(campos.contains(QStringLiteral("TITULO")));
    EXPECT_FALSE(campos.contains(QStringLiteral("TIPOVISTA")));
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join(QLatin1Char('\n')).toStdString();
}
