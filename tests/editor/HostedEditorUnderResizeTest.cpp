#include "editor/OpenEditor.h"
#include "support/BuiltPlugin.h"
#include "support/FakePluginFormat.h"
#include "support/TestEnvironment.h"
#include "support/XServer.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::FakePluginFormat;
using kelvane::test::OpenEditor;

/** What the user does to the hosted plug-in's editor right after it resized itself. */
struct LeaveTheResizedEditor
{
    const char* name;
    std::function<void (std::unique_ptr<OpenEditor>&)> act;
};

/**
    JUCE 7.0.5's embedding of a hosted editor's X window answers every resize of that window with
    a posted message that holds a raw pointer to the embedding, unless the effect answers it in
    its place. The user's action here runs in the same turn of the event loop as the resize's
    arrival, after the message was posted and before it runs: whatever runs then must not reach
    an embedding that is gone (closing the effect's editor deletes the hosted one at once).

    The hosted plug-in is the fixture whose editor keeps resizing itself. The test's own X
    connection hears of each resize at the same moment as JUCE's, and the event loop calls the
    test after JUCE, which lies below it in the order of their file descriptors.
*/
class HostedEditorUnderResizeTest : public ::testing::TestWithParam<LeaveTheResizedEditor>
{
protected:
    void SetUp() override
    {
        auto& manager = *effect.processor.pluginManager;
        manager.formatManager.addFormat (new FakePluginFormat());
        manager.knownPluginList.addType (FakePluginFormat::describe ("b-editor"));
        resizing = kelvane::test::describeVst3 (kelvane::test::resizingEditorBundle());
        manager.knownPluginList.addType (resizing);

        editor = std::make_unique<OpenEditor> (effect.processor);
        editor->controller().showPluginList (false);
        (*editor)->pluginLoader.onPluginSelected (resizing);
    }

    /** The X windows that hosted editors put into the plug-in window: JUCE's embedding makes a
        window of its own there and the hosted editor's window goes inside it. */
    std::vector<unsigned long> embeddedWindows()
    {
        std::vector<unsigned long> found;
        if (editor == nullptr)
            return found;

        if (auto* peer = (*editor)->pluginWindow.getPeer())
            for (const auto embedding :
                 xServer.childrenOf ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle()))
                for (const auto embedded : xServer.childrenOf (embedding))
                    found.push_back (embedded);
        return found;
    }

    // JUCE's VST3 hosting shares one run loop among hosted plug-ins; when the last instance
    // deletes it (here, or when the effect goes), it unregisters descriptors that a hosted
    // plug-in may have unregistered already.
    const kelvane::test::ScopedJuceAssertionsExpected runLoopUnregistersTwice { { "juce_linux_Messaging.cpp", 165 } };
    kelvane::test::PreparedProcessor effect;
    juce::PluginDescription resizing;
    std::unique_ptr<OpenEditor> editor;
    kelvane::test::XServer xServer;
};

TEST_P (HostedEditorUnderResizeTest, TheEmbeddingOutlivesTheMessagesOfItsLastResize)
{
    ASSERT_TRUE (kelvane::test::runMessageLoopUntil ([&] { return ! embeddedWindows().empty(); }, 10000))
        << "the resizing editor is shown";
    const auto hostedEditorWindows = embeddedWindows();
    for (const auto window : hostedEditorWindows)
        xServer.watchResizes (window);

    bool acted = false;
    juce::LinuxEventLoop::registerFdCallback (xServer.fileDescriptor(),
                                              [&] (int)
                                              {
                                                  if (xServer.takeResizeEvents() > 0 && ! acted)
                                                  {
                                                      acted = true;
                                                      GetParam().act (editor);
                                                  }
                                              });
    const auto resized = kelvane::test::runMessageLoopUntil ([&] { return acted; }, 5000);
    juce::LinuxEventLoop::unregisterFdCallback (xServer.fileDescriptor());
    ASSERT_TRUE (resized) << "the hosted editor resized itself";

    // The messages of the resize run here.
    kelvane::test::runMessageLoop (300);

    const auto goneFromTheServer = [&]
    {
        return std::none_of (hostedEditorWindows.begin(), hostedEditorWindows.end(),
                             [&] (unsigned long window) { return xServer.exists (window); });
    };
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil (goneFromTheServer, 5000))
        << "the resizing editor was deleted, its window with it";
}

INSTANTIATE_TEST_SUITE_P (
    Actions, HostedEditorUnderResizeTest,
    ::testing::Values (LeaveTheResizedEditor { "AnotherPluginChosen",
                                               [] (std::unique_ptr<OpenEditor>& editor) {
                                                   (*editor)->pluginLoader.onPluginSelected (
                                                       FakePluginFormat::describe ("b-editor"));
                                               } },
                       LeaveTheResizedEditor { "Deactivated", [] (std::unique_ptr<OpenEditor>& editor)
                                               { (*editor)->pluginLoader.deactivateButton.triggerClick(); } },
                       LeaveTheResizedEditor { "EffectEditorClosed",
                                               [] (std::unique_ptr<OpenEditor>& editor) { editor.reset(); } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });
} // namespace
