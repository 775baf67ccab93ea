#include "kit/gui/PresetNameEditor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::runMessageLoop;
using kelvane::test::runMessageLoopUntil;

/** The name field and a button in a window of their own, which the window manager has focused,
    with the button holding the focus. */
class PresetNameFocus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.addAndMakeVisible (button);
        window.addAndMakeVisible (name);
        button.setBounds (0, 0, 100, 30);
        name.setBounds (100, 0, 200, 30);
        window.setBounds (100, 100, 300, 30);
        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible (true);
        ASSERT_TRUE (runMessageLoopUntil ([this] { return window.getPeer()->isFocused(); }, 5000))
            << "the window manager never focused the window";

        button.grabKeyboardFocus();
        ASSERT_TRUE (button.hasKeyboardFocus (false));
    }

    juce::Component window;
    juce::TextButton button { "button" };
    kit::presets::PresetNameEditor name;
};

TEST_F (PresetNameFocus, TakesBackTheFocusTheWindowMovedWithoutTellingIt)
{
    // The window manager takes the window's focus away and gives it back, as when it activates
    // the window again after a menu has closed; in between, the field is given the focus.
    auto* peer = window.getPeer();
    peer->handleFocusLoss();
    name.grabKeyboardFocus();
    ASSERT_TRUE (name.hasKeyboardFocus (false));
    peer->handleFocusGain();
    ASSERT_TRUE (button.hasKeyboardFocus (false)) << "JUCE's window no longer hands the focus back on its own";

    EXPECT_TRUE (runMessageLoopUntil ([this] { return name.hasKeyboardFocus (false); }, 1000))
        << "typing would go to the button while the field is shown";
}

TEST_F (PresetNameFocus, LeavesAFocusItWasToldItLost)
{
    name.grabKeyboardFocus();
    ASSERT_TRUE (name.hasKeyboardFocus (false));

    // A person clicks elsewhere in the window.
    button.grabKeyboardFocus();
    runMessageLoop (100);

    // Windows of tests running beside this one may take the window's focus meanwhile: the field
    // must not have taken it back, and the button keeps it while the window has it. The window's
    // focus is asked of the X server, which may have given it back before JUCE has handled the
    // event that hands the button its focus again.
    EXPECT_FALSE (name.hasKeyboardFocus (false));
    EXPECT_TRUE (runMessageLoopUntil (
        [this] { return button.hasKeyboardFocus (false) || ! window.getPeer()->isFocused(); }, 1000));
    EXPECT_FALSE (name.hasKeyboardFocus (false));
}
} // namespace
