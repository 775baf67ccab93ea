#include "source/engine/state/PluginNonParameterState.h"

namespace velmora
{
PluginNonParameterState::PluginNonParameterState()
{
    addStateValues ({ &editorBounds, &hostedPluginState, &hostedPluginIdentifier });
}
} // namespace velmora
