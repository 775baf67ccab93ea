#include "support/BuiltPlugin.h"
#include "support/DebianVst2.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>

namespace
{
namespace debianVst2 = kelvane::test::debianVst2;
using kelvane::test::JuceAssertion;

/** Whose copy of JUCE wrote an assertion: the plug-in's or the host's own. */
enum class AssertingLibrary
{
    plugin,
    host
};

/** A JUCE assertion that a host step is known to meet, and why it is not the effect's fault. */
struct ExpectedHostAssertion
{
    AssertingLibrary library;
    const char* step;
    JuceAssertion assertion;
    const char* reason;
};

// Every assertion the host session may meet, with its reason. Nothing of the effect's own code is
// here: a new line means the effect asserts, or does something JUCE asserts on.
const ExpectedHostAssertion expectedHostAssertions[] = {
    { AssertingLibrary::plugin,
      "release",
      { "juce_Timer.cpp", 325 },
      "JUCE's VST3 wrapper shuts the plug-in's JUCE down when the host releases the last instance, on the "
      "host's thread and after stopping its own message thread; JUCE's image cache (juce_ImageCache.cpp:29, a "
      "timer deleted at shutdown, started by the editor's images) is then deleted with its timer still running, "
      "which its destructor does not stop." },
    { AssertingLibrary::plugin,
      "hosted swap",
      { "juce_AudioProcessorGraph.cpp", 1438 },
      "Debian's LSP limiter announces its lookahead as its latency from the audio thread on its first block. "
      "JUCE's graph builds a float and a double render sequence on the message thread, reading every node's "
      "latency for each, and asserts that both agree; an announcement that lands between the two makes it "
      "fire (a race). The effect reads the hosted latency itself, never the graph's." },
    { AssertingLibrary::host,
      "release",
      { "juce_linux_Messaging.cpp", 165 },
      "JUCE's VST3 wrapper takes every descriptor of the plug-in off the host's run loop when its editor "
      "closes. A host that closes it from one descriptor's callback may already have collected the plug-in's "
      "ready descriptors in the same turn of its loop; JUCE's hosting then looks each of them up when it calls "
      "it (operator[], juce_VST3PluginFormat.cpp:1194), which enters it again with no handler, and unregisters "
      "it a second time when its run loop is deleted with the last instance. Any JUCE plug-in closed that way "
      "does the same." },
    { AssertingLibrary::host,
      "state",
      { "juce_VST3PluginFormat.cpp", 2974 },
      "JUCE's VST3 hosting asserts whenever a state is read off its message thread, then takes its message "
      "manager's lock: what a host that saves on a thread of its own gets from any VST3." },
    { AssertingLibrary::host,
      "state",
      { "juce_VST3PluginFormat.cpp", 2994 },
      "The same for a state set off the host's message thread." },
    { AssertingLibrary::host,
      "state",
      { "juce_VST3PluginFormat.cpp", 3635 },
      "While the host sets a state on its own thread, it hands it to the plug-in's controller there, whose JUCE "
      "wrapper announces the new parameter values at once (restartComponent); JUCE's hosting asserts that such "
      "an announcement comes from its message thread." },
    { AssertingLibrary::host,
      "hosted swap",
      { "juce_VST3PluginFormat.cpp", 3635 },
      "On Linux JUCE's VST3 wrapper runs a message thread of its own until a host shows its editor, and announces "
      "a new latency and new parameter values (the effect's state version, bumped by each hosted plug-in) from "
      "there; JUCE's hosting asserts that such an announcement comes from its message thread." },
    { AssertingLibrary::host,
      "release",
      { "juce_VST3PluginFormat.cpp", 3635 },
      "The same announcement of a new latency, for the plug-in that the step before put into the effect's slot: "
      "the effect reports its latency from a timer on its message thread, which is the wrapper's own again once "
      "the host has closed the editor. On a loaded machine that timer runs while the host releases the instance "
      "(seen with a debugger: kLatencyChanged from the latency publisher's timer)." },
};

/** What the host process wrote and how it ended. */
struct Vst3HostRun
{
    juce::String output;
    bool finished = false;
    juce::uint32 exitCode = 0;
};

Vst3HostRun runVst3Host (const juce::StringArray& arguments)
{
    // Generous: the sanitized builds on two busy cores are many times slower than a normal one.
    constexpr int hostTimeoutSeconds = 240;

    juce::StringArray command { KELVANE_VST3_HOST };
    command.addArray (arguments);
    juce::ChildProcess host;
    if (! host.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};

    auto output = std::async (std::launch::async, [&host] { return host.readAllProcessOutput(); });
    Vst3HostRun run;
    run.finished = output.wait_for (std::chrono::seconds (hostTimeoutSeconds)) == std::future_status::ready;
    if (! run.finished)
        host.kill();

    run.output = output.get();
    host.waitForProcessToFinish (10000);
    run.exitCode = host.getExitCode();
    return run;
}

bool isExpectedHostAssertion (AssertingLibrary library, const juce::String& step, const juce::String& place)
{
    return std::any_of (std::begin (expectedHostAssertions), std::end (expectedHostAssertions),
                        [&] (const ExpectedHostAssertion& expected)
                        {
                            return expected.library == library && step == expected.step &&
                                   place == juce::String (expected.assertion.file) + ":" +
                                                juce::String (expected.assertion.line);
                        });
}

/** The assertion lines of the run that no expected assertion names, as "library, step: file:line",
    each with the number of times it was written. */
std::map<juce::String, int> findUnexpectedHostAssertions (const juce::String& output)
{
    constexpr auto assertionPrefix = "JUCE Assertion failure in ";
    constexpr auto hostPrefix = "host: ";
    constexpr auto stepPrefix = "kelvane-host: step ";

    std::map<juce::String, int> unexpected;
    juce::String step = "start";
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        if (line.startsWith (stepPrefix))
            step = line.fromFirstOccurrenceOf (stepPrefix, false, false);

        const auto library = line.startsWith (hostPrefix) ? AssertingLibrary::host : AssertingLibrary::plugin;
        const auto text =
            library == AssertingLibrary::host ? line.fromFirstOccurrenceOf (hostPrefix, false, false) : line;
        if (! text.startsWith (assertionPrefix))
            continue;

        const auto place = text.fromFirstOccurrenceOf (assertionPrefix, false, false).trim();
        if (! isExpectedHostAssertion (library, step, place))
            ++unexpected[(library == AssertingLibrary::host ? "host, " : "plug-in, ") + step + ": " + place];
    }
    return unexpected;
}

juce::String describeAssertionCounts (const std::map<juce::String, int>& assertions)
{
    juce::String text;
    for (const auto& [place, count] : assertions)
        text << "  " << count << " x " << place << "\n";
    return text;
}

void expectOnlyExpectedHostAssertions (const Vst3HostRun& run)
{
    ASSERT_TRUE (run.finished) << "the host did not finish:\n" << run.output;
    EXPECT_EQ (run.exitCode, 0u) << run.output;
    EXPECT_TRUE (run.output.contains ("kelvane-host: done")) << run.output;

    const auto unexpected = findUnexpectedHostAssertions (run.output);
    EXPECT_TRUE (unexpected.empty()) << "unexpected JUCE assertions (library, host step: place):\n"
                                     << describeAssertionCounts (unexpected);
}

// The built VST3 in a host of its own process, whose stderr is the only place the plug-in's copy of
// JUCE reports to: instances made, asked for an editor, editors opened, resized and closed twice,
// two editors at once, states saved and restored on other threads, processing while parameters
// move, two plug-ins swapped in the effect's slot, and the module unloaded.
TEST (Vst3PluginAssertions, NoneUnexplainedWhileAHostUsesEveryPartOfThePlugin)
{
    const auto first = debianVst2::lspLimiterStereo, second = debianVst2::lspCompDelayStereo;
    kelvane::test::skipUnlessInstalled ({ first, second });
    if (IsSkipped())
        return;

    expectOnlyExpectedHostAssertions (runVst3Host ({ "every-step", KELVANE_VST3_BUNDLE, first.path, second.path }));
}

// A host that only asks whether there is an editor (JUCE's hosting makes one and drops it) never
// attaches its run loop: the plug-in's own message thread stays its message thread to the end.
TEST (Vst3PluginAssertions, NoneUnexplainedWhenAHostOnlyAsksForTheEditor)
{
    expectOnlyExpectedHostAssertions (runVst3Host ({ "editor-question", KELVANE_VST3_BUNDLE }));
}

// The effect's editor closes in the same turn of the event loop as the editor of the plug-in in
// its slot resizes itself, after JUCE's embedding of that editor has posted a message holding a
// raw pointer to itself. The effect's own message thread runs that message once the effect's
// editor is gone: a hosted editor deleted before it runs has it read freed memory (which
// AddressSanitizer reports, ending the host), and a deletion left to that thread was seen to wait
// for the host's thread for good (the host never finishes).
TEST (Vst3PluginAssertions, NoneUnexplainedWhenTheEditorClosesRightAfterItsHostedEditorResized)
{
    const auto run = runVst3Host (
        { "hosted-editor-resize", KELVANE_VST3_BUNDLE, kelvane::test::resizingEditorBundle().getFullPathName() });
    expectOnlyExpectedHostAssertions (run);
    EXPECT_FALSE (run.output.contains ("Sanitizer")) << run.output;
}

// VST3 hosts send blocks without samples to hand over parameter changes, and pass on texts and
// values that stand for no value: the plug-in's own JUCE asserted on every node's empty block and
// on every NaN a parameter was given.
TEST (Vst3PluginAssertions, NoneWhenAHostSendsEmptyBlocksAndValuesThatAreNoNumber)
{
    expectOnlyExpectedHostAssertions (runVst3Host ({ "odd-blocks-and-values", KELVANE_VST3_BUNDLE }));
}

/** Sets an environment variable for this process and the processes it starts, while it lives. */
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable (const char* nameToSet, const juce::String& value)
        : name (nameToSet)
    {
        ::setenv (name, value.toRawUTF8(), 1);
    }

    ~ScopedEnvironmentVariable() { ::unsetenv (name); }

private:
    const char* name;
};

/** What the host process measured of itself after a number of rounds. */
struct HostResources
{
    long residentKilobytes = 0, heapKilobytes = 0, descriptors = 0;
};

/** The host's lines "kelvane-host: after R rounds: resident X kB, heap Y kB, descriptors Z", by R. */
std::map<int, HostResources> readResourceReports (const juce::String& output)
{
    std::map<int, HostResources> reports;
    for (const auto& line : juce::StringArray::fromLines (output))
    {
        int rounds = 0;
        HostResources resources;
        if (std::sscanf (line.toRawUTF8(),
                         "kelvane-host: after %d rounds: resident %ld kB, heap %ld kB, descriptors %ld", &rounds,
                         &resources.residentKilobytes, &resources.heapKilobytes, &resources.descriptors) == 4)
            reports[rounds] = resources;
    }
    return reports;
}

/** The opens and closes that the recording editors write when the host shows the editor of each
    plug-in in turn (the first one's closed by its window's close button, the last one's by the
    effect's editor closing): every editor opened once and closed once, in that order. */
juce::StringArray eachEditorOpenedOnceThenClosed (const juce::StringArray& namesInTurn)
{
    juce::StringArray record;
    for (const auto& name : namesInTurn)
        record.addArray (juce::StringArray { "open " + name, "close " + name });
    return record;
}

// A host that leaves X errors to Xlib's default handler, as strict hosts do, ends on an X error in
// its process (one race of JUCE's own focus tracking aside, see StrictXErrors.h). With the
// effect's editor open, the editor of every plug-in that the effect's slot takes is shown in the
// effect's plug-in window: a VST (version 2) editor that records its opens and closes, and asks
// the X server about its own window when it closes. The first is closed with the window's close
// button; then a few hundred states that each pick the other plug-in are restored while noise
// plays. Showing an editor must not make the window anew (which closed the editor after its
// window had gone: an X error, and a close and reopen in the record), and nothing may pile up
// with the number of plug-ins shown.
TEST (Vst3PluginAssertions, NoneUnexplainedAndNoXErrorWhileAStrictHostShowsHostedEditorsInTurn)
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer's host runs about a hundred times slower than a normal one: a short run
    // shows its races, and the other builds count the growth.
    constexpr int rounds = 40;
    constexpr bool countsGrowth = false;
#else
    constexpr int rounds = 300;
    constexpr bool countsGrowth = true;
#endif
    const juce::TemporaryFile record;
    const ScopedEnvironmentVariable recordPath ("KELVANE_EDITOR_RECORD", record.getFile().getFullPathName());

    const auto run = runVst3Host ({ "hosted-editor-swaps", KELVANE_VST3_BUNDLE, KELVANE_RECORDING_EDITOR_VST2_A,
                                    KELVANE_RECORDING_EDITOR_VST2_B, juce::String (rounds) });
    expectOnlyExpectedHostAssertions (run);
    EXPECT_FALSE (run.output.contains ("X Error")) << run.output;

    juce::StringArray namesInTurn { "A" };
    for (int round = 1; round <= rounds; ++round)
        namesInTurn.add (round % 2 == 1 ? "B" : "A");
    juce::StringArray recorded;
    record.getFile().readLines (recorded);
    recorded.removeEmptyStrings();
    const auto expected = eachEditorOpenedOnceThenClosed (namesInTurn);
    EXPECT_EQ (recorded.size(), expected.size());
    const auto differing = std::mismatch (recorded.begin(), recorded.end(), expected.begin(), expected.end());
    EXPECT_TRUE (differing.first == recorded.end() && differing.second == expected.end())
        << "the editors' record differs from line " << (differing.first - recorded.begin()) + 1 << ": \""
        << (differing.first != recorded.end() ? *differing.first : "(end)") << "\" where \""
        << (differing.second != expected.end() ? *differing.second : "(end)") << "\" was expected";

    if (! countsGrowth)
        return;

    // Measured from round 50, after the caches of a first showing have been made, over the two
    // halves of the rest (125 rounds each). The effect's editor makes some of its images once it
    // has been open a while, which a fast run meets only after some rounds: such a step shows in
    // one half, while anything kept per round grows both. Every round brings a plug-in instance
    // with its audio buffers, a node of the effect's graph, an editor with its own display
    // connection and JUCE's window around it: any of them kept would grow the heap by well over
    // 4 kB a round (500 kB over 125 rounds), and a descriptor kept would add one a round. Runs
    // measured about 80 bytes a round (JUCE 7.0.5's VST hosting keeps the list that X hands it
    // each time it looks for a plug-in's window), no descriptor and, apart from such steps, no
    // resident growth.
    const auto reports = readResourceReports (run.output);
    const int middle = (50 + rounds) / 2;
    ASSERT_TRUE (reports.count (50) == 1 && reports.count (middle) == 1 && reports.count (rounds) == 1) << run.output;
    juce::String measured;
    for (const auto& [round, resources] : reports)
        measured << "\n  after " << round << ": resident " << resources.residentKilobytes << " kB, heap "
                 << resources.heapKilobytes << " kB, " << resources.descriptors << " descriptors";
    SCOPED_TRACE (measured.toStdString());

    const auto growthInBothHalves = [&] (long HostResources::*measure)
    {
        return std::min (reports.at (middle).*measure - reports.at (50).*measure,
                         reports.at (rounds).*measure - reports.at (middle).*measure);
    };
    EXPECT_LE (growthInBothHalves (&HostResources::descriptors), 0) << "open descriptors grew with the plug-ins shown";
    EXPECT_LE (growthInBothHalves (&HostResources::heapKilobytes), 500) << "the heap grew with the plug-ins shown";
#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
    // A sanitizer keeps freed memory aside, resident, for a while: there the heap tells.
    EXPECT_LE (growthInBothHalves (&HostResources::residentKilobytes), 2048)
        << "resident memory grew with the plug-ins shown";
#endif
}

/** A gap in which the host closes the effect's editor (see EditorCloseGaps in the host), with
    the JUCE fixture whose editor keeps resizing itself in the effect's slot. */
class Vst3EditorCloseGap : public ::testing::TestWithParam<const char*>
{
};

// Each gap ran a nested turn of the effect's event loop, or left the hosted editor to a thread
// that cannot delete it: a click or right-click delivered into the closing editor (OPEN gave the
// hosted editor a second owner, the handle's menu read the wrapper's freed host context), which
// AddressSanitizer reports, ending the host; or a host that never finishes releasing the plug-in
// (caught by the run's time limit).
TEST_P (Vst3EditorCloseGap, LeavesTheHostNothingToCrashOrWaitOn)
{
    const auto run = runVst3Host ({ "hosted-editor-close", GetParam(), KELVANE_VST3_BUNDLE,
                                    kelvane::test::resizingEditorBundle().getFullPathName() });
    expectOnlyExpectedHostAssertions (run);
    EXPECT_FALSE (run.output.contains ("Sanitizer")) << run.output;
}

INSTANTIATE_TEST_SUITE_P (Gaps, Vst3EditorCloseGap,
                          ::testing::Values ("open-click", "handle-right-click", "deactivate", "another-plugin",
                                             "inside-effect-message"),
                          [] (const auto& gap)
                          {
                              auto name = std::string (gap.param);
                              name.erase (std::remove (name.begin(), name.end(), '-'), name.end());
                              return name;
                          });

// The check itself: an assertion is excused only by the library, the step and the place that
// name it together.
TEST (Vst3PluginAssertions, OnlyTheNamedLibraryStepAndPlaceExcuseAnAssertion)
{
    const auto output = juce::String ("kelvane-host: step release\n"
                                      "JUCE Assertion failure in juce_Timer.cpp:325\n"
                                      "host: JUCE Assertion failure in juce_Timer.cpp:325\n"
                                      "JUCE Assertion failure in juce_Timer.cpp:326\n"
                                      "kelvane-host: step editor\n"
                                      "JUCE Assertion failure in juce_Timer.cpp:325\n"
                                      "JUCE Assertion failure in ParameterListeners.cpp:73\n"
                                      "JUCE Assertion failure in ParameterListeners.cpp:73\n");

    const std::map<juce::String, int> expected { { "host, release: juce_Timer.cpp:325", 1 },
                                                 { "plug-in, release: juce_Timer.cpp:326", 1 },
                                                 { "plug-in, editor: juce_Timer.cpp:325", 1 },
                                                 { "plug-in, editor: ParameterListeners.cpp:73", 2 } };
    EXPECT_EQ (findUnexpectedHostAssertions (output), expected);
}
} // namespace
