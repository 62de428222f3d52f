#pragma once
// What the data-access object needs of the connection dialog: its fields and whether it was accepted. The dialog
// itself belongs to the start-up; it registers a factory here.
#include <QString>
#include <functional>
#include <memory>

class QWidget;

class FormularioAcceso {
public:
    virtual ~FormularioAcceso() = default;
    // The window shown modally through the operator seam.
    virtual QWidget& ventana() = 0;

    virtual QString TxtDbName() const = 0;
    virtual void setTxtDbName(const QString& texto) = 0;
    virtual QString TxtServidor() const = 0;
    virtual void setTxtServidor(const QString& texto) = 0;
    virtual QString TxtUserId() const = 0;
    virtual void setTxtUserId(const QString& texto) = 0;
    virtual QString TxtUserPassword() const = 0;
    virtual void setTxtUserPassword(const QString& texto) = 0;
    // Entry of CboPlataformaDB: 0 "SQL Server", 1 "ORACLE".
    virtual int CboPlataformaDB() const = 0;
    virtual void setCboPlataformaDB(int indice) = 0;
    // True when the operator accepted the dialog.
    virtual bool aceptar() const = 0;
};

using FabricaFormularioAcceso = std::function<std::unique_ptr<FormularioAcceso>()>;

// Installs the factory (an empty one removes it). Without one the dialog step fails with a clear error.
void setFabricaFormularioAcceso(FabricaFormularioAcceso fabrica);
const FabricaFormularioAcceso& fabricaFormularioAcceso();
