/*
 * Takes over the attribution parameters and rewrites one value on arrival, so the dictionary and
 * mediaSource() both show the replaced source.
 */
#include "ConversionData.h"

#include "engine/Log.h"

namespace framework {

void ConversionData::init(AnalyticsParameters dictionary)
{
    m_conversionDataDictionary = std::move(dictionary);
    const AnalyticsValue* source = m_conversionDataDictionary.find(MediaSourceParam);
    if (source && toText(*source) == "restricted") {
        // The name is known to exist here, so operator[] overwrites it in place; add() would
        // refuse it.
        m_conversionDataDictionary[MediaSourceParam] = std::string("facebook ads");
        engine::Log::info("Appsflyer media_source param value set as \"facebook ads\" instead \"restricted\"");
    }
}

std::string ConversionData::mediaSource() const
{
    const AnalyticsValue* source = m_conversionDataDictionary.find(MediaSourceParam);
    return source ? toText(*source) : std::string();
}

}
