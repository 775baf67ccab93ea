#pragma once

#include "support/MessageLoop.h"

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

/** A JUCE assertion as JUCE reports it: the JUCE source file (its name only) and the line, in
    the JUCE version the project builds with (Debian's 7.0.5, whose lines do not move). */
struct JuceAssertion
{
    const char* file;
    int line;
};

/** While one exists, the JUCE assertions it names are logged but fail no test, on whichever
    thread they fire; any other assertion still fails the running test. Each use says why its
    assertions are expected. An expected assertion may also not fire (a race decides some). */
class ScopedJuceAssertionsExpected
{
public:
    explicit ScopedJuceAssertionsExpected (std::initializer_list<JuceAssertion> expected);
    ~ScopedJuceAssertionsExpected();

    ScopedJuceAssertionsExpected (const ScopedJuceAssertionsExpected&) = delete;
    ScopedJuceAssertionsExpected& operator= (const ScopedJuceAssertionsExpected&) = delete;

private:
    juce::StringArray messages;
};
} // namespace kelvane::test
