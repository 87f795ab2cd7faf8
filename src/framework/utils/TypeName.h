// typeName: the readable, namespace-qualified name of a type or of an object's runtime type, for logs.
#pragma once

#include <string>
#include <typeinfo>

namespace framework {

std::string demangle(const char* mangled);

template<class T>
std::string typeName()
{
    return demangle(typeid(T).name());
}

template<class T>
std::string typeNameOf(const T& object)
{
    return demangle(typeid(object).name());
}

// The last part of a qualified name: "framework::CoreLoader" gives "CoreLoader".
std::string shortTypeName(const std::string& qualified);

}
