/*
 * The editor's shared look: its fonts come from the shared Fonts set and its colour scheme and
 * colour ids from the palette. It has its own drawing for buttons, labels, alert boxes, table
 * headers and progress bars. Every graphics context it creates renders through
 * kit::DirectPixelsRenderer. It records each popup menu window it prepares, dropping entries whose
 * window is gone. That record lets the destructor close just the menus still drawn with this look,
 * by first taking the look off each one and then sending it an Escape key press.
 */
#include "source/editor/lnf/GlobalLNF.h"

#include "kit/gui/DirectPixelsRenderer.h"
#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

#include <algorithm>

namespace velmora::lnf
{
namespace
{
    constexpr float buttonTextHeight = 14.0f;
    constexpr int tableHeaderTextInset = 4;
    // At 15 ms per pixel the stripes move about 67 pixels a second.
    constexpr int stripeMillisecondsPerPixel = 15;
    constexpr float stripeOpacity = 0.85f;
    // A 20-pixel bar gets 12-pixel text.
    constexpr float progressTextHeightRatio = 0.6f;

    // JUCE's V4 alert box: corner size, outline width, and the column left of the text that the
    // icon has to itself. The icon sits inside that column, level with the title.
    constexpr float alertCornerSize = 4.0f;
    constexpr float alertOutlineThickness = 2.0f;
    constexpr int alertIconColumnWidth = 80;
    constexpr int alertTextTop = 30;
    constexpr int alertTextBottomMargin = 20;
    // A 48-pixel square from x 16 to 64, inside the 80-pixel icon column.
    const juce::Rectangle<float> alertIconArea { 16.0f, 26.0f, 48.0f, 48.0f };

    /** V4's icon shapes and colours: a rounded triangle with "!" for a warning, a disc with "i" or
        "?" otherwise, the character cut out of the shape. */
    void drawAlertIcon (juce::Graphics& g, juce::MessageBoxIconType type, juce::Rectangle<float> area)
    {
        const auto isWarning = type == juce::MessageBoxIconType::WarningIcon;
        juce::Path icon;

        if (isWarning)
        {
            icon.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                              area.getBottom());
            // Rounding the triangle's corners by 5 pixels.
            icon = icon.createPathWithRoundedCorners (5.0f);
        }
        else
        {
            icon.addEllipse (area);
        }

        // Every type other than the warning and info icons gets a question mark.
        const auto character = isWarning ? '!' : type == juce::MessageBoxIconType::InfoIcon ? 'i' : '?';
        juce::GlyphArrangement glyph;
        glyph.addFittedText ({ area.getHeight() * 0.9f, juce::Font::bold }, juce::String::charToString (character),
                             area.getX(), area.getY(), area.getWidth(), area.getHeight(), juce::Justification::centred,
                             false);
        // The glyph's outline is added to the same path. With the even-odd winding set below, the
        // character becomes a hole wherever it overlaps the shape.
        glyph.createPath (icon);
        icon.setUsingNonZeroWinding (false);

        g.setColour (isWarning ? juce::Colour (0x66ff2a00) : juce::Colour (0xff00b0b9).withAlpha (0.4f));
        g.fillPath (icon);
    }

    juce::LookAndFeel_V4::ColourScheme makeColourScheme()
    {
        // The nine entries follow JUCE's UIColour order: window, widget and menu backgrounds,
        // outline, default text, default fill, highlighted text, highlighted fill, menu text.
        return { colours::control,     colours::control,
                 colours::control,     colours::list,
                 colours::text,        colours::text,
                 juce::Colours::white, juce::Colours::white.withAlpha ((juce::uint8) 0x33),
                 colours::text };
    }
} // namespace

GlobalLNF::GlobalLNF()
{
    setDefaultSansSerifTypeface (fonts->syneRegular.getTypefacePtr());
    // setColourScheme reassigns JUCE's colour ids from the scheme, so the individual ids set below
    // must come after it or they would be overwritten.
    setColourScheme (makeColourScheme());

    setColour (juce::ListBox::backgroundColourId, colours::list);
    setColour (juce::ListBox::textColourId, colours::text);
    setColour (juce::ScrollBar::thumbColourId, colours::raised);
    setColour (juce::AlertWindow::backgroundColourId, colours::list);
    setColour (juce::ProgressBar::backgroundColourId, colours::control);
    setColour (juce::ProgressBar::foregroundColourId, colours::accent);
    setColour (juce::Label::textColourId, colours::text);
}

GlobalLNF::~GlobalLNF()
{
    // A menu opened asynchronously may still be drawing with this look. JUCE's way of closing
    // menus closes every menu of the process, another editor's included: close only ours.
    dismissMenusDrawnWithThisLook();
}

void GlobalLNF::preparePopupMenuWindow (juce::Component& newWindow)
{
    juce::LookAndFeel_V4::preparePopupMenuWindow (newWindow);

    // Entries whose window has been deleted compare equal to nullptr. Pruning them here keeps the
    // list from growing by one with every menu ever opened.
    menuWindows.erase (std::remove (menuWindows.begin(), menuWindows.end(), nullptr), menuWindows.end());
    menuWindows.emplace_back (&newWindow);
}

void GlobalLNF::dismissMenusDrawnWithThisLook()
{
    // JUCE has no call that closes one menu; a menu window answers Escape by closing its whole
    // menu, submenus included, as when a person presses it. The look comes off first, so a
    // closed window that waits to be deleted holds no reference to this dying look.
    for (const auto& window : menuWindows)
    {
        auto* const menuWindow = window.getComponent();
        // Skips windows already deleted and those now drawn with another look.
        if (menuWindow == nullptr || &menuWindow->getLookAndFeel() != this)
            continue;

        menuWindow->setLookAndFeel (nullptr);
        menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    }
}

juce::Typeface::Ptr GlobalLNF::getTypefaceForFont (const juce::Font&)
{
    // The font asked for is ignored, so bold or italic requests also come back as Syne Regular.
    return fonts->syneRegular.getTypefacePtr();
}

void GlobalLNF::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool, bool)
{
    // The colour the button asks for is ignored; the body comes from drawButtonBody alone.
    drawing::drawButtonBody (g, button);
}

void GlobalLNF::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                                bool shouldDrawButtonAsDown)
{
    drawing::drawButtonBody (g, button);

    // The text turns white while hovered or pressed; otherwise it is the standard text colour.
    const auto ink = shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown ? juce::Colours::white : colours::text;
    g.setColour (drawing::dimmed (ink, button));
    g.setFont (fonts->syneRegular.withHeight (buttonTextHeight));
    g.drawFittedText (button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, 1, 0.0f);
}

void GlobalLNF::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                              juce::TextLayout& textLayout)
{
    juce::Path box;
    box.addRoundedRectangle (alert.getLocalBounds().toFloat(), alertCornerSize);
    // Clipping to the rounded box keeps the fill out of the corners and clips the outer half of
    // the 2-pixel stroke, so 1 pixel of outline shows.
    g.reduceClipRegion (box);

    g.fillAll (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.strokePath (box, juce::PathStrokeType (alertOutlineThickness));

    const auto hasIcon = alert.getAlertType() != juce::MessageBoxIconType::NoIcon;
    if (hasIcon)
        drawAlertIcon (g, alert.getAlertType(), alertIconArea);

    const auto inside = alert.getLocalBounds().reduced (1);
    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The text starts 80 pixels right when an icon is shown and 30 pixels down. Its height leaves
    // room for the buttons plus 20 pixels: a 200-pixel alert with 28-pixel buttons gives 198 - 28
    // - 20 = 150 rows.
    textLayout.draw (g, juce::Rectangle<int> (inside.getX() + (hasIcon ? alertIconColumnWidth : 0), alertTextTop,
                                              inside.getWidth(),
                                              inside.getHeight() - getAlertWindowButtonHeight() - alertTextBottomMargin)
                            .toFloat());
}

juce::Font GlobalLNF::getAlertWindowTitleFont()
{
    return fonts->syneBold.withHeight (18.0f);
}
juce::Font GlobalLNF::getAlertWindowMessageFont()
{
    return fonts->syneRegular.withHeight (16.0f);
}
juce::Font GlobalLNF::getAlertWindowFont()
{
    return fonts->syneRegular.withHeight (14.0f);
}
std::unique_ptr<juce::LowLevelGraphicsContext>
GlobalLNF::createGraphicsContext (const juce::Image& imageToRenderOn, juce::Point<int> origin,
                                  const juce::RectangleList<int>& initialClip)
{
    return std::make_unique<kit::DirectPixelsRenderer> (imageToRenderOn, origin, initialClip);
}

juce::Font GlobalLNF::getPopupMenuFont()
{
    return fonts->syneRegular.withHeight (17.0f);
}

void GlobalLNF::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While the label is being edited, its editor shows the text, so nothing is drawn beneath it.
    if (label.isBeingEdited())
        return;

    const auto& font = fonts->syneRegular;
    // The label's own font is not used. A 40-pixel label with the 14-pixel font allows 2 lines,
    // and a label shorter than one line still allows 1.
    const auto maximumLines = juce::jmax (1, (int) ((float) label.getHeight() / font.getHeight()));

    g.setColour (drawing::dimmed (label.findColour (juce::Label::textColourId), label));
    g.setFont (font);
    g.drawFittedText (label.getText(), label.getLocalBounds(), label.getJustificationType(), maximumLines,
                      label.getMinimumHorizontalScale());
}

void GlobalLNF::drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header)
{
    g.fillAll (colours::background);

    g.setColour (colours::border);
    // A 1-pixel border line along the header's bottom.
    g.fillRect (header.getLocalBounds().removeFromBottom (1));

    const auto numColumns = header.getNumColumns (true);
    auto columnRight = 0;

    // Sums the visible columns' widths to find the right edge of the last one.
    for (int i = 0; i < numColumns; ++i)
        columnRight += header.getColumnWidth (header.getColumnIdOfIndex (i, true));

    // Walks back from the right, drawing a 1-pixel line on each column's last pixel. Visible
    // widths 100 and 50 put lines at x 149 and 99.
    for (int i = numColumns; --i >= 0;)
    {
        g.fillRect (columnRight - 1, 0, 1, header.getHeight());
        columnRight -= header.getColumnWidth (header.getColumnIdOfIndex (i, true));
    }
}

void GlobalLNF::drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent&, const juce::String& columnName,
                                       int, int width, int height, bool isMouseOver, bool isMouseDown, int columnFlags)
{
    // A pressed column gets alpha 0x80; a hovered one gets 0.625 of that, which is 0x50.
    const auto highlight = colours::background.withAlpha ((juce::uint8) 0x80);

    if (isMouseDown)
        g.fillAll (highlight);
    else if (isMouseOver)
        g.fillAll (highlight.withMultipliedAlpha (0.625f));

    g.setColour (colours::text);

    // Text is inset 4 pixels on each side, and jmax clamps a narrower column to zero width rather
    // than a negative one.
    juce::Rectangle<int> area (tableHeaderTextInset, 0, juce::jmax (0, width - 2 * tableHeaderTextInset),
                               juce::jmax (0, height));

    const auto sortedForwards = (columnFlags & juce::TableHeaderComponent::sortedForwards) != 0;
    const auto sortedBackwards = (columnFlags & juce::TableHeaderComponent::sortedBackwards) != 0;

    if (sortedForwards || sortedBackwards)
    {
        // The chevron takes a square of half the header's height from the text area's right, no
        // wider than the area, less 2 pixels each side. A 24-pixel header gives an 8-pixel box.
        const auto box =
            drawing::reducedClamped (area.removeFromRight (juce::jmin (area.getWidth(), height / 2)).toFloat(), 2.0f);

        juce::Path chevron;
        chevron.startNewSubPath (0.0f, 0.0f);
        // The unit-wide chevron points up for a forwards sort and down for a backwards one before
        // it is fitted into the box.
        chevron.lineTo (0.5f, sortedForwards ? -0.6f : 0.6f);
        chevron.lineTo (1.0f, 0.0f);
        g.strokePath (drawing::fitted (chevron, box), drawing::roundedStroke (1.0f));
    }

    g.setFont (fonts->syneMedium);
    g.drawFittedText (columnName, area, juce::Justification::centredLeft, 1, 0.0f);
}

void GlobalLNF::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                                 const juce::String& textToShow)
{
    // JUCE 7 draws a square bar circular; this look draws the linear style only.
    if (width == height || width <= 0 || height <= 0)
        return;

    const auto background = bar.findColour (juce::ProgressBar::backgroundColourId);
    const auto foreground = bar.findColour (juce::ProgressBar::foregroundColourId);
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) width, (float) height);
    const auto cornerSize = (float) height * 0.5f;

    g.setColour (background);
    g.fillRoundedRectangle (bounds, cornerSize);

    // A progress outside 0 to 1, such as JUCE's -1 for an unknown amount, draws moving stripes
    // instead.
    if (progress >= 0.0 && progress <= 1.0)
    {
        juce::Path track;
        track.addRoundedRectangle (bounds, cornerSize);
        // Clipping to the track keeps rounded ends on a fill narrower than the corner diameter.
        // Saving and restoring the state keeps the clip from reaching the text.
        g.saveState();
        g.reduceClipRegion (track);
        g.setColour (foreground);
        g.fillRoundedRectangle (bounds.withWidth (bounds.getWidth() * (float) progress), cornerSize);
        g.restoreState();
    }
    else
    {
        drawProgressStripes (g, foreground, bounds, cornerSize);
    }

    if (textToShow.isNotEmpty())
    {
        g.setColour (colours::text);
        g.setFont (fonts->geistMonoRegular.withHeight ((float) height * progressTextHeightRatio));
        g.drawFittedText (textToShow, 0, 0, width, height, juce::Justification::centred, 1, 0.0f);
    }
}

void GlobalLNF::drawProgressStripes (juce::Graphics& g, juce::Colour foreground, juce::Rectangle<float> bounds,
                                     float cornerSize)
{
    const auto width = (int) bounds.getWidth();
    const auto height = (int) bounds.getHeight();
    // The stripe period is twice the bar's height. Each stripe is a parallelogram one height wide
    // that leans left by one height. The millisecond counter sets the offset within the period: a
    // 10-pixel bar at 3000 ms is at 200 % 20 = 0.
    const auto stripeWidth = 2 * height;
    const auto position =
        (int) ((juce::Time::getMillisecondCounter() / stripeMillisecondsPerPixel) % (juce::uint32) stripeWidth);

    juce::Path stripes;

    // Starting at -position and running past width + stripeWidth covers both ends of the bar
    // despite the lean and the offset.
    for (auto x = -position; x < width + stripeWidth; x += stripeWidth)
        stripes.addQuadrilateral ((float) x, 0.0f, (float) (x + height), 0.0f, (float) x, (float) height,
                                  (float) (x - height), (float) height);

    // The image starts cleared, so its corners outside the rounded bar stay transparent and the
    // stripes show only inside the bar's shape.
    juce::Image fill (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics imageGraphics (fill);
        imageGraphics.setColour (foreground);
        imageGraphics.fillRoundedRectangle (bounds, cornerSize);
    }

    // The tile's origin at 0, 0 lines the image up with the bar's bounds, which also start at 0,
    // 0, and the stripes are drawn at 0.85 opacity.
    g.setTiledImageFill (fill, 0, 0, stripeOpacity);
    g.fillPath (stripes);
}
} // namespace velmora::lnf
