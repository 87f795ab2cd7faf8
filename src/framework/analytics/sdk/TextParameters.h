// TextParameters: an event's parameters as the SDKs that only take text receive them: name and text, in the
// order the sender gave them.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace framework {

using TextParameters = std::vector<std::pair<std::string, std::string>>;

}
