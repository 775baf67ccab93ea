#pragma once

#include "kit/state/NonParamState.h"
#include "kit/state/StateValue.h"

namespace velmora
{
/** The effect's values saved with its state that are not parameters, in saved order. */
class PluginNonParameterState : public kit::NonParamState
{
public:
    PluginNonParameterState();

    /** The editor's width and height. */
    kit::StateValue<juce::Point<int>> editorBounds { "editor_bounds", { 1500, 780 } };

    /** The hosted plug-in's own state as juce::MemoryBlock base-64 text. */
    kit::StateValue<juce::String> hostedPluginState { "filterState", {} };

    /** The hosted plug-in's description file or identifier; empty for none. */
    kit::StateValue<juce::String> hostedPluginIdentifier { "file_or_identifier", {} };
};
} // namespace velmora
