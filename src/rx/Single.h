// Single<T>, SingleSource<T>: a result that arrives once, as a value or as an error text.
//
// The producer keeps the SingleSource and completes it once; later completions are refused (false) and change
// nothing. Consumers subscribe to a Single taken from the source; a Single that has already completed
// delivers to a new subscriber at once, inside subscribe(), so "yield at once" needs no frame. Every
// subscriber hears the outcome exactly once; one that disposes its subscription first hears nothing.
#pragma once

#include "Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rx {

template<class T>
class Single;

template<class T>
class SingleSource {
public:
    SingleSource()
        : m_core(std::make_shared<typename Single<T>::Core>())
    {
    }

    Single<T> single() const { return Single<T>(m_core); }
    bool succeed(T value) { return m_core->complete(std::move(value), std::nullopt); }
    bool fail(std::string error) { return m_core->complete(std::nullopt, std::move(error)); }
    bool completed() const { return m_core->done; }

private:
    std::shared_ptr<typename Single<T>::Core> m_core;
};

template<class T>
class Single {
public:
    using OnValue = std::function<void(const T&)>;
    using OnError = std::function<void(const std::string&)>;

    static Single just(T value)
    {
        SingleSource<T> source;
        source.succeed(std::move(value));
        return source.single();
    }
    static Single error(std::string text)
    {
        SingleSource<T> source;
        source.fail(std::move(text));
        return source.single();
    }

    Subscription subscribe(OnValue onValue, OnError onError = {}) const
    {
        if (m_core->done) {
            m_core->deliver(onValue, onError);
            return {};
        }
        std::uint64_t id = m_core->nextId++;
        m_core->waiting.push_back({ id, std::move(onValue), std::move(onError) });
        return Subscription([weak = std::weak_ptr<Core>(m_core), id] {
            if (auto core = weak.lock())
                core->forget(id);
        });
    }

    bool completed() const { return m_core->done; }
    // Present once completed with a value.
    const std::optional<T>& value() const { return m_core->value; }
    const std::optional<std::string>& errorText() const { return m_core->error; }

private:
    friend class SingleSource<T>;
    struct Waiter {
        std::uint64_t id;
        OnValue onValue;
        OnError onError;
    };
    struct Core {
        std::optional<T> value;
        std::optional<std::string> error;
        std::vector<Waiter> waiting;
        std::uint64_t nextId { 1 };
        bool done { false };
        bool delivering { false };

        bool complete(std::optional<T> v, std::optional<std::string> e)
        {
            if (done)
                return false;
            done = true;
            value = std::move(v);
            error = std::move(e);
            // Nobody joins the list from here on (a late subscriber is answered at once), so it stays put
            // while it is walked; one that is disposed meanwhile is only marked.
            delivering = true;
            for (std::size_t i = 0; i < waiting.size(); ++i) {
                if (waiting[i].id != 0)
                    deliver(waiting[i].onValue, waiting[i].onError);
            }
            delivering = false;
            waiting.clear();
            return true;
        }
        void deliver(const OnValue& onValue, const OnError& onError) const
        {
            if (value && onValue)
                onValue(*value);
            else if (error && onError)
                onError(*error);
        }
        void forget(std::uint64_t id)
        {
            if (delivering) {
                for (auto& w : waiting)
                    w.id = w.id == id ? 0 : w.id;
                return;
            }
            std::erase_if(waiting, [id](const Waiter& w) { return w.id == id; });
        }
    };

    explicit Single(std::shared_ptr<Core> core)
        : m_core(std::move(core))
    {
    }
    std::shared_ptr<Core> m_core;
};

}
