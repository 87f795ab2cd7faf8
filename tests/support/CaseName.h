// CaseName: names parameterised cases after their `name` field, in the letters, digits and underscores
// GoogleTest accepts, so a table row reads as its test's name.
#pragma once

#include <cctype>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace testing_support {

inline std::string caseName(std::string_view text)
{
    std::string name(text);
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
}

struct ByName {
    template<class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        return caseName(info.param.name);
    }
};

}
