/*
 * Tests for kit::Version. fromString fills major, minor and patch from the first three
 * dot-separated parts, and any missing or empty part reads as 0. Characters other than digits and
 * dots are skipped, so "1.2-rc3" reads its second part as 23. A value that overflows int is
 * clamped to the int maximum.
 */
#include "kit/state/Version.h"

#include <gtest/gtest.h>

namespace
{
TEST (Version, ReadsDigitsAndDotsOfTheFirstThreeParts)
{
    const struct
    {
        const char* text;
        kit::Version expected;
    } cases[] {
        { "0.0.55", { 0, 0, 55 } },
        { "1.2.3-beta", { 1, 2, 3 } },
        { "v2", { 2, 0, 0 } },
        { "1..3", { 1, 0, 3 } },
        { "4.5.6.7", { 4, 5, 6 } },
        { "", { 0, 0, 0 } },
        { "beta", { 0, 0, 0 } },
        { "1.2-rc3", { 1, 23, 0 } },
        { "99999999999999999999.1", { std::numeric_limits<int>::max(), 1, 0 } },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.text);
        EXPECT_EQ (kit::Version::fromString (row.text), row.expected);
    }
}

TEST (Version, WritesMajorMinorPatch)
{
    EXPECT_EQ ((kit::Version { 0, 0, 55 }).toString(), "0.0.55");
}
} // namespace
