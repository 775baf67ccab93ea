#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace kelvane::test
{
/** The Sifteron that the build placed inside the built VST3 bundle. */
juce::File sifteronExecutable();

/** Fixture bundles: a module that crashes when loaded, one that crashes on four threads at
    once, one that crashes while its other thread holds the dynamic loader's lock, one that never
    returns, and text in place of a shared object. */
juce::File crashingBundle();
juce::File crashingOnFourThreadsBundle();
juce::File crashingWhileLoaderLockedBundle();
juce::File hangingBundle();
juce::File notAPluginBundle();

/** False in a ThreadSanitizer build: the scanner's runtime then keeps its crash handler from
    writing the report (the process still ends). */
#if defined(__SANITIZE_THREAD__)
constexpr bool scannerWritesCrashReports = false;
#else
constexpr bool scannerWritesCrashReports = true;
#endif

/** The file the hanging fixture writes into the home folder when a scanner has loaded it. */
juce::File hangingPluginMarker();

/** The folder of the slow fixtures: Debian's VST (version 2) plug-ins behind entry points that
    take a quarter of a second, one file per plug-in. */
juce::File slowVst2Folder();

/** The hanging fixture's module as a VST (version 2) plug-in file. */
juce::File hangingVst2File();

/** A VST (version 2) plug-in file that crashes when loaded, as the crashing bundle's module does. */
juce::File crashingVst2File();

/** A VST (version 2) plug-in file that writes messages framed as JUCE's child-process messages
    (posing as requests and as replies) into every pipe of the process that loads it. */
juce::File junkWritingVst2File();

/** The same, writing bytes that are no message of that framing. */
juce::File unframedJunkWritingVst2File();

/** A VST (version 2) plug-in file that ends the process that loads it with _exit (0). */
juce::File exitingVst2File();

/** Sifteron.log in the test's application-data folder. */
juce::File scannerLogFile();

/** Makes folder/<name>.vst3, a bundle whose module is a link to the built Kelvane.so, and
    returns it: a copy of the effect's VST3 at a path of the caller's choice. */
juce::File linkBuiltBundle (const juce::File& folder, const juce::String& name);

/** The Sifteron processes whose parent is parent (this process by default), including exited
    ones that nobody reaped: any of them is a scanner left behind. */
std::vector<pid_t> sifteronChildren (pid_t parent = ::getpid());

/** One message of the scanner's log, split by the log's pattern. */
struct LogRecord
{
    std::string level;
    std::string thread;
    std::string function;
    int line = 0;
    std::string message;
};

/** The log's messages in file order; a line that does not open a message continues the one
    before it. Fails the test for text before the first message. */
std::vector<LogRecord> readScannerLog();

/** How many scanner processes started since the log was removed (their "Created" messages). */
int countScannerStarts (const std::vector<LogRecord>& log);
} // namespace kelvane::test
