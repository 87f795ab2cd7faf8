// Subscription, CompositeSubscription: handles that end an observer's interest when disposed.
//
// A Subscription unsubscribes when it is disposed or destroyed, whichever comes first, and only once. It may
// outlive what it subscribed to: disposing it then does nothing. A CompositeSubscription gathers several and
// disposes them together; anything added after that is disposed at once, so a late subscription never leaks.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace rx {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> dispose)
        : m_dispose(std::move(dispose))
    {
    }
    Subscription(Subscription&& other) noexcept
        : m_dispose(std::exchange(other.m_dispose, {}))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            dispose();
            m_dispose = std::exchange(other.m_dispose, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { dispose(); }

    void dispose()
    {
        // Cleared before the call, so a dispose that re-enters (an observer disposing itself) runs once.
        if (auto dispose = std::exchange(m_dispose, {}))
            dispose();
    }
    bool active() const { return static_cast<bool>(m_dispose); }

private:
    std::function<void()> m_dispose;
};

class CompositeSubscription {
public:
    CompositeSubscription() = default;
    CompositeSubscription(const CompositeSubscription&) = delete;
    CompositeSubscription& operator=(const CompositeSubscription&) = delete;
    ~CompositeSubscription() { dispose(); }

    void add(Subscription subscription)
    {
        if (m_disposed) {
            subscription.dispose();
            return;
        }
        m_items.push_back(std::move(subscription));
    }
    // Disposes every item, in the order they were added; later adds are disposed at once.
    void dispose()
    {
        m_disposed = true;
        clear();
    }
    // Disposes every item but keeps accepting new ones.
    void clear()
    {
        std::vector<Subscription> items = std::exchange(m_items, {});
        for (auto& item : items)
            item.dispose();
    }
    std::size_t size() const { return m_items.size(); }
    bool disposed() const { return m_disposed; }

private:
    std::vector<Subscription> m_items;
    bool m_disposed { false };
};

}
