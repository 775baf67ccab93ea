#include "source/editor/EditorLayout.h"

namespace velmora
{
namespace
{
    constexpr int focusWidth = 372;
    constexpr int harmonicsWidth = 402;
    constexpr int mixWidth = 198;

    // The panels' widths and their fixed gaps and margins add up to this; half of what the
    // window has beyond it decides how the row spreads.
    constexpr int rowDesignWidth = 1052;
    constexpr int fixedRowMaximumSpread = 75;
    constexpr int stretchedRowMaximumSpread = 164;
    constexpr int rowMargin = 55;

    struct PanelPositions
    {
        int focus, harmonics, mix;
    };

    PanelPositions panelPositions (int width)
    {
        const auto spread = (width - rowDesignWidth) / 2;

        // Narrow: a fixed row from the left edge (cut off on the right when it does not fit).
        if (spread <= fixedRowMaximumSpread)
            return { rowMargin, rowMargin + focusWidth + 75, rowMargin + focusWidth + 75 + harmonicsWidth + 45 };

        // Medium: the row spans the margins and the gap after the first panel grows.
        if (spread <= stretchedRowMaximumSpread)
            return { rowMargin, rowMargin + focusWidth + spread, width - rowMargin - mixWidth };

        // Wide: a centred row with fixed gaps.
        const auto focusX = spread - 110;
        const auto harmonicsX = focusX + focusWidth + 165;
        return { focusX, harmonicsX, harmonicsX + harmonicsWidth + 135 };
    }

    juce::Rectangle<int> nonNegative (int x, int y, int width, int height)
    {
        return { x, y, juce::jmax (0, width), juce::jmax (0, height) };
    }
} // namespace

EditorLayout EditorLayout::compute (int width, int height, bool pluginListShown)
{
    EditorLayout layout;

    const auto footbar = juce::jmin (height, footbarHeight);
    layout.footbar = nonNegative (0, height - footbar, width, footbar);
    const auto aboveFootbar = height - footbar;

    layout.pluginLoader = pluginListShown
                              ? nonNegative (width - loaderWidth, 0, loaderWidth, aboveFootbar - panelRowHeight)
                              : juce::Rectangle<int>();

    const auto toolbar = juce::jmin (aboveFootbar, toolbarHeight);
    layout.toolbar = nonNegative (0, 0, width, toolbar);

    const auto row = juce::jmin (aboveFootbar - toolbar, panelRowHeight);
    const auto rowY = aboveFootbar - row;
    const auto panels = panelPositions (width);
    layout.paramFocus = nonNegative (panels.focus, rowY, focusWidth, row);
    layout.paramHarmonics = nonNegative (panels.harmonics, rowY, harmonicsWidth, row);
    layout.paramMix = nonNegative (panels.mix, rowY, mixWidth, row);

    const auto eqWidth = pluginListShown ? width - loaderWidth : width;
    layout.eqEditor = nonNegative (0, toolbar, eqWidth, aboveFootbar - toolbar - row);
    return layout;
}
} // namespace velmora
