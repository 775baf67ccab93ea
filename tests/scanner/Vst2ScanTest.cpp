/*
 * Scans seven of Debian's VST2 plug-ins through a juce::KnownPluginList whose custom scanner is
 * velmora::ScanningProcess running Sifteron. Each description that comes back is compared with
 * describeVst2InProcess's description of the same plug-in. The test skips unless all of them are
 * installed. It then checks that the list holds every one with none blacklisted, and that
 * Sifteron's log names each path in a "Scanning VST - " record.
 */
#include "scanner/ScannerTestSupport.h"
#include "source/engine/scanning/ScanningProcess.h"
#include "support/DebianVst2.h"

#include <gtest/gtest.h>

namespace kelvane::test
{
namespace
{
    // Every entry is scanned and must be installed, so an entry added here joins every check and
    // the skip condition.
    const DebianVst2 scannedPlugins[] = { debianVst2::threeBandEq,       debianVst2::maBitcrush,
                                          debianVst2::amplitudeImposer,  debianVst2::pingPongPan,
                                          debianVst2::lspLimiterStereo,  debianVst2::lspParaEqualizerMono,
                                          debianVst2::lspCompDelayStereo };
} // namespace

// Debian's VST2 plug-ins, probed by Sifteron through the known-plug-in list as the effect's
// plug-in list probes them, come back as JUCE's VST format describes them in this process.
TEST (Vst2Scan, SifteronDescribesDebianPluginsAsJucesVstFormatDoesInProcess)
{
    for (const auto& plugin : scannedPlugins)
        skipUnlessInstalled ({ plugin });
    // skipUnlessInstalled marks the test skipped without leaving it, so this return is what stops
    // the scan.
    if (IsSkipped())
        return;

    // Removed so the log read at the end holds only this scan's records.
    scannerLogFile().deleteFile();
    juce::KnownPluginList list;
    list.setCustomScanner (std::make_unique<velmora::ScanningProcess> (list, sifteronExecutable()));
    juce::VSTPluginFormat format;

    for (const auto& plugin : scannedPlugins)
    {
        SCOPED_TRACE (plugin.path);
        juce::OwnedArray<juce::PluginDescription> found;
        EXPECT_TRUE (list.scanAndAddFile (plugin.path, true, found, format));
        ASSERT_EQ (found.size(), 1);
        const auto& scanned = *found[0];
        const auto inProcess = describeVst2InProcess (plugin);

        EXPECT_EQ (scanned.pluginFormatName, "VST");
        EXPECT_EQ (scanned.fileOrIdentifier, plugin.path);
        EXPECT_EQ (scanned.name, inProcess.name);
        EXPECT_EQ (scanned.descriptiveName, inProcess.descriptiveName);
        EXPECT_EQ (scanned.manufacturerName, inProcess.manufacturerName);
        EXPECT_EQ (scanned.category, inProcess.category);
        EXPECT_EQ (scanned.version, inProcess.version);
        EXPECT_EQ (scanned.numInputChannels, inProcess.numInputChannels);
        EXPECT_EQ (scanned.numOutputChannels, inProcess.numOutputChannels);
        EXPECT_EQ (scanned.uniqueId, inProcess.uniqueId);
        EXPECT_EQ (scanned.deprecatedUid, inProcess.deprecatedUid);
        EXPECT_EQ (scanned.isInstrument, inProcess.isInstrument);
        // Both ids at zero would let the equality above pass without showing anything.
        EXPECT_NE (inProcess.uniqueId, 0);
    }
    list.scanFinished();

    // One type per file and no file blacklisted: every probe succeeded in Sifteron.
    EXPECT_EQ (list.getNumTypes(), (int) std::size (scannedPlugins));
    EXPECT_TRUE (list.getBlacklistedFiles().isEmpty());

    // Each file was probed in Sifteron, with the "VST" request the coordinator sent.
    juce::StringArray probed;
    for (const auto& record : readScannerLog())
        if (record.message.rfind ("Scanning VST - ", 0) == 0)
            probed.addIfNotAlreadyThere (juce::String (record.message).fromFirstOccurrenceOf (" - ", false, false));
    for (const auto& plugin : scannedPlugins)
        EXPECT_TRUE (probed.contains (plugin.path)) << plugin.path;
}
} // namespace kelvane::test
