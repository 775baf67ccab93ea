/*
 * Builds the equaliser node in its inverse mode under the name DeEqualizer.
 */
#include "source/engine/graph/DeEqualizerProcessor.h"

namespace velmora
{
DeEqualizerProcessor::DeEqualizerProcessor (PluginState& pluginState)
    : EqualizerProcessor (pluginState, Eq::inverseMode, "DeEqualizer")
{
}
} // namespace velmora
