#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/**
    Small drawing steps that several looks share. Every area that a subtraction could make
    negative is clamped to 0 here, so callers may pass any component size.
*/
namespace velmora::lnf::drawing
{
/** The colour at half its alpha when the component or any parent is disabled, else unchanged. */
juce::Colour dimmed (juce::Colour colour, const juce::Component& component);

/** The rectangle reduced by `amount` on every side, its width and height never below 0. */
juce::Rectangle<float> reducedClamped (juce::Rectangle<float> area, float amount);

/** A stroke of the given thickness with curved joints and rounded ends. */
juce::PathStrokeType roundedStroke (float thickness);

/** The transform that fits the path into the area, proportions kept, centred. The area must not
    be empty: a path fitted into nothing is not drawn at all. */
juce::AffineTransform fittingTransform (const juce::Path& path, juce::Rectangle<float> area);

/** The path transformed to fit the area (see `fittingTransform`); empty when the area is. */
juce::Path fitted (juce::Path path, juce::Rectangle<float> area);

/** Two segments from (0, 0) to (0.5, 0.5) to (0, 1): a chevron pointing right. */
juce::Path rightChevron();

/** The rounded body of the editor's buttons over the component's local bounds: a control-coloured
    fill with corner size 3 and a 0.5-pixel border-coloured outline inset by 0.25. */
void drawButtonBody (juce::Graphics& g, const juce::Component& component);

/** A path read from bytes written by `juce::Path::writePathToStream`. */
juce::Path loadPath (const void* data, int numBytes);
} // namespace velmora::lnf::drawing
