#include "source/engine/PluginNonParameterState.h"

namespace velmora
{
PluginNonParameterState::PluginNonParameterState()
{
    addStateValues ({ &editorBounds, &hostedPluginState, &hostedPluginIdentifier });
}
} // namespace velmora
