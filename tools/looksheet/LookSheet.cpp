/*
 * Paints a fixed catalogue of the editor's looks into one ARGB image. The looks covered are button
 * and filter-type states, labels, knobs, gradient images, table headers, progress bars, popup
 * menus, and a toolbar mock-up with panel headings. renderLookSheet owns the image and a single
 * SheetPainter, whose cursor only moves down. Each paint function calls section, then row, cell
 * and endRow (or block), so rows stack in call order. Cells run their paint callbacks at once, so
 * each row builds short-lived components on the stack, lends them a look, paints them, and
 * detaches the look before either is destroyed.
 */
#include "looksheet/LookSheet.h"

#include "source/editor/lnf/AutomaticGainBtnLNF.h"
#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/DefaultLookScope.h"
#include "source/editor/lnf/FilterTypeBtnsLNF.h"
#include "source/editor/lnf/HidePluginListBtnLNF.h"
#include "source/editor/lnf/KnobGradCrunchLNF.h"
#include "source/editor/lnf/KnobGradGritLNF.h"
#include "source/editor/lnf/KnobGradWarmthLNF.h"
#include "source/editor/lnf/KnobLNF.h"
#include "source/editor/lnf/KnobLabel2LinesLNF.h"
#include "source/editor/lnf/KnobLabelLNF.h"
#include "source/editor/lnf/LookDrawing.h"
#include "source/editor/lnf/MenuLNF.h"
#include "source/editor/lnf/PowerBtnsLNF.h"
#include "source/editor/lnf/PresetsCompLNF.h"
#include "source/editor/lnf/ShowPluginListBtnLNF.h"
#include "source/editor/lnf/VersionLabelLNF.h"

#include <EditorResources.h>

namespace looksheet
{
namespace
{
    namespace colours = velmora::colours;
    namespace lnf = velmora::lnf;

    // Section titles and rules span this width less 16 pixels on each side; only the height is
    // cropped at the end.
    constexpr int sheetWidth = 1240;
    // Every row's cells start at this x; the row caption is fitted into 190 − 24 = 166 pixels
    // starting at x 16.
    constexpr int captionWidth = 190;
    constexpr int cellGap = 18;
    constexpr int rowGap = 26;
    constexpr int minimumSlotWidth = 80;

    /** Paints rows of cells: a caption on the left, then each cell with its state written under it. */
    class SheetPainter
    {
    public:
        // Keeps a reference to the graphics context, so the context must outlive the painter.
        explicit SheetPainter (juce::Graphics& graphics)
            : g (graphics)
        {
        }

        void section (const juce::String& title)
        {
            // Advances the cursor by 44 in all: 10 above the title, a 20-high title, a 1-pixel
            // rule 22 below its top, then space down to 34.
            y += 10;
            g.setColour (colours::bright);
            g.setFont (captionFont().withHeight (15.0f));
            g.drawText (title, 16, y, sheetWidth - 32, 20, juce::Justification::left);
            g.setColour (colours::separator);
            g.fillRect (16, y + 22, sheetWidth - 32, 1);
            y += 34;
        }

        /** Starts a row of cells `height` pixels high. */
        void row (const juce::String& caption, int height)
        {
            g.setColour (colours::text);
            g.setFont (captionFont());
            // The caption box is at least 16 high so short rows still fit a line, and the caption
            // may wrap onto up to three lines.
            g.drawFittedText (caption, 16, y, captionWidth - 24, juce::jmax (height, 16),
                              juce::Justification::centredLeft, 3);
            // Only x resets here; y stays put until endRow, so every cell of the row shares the
            // same top.
            x = captionWidth;
            // cell clips each painting to this height and writes the state captions just below it.
            rowHeight = height;
        }

        /** Paints a cell of the given width with the painter, and writes the state under it. */
        void cell (int width, const juce::String& state, const std::function<void (juce::Graphics&)>& paint)
        {
            // Narrow cells get room for their caption; the content sits in the middle of its slot.
            const auto slot = juce::jmax (width, minimumSlotWidth);
            // For a 30-wide button the slot is 80 and the content starts 25 in; for 21 it starts
            // (80 − 21) / 2 = 29 in, as integer division rounds down.
            const auto left = x + (slot - width) / 2;

            // The callback sees (0, 0) at the cell's top-left and cannot draw outside width ×
            // rowHeight; restoring keeps its origin, clip and colour changes out of the next cell.
            // It runs right here, so whatever it captures by reference only has to live through
            // this call.
            g.saveState();
            g.setOrigin (left, y);
            g.reduceClipRegion (0, 0, width, rowHeight);
            paint (g);
            g.restoreState();

            g.setColour (colours::dim);
            g.setFont (captionFont().withHeight (11.0f));
            // The state caption is centred under the whole slot rather than the content, squeezed
            // onto one line.
            g.drawFittedText (state, x, y + rowHeight + 3, slot, 14, juce::Justification::centredTop, 1);
            // For an 80-pixel slot the next cell starts 98 pixels further right.
            x += slot + cellGap;
        }

        // Must follow each row's cells; the 14-high state captions at 3 below the row end at 17,
        // inside the 26-pixel gap.
        void endRow() { y += rowHeight + rowGap; }

        /** Paints something at an absolute place of the next rows (for wide mock-ups). */
        void block (int height, const std::function<void (juce::Graphics&, int top)>& paint)
        {
            // The callback gets the current y as `top` and draws on the context as it is, with no
            // origin or clip change, so it must keep itself within `height`.
            paint (g, y);
            y += height + rowGap;
        }

        // The bottom of the last row's gap, which renderLookSheet crops the image to.
        int usedHeight() const noexcept { return y; }

    private:
        static juce::Font captionFont()
        {
            return juce::Font (juce::SharedResourcePointer<velmora::Fonts>()->geistMonoRegular).withHeight (12.0f);
        }

        juce::Graphics& g;
        // x moves across a row and y down the sheet from 16; rowHeight is 0 until the first row
        // call.
        int x = captionWidth, y = 16, rowHeight = 0;
    };

    void paintComponent (juce::Graphics& g, juce::Component& component)
    {
        // Paints the component and its children at the current origin, not at its own position,
        // which is why components here sit at (0, 0) or are placed with setOrigin.
        component.paintEntireComponent (g, true);
    }

    /** What a button paints in a given mouse state, through its own look. */
    void paintButtonState (juce::Graphics& g, juce::Button& button, bool over, bool down)
    {
        // Calls the look's draw methods directly with the given over/down flags, so mouse states
        // can be shown without a mouse.
        auto& look = button.getLookAndFeel();

        // Toggle buttons go through drawToggleButton alone.
        if (auto* toggle = dynamic_cast<juce::ToggleButton*> (&button))
        {
            look.drawToggleButton (g, *toggle, over, down);
            return;
        }

        // Other buttons get their background in their buttonColourId colour; only text buttons
        // then get text, so a DrawableButton shows just its background.
        look.drawButtonBackground (g, button, button.findColour (juce::TextButton::buttonColourId), over, down);

        if (auto* textButton = dynamic_cast<juce::TextButton*> (&button))
            look.drawButtonText (g, *textButton, over, down);
    }

    struct ButtonState
    {
        const char* name;
        // over and down go to the look as mouse flags; on and enabled are set on the button itself
        // before painting.
        bool over, down, on, enabled;
    };

    // The last state pairs a press with a disabled button.
    const std::vector<ButtonState> mouseStates {
        { "normal", false, false, false, true },    { "over", true, false, false, true },
        { "down", false, true, false, true },       { "on", false, false, true, true },
        { "disabled", false, false, false, false }, { "disabled, down", false, true, false, false }
    };

    // Toggle-drawn buttons are shown disabled in both positions.
    const std::vector<ButtonState> toggleStates { { "off", false, false, false, true },
                                                  { "on", false, false, true, true },
                                                  { "off, over", true, false, false, true },
                                                  { "disabled off", false, false, false, false },
                                                  { "disabled on", false, false, true, false } };

    void buttonRow (SheetPainter& sheet, const juce::String& caption, juce::Button& button,
                    const std::vector<ButtonState>& states)
    {
        // The row takes the button's height, so the button must be sized before this call.
        sheet.row (caption, button.getHeight());

        for (const auto& state : states)
        {
            // One button is repainted per cell, its toggle and enabled state changed first,
            // without notifications so no listeners fire.
            sheet.cell (button.getWidth(), state.name,
                        [&] (juce::Graphics& g)
                        {
                            button.setToggleState (state.on, juce::dontSendNotification);
                            button.setEnabled (state.enabled);
                            paintButtonState (g, button, state.over, state.down);
                        });
        }

        // Leaves the button enabled and off after the last state.
        button.setEnabled (true);
        button.setToggleState (false, juce::dontSendNotification);
        sheet.endRow();
    }

    /** A row of a text button of the given size with the look (the default one when null). */
    void textButtonRow (SheetPainter& sheet, const juce::String& caption, juce::LookAndFeel* look,
                        const juce::String& text, juce::Point<int> size, const std::vector<ButtonState>& states)
    {
        juce::TextButton button (text);
        // nullptr leaves the button on the default look and feel; the look is detached again
        // before the button is destroyed.
        button.setLookAndFeel (look);
        button.setSize (size.x, size.y);
        buttonRow (sheet, caption, button, states);
        button.setLookAndFeel (nullptr);
    }

    void paintButtons (SheetPainter& sheet)
    {
        sheet.section ("Buttons");

        textButtonRow (sheet, "GlobalLNF text button", nullptr, "DEACTIVATE", { 110, 30 }, mouseStates);
        // Each look is a local of this function and must outlive the rows painted with it.
        lnf::ShowPluginListBtnLNF showLook;
        textButtonRow (sheet, "ShowPluginListBtnLNF", &showLook, "PLUGINS", { 85, 30 }, mouseStates);
        lnf::HidePluginListBtnLNF hideLook;
        // The 30-wide HIDE and 21-wide power buttons still get 80-pixel slots, centred.
        textButtonRow (sheet, "HidePluginListBtnLNF", &hideLook, "HIDE", { 30, 30 }, mouseStates);
        lnf::PowerBtnsLNF powerLook;
        textButtonRow (sheet, "PowerBtnsLNF 21 x 21", &powerLook, "Power", { 21, 21 }, toggleStates);
        lnf::AutomaticGainBtnLNF gainLook;
        textButtonRow (sheet, "AutomaticGainBtnLNF 30 x 56", &gainLook, "Automatic Gain", { 30, 56 }, toggleStates);
    }

    // Builds three 46 × 26 toggle buttons at y 0, 26 and 52, 78 high in all; only the one at index
    // `selected` is on.
    void paintFilterTypeStack (juce::Graphics& g, int selected, bool enabled)
    {
        lnf::FilterTypeBtnsLNF look;
        const char* ids[] = { "top", "middle", "bottom" };

        for (int i = 0; i < 3; ++i)
        {
            juce::ToggleButton button;
            button.setComponentID (ids[i]);
            button.setLookAndFeel (&look);
            button.setBounds (0, i * 26, 46, 26);
            button.setToggleState (i == selected, juce::dontSendNotification);
            button.setEnabled (enabled);

            // Each button is painted at its own place in the stack and clipped to its 46 × 26
            // area.
            g.saveState();
            g.setOrigin (button.getPosition());
            g.reduceClipRegion (button.getLocalBounds());
            paintButtonState (g, button, false, false);
            g.restoreState();
            // The look is local to this function, so it is detached before each button is
            // destroyed at the end of its iteration.
            button.setLookAndFeel (nullptr);
        }
    }

    void paintFilterTypes (SheetPainter& sheet)
    {
        // 78 = 3 × 26, the whole stack.
        sheet.row ("FilterTypeBtnsLNF stack of 3 (46 x 26 each)", 78);
        sheet.cell (46, "low shelf", [] (juce::Graphics& g) { paintFilterTypeStack (g, 0, true); });
        sheet.cell (46, "bell", [] (juce::Graphics& g) { paintFilterTypeStack (g, 1, true); });
        sheet.cell (46, "high shelf", [] (juce::Graphics& g) { paintFilterTypeStack (g, 2, true); });
        // The disabled stack keeps the middle button selected.
        sheet.cell (46, "disabled", [] (juce::Graphics& g) { paintFilterTypeStack (g, 1, false); });
        sheet.endRow();
    }

    void labelRow (SheetPainter& sheet, const juce::String& caption, juce::LookAndFeel* look, const juce::String& text,
                   int width, int height)
    {
        juce::Label label ({}, text);
        label.setLookAndFeel (look);
        label.setSize (width, height);
        label.setJustificationType (juce::Justification::centred);

        sheet.row (caption, height);
        // The cells paint at once, so disabling the label between them changes only the second.
        sheet.cell (width, "enabled", [&] (juce::Graphics& g) { paintComponent (g, label); });
        label.setEnabled (false);
        sheet.cell (width, "disabled", [&] (juce::Graphics& g) { paintComponent (g, label); });
        sheet.endRow();
        label.setLookAndFeel (nullptr);
    }

    void paintLabels (SheetPainter& sheet)
    {
        sheet.section ("Labels");

        lnf::KnobLabelLNF captionLook;
        labelRow (sheet, "KnobLabelLNF", &captionLook, "Output Gain", 84, 20);

        lnf::KnobLabel2LinesLNF twoLineLook;
        labelRow (sheet, "KnobLabel2LinesLNF", &twoLineLook, "Automatic Gain", 84, 40);

        lnf::VersionLabelLNF versionLook;
        // JUCE's project version macro.
        labelRow (sheet, "VersionLabelLNF", &versionLook, JucePlugin_VersionString, 84, 25);

        // Text written as UTF-8 with characters beyond plain Latin, shown in a wider label under
        // the default look.
        labelRow (sheet, "GlobalLNF label (outside text falls back)", nullptr,
                  juce::CharPointer_UTF8 ("Ondes Ω — Δ 8.0 ✓"), 220, 24);
    }

    struct KnobState
    {
        const char* name;
        // Share of the 0–100 range, e.g. 0.25 sets 25.0, shown with a " %" suffix.
        double proportion;
        bool enabled;
    };

    void knobRow (SheetPainter& sheet, const juce::String& caption, lnf::KnobLNF& look, bool withPowerButton)
    {
        const std::vector<KnobState> states { { "minimum", 0.0, true },
                                              { "a quarter", 0.25, true },
                                              { "middle", 0.5, true },
                                              { "maximum", 1.0, true },
                                              { "disabled", 0.6, false } };

        lnf::PowerBtnsLNF powerLook;
        sheet.row (caption, 100);

        for (const auto& state : states)
        {
            // A fresh slider per state, so no value or enabled flag carries over between cells.
            juce::Slider knob (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::TextBoxBelow);
            knob.setLookAndFeel (&look);
            knob.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 84, 21);
            knob.setBounds (0, 0, 84, 100);
            // With 0.1 steps, 100 × each listed share (0, 25, 50, 100, 60) lands exactly on a
            // step.
            knob.setRange (0.0, 100.0, 0.1);
            knob.setTextValueSuffix (" %");
            knob.setValue (100.0 * state.proportion, juce::dontSendNotification);
            knob.setEnabled (state.enabled);

            juce::TextButton power;
            power.setLookAndFeel (&powerLook);
            // 21 × 21 at (0, 79), over the left end of the 21-high value-box strip at the bottom
            // of the knob.
            power.setBounds (0, 79, 21, 21);
            // Power is on and enabled exactly when the knob is, so the disabled cell shows it
            // switched off.
            power.setToggleState (state.enabled, juce::dontSendNotification);
            power.setEnabled (state.enabled);

            sheet.cell (84, state.name,
                        [&] (juce::Graphics& g)
                        {
                            paintComponent (g, knob);

                            if (withPowerButton)
                            {
                                // The button is no child of the slider; it is painted by moving
                                // the origin to its position, bounded only by the 84 × 100 cell
                                // clip.
                                g.saveState();
                                g.setOrigin (power.getPosition());
                                paintButtonState (g, power, false, false);
                                g.restoreState();
                            }
                        });

            // Detached before both components are destroyed at the end of the iteration.
            power.setLookAndFeel (nullptr);
            knob.setLookAndFeel (nullptr);
        }

        sheet.endRow();
    }

    void paintKnobs (SheetPainter& sheet)
    {
        sheet.section ("Knobs (84 x 100, value box 21 high)");

        lnf::KnobLNF plain;
        knobRow (sheet, "KnobLNF", plain, false);
        lnf::KnobGradWarmthLNF warmth;
        knobRow (sheet, "KnobGradWarmthLNF (with a power button in the free square)", warmth, true);
        lnf::KnobGradCrunchLNF crunch;
        knobRow (sheet, "KnobGradCrunchLNF", crunch, true);
        lnf::KnobGradGritLNF grit;
        knobRow (sheet, "KnobGradGritLNF", grit, true);

        sheet.row ("Gradient discs 120 x 120", 120);
        // Caption and (data, size) pairs of PNG resources embedded in EditorResources.
        const std::pair<const char*, std::pair<const char*, int>> discs[] = {
            { "gradWarm.png", { EditorResources::gradWarm_png, EditorResources::gradWarm_pngSize } },
            { "gradCool.png", { EditorResources::gradCool_png, EditorResources::gradCool_pngSize } },
            { "gradRainbow.png", { EditorResources::gradRainbow_png, EditorResources::gradRainbow_pngSize } }
        };

        for (const auto& [name, bytes] : discs)
            sheet.cell (120, name,
                        [&bytes] (juce::Graphics& g)
                        { g.drawImageAt (juce::ImageCache::getFromMemory (bytes.first, bytes.second), 0, 0); });

        sheet.endRow();
    }

    void paintTableHeaders (SheetPainter& sheet)
    {
        juce::TableHeaderComponent header;
        header.addColumn ("Name", 1, 200);
        header.addColumn ("Format", 2, 80);
        header.addColumn ("Category", 3, 110);
        header.addColumn ("Manufacturer", 4, 150);
        // 200 + 80 + 110 + 150 = 540; the columns start at x 0, 200, 280 and 390.
        header.setSize (540, 24);

        sheet.row ("GlobalLNF table header", 24);
        // Name is the sort column, forwards.
        header.setSortColumnId (1, true);
        sheet.cell (540, "sorted forwards by Name", [&] (juce::Graphics& g) { paintComponent (g, header); });
        sheet.endRow();

        // An empty caption groups this row under the previous one's caption.
        sheet.row ("", 24);
        // Changes the same header's sort before the second cell paints it.
        header.setSortColumnId (3, false);
        sheet.cell (540, "sorted backwards by Category; Format under the mouse, Manufacturer pressed",
                    [&] (juce::Graphics& g)
                    {
                        paintComponent (g, header);
                        auto& look = header.getLookAndFeel();
                        // JUCE clips each column to its own area before drawing it.
                        g.saveState();
                        // Format is redrawn over itself at x 200 with the mouse-over flag, then
                        // Manufacturer at 390 pressed; origin and clip must match the widths above
                        // for each to cover its first paint.
                        g.setOrigin (200, 0);
                        g.reduceClipRegion (0, 0, 80, 24);
                        look.drawTableHeaderColumn (g, header, "Format", 2, 80, 24, true, false, 0);
                        g.restoreState();
                        g.saveState();
                        g.setOrigin (390, 0);
                        g.reduceClipRegion (0, 0, 150, 24);
                        look.drawTableHeaderColumn (g, header, "Manufacturer", 4, 150, 24, false, true, 0);
                        g.restoreState();
                    });
        sheet.endRow();
    }

    void paintProgressBars (SheetPainter& sheet)
    {
        // ProgressBar keeps a reference to this value, so it is declared before the bar; the draw
        // calls below pass their own progress values.
        double progress = 0.0;
        juce::ProgressBar bar (progress);
        bar.setSize (240, 20);
        // No look is set on the bar, so this is the default look.
        auto& look = bar.getLookAndFeel();

        sheet.row ("GlobalLNF progress bar 240 x 20", 20);
        sheet.cell (240, "0.5 with text",
                    [&] (juce::Graphics& g) { look.drawProgressBar (g, bar, 240, 20, 0.5, "50%"); });
        sheet.cell (240, "1.0", [&] (juce::Graphics& g) { look.drawProgressBar (g, bar, 240, 20, 1.0, {}); });
        // -1 is the value JUCE progress bars use when the amount is unknown.
        sheet.cell (240, "-1: moving stripes",
                    [&] (juce::Graphics& g) { look.drawProgressBar (g, bar, 240, 20, -1.0, "Scanning"); });
        // A 20 × 20 bar shows how the look copes when width equals height.
        sheet.cell (20, "square", [&] (juce::Graphics& g) { look.drawProgressBar (g, bar, 20, 20, 0.5, {}); });
        sheet.endRow();
    }

    void paintMenu (juce::Graphics& g, juce::LookAndFeel& look)
    {
        constexpr int width = 200, itemHeight = 26;
        // 6 × 26 = 156, the background height and the row height paintMenus uses.
        look.drawPopupMenuBackground (g, width, 6 * itemHeight);

        struct Item
        {
            const char* text;
            bool separator, active, highlighted, ticked, subMenu;
        };

        const Item items[] = {
            { "Reset band", false, true, false, false, false },   { "Bell (ticked)", false, true, false, true, false },
            { "High-Shelf", false, true, true, false, false },    { "", true, true, false, false, false },
            { "Unavailable", false, false, false, false, false }, { "More", false, true, false, false, true }
        };

        for (int i = 0; i < 6; ++i)
        {
            const auto& item = items[i];
            // Each item gets its own 26-high strip, with no shortcut text, icon or text colour.
            look.drawPopupMenuItem (g, { 0, i * itemHeight, width, itemHeight }, item.separator, item.active,
                                    item.highlighted, item.ticked, item.subMenu, item.text, {}, nullptr, nullptr);
        }
    }

    void paintMenus (SheetPainter& sheet, lnf::GlobalLNF& globalLook)
    {
        lnf::MenuLNF menuLook;
        sheet.row ("Popup menus (normal, ticked, highlighted, separator, inactive, sub-menu)", 156);
        sheet.cell (200, "MenuLNF", [&] (juce::Graphics& g) { paintMenu (g, menuLook); });
        // The same six items under the global look that renderLookSheet passes in.
        sheet.cell (200, "GlobalLNF (default menus)", [&] (juce::Graphics& g) { paintMenu (g, globalLook); });

        juce::TextButton button ("Reset");
        button.setSize (80, 24);
        button.setLookAndFeel (&menuLook);
        // Only text is drawn: the button exists so getTextButtonFont can give the font for a
        // 24-high button, then drawn by hand.
        sheet.cell (80, "button font 0.8 h",
                    [&] (juce::Graphics& g)
                    {
                        g.setColour (colours::text);
                        g.setFont (menuLook.getTextButtonFont (button, 24));
                        g.drawText ("Reset", 0, 0, 80, 24, juce::Justification::centred);
                    });
        button.setLookAndFeel (nullptr);
        sheet.endRow();
    }

    void fillArtwork (juce::Graphics& g, const char* data, int size, juce::Rectangle<float> box)
    {
        // Loads a path from embedded data and fills it, in the current colour, scaled into `box`
        // by the transform fittingTransform computes.
        const auto path = lnf::drawing::loadPath (data, size);
        g.fillPath (path, lnf::drawing::fittingTransform (path, box));
    }

    void paintPresetBar (juce::Graphics& g, juce::Rectangle<int> area, lnf::PresetsCompLNF& look, bool enabled)
    {
        const auto r = area.toFloat();
        g.setColour (colours::control);
        g.fillRoundedRectangle (r, 3.0f);
        g.setColour (colours::border);
        g.drawRoundedRectangle (lnf::drawing::reducedClamped (r, 0.25f), 3.0f, 0.5f);

        // The arrows and name are children of this parent, so they pick up its look and, since
        // JUCE's isEnabled checks parents, its enabled flag.
        juce::Component bar;
        bar.setEnabled (enabled);
        bar.setLookAndFeel (&look);
        // The preset bar's arrows are image buttons whose (empty) image sits on the button background.
        juce::DrawableButton previous ("previous", juce::DrawableButton::ImageOnButtonBackground);
        juce::DrawableButton next ("next", juce::DrawableButton::ImageOnButtonBackground);
        previous.setTitle ("previous preset");
        next.setTitle ("next preset");
        juce::Label name ({}, "Default");
        for (auto* child : std::initializer_list<juce::Component*> { &previous, &name, &next })
            bar.addAndMakeVisible (child);
        bar.setBounds (area);
        // For a 210-wide bar: previous at 0–30, name at 30–180, next at 180–210.
        previous.setBounds (0, 0, 30, area.getHeight());
        name.setBounds (30, 0, area.getWidth() - 60, area.getHeight());
        next.setBounds (area.getWidth() - 30, 0, 30, area.getHeight());

        // setOrigin adds to the current origin: first to the bar, then by previous's (0, 0), then
        // by next minus previous, which lands on next.
        g.saveState();
        g.setOrigin (area.getPosition());
        name.paintEntireComponent (g, true);
        g.setOrigin (previous.getPosition());
        paintButtonState (g, previous, false, false);
        g.setOrigin (next.getPosition() - previous.getPosition());
        // next is passed as under the mouse only while the bar is enabled.
        paintButtonState (g, next, enabled, false);
        g.restoreState();
        // The children, declared after the bar, are destroyed before it at the end of the
        // function.
        bar.setLookAndFeel (nullptr);
    }

    void paintToolbar (SheetPainter& sheet)
    {
        sheet.section ("Generated artwork in place: toolbar (1100 x 50), footbar and panel headings");

        lnf::PresetsCompLNF presetsLook;
        lnf::ShowPluginListBtnLNF pluginsLook;

        // 99 = 50 toolbar + 24 for the caption under it + 25 footbar.
        sheet.block (
            50 + 24 + 25,
            [&] (juce::Graphics& g, int top)
            {
                // From x 70, the 1100-wide mock-up ends at 1170, inside the 1240-pixel sheet.
                constexpr int w = 1100, h = 50, left = 70;
                g.saveState();
                g.setOrigin (left, top);
                g.setColour (colours::background);
                g.fillRect (0, 0, w, h);
                g.setColour (colours::separator);
                g.fillRect (0, 0, w, 1);
                g.setColour (colours::border);
                g.fillRect (0, h - 1, w, 1);

                const auto bypass = juce::ImageCache::getFromMemory (EditorResources::bypass_btn_png,
                                                                     EditorResources::bypass_btn_pngSize);
                // The bypass image is fitted into 46 × 34 twice, opaque and then at half opacity;
                // opacity goes back to 1 so later drawing is unaffected.
                g.drawImageWithin (bypass, 22, 8, 46, 34, juce::RectanglePlacement::centred);
                g.setOpacity (0.5f);
                g.drawImageWithin (bypass, 80, 8, 46, 34, juce::RectanglePlacement::centred);
                g.setOpacity (1.0f);

                g.setColour (colours::dim);
                // The outer title path fills 180–420 dim; the inner one goes bright over 260–340
                // within it.
                fillArtwork (g, EditorResources::titleOuterPathData, EditorResources::titleOuterPathDataSize,
                             { 180.0f, 10.0f, 240.0f, 30.0f });
                g.setColour (colours::bright);
                fillArtwork (g, EditorResources::titleInnerPathData, EditorResources::titleInnerPathDataSize,
                             { 260.0f, 10.0f, 80.0f, 30.0f });

                paintPresetBar (g, { 545, 10, 210, 30 }, presetsLook, true);
                paintPresetBar (g, { 775, 10, 210, 30 }, presetsLook, false);

                juce::TextButton plugins ("PLUGINS");
                plugins.setLookAndFeel (&pluginsLook);
                // w − 96 = 1004, so the 85-wide button ends 11 pixels before the right edge.
                plugins.setBounds (w - 96, 10, 85, 30);
                g.setOrigin (plugins.getPosition());
                paintButtonState (g, plugins, false, false);
                plugins.setLookAndFeel (nullptr);
                // Undoes both origin moves, so the caption below is in sheet coordinates.
                g.restoreState();

                g.setColour (colours::dim);
                g.setFont (juce::Font (12.0f));
                g.drawText (
                    "bypass on / off; title; preset bar enabled (next arrow under the mouse) / disabled; PLUGINS", left,
                    top + h + 3, w, 14, juce::Justification::centredLeft);

                lnf::VersionLabelLNF versionLook;
                juce::Label version ({}, JucePlugin_VersionString);
                version.setLookAndFeel (&versionLook);
                version.setBounds (10, 0, 300, 25);
                g.saveState();
                // 24 below the toolbar, past the caption that ends at h + 17.
                g.setOrigin (left, top + h + 24);
                g.setColour (colours::control);
                g.fillRect (0, 0, w, 25);
                g.setColour (colours::border);
                g.fillRect (0, 0, w, 1);
                // Moves the origin by the label's position, (10, 0) within the footbar.
                g.setOrigin (version.getPosition());
                version.paintEntireComponent (g, true);
                g.restoreState();
                version.setLookAndFeel (nullptr);
            });

        struct Heading
        {
            const char* data;
            int size;
            // Panels sit side by side 24 apart from x 70: at 70, 466 and 862, the last ending at
            // 1060.
            int panelWidth;
            juce::Rectangle<float> box;
            int ruleWidth;
        };

        // For focus, rules run 0–145 and 227–372 at y 29, leaving an 82-pixel gap that holds the
        // 52-wide heading box at 160–212.
        const Heading headings[] = {
            { EditorResources::focusHeadingPathData,
              EditorResources::focusHeadingPathDataSize,
              372,
              { 160.0f, 24.0f, 52.0f, 10.0f },
              145 },
            { EditorResources::harmonicsHeadingPathData,
              EditorResources::harmonicsHeadingPathDataSize,
              372,
              { 139.0f, 24.0f, 94.0f, 10.0f },
              124 },
            { EditorResources::mixHeadingPathData,
              EditorResources::mixHeadingPathDataSize,
              198,
              { 85.0f, 24.0f, 28.0f, 10.0f },
              70 },
        };

        sheet.block (44,
                     [&] (juce::Graphics& g, int top)
                     {
                         auto left = 70;

                         for (const auto& heading : headings)
                         {
                             g.saveState();
                             g.setOrigin (left, top);
                             g.setColour (colours::background);
                             g.fillRect (0, 0, heading.panelWidth, 44);
                             g.setColour (colours::raised);
                             g.fillRect (0, 29, heading.ruleWidth, 1);
                             g.fillRect (heading.panelWidth - heading.ruleWidth, 29, heading.ruleWidth, 1);
                             g.setColour (colours::text);
                             fillArtwork (g, heading.data, heading.size, heading.box);
                             g.restoreState();
                             left += heading.panelWidth + 24;
                         }
                     });

        // 38 × 16 at 3× is 114 × 48, the cell width and row height.
        sheet.row ("Filter-type icons, bare 38 x 16 at 3x", 48);
        const std::pair<const char*, std::pair<const char*, int>> icons[] = {
            { "lowShelfPathData", { EditorResources::lowShelfPathData, EditorResources::lowShelfPathDataSize } },
            { "bellPathData", { EditorResources::bellPathData, EditorResources::bellPathDataSize } },
            { "highShelfPathData", { EditorResources::highShelfPathData, EditorResources::highShelfPathDataSize } }
        };

        for (const auto& [name, bytes] : icons)
            sheet.cell (114, name,
                        [&bytes] (juce::Graphics& g)
                        {
                            const auto path = lnf::drawing::loadPath (bytes.first, bytes.second);
                            g.setColour (juce::Colours::white);
                            // Fitted into 112 × 46 from (1, 1), leaving a 1-pixel margin inside
                            // the cell clip for the stroke.
                            g.strokePath (path, lnf::drawing::roundedStroke (1.0f),
                                          lnf::drawing::fittingTransform (path, { 1.0f, 1.0f, 112.0f, 46.0f }));
                        });

        sheet.endRow();
    }
} // namespace

juce::Image renderLookSheet()
{
    // Kept alive for the whole render; its look is handed to paintMenus as the global look.
    lnf::DefaultLookScope defaultLook;

    // 2400 is a fixed upper bound on height; the image starts transparent and is then filled.
    juce::Image sheet (juce::Image::ARGB, sheetWidth, 2400, true);
    {
        // The Graphics lives only in this block, so it is gone before the image is copied.
        juce::Graphics g (sheet);
        g.fillAll (colours::list);
        SheetPainter painter (g);

        // Everything lands top to bottom in call order, as each call moves the shared cursor.
        paintButtons (painter);
        paintFilterTypes (painter);
        paintLabels (painter);
        paintKnobs (painter);

        // Table headers, progress bars and menus share this one heading.
        painter.section ("Lists, progress and menus");
        paintTableHeaders (painter);
        paintProgressBars (painter);
        paintMenus (painter, defaultLook.getLook());

        paintToolbar (painter);
        // getClippedImage refers to the painted part of the full image and shares its pixels.
        sheet = sheet.getClippedImage ({ 0, 0, sheetWidth, painter.usedHeight() });
    }

    // The copy gives the caller its own pixels at just the cropped size.
    return sheet.createCopy();
}
} // namespace looksheet
