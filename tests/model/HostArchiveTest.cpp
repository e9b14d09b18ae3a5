#include <gtest/gtest.h>
#include "HostArchive.h"
TEST(HostArchive, Smoke) { EXPECT_FALSE(WriteHostArchive({}).empty()); }
