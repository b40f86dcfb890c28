/*
 * Checks that the memory size is read from meminfo-style text and can be replaced by a simulated
 * value.
 */
#include "engine/device/system_info.h"

#include <gtest/gtest.h>

namespace kivo {
namespace {

struct MeminfoCase {
    const char* text;
    std::optional<int> megabytes;
};

class ParsingMeminfo : public ::testing::TestWithParam<MeminfoCase> {};

TEST_P(ParsingMeminfo, ReadsMemTotalInWholeMegabytes) {
    EXPECT_EQ(ParseMemTotalMegabytes(GetParam().text), GetParam().megabytes);
}

// Kilobytes are divided by 1024 and rounded down: 16314196 / 1024 is about 15931.8 and gives
// 15931, and 786431 falls one short of 768 MB and gives 767. The line need not come first, but the
// key must match whole and the unit must be kB. A negative, non-numeric or overflowing number
// gives no value rather than 0.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParsingMeminfo,
    ::testing::Values(
        MeminfoCase{"MemTotal:       16314196 kB\nMemFree:         1234567 kB\n", 15931},
        MeminfoCase{"MemFree:          100 kB\nMemTotal:         786432 kB\n", 768},
        MeminfoCase{"MemTotal: 786431 kB", 767},
        MeminfoCase{"MemTotal:\t786432 kB\r\n", 768},
        MeminfoCase{"SwapMemTotal: 786432 kB\n", std::nullopt},
        MeminfoCase{"MemFree: 100 kB\n", std::nullopt},
        MeminfoCase{"MemTotal: lots kB\n", std::nullopt},
        MeminfoCase{"MemTotal: 786432\n", std::nullopt},
        MeminfoCase{"MemTotal: 786432 MB\n", std::nullopt},
        MeminfoCase{"MemTotal: -5 kB\n", std::nullopt},
        MeminfoCase{"MemTotal: 99999999999999999999 kB\n", std::nullopt},
        MeminfoCase{"", std::nullopt}));

TEST(SystemMemory, IsTheMachinesUnlessSimulated) {
    const int real = SystemInfo::systemMemorySize();
    EXPECT_GT(real, 0);

    SystemInfo::SetSystemMemorySize(767);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 767);
    // Zero ends the simulation rather than reporting no memory.
    SystemInfo::SetSystemMemorySize(0);
    EXPECT_EQ(SystemInfo::systemMemorySize(), real);
}

}  // namespace
}  // namespace kivo
