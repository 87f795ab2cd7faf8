// ConversionData: the attribution data of this install, as the attribution SDK reported it.
//
// A "media_source" of "restricted" (what the attribution service says for Facebook installs it may not name)
// is kept as "facebook ads", so reports still tell those installs apart.
#pragma once

#include "AnalyticsParameters.h"

#include <string>
#include <string_view>

namespace framework {

class ConversionData {
public:
    static constexpr std::string_view MediaSourceParam = "media_source";

    void init(AnalyticsParameters dictionary);
    // The media source as text, or "" when the data has none.
    std::string mediaSource() const;
    const AnalyticsParameters& conversionDataDictionary() const { return m_conversionDataDictionary; }

private:
    AnalyticsParameters m_conversionDataDictionary;
};

}
