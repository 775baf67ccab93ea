/*
 * Moves a dot's value by drag. mouseDown and mouseDrag record pointer positions so that snapValue
 * can return the exact value at the press while the pointer has not moved along the axis. hitTest
 * and paint both work from the square the subclass gives, and a dot that is not placed is neither
 * hit nor drawn.
 */
#include "source/editor/eq/DotSlider.h"

namespace velmora
{
namespace
{
    constexpr float smallestDotDiameter = 6.0f;
    constexpr float largestDotDiameter = 20.0f;
    constexpr float hitMarginPerWidth = 0.025f;
} // namespace

DotSlider::DotSlider (kit::FloatParameter& p, kit::PluginState& state)
    : parameter (p)
    , attachment (p, state.getParameterListeners(), *this)
{
    acceptsModifiers = [] (const juce::ModifierKeys& mods)
    { return ! (mods.isShiftDown() || mods.isCtrlDown() || mods.isAltDown()); };
    // The slider shows no value box.
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The value does not jump to the pointer on a press.
    setSliderSnapsToMousePosition (false);
}

void DotSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isPopupMenu())
        return;

    // Both positions are set here, so until the first drag snapValue compares the press with
    // itself.
    pressPosition = latestDragPosition = e.position;
    valueAtPress = getValue();
    juce::Slider::mouseDown (e);
}

void DotSlider::mouseDrag (const juce::MouseEvent& e)
{
    latestDragPosition = e.position;
    juce::Slider::mouseDrag (e);
}

double DotSlider::snapValue (double attemptedValue, DragMode dragMode)
{
    // Only the coordinate along the axis is compared, exactly, so moving across the axis alone
    // keeps the value at the press.
    const auto atPressAlongAxis =
        isHorizontal() ? latestDragPosition.x == pressPosition.x : latestDragPosition.y == pressPosition.y;
    // Only absolute drags are snapped; other drag modes pass the attempted value through.
    return dragMode == absoluteDrag && atPressAlongAxis ? valueAtPress : attemptedValue;
}

bool DotSlider::hitTest (int x, int y)
{
    if (! isVisible() || ! isPlaced())
        return false;

    // The margin comes from the slider's width: a 200-pixel-wide slider gives 5 pixels on each
    // side.
    const auto margin = hitMarginPerWidth * (float) getWidth();
    const auto area = getDotBounds().expanded (margin);
    // The right and bottom edges are excluded.
    return (float) x >= area.getX() && (float) y >= area.getY() && (float) x < area.getRight() &&
           (float) y < area.getBottom();
}

void DotSlider::paint (juce::Graphics& g)
{
    if (! isPlaced())
        return;

    const auto bounds = getDotBounds();
    // A 30-pixel square draws a 20-pixel dot, and a 4-pixel square a 6-pixel one.
    const auto diameter = juce::jlimit (smallestDotDiameter, largestDotDiameter, bounds.getWidth());
    g.setColour (findColour (juce::Slider::thumbColourId));
    g.fillEllipse (juce::Rectangle<float> (diameter, diameter).withCentre (bounds.getCentre()));
}
} // namespace velmora
