#include <juce_audio_processors/juce_audio_processors.h>

// Our declarations as JUCE's VST hosting includes them, and then JUCE's own code that sizes its
// allocations of them, so this file builds exactly what the hosting builds.
namespace Vst2
{
struct AEffect;
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
} // namespace Vst2

#define JUCE_VSTINTERFACE_H_INCLUDED 1
#include <juce_audio_processors/format_types/juce_VSTCommon.h>
#include <juce_audio_processors/format_types/juce_VSTMidiEventList.h>

#include <gtest/gtest.h>

namespace
{
// Every speaker JUCE writes must lie inside the block it allocated for the arrangement: fst's
// flexible array left no room for any. Out of bounds the AddressSanitizer build stops here.
TEST (Vst2Layout, JucesSpeakerArrangementsHoldEverySpeakerTheyAreBuiltWith)
{
    for (int numChannels : { 0, 1, 2, 4, 6, 8, 9, 16 })
    {
        SCOPED_TRACE (numChannels);
        const auto channels = juce::AudioChannelSet::canonicalChannelSet (numChannels);

        const juce::SpeakerMappings::VstSpeakerConfigurationHolder built (channels);
        const juce::SpeakerMappings::VstSpeakerConfigurationHolder copied (built);

        for (const auto* holder : { &built, &copied })
        {
            const auto& arrangement = holder->get();
            ASSERT_EQ (arrangement.numChannels, numChannels);
            for (int speaker = 0; speaker < numChannels; ++speaker)
                EXPECT_EQ (arrangement.speakers[speaker].type,
                           juce::SpeakerMappings::getSpeakerType (channels.getTypeOfChannel (speaker)));
        }
    }
}

// The event list grows in steps of 32 pointers behind a header it sizes itself; sysex events
// own a separate copy of their bytes.
TEST (Vst2Layout, JucesEventListKeepsEveryEventAcrossGrowth)
{
    juce::VSTMidiEventList list;
    constexpr int numEvents = 100;
    const juce::uint8 sysex[] = { 0xf0, 0x7e, 0x7f, 0x06, 0x01, 0xf7 };

    for (int i = 0; i < numEvents; ++i)
    {
        if (i % 10 == 9)
        {
            list.addEvent (sysex, (int) sizeof (sysex), i);
        }
        else
        {
            const auto noteOn = juce::MidiMessage::noteOn (1, i, (juce::uint8) 100);
            list.addEvent (noteOn.getRawData(), noteOn.getRawDataSize(), i);
        }
    }

    ASSERT_EQ (list.events->numEvents, numEvents);
    juce::MidiBuffer buffer;
    juce::VSTMidiEventList::addEventsToMidiBuffer (list.events.get(), buffer);
    ASSERT_EQ (buffer.getNumEvents(), numEvents);

    int i = 0;
    for (const auto metadata : buffer)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (metadata.samplePosition, i);
        const auto message = metadata.getMessage();
        if (i % 10 == 9)
            EXPECT_TRUE (message.isSysEx());
        else
            EXPECT_TRUE (message.isNoteOn() && message.getNoteNumber() == i);
        ++i;
    }
}
} // namespace
