#pragma once

#include "kit/state/EQBandParameters.h"

#include <array>
#include <memory>

namespace kit::EQ
{
/**
    The parameters of a NumBands-band equaliser: one nested holder per band (EQBandParameters),
    each added to this holder in band order.
*/
template <size_t NumBands>
class StandardEQParameters : public ParamHolder
{
public:
    /** Direct pointers to one band's parameters. */
    struct EQParameterHandles
    {
        FloatParameter* freqParam;
        FloatParameter* qParam;
        FloatParameter* gainParam;
        ChoiceParameter* typeParam;
        BoolParameter* onOffParam;
    };

    /** One band's values as read at one moment. */
    struct EQParams
    {
        float bandFreqHz;
        float bandQ;
        float bandGainDB;
        int bandType;
        bool bandOnOff;
    };

    explicit StandardEQParameters (const std::array<EQParameterSettings, NumBands>& settings)
    {
        for (size_t band = 0; band < NumBands; ++band)
        {
            bands[band] = std::make_unique<EQBandParameters> (settings[band]);
            add (*bands[band]);
            eqParams[band] = { bands[band]->freq.get(), bands[band]->q.get(), bands[band]->gain.get(),
                               bands[band]->type.get(), bands[band]->onOff.get() };
        }
    }

    /** Reads every band's current values; lock-free. */
    static void getEQParameters (const std::array<EQParameterHandles, NumBands>& handles,
                                 std::array<EQParams, NumBands>& values) noexcept
    {
        for (size_t band = 0; band < NumBands; ++band)
        {
            const auto& handle = handles[band];
            values[band] = { handle.freqParam->getCurrentValue(), handle.qParam->getCurrentValue(),
                             handle.gainParam->getCurrentValue(), handle.typeParam->getIndex(),
                             handle.onOffParam->get() };
        }
    }

    /** Reads every band's current values; lock-free. */
    std::array<EQParams, NumBands> getEQParameters() const noexcept
    {
        std::array<EQParams, NumBands> values {};
        getEQParameters (eqParams, values);
        return values;
    }

    /** Handles into the nested band holders; valid for the holder's life. */
    std::array<EQParameterHandles, NumBands> eqParams {};

private:
    std::array<std::unique_ptr<EQBandParameters>, NumBands> bands;
};
} // namespace kit::EQ
