#pragma once

#include "kit/state/BoolParameter.h"
#include "kit/state/ChoiceParameter.h"
#include "kit/state/FloatParameter.h"
#include "kit/state/OwnedParameter.h"

#include <functional>
#include <vector>

namespace kit
{
/**
    Groups parameters and nested holders. It keeps four lists in order of addition: numeric,
    choice and on/off parameters, then nested holders; every walk visits them in that order,
    recursing into each nested holder in turn. That order is the host's parameter order and the
    order of the saved parameter list.

    A holder (usually a derived class) declares its parameters as OwnedParameter members, so it
    owns them until addParametersTo() hands them to a processor. Built and changed on the message
    thread; the parameters it points at are read from any thread.
*/
class ParamHolder
{
public:
    ParamHolder() = default;

    /** Adds parameters (OwnedParameter handles) and nested holders, in the given order. */
    template <typename... Things>
    void add (Things&... things)
    {
        (addOne (things), ...);
    }

    /** Calls visitor (FloatParameter&), (ChoiceParameter&) or (BoolParameter&) for every
        parameter in walk order. */
    template <typename Visitor>
    void visitParameters (Visitor&& visitor) const
    {
        for (auto& entry : floats)
            visitor (*entry.parameter);
        for (auto& entry : choices)
            visitor (*entry.parameter);
        for (auto& entry : bools)
            visitor (*entry.parameter);
        for (auto* holder : nestedHolders)
            holder->visitParameters (visitor);
    }

    /** Calls callback (juce::RangedAudioParameter&, size_t index) for every parameter in walk order. */
    template <typename Callback>
    void doForAllParameters (Callback&& callback) const
    {
        size_t index = 0;
        visitParameters ([&callback, &index] (juce::RangedAudioParameter& parameter)
                         { callback (parameter, index++); });
    }

    /** The number of parameters, nested holders' included. */
    size_t count() const noexcept;

    /** Hands every parameter that this holder (or a nested one) still owns to the processor, in
        walk order; the processor owns them from then on. Message thread. */
    void addParametersTo (juce::AudioProcessor& processor);

    ParamHolder (const ParamHolder&) = delete;
    ParamHolder& operator= (const ParamHolder&) = delete;

private:
    using OwnershipRelease = std::function<std::unique_ptr<juce::RangedAudioParameter>()>;

    template <typename ParameterType>
    struct Entry
    {
        ParameterType* parameter;
        OwnershipRelease releaseOwnership;
    };

    template <typename ParameterType>
    void addOne (OwnedParameter<ParameterType>& handle)
    {
        OwnershipRelease release = [&handle] { return handle.releaseOwnership(); };

        if constexpr (std::is_base_of_v<FloatParameter, ParameterType>)
            floats.push_back ({ handle.get(), std::move (release) });
        else if constexpr (std::is_base_of_v<ChoiceParameter, ParameterType>)
            choices.push_back ({ handle.get(), std::move (release) });
        else
        {
            static_assert (std::is_base_of_v<BoolParameter, ParameterType>, "a holder keeps kit parameter types only");
            bools.push_back ({ handle.get(), std::move (release) });
        }
    }

    void addOne (ParamHolder& nestedHolder);

    std::vector<Entry<FloatParameter>> floats;
    std::vector<Entry<ChoiceParameter>> choices;
    std::vector<Entry<BoolParameter>> bools;
    std::vector<ParamHolder*> nestedHolders;
};
} // namespace kit
