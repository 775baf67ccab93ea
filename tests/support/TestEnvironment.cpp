/*
 * Prepares the test process. useTemporaryHome gives it a fresh HOME that is removed at exit.
 * JuceEnvironment starts JUCE and installs a logger that turns each logged JUCE assertion into a
 * failure of the running test. A ScopedJuceAssertionsExpected adds the exact messages it allows to
 * a shared, mutex-guarded list, and the logger checks that list from whichever thread logs.
 * TearDown detaches the logger before freeing it, so JUCE never points at a destroyed logger.
 */
#include "support/TestEnvironment.h"

#include "support/TolerantXErrors.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace kelvane::test
{
namespace
{
    std::filesystem::path temporaryHome;

    void removeTemporaryHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all (temporaryHome, ignored);
    }

    /** The messages of the assertions that living allowances expect; read on whichever thread
        an assertion fires. */
    std::mutex allowedAssertionsLock;
    juce::StringArray allowedAssertions;

    // The logger compares whole messages, so a logged assertion is allowed only when its text
    // equals one built here.
    juce::String assertionMessage (const JuceAssertion& assertion)
    {
        // As juce::logAssertion words it.
        return "JUCE Assertion failure in " + juce::String (assertion.file) + ":" + juce::String (assertion.line);
    }

    bool isAllowed (const juce::String& message)
    {
        const std::scoped_lock lock (allowedAssertionsLock);
        return allowedAssertions.contains (message);
    }

    /** Fails the running test when an assertion is logged; everything else is dropped. */
    class AssertionFailingLogger : public juce::Logger
    {
        void logMessage (const juce::String& message) override
        {
            if (message.startsWith ("JUCE Assertion failure") && ! isAllowed (message))
                ADD_FAILURE() << message;
        }
    };
} // namespace

void useTemporaryHome()
{
    auto pattern = (std::filesystem::temp_directory_path() / "kelvane-home-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder; with no private home to point
    // at, the process stops rather than let tests use the real one.
    if (::mkdtemp (pattern.data()) == nullptr)
        std::abort();

    temporaryHome = pattern;
    ::setenv ("HOME", pattern.c_str(), 1);
    // Unset so that nothing resolves these folders from the old settings instead of from the new
    // HOME.
    for (auto* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "XDG_STATE_HOME",
                            "XDG_RUNTIME_DIR" })
        ::unsetenv (variable);

    // Removal passes an error_code, so a failure to delete is ignored rather than thrown during
    // exit.
    std::atexit (removeTemporaryHome);
}

void JuceEnvironment::SetUp()
{
    tolerateXErrors();
    juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    assertionLogger = std::make_unique<AssertionFailingLogger>();
    juce::Logger::setCurrentLogger (assertionLogger.get());
}

void JuceEnvironment::TearDown()
{
    juce::Logger::setCurrentLogger (nullptr);
    assertionLogger.reset();
    juce.reset();
}

ScopedJuceAssertionsExpected::ScopedJuceAssertionsExpected (std::initializer_list<JuceAssertion> expected)
{
    for (const auto& assertion : expected)
        messages.add (assertionMessage (assertion));

    const std::scoped_lock lock (allowedAssertionsLock);
    allowedAssertions.addArray (messages);
}

ScopedJuceAssertionsExpected::~ScopedJuceAssertionsExpected()
{
    const std::scoped_lock lock (allowedAssertionsLock);
    for (const auto& message : messages)
        allowedAssertions.remove (allowedAssertions.indexOf (message)); // one: allowances may nest
}
} // namespace kelvane::test
