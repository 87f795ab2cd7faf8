#include "TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace framework {

std::string demangle(const char* mangled)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
    // The standard text type reads as its everyday name in messages.
    const std::string longText = "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >";
    for (auto at = name.find(longText); at != std::string::npos; at = name.find(longText, at))
        name.replace(at, longText.size(), "std::string");
    return name;
}

std::string shortTypeName(const std::string& qualified)
{
    // Template arguments may hold "::" too; the short name is the part before them.
    std::string::size_type end = qualified.find('<');
    std::string head = qualified.substr(0, end);
    std::string::size_type colon = head.rfind("::");
    return colon == std::string::npos ? head : head.substr(colon + 2);
}

}
