#pragma once

#include "source/editor/lnf/Fonts.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace velmora::lnf
{
/**
    The editor's default look: JUCE's V4 look with the editor's palette as its colour scheme, Syne
    as the typeface of every font that has none of its own, and the editor's drawing of labels,
    text buttons, alert boxes, table headers and progress bars.

    Every other look of the editor derives from this one and inherits what it does not override.
    An editor window makes one shared instance JUCE's default look through `DefaultLookScope`;
    components without a look of their own (the plug-in list, its scan window, alert boxes,
    popup menus) then draw through it.

    Each look holds the shared font set while it lives, so the set is built once. Destroying a
    look first dismisses the popup menus still drawing with it (those JUCE prepared with it and
    that still use it), and leaves every other menu open, such as one in another editor.
    Message thread only, like every look.
*/
class GlobalLNF : public juce::LookAndFeel_V4
{
public:
    GlobalLNF();
    ~GlobalLNF() override;

    /** The typeface of Syne Regular, whatever the font asks for. */
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    /** JUCE's V4 alert box with its icon drawn inside the box, where V4 lets it stick out over the
        top-left edge, and nothing drawn outside the box's rounded edge. */
    void drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                       juce::TextLayout& textLayout) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    /** The software renderer, as JUCE's own look makes it, in a form that lets a component find
        the window's pixels and draw into them itself (kit::DirectPixelsRenderer). */
    std::unique_ptr<juce::LowLevelGraphicsContext>
    createGraphicsContext (const juce::Image& imageToRenderOn, juce::Point<int> origin,
                           const juce::RectangleList<int>& initialClip) override;

    juce::Font getPopupMenuFont() override;
    /** Remembers the menu window, which this look draws until the menu closes. */
    void preparePopupMenuWindow (juce::Component& newWindow) override;

    /** Text only, in Syne Regular 14, over the whole label; nothing while the label is edited. */
    void drawLabel (juce::Graphics& g, juce::Label& label) override;

    void drawTableHeaderBackground (juce::Graphics& g, juce::TableHeaderComponent& header) override;
    void drawTableHeaderColumn (juce::Graphics& g, juce::TableHeaderComponent& header, const juce::String& columnName,
                                int columnId, int width, int height, bool isMouseOver, bool isMouseDown,
                                int columnFlags) override;

    /** The linear bar only (a square bar, which JUCE draws circular, draws nothing): a rounded
        track, the determinate fill or, for a progress outside 0..1, moving stripes. */
    void drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                          const juce::String& textToShow) override;

protected:
    /** The shared font set, alive as long as this look. */
    const Fonts& getFonts() const noexcept { return *fonts; }

private:
    void dismissMenusDrawnWithThisLook();
    void drawProgressStripes (juce::Graphics& g, juce::Colour foreground, juce::Rectangle<float> bounds,
                              float cornerSize);

    juce::SharedResourcePointer<Fonts> fonts;
    // Menu windows prepared with this look; a window that closed and was deleted reads null.
    std::vector<juce::Component::SafePointer<juce::Component>> menuWindows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalLNF)
};
} // namespace velmora::lnf
