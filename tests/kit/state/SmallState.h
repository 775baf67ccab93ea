#pragma once

#include "kit/state/BoolParameter.h"
#include "kit/state/ChoiceParameter.h"
#include "kit/state/FloatParameter.h"
#include "kit/state/NonParamState.h"
#include "kit/state/ParamHolder.h"
#include "kit/state/StateValue.h"

namespace kelvane::test
{
/** Three parameters, one of each kind, added out of walk order: kit's state and preset code
    tested on a holder of its own rather than through the effect's. */
struct SmallParameters : kit::ParamHolder
{
    SmallParameters() { add (enabled, mode, gain); }

    kit::OwnedParameter<kit::FloatParameter> gain { juce::ParameterID { "gain", 100 }, "Gain",
                                                    juce::NormalisableRange<float> { -10.0f, 10.0f }, 0.0f };
    kit::OwnedParameter<kit::ChoiceParameter> mode { juce::ParameterID { "mode", 100 }, "Mode",
                                                     juce::StringArray { "A", "B", "C" }, 1 };
    kit::OwnedParameter<kit::BoolParameter> enabled { juce::ParameterID { "enabled", 100 }, "Enabled", false };
};

/** Two values that are not parameters. */
struct SmallValues : kit::NonParamState
{
    SmallValues() { addStateValues ({ &label, &visible }); }

    kit::StateValue<juce::String> label { "label", "none" };
    kit::StateValue<bool> visible { "visible", true };
};
} // namespace kelvane::test
