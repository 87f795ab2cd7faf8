/*
 * Turns a level file's path into text and that text into a JSON tree, carrying a refusal back as
 * an error text. parseLevelJson goes over the text twice: a SAX walk drives LimitCheck, whose
 * stack of open containers yields the field path of the first problem, and the tree is built only
 * once that walk has accepted the whole text. Values quoted in messages are shortened by the same
 * helper as keys and parser messages.
 */
#include "LevelJson.h"

#include "engine/RegularFile.h"

#include <set>
#include <vector>

namespace content {

namespace {

constexpr std::size_t kQuotedTextLength = 40;
constexpr std::size_t kParserMessageLength = 200;

// Lengths are in bytes and the dots come on top: a 50-byte text cut at 40 gives 43 bytes, or 42
// when index 40 holds the second byte of a two-byte character.
std::string cut(std::string text, std::size_t length)
{
    if (text.size() > length) {
        // Between characters: half a UTF-8 sequence cannot be quoted as JSON text.
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        text.resize(length);
        text += "...";
    }
    return text;
}

// The SAX pass: it keeps where it is (for the field path) and the keys of each open object, and returns false
// at the first problem, which stops the parser at once.
class LimitCheck {
public:
    using json = nlohmann::ordered_json;

    bool null() { return value(); }
    bool boolean(bool) { return value(); }
    bool number_integer(json::number_integer_t) { return value(); }
    bool number_unsigned(json::number_unsigned_t) { return value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return value(); }
    bool string(json::string_t&) { return value(); }
    bool binary(json::binary_t&) { return value(); }
    bool start_object(std::size_t) { return open(false); }
    bool start_array(std::size_t) { return open(true); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    // The key is stored before the checks so that the path in either message ends with it. The
    // count runs over the whole file, while the set belongs to one open object, so a name may
    // recur in different objects.
    bool key(json::string_t& name)
    {
        Frame& frame = m_frames.back();
        frame.key = name;
        if (++m_keys > kMaxLevelKeys)
            return fail(path() + ": more than " + std::to_string(kMaxLevelKeys) + " keys in the file (the limit for a level file)");
        if (!frame.keys.insert(name).second)
            return fail(path() + ": key given twice");
        return true;
    }

    // A number too large for a double arrives here as well as a syntax error. After a handler has
    // returned false the parser stops without this call, so the earlier problem stands.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error)
    {
        std::string what = error.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: ..." reads better without the tag.
        if (auto tagEnd = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tagEnd != std::string::npos)
            what.erase(0, tagEnd + 2);
        return fail("not valid JSON: " + cut(what, kParserMessageLength));
    }

    const std::string& problem() const { return m_problem; }

private:
    struct Frame {
        bool array { false };
        std::size_t index { 0 };
        std::string key;
        std::set<std::string> keys;
    };

    // An element is counted once it is complete, so while the third one is being read the index is
    // 2. In an object nothing changes: the last key stays until the next one.
    bool value()
    {
        if (!m_frames.empty() && m_frames.back().array)
            ++m_frames.back().index;
        return true;
    }

    // The outermost container takes the first frame, so with the limit at 16 the seventeenth open
    // container is refused, before it is pushed.
    bool open(bool array)
    {
        if (m_frames.size() >= static_cast<std::size_t>(kMaxLevelNesting))
            return fail(path() + ": nested deeper than " + std::to_string(kMaxLevelNesting) + " levels (the limit for a level file)");
        m_frames.push_back({ array, 0, {}, {} });
        return true;
    }

    // The frame is popped first, so that value() counts the closed container as an element of its
    // parent.
    bool close()
    {
        m_frames.pop_back();
        return value();
    }

    std::string path() const
    {
        std::string text;
        for (const Frame& frame : m_frames) {
            if (frame.array)
                text += "[" + std::to_string(frame.index) + "]";
            else if (!frame.key.empty())
                text += (text.empty() ? "" : ".") + cut(frame.key, kQuotedTextLength);
        }
        return text.empty() ? "(file)" : text;
    }

    bool fail(std::string problem)
    {
        m_problem = std::move(problem);
        return false;
    }

    std::vector<Frame> m_frames;
    std::size_t m_keys { 0 };
    std::string m_problem;
};

template<class Json>
std::string quote(const Json& value)
{
    if (value.is_object())
        return "an object";
    if (value.is_array())
        return "an array";
    // Cut before dumping, so that the escapes and the closing quote stay whole.
    if (value.is_string())
        return Json(cut(value.template get<std::string>(), kQuotedTextLength)).dump();
    return value.dump();
}

}

engine::Result<std::string> readLevelText(const std::filesystem::path& path)
{
    return engine::readRegularFile(path, kMaxLevelFileBytes, "a level file");
}

engine::Result<nlohmann::ordered_json> parseLevelJson(std::string_view text)
{
    if (text.size() > kMaxLevelFileBytes)
        return engine::Error { "larger than " + std::to_string(kMaxLevelFileBytes) + " bytes (the limit for a level file)" };
    LimitCheck check;
    if (!nlohmann::ordered_json::sax_parse(text.begin(), text.end(), &check))
        return engine::Error { check.problem().empty() ? std::string("not valid JSON") : check.problem() };
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        // The check above accepts only what the parser accepts; this is a second line, not a path.
        return engine::Error { std::string("not valid JSON: ") + cut(error.what(), kParserMessageLength) };
    }
}

std::string quoteLevelValue(const nlohmann::ordered_json& value)
{
    return quote(value);
}

std::string quoteLevelValue(const nlohmann::json& value)
{
    return quote(value);
}

}
