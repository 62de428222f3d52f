/*
 * Builds a connection dialog in code and drives it with simulated input. FormularioAccesoPrueba
 * exposes the contents of its widgets through the FormularioAcceso interface, while OperaAcceso
 * receives just the window and looks the same widgets up by object name, so the names set in the
 * constructor and those searched for there must stay equal. OperaAcceso can first copy what the
 * boxes hold into a VistaAcceso; it then types the values of an EntradaAcceso and clicks a button.
 * Either button closes the dialog, but only the accepting one raises the flag that aceptar()
 * returns.
 */
#pragma once
// A small connection dialog for the data tests, standing in for the start-up's own: the boxes and the platform
// list the data-access object fills and reads, and the accept and cancel buttons. Tests fill it with key clicks
// from the scripted operator's modal handler.
#include "data/FormularioAcceso.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

class FormularioAccesoPrueba : public FormularioAcceso {
public:
    FormularioAccesoPrueba() {
        auto* layout = new QVBoxLayout(&dialogo_);
        for (QLineEdit* e : {&db_, &servidor_, &usuario_, &clave_}) {
            e->setParent(&dialogo_);
            layout->addWidget(e);
        }
        db_.setObjectName("TxtDbName");
        servidor_.setObjectName("TxtServidor");
        usuario_.setObjectName("TxtUserId");
        clave_.setObjectName("TxtUserPassword");
        clave_.setEchoMode(QLineEdit::Password);
        plataforma_.setParent(&dialogo_);
        plataforma_.setObjectName("CboPlataformaDB");
        // The order fixes the indexes: 0 is SQL Server and 1 is ORACLE, and OperaAcceso's single
        // Down key relies on it.
        plataforma_.addItems({"SQL Server", "ORACLE"});
        layout->addWidget(&plataforma_);
        aceptar_.setParent(&dialogo_);
        aceptar_.setObjectName("cmdAceptar");
        aceptar_.setText("&Aceptar");
        cancelar_.setParent(&dialogo_);
        cancelar_.setObjectName("cmdCancelar");
        cancelar_.setText("&Cancelar");
        layout->addWidget(&aceptar_);
        layout->addWidget(&cancelar_);
        QObject::connect(&aceptar_, &QPushButton::clicked, &dialogo_, [this] {
            aceptado_ = true;
            dialogo_.accept();
        });
        QObject::connect(&cancelar_, &QPushButton::clicked, &dialogo_, &QDialog::reject);
    }

    QWidget& ventana() override { return dialogo_; }
    QString TxtDbName() const override { return db_.text(); }
    void setTxtDbName(const QString& t) override { db_.setText(t); }
    QString TxtServidor() const override { return servidor_.text(); }
    void setTxtServidor(const QString& t) override { servidor_.setText(t); }
    QString TxtUserId() const override { return usuario_.text(); }
    void setTxtUserId(const QString& t) override { usuario_.setText(t); }
    QString TxtUserPassword() const override { return clave_.text(); }
    void setTxtUserPassword(const QString& t) override { clave_.setText(t); }
    int CboPlataformaDB() const override { return plataforma_.currentIndex(); }
    void setCboPlataformaDB(int i) override { plataforma_.setCurrentIndex(i); }
    bool aceptar() const override { return aceptado_; }

private:
    // Declared before the widgets so that it is destroyed after them: each child leaves its parent
    // on destruction, and the dialog then has no member left to delete as if it were on the heap.
    QDialog dialogo_;
    QLineEdit db_, servidor_, usuario_, clave_;
    QComboBox plataforma_;
    QPushButton aceptar_, cancelar_;
    bool aceptado_ = false;
};

// What the operator does in the dialog: every box it names is cleared and typed again; then it accepts or cancels.
struct EntradaAcceso {
    QString db, servidor, usuario, clave;
    bool oracle = false;
    bool acepta = true;
};

// What the dialog showed when it opened.
struct VistaAcceso {
    QString db, servidor, usuario, clave;
    int plataforma = -1;
};

// The window must really be a QDialog, since the cast is unchecked, and must contain the named
// widgets, since the pointers found are used without a test. Returns the dialog's result after the
// click: 1 for accepted, 0 for rejected.
inline int OperaAcceso(QWidget& w, const EntradaAcceso& e, VistaAcceso* vista = nullptr) {
    auto& d = static_cast<QDialog&>(w);
    d.show();
    auto* db = d.findChild<QLineEdit*>("TxtDbName");
    auto* servidor = d.findChild<QLineEdit*>("TxtServidor");
    auto* usuario = d.findChild<QLineEdit*>("TxtUserId");
    auto* clave = d.findChild<QLineEdit*>("TxtUserPassword");
    auto* plataforma = d.findChild<QComboBox*>("CboPlataformaDB");
    if (vista) *vista = {db->text(), servidor->text(), usuario->text(), clave->text(), plataforma->currentIndex()};
    const auto escribe = [](QLineEdit* box, const QString& texto) {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, texto);
    };
    escribe(db, e.db);
    escribe(servidor, e.servidor);
    escribe(usuario, e.usuario);
    escribe(clave, e.clave);
    // One Down moves from index 0 to 1; with ORACLE already selected there is nothing below and it
    // stays. When oracle is false the list keeps what it had.
    if (e.oracle) QTest::keyClick(plataforma, Qt::Key_Down);
    QTest::mouseClick(d.findChild<QPushButton*>(e.acepta ? "cmdAceptar" : "cmdCancelar"), Qt::LeftButton);
    return d.result();
}
