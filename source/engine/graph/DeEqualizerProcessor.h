#pragma once

#include "source/engine/graph/EqualizerProcessor.h"

namespace velmora
{
/** The graph's inverse equaliser node: the same band with its gain negated, after the
    saturation and the hosted plug-in, restoring the balance that the pre-emphasis changed. */
class DeEqualizerProcessor : public EqualizerProcessor
{
public:
    explicit DeEqualizerProcessor (PluginState& pluginState);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeEqualizerProcessor)
};
} // namespace velmora
