// Subject<T>: a stream of values pushed by its owner to every observer, on the main thread.
//
// Delivery walks the observers that were subscribed when it began, in subscription order. An observer may
// unsubscribe itself or any other, or subscribe new ones, from inside a callback: the removed ones receive
// nothing more (not even later in the same delivery), the new ones start with the next value. Nothing is
// allocated while a value is delivered; subscribing allocates. A subject destroyed by one of its own
// observers finishes the delivery safely and delivers nothing after it.
#pragma once

#include "Subscription.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rx {

// The value of streams that carry no data ("it happened").
struct Unit {
    bool operator==(const Unit&) const = default;
};

template<class T>
class Subject {
public:
    using Observer = std::function<void(const T&)>;

    Subject()
        : m_core(std::make_shared<Core>())
    {
    }
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    Subscription subscribe(Observer observer)
    {
        Core& core = *m_core;
        std::uint64_t id = core.nextId++;
        (core.delivering > 0 ? core.joining : core.observers).push_back({ id, std::move(observer) });
        return Subscription([weak = std::weak_ptr<Core>(m_core), id] {
            if (auto alive = weak.lock())
                alive->remove(id);
        });
    }

    void onNext(const T& value)
    {
        // Held for the delivery, so that an observer destroying the subject does not pull the list away.
        std::shared_ptr<Core> keep = m_core;
        Core& core = *keep;
        ++core.delivering;
        // Observers are never moved while a delivery runs (joiners wait aside), so indexing is stable.
        const std::size_t count = core.observers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = core.observers[i];
            if (entry.id != 0)
                entry.observer(value);
        }
        if (--core.delivering == 0)
            core.settle();
    }

    std::size_t observerCount() const { return m_core->liveCount(); }
    bool hasObservers() const { return observerCount() > 0; }

private:
    struct Entry {
        std::uint64_t id;
        Observer observer;
    };
    struct Core {
        std::vector<Entry> observers;
        std::vector<Entry> joining;
        std::uint64_t nextId { 1 };
        int delivering { 0 };
        bool holes { false };

        void remove(std::uint64_t id)
        {
            for (auto* list : { &observers, &joining }) {
                for (auto& entry : *list) {
                    if (entry.id != id)
                        continue;
                    // A callback may be removing itself while it runs: mark it, free it after the delivery.
                    entry.id = 0;
                    holes = true;
                    if (delivering == 0)
                        settle();
                    return;
                }
            }
        }
        void settle()
        {
            if (holes) {
                std::erase_if(observers, [](const Entry& e) { return e.id == 0; });
                std::erase_if(joining, [](const Entry& e) { return e.id == 0; });
                holes = false;
            }
            for (auto& entry : joining)
                observers.push_back(std::move(entry));
            joining.clear();
        }
        std::size_t liveCount() const
        {
            std::size_t live = 0;
            for (const auto* list : { &observers, &joining })
                for (const auto& entry : *list)
                    live += entry.id != 0 ? 1 : 0;
            return live;
        }
    };

    std::shared_ptr<Core> m_core;
};

}
