/*
 * Builds the focus, harmonics and mix parameter panels directly on a prepared processor's state,
 * with no editor around them. A HostRecorder attached to the processor counts, for each parameter
 * index, the gesture begins, the gesture ends and the value changes that reach the host. The tests
 * check each control's text, ID and z-order, the children's fixed bounds, and the painted headings
 * and rings through the looks probes. They also check that buttons follow their parameters, that
 * each click writes once inside one gesture, and that a host's change is not echoed back. The last
 * tests open a full editor to check visibility and teardown.
 */
#include "editor/OpenEditor.h"
#include "editor/lnf/LookProbes.h"
#include "source/editor/ParamFocusComponent.h"
#include "source/editor/ParamHarmonicsComponent.h"
#include "source/editor/ParamMixComponent.h"
#include "source/editor/lnf/Colours.h"
#include "support/HostRecorder.h"
#include "support/PreparedProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace kelvane::test;
namespace colours = velmora::colours;

/** The three panels on a fresh processor's state, at their design sizes, with a recorder of what
    reaches the host. */
class ParamPanelsTest : public ::testing::Test
{
public:
    // Attached in the constructor body, after every member exists; it is removed in the destructor
    // body, before effect is destroyed.
    ParamPanelsTest() { effect.processor.addListener (&host); }
    ~ParamPanelsTest() override { effect.processor.removeListener (&host); }

    velmora::PluginParameterState& params() { return effect.params(); }
    velmora::PluginState& state() { return effect.processor.getState(); }
    juce::RangedAudioParameter& bandType() { return *params().eqParams.eqParams[0].typeParam; }
    int indexOf (const juce::RangedAudioParameter& parameter) { return parameter.getParameterIndex(); }
    int plainValue (const juce::RangedAudioParameter& parameter)
    {
        // The plain value read back through the parameter's own range, rounded to the nearest
        // whole index.
        return juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue()));
    }

    /** Sets the parameter's normalised value as a host would, unsnapped; the recorder then holds
        only what the editor sent back besides the host's own value. */
    void hostSetsNormalised (juce::RangedAudioParameter& parameter, float normalised)
    {
        // Clearing first means the recorder holds the host's own write plus anything the panels
        // send in answer.
        host.clear();
        parameter.setValueNotifyingHost (normalised);
        // Delivers the change to the panels' listeners now, so they have reacted before the test
        // checks.
        state().getParameterListeners().updateBroadcastersFromMessageThread();
    }

    void hostSets (juce::RangedAudioParameter& parameter, float plain)
    {
        hostSetsNormalised (parameter, parameter.convertTo0to1 (plain));
    }

    void expectNothingSentBack()
    {
        EXPECT_TRUE (host.begins.empty());
        // The single change counted is the host's own write.
        EXPECT_EQ (host.totalValueChanges(), 1);
    }

    void click (juce::Button& button)
    {
        button.triggerClick();
        // Gives the click's posted work 20 milliseconds to run.
        runMessageLoop (20);
    }

    /** Writes reached the host only as whole gestures, exactly one for each listed parameter. */
    void expectOneGestureEachOn (std::initializer_list<const juce::RangedAudioParameter*> written)
    {
        // begins holds one entry for each parameter that began a gesture, so extra parameters
        // would make its size larger.
        EXPECT_EQ (host.begins.size(), written.size());
        for (auto* parameter : written)
        {
            EXPECT_EQ (host.begins[indexOf (*parameter)], 1) << parameter->getParameterID();
            EXPECT_EQ (host.ends[indexOf (*parameter)], 1) << parameter->getParameterID();
        }
        // A write outside a begin and end pair would be counted here.
        EXPECT_EQ (host.valuesOutsideGestures, 0);
    }

    // Declared first so that state() is valid when the panels below are built from it.
    PreparedProcessor effect;
    velmora::ParamFocusComponent focus { state() };
    velmora::ParamHarmonicsComponent harmonicsPanel { state() };
    velmora::ParamMixComponent mix { state() };
    // A reference into harmonicsPanel, which is constructed on the line above.
    velmora::HarmonicComponent& harmonics = harmonicsPanel.harmonics;
    HostRecorder host;
};

TEST_F (ParamPanelsTest, KnobsAreNamedByTheirParametersUnderTheirNames)
{
    const std::vector<std::tuple<juce::Label*, velmora::SliderParameterComponent*, const char*, const char*>> columns {
        { &focus.freqLabel, focus.freqKnob.get(), "Freq", "dsp_band_0eq_band_freq" },
        { &focus.qLabel, focus.qKnob.get(), "Q", "dsp_band_0eq_band_q" },
        { &focus.gainLabel, focus.gainKnob.get(), "Gain", "dsp_band_0eq_band_gain" },
        { &harmonics.crunchLabel, &harmonics.crunchKnob, "Crunch", "crunch_saturator" },
        { &harmonics.warmthLabel, &harmonics.warmthKnob, "Warmth", "warmth_saturator" },
        { &harmonics.gritLabel, &harmonics.gritKnob, "Grit", "grit_saturator" },
        { &mix.dryWetLabel, &mix.dryWetKnob, "Dry/Wet", "dry_wet" },
        { &mix.outputGainLabel, &mix.outputGainKnob, "Output Gain", "output_gain" },
    };
    for (const auto& [label, knob, text, id] : columns)
    {
        EXPECT_EQ (label->getText(), text);
        EXPECT_EQ (knob->getComponentID(), id);
        // In front of its label, whose bottom it overlaps.
        const auto* parent = knob->getParentComponent();
        ASSERT_NE (parent, nullptr);
        // A later child paints over an earlier one, so a higher index puts the knob in front of
        // its label.
        EXPECT_GT (parent->getIndexOfChildComponent (knob), parent->getIndexOfChildComponent (label)) << text;
    }

    EXPECT_EQ (harmonicsPanel.harmonicsPower.getComponentID(), "harmonic_onOff");
    EXPECT_EQ (harmonicsPanel.harmonicsPower.button.getButtonText(), "HarmonicsOn");
    EXPECT_EQ (harmonicsPanel.autoGainPower.getComponentID(), "auto_gain_onOff");
    EXPECT_EQ (harmonicsPanel.autoGainPower.button.getButtonText(), "On");
    EXPECT_EQ (harmonicsPanel.autoGainLabel.getText(), "Automatic Gain");

    // Buttons are identified by position, top to bottom: low shelf, bell, high shelf.
    EXPECT_EQ (focus.lowShelfButton.getComponentID(), "top");
    EXPECT_EQ (focus.bellButton.getComponentID(), "middle");
    EXPECT_EQ (focus.highShelfButton.getComponentID(), "bottom");
    EXPECT_EQ (focus.highShelfButton.getButtonText(), "High-Shelf");
    EXPECT_EQ (harmonicsPanel.autoGainTypeSelector.transientButton.getButtonText(), "Transient");
    EXPECT_EQ (harmonicsPanel.smoothingSelector.mediumButton.getButtonText(), "Medium");
}

/** A choice parameter's index buttons in one panel. */
struct IndexButtonsCase
{
    const char* name;
    std::function<juce::RangedAudioParameter&(ParamPanelsTest&)> parameter;
    std::function<std::vector<juce::Button*> (ParamPanelsTest&)> buttons;
    // The index lit on a fresh state: 1 (bell) for the band type, 0 (sustain) for the auto-gain
    // type.
    int indexAtStart;
};

std::ostream& operator<< (std::ostream& out, const IndexButtonsCase& c)
{
    return out << c.name;
}

class IndexButtonsTest : public ParamPanelsTest, public ::testing::WithParamInterface<IndexButtonsCase>
{
protected:
    juce::RangedAudioParameter& parameter() { return GetParam().parameter (*this); }
    std::vector<juce::Button*> buttons() { return GetParam().buttons (*this); }

    void expectOnlyLit (int index)
    {
        const auto all = buttons();
        // Exactly the button at the given index is lit, and every other button is off.
        for (size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ (all[i]->getToggleState(), (int) i == index) << "button " << i;
    }
};

TEST_P (IndexButtonsTest, TheButtonsFollowTheParameterAndAClickWritesOnce)
{
    expectOnlyLit (GetParam().indexAtStart);

    // The last button never matches the starting index: it is 2 of 3 for the band type and 1 of 2
    // for the auto-gain type.
    const auto other = (int) buttons().size() - 1;
    click (*buttons()[(size_t) other]);
    expectOnlyLit (other);
    EXPECT_EQ (plainValue (parameter()), other);
    expectOneGestureEachOn ({ &parameter() });
    EXPECT_EQ (host.valueChanges[indexOf (parameter())], 1);

    host.clear();
    // Clicking the button that is already lit writes nothing at all.
    click (*buttons()[(size_t) other]);
    expectOnlyLit (other);
    EXPECT_TRUE (host.valueChanges.empty());

    // A host change lights button 0 and is not written back.
    hostSets (parameter(), 0.0f);
    expectOnlyLit (0);
    expectNothingSentBack();
}

INSTANTIATE_TEST_SUITE_P (
    Panels, IndexButtonsTest,
    ::testing::Values (
        IndexButtonsCase {
            "BandType",
            [] (ParamPanelsTest& fixture) -> juce::RangedAudioParameter&
            { return *fixture.effect.params().eqParams.eqParams[0].typeParam; },
            [] (ParamPanelsTest& fixture) -> std::vector<juce::Button*> {
                // Listed in the parameter's index order, so the vector position equals the choice
                // index.
                return { &fixture.focus.lowShelfButton, &fixture.focus.bellButton, &fixture.focus.highShelfButton };
            },
            1 },
        IndexButtonsCase { "SustainTransient",
                           [] (ParamPanelsTest& fixture) -> juce::RangedAudioParameter&
                           { return *fixture.effect.params().autoGainType; },
                           [] (ParamPanelsTest& fixture) -> std::vector<juce::Button*>
                           {
                               auto& selector = fixture.harmonicsPanel.autoGainTypeSelector;
                               return { &selector.sustainButton, &selector.transientButton };
                           },
                           0 }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

/** A click on a saturation power button, from a state of the switch and the type. */
struct PowerCase
{
    const char* name;
    float switchBefore; // harmonic_onOff's value as the host left it; the processor reads on from 0.5
    int typeBefore;
    int clicked; // saturation type of the clicked button: 1 Warmth, 2 Crunch, 3 Grit
    bool harmonicsOnAfter;
    int typeAfter;
    bool writesSwitch;
};

std::ostream& operator<< (std::ostream& out, const PowerCase& c)
{
    return out << c.name;
}

class PowerButtonsTest : public ParamPanelsTest, public ::testing::WithParamInterface<PowerCase>
{
protected:
    juce::Button& powerOf (int type)
    {
        // Maps the saturation type to its power button: 1 is warmth, 2 is crunch, and anything
        // else is grit.
        return type == 1   ? (juce::Button&) harmonics.warmthPower
               : type == 2 ? (juce::Button&) harmonics.crunchPower
                           : (juce::Button&) harmonics.gritPower;
    }

    void expectOnlyLit (int type)
    {
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ (powerOf (t).getToggleState(), t == type) << "type " << t;
    }
};

TEST_P (PowerButtonsTest, AClickSetsTheSwitchAndTheTypeInOneGestureEach)
{
    const auto& c = GetParam();
    // Set normalised, so values such as 0.5 reach the parameter without being snapped to a step.
    hostSetsNormalised (*params().harmonicOnOff, c.switchBefore);
    hostSets (*params().saturationType, (float) c.typeBefore);
    // Drops what the two setup writes recorded, so only the click is checked.
    host.clear();

    click (powerOf (c.clicked));

    EXPECT_EQ (params().harmonicOnOff->get(), c.harmonicsOnAfter);
    EXPECT_EQ (params().saturationType->getIndex(), c.typeAfter);
    expectOnlyLit (c.typeAfter);
    // When the switch is already on, only the type is written.
    if (c.writesSwitch)
        expectOneGestureEachOn ({ params().harmonicOnOff.get(), params().saturationType.get() });
    else
        expectOneGestureEachOn ({ params().saturationType.get() });
}

// LitGritSwitchesOff: clicking the lit grit button turns the switch off and sets the type to 0, so
// no button stays lit. WarmthFromCrunch: the switch is already on, so only the type changes.
INSTANTIATE_TEST_SUITE_P (Harmonics, PowerButtonsTest,
                          ::testing::Values (PowerCase { "CrunchFromOff", 0.0f, 0, 2, true, 2, true },
                                             PowerCase { "WarmthFromCrunch", 1.0f, 2, 1, true, 1, false },
                                             PowerCase { "LitGritSwitchesOff", 1.0f, 3, 3, false, 0, true },
                                             PowerCase { "LitGritSwitchesOffFromHalf", 0.5f, 3, 3, false, 0, true },
                                             // Off for the processor, though JUCE's snapping of the
                                             // value to a whole step reads it as 1.
                                             PowerCase { "WarmthFromJustBelowHalf", std::nextafter (0.5f, 0.0f), 2, 1,
                                                         true, 1, true }),
                          [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST_F (ParamPanelsTest, ALoadedStateLightsTheTypesButtonWhateverTheSwitch)
{
    juce::MemoryBlock saved;
    {
        PreparedProcessor other;
        // A separate processor saves grit (type 3) with the switch off.
        setPlainValue (*other.params().saturationType, 3.0f);
        setPlainValue (*other.params().harmonicOnOff, 0.0f);
        other.processor.getStateInformation (saved);
    }
    effect.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    // Waits up to 1000 milliseconds for the loaded state to reach the parameter.
    runMessageLoopUntil ([&] { return params().saturationType->getIndex() == 3; }, 1000);

    EXPECT_FALSE (params().harmonicOnOff->get());
    // Grit is lit from the type alone, even though the switch is off.
    EXPECT_TRUE (harmonics.gritPower.getToggleState());
    EXPECT_FALSE (harmonics.crunchPower.getToggleState());
    EXPECT_FALSE (harmonics.warmthPower.getToggleState());
}

TEST_F (ParamPanelsTest, TheUnshownControlsHaveNoParentAndStayBound)
{
    EXPECT_EQ (harmonicsPanel.harmonicsPower.getParentComponent(), nullptr);
    EXPECT_EQ (harmonicsPanel.autoGainTypeSelector.getParentComponent(), nullptr);
    EXPECT_EQ (harmonicsPanel.smoothingSelector.getParentComponent(), nullptr);
    // Each saturation power button is a child of its knob, not of the panel.
    EXPECT_EQ (harmonics.crunchPower.getParentComponent(), &harmonics.crunchKnob);

    hostSets (*params().harmonicOnOff, 1.0f);
    // Although it has no parent, the switch's button still follows the host's value without
    // writing it back.
    EXPECT_TRUE (harmonicsPanel.harmonicsPower.button.getToggleState());
    expectNothingSentBack();
}

TEST_F (ParamPanelsTest, TheSmoothingChoiceShowsTheValueFoundAtStartAndWritesClicksOnce)
{
    auto& smoothing = harmonicsPanel.smoothingSelector;
    // Whatever the starting value, one of the three buttons is lit.
    EXPECT_TRUE (smoothing.fastButton.getToggleState() || smoothing.mediumButton.getToggleState() ||
                 smoothing.lowButton.getToggleState());
    const auto before = params().autoGainSmoothing->getIndex();
    EXPECT_EQ ((before == 0   ? smoothing.fastButton
                : before == 1 ? smoothing.mediumButton
                              : smoothing.lowButton)
                   .getToggleState(),
               true);

    // Chooses a button other than the current one: fast if low is lit, and low otherwise; the
    // expected index is therefore 0 or 2.
    auto& other = before == 2 ? smoothing.fastButton : smoothing.lowButton;
    click (other);
    EXPECT_EQ (params().autoGainSmoothing->getIndex(), before == 2 ? 0 : 2);
    expectOneGestureEachOn ({ params().autoGainSmoothing.get() });
}

TEST (ParamPanelsInEditor, TheUnshownControlsAreNeverVisible)
{
    PreparedProcessor effect;
    OpenEditor editor (effect.processor);
    auto& panel = editor->paramHarmonics;
    // The design size, the minimum size and a large size.
    for (auto size : { juce::Point<int> (1500, 780), juce::Point<int> (1160, 480), juce::Point<int> (3000, 2000) })
    {
        editor->setSize (size.x, size.y);
        EXPECT_FALSE (panel.harmonicsPower.isShowing());
        EXPECT_FALSE (panel.autoGainTypeSelector.isShowing());
        EXPECT_FALSE (panel.smoothingSelector.isShowing());
        EXPECT_EQ (panel.harmonicsPower.getParentComponent(), nullptr);
    }
}

using Bounds = juce::Rectangle<int>;

/** Every listed child at its bounds, at the panel's design size and at a small one. */
void expectFixedBounds (juce::Component& panel, juce::Point<int> designSize,
                        const std::vector<std::pair<juce::Component*, Bounds>>& expected)
{
    // 60 by 40 is smaller than every design size, so equal bounds at both sizes show that the
    // children are fixed, not scaled.
    for (auto size : { designSize, juce::Point<int> (60, 40) })
    {
        panel.setSize (size.x, size.y);
        for (const auto& [child, bounds] : expected)
            EXPECT_EQ (child->getBounds(), bounds) << child->getComponentID() << " at " << size.toString();
    }
}

TEST_F (ParamPanelsTest, TheFocusPanelsChildrenKeepTheirBounds)
{
    expectFixedBounds (focus, { 372, 200 },
                       { { &focus.lowShelfButton, { 0, 70, 30, 28 } },
                         { &focus.bellButton, { 0, 98, 30, 28 } },
                         { &focus.highShelfButton, { 0, 126, 30, 28 } },
                         { &focus.freqLabel, { 60, 61, 84, 13 } },
                         { focus.freqKnob.get(), { 60, 68, 84, 100 } },
                         { &focus.qLabel, { 174, 61, 84, 13 } },
                         { focus.qKnob.get(), { 174, 68, 84, 100 } },
                         { &focus.gainLabel, { 288, 61, 84, 13 } },
                         { focus.gainKnob.get(), { 288, 68, 84, 100 } } });
}

TEST_F (ParamPanelsTest, TheMixPanelsChildrenKeepTheirBounds)
{
    expectFixedBounds (mix, { 198, 200 },
                       { { &mix.dryWetLabel, { 0, 61, 84, 13 } },
                         { &mix.dryWetKnob, { 0, 68, 84, 100 } },
                         { &mix.outputGainLabel, { 114, 61, 84, 13 } },
                         { &mix.outputGainKnob, { 114, 68, 84, 100 } } });
}

TEST_F (ParamPanelsTest, TheSaturationPanelsChildrenKeepTheirBounds)
{
    expectFixedBounds (harmonicsPanel, { 402, 200 },
                       { { &harmonicsPanel.autoGainLabel, { 315, 61, 84, 26 } },
                         { &harmonicsPanel.autoGainPower, { 342, 100, 30, 56 } },
                         { &harmonics.crunchLabel, { 0, 61, 84, 13 } },
                         { &harmonics.crunchKnob, { 0, 68, 84, 100 } },
                         { &harmonics.warmthLabel, { 114, 61, 84, 13 } },
                         { &harmonics.warmthKnob, { 114, 68, 84, 100 } },
                         { &harmonics.gritLabel, { 228, 61, 84, 13 } },
                         { &harmonics.gritKnob, { 228, 68, 84, 100 } },
                         { &harmonics.crunchPower, { 0, 79, 21, 21 } },
                         { &harmonics.warmthPower, { 0, 79, 21, 21 } },
                         { &harmonics.gritPower, { 0, 79, 21, 21 } } });
    harmonicsPanel.setSize (402, 200);
    // The harmonic component takes 312 pixels of the 402, which leaves room at the right for the
    // auto-gain controls.
    EXPECT_EQ (harmonics.getBounds(), Bounds (0, 0, 312, 200));
}

TEST_F (ParamPanelsTest, TheSelectorsShareTheirHeight)
{
    auto& selector = harmonicsPanel.autoGainTypeSelector;
    // A height of 5 leaves no height for either button.
    selector.setSize (100, 5);
    EXPECT_EQ (selector.sustainButton.getHeight(), 0);
    EXPECT_EQ (selector.transientButton.getHeight(), 0);
    selector.setSize (100, 51);
    EXPECT_EQ (selector.sustainButton.getBounds(), Bounds (15, 10, 70, 20));
    // At a height of 51, the odd extra pixel goes to the second button.
    EXPECT_EQ (selector.transientButton.getBounds(), Bounds (15, 30, 70, 21));

    auto& smoothing = harmonicsPanel.smoothingSelector;
    smoothing.setSize (80, 100);
    EXPECT_EQ (smoothing.label.getBounds(), Bounds (0, 0, 80, 40));
    EXPECT_EQ (smoothing.fastButton.getBounds(), Bounds (0, 40, 80, 40));
    // At a height of 100 the label and fast take 40 each and medium gets the remaining 20, leaving
    // nothing for low.
    EXPECT_EQ (smoothing.mediumButton.getBounds(), Bounds (0, 80, 80, 20));
    EXPECT_EQ (smoothing.lowButton.getHeight(), 0);
}

/** A panel's heading as painted over the window's background: the rules, the title between them
    and nothing painted above them. */
struct HeadingCase
{
    const char* name;
    std::function<juce::Component&(ParamPanelsTest&)> panel;
    juce::Point<int> size;
    // The left rule runs from x 0 to leftRuleEnd, and the right rule from rightRuleStart to
    // headingEnd. For Focus that is 0 to 145 and 227 to 372, with the title between them at 160 to
    // 212.
    int leftRuleEnd, rightRuleStart, headingEnd;
    Bounds titleBox;
};

std::ostream& operator<< (std::ostream& out, const HeadingCase& c)
{
    return out << c.name;
}

class PanelHeadingTest : public ParamPanelsTest, public ::testing::WithParamInterface<HeadingCase>
{
};

TEST_P (PanelHeadingTest, RulesAndTitleAreWhereThePanelPutsThem)
{
    const auto& c = GetParam();
    auto& panel = c.panel (*this);
    panel.setSize (c.size.x, c.size.y);
    const auto image = looks::paint (panel, colours::background);

    for (auto x : { 0, c.leftRuleEnd - 1, c.rightRuleStart, c.headingEnd - 1 })
    {
        // Row 29 is the rule, in the raised colour, and row 28 just above it stays background;
        // both ends of each rule are checked.
        EXPECT_TRUE (looks::coloursNear (looks::pixelAt (image, x, 29), colours::raised, 2)) << "x " << x;
        EXPECT_TRUE (looks::coloursNear (looks::pixelAt (image, x, 28), colours::background, 2)) << "x " << x;
    }
    // Two pixels past the left rule's end lies the gap before the title.
    EXPECT_TRUE (looks::coloursNear (looks::pixelAt (image, c.leftRuleEnd + 2, 29), colours::background, 2));
    // The title's brightest pixel is near the text colour; the looser tolerance of 12 allows for
    // antialiasing.
    EXPECT_TRUE (looks::coloursNear (looks::brightestIn (image, c.titleBox), colours::text, 12));
    // Nothing is painted above the heading, checked mid-width at y 5.
    EXPECT_TRUE (looks::coloursNear (looks::pixelAt (image, c.size.x / 2, 5), colours::background, 2));
}

INSTANTIATE_TEST_SUITE_P (
    Panels, PanelHeadingTest,
    ::testing::Values (HeadingCase { "Focus",
                                     [] (ParamPanelsTest& fixture) -> juce::Component& { return fixture.focus; },
                                     { 372, 200 },
                                     145,
                                     227,
                                     372,
                                     { 160, 24, 52, 10 } },
                       HeadingCase { "Harmonics",
                                     [] (ParamPanelsTest& fixture) -> juce::Component&
                                     { return fixture.harmonicsPanel; },
                                     { 402, 200 },
                                     124,
                                     248,
                                     372,
                                     { 139, 24, 94, 10 } },
                       HeadingCase { "Mix",
                                     [] (ParamPanelsTest& fixture) -> juce::Component& { return fixture.mix; },
                                     { 198, 200 },
                                     70,
                                     128,
                                     198,
                                     { 85, 24, 28, 10 } }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

int countSaturatedPixels (const juce::Image& image, Bounds area)
{
    int count = 0;
    // Counts pixels that are both strongly saturated and bright, as a ring's colours are and the
    // grey value box is not.
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (auto pixel = looks::pixelAt (image, x, y); pixel.getSaturation() > 0.5f && pixel.getBrightness() > 0.5f)
                ++count;
    return count;
}

TEST_F (ParamPanelsTest, TheCharactersKnobsPaintTheirGradientRings)
{
    // The end of the normalisable range gives full drive, so the crunch ring is drawn at its full
    // extent.
    hostSets (*params().crunchSaturator, params().crunchSaturator->getNormalisableRange().end);
    harmonicsPanel.setSize (402, 200);
    const auto image = looks::paint (harmonicsPanel, colours::background);

    // Full drive: the ring runs round the disc above the value box.
    EXPECT_GT (countSaturatedPixels (image, { 0, 68, 84, 79 }), 100);
    // The value box beside the power button stays grey.
    EXPECT_EQ (countSaturatedPixels (image, { 21, 147, 63, 21 }), 0);
}

TEST (ParamPanelsLifetime, PaintingAndDestroyingEveryPanelRaisesNoAssertion)
{
    PreparedProcessor effect;
    // A full editor, so each panel is painted as a child of the editor and then destroyed along
    // with it.
    auto editor = std::make_unique<OpenEditor> (effect.processor);
    (*editor)->setSize (1500, 780);
    for (auto* panel : std::initializer_list<juce::Component*> { &(*editor)->paramFocus, &(*editor)->paramHarmonics,
                                                                 &(*editor)->paramMix })
        looks::paint (*panel, colours::background);
    // Destroys the editor, with panels already painted, while the processor is still alive.
    editor.reset();
}
} // namespace
