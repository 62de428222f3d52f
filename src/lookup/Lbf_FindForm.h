#pragma once
// The read-filter dialog: the operator composes a criteria text from field, operator and value (or types it), picks
// an order field and direction; ArmarFiltroLectura turns it into the SELECT a record form reads instead.
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

#include <QString>

namespace ado {
class Recordset;
}

class Lbf_FindForm : public vb::Form {
public:
    Lbf_FindForm();

    vb::Frame Frame1{this, QStringLiteral("Frame1")};
    vb::Label lblField{&Frame1, QStringLiteral("lblField")};
    vb::ComboBox cboField{&Frame1, QStringLiteral("cboField")};
    vb::Label lblOperator{&Frame1, QStringLiteral("lblOperator")};
    vb::ComboBox cboOperator{&Frame1, QStringLiteral("cboOperator")};
    vb::Label lblValue{&Frame1, QStringLiteral("lblValue")};
    vb::ComboBox cboValue{&Frame1, QStringLiteral("cboValue")};
    vb::CommandButton cmdAnd{&Frame1, QStringLiteral("cmdAnd")};
    vb::CommandButton cmdOr{&Frame1, QStringLiteral("cmdOr")};
    vb::CommandButton cmdGetValues{&Frame1, QStringLiteral("cmdGetValues")};
    vb::Label lblCriteria{&Frame1, QStringLiteral("lblCriteria")};
    vb::TextBox txtCriteria{&Frame1, QStringLiteral("txtCriteria")};
    vb::Frame Frame2{this, QStringLiteral("Frame2")};
    vb::OptionButton OptAscendente{&Frame2, QStringLiteral("OptAscendente")};
    vb::OptionButton OptDescendente{&Frame2, QStringLiteral("OptDescendente")};
    vb::ListBox lstFields{&Frame2, QStringLiteral("lstFields")};
    vb::CommandButton cmdOK{this, QStringLiteral("cmdOK")};
    vb::CommandButton cmdCancel{this, QStringLiteral("cmdCancel")};

protected:
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    void cboField_Click();
    void AgregaCondicion(bool o);
    void cmdGetValues_Click();
    void txtCriteria_Change();
    void cmdOK_Click();
    void cmdCancel_Click();
    // The statement the dialog's choices make over tabla_ and columnas_.
    QString Sentencia();

    friend void ArmarFiltroLectura(QString& sentencia, const QString& tabla, ado::Recordset& rs,
                                   const QString& columnas);
    QString tabla_, columnas_ = QStringLiteral("*");
};

inline vb::FormRef<Lbf_FindForm> gLbf_FindForm;
// Set when the operator cancelled the last read filter.
inline bool gFiltroCancelado = false;

// Offers the fields of `rs` (an open recordset of `tabla`) in the dialog and, unless the operator cancels, leaves in
// `sentencia` "SELECT columns FROM tabla WHERE criteria ORDER BY  field ASC|DESC". A cancel leaves it as it was.
void ArmarFiltroLectura(QString& sentencia, const QString& tabla, ado::Recordset& rs,
                        const QString& columnas = QString());
