// Scanning a folder of plug-in files in the scanner program Sifteron, against JUCE's own scanner
// inside this process. The folder holds copies of the built Kelvane.vst3 and a bundle that is no
// plug-in; a further run adds the module that crashes, which only Sifteron survives. And a scan of
// Debian's VST (version 2) folder as the loader panel runs it.
#include "source/engine/scanning/ScanDriver.h"
#include "source/engine/scanning/ScanningProcess.h"

#include <benchmark/benchmark.h>
#include <juce_audio_processors/juce_audio_processors.h>

#if defined(KELVANE_SIFTERON_EXECUTABLE)

namespace
{
constexpr int copiesOfTheEffect = 8;

juce::File makeBundle (const juce::File& folder, const juce::String& name, const juce::File& module)
{
    const auto moduleFolder = folder.getChildFile (name + ".vst3/Contents/x86_64-linux");
    moduleFolder.createDirectory();
    module.createSymbolicLink (moduleFolder.getChildFile (name + ".so"), true);
    return moduleFolder.getParentDirectory().getParentDirectory();
}

/** The files of one scan, made once in the (temporary) home folder. */
const juce::StringArray& filesToScan()
{
    static const auto files = []
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("scanned");
        const auto builtModule = juce::File (KELVANE_VST3_BUNDLE).getChildFile ("Contents/x86_64-linux/Kelvane.so");

        juce::StringArray result;
        for (int i = 0; i < copiesOfTheEffect; ++i)
            result.add (makeBundle (folder, "Kelvane " + juce::String (i), builtModule).getFullPathName());

        const auto notAPlugin = folder.getChildFile ("NotAPlugin.txt");
        notAPlugin.replaceWithText ("This is not a plug-in.\n");
        result.add (makeBundle (folder, "NotAPlugin", notAPlugin).getFullPathName());
        return result;
    }();
    return files;
}

void scanAll (juce::KnownPluginList& list, const juce::StringArray& files)
{
    juce::VST3PluginFormat format;
    for (const auto& file : files)
    {
        juce::OwnedArray<juce::PluginDescription> found;
        list.scanAndAddFile (file, false, found, format);
    }
    list.scanFinished();
}

void reportFilesPerSecond (benchmark::State& state, int filesPerScan)
{
    state.counters["files/s"] =
        benchmark::Counter ((double) filesPerScan * (double) state.iterations(), benchmark::Counter::kIsRate);
}

/** Each scan starts its own scanner process, as a scan from the plug-in list does. */
void ScanInSifteron (benchmark::State& state)
{
    auto files = filesToScan();
    if (state.range (0) != 0)
        files.add (KELVANE_CRASHING_BUNDLE);

    for (auto _ : state)
    {
        juce::KnownPluginList list;
        list.setCustomScanner (
            std::make_unique<velmora::ScanningProcess> (list, juce::File (KELVANE_SIFTERON_EXECUTABLE)));
        scanAll (list, files);
        benchmark::DoNotOptimize (list.getNumTypes());
    }
    reportFilesPerSecond (state, files.size());
}

/** JUCE's scanner without a custom scanner: every module is loaded into this process. */
void ScanInProcess (benchmark::State& state)
{
    const auto& files = filesToScan();
    for (auto _ : state)
    {
        juce::KnownPluginList list;
        scanAll (list, files);
        benchmark::DoNotOptimize (list.getNumTypes());
    }
    reportFilesPerSecond (state, files.size());
}

/** Debian's VST (version 2) folder (lsp-plugins-vst, dpf-plugins-vst), scanned as the loader
    panel scans it: four pool threads through one Sifteron, the results handed to the list every
    20 ms on the message thread, from the first probe until the driver is over and the scanner
    has ended. Counts what was listed, failed and blacklisted. */
void PanelScanOfDebianVst2Folder (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    juce::VSTPluginFormat format;
    const auto files = format.searchPathsForPlugins (juce::FileSearchPath ("/usr/lib/vst"), true, true);

    for (auto _ : state)
    {
        juce::KnownPluginList list;
        auto scanner = std::make_unique<velmora::ScanningProcess> (list, juce::File (KELVANE_SIFTERON_EXECUTABLE));
        auto* coordinator = scanner.get();
        list.setCustomScanner (std::move (scanner));
        {
            velmora::ScanDriver driver (list, *coordinator, format, files, 4);
            while (! driver.handOverResults())
                juce::Thread::sleep (20);
            state.counters["failed"] = driver.getFailedFiles().size();
        }
        state.counters["files"] = files.size();
        state.counters["listed"] = list.getNumTypes();
        state.counters["blacklisted"] = list.getBlacklistedFiles().size();
    }
}
} // namespace

BENCHMARK (PanelScanOfDebianVst2Folder)->Iterations (3)->UseRealTime()->Unit (benchmark::kMillisecond);
BENCHMARK (ScanInSifteron)
    ->ArgName ("withCrashingModule")
    ->Arg (0)
    ->Arg (1)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);
BENCHMARK (ScanInProcess)->UseRealTime()->Unit (benchmark::kMillisecond);

#endif
