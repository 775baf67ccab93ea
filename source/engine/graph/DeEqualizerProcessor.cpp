#include "source/engine/DeEqualizerProcessor.h"

namespace velmora
{
DeEqualizerProcessor::DeEqualizerProcessor (PluginState& pluginState)
    : EqualizerProcessor (pluginState, Eq::inverseMode, "DeEqualizer")
{
}
} // namespace velmora
