// succeeded(result): a GoogleTest predicate over engine::Result, so a failed step reports its own error text:
// `ASSERT_TRUE(succeeded(world.loadScene("MainMenu")));`.
#pragma once

#include "engine/Result.h"

#include <gtest/gtest.h>

namespace testing_support {

template<class T>
::testing::AssertionResult succeeded(const engine::Result<T>& result)
{
    if (result.ok())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << result.error();
}

}
