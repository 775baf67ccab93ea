#include "kit/gui/DirectPixelsRenderer.h"

namespace kit
{
std::optional<DirectPixelsRenderer::Target> DirectPixelsRenderer::findTarget (juce::Graphics& g)
{
    auto* renderer = dynamic_cast<DirectPixelsRenderer*> (&g.getInternalContext());
    if (renderer == nullptr)
        return std::nullopt;

    const auto& state = *renderer->stack;
    if (! state.transform.isOnlyTranslated || state.clip == nullptr)
        return std::nullopt;

    // An edge table or an image's alpha may cover pixels partly; only a list of rectangles says
    // exactly which whole pixels may be written.
    using RectangleListRegion = juce::RenderingHelpers::SoftwareRendererSavedState::RectangleListRegionType;
    const auto* region = dynamic_cast<const RectangleListRegion*> (state.clip.get());
    if (region == nullptr || region->clip.isEmpty())
        return std::nullopt;

    auto clip = region->clip;
    clip.offsetAll (-state.transform.offset);
    return Target { state.image, state.transform.offset, std::move (clip) };
}
} // namespace kit
