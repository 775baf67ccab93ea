/*
 * Asks the editor's host context, when there is one, for a parameter's context menu and shows it
 * natively. showParameterContextMenu builds on getContextMenuForParameter and reports whether
 * anything was shown.
 */
#include "kit/gui/HostContextProvider.h"

namespace kit
{
HostContextProvider::HostContextProvider (juce::AudioProcessorEditor& editorToUse)
    : editor (editorToUse)
{
}

std::unique_ptr<juce::HostProvidedContextMenu>
HostContextProvider::getContextMenuForParameter (const juce::AudioProcessorParameter& parameter) const
{
    if (auto* hostContext = editor.getHostContext())
        return hostContext->getContextMenuForParameter (&parameter);

    return {};
}

bool HostContextProvider::showParameterContextMenu (const juce::AudioProcessorParameter& parameter,
                                                    const juce::Component& component,
                                                    juce::Point<int> positionInComponent) const
{
    auto menu = getContextMenuForParameter (parameter);
    if (menu == nullptr)
        return false;

    // The point is moved from the component's coordinates into the editor's, where showNativeMenu
    // expects it.
    menu->showNativeMenu (editor.getLocalPoint (&component, positionInComponent));
    return true;
}
} // namespace kit
