/*
 * Counts the parameters of a holder tree and hands them to a processor, taking each holder's own
 * three lists before recursing into its nested holders.
 */
#include "kit/state/ParamHolder.h"

namespace kit
{
size_t ParamHolder::count() const noexcept
{
    auto total = floats.size() + choices.size() + bools.size();
    for (auto* holder : nestedHolders)
        total += holder->count();
    return total;
}

void ParamHolder::addParametersTo (juce::AudioProcessor& processor)
{
    const auto handOver = [&processor] (auto& entries)
    {
        for (auto& entry : entries)
            if (auto owned = entry.releaseOwnership())
                processor.addParameter (owned.release());
    };

    handOver (floats);
    handOver (choices);
    handOver (bools);
    for (auto* holder : nestedHolders)
        holder->addParametersTo (processor);
}

void ParamHolder::addOne (ParamHolder& nestedHolder)
{
    // Only direct self-nesting is asserted; the walks assume the nested holders form no cycle.
    jassert (&nestedHolder != this);
    nestedHolders.push_back (&nestedHolder);
}
} // namespace kit
