#include "platform/ui/FormRef.h"

#include <QList>

namespace vb {

namespace {
QList<FormRefBase*>& registry() {
    static QList<FormRefBase*> refs;
    return refs;
}
}  // namespace

FormRefBase::FormRefBase() { registry().append(this); }

FormRefBase::~FormRefBase() { registry().removeAll(this); }

void FormRefBase::dispose(Form* form) {
    if (!form) return;
    // A form still shown (perhaps inside its modal wait), or released by a handler (perhaps its own), is deleted
    // once the event loop is back.
    if (form->isVisible() || HandlerDepth() > 0) {
        form->hide();
        form->deleteLater();
        return;
    }
    delete form;
}

void ReleaseAllForms() {
    for (FormRefBase* ref : QList<FormRefBase*>(registry())) ref->Release();
}

}  // namespace vb
