#include "source/editor/RetiredHostedEditors.h"

#include "source/editor/EmbeddedWindowResizes.h"

namespace velmora
{
JUCE_IMPLEMENT_SINGLETON (RetiredHostedEditors)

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
    EmbeddedWindowResizes::releaseClients (*editor);
    getInstance()->keep (std::move (editor), std::move (plugin));
}

void RetiredHostedEditors::deleteNow (std::unique_ptr<juce::Component> editor,
                                      juce::AudioProcessorGraph::Node::Ptr plugin)
{
    if (editor == nullptr)
        return;

    JUCE_ASSERT_MESSAGE_THREAD
    EmbeddedWindowResizes::releaseClients (*editor);
    editor.reset();
    getInstance()->keep (nullptr, std::move (plugin));
}

void RetiredHostedEditors::deleteRetiredEditorsNow()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* keeper = getInstanceWithoutCreating();
    if (keeper == nullptr)
        return;

    std::vector<int> withEditors;
    for (const auto& candidate : keeper->retired)
        if (candidate.editor != nullptr)
            withEditors.push_back (candidate.number);

    // Their posted deletions find nothing left to delete when they run.
    for (const auto number : withEditors)
        keeper->deleteEditor (number);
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
                keeperNow->deleteEditor (number);
        });
}

void RetiredHostedEditors::letPluginGoInNextRound (int number)
{
    nextRound.request ([this, number] { letGoOf (number); });
}

void RetiredHostedEditors::deleteEditor (int number)
{
    const auto found = std::find_if (retired.begin(), retired.end(),
                                     [number] (const Retired& candidate) { return candidate.number == number; });
    if (found == retired.end() || found->editor == nullptr)
        return;

    // The plug-in goes in the event loop's next round after its editor: an unload already
    // waiting then finds it still held and leaves its release to the releaser, when the
    // plug-in's own event sources, which its editor's deletion took off the loop, have
    // settled. JUCE's event loop may still call the callback of a hosted plug-in's
    // descriptor that it collected before, in the same round, the plug-in and its run loop
    // were deleted (juce_linux_Messaging.cpp:180, juce_VST3PluginFormat.cpp:1194).
    const auto leaving = std::move (found->editor);
    letPluginGoInNextRound (number);
}

void RetiredHostedEditors::letGoOf (int number)
{
    const auto found = std::find_if (retired.begin(), retired.end(),
                                     [number] (const Retired& candidate) { return candidate.number == number; });
    if (found == retired.end())
        return;

    // Out of the list before it dies: releasing a plug-in may retire another editor.
    const auto leaving = std::move (*found);
    retired.erase (found);
}
} // namespace velmora
