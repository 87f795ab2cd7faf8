// Recorder: a component that writes every engine callback it gets into a shared journal, so tests can compare
// what happened against a table of expected (object, callback) entries.
#pragma once

#include "engine/World.h"

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct Entry {
    std::string object;
    std::string callback;
    bool operator==(const Entry&) const = default;
};

using Journal = std::vector<Entry>;

std::string describe(const Journal& journal);

class Recorder : public engine::Component {
public:
    explicit Recorder(Journal& journal)
        : m_journal(journal)
    {
    }
    // Runs once inside the named callback (e.g. "update") the next time it happens.
    void onceIn(std::string callback, std::function<void(Recorder&)> action)
    {
        m_actions.push_back({ std::move(callback), std::move(action) });
    }

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onPointerDown() override { note("onPointerDown"); }
    void onPointerUp() override { note("onPointerUp"); }
    void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { note("quit"); }

    bool recordFixed { true };

private:
    void note(const std::string& callback)
    {
        if (callback != "fixedUpdate" || recordFixed)
            m_journal.push_back({ name(), callback });
        for (std::size_t i = 0; i < m_actions.size(); ++i) {
            if (m_actions[i].first == callback) {
                auto action = std::move(m_actions[i].second);
                m_actions.erase(m_actions.begin() + static_cast<std::ptrdiff_t>(i));
                action(*this);
                return;
            }
        }
    }

    Journal& m_journal;
    std::vector<std::pair<std::string, std::function<void(Recorder&)>>> m_actions;
};

}
