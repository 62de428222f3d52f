#pragma once
// Default instances: the original refers to a form by its class name and gets one instance, built on the first
// reference. `inline vb::FormRef<frmX> gfrmX;` beside the form gives that: `gfrmX->aceptar` builds the form
// without loading it (public variables); the first touch of a control, the Load statement or Show loads it, so
// Form_Load runs with the public variables already set. Unload keeps the instance (its public variables stay
// readable); Release drops it, and the next reference builds a fresh one. Tests start with none built
// (ReleaseAllForms).
#include "platform/ui/Form.h"

#include <QCoreApplication>
#include <QPointer>
#include <memory>

namespace vb {

// Every default instance registers here, so one call releases them all.
class FormRefBase {
public:
    FormRefBase();
    virtual ~FormRefBase();
    FormRefBase(const FormRefBase&) = delete;
    FormRefBase& operator=(const FormRefBase&) = delete;
    virtual void Release() = 0;

protected:
    // Deletes a form now, or later when it is inside a modal wait or a handler of its own.
    static void dispose(Form* form);
};

// Releases every default instance (tests' reset).
void ReleaseAllForms();

template <typename T>
class FormRef : public FormRefBase {
public:
    FormRef() = default;
    ~FormRef() override {
        // At exit, after the application object is gone, a widget can no longer be deleted safely.
        if (!QCoreApplication::instance()) (void)form_.release();
    }

    // The instance, built (not loaded) when there is none.
    T& Get() {
        if (!form_) {
            form_.reset(new T());
            form_->EndDesign();
        }
        return *form_;
    }
    T* operator->() { return &Get(); }
    T& operator*() { return Get(); }

    // Whether an instance is built (`Is Nothing`), and whether it is loaded; neither builds one.
    bool Exists() const { return bool(form_); }
    bool IsLoaded() const { return form_ && form_->IsLoaded(); }

    // The Load and Unload statements. Unload of a form never built builds nothing.
    void Load() { Get().EnsureLoaded(); }
    void Unload() {
        if (form_) form_->Unload();
    }
    // `Set form = Nothing`.
    void Release() override {
        if (form_) dispose(form_.release());
    }

private:
    std::unique_ptr<T> form_;
};

// A new instance of a form (`Dim f As New frmX`), the construction ended.
template <typename T, typename... Args>
std::unique_ptr<T> New(Args&&... args) {
    auto form = std::make_unique<T>(std::forward<Args>(args)...);
    form->EndDesign();
    return form;
}

}  // namespace vb
