/*
 * Turns a mask into text by exact match, so a combination without its own enumerator, such as
 * Facebook | Firebase, leaves the switch and becomes "5".
 */
#include "AnalyticsType.h"

namespace framework {

std::string toString(AnalyticsType type)
{
    switch (type) {
    case AnalyticsType::Facebook: return "Facebook";
    case AnalyticsType::Firebase: return "Firebase";
    case AnalyticsType::Appsflyer: return "Appsflyer";
    case AnalyticsType::Inhouse: return "Inhouse";
    case AnalyticsType::ByteBrew: return "ByteBrew";
    case AnalyticsType::Default: return "Default";
    case AnalyticsType::All: return "All";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

}
