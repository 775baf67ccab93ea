/*
 * Checks how the effect's editor treats sizes given to it while it is still opening, in a desktop
 * window that only the test resizes. Each case stores a size in editorBounds, opens the editor and
 * checks the size it opens at. It then passes a size and checks that both the stored bounds and
 * the editor return to the opening size. Going by the cases, a passed size with either side at or
 * below the minimum of 1160 by 480 is dropped during the opening hold. A larger size, a drag of
 * the resize corner, or any size once OpeningSizeHold::holdMilliseconds has passed is kept and
 * stored.
 */
#include "editor/OpenEditor.h"
#include "support/MessageLoop.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::OpenEditor;
using Size = juce::Point<int>;

/** The effect's editor in a window of its own on the desktop, as a wrapper shows it; the window
    manager leaves such a window alone, so only the test resizes it. */
class EditorOpeningOnDesktop
{
public:
    explicit EditorOpeningOnDesktop (Size storedSize)
    {
        // Written before the editor exists, so the editor opens at this stored size.
        bounds().set (storedSize);
        editor = std::make_unique<OpenEditor> (effect.processor);
        (*editor)->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        (*editor)->setVisible (true);
    }

    velmora::PluginEditor& operator*() const { return **editor; }
    velmora::PluginEditor* operator->() const { return &**editor; }
    kit::StateValue<juce::Point<int>>& bounds() { return effect.processor.getState().nonParams.editorBounds; }
    Size size() const { return { (*editor)->getWidth(), (*editor)->getHeight() }; }

    bool comesBackTo (Size expected) const
    {
        // Polls for up to 5000 milliseconds, so a size restored by a posted message still counts.
        return kelvane::test::runMessageLoopUntil ([&] { return size() == expected; }, 5000);
    }

private:
    kelvane::test::PreparedProcessor effect;
    // Declared after effect, so the editor is closed before its processor is destroyed.
    std::unique_ptr<OpenEditor> editor;
};

struct PassingSizeCase
{
    const char* name;
    // stored is written before opening, given is passed to setSize, and opened is the size
    // expected both at open and afterwards.
    Size stored, given, opened;
};

std::ostream& operator<< (std::ostream& out, const PassingSizeCase& c)
{
    return out << c.name;
}

class PassingSizeTest : public ::testing::TestWithParam<PassingSizeCase>
{
};

// The fault: a host's window framed by the window manager at the size JUCE creates windows with,
// 128 by 128, reached the editor squeezed to its minimum, which the editor stored.
TEST_P (PassingSizeTest, IsNeitherKeptNorStoredWhileTheEditorOpens)
{
    EditorOpeningOnDesktop editor (GetParam().stored);
    ASSERT_EQ (editor.size(), GetParam().opened);

    editor->setSize (GetParam().given.x, GetParam().given.y);
    // The passed size never reached editorBounds, because it was dropped rather than stored.
    EXPECT_EQ (editor.bounds().get(), GetParam().opened);

    EXPECT_TRUE (editor.comesBackTo (GetParam().opened)) << editor.size().toString();
    EXPECT_EQ (editor.bounds().get(), GetParam().opened);
}

// In the last case the stored 100000 by 100 opens clamped to 8192 by 480, the maximum width and
// the minimum height. A passed 1160 by 480 then still returns to 8192 by 480.
INSTANTIATE_TEST_SUITE_P (
    EditorOpeningSize, PassingSizeTest,
    ::testing::Values (
        PassingSizeCase { "host window of 128 by 128 as the VST3 wrapper constrains it",
                          { 1500, 780 },
                          { 1160, 480 },
                          { 1500, 780 } },
        PassingSizeCase { "unconstrained X window of 1 by 1", { 1500, 780 }, { 1, 1 }, { 1500, 780 } },
        PassingSizeCase { "squeezed to nothing", { 1500, 780 }, { 0, 0 }, { 1500, 780 } },
        PassingSizeCase { "only the height at the minimum", { 1500, 780 }, { 1500, 480 }, { 1500, 780 } },
        PassingSizeCase { "only the width at the minimum", { 1500, 780 }, { 1160, 900 }, { 1500, 780 } },
        PassingSizeCase { "a stored size that is not the default", { 1300, 700 }, { 1160, 480 }, { 1300, 700 } },
        PassingSizeCase { "a stored size beyond the limits", { 100000, 100 }, { 1160, 480 }, { 8192, 480 } }));

/** Drags the editor's resize corner with the left button, as a person does, by the given amount. */
void dragResizeCorner (velmora::PluginEditor& editor, juce::Point<float> by)
{
    auto* peer = editor.getPeer();
    ASSERT_NE (peer, nullptr);
    const auto source = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // Four pixels in from the bottom-right edge, inside the resize corner.
    const auto corner = juce::Point<float> ((float) editor.getWidth() - 4.0f, (float) editor.getHeight() - 4.0f);
    auto time = juce::Time::currentTimeMillis();

    // A move with no button, then a press, four equal steps, and a release, each 20 milliseconds
    // apart. With by = (-1000, -1000) the steps reach -250, -500, -750 and -1000.
    peer->handleMouseEvent (source, corner, {}, pressure, orientation, time);
    peer->handleMouseEvent (source, corner, left, pressure, orientation, time += 20);
    for (int step = 1; step <= 4; ++step)
        peer->handleMouseEvent (source, corner + by * (float) step / 4.0f, left, pressure, orientation, time += 20);
    peer->handleMouseEvent (source, corner + by, {}, pressure, orientation, time += 20);
}

TEST (EditorOpeningSize, WhatAPersonOrAHostChoosesWhileItOpensIsStored)
{
    EditorOpeningOnDesktop editor ({ 1500, 780 });

    editor->setSize (1600, 900);
    EXPECT_EQ (editor.bounds().get(), Size (1600, 900));

    // Past the minimum in both directions: the corner stops there.
    dragResizeCorner (*editor, { -1000.0f, -1000.0f });
    // The drag overshoots, so the corner stops at the minimum, and that minimum is stored even
    // during the hold.
    EXPECT_EQ (editor.size(), Size (1160, 480));
    EXPECT_EQ (editor.bounds().get(), Size (1160, 480));

    kelvane::test::runMessageLoop (200);
    // Nothing posted later puts the opening size back after a drag.
    EXPECT_EQ (editor.size(), Size (1160, 480)) << "the editor stays where the person left it";
}

TEST (EditorOpeningSize, OnceOpenTheMinimumIsStored)
{
    EditorOpeningOnDesktop editor ({ 1500, 780 });
    // Waits past the hold, so this setSize counts as a deliberate choice.
    kelvane::test::runMessageLoop ((int) velmora::OpeningSizeHold::holdMilliseconds + 200);

    editor->setSize (1160, 480);
    EXPECT_EQ (editor.bounds().get(), Size (1160, 480));

    kelvane::test::runMessageLoop (200);
    EXPECT_EQ (editor.size(), Size (1160, 480));
}
} // namespace
