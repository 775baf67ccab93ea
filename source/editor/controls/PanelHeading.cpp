/*
 * Paints the two rules in the raised colour, then the title path, loaded from its data on each
 * paint and fitted into titleBox.
 */
#include "source/editor/controls/PanelHeading.h"

#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

namespace velmora
{
void PanelHeading::paint (juce::Graphics& g) const
{
    g.setColour (colours::raised);
    g.fillRect (leftRule);
    g.fillRect (rightRule);

    g.setColour (colours::text);
    g.fillPath (lnf::drawing::fitted (lnf::drawing::loadPath (pathData, pathDataSize), titleBox));
}
} // namespace velmora
