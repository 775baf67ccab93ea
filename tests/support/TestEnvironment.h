#pragma once

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace kelvane::test
{
/** Points HOME at a fresh temporary folder (removed at exit) and unsets the XDG folders. */
void useTemporaryHome();

/** Starts JUCE's message manager on the test's main thread and fails the running test on
    any JUCE assertion. */
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
    std::unique_ptr<juce::Logger> assertionLogger;
};

/** While one exists, JUCE's own assertions (raised inside JUCE's sources, for example when a
    test feeds JUCE a file that is no plug-in on purpose) are logged but fail no test. */
class ScopedJuceAssertionsExpected
{
public:
    ScopedJuceAssertionsExpected();
    ~ScopedJuceAssertionsExpected();
};

/** Runs the message loop of the calling (message) thread for the given time. */
void runMessageLoop (int milliseconds);

/** Runs the message loop, one message at a time, until the condition holds or the time is up;
    returns the condition. */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds);
} // namespace kelvane::test
