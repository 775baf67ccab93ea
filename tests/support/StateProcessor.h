#pragma once

#include "source/engine/state/PluginState.h"
#include "tests/kit/state/MinimalProcessor.h"

namespace kelvane::test
{
/** A processor that owns the effect's plug-in state and does nothing else. */
class StateProcessor : public MinimalProcessor
{
public:
    velmora::PluginState state { *this };
};
} // namespace kelvane::test
