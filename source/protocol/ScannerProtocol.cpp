/*
 * Turns scan requests and replies into message bytes and back. A request is two zero-terminated
 * strings on a memory stream, and a reply is XML text. The coordinator encodes a request and the
 * scanner decodes it. The scanner then encodes its reply, and the coordinator parses it, checks
 * with answers that it names its own request, and only then collects its descriptions.
 */
#include "source/protocol/ScannerProtocol.h"

namespace velmora
{
juce::File ScannerProtocol::defaultScannerExecutable()
{
    // The scanner is taken by name from the folder of the running module; no search path is
    // consulted.
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (executableName);
}

juce::MemoryBlock ScannerProtocol::encodeRequest (const ScanRequest& request)
{
    juce::MemoryOutputStream stream;
    stream.writeString (request.formatName);
    stream.writeString (request.fileOrIdentifier);
    return stream.getMemoryBlock();
}

ScannerProtocol::ScanRequest ScannerProtocol::decodeRequest (const juce::MemoryBlock& message)
{
    juce::MemoryInputStream stream (message, false);
    ScanRequest request;
    request.formatName = stream.readString();
    request.fileOrIdentifier = stream.readString();
    return request;
}

namespace
{
    constexpr const char* replyFormatAttribute = "format";
    constexpr const char* replyFileAttribute = "file";
} // namespace

juce::MemoryBlock ScannerProtocol::encodeReply (const ScanRequest& request,
                                                const juce::OwnedArray<juce::PluginDescription>& found)
{
    juce::XmlElement list ("LIST");
    list.setAttribute (replyFormatAttribute, request.formatName);
    list.setAttribute (replyFileAttribute, request.fileOrIdentifier);
    for (auto* description : found)
        list.addChildElement (description->createXml().release());

    const auto text = list.toString();
    // The byte count leaves out the terminating zero, so the message holds the text alone.
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

std::unique_ptr<juce::XmlElement> ScannerProtocol::parseReply (const juce::MemoryBlock& message)
{
    return juce::parseXML (message.toString());
}

bool ScannerProtocol::answers (const juce::XmlElement* reply, const ScanRequest& request)
{
    // A root with no file attribute is refused before any comparison is made.
    return reply != nullptr && reply->hasAttribute (replyFileAttribute) &&
           reply->getStringAttribute (replyFormatAttribute) == request.formatName &&
           reply->getStringAttribute (replyFileAttribute) == request.fileOrIdentifier;
}

void ScannerProtocol::addDescriptionsFromReply (const juce::XmlElement* reply,
                                                juce::OwnedArray<juce::PluginDescription>& result)
{
    if (reply == nullptr)
        return;

    for (auto* element : reply->getChildIterator())
    {
        auto description = std::make_unique<juce::PluginDescription>();
        // A child that loadFromXml rejects is freed with its unique_ptr instead of being added.
        if (description->loadFromXml (*element))
            result.add (description.release());
    }
}
} // namespace velmora
