#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/TestEnvironment.h"

int main (int argc, char** argv)
{
    // Tests never touch the real user's files: every test process gets a fresh home folder
    // before JUCE or anything else asks where it is.
    kelvane::test::useTemporaryHome();

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new kelvane::test::JuceEnvironment());
    return RUN_ALL_TESTS();
}
