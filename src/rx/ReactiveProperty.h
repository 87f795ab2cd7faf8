// ReactiveProperty<T>: an observable value. It always has a current value; observers hear of later changes,
// or of the current value first and then the changes.
//
// Setting a value equal to the current one notifies nobody: observers hear of changes only. Delivery follows
// Subject's rules (safe to subscribe and unsubscribe from inside a callback, nothing allocated).
#pragma once

#include "Subject.h"

#include <utility>

namespace rx {

template<class T>
class ReactiveProperty {
public:
    ReactiveProperty() = default;
    explicit ReactiveProperty(T initial)
        : m_value(std::move(initial))
    {
    }

    const T& value() const { return m_value; }
    void set(T value)
    {
        if (value == m_value)
            return;
        m_value = std::move(value);
        m_changes.onNext(m_value);
    }
    ReactiveProperty& operator=(T value)
    {
        set(std::move(value));
        return *this;
    }

    // Later changes only.
    Subscription subscribe(typename Subject<T>::Observer observer) { return m_changes.subscribe(std::move(observer)); }
    // The current value at once, then every change.
    Subscription subscribeWithCurrent(typename Subject<T>::Observer observer)
    {
        observer(m_value);
        return m_changes.subscribe(std::move(observer));
    }
    std::size_t observerCount() const { return m_changes.observerCount(); }

private:
    T m_value {};
    Subject<T> m_changes;
};

}
