/*
 * Turns JSON text into a checked MediationScript and back, and maps the QA mode names to changes
 * of a script. Reading goes from file to text to JSON object, then refuses unknown keys, then
 * checks the known fields one by one over the struct's defaults. The first problem ends the read
 * with an error, so a caller gets a whole script or none. A field is spelled in three places that
 * must agree: the set of known keys, the list of reads and the writer.
 */
#include "MediationScript.h"

#include "engine/RegularFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <sstream>

namespace sdk {

namespace {

using json = nlohmann::json;

constexpr std::size_t kLongestFile = 64 * 1024;
constexpr std::size_t kMostNetworks = 32;
constexpr std::size_t kLongestName = 64;
constexpr std::size_t kLongestId = 128;

// The parser checks keys against this set before it reads a value, so a field that has a read step
// but no entry here is refused as unknown.
const std::set<std::string, std::less<>> kFields { "fill_rate", "load_latency_seconds", "load_error", "display_failure_rate",
    "display_error", "revenue_per_impression", "network_names", "interstitial_close_after_seconds", "rewarded_seconds",
    "reachable", "auto_close", "sdk_key", "rewarded_ad_unit", "interstitial_ad_unit", "banner_ad_unit" };

// Each read method works the same way: an absent field leaves the output at its default, a bad one
// returns an error without touching the output, and a good one is assigned.
class Reader {
public:
    Reader(const json& root, const std::string& source)
        : m_root(root)
        , m_source(source)
    {
    }

    engine::Result<void> number(const char* field, double& out, double low, double high)
    {
        const json* value = find(field);
        if (!value)
            return {};
        // Both bounds are allowed. With the range 0 to 1, a fill_rate of 1 passes and 1.5 fails
        // with "fill_rate is 1.5, not a number from 0 to 1".
        if (!value->is_number() || !std::isfinite(value->get<double>()) || value->get<double>() < low || value->get<double>() > high)
            return fail(field, "is " + value->dump() + ", not a number from " + text(low) + " to " + text(high));
        out = value->get<double>();
        return {};
    }
    engine::Result<void> flag(const char* field, bool& out)
    {
        const json* value = find(field);
        if (!value)
            return {};
        if (!value->is_boolean())
            return fail(field, "is " + value->dump() + ", not true or false");
        out = value->get<bool>();
        return {};
    }
    engine::Result<void> errorCode(const char* field, framework::MaxErrorCode& out)
    {
        const json* value = find(field);
        if (!value)
            return {};
        // A value that is not a string takes the same path as an unknown name, so both give one
        // error text.
        auto code = value->is_string() ? framework::maxErrorCodeOf(value->get<std::string>()) : std::nullopt;
        if (!code)
            return fail(field, "is " + value->dump() + ", not an error name such as \"NoFill\" or \"AdDisplayFailed\"");
        out = *code;
        return {};
    }
    engine::Result<void> id(const char* field, std::string& out)
    {
        const json* value = find(field);
        if (!value)
            return {};
        if (!value->is_string() || value->get<std::string>().size() > kLongestId)
            return fail(field, "is not a text of at most " + std::to_string(kLongestId) + " characters");
        out = value->get<std::string>();
        return {};
    }
    engine::Result<void> names(const char* field, std::vector<std::string>& out)
    {
        const json* value = find(field);
        if (!value)
            return {};
        // An empty list must not pass: MediationSdk picks a network by the remainder of a division
        // by the list's size.
        if (!value->is_array() || value->empty() || value->size() > kMostNetworks)
            return fail(field, "is not a list of 1 to " + std::to_string(kMostNetworks) + " names");
        // Names gather in a separate list, so a bad entry late in the array leaves the output as
        // it was. The error gives the position counted from 0: for [ "A", "" ] it names
        // network_names[1].
        std::vector<std::string> read;
        for (std::size_t i = 0; i < value->size(); ++i) {
            const json& name = (*value)[i];
            if (!name.is_string() || name.get<std::string>().empty() || name.get<std::string>().size() > kLongestName)
                return fail((std::string(field) + "[" + std::to_string(i) + "]").c_str(),
                    "is not a name of 1 to " + std::to_string(kLongestName) + " characters");
            read.push_back(name.get<std::string>());
        }
        out = std::move(read);
        return {};
    }

private:
    const json* find(const char* field) const
    {
        auto it = m_root.find(field);
        return it == m_root.end() ? nullptr : &*it;
    }
    engine::Error fail(const char* field, const std::string& problem) const
    {
        return engine::Error { m_source + ": " + field + " " + problem };
    }
    static std::string text(double value)
    {
        // A stream writes 600 as "600", where std::to_string would give "600.000000".
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // Both are references, so the parsed JSON and the source name must outlive the reader.
    const json& m_root;
    const std::string& m_source;
};

}

engine::Result<MediationScript> parseMediationScript(std::string_view text, const std::string& source)
{
    if (text.size() > kLongestFile)
        return engine::Error { source + ": longer than " + std::to_string(kLongestFile) + " bytes" };
    // The last argument turns exceptions off: a syntax error comes back as a discarded value,
    // which the next check catches.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object())
        return engine::Error { source + ": not a JSON object" };
    for (const auto& [key, value] : root.items())
        if (!kFields.contains(key))
            return engine::Error { source + ": " + key + " is not a field of the mediation script" };

    MediationScript script;
    Reader read(root, source);
    // The braced list runs every read, in the order written, before the loop looks at the first
    // result. With several bad fields the error is about the one listed first; the partly filled
    // script is local and is dropped.
    for (auto step : {
             read.number("fill_rate", script.fillRate, 0, 1),
             read.number("load_latency_seconds", script.loadLatencySeconds, 0, kLongestSeconds),
             read.errorCode("load_error", script.loadError),
             read.number("display_failure_rate", script.displayFailureRate, 0, 1),
             read.errorCode("display_error", script.displayError),
             read.number("revenue_per_impression", script.revenuePerImpression, 0, 1000),
             read.names("network_names", script.networkNames),
             read.number("interstitial_close_after_seconds", script.interstitialCloseAfterSeconds, 0, kLongestSeconds),
             read.number("rewarded_seconds", script.rewardedSeconds, 0, kLongestSeconds),
             read.flag("reachable", script.reachable),
             read.flag("auto_close", script.autoClose),
             read.id("sdk_key", script.sdkKey),
             read.id("rewarded_ad_unit", script.rewardedAdUnit),
             read.id("interstitial_ad_unit", script.interstitialAdUnit),
             read.id("banner_ad_unit", script.bannerAdUnit),
         }) {
        if (!step)
            return engine::Error { step.error() };
    }
    return script;
}

engine::Result<MediationScript> readMediationScript(const std::filesystem::path& file)
{
    // The size limit is handed to the file reader as well, so it applies to the file and again to
    // the text in parseMediationScript().
    engine::Result<std::string> text = engine::readRegularFile(file, kLongestFile, "a mediation script");
    if (!text)
        return engine::Error { file.string() + ": " + text.error() };
    return parseMediationScript(*text, file.string());
}

std::string writeMediationScript(const MediationScript& script)
{
    json root {
        { "fill_rate", script.fillRate },
        { "load_latency_seconds", script.loadLatencySeconds },
        { "load_error", framework::maxErrorCodeName(script.loadError) },
        { "display_failure_rate", script.displayFailureRate },
        { "display_error", framework::maxErrorCodeName(script.displayError) },
        { "revenue_per_impression", script.revenuePerImpression },
        { "network_names", script.networkNames },
        { "interstitial_close_after_seconds", script.interstitialCloseAfterSeconds },
        { "rewarded_seconds", script.rewardedSeconds },
        { "reachable", script.reachable },
        { "auto_close", script.autoClose },
        { "sdk_key", script.sdkKey },
        { "rewarded_ad_unit", script.rewardedAdUnit },
        { "interstitial_ad_unit", script.interstitialAdUnit },
        { "banner_ad_unit", script.bannerAdUnit },
    };
    // Bytes that are not valid UTF-8, possible in a script filled by code, are written as the
    // replacement character; the default handler would throw.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

engine::Result<AdsMode> adsModeOf(std::string_view name)
{
    // Compares with adsModeName(), so the spellings live in one place. The match is exact: "Fill"
    // is refused. A new mode must be added to this list and to both switches.
    for (AdsMode mode : { AdsMode::Fill, AdsMode::NoFill, AdsMode::Fail, AdsMode::Slow })
        if (adsModeName(mode) == name)
            return mode;
    return engine::Error { "--ads takes fill, nofill, fail or slow, not \"" + std::string(name) + "\"" };
}

std::string_view adsModeName(AdsMode mode)
{
    switch (mode) {
    case AdsMode::Fill: return "fill";
    case AdsMode::NoFill: return "nofill";
    case AdsMode::Fail: return "fail";
    case AdsMode::Slow: return "slow";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// Works on its own copy, so the caller's script stays as it was. Fields a mode does not set keep
// the script's values: nofill, for one, leaves the display failure rate alone.
MediationScript applyMode(MediationScript script, AdsMode mode)
{
    switch (mode) {
    case AdsMode::Fill:
        script.fillRate = 1;
        script.displayFailureRate = 0;
        break;
    case AdsMode::NoFill:
        script.fillRate = 0;
        script.loadError = framework::MaxErrorCode::NoFill;
        break;
    case AdsMode::Fail:
        script.fillRate = 1;
        script.displayFailureRate = 1;
        break;
    case AdsMode::Slow:
        script.fillRate = 1;
        script.displayFailureRate = 0;
        // Replaces the script's latency whatever it was, so a script with 60 seconds gets faster
        // here.
        script.loadLatencySeconds = kSlowLatencySeconds;
        break;
    }
    return script;
}

}
