/*
 * Builds the single band's frequency, gain and Q handles and their group, and updates handle
 * visibility and selection from message-thread parameter listeners. Each parameter handler
 * invalidates one cached picture of labels, grid and curve. paint, or an owner through
 * blendLayerOnto, rebuilds that picture through renderPlotImage at the scale it needs and then
 * draws or blends it. Handle positions are not stored: they are read from the current parameter
 * values each time, so the handles follow the curve.
 */
#include "source/editor/eq/EQPlot.h"

#include "kit/gui/SpectrumPlotMapping.h"
#include "source/editor/lnf/Colours.h"

namespace velmora::eq
{
namespace
{
    // The label font height is 3% of the plot's height, so a 600 px plot gives 18 px labels. The
    // margin is 0.2% of the width, so a 1000 px plot gives 2 px.
    constexpr float labelHeightPerPlotHeight = 0.03f;
    constexpr float labelMarginPerPlotWidth = 0.002f;
    constexpr float frequencyLabelLevelDB = 18.0f;
    // Each of these levels gets a label and a grid line. drawGrid draws 0 dB a second time in the
    // emphasis colour.
    constexpr float gridLevelsDB[] = { 0.0f, -6.0f, -12.0f, -18.0f, 6.0f, 12.0f, 18.0f };
    constexpr float emphasisedFrequencies[] = { 100.0f, 1000.0f, 10000.0f };

    // Layer i is stroked i + 2 px wide at alpha 1/(i+1)^2. Layer 0 is 2 px at full alpha; layer 19
    // is 21 px at alpha 1/400.
    constexpr int firstGlowLayers = 20;
    constexpr int secondGlowLayers = 18;
    const juce::Colour curveHighlight = juce::Colour (0xffa177f3).withAlpha (0.6f);
} // namespace

const kit::SpectrumPlotParams EQPlot::plotParams { 18.0f, 32000.0f, -23.0f, 20.0f };

EQPlot::EQPlot (kit::PluginState& state, kit::EQ::StandardEQParameters<1>& eqParams,
                const kit::HostContextProvider* hostContextProvider)
    : kit::EQ::EqualizerPlotWithParameters<1> (state.getParameterListeners(), eqParams, &EQPlot::bandTypeToPlotType,
                                               plotParams)
{
    // The handles are built before the listeners are connected, since the handlers dereference the
    // optionals that buildBandHandles fills.
    for (int band = 0; band < (int) bandGroups.size(); ++band)
    {
        buildBandHandles (band, state, hostContextProvider);
        connectBandListeners (band, state);
    }
    // Also repaints each group, so no ring shows at the start.
    selectBand (-1);
}

EQPlot::~EQPlot() = default;

void EQPlot::buildBandHandles (int band, kit::PluginState& state, const kit::HostContextProvider* hostContextProvider)
{
    // The position lambdas below capture this reference, so eqParameters must outlive the handles.
    const auto& parameters = eqParameters.eqParams[(size_t) band];
    auto& freqDot =
        freqDots[(size_t) band].emplace (*parameters.freqParam, state, *this, juce::Slider::LinearHorizontal);
    auto& gainDot = gainDots[(size_t) band].emplace (*parameters.gainParam, state, *this, juce::Slider::LinearVertical);
    auto& qDot = qDots[(size_t) band].emplace (*parameters.qParam, state, *this);

    // These lambdas are evaluated on each call, so the frequency dot's height follows the gain and
    // the gain dot's x follows the frequency. The Q dot sits at the same point as the other two.
    const auto xOfFrequency = [this, &parameters]
    { return getXCoordinateForFrequency (parameters.freqParam->getCurrentValue()); };
    const auto yOfGain = [this, &parameters]
    { return getYCoordinateForDecibels (parameters.gainParam->getCurrentValue()); };
    freqDot.yPosition = yOfGain;
    gainDot.xPosition = xOfFrequency;
    qDot.xPosition = xOfFrequency;
    qDot.yPosition = yOfGain;

    qDot.acceptsModifiers = [] (const juce::ModifierKeys& mods) { return mods.isCtrlDown(); };
    qDot.setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::altModifier);

    auto& group = bandGroups[(size_t) band];
    for (DotSlider* dot : { (DotSlider*) &freqDot, (DotSlider*) &gainDot, (DotSlider*) &qDot })
    {
        dot->setColour (juce::Slider::thumbColourId, colours::accent);
        // The dots take no clicks themselves. The group, which resized stretches over the whole
        // plot, receives presses and routes them through group.sliders.
        dot->setInterceptsMouseClicks (false, false);
        // Added hidden; updateHandleVisibility then decides which dots show.
        addChildComponent (dot);
        group.sliders.push_back (dot);
    }
    updateHandleVisibility (band);

    group.hostContextProvider = hostContextProvider;
    // The group is added after the dots, so it lies above them and gets the mouse first.
    addAndMakeVisible (group);
}

void EQPlot::connectBandListeners (int band, kit::PluginState& state)
{
    auto& listeners = state.getParameterListeners();
    const auto& parameters = eqParameters.eqParams[(size_t) band];
    const auto onMessageThread = kit::ParameterListenerThread::MessageThread;

    // The returned connections are kept in callbacks, so they last as long as the plot.
    callbacks.push_back (listeners.addParameterListener (*parameters.onOffParam, onMessageThread,
                                                         [this, band] { onBandOnOffChanged (band); }));
    callbacks.push_back (listeners.addParameterListener (*parameters.typeParam, onMessageThread,
                                                         [this, band] { onBandTypeChanged (band); }));
    // A change to any of these three values selects the band, even if it is off, and redraws the
    // curve.
    for (auto* value : { parameters.freqParam, parameters.qParam, parameters.gainParam })
        callbacks.push_back (
            listeners.addParameterListener (*value, onMessageThread, [this, band] { onBandValueChanged (band); }));
}

bool EQPlot::isBandOn (int band) const
{
    return eqParameters.eqParams[(size_t) band].onOffParam->get();
}

void EQPlot::updateHandleVisibility (int band)
{
    const auto on = isBandOn (band);
    const auto typeIndex = eqParameters.eqParams[(size_t) band].typeParam->getIndex();
    // A type index outside 0 to 2 maps to none. A band that is on but draws no filter then shows
    // only its frequency dot.
    const auto drawsFilter = bandTypeToPlotType (typeIndex) != kit::EQ::EQPlotFilterType::none;
    freqDots[(size_t) band]->setVisible (on);
    gainDots[(size_t) band]->setVisible (on && drawsFilter);
    qDots[(size_t) band]->setVisible (on && drawsFilter);
}

void EQPlot::onBandOnOffChanged (int band)
{
    updateHandleVisibility (band);
    // A band switched on becomes the selected one; switching it off clears the selection.
    selectBand (isBandOn (band) ? band : -1);
    invalidatePlotImage();
}

void EQPlot::onBandTypeChanged (int band)
{
    updateHandleVisibility (band);
    selectBand (isBandOn (band) ? band : -1);
    invalidatePlotImage();
}

void EQPlot::onBandValueChanged (int band)
{
    selectBand (band);
    invalidatePlotImage();
}

void EQPlot::selectBand (int bandIndex)
{
    for (int i = 0; i < (int) bandGroups.size(); ++i)
    {
        // Every group is repainted, so the old ring disappears and the new one appears in the same
        // pass.
        bandGroups[(size_t) i].isSelected = i == bandIndex;
        bandGroups[(size_t) i].repaint();
    }
}

kit::EQ::EQPlotFilterType EQPlot::bandTypeToPlotType (int typeIndex)
{
    switch (typeIndex)
    {
    case 0:
        return kit::EQ::EQPlotFilterType::lowShelf;
    case 1:
        return kit::EQ::EQPlotFilterType::bell;
    case 2:
        return kit::EQ::EQPlotFilterType::highShelf;
    default:
        return kit::EQ::EQPlotFilterType::none;
    }
}

void EQPlot::resized()
{
    // The base class is resized first, and the image is invalidated because its size and every
    // coordinate in it depend on the bounds.
    kit::EQ::EqualizerPlotWithParameters<1>::resized();
    for (auto& group : bandGroups)
        group.setBounds (getLocalBounds());
    invalidatePlotImage();
}

void EQPlot::mouseDown (const juce::MouseEvent& e)
{
    // Clears the selection, then hands the event on in the parent's coordinates, so the parent
    // still sees a press anywhere on the plot.
    selectBand (-1);
    if (auto* parent = getParentComponent())
        parent->mouseDown (e.getEventRelativeTo (parent));
}

void EQPlot::invalidatePlotImage()
{
    plotImageValid = false;
    repaint();
}

void EQPlot::paint (juce::Graphics& g)
{
    // A zero-sized plot would build an empty image, so paint returns early.
    if (layerComposedByOwner || getWidth() <= 0 || getHeight() <= 0)
        return;

    // On a display scale of 2, the image is rebuilt at twice the size and drawn scaled by 0.5. Any
    // change of scale forces a rebuild.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (! plotImageValid || scale != plotImageScale)
        renderPlotImage (scale);

    // At a scale of 1 a plain copy: any transform sends the image through the resampler.
    if (plotImageScale == 1.0f)
        g.drawImageAt (plotLayer.getImage(), 0, 0);
    else
        g.drawImageTransformed (plotLayer.getImage(), juce::AffineTransform::scale (1.0f / plotImageScale));
}

void EQPlot::blendLayerOnto (juce::Image& frame, juce::Rectangle<int> area)
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    // blendOnto needs pixels at 1:1, so a layer cached at another scale is rebuilt at 1 first.
    if (! plotImageValid || plotImageScale != 1.0f)
        renderPlotImage (1.0f);
    plotLayer.blendOnto (frame, area);
}

void EQPlot::renderPlotImage (float scale)
{
    // At scale 1.5, an 800 by 600 plot gives a 1200 by 900 image, cleared to transparent.
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) getWidth() * scale),
                       juce::roundToInt ((float) getHeight() * scale), true);
    {
        juce::Graphics g (image);
        // The transform lets the draw functions below work in component coordinates whatever the
        // scale.
        g.addTransform (juce::AffineTransform::scale (scale));

        // Labels go down first, the grid over them, then the curve over all.
        drawMagnitudeLabels (g);
        drawFrequencyLabels (g);
        drawGrid (g);
        drawCurve (g);
    }
    plotLayer.setImage (image);
    plotImageScale = scale;
    plotImageValid = true;
}

juce::String EQPlot::magnitudeLabelText (float decibels)
{
    return juce::String ((double) decibels) + " dB";
}

juce::String EQPlot::frequencyLabelText (float frequencyHz)
{
    // 1000 Hz and above are divided down: 10000 gives "10 kHz" and 100 gives "100 Hz".
    const auto inKilohertz = frequencyHz >= 1000.0f;
    return juce::String ((double) (inKilohertz ? frequencyHz / 1000.0f : frequencyHz)) + (inKilohertz ? " kHz" : " Hz");
}

juce::Font EQPlot::useLabelFont (juce::Graphics& g) const
{
    const juce::SharedResourcePointer<Fonts> fonts;
    // The height is rounded to whole pixels, so labels stay crisp.
    const auto font =
        fonts->geistMonoRegular.withHeight ((float) juce::roundToInt (labelHeightPerPlotHeight * (float) getHeight()));
    g.setFont (font);
    g.setColour (colours::text);
    return font;
}

int EQPlot::labelMargin() const
{
    return juce::roundToInt (labelMarginPerPlotWidth * (float) getWidth());
}

void EQPlot::drawMagnitudeLabels (juce::Graphics& g) const
{
    const auto font = useLabelFont (g);
    const auto margin = labelMargin();
    for (auto level : gridLevelsDB)
    {
        const auto text = magnitudeLabelText (level);
        // Each level label sits one margin below its line and one margin from the left edge. Its
        // width is the text's width rounded up, so the text is not cut.
        const auto y = (int) getYCoordinateForDecibels (level);
        g.drawText (text, margin, y + margin, (int) std::ceil (font.getStringWidthFloat (text)), (int) font.getHeight(),
                    juce::Justification::left);
    }
}

void EQPlot::drawFrequencyLabels (juce::Graphics& g) const
{
    const auto font = useLabelFont (g);
    const auto margin = labelMargin();
    for (auto frequency : emphasisedFrequencies)
    {
        const auto text = frequencyLabelText (frequency);
        const auto x = (int) getXCoordinateForFrequency (frequency);
        // All frequency labels share the +18 dB row and sit one margin to the right of their line.
        const auto y = (int) getYCoordinateForDecibels (frequencyLabelLevelDB);
        g.drawText (text, x + margin, y, (int) std::ceil (font.getStringWidthFloat (text)), (int) font.getHeight(),
                    juce::Justification::topLeft);
    }
}

void EQPlot::drawGrid (juce::Graphics& g) const
{
    const auto width = (float) getWidth();
    const auto height = (float) getHeight();
    const auto verticalLine = [&] (float frequency)
    {
        const auto x = getXCoordinateForFrequency (frequency);
        g.drawLine (x, 0.0f, x, height, 1.0f);
    };
    const auto horizontalLine = [&] (float level)
    {
        const auto y = getYCoordinateForDecibels (level);
        g.drawLine (0.0f, y, width, y, 1.0f);
    };

    g.setColour (colours::grid);
    // The regular lines come first, and the emphasised frequencies and 0 dB are drawn again over
    // them in the emphasis colour.
    for (auto frequency : kit::plot::makeGridFrequencies (params))
        verticalLine (frequency);
    g.setColour (colours::gridEmphasis);
    for (auto frequency : emphasisedFrequencies)
        verticalLine (frequency);
    g.setColour (colours::grid);
    for (auto level : gridLevelsDB)
        horizontalLine (level);
    g.setColour (colours::gridEmphasis);
    horizontalLine (0.0f);
}

void EQPlot::drawCurve (juce::Graphics& g) const
{
    const auto& curve = getMasterFilterPath();
    if (curve.isEmpty())
        return;

    const auto stroke = [&] (juce::Colour colour, float width)
    {
        g.setColour (colour);
        g.strokePath (curve, juce::PathStrokeType (width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    };
    const auto fade = [] (int layer) { return 1.0f / (float) ((layer + 1) * (layer + 1)); };

    // The two glow passes overlap at widths 2 to 21 and 2 to 19. A solid 2 px accent core and a 1
    // px highlight then go on top.
    for (int i = 0; i < firstGlowLayers; ++i)
        stroke (colours::accent.withAlpha (fade (i)), (float) (i + 2));
    for (int i = 0; i < secondGlowLayers; ++i)
        stroke (colours::glow.withMultipliedAlpha (fade (i)), (float) (i + 2));
    stroke (colours::accent, 2.0f);
    stroke (curveHighlight, 1.0f);
}
} // namespace velmora::eq
