#include "validation/SavedEffectState.h"

namespace kelvane::test
{
namespace
{
    // JUCE's VST3 hosting keeps the plug-in component's state as base-64 text in this element.
    constexpr auto hostStateTag = "VST3PluginState";
    constexpr auto componentStateTag = "IComponent";

    // JUCE's VST3 wrapper appends its own data to the plug-in's state: the data, its size as a
    // 64-bit number and this text.
    constexpr char jucePrivateDataMagic[] = "JUCEPrivateData";

    juce::MemoryBlock withoutJucePrivateData (const juce::MemoryBlock& componentState)
    {
        constexpr auto magicSize = sizeof (jucePrivateDataMagic) - 1;
        const auto size = componentState.getSize();
        const auto* bytes = static_cast<const char*> (componentState.getData());

        if (size < magicSize + 2 * sizeof (juce::uint64) ||
            std::memcmp (bytes + size - magicSize, jucePrivateDataMagic, magicSize) != 0)
            return componentState;

        juce::uint64 privateSize = 0;
        std::memcpy (&privateSize, bytes + size - magicSize - sizeof (juce::uint64), sizeof (privateSize));
        const auto trailer = privateSize + magicSize + 2 * sizeof (juce::uint64);
        return trailer <= size ? juce::MemoryBlock (bytes, size - trailer) : componentState;
    }

    juce::String readEffectText (const juce::MemoryBlock& bytes)
    {
        // The effect writes UTF-16 little-endian text after a byte-order mark.
        const auto* data = static_cast<const juce::uint8*> (bytes.getData());
        if (bytes.getSize() >= 2 && data[0] == 0xff && data[1] == 0xfe)
            return juce::String::createStringFromData (data, (int) bytes.getSize());
        return bytes.toString();
    }

    /** The index in the non-parameter list of the value of that name, or -1. */
    int valueIndex (const juce::var& effectDocument, const juce::String& name)
    {
        const auto* values = effectDocument[1].getArray();
        if (values == nullptr)
            return -1;

        for (int index = 0; index + 1 < values->size(); index += 2)
            if (values->getReference (index).toString() == name)
                return index + 1;
        return -1;
    }
} // namespace

juce::var readEffectDocument (const juce::MemoryBlock& hostState)
{
    const auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (head == nullptr || ! head->hasTagName (hostStateTag))
        return {};

    juce::MemoryBlock componentState;
    if (auto* component = head->getChildByName (componentStateTag))
        componentState.fromBase64Encoding (component->getAllSubText());

    return juce::JSON::parse (readEffectText (withoutJucePrivateData (componentState)));
}

juce::MemoryBlock makeHostState (const juce::var& effectDocument)
{
    // The effect reads UTF-8 as well as the UTF-16 it writes.
    const auto text = juce::JSON::toString (effectDocument, true);
    const juce::MemoryBlock componentState (text.toRawUTF8(), text.getNumBytesAsUTF8());

    juce::XmlElement head (hostStateTag);
    head.createNewChildElement (componentStateTag)->addTextElement (componentState.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (head, hostState);
    return hostState;
}

juce::var nonParameterValue (const juce::var& effectDocument, const juce::String& name)
{
    const auto index = valueIndex (effectDocument, name);
    return index < 0 ? juce::var() : effectDocument[1][index];
}

void setNonParameterValue (juce::var& effectDocument, const juce::String& name, const juce::var& value)
{
    const auto index = valueIndex (effectDocument, name);
    if (index >= 0)
        effectDocument[1].getArray()->set (index, value);
}
} // namespace kelvane::test
