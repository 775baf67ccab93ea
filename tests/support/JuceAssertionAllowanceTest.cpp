#include "support/TestEnvironment.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{
using kelvane::test::ScopedJuceAssertionsExpected;

// JUCE reports a failed assertion with its source file's name and line; an allowance excuses
// exactly those it names, and only while it lives. An allowance that excused more would hide a
// JUCE assertion (a threading one, say) in the very stress tests that use allowances.
TEST (JuceAssertionAllowance, ExcusesOnlyTheAssertionsItNamesWhileItLives)
{
    {
        const ScopedJuceAssertionsExpected outer { { "juce_Expected.cpp", 12 } };
        juce::logAssertion ("/any/folder/juce_Expected.cpp", 12);

        EXPECT_NONFATAL_FAILURE (juce::logAssertion ("/any/folder/juce_Expected.cpp", 13), "juce_Expected.cpp:13");
        EXPECT_NONFATAL_FAILURE (juce::logAssertion ("/any/folder/juce_Other.cpp", 12), "juce_Other.cpp:12");

        {
            const ScopedJuceAssertionsExpected inner { { "juce_Expected.cpp", 12 }, { "juce_Other.cpp", 12 } };
            juce::logAssertion ("/any/folder/juce_Other.cpp", 12);
        }
        juce::logAssertion ("/any/folder/juce_Expected.cpp", 12);
        EXPECT_NONFATAL_FAILURE (juce::logAssertion ("/any/folder/juce_Other.cpp", 12), "juce_Other.cpp:12");
    }
    EXPECT_NONFATAL_FAILURE (juce::logAssertion ("/any/folder/juce_Expected.cpp", 12), "juce_Expected.cpp:12");
}
} // namespace
