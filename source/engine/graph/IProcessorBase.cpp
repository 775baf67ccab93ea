/*
 * Gives every graph node the same stereo input and output buses, both enabled by default.
 */
#include "source/engine/graph/IProcessorBase.h"

namespace velmora
{
IProcessorBase::IProcessorBase()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}
} // namespace velmora
