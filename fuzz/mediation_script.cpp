// Fuzz target: the reader of the mediation stand-in's script (sdk/mediation/MediationScript.h), the file
// data/ads/mediation.json a QA engineer edits.
//
// Any text must be read or refused without undefined behaviour or an escaped exception, and a script that
// was read must write back to a text that reads as the same script.
// Built by fuzz/CMakeLists.txt: coilix_fuzz_target(mediation_script), linked with the sdk library.
#include "sdk/mediation/MediationScript.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto script = sdk::parseMediationScript(text, "fuzz.json");
    if (!script)
        return 0;
    auto again = sdk::parseMediationScript(sdk::writeMediationScript(*script), "written.json");
    if (!again || again->fillRate != script->fillRate || again->networkNames != script->networkNames
        || again->loadError != script->loadError || again->sdkKey != script->sdkKey || again->autoClose != script->autoClose)
        std::abort();
    return 0;
}
