// Fuzz target: the data-model record reader (framework/storage/RecordJson.h) on any stored text.
//
// A record of every member kind the reader knows (integers, a double, an exact Decimal, a float, a flag, a text, an optional,
// a list of nested records). Whatever the text, reading returns a record or an error naming the problem; a
// record read successfully must write out and read back to the same stored text.
// Links the framework library: coilix_fuzz_target(data_model_record), then
// target_link_libraries(fuzz_data_model_record PRIVATE framework).
#include "framework/analytics/Decimal.h"
#include "framework/storage/RecordJson.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Entry {
    std::string Name;
    std::optional<std::int64_t> Stamp;
    static constexpr auto kFields = std::make_tuple(framework::field("Name", &Entry::Name), framework::field("Stamp", &Entry::Stamp));
};

struct Record {
    static constexpr std::string_view kTypeName = "Coilix.Fuzz.Record";
    std::int32_t EventsCount = 0;
    double RevenueValue = 0;
    framework::Decimal Exact;
    float Scale = 1;
    bool Enabled = false;
    std::uint16_t Small = 0;
    std::string Title;
    std::optional<std::string> Note;
    std::vector<Entry> Entries;
    static constexpr auto kFields = std::make_tuple(framework::field("EventsCount", &Record::EventsCount),
        framework::field("RevenueValue", &Record::RevenueValue), framework::field("Exact", &Record::Exact),
        framework::field("Scale", &Record::Scale),
        framework::field("Enabled", &Record::Enabled), framework::field("Small", &Record::Small), framework::field("Title", &Record::Title),
        framework::field("Note", &Record::Note), framework::field("Entries", &Record::Entries));
};

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = framework::readRecord<Record>(text);
    if (!read.ok())
        return 0;
    std::string written = framework::writeRecord(*read);
    auto again = framework::readRecord<Record>(written);
    if (!again.ok() || framework::writeRecord(*again) != written)
        std::abort();
    return 0;
}
