#include "source/protocol/ScannerProtocol.h"

namespace velmora
{
juce::File ScannerProtocol::defaultScannerExecutable()
{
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

juce::MemoryBlock ScannerProtocol::encodeReply (const juce::OwnedArray<juce::PluginDescription>& found)
{
    juce::XmlElement list ("LIST");
    for (auto* description : found)
        list.addChildElement (description->createXml().release());

    const auto text = list.toString();
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

std::unique_ptr<juce::XmlElement> ScannerProtocol::parseReply (const juce::MemoryBlock& message)
{
    return juce::parseXML (message.toString());
}

void ScannerProtocol::addDescriptionsFromReply (const juce::XmlElement* reply,
                                                juce::OwnedArray<juce::PluginDescription>& result)
{
    if (reply == nullptr)
        return;

    for (auto* element : reply->getChildIterator())
    {
        auto description = std::make_unique<juce::PluginDescription>();
        if (description->loadFromXml (*element))
            result.add (description.release());
    }
}
} // namespace velmora
