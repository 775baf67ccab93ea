#include "editor/OpenEditor.h"
#include "support/FakePluginFormat.h"
#include "support/TestEnvironment.h"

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
        fakePluginEvents().clear();
        auto& manager = *processor().pluginManager;
        manager.formatManager.addFormat (new FakePluginFormat());
        manager.knownPluginList.addType (FakePluginFormat::describe ("a-editor"));
        manager.knownPluginList.addType (FakePluginFormat::describe ("b-editor"));
        editor = std::make_unique<OpenEditor> (processor());
        editor->controller().showPluginList (false);
    }

    velmora::PluginProcessor& processor() { return effect.processor; }
    auto& nonParams() { return processor().getState().nonParams; }
    velmora::PluginDocumentWindow& window() { return (*editor)->pluginWindow; }

    void choose (const juce::String& identifier)
    {
        (*editor)->pluginLoader.onPluginSelected (FakePluginFormat::describe (identifier));
        kelvane::test::runMessageLoop (60);
    }

    juce::String hostedIdentifier()
    {
        juce::PluginDescription description;
        if (auto* instance = processor().getHostedPluginInstance())
            instance->fillInPluginDescription (description);
        return description.fileOrIdentifier;
    }

    kelvane::test::PreparedProcessor effect;
    std::unique_ptr<OpenEditor> editor;
};

TEST_F (HostedPluginWindowTest, ChoosingAPluginShowsItsEditorOnTop)
{
    choose ("a-editor");

    EXPECT_EQ (hostedIdentifier(), "a-editor");
    EXPECT_EQ (nonParams().hostedPluginIdentifier.get(), "a-editor");
    ASSERT_NE (window().getContentComponent(), nullptr);
    EXPECT_TRUE (window().isVisible());
    EXPECT_TRUE (window().isAlwaysOnTop());
}

TEST_F (HostedPluginWindowTest, AnotherPluginDeletesTheOldEditorBeforeTheOldInstance)
{
    choose ("a-editor");
    choose ("b-editor");
    kelvane::test::runMessageLoop (100);

    EXPECT_EQ (hostedIdentifier(), "b-editor");
    const auto editorGone = fakePluginEvents().indexOf ("editor deleted: a-editor");
    const auto instanceGone = fakePluginEvents().indexOf ("instance deleted: a-editor");
    ASSERT_GE (editorGone, 0);
    ASSERT_GE (instanceGone, 0);
    EXPECT_LT (editorGone, instanceGone);
    EXPECT_NE (window().getContentComponent(), nullptr);
}

TEST_F (HostedPluginWindowTest, ChoosingTheHostedPluginAgainReloadsNothing)
{
    choose ("a-editor");
    auto* instance = processor().getHostedPluginInstance();
    auto* hostedEditor = window().getContentComponent();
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
    EXPECT_TRUE (window().isVisible()) << "an open window stays open, empty";
}

TEST_F (HostedPluginWindowTest, OpenBringsBackTheWindowTheUserClosed)
{
    choose ("a-editor");
    window().closeButtonPressed();
    ASSERT_FALSE (window().isVisible());

    (*editor)->pluginLoader.openButton.triggerClick();
    kelvane::test::runMessageLoop (20);
    EXPECT_TRUE (window().isVisible());
    EXPECT_NE (window().getContentComponent(), nullptr);
}

TEST_F (HostedPluginWindowTest, ClosingTheEditorKeepsThePluginHosted)
{
    choose ("a-editor");
    editor.reset();
    kelvane::test::runMessageLoop (60);

    EXPECT_EQ (hostedIdentifier(), "a-editor");
    EXPECT_EQ (fakePluginEvents().indexOf ("instance deleted: a-editor"), -1);
    EXPECT_GE (fakePluginEvents().indexOf ("editor deleted: a-editor"), 0);
}

TEST_F (HostedPluginWindowTest, AWritePostedBeforeTheEditorClosedIsDropped)
{
    (*editor)->pluginLoader.onPluginSelected (FakePluginFormat::describe ("a-editor"));
    editor.reset();
    kelvane::test::runMessageLoop (60);

    EXPECT_EQ (nonParams().hostedPluginIdentifier.get(), "");
    EXPECT_EQ (processor().getHostedPluginInstance(), nullptr);
}
} // namespace
