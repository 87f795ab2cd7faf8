// RemoteValueSource: where a configuration field's value came from, as the overlay shows it.
//
//   default    what the configuration came with (no remote value bound yet)
//   remote     the text remote config gave for the key
//   fall-back  the last good text of the key, because the remote one was refused
#pragma once

#include <string_view>

namespace framework {

enum class RemoteValueSource { Default, Remote, FallBack };

constexpr std::string_view remoteValueSourceName(RemoteValueSource source)
{
    switch (source) {
    case RemoteValueSource::Remote:
        return "remote";
    case RemoteValueSource::FallBack:
        return "fall-back";
    case RemoteValueSource::Default:
        break;
    }
    return "default";
}

}
