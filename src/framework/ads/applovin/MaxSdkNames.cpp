/*
 * Turns the SDK's enum values into text, and error names back into codes. Both error lookups walk
 * one table, so a name given by the first is read back by the second as the same code. Formats and
 * reports are mapped one way, by switches that return views of string literals.
 */
#include "IMaxSdk.h"

#include <array>
#include <utility>

namespace framework {

namespace {

// The size is written by hand: 10 with nine entries would leave a zeroed pair, and code 0 would
// then yield an empty name instead of "0".
constexpr std::array<std::pair<MaxErrorCode, std::string_view>, 9> kErrorNames { {
    { MaxErrorCode::Unspecified, "Unspecified" },
    { MaxErrorCode::NoFill, "NoFill" },
    { MaxErrorCode::AdLoadFailed, "AdLoadFailed" },
    { MaxErrorCode::AdDisplayFailed, "AdDisplayFailed" },
    { MaxErrorCode::NetworkError, "NetworkError" },
    { MaxErrorCode::NetworkTimeout, "NetworkTimeout" },
    { MaxErrorCode::NoNetwork, "NoNetwork" },
    { MaxErrorCode::FullscreenAdAlreadyShowing, "FullscreenAdAlreadyShowing" },
    { MaxErrorCode::FullscreenAdNotReady, "FullscreenAdNotReady" },
} };

}

// A code outside the table, say 404, gives "404", which maxErrorCodeOf() does not read back.
std::string maxErrorCodeName(MaxErrorCode code)
{
    for (const auto& [known, name] : kErrorNames)
        if (known == code)
            return std::string(name);
    return std::to_string(static_cast<std::int32_t>(code));
}

std::optional<MaxErrorCode> maxErrorCodeOf(std::string_view name)
{
    for (const auto& [code, known] : kErrorNames)
        if (known == name)
            return code;
    return std::nullopt;
}

std::string_view maxAdFormatName(MaxAdFormat format)
{
    switch (format) {
    case MaxAdFormat::Interstitial: return "INTER";
    case MaxAdFormat::Rewarded: return "REWARDED";
    case MaxAdFormat::Banner: return "BANNER";
    case MaxAdFormat::MediumRectangle: return "MREC";
    }
    // Catches a number cast from outside the enum.
    return "?";
}

std::string_view maxAdReportName(MaxAdReport report)
{
    switch (report) {
    case MaxAdReport::Loaded: return "loaded";
    case MaxAdReport::LoadFailed: return "load failed";
    case MaxAdReport::Displayed: return "displayed";
    case MaxAdReport::DisplayFailed: return "display failed";
    case MaxAdReport::Clicked: return "clicked";
    case MaxAdReport::Hidden: return "hidden";
    case MaxAdReport::RewardReceived: return "reward received";
    case MaxAdReport::RevenuePaid: return "revenue paid";
    case MaxAdReport::AdReviewCreativeIdGenerated: return "ad review creative id";
    }
    return "?";
}

}
