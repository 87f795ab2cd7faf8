/*
 * Converts the notification schedule between its JSON text and ScheduleDocument. parseSchedule()
 * parses without exceptions and passes the tree to readDocument(), which checks the top-level
 * fields and then has readChannel() and readNotification() read the list entries. The first
 * problem found ends the reading with an error, so a caller gets a complete document or none.
 * writeSchedule() produces the shape the reader expects, so a change to a field has to be made on
 * both sides.
 */
#include "sdk/NotificationScheduleFile.h"

#include "engine/DateText.h"
#include "engine/RegularFile.h"

#include <nlohmann/json.hpp>

namespace sdk {

namespace {

using nlohmann::json;

// `where` is the path of the enclosing object, so an error reads like "channels[0].name is
// missing". Optional covers absence only: a field that is present but not a string is still
// refused, and an absent one gives an empty text.
engine::Result<std::string> textField(const json& object, const char* field, const std::string& where, bool optional = false)
{
    auto it = object.find(field);
    if (it == object.end()) {
        if (optional)
            return std::string {};
        return engine::Error { where + "." + field + " is missing" };
    }
    if (!it->is_string())
        return engine::Error { where + "." + field + " is not a text" };
    return it->get<std::string>();
}

engine::Result<NotificationChannel> readChannel(const json& item, const std::string& where)
{
    if (!item.is_object())
        return engine::Error { where + " is not an object" };
    NotificationChannel channel;
    auto id = textField(item, "id", where);
    auto name = textField(item, "name", where);
    auto description = textField(item, "description", where);
    auto importance = textField(item, "importance", where);
    // The results are dereferenced only below this loop. When several fields are bad, the first in
    // this order is the one reported.
    for (auto* field : { &id, &name, &description, &importance })
        if (!field->ok())
            return engine::Error { field->error() };
    if (id->empty())
        return engine::Error { where + ".id is empty" };
    // The only two words writeSchedule() writes; refusing others keeps a misspelt importance from
    // quietly becoming the default.
    if (*importance != "default" && *importance != "high")
        return engine::Error { where + ".importance is \"" + *importance + "\", not \"default\" or \"high\"" };
    channel.id = *id;
    channel.name = *name;
    channel.description = *description;
    channel.importance = *importance == "high" ? Importance::High : Importance::Default;
    return channel;
}

engine::Result<ScheduledNotification> readNotification(const json& item, const std::string& where)
{
    if (!item.is_object())
        return engine::Error { where + " is not an object" };
    ScheduledNotification n;
    auto id = item.find("id");
    // The type test comes first, because get() throws on a value that is not a number; 3.0 counts
    // as a fraction and is refused. The range is tested in 64 bits, so the get<int>() below cannot
    // cut the value short.
    if (id == item.end() || !id->is_number_integer() || id->get<std::int64_t>() < 1 || id->get<std::int64_t>() > 1'000'000'000)
        return engine::Error { where + ".id is not a whole number from 1" };
    n.id = id->get<int>();
    auto channel = textField(item, "channel", where);
    auto title = textField(item, "title", where);
    auto text = textField(item, "text", where);
    auto icon = textField(item, "large_icon", where, true);
    auto fire = textField(item, "fire_utc", where);
    for (auto* field : { &channel, &title, &text, &icon, &fire })
        if (!field->ok())
            return engine::Error { field->error() };
    // Text that is a string but not a date is refused here, with the field's path put before the
    // parser's own message.
    auto fireTime = engine::parseDateText(*fire, engine::DateTimeKind::Utc);
    if (!fireTime)
        return engine::Error { where + ".fire_utc: " + fireTime.error() };
    auto shown = item.find("shown");
    // An absent mark means not shown yet; null or 0 is refused rather than read as false.
    if (shown != item.end() && !shown->is_boolean())
        return engine::Error { where + ".shown is not true or false" };
    n.channel = *channel;
    n.title = *title;
    n.text = *text;
    n.largeIcon = *icon;
    n.fireTime = *fireTime;
    n.shown = shown != item.end() && shown->get<bool>();
    return n;
}

engine::Result<ScheduleDocument> readDocument(const json& root)
{
    if (!root.is_object())
        return engine::Error { "the schedule is not a JSON object" };
    auto version = root.find("version");
    // Another version is refused outright, and LocalNotifications::load() then moves the file
    // aside and starts empty.
    if (version == root.end() || !version->is_number_integer() || version->get<std::int64_t>() != 1)
        return engine::Error { "version is not 1" };
    ScheduleDocument doc;
    // The upper limit is one above the largest notification id, since next_id has to lie above all
    // ids: with an id of 1000000000 it must be 1000000001.
    auto nextId = root.find("next_id");
    if (nextId == root.end() || !nextId->is_number_integer() || nextId->get<std::int64_t>() < 1
        || nextId->get<std::int64_t>() > 1'000'000'001)
        return engine::Error { "next_id is not a whole number from 1" };
    doc.nextId = nextId->get<int>();
    auto answered = root.find("permission_answered");
    // May be absent, which leaves the question unanswered; if present it must be a boolean.
    if (answered != root.end()) {
        if (!answered->is_boolean())
            return engine::Error { "permission_answered is not true or false" };
        doc.permissionAnswered = answered->get<bool>();
    }
    // Both lists must be known to exist before the root[...] lookups below: on a const json,
    // operator[] with a missing key is undefined behaviour, not an error.
    for (const char* list : { "channels", "scheduled" }) {
        auto it = root.find(list);
        if (it == root.end() || !it->is_array())
            return engine::Error { std::string(list) + " is not a list" };
    }
    const json& channels = root["channels"];
    for (std::size_t i = 0; i < channels.size(); ++i) {
        auto channel = readChannel(channels[i], "channels[" + std::to_string(i) + "]");
        if (!channel)
            return engine::Error { channel.error() };
        doc.channels.push_back(std::move(*channel));
    }
    const json& scheduled = root["scheduled"];
    for (std::size_t i = 0; i < scheduled.size(); ++i) {
        auto n = readNotification(scheduled[i], "scheduled[" + std::to_string(i) + "]");
        if (!n)
            return engine::Error { n.error() };
        // send() hands out next_id as the next id, so a stored id at or above it could be given
        // out twice. With next_id 4, id 3 passes and id 4 is refused.
        if (n->id >= doc.nextId)
            return engine::Error { "scheduled[" + std::to_string(i) + "].id is not below next_id" };
        doc.scheduled.push_back(std::move(*n));
    }
    return doc;
}

}

engine::Result<std::string> readScheduleText(const std::filesystem::path& file)
{
    return engine::readRegularFile(file, kMaxScheduleBytes, "a notification schedule");
}

engine::Result<ScheduleDocument> parseSchedule(std::string_view text)
{
    // The false turns exceptions off: broken or cut-off text gives a discarded value, which must
    // be tested before anything reads it.
    json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded())
        return engine::Error { "the schedule is not JSON" };
    return readDocument(root);
}

std::string writeSchedule(const ScheduleDocument& document)
{
    // Made as an array from the start: a plain json value is null, and an empty list would then be
    // written as null, which the reader refuses.
    json channels = json::array();
    for (const auto& c : document.channels)
        channels.push_back({ { "id", c.id }, { "name", c.name }, { "description", c.description },
            { "importance", c.importance == Importance::High ? "high" : "default" } });
    json scheduled = json::array();
    // Each inner pair starts with a string, which makes nlohmann build an object from the list.
    // The shown mark is written too, so after a restart takeDue() does not return the same
    // notification again.
    for (const auto& n : document.scheduled)
        scheduled.push_back({ { "id", n.id }, { "channel", n.channel }, { "title", n.title }, { "text", n.text },
            { "large_icon", n.largeIcon }, { "fire_utc", engine::toDateText(n.fireTime) }, { "shown", n.shown } });
    json root = { { "version", 1 }, { "next_id", document.nextId }, { "permission_answered", document.permissionAnswered },
        { "channels", channels }, { "scheduled", scheduled } };
    // Replacement characters rather than an exception for a text that is not UTF-8.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}
