#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velmora
{
/**
    What the effect (the coordinator) and the scanner program Sifteron (the worker) must agree on:
    the child-process id, where the coordinator finds the scanner, and the two messages of one
    exchange. Both programs link it from the protocol library (with the application-data file
    options, which place Sifteron's log beside the effect's files); that library is the only code
    they share.

    A ScanRequest is the format name and the file to probe, each as UTF-8 text followed by a zero
    byte. A ScanReply is the UTF-8 text of an XML document whose root "LIST" names the request it
    answers (attributes "format" and "file") and holds one "PLUGIN" element per plug-in
    description found, in JUCE's plug-in description form. A plug-in under probe can write into
    the scanner's pipes, so the coordinator takes a reply only when it names the request it sent.
*/
struct ScannerProtocol
{
    /** The id both ends pass to JUCE; the scanner is started with "--kelvanesifteron:<pipe>". */
    static constexpr const char* childProcessId = "kelvanesifteron";

    /** The environment variable in which the coordinator hands the scanner its own process id:
        the scanner, which dies with its launcher, checks at its start that the launcher is still
        its parent (it may have died before the scanner could ask to die with it). */
    static constexpr const char* launcherVariable = "SIFTERON_LAUNCHER_PID";

    /** The file name of the scanner executable. */
    static constexpr const char* executableName = "Sifteron";

    /** The two fields of a ScanRequest. */
    struct ScanRequest
    {
        juce::String formatName;
        juce::String fileOrIdentifier;
    };

    /** The scanner beside the running module: the shared object inside the VST3 bundle, or the
        standalone program. */
    static juce::File defaultScannerExecutable();

    static juce::MemoryBlock encodeRequest (const ScanRequest& request);

    /** Reads both fields; a field without its zero byte runs to the end of the message. */
    static ScanRequest decodeRequest (const juce::MemoryBlock& message);

    /** The reply to request with these descriptions, in their order. */
    static juce::MemoryBlock encodeReply (const ScanRequest& request,
                                          const juce::OwnedArray<juce::PluginDescription>& found);

    /** The reply's document, or null when its text is not XML. */
    static std::unique_ptr<juce::XmlElement> parseReply (const juce::MemoryBlock& message);

    /** True when reply is the answer to request: its root names the same format and file. */
    static bool answers (const juce::XmlElement* reply, const ScanRequest& request);

    /** Appends one description per child of the reply's root that JUCE accepts as a plug-in
        description ("PLUGIN"), in document order; other children are skipped. A null reply adds
        nothing. */
    static void addDescriptionsFromReply (const juce::XmlElement* reply,
                                          juce::OwnedArray<juce::PluginDescription>& result);
};
} // namespace velmora
