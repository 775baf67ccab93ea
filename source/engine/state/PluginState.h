#pragma once

#include "kit/state/JSONSerializer.h"
#include "kit/state/PluginStateImpl.h"
#include "source/engine/state/PluginNonParameterState.h"
#include "source/engine/state/PluginParameterState.h"

namespace velmora
{
/** The effect's whole plug-in state: its parameters and non-parameter values, saved as JSON. */
using PluginState = kit::PluginStateImpl<PluginParameterState, PluginNonParameterState, kit::JSONSerializer>;
} // namespace velmora
