#pragma once

#include "kit/state/StateValueBase.h"

#include <initializer_list>
#include <vector>

namespace kit
{
/**
    The ordered list of a plug-in's non-parameter values, saved and loaded in this order. The
    values are owned elsewhere (usually members of a derived class); more may be appended later,
    as the preset manager does with its own. Built on the message thread.
*/
class NonParamState
{
public:
    NonParamState() = default;
    virtual ~NonParamState() = default;

    /** Appends values to the list, in the given order. */
    void addStateValues (std::initializer_list<StateValueBase*> values);

    const std::vector<StateValueBase*>& getValues() const noexcept;

    /** Every value's JSON for one save, in list order. A derived state whose values belong
        together overrides it to write those as they stood at one moment. Any thread. */
    virtual std::vector<nlohmann::json> serializeValues() const;

    NonParamState (const NonParamState&) = delete;
    NonParamState& operator= (const NonParamState&) = delete;

private:
    std::vector<StateValueBase*> values;
};
} // namespace kit
