/*
 * Registers a fake plug-in format and describes two fake plug-ins in the processor's known-plug-in
 * list, then opens the effect's editor. Each test drives the plug-in loader the way the user
 * would, by choosing, deactivating or opening, and then runs the message loop so that posted work
 * lands. Results are checked in three places: the processor's hosted instance and its
 * non-parameter state, the plug-in window's content component, and the X server's own view of the
 * window. fakePluginEvents is a shared log of editor and instance creations and deletions, and the
 * tests read both its order and its counts. The parameterised suite retires the hosted editor by
 * two routes and clicks OPEN before the posted deletion has run.
 */
#include "editor/OpenEditor.h"
#include "support/FakePluginFormat.h"
#include "support/TestEnvironment.h"
#include "support/XServer.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::fakePluginEvents;
using kelvane::test::FakePluginFormat;
using kelvane::test::OpenEditor;

/** An editor over a processor whose known-plug-in list holds two fake plug-ins with editors. */
class HostedPluginWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is shared across tests, so it is emptied before any plug-in is created; every
        // indexOf and count below then sees only this test's events.
        fakePluginEvents().clear();
        auto& manager = *processor().pluginManager;
        // JUCE's format manager takes ownership of the raw pointer it is given.
        manager.formatManager.addFormat (new FakePluginFormat());
        manager.knownPluginList.addType (FakePluginFormat::describe ("a-editor"));
        manager.knownPluginList.addType (FakePluginFormat::describe ("b-editor"));
        // Created only after both plug-ins are listed, so the editor's loader is built against the
        // full list.
        editor = std::make_unique<OpenEditor> (processor());
        editor->controller().showPluginList (false);
    }

    velmora::PluginProcessor& processor() { return effect.processor; }
    auto& nonParams() { return processor().getState().nonParams; }
    // (*editor) is the OpenEditor; its operator-> then reaches the PluginEditor that owns the
    // plug-in window.
    velmora::PluginDocumentWindow& window() { return (*editor)->pluginWindow; }

    void choose (const juce::String& identifier)
    {
        (*editor)->pluginLoader.onPluginSelected (FakePluginFormat::describe (identifier));
        // The load and the window update are posted, so a chosen plug-in is only hosted and shown
        // once the loop has run, here for 60 milliseconds.
        kelvane::test::runMessageLoop (60);
    }

    /** The window's X id; it changes when JUCE puts the window on the desktop again. */
    unsigned long windowOnServer()
    {
        auto* peer = window().getPeer();
        // On X the native handle is the window id; the cast goes through pointer_sized_uint
        // because the handle is a pointer. With no peer, 0 is returned and asked of the server
        // like any other id.
        return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    }

    bool waitUntilViewable (bool viewable)
    {
        // The id is read again on every poll because it changes when the window goes back on the
        // desktop; returns false if the state is not reached within 5000 milliseconds.
        return kelvane::test::runMessageLoopUntil ([&] { return xServer.isViewable (windowOnServer()) == viewable; },
                                                   5000);
    }

    juce::String hostedIdentifier()
    {
        // Stays empty when nothing is hosted, so the result is then the empty string.
        juce::PluginDescription description;
        if (auto* instance = processor().getHostedPluginInstance())
            instance->fillInPluginDescription (description);
        return description.fileOrIdentifier;
    }

    kelvane::test::PreparedProcessor effect;
    // Declared after effect, so it is destroyed first and the processor outlives the editor.
    std::unique_ptr<OpenEditor> editor;
    kelvane::test::XServer xServer;
};

// Asked of the X server: JUCE can believe a window hidden that the server shows.
TEST_F (HostedPluginWindowTest, IsOnTheScreenOnlyWhileTheUserCanSeeAnEditorInIt)
{
    // Gives the window time to be mapped, or not mapped, before the server is asked.
    kelvane::test::runMessageLoop (200);
    ASSERT_TRUE (xServer.exists (windowOnServer())) << "the window is on the desktop from the start";
    EXPECT_FALSE (xServer.isViewable (windowOnServer())) << "no stray window when the editor opens";

    choose ("a-editor");
    EXPECT_TRUE (waitUntilViewable (true)) << "a chosen plug-in's editor is shown";

    // Closes through the window manager, not through JUCE, so the test exercises the path the user
    // takes.
    xServer.pressCloseButton (windowOnServer());
    EXPECT_TRUE (waitUntilViewable (false)) << "its close button takes it off the screen";
    // Hiding keeps the hosted editor, so OPEN can show it again without creating a new one.
    EXPECT_NE (window().getContentComponent(), nullptr) << "and keeps the editor";
}

TEST_F (HostedPluginWindowTest, ChoosingAPluginShowsItsEditorOnTop)
{
    choose ("a-editor");

    EXPECT_EQ (hostedIdentifier(), "a-editor");
    EXPECT_EQ (nonParams().hostedPluginIdentifier.get(), "a-editor");
    ASSERT_NE (window().getContentComponent(), nullptr);
    EXPECT_TRUE (waitUntilViewable (true));
    EXPECT_TRUE (xServer.isKeptAbove (windowOnServer())) << "on top, as the window manager sees it";
}

TEST_F (HostedPluginWindowTest, AnotherPluginDeletesTheOldEditorBeforeTheOldInstance)
{
    choose ("a-editor");
    choose ("b-editor");
    // The old editor and the old instance are deleted by posted messages, so the loop runs a while
    // longer before the log is read.
    kelvane::test::runMessageLoop (100);

    EXPECT_EQ (hostedIdentifier(), "b-editor");
    const auto editorGone = fakePluginEvents().indexOf ("editor deleted: a-editor");
    const auto instanceGone = fakePluginEvents().indexOf ("instance deleted: a-editor");
    ASSERT_GE (editorGone, 0);
    ASSERT_GE (instanceGone, 0);
    // The hosted editor must be gone before the instance that created it is deleted.
    EXPECT_LT (editorGone, instanceGone);
    EXPECT_NE (window().getContentComponent(), nullptr);
}

TEST_F (HostedPluginWindowTest, ChoosingTheHostedPluginAgainReloadsNothing)
{
    choose ("a-editor");
    auto* instance = processor().getHostedPluginInstance();
    auto* hostedEditor = window().getContentComponent();
    // If the second choice wrote any state, this version number would move.
    const auto version = processor().getState().params.stateVersionNum->get();

    choose ("a-editor");

    EXPECT_EQ (processor().getHostedPluginInstance(), instance);
    EXPECT_EQ (window().getContentComponent(), hostedEditor);
    EXPECT_EQ (processor().getState().params.stateVersionNum->get(), version);
}

TEST_F (HostedPluginWindowTest, TheSameIdentifierKeepsTheStoredStateOfAnUnlistedPlugin)
{
    // A plug-in named by the state but missing from the list: its state must survive the
    // editor's re-application at open.
    editor.reset();
    // Set while no editor is open; "not-listed" is absent from the known list, so the loader
    // cannot load it. Opening must then leave both values exactly as they were.
    nonParams().hostedPluginState.set ("4.AAAAAA");
    nonParams().hostedPluginIdentifier.set ("not-listed");
    editor = std::make_unique<OpenEditor> (processor());
    kelvane::test::runMessageLoop (250);

    EXPECT_EQ (nonParams().hostedPluginIdentifier.get(), "not-listed");
    EXPECT_EQ (nonParams().hostedPluginState.get(), "4.AAAAAA");
}

TEST_F (HostedPluginWindowTest, DeactivateEmptiesTheIdentityAndTheWindow)
{
    choose ("a-editor");
    (*editor)->pluginLoader.deactivateButton.triggerClick();
    kelvane::test::runMessageLoop (60);

    EXPECT_EQ (nonParams().hostedPluginIdentifier.get(), "");
    EXPECT_EQ (nonParams().hostedPluginState.get(), "");
    EXPECT_EQ (processor().getHostedPluginInstance(), nullptr);
    EXPECT_EQ (window().getContentComponent(), nullptr);
    // Deactivating clears the content but leaves the window's visibility as it was.
    EXPECT_TRUE (window().isVisible()) << "an open window stays open, empty";
}

TEST_F (HostedPluginWindowTest, OpenBringsBackTheWindowTheUserClosed)
{
    choose ("a-editor");
    auto* shownEditor = window().getContentComponent();
    ASSERT_NE (shownEditor, nullptr);
    xServer.pressCloseButton (windowOnServer());
    ASSERT_TRUE (waitUntilViewable (false));

    // Another window comes to the front meanwhile.
    juce::DocumentWindow other ("Other", juce::Colours::grey, 0);
    other.setUsingNativeTitleBar (true);
    other.setSize (200, 100);
    other.setVisible (true);
    const auto otherOnServer = (unsigned long) (juce::pointer_sized_uint) other.getPeer()->getNativeHandle();
    ASSERT_TRUE (kelvane::test::runMessageLoopUntil ([&] { return xServer.isViewable (otherOnServer); }, 5000));
    other.toFront (true);
    kelvane::test::runMessageLoop (100);

    (*editor)->pluginLoader.openButton.triggerClick();
    ASSERT_TRUE (waitUntilViewable (true));
    kelvane::test::runMessageLoop (100);
    EXPECT_EQ (window().getContentComponent(), shownEditor) << "the same editor, not a new one";
    // No deletion in the log means OPEN reused the hidden editor.
    EXPECT_EQ (fakePluginEvents().indexOf ("editor deleted: a-editor"), -1);
    EXPECT_TRUE (xServer.isStackedAbove (windowOnServer(), otherOnServer)) << "raised above the other window";
    EXPECT_TRUE (xServer.isKeptAbove (windowOnServer())) << "and kept above it";
}

TEST_F (HostedPluginWindowTest, ClosingTheEditorKeepsThePluginHosted)
{
    choose ("a-editor");
    // OpenEditor::close deletes the effect's editor the way a wrapper does; the hosted instance
    // lives on in the processor.
    editor.reset();
    kelvane::test::runMessageLoop (60);

    EXPECT_EQ (hostedIdentifier(), "a-editor");
    EXPECT_EQ (fakePluginEvents().indexOf ("instance deleted: a-editor"), -1);
    // The hosted editor goes down with the effect's editor, while the instance stays.
    EXPECT_GE (fakePluginEvents().indexOf ("editor deleted: a-editor"), 0);
}

TEST_F (HostedPluginWindowTest, AWritePostedBeforeTheEditorClosedIsDropped)
{
    (*editor)->pluginLoader.onPluginSelected (FakePluginFormat::describe ("a-editor"));
    editor.reset();
    kelvane::test::runMessageLoop (60);

    // The identifier stays empty: the waiting write never landed after the editor was gone.
    EXPECT_EQ (nonParams().hostedPluginIdentifier.get(), "");
    EXPECT_EQ (processor().getHostedPluginInstance(), nullptr);
}

/** What retires the hosted editor (its deletion is posted), what then stays hosted, and what the
    window shows once the waiting messages have run. */
struct RetireThenOpen
{
    // Printed as the test's parameter and used as the instance name in INSTANTIATE_TEST_SUITE_P.
    const char* name;
    std::function<void (std::unique_ptr<OpenEditor>&, velmora::PluginProcessor&)> retire;
    // Identifier expected to be hosted once all messages have run; empty means nothing stays
    // hosted.
    const char* hostedAfterwards;

    // gtest calls this to print the parameter, so failures show the case's name.
    friend void PrintTo (const RetireThenOpen& retireThenOpen, std::ostream* stream) { *stream << retireThenOpen.name; }
};

class OpenWhileTheHostedEditorIsRetired : public HostedPluginWindowTest,
                                          public ::testing::WithParamInterface<RetireThenOpen>
{
protected:
    static int count (const juce::String& event)
    {
        const auto& events = fakePluginEvents();
        return (int) std::count (events.begin(), events.end(), event);
    }

    static int editorsAlive (const juce::String& identifier)
    {
        // Creations minus deletions: 1 means one live editor, and 0 means every one created was
        // deleted.
        return count ("editor created: " + identifier) - count ("editor deleted: " + identifier);
    }
};

// The hosted instance hands out its editor until that editor is deleted: OPEN in that gap (two
// quick clicks) must not give the window a second owner of it. AddressSanitizer sees a second
// delete or a read through the window's dangling pointer.
TEST_P (OpenWhileTheHostedEditorIsRetired, GivesTheRetiredEditorNoSecondOwner)
{
    choose ("a-editor");
    ASSERT_EQ (editorsAlive ("a-editor"), 1);

    // Runs without the message loop, so the retired editor's deletion is still only posted.
    GetParam().retire (editor, processor());
    // OPEN in the gap: the instance would still hand out the retired editor.
    editor->controller().openPluginWindow();
    EXPECT_EQ (window().getContentComponent(), nullptr) << "the retired editor is not shown again";
    EXPECT_EQ (editorsAlive ("a-editor"), 1) << "no second editor while the retired one lives";

    const auto shown = juce::String (GetParam().hostedAfterwards);
    // Settled once the retired editor has been deleted exactly once and the window shows content
    // exactly when a plug-in is still hosted.
    const auto settled = [&]
    {
        return count ("editor deleted: a-editor") == 1 && hostedIdentifier() == shown &&
               (window().getContentComponent() != nullptr) == shown.isNotEmpty();
    };
    ASSERT_TRUE (kelvane::test::runMessageLoopUntil (settled, 5000))
        << "the retired editor is deleted once, and the plug-in hosted then is shown, if any";
    EXPECT_EQ (count ("editor deleted: a-editor"), 1) << "the retired editor is deleted once";
    // Deactivated case: nothing is hosted, so no editor may be left alive.
    if (shown.isEmpty())
    {
        EXPECT_EQ (editorsAlive ("a-editor"), 0);
        return;
    }

    EXPECT_EQ (editorsAlive (shown), 1);
    // Only the new plug-in's editor lives: a-editor's count is 0 and b-editor's is 1.
    EXPECT_EQ (editorsAlive ("a-editor") + editorsAlive ("b-editor"), 1) << "one editor alive";
}

// Instance names come from each case's name field, for example
// GivesTheRetiredEditorNoSecondOwner/Deactivated.
INSTANTIATE_TEST_SUITE_P (
    Gaps, OpenWhileTheHostedEditorIsRetired,
    ::testing::Values (RetireThenOpen { "Deactivated",
                                        [] (std::unique_ptr<OpenEditor>& editor, velmora::PluginProcessor&)
                                        { editor->controller().deactivatePlugin(); },
                                        "" },
                       RetireThenOpen { "AnotherPluginChosen",
                                        [] (std::unique_ptr<OpenEditor>& editor, velmora::PluginProcessor&) {
                                            (*editor)->pluginLoader.onPluginSelected (
                                                FakePluginFormat::describe ("b-editor"));
                                        },
                                        "b-editor" }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

// Closing the effect's editor deletes the hosted editor at once, so OPEN in the reopened editor
// has a new one to show, and the old one is never shown again.
TEST_F (OpenWhileTheHostedEditorIsRetired, AReopenedEffectEditorShowsANewHostedEditor)
{
    choose ("a-editor");
    editor.reset();
    // Checked without running the loop: the deletion is synchronous when the effect's editor
    // closes.
    EXPECT_EQ (count ("editor deleted: a-editor"), 1) << "deleted as the effect's editor closed";

    editor = std::make_unique<OpenEditor> (processor());
    editor->controller().openPluginWindow();
    ASSERT_NE (window().getContentComponent(), nullptr);
    EXPECT_EQ (editorsAlive ("a-editor"), 1) << "one editor alive";
    // Two creations in all: one before the close and a fresh one for the reopened editor.
    EXPECT_EQ (count ("editor created: a-editor"), 2) << "a new one, not the one shown before";
}
} // namespace
