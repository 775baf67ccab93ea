/*
 * Tests PresetManager over a small state of gain, enabled and mode parameters. Loading a preset
 * sets the values it names, returns the others to their defaults, makes it current and announces
 * the origin through currentPresetChanged. Dirtiness compares the counted parameters with the
 * current preset, user presets may be saved only inside the user folder, and a state serialised
 * and read back into a fresh manager brings back its current preset.
 */
#include "kit/presets/PresetManager.h"
#include "kit/state/JSONSerializer.h"
#include "support/ParameterValues.h"
#include "tests/kit/state/SmallState.h"

#include <gtest/gtest.h>

namespace
{
using kelvane::test::setPlainValue;
using kit::presets::Preset;
using kit::presets::PresetChangeOrigin;

/** A small plug-in state with its preset manager; `mode` never makes a preset dirty. */
struct SmallPluginState
{
    kelvane::test::SmallParameters parameters;
    kelvane::test::SmallValues values;
    kit::ParameterListeners listeners { parameters };
    // The list holding mode is the set of parameters excluded from the dirty check.
    kit::presets::PresetManager manager { parameters, values, listeners, ".smallpreset", { parameters.mode.get() } };
    std::vector<PresetChangeOrigin> announced;
    // The connection lasts as long as the struct, so every announcement during a test is
    // collected.
    kit::ScopedConnection announcement =
        manager.currentPresetChanged.connect ([this] (PresetChangeOrigin origin) { announced.push_back (origin); });

    nlohmann::json parameterValues() const { return manager.getPresetState(); }
};

juce::File presetFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("kit-presets");
}

class KitPresetManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { presetFolder().deleteRecursively(); }
    void TearDown() override { presetFolder().deleteRecursively(); }

    SmallPluginState state;
};

TEST_F (KitPresetManagerTest, LoadingAPresetSetsWhatItNamesResetsTheRestMakesItCurrentAndAnnouncesIt)
{
    setPlainValue (*state.parameters.gain, 5.0f);
    setPlainValue (*state.parameters.enabled, 1.0f);

    state.manager.loadPreset (Preset { "Quiet", "Us", { { "gain", -2.0 }, { "mode", 0 } } });

    // Enabled, set to 1 before the load but absent from the preset, comes back false.
    EXPECT_EQ (state.parameterValues(), (nlohmann::json { { "gain", -2.0 }, { "mode", 0 }, { "enabled", false } }));
    ASSERT_NE (state.manager.getCurrentPreset(), nullptr);
    EXPECT_EQ (state.manager.getCurrentPreset()->getName(), "Quiet");
    EXPECT_EQ (state.announced, std::vector<PresetChangeOrigin> { PresetChangeOrigin::presetLoad });
    EXPECT_FALSE (state.manager.isPresetDirty());
}

TEST_F (KitPresetManagerTest, OnlyTheCountedParametersMakeThePresetDirty)
{
    state.manager.loadPreset (Preset { "Start", "Us", { { "gain", 1.0 } } });

    setPlainValue (*state.parameters.mode, 2.0f);
    EXPECT_FALSE (state.manager.isPresetDirty()) << "mode leaves presets clean";

    setPlainValue (*state.parameters.gain, 4.0f);
    EXPECT_TRUE (state.manager.isPresetDirty());

    // Returning gain to the preset's 1 makes the preset clean again.
    setPlainValue (*state.parameters.gain, 1.0f);
    EXPECT_FALSE (state.manager.isPresetDirty());
}

TEST_F (KitPresetManagerTest, AUserPresetSavedFromTheCurrentValuesLoadsThemBack)
{
    state.manager.setUserPresetPath (presetFolder());
    setPlainValue (*state.parameters.gain, 7.5f);
    setPlainValue (*state.parameters.enabled, 1.0f);
    const auto saved = state.parameterValues();

    const auto file = state.manager.getUserPresetFile ("Mine");
    EXPECT_EQ (file, presetFolder().getChildFile ("Mine.smallpreset"));
    ASSERT_TRUE (state.manager.saveUserPreset (file, Preset { "Mine", "User", saved }).wasOk());

    // A file beside the user folder rather than inside it must be refused with
    // notAUserPresetFileError and never written.
    const auto outside = presetFolder().getSiblingFile ("Elsewhere.smallpreset");
    EXPECT_EQ (state.manager.saveUserPreset (outside, Preset { "Elsewhere", "User", saved }).getErrorMessage(),
               kit::presets::PresetManager::notAUserPresetFileError);
    EXPECT_FALSE (outside.exists());

    state.manager.loadDefaultPreset();
    // Gain is changed after loading the default, so the file load must visibly restore every saved
    // value.
    setPlainValue (*state.parameters.gain, -9.0f);
    ASSERT_TRUE (state.manager.loadPresetFromFile (file).wasOk());
    EXPECT_EQ (state.parameterValues(), saved);
    EXPECT_EQ (state.manager.getCurrentPreset()->getName(), "Mine");
}

TEST_F (KitPresetManagerTest, ASavedStateBringsBackItsCurrentPresetAndItsDirtyValues)
{
    state.manager.loadPreset (Preset { "Stored", "Us", { { "gain", 3.0 } } });
    // Gain 6 differs from the preset's 3, so the serialised state is dirty.
    setPlainValue (*state.parameters.gain, 6.0f);
    juce::MemoryBlock bytes;
    kit::JSONSerializer::serialize (state.parameters, state.values, bytes);

    SmallPluginState restored;
    // Reading the bytes into a fresh state's parameters makes its manager announce stateRestore
    // exactly once.
    kit::JSONSerializer::deserialize (bytes.getData(), bytes.getSize(), restored.parameters, restored.values);

    ASSERT_NE (restored.manager.getCurrentPreset(), nullptr);
    EXPECT_EQ (restored.manager.getCurrentPreset()->getName(), "Stored");
    EXPECT_EQ (restored.announced, std::vector<PresetChangeOrigin> { PresetChangeOrigin::stateRestore });
    EXPECT_EQ (restored.parameterValues(), state.parameterValues());
    EXPECT_TRUE (restored.manager.isPresetDirty()) << "gain differs from the preset's 3";
}
} // namespace
