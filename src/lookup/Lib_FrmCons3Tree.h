#pragma once
// The tree lookup dialog: the rows of one SELECT as a tree of codes nested by prefix (families: by the parent the
// database names), found by typing part of a code or description, and the chosen code or every ticked code handed
// back. The lookup object sets sql, CampoDevuelto and CheckBoxes, shows it modally and reads ValorDevuelto and
// Valores after it hides.
#include "platform/controls/TreeView.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <memory>

class Lib_FrmCons3Tree : public vb::Form {
public:
    Lib_FrmCons3Tree();
    ~Lib_FrmCons3Tree() override;

    // Public variables. sql: first column the code, second the description; the families builder, F5 and the
    // data layer's rewrite change it.
    QString sql;
    QString CampoDevuelto;  // "IDFAMILIA", "IDPOSICION" or "CODIGO" (case ignored) return a value
    bool CheckBoxes = false;
    vb::Variant ValorDevuelto;                // Empty as created; "" after a cancel or a code not found
    std::shared_ptr<vb::Collection> Valores;  // new at every load; null after a cancel

    vb::PictureBox picConsulta{this, QStringLiteral("picConsulta")};
    vb::ControlArray<vb::ComboBox> CmbSearch{this, QStringLiteral("CmbSearch")};
    vb::TreeView TreeV{&picConsulta, QStringLiteral("TreeV")};
    vb::Frame fraBotones{this, QStringLiteral("fraBotones")};
    vb::CommandButton CmdAceptar{&fraBotones, QStringLiteral("CmdAceptar")};
    vb::CommandButton CmdCancelar{&fraBotones, QStringLiteral("CmdCancelar")};
    vb::CommandButton CmdNueva{&fraBotones, QStringLiteral("CmdNueva")};

    // The two builders: the families tree over V_TA_FAMILIAS, and the tree of longest code prefixes over sql.
    void ArmarTreeVFamilias();
    void ArmarTreeVAutomatico();

protected:
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    void Cargar();
    void Armar();
    // Reads sql (the families statement first with `familias`) and adds a node per row under the parent the
    // builder's rule gives; errors are reported under `rutina`.
    void ArmarArbol(const QString& rutina, bool familias);

    void CmbSearch_Change(int Index);
    void CmbSearch_KeyDown(int Index, int& KeyCode, int Shift);
    void TreeV_NodeCheck(vb::Node* Node);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();

    QString sqlBase_, sqlCola_;
};

// The default instance: the lookup object builds a fresh one for every tree lookup and releases it afterwards.
inline vb::FormRef<Lib_FrmCons3Tree> gLib_FrmCons3Tree;
