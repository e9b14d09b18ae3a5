// Loads every file of fixtures/ the way the store does. A load may return or throw an
// exception derived from std::exception; a crash, a sanitizer report or another exception
// type fails the run. What loads must also save and load back unchanged.
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HostArchive.h"
#include "SSHHostInfo.h"

namespace {

std::vector<std::string> FixtureNames()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(REGRESSION_FIXTURE_DIR))
        if (entry.is_regular_file())
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadFixture(const std::string& name)
{
    std::ifstream in(std::string(REGRESSION_FIXTURE_DIR) + "/" + name, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open fixture " + name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LoadRegression : public testing::TestWithParam<std::string> {};

TEST_P(LoadRegression, ReturnsOrThrowsAStandardException)
{
    const std::string bytes = ReadFixture(GetParam());
    std::vector<SSHHostInfo> list;
    bool loaded = false;
    try {
        ReadHostArchive(bytes, list);
        loaded = true;
    } catch (const std::exception& e) {
        SUCCEED() << "rejected: " << e.what();
    }
    if (loaded) {
        std::vector<SSHHostInfo> again;
        ReadHostArchive(WriteHostArchive(list), again);
        EXPECT_EQ(again, list);
    }
}

std::string TestName(const testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LoadRegression, testing::ValuesIn(FixtureNames()), TestName);

} // namespace
