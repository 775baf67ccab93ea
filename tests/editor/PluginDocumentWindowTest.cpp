#include "editor/OpenEditor.h"
#include "support/FakePluginFormat.h"
#include "support/TestEnvironment.h"
#include "support/XServer.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::FakePluginFormat;
using kelvane::test::OpenEditor;

/** Something that happens to the plug-in window, or to the effect's editor that owns it, while a
    hosted plug-in's editor is in the window. */
struct WhileAHostedEditorIsShown
{
    const char* name;
    std::function<void (velmora::PluginEditor&, kelvane::test::XServer&, unsigned long windowOnServer)> happen;

    friend void PrintTo (const WhileAHostedEditorIsShown& event, std::ostream* stream) { *stream << event.name; }
};

/**
    JUCE 7.0.5 makes a desktop window's native window anew for some changes (its always-on-top
    state on Linux, its style, being taken off the desktop and put back). A hosted plug-in's
    editor does not survive that: JUCE's VST hosting closes it after the old window has gone. The
    plug-in window must keep its native window, whatever happens while an editor is in it.
*/
class PluginWindowKeepsItsNativeWindow : public ::testing::TestWithParam<WhileAHostedEditorIsShown>
{
protected:
    void SetUp() override
    {
        auto& manager = *effect.processor.pluginManager;
        manager.formatManager.addFormat (new FakePluginFormat());
        manager.knownPluginList.addType (FakePluginFormat::describe ("a-editor"));
        editor = std::make_unique<OpenEditor> (effect.processor);
        editor->controller().showPluginList (false);
    }

    velmora::PluginDocumentWindow& window() { return (*editor)->pluginWindow; }

    unsigned long windowOnServer()
    {
        auto* peer = window().getPeer();
        return peer != nullptr ? (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle() : 0;
    }

    bool waitUntilShownOnTop()
    {
        return kelvane::test::runMessageLoopUntil (
            [&] { return xServer.isViewable (windowOnServer()) && xServer.isKeptAbove (windowOnServer()); }, 5000);
    }

    kelvane::test::PreparedProcessor effect;
    std::unique_ptr<OpenEditor> editor;
    kelvane::test::XServer xServer;
};

TEST_P (PluginWindowKeepsItsNativeWindow, WithAHostedEditorInIt)
{
    kelvane::test::runMessageLoop (100);
    const auto madeWith = windowOnServer();
    ASSERT_TRUE (xServer.exists (madeWith));
    EXPECT_TRUE (window().isAlwaysOnTop()) << "on top before it first gets an editor";

    (*editor)->pluginLoader.onPluginSelected (FakePluginFormat::describe ("a-editor"));
    ASSERT_TRUE (waitUntilShownOnTop()) << "the chosen plug-in's editor is shown, kept above other windows";
    const juce::Component::SafePointer<juce::Component> shown (window().getContentComponent());
    ASSERT_NE (shown, nullptr);

    GetParam().happen (**editor, xServer, madeWith);
    kelvane::test::runMessageLoop (100);

    EXPECT_EQ (windowOnServer(), madeWith) << "the same native window";
    EXPECT_NE (shown, nullptr) << "the same editor, alive";
    EXPECT_EQ (window().getContentComponent(), shown.getComponent()) << "and in it";
    if (window().isVisible())
    {
        EXPECT_TRUE (waitUntilShownOnTop()) << "still kept above other windows";
    }
}

void pressCloseButtonAndOpenAgain (velmora::PluginEditor& editor, kelvane::test::XServer& xServer,
                                   unsigned long windowOnServer)
{
    xServer.pressCloseButton (windowOnServer);
    ASSERT_TRUE (kelvane::test::runMessageLoopUntil ([&] { return ! xServer.isViewable (windowOnServer); }, 5000));
    editor.pluginLoader.openButton.triggerClick();
}

INSTANTIATE_TEST_SUITE_P (
    Events, PluginWindowKeepsItsNativeWindow,
    ::testing::Values (
        WhileAHostedEditorIsShown { "NothingMore",
                                    [] (velmora::PluginEditor&, kelvane::test::XServer&, unsigned long) {} },
        WhileAHostedEditorIsShown { "ClosedWithItsCloseButtonAndOpenedAgain", pressCloseButtonAndOpenAgain },
        WhileAHostedEditorIsShown { "AskedToStayOnTopAgain",
                                    [] (velmora::PluginEditor& editor, kelvane::test::XServer&, unsigned long)
                                    { editor.pluginWindow.setAlwaysOnTop (true); } },
        WhileAHostedEditorIsShown { "ResizedByTheHostedEditor",
                                    [] (velmora::PluginEditor& editor, kelvane::test::XServer&, unsigned long)
                                    { editor.pluginWindow.getContentComponent()->setSize (420, 260); } },
        // A host's window around the effect's editor made anew, as a wrapper does when its host
        // hands it another parent window.
        WhileAHostedEditorIsShown { "EffectsEditorTakenOffTheDesktopAndPutBack",
                                    [] (velmora::PluginEditor& editor, kelvane::test::XServer&, unsigned long)
                                    {
                                        editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
                                        kelvane::test::runMessageLoop (50);
                                        editor.removeFromDesktop();
                                        editor.addToDesktop (juce::ComponentPeer::windowIsTemporary);
                                        kelvane::test::runMessageLoop (50);
                                        editor.removeFromDesktop();
                                    } },
        WhileAHostedEditorIsShown { "EffectsEditorScaledByItsHost",
                                    [] (velmora::PluginEditor& editor, kelvane::test::XServer&, unsigned long)
                                    { editor.setScaleFactor (1.5f); } },
        WhileAHostedEditorIsShown { "DesktopScaleChanged",
                                    [] (velmora::PluginEditor&, kelvane::test::XServer&, unsigned long)
                                    {
                                        juce::Desktop::getInstance().setGlobalScaleFactor (1.25f);
                                        kelvane::test::runMessageLoop (50);
                                        juce::Desktop::getInstance().setGlobalScaleFactor (1.0f);
                                    } },
        // Each editor makes its look JUCE's default while it lives, which every desktop window hears.
        WhileAHostedEditorIsShown { "AnotherEffectsEditorOpenedAndClosed",
                                    [] (velmora::PluginEditor&, kelvane::test::XServer&, unsigned long)
                                    {
                                        kelvane::test::PreparedProcessor other;
                                        OpenEditor otherEditor (other.processor);
                                        kelvane::test::runMessageLoop (50);
                                    } }),
    [] (const auto& event) { return std::string (event.param.name); });
} // namespace
