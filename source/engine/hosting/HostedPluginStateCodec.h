#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace velmora
{
/**
    Decodes the hosted plug-in's state text (juce::MemoryBlock's base-64 form: the decimal byte
    count, ".", then the characters). Text whose byte count is not a plain decimal number, or is
    more than its characters can hold at 6 bits each, is refused before anything is allocated,
    so a damaged or hostile count cannot ask for a huge block.
*/
std::optional<juce::MemoryBlock> decodeHostedPluginState (const juce::String& text);
} // namespace velmora
