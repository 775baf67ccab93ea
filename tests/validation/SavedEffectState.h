#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelvane::test
{
/** The effect's own saved document (a JSON array: version, non-parameter values, parameters)
    inside the state that JUCE's VST3 hosting saves for it; a void var when there is none. */
juce::var readEffectDocument (const juce::MemoryBlock& hostState);

/** A state for JUCE's VST3 hosting that hands the plug-in this document. */
juce::MemoryBlock makeHostState (const juce::var& effectDocument);

/** The document's non-parameter value of that name; a void var when it has none. */
juce::var nonParameterValue (const juce::var& effectDocument, const juce::String& name);

/** Sets the document's non-parameter value of that name, when it has one. */
void setNonParameterValue (juce::var& effectDocument, const juce::String& name, const juce::var& value);
} // namespace kelvane::test
