/*
 * Tests for kit::StateValue and kit::Signal. A StateValue emits its changeSignal only when set or
 * reset really changes the value, hands the callback the new value, and calls it on the thread
 * that made the change. Its deserialize is checked against JSON of the wrong shape for each value
 * type. Signal callbacks may disconnect or connect connections while an emission is running, and a
 * connection may be released after its signal is gone.
 */
#include "kit/state/StateValue.h"
#include "kit/state/Signal.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
TEST (StateValue, SignalsOnlyRealChangesWithTheNewValue)
{
    kit::StateValue<juce::String> value { "file_or_identifier", {} };
    std::vector<juce::String> seen;
    const auto connection =
        value.changeSignal.connect ([&seen] (const juce::String& newValue) { seen.push_back (newValue); });

    value.set ("a.vst3");
    // Setting the value it already holds must not emit, so this line adds nothing to seen.
    value.set ("a.vst3");
    value.set ("b.vst3");
    // The value was built with an empty default, so reset emits "" once; the second reset finds
    // the value already empty and stays silent.
    value.reset();
    value.reset();

    EXPECT_EQ (seen, (std::vector<juce::String> { "a.vst3", "b.vst3", "" }));
    EXPECT_EQ (value.get(), "");
}

TEST (StateValue, SignalFiresOnTheThreadThatSets)
{
    kit::StateValue<bool> value { "flag", false };
    std::thread::id firedOn;
    // The callback takes no argument although the signal carries a bool, so connect also accepts
    // callbacks that ignore the value.
    const auto connection = value.changeSignal.connect ([&firedOn] { firedOn = std::this_thread::get_id(); });

    std::thread setter ([&value] { value.set (true); });
    // The id is read before join, because a joined std::thread reports a default-constructed id.
    const auto setterID = setter.get_id();
    setter.join();

    // Matching ids show the emission ran inside set on the setter thread, not on a thread of the
    // signal's own.
    EXPECT_EQ (firedOn, setterID);
}

TEST (StateValue, ReadsOnlyTheJSONItsTypeAccepts)
{
    struct Case
    {
        const char* json;
        juce::Point<int> expectedBounds;
        juce::String expectedText;
        bool expectedFlag;
    };

    // Each value starts at a non-default before the load: (7, 7), "keep", true.
    const Case cases[] {
        { R"([640, 480])", { 640, 480 }, "", true },
        { R"([640.9, -2])", { 640, -2 }, "", true },
        { R"([1e300, -1e300])", { std::numeric_limits<int>::max(), std::numeric_limits<int>::lowest() }, "", true },
        { R"(5)", {}, "", true },
        { R"([1, 2, 3])", {}, "", true },
        { R"(["a", "b"])", {}, "", true },
        { R"("text")", {}, "text", true },
        { R"(null)", {}, "", true },
        { R"(false)", {}, "", false },
    };

    // Every row starts from fresh values moved off their defaults. The table's expectations show
    // the rules: a fractional bounds component is truncated (640.9 gives 640), ±1e300 is clamped
    // to the int limits, and other shapes give (0, 0), not the constructor's (1500, 780). The text
    // is empty unless the JSON is a string, and the flag stays true for every row but false.
    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.json);
        const auto json = nlohmann::json::parse (row.json);
        kit::StateValue<juce::Point<int>> bounds { "editor_bounds", { 1500, 780 } };
        kit::StateValue<juce::String> text { "filterState", {} };
        kit::StateValue<bool> flag { "dirty", false };
        bounds.set ({ 7, 7 });
        text.set ("keep");
        flag.set (true);

        bounds.deserialize (json);
        text.deserialize (json);
        flag.deserialize (json);

        EXPECT_EQ (bounds.get(), row.expectedBounds);
        EXPECT_EQ (text.get(), row.expectedText);
        EXPECT_EQ (flag.get(), row.expectedFlag);
    }
}

TEST (Signal, CallbackMayDisconnectItselfAndOthersWhileEmitting)
{
    kit::Signal<int> signal;
    std::vector<std::string> calls;
    kit::ScopedConnection first, second, third;

    first = signal.connect (
        [&] (int)
        {
            calls.push_back ("first");
            // Disconnecting third inside the first callback stops it running in this same
            // emission, so calls holds no "third" at all.
            first.disconnect();
            third.disconnect();
        });
    second = signal.connect ([&] { calls.push_back ("second"); });
    third = signal.connect ([&] { calls.push_back ("third"); });

    signal (1);
    signal (2);

    // first runs once, because it disconnected itself. second runs in both emissions. That leaves
    // one connection.
    EXPECT_EQ (calls, (std::vector<std::string> { "first", "second", "second" }));
    EXPECT_EQ (signal.getNumConnections(), 1u);
}

TEST (Signal, CallbackConnectedWhileEmittingWaitsForTheNextEmission)
{
    kit::Signal<> signal;
    int lateCalls = 0;
    kit::ScopedConnection late;
    const auto connector = signal.connect (
        [&]
        {
            // The check stops a new connection being made on every emission. Without it, late
            // would be replaced each time.
            if (! late.isConnected())
                late = signal.connect ([&] { ++lateCalls; });
        });

    signal();
    // A callback connected during an emission is not called by that emission, only by the next
    // one.
    EXPECT_EQ (lateCalls, 0);
    signal();
    EXPECT_EQ (lateCalls, 1);
}

TEST (Signal, ConnectionMayOutliveItsSignal)
{
    kit::ScopedConnection connection;
    {
        kit::Signal<> signal;
        connection = signal.connect ([] {});
    }
    // Disconnecting after the signal has been destroyed must still leave the connection reporting
    // that it is not connected.
    connection.disconnect();
    EXPECT_FALSE (connection.isConnected());
}
} // namespace
