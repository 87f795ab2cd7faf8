// CallRecord: the fields of a stand-in's call written as a compact run of tagged bytes where the call is made,
// and read back as JSON where its line is written.
//
// Writing copies the values into a buffer that the owner keeps from frame to frame, so noting a call costs no
// allocation of its own and builds no JSON; the writer (off the main thread where there is one) reads the
// bytes back into the JSON the line shows, in the order written. A value is one of JSON's kinds; text is kept
// as given (the line's dump replaces broken UTF-8). Analytics values keep their kinds as the stand-ins' logs
// show them: integers and floats as numbers (a float that is not finite as its text), text as text, null as
// null, any other kind (a decimal) as its text. Keys and values must alternate inside an object; the reader
// trusts the bytes, which only a CallFieldsWriter makes.
#pragma once

#include "framework/analytics/AnalyticsParameters.h"
#include "framework/analytics/sdk/TextParameters.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace sdk {

using CallFields = nlohmann::ordered_json;

class CallFieldsWriter {
public:
    explicit CallFieldsWriter(std::string& bytes)
        : m_bytes(bytes)
    {
    }

    CallFieldsWriter& key(std::string_view name);
    CallFieldsWriter& text(std::string_view value);
    CallFieldsWriter& integer(std::int64_t value);
    CallFieldsWriter& number(double value);
    CallFieldsWriter& boolean(bool value);
    CallFieldsWriter& null();
    CallFieldsWriter& beginObject();
    CallFieldsWriter& endObject();
    CallFieldsWriter& beginArray();
    CallFieldsWriter& endArray();
    // An object of the parameters, each under its name.
    CallFieldsWriter& parameters(const framework::AnalyticsParameters& values);
    CallFieldsWriter& parameters(const framework::TextParameters& values);
    CallFieldsWriter& value(const framework::AnalyticsValue& value);
    // Any JSON value, for calls whose fields were made as JSON already.
    CallFieldsWriter& json(const CallFields& value);

    // Field by field: key(name) then the value.
    CallFieldsWriter& field(std::string_view name, std::string_view value) { return key(name).text(value); }
    // A literal is a text: without this it would take the bool overload (a pointer converts to bool first).
    CallFieldsWriter& field(std::string_view name, const char* value) { return key(name).text(value); }
    CallFieldsWriter& field(std::string_view name, bool value) { return key(name).boolean(value); }

private:
    void tag(char t) { m_bytes.push_back(t); }
    void raw(const void* data, std::size_t size);

    std::string& m_bytes;
};

// Reads one value written by a CallFieldsWriter from `bytes` at `at`, and moves `at` past it.
CallFields readCallValue(std::string_view bytes, std::size_t& at);
// Reads raw numbers and text the same way, for the record's own header.
std::int64_t readCallInteger(std::string_view bytes, std::size_t& at);
std::string_view readCallText(std::string_view bytes, std::size_t& at);
void writeCallInteger(std::string& bytes, std::int64_t value);
void writeCallText(std::string& bytes, std::string_view value);

}
