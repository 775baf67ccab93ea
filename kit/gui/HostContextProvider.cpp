#include "kit/gui/HostContextProvider.h"

namespace kit
{
HostContextProvider::HostContextProvider (juce::AudioProcessorEditor& e)
    : editor (e)
{
}

std::unique_ptr<juce::HostProvidedContextMenu>
HostContextProvider::getContextMenuForParameter (const juce::AudioProcessorParameter& parameter) const
{
    if (auto* context = editor.getHostContext())
        return context->getContextMenuForParameter (&parameter);
    return nullptr;
}
} // namespace kit
