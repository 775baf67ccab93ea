#pragma once

#include "kit/state/Signal.h"
#include "kit/state/StateValueBase.h"
#include "kit/state/StateValueJSON.h"

#include <mutex>

namespace kit
{
/**
    A non-parameter value of type T (juce::String, juce::Point<int> or bool) with a default.

    set() stores the new value and, only when it differs from the stored one, fires changeSignal
    at once on the calling thread; reset() sets the default the same way. Any thread may get or
    set the value (a lock guards it, never held while the signal fires); connections to the signal
    are made on the message thread.
*/
template <typename T>
class StateValue : public StateValueBase
{
public:
    StateValue (std::string valueName, T initialDefault)
        : StateValueBase (std::move (valueName))
        , defaultValue (initialDefault)
        , value (initialDefault)
    {
    }

    T get() const
    {
        const std::scoped_lock lock (valueLock);
        return value;
    }

    void set (T newValue)
    {
        {
            const std::scoped_lock lock (valueLock);
            if (value == newValue)
                return;
            value = newValue;
        }
        changeSignal (newValue);
    }

    /** Sets the new value only while `shouldSet()` holds, asked under the value's lock, so that
        no other get or set comes between the test and the change; fires changeSignal as set()
        does. True when the test held. */
    template <typename Condition>
    bool setIf (Condition&& shouldSet, T newValue)
    {
        {
            const std::scoped_lock lock (valueLock);
            if (! shouldSet())
                return false;
            if (value == newValue)
                return true;
            value = newValue;
        }
        changeSignal (newValue);
        return true;
    }

    const T& getDefault() const noexcept { return defaultValue; }

    void reset() override { set (defaultValue); }

    nlohmann::json serialize() const override { return toStateJSON (get()); }

    nlohmann::json serializeDefault() const override { return toStateJSON (defaultValue); }

    nlohmann::json serializeAfterLoading (const nlohmann::json& loaded, const nlohmann::json& before) const override
    {
        T read {};
        return fromStateJSON (loaded, read) ? toStateJSON (read) : before;
    }

    void deserialize (const nlohmann::json& json) override
    {
        T loaded {};
        if (fromStateJSON (json, loaded))
            set (std::move (loaded));
        loadSignal();
    }

    /** Fires with the new value after every change. */
    Signal<T> changeSignal;

    /** Fires after every load that names the value, whether or not the value changed. Message
        thread. */
    Signal<> loadSignal;

private:
    const T defaultValue;
    mutable std::mutex valueLock;
    T value; // guarded by valueLock
};
} // namespace kit
