// LoopbackCollector: a real in-house collector for tests, benchmarks and the soak: an HTTP server on
// 127.0.0.1 at a port chosen when it starts, stopped when the object goes away. Header-only, so that the
// benchmarks and the soak program take it without the test helpers.
//
// It checks every batch's shape (POST /events, JSON, the key in "Authorization: Bearer", at most 2,000
// events and 1,000,000 bytes, each event with a text insert_id and event_type, a whole-number time and an
// object of properties) and records what is wrong in problems(). It counts each insert id once, whatever
// number of times it arrives (duplicates() says how many arrivals were dropped as already counted), and
// answers by script, one entry per request in order, then 200:
//   - status 200 counts the batch; 400 counts nothing and names the batch's events whose event_type is
//     rejectType; 429 sends Retry-After when given; any other status counts nothing;
//   - delaySeconds holds the answer (after counting a 200 batch) until that time passes or release().
// failureRate answers that share of the unscripted requests 500 instead, half of those after counting the
// batch (an answer lost on the way back), drawn from a seeded generator.
#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LoopbackCollector {
public:
    struct Answer {
        int status { 200 };
        std::string rejectType; // for a 400: the event_type whose events it names
        std::string retryAfter; // for a 429
        double delaySeconds { 0 };
    };

    explicit LoopbackCollector(std::string apiKey = "loopback-test-key")
        : m_apiKey(std::move(apiKey))
    {
        m_server.Post("/events", [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
        m_server.set_payload_max_length(4 * 1000 * 1000);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackCollector()
    {
        release();
        m_server.stop();
        m_thread.join();
    }
    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    const std::string& apiKey() const { return m_apiKey; }

    void script(std::vector<Answer> answers)
    {
        std::lock_guard lock(m_mutex);
        m_script.assign(answers.begin(), answers.end());
    }
    void setFailureRate(double rate, std::uint32_t seed = 1)
    {
        std::lock_guard lock(m_mutex);
        m_failureRate = rate;
        m_random.seed(seed);
    }
    // Ends every held answer now.
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

    std::size_t requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // Each counted insert id with its event_type.
    std::map<std::string, std::string> counted() const
    {
        std::lock_guard lock(m_mutex);
        return m_counted;
    }
    std::size_t countedCount() const
    {
        std::lock_guard lock(m_mutex);
        return m_counted.size();
    }
    std::size_t duplicates() const
    {
        std::lock_guard lock(m_mutex);
        return m_duplicates;
    }
    std::vector<std::size_t> batchSizes() const
    {
        std::lock_guard lock(m_mutex);
        return m_batchSizes;
    }
    std::vector<std::string> problems() const
    {
        std::lock_guard lock(m_mutex);
        return m_problems;
    }

private:
    struct Event {
        std::string insertId;
        std::string type;
    };

    void answer(const httplib::Request& request, httplib::Response& response)
    {
        std::vector<Event> events;
        std::string problem = check(request, events);
        std::unique_lock lock(m_mutex);
        ++m_requests;
        m_batchSizes.push_back(events.size());
        if (!problem.empty()) {
            m_problems.push_back(problem);
            response.status = 400;
            response.set_content(nlohmann::json { { "error", problem } }.dump(), "application/json");
            return;
        }
        Answer scripted;
        bool fromScript = !m_script.empty();
        if (fromScript) {
            scripted = m_script.front();
            m_script.pop_front();
        } else if (m_failureRate > 0 && std::uniform_real_distribution<double>(0, 1)(m_random) < m_failureRate) {
            scripted.status = 500;
            if (std::uniform_int_distribution<int>(0, 1)(m_random) == 1)
                count(events);
        }
        response.status = scripted.status;
        if (scripted.status == 200) {
            count(events);
            response.set_content(nlohmann::json { { "accepted", events.size() } }.dump(), "application/json");
        } else if (scripted.status == 400) {
            nlohmann::json rejected = nlohmann::json::array();
            for (const Event& event : events) {
                if (event.type == scripted.rejectType)
                    rejected.push_back({ { "insert_id", event.insertId }, { "reason", "refused event_type" } });
            }
            response.set_content(nlohmann::json { { "rejected", rejected } }.dump(), "application/json");
        } else if (scripted.status == 429 && !scripted.retryAfter.empty()) {
            response.set_header("Retry-After", scripted.retryAfter);
        }
        if (scripted.delaySeconds > 0) {
            m_changed.wait_for(lock, std::chrono::duration<double>(scripted.delaySeconds), [this] { return m_released; });
        }
    }

    void count(const std::vector<Event>& events)
    {
        for (const Event& event : events) {
            if (!m_counted.emplace(event.insertId, event.type).second)
                ++m_duplicates;
        }
    }

    std::string check(const httplib::Request& request, std::vector<Event>& events) const
    {
        if (request.get_header_value("Content-Type") != "application/json")
            return "Content-Type is not application/json";
        if (request.get_header_value("Authorization") != "Bearer " + m_apiKey)
            return "the key is missing or wrong";
        if (request.body.size() > 1000 * 1000)
            return "the batch is larger than 1,000,000 bytes: " + std::to_string(request.body.size());
        nlohmann::json batch = nlohmann::json::parse(request.body, nullptr, false);
        if (batch.is_discarded() || !batch.is_object() || !batch.contains("events") || !batch["events"].is_array())
            return "the batch is not {\"events\": [...]}";
        const auto& list = batch["events"];
        if (list.empty() || list.size() > 2000)
            return "the batch holds " + std::to_string(list.size()) + " events";
        for (const auto& event : list) {
            if (!event.is_object() || !event.contains("insert_id") || !event["insert_id"].is_string()
                || event["insert_id"].get<std::string>().empty() || !event.contains("event_type")
                || !event["event_type"].is_string() || !event.contains("time") || !event["time"].is_number_integer()
                || !event.contains("event_properties") || !event["event_properties"].is_object())
                return "an event lacks insert_id, event_type, time or event_properties: " + event.dump().substr(0, 200);
            events.push_back({ event["insert_id"].get<std::string>(), event["event_type"].get<std::string>() });
        }
        return {};
    }

    std::string m_apiKey;
    httplib::Server m_server;
    int m_port { 0 };
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released { false };
    std::deque<Answer> m_script;
    double m_failureRate { 0 };
    std::mt19937 m_random { 1 };
    std::size_t m_requests { 0 };
    std::map<std::string, std::string> m_counted;
    std::size_t m_duplicates { 0 };
    std::vector<std::size_t> m_batchSizes;
    std::vector<std::string> m_problems;
};

}
