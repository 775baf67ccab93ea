/*
 * Checks the editor's layout: the bounds of every child across editor sizes with the list shown or
 * hidden, the painted rule above the panel row, and the toolbar's and footbar's children. It also
 * checks how the editor stores, restores and clamps its size through the non-parameter
 * editorBounds value.
 */
#include "source/editor/EditorLayout.h"
#include "editor/OpenEditor.h"
#include "source/editor/lnf/Colours.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::OpenEditor;
using Rect = juce::Rectangle<int>;

// One editor size and list state, with the expected bounds of each child; an empty rectangle means
// that child takes no area.
struct LayoutCase
{
    int width, height;
    bool listShown;
    Rect toolbar, footbar, eqEditor, paramFocus, paramHarmonics, paramMix, pluginLoader;
};

std::ostream& operator<< (std::ostream& out, const LayoutCase& c)
{
    return out << c.width << "x" << c.height << (c.listShown ? " list shown" : " list hidden");
}

class EditorLayoutTest : public ::testing::TestWithParam<LayoutCase>
{
};

// Row positions: below a spread of 76 a fixed row, up to 164 a stretched one, then centred.
const LayoutCase layoutCases[] = {
    { 1500,
      780,
      true,
      { 0, 0, 1500, 50 },
      { 0, 755, 1500, 25 },
      { 0, 50, 1100, 505 },
      { 114, 555, 372, 200 },
      { 651, 555, 402, 200 },
      { 1188, 555, 198, 200 },
      { 1100, 0, 400, 555 } },
    { 1500,
      780,
      false,
      { 0, 0, 1500, 50 },
      { 0, 755, 1500, 25 },
      { 0, 50, 1500, 505 },
      { 114, 555, 372, 200 },
      { 651, 555, 402, 200 },
      { 1188, 555, 198, 200 },
      {} },
    { 1203,
      780,
      false,
      { 0, 0, 1203, 50 },
      { 0, 755, 1203, 25 },
      { 0, 50, 1203, 505 },
      { 55, 555, 372, 200 },
      { 502, 555, 402, 200 },
      { 949, 555, 198, 200 },
      {} },
    { 1204,
      780,
      false,
      { 0, 0, 1204, 50 },
      { 0, 755, 1204, 25 },
      { 0, 50, 1204, 505 },
      { 55, 555, 372, 200 },
      { 503, 555, 402, 200 },
      { 951, 555, 198, 200 },
      {} },
    { 1380,
      780,
      false,
      { 0, 0, 1380, 50 },
      { 0, 755, 1380, 25 },
      { 0, 50, 1380, 505 },
      { 55, 555, 372, 200 },
      { 591, 555, 402, 200 },
      { 1127, 555, 198, 200 },
      {} },
    { 1382,
      780,
      true,
      { 0, 0, 1382, 50 },
      { 0, 755, 1382, 25 },
      { 0, 50, 982, 505 },
      { 55, 555, 372, 200 },
      { 592, 555, 402, 200 },
      { 1129, 555, 198, 200 },
      { 982, 0, 400, 555 } },
    { 1000,
      780,
      false,
      { 0, 0, 1000, 50 },
      { 0, 755, 1000, 25 },
      { 0, 50, 1000, 505 },
      { 55, 555, 372, 200 },
      { 502, 555, 402, 200 },
      { 949, 555, 198, 200 },
      {} },
    // Height 270: 245 above the footbar, a 195-pixel row right under the toolbar, no equaliser editor.
    { 1500,
      270,
      true,
      { 0, 0, 1500, 50 },
      { 0, 245, 1500, 25 },
      { 0, 50, 1100, 0 },
      { 114, 50, 372, 195 },
      { 651, 50, 402, 195 },
      { 1188, 50, 198, 195 },
      { 1100, 0, 400, 45 } },
    // Height 20: the footbar takes everything.
    { 1500,
      20,
      true,
      { 0, 0, 1500, 0 },
      { 0, 0, 1500, 20 },
      { 0, 0, 1100, 0 },
      { 114, 0, 372, 0 },
      { 651, 0, 402, 0 },
      { 1188, 0, 198, 0 },
      { 1100, 0, 400, 0 } },
};

TEST_P (EditorLayoutTest, EveryChildIsWhereTheRulesPutIt)
{
    const auto& c = GetParam();
    kelvane::test::PreparedProcessor effect;
    OpenEditor editor (effect.processor);
    editor.controller().showPluginList (c.listShown);
    // At 1500 by 780 the toolbar takes 50 and the footbar 25 at y 755. The panel row's 200 ends at
    // the footbar, and the equaliser editor fills the 505 between them; a shown list takes 400
    // from its right.
    editor->setSize (c.width, c.height);

    EXPECT_EQ (editor->toolbar.getBounds(), c.toolbar);
    EXPECT_EQ (editor->footbar.getBounds(), c.footbar);
    // At height 270 only 245 lies above the footbar, so the 195 left under the toolbar goes to the
    // panel row and the equaliser editor gets none.
    EXPECT_EQ (editor->eqEditor.getBounds(), c.eqEditor);
    EXPECT_EQ (editor->paramFocus.getBounds(), c.paramFocus);
    // At 1500 the three panels of 372, 402 and 198 with gaps of 165 and 135 span 1272, centred
    // with 114 on each side; at 1203 and at 1000 the panels keep the same x and run past a
    // 1000-wide editor.
    EXPECT_EQ (editor->paramHarmonics.getBounds(), c.paramHarmonics);
    EXPECT_EQ (editor->paramMix.getBounds(), c.paramMix);
    EXPECT_EQ (editor->pluginLoader.getBounds(), c.pluginLoader);
}

INSTANTIATE_TEST_SUITE_P (EditorSizes, EditorLayoutTest, ::testing::ValuesIn (layoutCases));

TEST (EditorLayout, TheRuleAboveThePanelRowIsPainted)
{
    kelvane::test::PreparedProcessor effect;
    OpenEditor editor (effect.processor);
    editor.controller().showPluginList (false);

    // Painted over the background at x 20 (left of the first panel), away from any text; the
    // equaliser editor above it ends at y 555.
    const auto image = editor->createComponentSnapshot ({ 0, 0, 1500, 780 }, true);
    // The one-pixel rule lies on y 555, the panel row's top edge, and the row below it is
    // background again.
    EXPECT_EQ (image.getPixelAt (20, 555).getARGB(), velmora::colours::separator.getARGB());
    EXPECT_EQ (image.getPixelAt (20, 556).getARGB(), velmora::colours::background.getARGB());
}

TEST (EditorLayout, ToolbarAndFootbarChildren)
{
    kelvane::test::PreparedProcessor effect;
    OpenEditor editor (effect.processor);
    auto& toolbar = editor->toolbar;

    // At height 50 the children are centred vertically, the 34-high bypass at y 8 and the 30-high
    // controls at y 10, and the plugins button sits 96 from the right edge.
    EXPECT_EQ (toolbar.bypassButton.getBounds(), Rect (22, 8, 46, 34));
    EXPECT_EQ (toolbar.presetsComp.getBounds(), Rect (545, 10, 210, 30));
    EXPECT_EQ (toolbar.title.getBounds(), Rect (180, 10, 240, 30));
    EXPECT_EQ (toolbar.pluginsButton.getBounds(), Rect (1500 - 96, 10, 85, 30));

    // A toolbar squeezed to nothing: its children stick out above it.
    toolbar.setSize (800, 0);
    // Centring in a zero height puts a child at minus half its height, -17 for 34 and -15 for 30;
    // the plugins button follows the width, 800 - 96 = 704.
    EXPECT_EQ (toolbar.bypassButton.getY(), -17);
    EXPECT_EQ (toolbar.presetsComp.getY(), -15);
    EXPECT_EQ (toolbar.pluginsButton.getBounds(), Rect (704, -15, 85, 30));

    const auto& version = editor->footbar.getVersionLabel();
    EXPECT_EQ (version.getText(), "0.0.55");
    EXPECT_EQ (version.getBounds(), Rect (10, 0, 1500, 25));
}

TEST (EditorSize, EveryResizeIsStoredAndARestoredSizeResizesTheEditor)
{
    kelvane::test::PreparedProcessor effect;
    auto& bounds = effect.processor.getState().nonParams.editorBounds;
    OpenEditor editor (effect.processor);
    // A fresh state opens the editor at 1500 by 780.
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 1500, 780));

    editor->setSize (1600, 900);
    // Each resize is written to editorBounds straight away.
    EXPECT_EQ (bounds.get(), juce::Point<int> (1600, 900));

    bounds.set ({ 1300, 700 });
    // Setting editorBounds, as a restored state does, resizes the open editor.
    EXPECT_EQ (editor->getBounds(), Rect (0, 0, 1300, 700));

    // A window squeezed to nothing keeps the last real size.
    editor->setSize (0, 0);
    // A zero size is not stored, so a later restore cannot bring back an unusable window.
    EXPECT_EQ (bounds.get(), juce::Point<int> (1300, 700));
}

struct ClampCase
{
    // A size as stored, and the size the editor must open at once that size is clamped.
    juce::Point<int> stored, opened;
};

class EditorSizeClampTest : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P (EditorSizeClampTest, AStoredSizeOpensAUsableWindow)
{
    kelvane::test::PreparedProcessor effect;
    auto& bounds = effect.processor.getState().nonParams.editorBounds;
    bounds.set (GetParam().stored);

    OpenEditor editor (effect.processor);
    EXPECT_EQ (editor->getLocalBounds().getBottomRight(), GetParam().opened);
    // The clamped size is written back, so the state holds what the window shows.
    EXPECT_EQ (bounds.get(), GetParam().opened);

    // The same through a restored state while the editor is open.
    bounds.set (GetParam().stored);
    EXPECT_EQ (editor->getLocalBounds().getBottomRight(), GetParam().opened);
    EXPECT_EQ (bounds.get(), GetParam().opened);

    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    EXPECT_EQ (constrainer->getMinimumWidth(), velmora::PluginEditor::minimumWidth);
    EXPECT_EQ (constrainer->getMinimumHeight(), velmora::PluginEditor::minimumHeight);
    EXPECT_EQ (constrainer->getMaximumWidth(), velmora::PluginEditor::maximumSize);
}

// Each axis is clamped on its own: zero and negative sizes rise to 1160 by 480, huge ones fall to
// 8192, and 1700 by 200 keeps its width while its height rises to 480.
INSTANTIATE_TEST_SUITE_P (StoredSizes, EditorSizeClampTest,
                          ::testing::Values (ClampCase { { 0, 0 }, { 1160, 480 } },
                                             ClampCase { { -5, -300 }, { 1160, 480 } },
                                             ClampCase { { 100000, 90000 }, { 8192, 8192 } },
                                             ClampCase { { 1700, 200 }, { 1700, 480 } }));
} // namespace
