// A host of the built Kelvane.vst3 in a process of its own, so that what the plug-in's own copy of
// JUCE writes (its assertions go to stderr) can be read by whoever starts it:
//   kelvane_vst3_host every-step <Kelvane.vst3> <VST plug-in> <another VST plug-in>
//   kelvane_vst3_host editor-question <Kelvane.vst3>
//   kelvane_vst3_host hosted-editor-resize <Kelvane.vst3> <VST3 whose editor keeps resizing itself>
//   kelvane_vst3_host odd-blocks-and-values <Kelvane.vst3>
//   kelvane_vst3_host hosted-editor-swaps <Kelvane.vst3> <VST plug-in> <another VST plug-in> <rounds>
//   kelvane_vst3_host hosted-editor-close <gap> <Kelvane.vst3> <VST3 of JUCE's with an editor>
//     (the gaps: see EditorCloseGaps)
// It runs the steps of HostSession, then unloads the plug-in as a host does when it quits, and
// ends with "kelvane-host: done" and status 0 when every step could be done. The host's own
// JUCE writes its lines with the prefix "host: ". Needs a display with a window manager.
// hosted-editor-swaps keeps X errors fatal, as strict hosts do (see StrictXErrors.h): an X error
// in the process ends it with Xlib's message and status 1. The other modes ignore X errors, as
// JUCE's own applications do.

#include "support/TolerantXErrors.h"
#include "validation/host/EditorCloseGaps.h"
#include "validation/host/HostSession.h"
#include "validation/host/StrictXErrors.h"

#include <cstdlib>
#include <dlfcn.h>
#include <iostream>
#include <map>

namespace
{
/** Tells the host's own JUCE lines from the plug-in's, which go to the same stderr. */
class HostPrefixingLogger : public juce::Logger
{
    void logMessage (const juce::String& message) override { std::cerr << "host: " << message << std::endl; }
};

/** The settings the effect reads and writes stay out of the real user's files. */
bool useTemporaryHome()
{
    char pattern[] = "/tmp/kelvane-host-home-XXXXXX";
    if (::mkdtemp (pattern) == nullptr)
        return false;

    ::setenv ("HOME", pattern, 1);
    for (auto* variable : { "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR" })
        ::unsetenv (variable);
    return true;
}

/** Debian's LSP plug-ins pull in libpixman, whose constructor allocates tables that only pixman's
    own globals point to; unloaded with a plug-in, pixman leaves them to LeakSanitizer as leaks.
    Held for the whole process, as a host that uses cairo itself holds it, they stay reachable. */
void keepPixmanLoaded()
{
    ::dlopen ("libpixman-1.so.0", RTLD_NOW | RTLD_NODELETE);
}

int runHost (const juce::StringArray& arguments)
{
    const auto file = [&] (int index)
    { return juce::File::getCurrentWorkingDirectory().getChildFile (arguments[index]); };
    const std::map<juce::String, int> argumentCounts { { "every-step", 4 },           { "editor-question", 2 },
                                                       { "hosted-editor-resize", 3 }, { "odd-blocks-and-values", 2 },
                                                       { "hosted-editor-swaps", 5 },  { "hosted-editor-close", 4 } };
    const auto mode = argumentCounts.find (arguments[0]);
    if (mode == argumentCounts.end() || arguments.size() != mode->second)
    {
        std::cerr << "usage: kelvane_vst3_host every-step <Kelvane.vst3> <VST plug-in> <another VST plug-in>\n"
                     "       kelvane_vst3_host editor-question <Kelvane.vst3>\n"
                     "       kelvane_vst3_host hosted-editor-resize <Kelvane.vst3> <VST3 plug-in>\n"
                     "       kelvane_vst3_host odd-blocks-and-values <Kelvane.vst3>\n"
                     "       kelvane_vst3_host hosted-editor-swaps <Kelvane.vst3> <VST plug-in> <another VST plug-in> "
                     "<rounds>\n"
                     "       kelvane_vst3_host hosted-editor-close <gap> <Kelvane.vst3> <VST3 plug-in>\n";
        return 2;
    }
    if (mode->first == "hosted-editor-close" && ! kelvane::host::EditorCloseGaps::gapNames().contains (arguments[1]))
    {
        std::cerr << "gaps: " << kelvane::host::EditorCloseGaps::gapNames().joinIntoString (", ") << "\n";
        return 2;
    }

    auto juceLibrary = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    HostPrefixingLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    auto succeeded = false;
    if (mode->first == "hosted-editor-close")
    {
        kelvane::host::EditorCloseGaps gaps (file (2), file (3));
        succeeded = gaps.run (arguments[1]);
    }
    else
    {
        kelvane::host::HostSession session (file (1), file (2), file (3));
        if (mode->first == "every-step")
            succeeded = session.runEveryStep();
        else if (mode->first == "editor-question")
            succeeded = session.runUpToTheEditorQuestion();
        else if (mode->first == "odd-blocks-and-values")
            succeeded = session.runOddBlocksAndValues();
        else if (mode->first == "hosted-editor-swaps")
            succeeded = session.runHostedEditorSwaps (arguments[4].getIntValue());
        else
            succeeded = session.runEditorClosedRightAfterAHostedResize();
    }

    // The host's JUCE unloads the plug-in's module as it shuts down.
    std::cerr << "kelvane-host: step unload" << std::endl;
    juce::Logger::setCurrentLogger (nullptr);
    juceLibrary.reset();
    return succeeded ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (! useTemporaryHome())
        return 2;

    const juce::StringArray arguments (argv + 1, argc - 1);
    if (arguments[0] == "hosted-editor-swaps")
        kelvane::host::keepXErrorsFatal();
    else
        kelvane::test::tolerateXErrors();

    keepPixmanLoaded();
    const auto status = runHost (arguments);
    juce::File (::getenv ("HOME")).deleteRecursively();
    std::cerr << "kelvane-host: " << (status == 0 ? "done" : "failed") << std::endl;
    return status;
}
