/*
 * Draws each of the three stacked filter-type toggles, choosing the shape and the icon from the
 * button's component id. The body is filled with the control colour and its outline stroked with
 * the border colour. An on button also gets a background-coloured plate inset by 1.5 pixels. The
 * icon, loaded from path data compiled into the program, is stroked and fitted inside the bounds
 * less a 5-pixel inset.
 */
#include "source/editor/lnf/FilterTypeBtnsLNF.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

#include <EditorResources.h>

namespace velmora::lnf
{
namespace
{
    const juce::Colour unlitIcon { 0xff413e46 };
    constexpr float cornerSize = 3.0f;
    constexpr int iconInset = 5;

    enum class StackPosition
    {
        top,
        middle,
        bottom
    };

    // Every id other than "top" or "bottom" counts as the middle.
    StackPosition stackPositionOf (const juce::Component& button)
    {
        if (button.getComponentID() == "top")
            return StackPosition::top;

        if (button.getComponentID() == "bottom")
            return StackPosition::bottom;

        return StackPosition::middle;
    }

    // The edges that touch a neighbour of the stack lie outside the bounds and are clipped, so a
    // stack of three shows one outline with rounded outer corners.
    void addShape (juce::Path& body, juce::Path& outline, StackPosition position, float w, float h)
    {
        switch (position)
        {
        case StackPosition::top:
            body.addRoundedRectangle (0.0f, 0.0f, w, h, cornerSize, cornerSize, true, true, false, false);
            // The outline's bottom edge lies at h + 0.75, below the bounds, so it is clipped away;
            // the 0.25 offset and w - 0.5 width keep the side edges a quarter pixel inside.
            outline.addRoundedRectangle (0.25f, 0.25f, w - 0.5f, h + 0.5f, cornerSize, cornerSize, true, true, false,
                                         false);
            break;
        case StackPosition::bottom:
            body.addRoundedRectangle (0.0f, 0.0f, w, h, cornerSize, cornerSize, false, false, true, true);
            // Here the outline starts at -0.5, so its top edge falls above the bounds and is
            // clipped.
            outline.addRoundedRectangle (0.25f, -0.5f, w - 0.5f, h + 0.5f, cornerSize, cornerSize, false, false, true,
                                         true);
            break;
        case StackPosition::middle:
            body.addRectangle (0.0f, 0.0f, w, h);
            // The middle outline's top and bottom edges lie at -0.25 and h + 0.25, both outside,
            // leaving only the side edges.
            outline.addRectangle (0.25f, -0.25f, w - 0.5f, h + 0.5f);
            break;
        }
    }

    juce::Path iconFor (StackPosition position)
    {
        switch (position)
        {
        case StackPosition::top:
            return drawing::loadPath (EditorResources::lowShelfPathData, EditorResources::lowShelfPathDataSize);
        case StackPosition::bottom:
            return drawing::loadPath (EditorResources::highShelfPathData, EditorResources::highShelfPathDataSize);
        case StackPosition::middle:
            // The middle case falls out to the bell path below.
            break;
        }

        return drawing::loadPath (EditorResources::bellPathData, EditorResources::bellPathDataSize);
    }
} // namespace

void FilterTypeBtnsLNF::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const auto position = stackPositionOf (button);
    const auto w = (float) button.getWidth();
    const auto h = (float) button.getHeight();

    juce::Path body, outline;
    addShape (body, outline, position, w, h);
    g.setColour (colours::control);
    g.fillPath (body);
    g.setColour (colours::border);
    g.strokePath (outline, drawing::roundedStroke (0.5f));

    const auto on = button.getToggleState();

    // The plate keeps the button's corner radius on all four corners, whatever the stack position.
    if (on)
    {
        g.setColour (colours::background);
        g.fillRoundedRectangle (drawing::reducedClamped (button.getLocalBounds().toFloat(), 1.5f), cornerSize);
    }

    const auto iconBox = button.getLocalBounds().reduced (iconInset).toFloat();

    // A button 10 pixels or less in either direction leaves an empty box, and the icon is skipped
    // rather than fitted into no area.
    if (iconBox.isEmpty())
        return;

    // The path is parsed again on every draw.
    const auto icon = iconFor (position);
    // An off or disabled button shows the unlit icon.
    g.setColour (on && button.isEnabled() ? juce::Colours::white : unlitIcon);
    g.strokePath (icon, drawing::roundedStroke (1.0f), drawing::fittingTransform (icon, iconBox));
}
} // namespace velmora::lnf
