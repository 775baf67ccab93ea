#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <type_traits>

namespace kit
{
/**
    A parameter created by, and owned by, the holder that declares it, until the holder hands it
    to a juce::AudioProcessor (which owns its parameters from then on, JUCE's rule).

    Pointer-like: the parameter stays reachable through ->, * and get() for the handle's whole
    life, whoever owns it. A parameter never handed over is deleted with the handle, so handles
    declared in creation order delete their parameters last created first.
*/
template <typename ParameterType>
class OwnedParameter
{
public:
    static_assert (std::is_base_of_v<juce::RangedAudioParameter, ParameterType>);

    /** Creates the parameter from its constructor's arguments. */
    template <typename... Args, typename = std::enable_if_t<std::is_constructible_v<ParameterType, Args&&...>>>
    explicit OwnedParameter (Args&&... args)
        : owner (std::make_unique<ParameterType> (std::forward<Args> (args)...))
        , parameter (static_cast<ParameterType*> (owner.get()))
    {
    }

    ParameterType* get() const noexcept { return parameter; }
    ParameterType* operator->() const noexcept { return parameter; }
    ParameterType& operator*() const noexcept { return *parameter; }

    /** True until the parameter has been handed over. */
    bool ownsParameter() const noexcept { return owner != nullptr; }

    /** Gives up ownership (to the processor); the handle keeps pointing at the parameter. */
    std::unique_ptr<juce::RangedAudioParameter> releaseOwnership() noexcept { return std::move (owner); }

    OwnedParameter (const OwnedParameter&) = delete;
    OwnedParameter& operator= (const OwnedParameter&) = delete;

private:
    std::unique_ptr<juce::RangedAudioParameter> owner;
    ParameterType* const parameter;
};
} // namespace kit
