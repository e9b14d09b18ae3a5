#pragma once

#include <string>

#include <gtest/gtest.h>

// Names the tests of a table of cases after each case's `name`, the fourth argument of
// INSTANTIATE_TEST_SUITE_P. Names must be identifiers, unique in their table; the test
// program refuses to start otherwise. Give the case type a PrintTo too, so that a failure
// prints the case's name instead of its raw bytes.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};
