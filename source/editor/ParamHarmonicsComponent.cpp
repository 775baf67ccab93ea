#include "source/editor/ParamHarmonicsComponent.h"

namespace velmora
{
ParamHarmonicsComponent::AutoGainTypeSelector::AutoGainTypeSelector()
{
    addAndMakeVisible (sustainButton);
    addAndMakeVisible (transientButton);
}

ParamHarmonicsComponent::ParamHarmonicsComponent()
{
    // Children, so that they take the panel's enablement, but not shown yet.
    addChildComponent (harmonicsPower.button);
    addChildComponent (autoGainPower.button);
    addChildComponent (autoGainLabel);
    addChildComponent (autoGainTypeSelector);
    addChildComponent (smoothingSelector);
}
} // namespace velmora
