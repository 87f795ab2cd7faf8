// Fuzz target: what the analytics stand-ins read from outside: the attribution data an SDK answers with
// (sdk/analytics/AnalyticsJson.h) and the stored AppsFlyer device id.
//
// Whatever the attribution reader accepts must print as parameters (each value's text) without undefined
// behaviour, and an accepted device id must have exactly the id's shape.
#include "sdk/analytics/AnalyticsJson.h"
#include "sdk/analytics/LocalAppsFlyerSdk.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto read = sdk::readConversionData(text)) {
        for (const auto& [name, value] : *read)
            static_cast<void>(framework::toText(value));
        static_cast<void>(sdk::toJson(*read).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    }
    if (sdk::LocalAppsFlyerSdk::isDeviceId(text) && (text.size() != 33 || text[13] != '-'))
        std::abort();
    return 0;
}
