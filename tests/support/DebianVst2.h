#pragma once

#include "support/TestEnvironment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <initializer_list>

namespace kelvane::test
{
/** A VST (version 2) plug-in file that a Debian package installs; scripts/setup.sh installs
    the packages the tests use. */
struct DebianVst2
{
    const char* package;
    const char* path;

    juce::File file() const { return juce::File (path); }
};

namespace debianVst2
{
    /** Low, mid and high gains in dB with a master gain in dB; stereo, no latency. */
    constexpr DebianVst2 threeBandEq { "dpf-plugins-vst", "/usr/lib/vst/3BandEQ-vst.so" };
    /** One input, two outputs. */
    constexpr DebianVst2 maBitcrush { "dpf-plugins-vst", "/usr/lib/vst/MaBitcrush-vst.so" };
    /** Four inputs (the signal and the amplitude source), two outputs. */
    constexpr DebianVst2 amplitudeImposer { "dpf-plugins-vst", "/usr/lib/vst/AmplitudeImposer-vst.so" };
    constexpr DebianVst2 pingPongPan { "dpf-plugins-vst", "/usr/lib/vst/PingPongPan-vst.so" };
    /** Looks ahead 5 ms by default and reports that as its latency once it processes. */
    constexpr DebianVst2 lspLimiterStereo { "lsp-plugins-vst", "/usr/lib/vst/lsp-plugins/limiter-stereo.so" };
    constexpr DebianVst2 lspParaEqualizerMono { "lsp-plugins-vst",
                                                "/usr/lib/vst/lsp-plugins/para-equalizer-x16-mono.so" };
    constexpr DebianVst2 lspCompDelayStereo { "lsp-plugins-vst", "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so" };
} // namespace debianVst2

/** Skips the running test, naming the package to install, when one of the files is absent.
    Call it from a fixture's SetUp, or return from the test when it skipped. */
void skipUnlessInstalled (std::initializer_list<DebianVst2> plugins);

/** JUCE asserts while it creates a plug-in that the plug-in keeps a pointer in AEffect::object;
    Debian's DPF plug-ins leave it empty (harmless: JUCE never reads it). */
constexpr JuceAssertion dpfLeavesTheObjectPointerEmpty { "juce_VSTPluginFormat.cpp", 2161 };

/** Describes the file through JUCE's VST format in this process; fails the test unless it
    holds exactly one plug-in.

    JUCE's assertion above is allowed while a plug-in is created, and only then. Every test that
    hosts one of these plug-ins in this process describes it here first, which also keeps the
    libraries they pull in from being unloaded with them (see the source). */
juce::PluginDescription describeVst2InProcess (const DebianVst2& plugin);

/** Creates the file's plug-in through JUCE's VST format in this process (JUCE's assertion on
    the object pointer allowed while it does); fails the test and returns null when it cannot. */
std::unique_ptr<juce::AudioPluginInstance> createVst2InProcess (const DebianVst2& plugin, double sampleRate,
                                                                int blockSize);
} // namespace kelvane::test
