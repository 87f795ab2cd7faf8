/*
 * Reads the two parts of a collector's answer that matter for resending: the insert ids it refused
 * and the wait it asked for. Both functions return an error rather than a partial result, so one
 * malformed entry makes the whole list of refused events unusable. Neither keeps state between
 * calls.
 */
#include "sdk/collector/CollectorAnswer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace sdk {

engine::Result<std::vector<std::string>> readRejectedEvents(std::string_view answer)
{
    if (answer.size() > kMaxAnswerBytes)
        return engine::Error { "the collector's answer is longer than " + std::to_string(kMaxAnswerBytes) + " bytes" };
    // Depth is bounded by the parser callback, so a deeply nested answer cannot exhaust the stack.
    int depth = 0;
    bool tooDeep = false;
    const auto limitDepth = [&](int, nlohmann::json::parse_event_t event, nlohmann::json&) {
        if (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) {
            // The ninth open object or array trips the limit. The expected shape needs three
            // levels (the object, the list and an entry), so there is room for nested members that
            // are ignored.
            if (++depth > 8)
                tooDeep = true;
        } else if (event == nlohmann::json::parse_event_t::object_end || event == nlohmann::json::parse_event_t::array_end) {
            --depth;
        }
        return !tooDeep;
    };
    // With exceptions turned off, broken JSON comes back as a discarded value. The depth flag is
    // looked at first, because refusing values in the callback leaves an incomplete result that
    // would otherwise be reported under a misleading reason.
    nlohmann::json parsed = nlohmann::json::parse(answer.begin(), answer.end(), limitDepth, false);
    if (tooDeep)
        return engine::Error { "the collector's answer is nested too deeply" };
    if (parsed.is_discarded())
        return engine::Error { "the collector's answer is not JSON" };
    if (!parsed.is_object())
        return engine::Error { "the collector's answer is not a JSON object" };
    auto rejected = parsed.find("rejected");
    if (rejected == parsed.end())
        return engine::Error { "the collector's answer has no \"rejected\" list" };
    if (!rejected->is_array())
        return engine::Error { "the collector's \"rejected\" is not a list" };
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < rejected->size(); ++i) {
        const nlohmann::json& entry = (*rejected)[i];
        const std::string at = "rejected[" + std::to_string(i) + "]";
        if (!entry.is_object())
            return engine::Error { "the collector's " + at + " is not an object" };
        auto id = entry.find("insert_id");
        if (id == entry.end() || !id->is_string())
            return engine::Error { "the collector's " + at + " has no text insert_id" };
        const auto& text = id->get_ref<const std::string&>();
        if (text.empty() || text.size() > kMaxInsertIdLength)
            return engine::Error { "the collector's " + at + ".insert_id is empty or longer than " + std::to_string(kMaxInsertIdLength) };
        ids.push_back(text);
    }
    return ids;
}

engine::Result<double> readRetryAfter(std::string_view header)
{
    while (!header.empty() && std::isspace(static_cast<unsigned char>(header.front())))
        header.remove_prefix(1);
    while (!header.empty() && std::isspace(static_cast<unsigned char>(header.back())))
        header.remove_suffix(1);
    if (header.empty() || !std::all_of(header.begin(), header.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return engine::Error { "Retry-After is not a number of seconds" };
    // Nine digits, at most 999999999, fit even a 32-bit unsigned long, so the conversion below
    // cannot overflow and its error code need not be read. Longer text gets the cap without being
    // converted.
    if (header.size() > 9)
        return kMaxRetryAfterSeconds;
    unsigned long seconds = 0;
    std::from_chars(header.data(), header.data() + header.size(), seconds);
    // "120" gives 120, while "100000" is cut to 86400.
    return std::min(static_cast<double>(seconds), kMaxRetryAfterSeconds);
}

}
