// Fuzz target: the remote-config template reader of the Firebase stand-in (sdk/RemoteTemplate.h) on any text
// a file or a server may give, or the store holds (the active values are kept there in the same form).
//
// Any text must be read or refused without undefined behaviour or an escaped exception; a template that was
// read gives, for any device, only keys it declares. Built by fuzz/CMakeLists.txt:
// coilix_fuzz_target(remote_template), linked with the sdk library.
#include "sdk/RemoteTemplate.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = sdk::RemoteTemplate::read(text, "fuzz.json");
    if (!read)
        return 0;
    for (const sdk::RemoteDevice& device : { sdk::RemoteDevice { "a", "1.0", "android" }, sdk::RemoteDevice { "zz", "", "ios" } }) {
        for (const auto& [key, value] : read->valuesFor(device)) {
            if (!read->parameters().contains(key))
                std::abort();
        }
    }
    return 0;
}
