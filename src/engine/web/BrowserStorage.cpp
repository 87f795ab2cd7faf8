/*
 * Carries whole texts between C++ and the page's localStorage through small JavaScript functions,
 * each wrapped by a C++ function in engine::browser. Every JavaScript body catches its own
 * exceptions, so a refusal comes back as a message, a flag or a plain "no" instead of unwinding
 * through C++. The wrappers take ownership of returned text and turn messages into Error results.
 * Names are used exactly as given, so callers build them with itemName first.
 */
#include "engine/web/BrowserStorage.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Null needs no check here, since unique_ptr skips its deleter when it holds nothing.
struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using OwnedText = std::unique_ptr<char, FreeText>;

// Texts cross as UTF-8 in memory the page allocates with malloc, freed here.
EM_JS(char*, coilix_storage_problem, (), {
    try {
        // A trial write is made because storage can be present and readable yet still refuse to
        // store.
        const probe = "coilix:probe";
        window.localStorage.setItem(probe, "1");
        window.localStorage.removeItem(probe);
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.name ? e.name + ": " + e.message : e));
    }
});

// *found: 1 with the text, 0 when there is no such item, -1 when storage could not be read (the text says why).
EM_JS(char*, coilix_storage_read, (const char* name, int* found), {
    try {
        const text = window.localStorage.getItem(UTF8ToString(name));
        // HEAP32 is indexed in 4-byte integers, so the byte address is divided by four: address
        // 5000 is element 1250.
        HEAP32[found >> 2] = text === null ? 0 : 1;
        return text === null ? 0 : allocateUTF8(text);
    } catch (e) {
        HEAP32[found >> 2] = -1;
        return allocateUTF8(String(e && e.name ? e.name + ": " + e.message : e));
    }
});

EM_JS(char*, coilix_storage_write, (const char* name, const char* text, int length), {
    try {
        // The length is passed because the text comes from a string_view, which need not end in a
        // NUL.
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text, length));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.name ? e.name + ": " + e.message : e));
    }
});

EM_JS(void, coilix_storage_remove, (const char* name), {
    try {
        window.localStorage.removeItem(UTF8ToString(name));
    } catch (e) {
    }
});

// The names starting with the prefix, each followed by a NUL, in memory the caller frees; 0 when there are none.
EM_JS(char*, coilix_storage_names, (const char* prefix), {
    try {
        const start = UTF8ToString(prefix);
        let names = "";
        for (let i = 0; i < window.localStorage.length; ++i) {
            const name = window.localStorage.key(i);
            if (name !== null && name.startsWith(start))
                names += name + String.fromCharCode(0);
        }
        return names ? allocateUTF8(names) : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(int, coilix_storage_has, (const char* name), {
    try {
        return window.localStorage.getItem(UTF8ToString(name)) === null ? 0 : 1;
    } catch (e) {
        // Unreadable storage counts as "not there"; readItem is the call that tells the two apart.
        return 0;
    }
});

}

namespace engine::browser {

Result<void> storageUsable()
{
    // The message is copied into the Error before the owner frees it at the end of the if.
    if (OwnedText problem { coilix_storage_problem() })
        return Error { std::string("the page's storage is not available (") + problem.get() + ")" };
    return {};
}

Result<std::optional<std::string>> readItem(std::string_view name)
{
    // Copied to gain the terminating NUL that UTF8ToString looks for.
    const std::string key(name);
    int found = 0;
    OwnedText text { coilix_storage_read(key.c_str(), &found) };
    if (found < 0)
        return Error { std::string("the page's storage could not be read (") + (text ? text.get() : "no reason given") + ")" };
    if (found == 0)
        return std::optional<std::string> {};
    return std::optional<std::string>(text ? std::string(text.get()) : std::string());
}

Result<void> writeItem(std::string_view name, std::string_view text)
{
    const std::string key(name);
    if (OwnedText problem { coilix_storage_write(key.c_str(), text.data(), static_cast<int>(text.size())) })
        return Error { std::string("the browser did not keep it (") + problem.get() + ")" };
    return {};
}

void removeItem(std::string_view name)
{
    const std::string key(name);
    coilix_storage_remove(key.c_str());
}

bool hasItem(std::string_view name)
{
    const std::string key(name);
    return coilix_storage_has(key.c_str()) != 0;
}

std::vector<std::string> itemNamesStartingWith(std::string_view prefix)
{
    const std::string start(prefix);
    std::vector<std::string> names;
    // For "coilix:a" and "coilix:b" the buffer holds each name plus its NUL, so the loop steps 8 +
    // 1 = 9 bytes to the second.
    OwnedText text { coilix_storage_names(start.c_str()) };
    // allocateUTF8 ends the whole with one more NUL, so an empty name marks the end.
    for (const char* name = text.get(); name && *name; name += std::strlen(name) + 1)
        names.emplace_back(name);
    return names;
}

std::string itemName(std::string_view path)
{
    return "coilix:" + std::string(path);
}

}
