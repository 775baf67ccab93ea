#pragma once

#include "kit/state/ScopedConnection.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace kit
{
/**
    A list of callbacks called in order of connection when the signal is emitted.

    Callbacks may connect or disconnect (themselves or others) while the signal is being emitted:
    a callback disconnected during an emission is not called after that, one connected during an
    emission is called from the next emission on. Emitting allocates nothing.

    Not thread-safe: connect, disconnect and emit on one thread at a time.
*/
template <typename... Args>
class Signal
{
public:
    using Callback = std::function<void (Args...)>;

    Signal() = default;
    Signal (const Signal&) = delete;
    Signal& operator= (const Signal&) = delete;

    /** Connects a callable taking the signal's arguments, or none. */
    template <typename Callable>
    [[nodiscard]] ScopedConnection connect (Callable&& callable)
    {
        auto slot = std::make_shared<Callback> (wrap (std::forward<Callable> (callable)));
        const auto id = shared->nextId++;
        shared->slots.push_back ({ id, std::move (slot) });

        return ScopedConnection { [weakShared = std::weak_ptr<Shared> (shared), id]
                                  {
                                      if (auto state = weakShared.lock())
                                          state->remove (id);
                                  } };
    }

    /** Calls every connected callback with the arguments, on the calling thread. */
    void operator() (Args... args) const
    {
        const auto keepAlive = shared;
        auto& state = *keepAlive;
        const auto numSlotsAtStart = state.slots.size();

        ++state.emissionDepth;
        for (size_t i = 0; i < numSlotsAtStart && i < state.slots.size(); ++i)
            if (const auto slot = state.slots[i].callback)
                (*slot) (args...);
        --state.emissionDepth;

        state.removeDisconnectedSlots();
    }

    size_t getNumConnections() const noexcept
    {
        return (size_t) std::count_if (shared->slots.begin(), shared->slots.end(),
                                       [] (const Slot& slot) { return slot.callback != nullptr; });
    }

private:
    struct Slot
    {
        std::uint64_t id;
        std::shared_ptr<Callback> callback;
    };

    struct Shared
    {
        std::vector<Slot> slots;
        std::uint64_t nextId = 0;
        int emissionDepth = 0;

        void remove (std::uint64_t id)
        {
            const auto slot = std::find_if (slots.begin(), slots.end(), [id] (const Slot& s) { return s.id == id; });
            if (slot == slots.end())
                return;

            // During an emission the slot is only emptied, so the emitting loop's indices stay valid.
            slot->callback = nullptr;
            removeDisconnectedSlots();
        }

        void removeDisconnectedSlots()
        {
            if (emissionDepth == 0)
                slots.erase (
                    std::remove_if (slots.begin(), slots.end(), [] (const Slot& s) { return s.callback == nullptr; }),
                    slots.end());
        }
    };

    template <typename Callable>
    static Callback wrap (Callable&& callable)
    {
        if constexpr (std::is_invocable_v<Callable&, Args...>)
            return Callback (std::forward<Callable> (callable));
        else
            return [function = std::forward<Callable> (callable)] (Args...) mutable { function(); };
    }

    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
};
} // namespace kit
