#include "source/editor/RetiredHostedEditors.h"

#include <juce_gui_extra/juce_gui_extra.h>

namespace velmora
{
JUCE_IMPLEMENT_SINGLETON (RetiredHostedEditors)
} // namespace velmora

namespace juce
{
// JUCE's own step of its Linux message loop (juce_linux_Messaging.cpp), which its plug-in wrappers
// drive themselves.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace velmora
{

namespace
{
    void stopHearingOfEmbeddedWindows (juce::Component& component)
    {
#if JUCE_LINUX || JUCE_BSD
        if (auto* embedding = dynamic_cast<juce::XEmbedComponent*> (&component))
            embedding->removeClient();
#endif
        for (auto* child : component.getChildren())
            stopHearingOfEmbeddedWindows (*child);
    }

    void runMessagesAlreadyWaiting()
    {
        // Queued behind every message posted so far; messages are run in the order of posting.
        const auto reached = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([reached] { *reached = true; });
        while (! *reached && juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
    }
} // namespace

RetiredHostedEditors::~RetiredHostedEditors()
{
    // Last in, first out, as the editors were made.
    while (! retired.empty())
    {
        const auto last = std::move (retired.back());
        retired.pop_back();
    }
    clearSingletonInstance();
}

void RetiredHostedEditors::retire (std::unique_ptr<juce::Component> editor, juce::AudioProcessorGraph::Node::Ptr plugin)
{
    if (editor == nullptr)
        return;

    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    stopHearingOfEmbeddedWindows (*editor);
    getInstance()->keep (std::move (editor), std::move (plugin));
}

void RetiredHostedEditors::deleteAfterWaitingMessages (std::unique_ptr<juce::Component> editor,
                                                       juce::AudioProcessorGraph::Node::Ptr plugin)
{
    if (editor == nullptr)
        return;

    JUCE_ASSERT_MESSAGE_THREAD
    stopHearingOfEmbeddedWindows (*editor);
    runMessagesAlreadyWaiting();
    editor.reset();
    getInstance()->keep (nullptr, std::move (plugin));
}

void RetiredHostedEditors::keep (std::unique_ptr<juce::Component> editor, juce::AudioProcessorGraph::Node::Ptr plugin)
{
    const auto number = ++lastNumber;
    const auto withEditor = editor != nullptr;
    retired.push_back ({ number, std::move (plugin), std::move (editor) });
    if (withEditor)
        postDeletion (number);
    else
        letPluginGoInNextRound (number);
}

bool RetiredHostedEditors::isRetired (const juce::Component& editor)
{
    const auto* keeper = getInstanceWithoutCreating();
    return keeper != nullptr &&
           std::any_of (keeper->retired.begin(), keeper->retired.end(),
                        [&editor] (const Retired& candidate) { return candidate.editor.get() == &editor; });
}

void RetiredHostedEditors::postDeletion (int number)
{
    // Behind every message posted so far, among them those of the editor's last resizes.
    juce::MessageManager::callAsync (
        [number]
        {
            if (auto* keeperNow = getInstanceWithoutCreating())
                keeperNow->deleteRetired (number);
        });
}

void RetiredHostedEditors::letPluginGoInNextRound (int number)
{
    pluginsForNextRound.push_back (number);
    nextRound.request();
}

void RetiredHostedEditors::letGoOfPluginsOfThisRound()
{
    for (const auto number : std::exchange (pluginsForNextRound, {}))
        deleteRetired (number);
}

void RetiredHostedEditors::deleteRetired (int number)
{
    const auto found = std::find_if (retired.begin(), retired.end(),
                                     [number] (const Retired& candidate) { return candidate.number == number; });
    if (found == retired.end())
        return;

    if (found->editor != nullptr)
    {
        // The plug-in goes in the event loop's next round after its editor: an unload already
        // waiting then finds it still held and leaves its release to the releaser, when the
        // plug-in's own event sources, which its editor's deletion took off the loop, have
        // settled. JUCE's event loop may still call the callback of a hosted plug-in's
        // descriptor that it collected before, in the same round, the plug-in and its run loop
        // were deleted (juce_linux_Messaging.cpp:180, juce_VST3PluginFormat.cpp:1194).
        const auto leaving = std::move (found->editor);
        letPluginGoInNextRound (number);
        return;
    }

    // Out of the list before it dies: releasing a plug-in may retire another editor.
    const auto leaving = std::move (*found);
    retired.erase (found);
}
} // namespace velmora
