/*
 * Builds a fixed-size form with a grid, a tab control, a list, a tree and a filter grid already
 * sized and given their columns and choices, so a test can drive them at once. The constructor
 * works in two stages, set-up first and handlers after it, so what the set-up raises on the spot
 * stays out of `log`. Most handlers just append a line; the column click also sorts the list, the
 * node check also ticks the node's children, and the remove request also deletes the focused row.
 * `gFrmControles` is the shared way to the form, and its controls and log are public.
 */
#pragma once
// A form holding the grids, tabs, lists, trees and the filter grid, as the system's forms hold them; every event
// its controls raise is written to a log ("grdDatos_EnterCell"), so a test compares what was raised and in which
// order.
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ReportControl.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/WebBrowser.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/TextBox.h"

#include <QStringList>

class FrmControles : public vb::Form {
public:
    FrmControles() : vb::Form(QStringLiteral("FrmControles")) {
        SetCaption(QStringLiteral("Controles"));
        SetBorderStyle(vbFixedDialog);
        SetWidth(12000);
        SetHeight(7200);

        grdDatos.Move(120, 120, 5400, 3000);
        grdDatos.SetRows(6);
        grdDatos.SetCols(4);

        SSTab1.Move(5640, 120, 6240, 3000);
        SSTab1.SetTabs(3);
        // The caption list is indexed by tab number, so it must hold at least as many entries as
        // SetTabs was given.
        for (int i = 0; i < 3; ++i) SSTab1.SetTabCaption(i, QStringList{"Datos", "Campos", "Filtros"}[i]);
        txtEnPagina.Move(120, 120, 2400, 315);

        lstList.Move(120, 3240, 3840, 1800);
        lstList.ColumnHeadersAdd(-1, QString(), QStringLiteral("CODIGO"), 1200);
        lstList.ColumnHeadersAdd(-1, QString(), QStringLiteral("DESCRIPCION"), 2400);

        tvwArbol.Move(4080, 3240, 3600, 1800);
        tvwArbol.SetCheckboxes(true);
        tvwArbol.SetLineStyle(vb::TreeView::tvwRootLines);

        wndReportControl.Move(7800, 3240, 4080, 1800);
        const int widths[] = {10, 5, 10, 3};
        const char* captions[] = {"Campo", "Operador", "Valor", "Y/O"};
        for (int i = 0; i < 4; ++i) wndReportControl.AddColumn(i, QString::fromUtf8(captions[i]), widths[i], true);
        for (const char* f : {"PATENTE", "MARCA", "MODELO"}) wndReportControl.AddChoice(0, QString::fromLatin1(f));
        for (const char* o : {"Igual", "Distinto", "Mayor"}) wndReportControl.AddChoice(1, QString::fromLatin1(o));
        for (const char* c : {"Y", "O"}) wndReportControl.AddChoice(3, QString::fromLatin1(c));
        // Columns 0, 1 and 3 take their values from the choices added above; column 2 ("Valor")
        // has no choices and is left out here.
        for (int c : {0, 1, 3}) wndReportControl.SetAllowEdit(c, false);

        TabOrder({&grdDatos, &SSTab1, &txtEnPagina, &lstList, &tvwArbol, &wndReportControl});

        // The returned handler keeps the bare pointer, not a copy of the text, so `what` must
        // outlive the form; string literals do.
        const auto note = [this](const char* what) { return [this, what] { log << QString::fromLatin1(what); }; };
        On(grdDatos, &vb::FlexGrid::LeaveCell, note("grdDatos_LeaveCell"));
        On(grdDatos, &vb::FlexGrid::EnterCell, note("grdDatos_EnterCell"));
        On(grdDatos, &vb::FlexGrid::RowColChange, note("grdDatos_RowColChange"));
        On(grdDatos, &vb::FlexGrid::SelChange, note("grdDatos_SelChange"));
        On(grdDatos, &vb::Events::Click, note("grdDatos_Click"));
        On(grdDatos, &vb::Events::DblClick, note("grdDatos_DblClick"));
        On(grdDatos, &vb::Events::KeyDown,
           [this](int& k, int) { log << QStringLiteral("grdDatos_KeyDown %1").arg(k); });
        On(grdDatos, &vb::Events::MouseDown, [this](int b, int, int, int) {
            log << QStringLiteral("grdDatos_MouseDown %1").arg(b);
        });
        // The event hands over the tab being left, while the current one is read from the control:
        // a move from the first tab to the second reads "SSTab1_Click 0 -> 1".
        On(SSTab1, &vb::TabControl::Click, [this](int previous) {
            log << QStringLiteral("SSTab1_Click %1 -> %2").arg(previous).arg(SSTab1.Tab());
        });
        On(lstList, &vb::ListView::ItemClick, [this](vb::ListItem* item) {
            log << QStringLiteral("lstList_ItemClick ") + item->Text();
        });
        On(lstList, &vb::Events::Click, note("lstList_Click"));
        On(lstList, &vb::ListView::ColumnClick, [this](vb::ColumnHeader* column) {
            // As the list lookup does: sort by the clicked column, the order flipping on each click.
            log << QStringLiteral("lstList_ColumnClick %1").arg(column->Index());
            // The sort key is one less than the column's index: column 2 sorts by key 1.
            lstList.SetSortKey(column->Index() - 1);
            // The flip does not look at which column was clicked, so changing column does not go
            // back to ascending.
            lstList.SetSortOrder(lstList.SortOrder() == vb::ListView::lvwAscending ? vb::ListView::lvwDescending
                                                                                   : vb::ListView::lvwAscending);
            lstList.SetSorted(true);
        });
        On(tvwArbol, &vb::TreeView::NodeCheck, [this](vb::Node* node) {
            // As the tree lookup does: the tick propagated down by code.
            log << QStringLiteral("tvwArbol_NodeCheck ") + node->Key();
            // Walks the direct children through Next() until null; a node without children leaves
            // the loop at once.
            for (vb::Node* child = node->Child(); child; child = child->Next()) child->SetChecked(node->Checked());
        });
        On(tvwArbol, &vb::Events::DblClick, note("tvwArbol_DblClick"));
        On(wndReportControl, &vb::ReportControl::RemoveRequested, [this] {
            // Logged before the removal, as the focused row may be another one afterwards.
            log << QStringLiteral("wndReportControl_RemoveRequested %1").arg(wndReportControl.FocusedRow());
            wndReportControl.RemoveRow(wndReportControl.FocusedRow());
            wndReportControl.Populate();
        });
    }

    vb::FlexGrid grdDatos{this, QStringLiteral("grdDatos")};
    vb::TabControl SSTab1{this, QStringLiteral("SSTab1")};
    // Its parent is a page of SSTab1, so SSTab1 must stay declared above it: members are built in
    // the order they are declared.
    vb::TextBox txtEnPagina{SSTab1.Page(1), QStringLiteral("txtEnPagina")};
    vb::ListView lstList{this, QStringLiteral("lstList")};
    vb::TreeView tvwArbol{this, QStringLiteral("tvwArbol")};
    vb::ReportControl wndReportControl{this, QStringLiteral("wndReportControl")};
    vb::WebBrowser brwVista{this, QStringLiteral("brwVista")};
    QStringList log;
};

inline vb::FormRef<FrmControles> gFrmControles;
