#pragma once
// A control array: elements by index (not necessarily contiguous), each named "<name>(<index>)", every event of an
// element reaching the handler with the element's Index first. Elements built by the form's construction code are
// the design elements; Load(i) adds one at run time as a copy of element 0 (hidden, as the original), and Unload of
// the form removes the loaded ones again.
#include "platform/ui/Ctl.h"

#include <QList>
#include <QString>
#include <functional>
#include <iterator>
#include <map>
#include <QPointer>
#include <vector>

namespace vb {

// The array's owner keeps these to drop run-time elements on Unload.
class ControlArrayBase {
public:
    explicit ControlArrayBase(QObject* owner, QString name);
    virtual ~ControlArrayBase();
    ControlArrayBase(const ControlArrayBase&) = delete;
    ControlArrayBase& operator=(const ControlArrayBase&) = delete;

    QString Name() const { return name_; }
    // Removes the elements Load added (the form's Unload).
    virtual void unloadLoaded() = 0;
    // Every element, low to high index.
    virtual QList<CtlBase*> elements() const = 0;

protected:
    QObject* owner_;
    QString name_;
};

template <typename T>
class ControlArray : public ControlArrayBase {
public:
    // `owner` is the form or user control the array belongs to.
    ControlArray(QObject* owner, const QString& name) : ControlArrayBase(owner, name) {}
    ~ControlArray() override {
        for (auto& [index, slot] : elements_) delete slot.control.data();
    }

    // A design element: built by the construction code, in the given container.
    template <typename... Args>
    T& Add(int index, QWidget* container, Args&&... args) {
        return place(index, new T(container, name_, std::forward<Args>(args)...), false);
    }

    // The element at `index`; error 340 when there is none.
    T& operator()(int index) const {
        auto it = elements_.find(index);
        if (it == elements_.end())
            vb::raise(err::ControlArrayElementMissing, QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        static_cast<CtlBase&>(*it->second.control).touch();
        return *it->second.control;
    }
    bool Exists(int index) const { return elements_.count(index) != 0; }

    // Loads a new element as a copy of element 0 (not visible, same container); error 360 when it exists.
    T& Load(int index) {
        if (Exists(index))
            vb::raise(err::ObjectAlreadyLoaded);
        T& first = (*this)(LBound());
        T& added = place(index, new T(first.Container(), name_), true);
        added.copyDesign(first);
        added.SetVisible(false);
        return added;
    }

    int Count() const { return int(elements_.size()); }
    int LBound() const { return elements_.empty() ? 0 : elements_.begin()->first; }
    int UBound() const { return elements_.empty() ? -1 : elements_.rbegin()->first; }

    // Connects an event of every element, present and to come, to a handler taking Index first.
    template <typename Signal, typename Handler>
    void On(Signal signal, Handler handler) {
        connectors_.push_back([this, signal, handler](T& element) {
            using C = typename detail::MemberClass<Signal>::type;
            auto* source = static_cast<C*>(signalSource(element, signal));
            const QString where = owner_->objectName() + QLatin1Char('.') + name_ + QLatin1Char('_') +
                                  QString::fromLatin1(QMetaMethod::fromSignal(signal).name());
            ConnectHandler(source, signal, owner_, handler, where, element.Index());
        });
        for (auto& [index, slot] : elements_) connectors_.back()(*slot.control);
    }

    void unloadLoaded() override {
        for (auto it = elements_.begin(); it != elements_.end();) {
            if (it->second.loaded) {
                if (it->second.control) it->second.control->deleteLater();
                it = elements_.erase(it);
            } else {
                ++it;
            }
        }
    }
    QList<CtlBase*> elements() const override {
        QList<CtlBase*> all;
        for (const auto& [index, slot] : elements_) all.append(slot.control.data());
        return all;
    }

private:
    struct Slot {
        QPointer<T> control;
        bool loaded = false;
    };

public:
    // Iteration over the elements, low to high index.
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = T*;
        using reference = T&;
        explicit iterator(typename std::map<int, Slot>::const_iterator it) : it_(it) {}
        T& operator*() const { return *it_->second.control; }
        T* operator->() const { return it_->second.control.data(); }
        iterator& operator++() {
            ++it_;
            return *this;
        }
        bool operator==(const iterator& o) const { return it_ == o.it_; }
        bool operator!=(const iterator& o) const { return it_ != o.it_; }

    private:
        typename std::map<int, Slot>::const_iterator it_;
    };
    iterator begin() const { return iterator(elements_.begin()); }
    iterator end() const { return iterator(elements_.end()); }

private:
    T& place(int index, T* element, bool loaded) {
        element->setIndex(name_, index);
        T& ref = *element;
        elements_[index] = Slot{element, loaded};
        for (auto& connect : connectors_) connect(ref);
        return ref;
    }

    std::map<int, Slot> elements_;
    std::vector<std::function<void(T&)>> connectors_;
};

}  // namespace vb
