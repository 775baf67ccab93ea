/*
 * Exercises the effect's preset manager and its file interface against the real file system, with
 * a fresh processor for each test. The user preset folder, the shared settings file and a scratch
 * folder under the home directory are wiped before and after each test. Presets are written as
 * JSON through the helpers here, loaded or saved through the manager, and read back through the
 * codec, because saved files begin with a byte-order mark. The fixture's file interface stands in
 * for an open editor: its hosted-plug-in callback records each identifier and state it would hand
 * to the slot, and its save callback writes under nameToSave. Tests that reach the hosted slot or
 * the settings file run the message loop, because those changes only show up after it turns.
 */
#include "source/engine/presets/PresetManager.h"
#include "kit/state/JSONTextCodec.h"
#include "source/engine/PluginProcessor.h"
#include "source/engine/presets/PresetFileInterface.h"
#include "support/BuiltPlugin.h"
#include "support/ParameterValues.h"
#include "support/TestEnvironment.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

namespace
{
using kit::presets::Preset;

// One hand-over to the hosted slot, as recorded by the fixture. A default-constructed value (empty
// identifier, empty state) is what a preset without a hosted plug-in produces.
struct HostedPluginCall
{
    std::string identifier;
    juce::String state;

    // Field-by-field equality, so that EXPECT_EQ can compare whole vectors of recorded calls
    // against expected ones.
    bool operator== (const HostedPluginCall& other) const
    {
        return identifier == other.identifier && state == other.state;
    }
};

// Googletest finds this overload by name and uses it to print a call in failure messages, instead
// of dumping the struct's raw bytes.
void PrintTo (const HostedPluginCall& call, std::ostream* stream)
{
    *stream << "(\"" << call.identifier << "\", \"" << call.state << "\")";
}

// The settings file that every processor instance reads, placed under the user's application data
// folder at the manager's fixed relative path.
juce::File settingsFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (velmora::PresetManager::settingsFilePath);
}

// The user preset folder that the manager falls back to when the settings name no other folder.
juce::File userFolder()
{
    return velmora::PresetManager::getDefaultUserPresetsFolder();
}

// A folder outside the user preset folder for files that must not be treated as user presets. It
// is wiped along with the others.
juce::File scratchFolder()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("preset-scratch");
}

// Loads the raw bytes and lets the codec strip the byte-order mark and convert to UTF-8, so that
// tests can search the text a preset file holds.
std::string decodedText (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return kit::JSONTextCodec::decodeToUTF8 (bytes.getData(), bytes.getSize());
}

// Parses a file through the codec rather than as plain text, because files the manager saves begin
// with a byte-order mark.
nlohmann::json readJSON (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return kit::JSONTextCodec::parse (bytes.getData(), bytes.getSize());
}

/** A preset file's JSON with this state, in the effect's own form. */
nlohmann::json presetJSON (const std::string& name, nlohmann::json state, const std::string& vendor = "User")
{
    // The keys here mirror those in the embedded default preset. The version comes from the build
    // macro, so files made here pass the version check. "preset_file" starts empty and is filled
    // in by the manager when it saves.
    return { { "category", "" },
             { "name", name },
             { "plugin", "Kelvane" },
             { "preset_file", "" },
             { "preset_state", std::move (state) },
             { "vendor", vendor },
             { "version", JucePlugin_VersionString } };
}

// Creates the parent folder first, so that files can be placed in folders that do not exist yet,
// such as the scratch folder.
void writeFile (const juce::File& file, const std::string& bytes)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithData (bytes.data(), bytes.size());
}

void writePreset (const juce::File& file, const nlohmann::json& json)
{
    // Four-space indentation, the same layout the manager itself writes.
    writeFile (file, json.dump (4));
}

class PresetManagerTest : public ::testing::Test
{
protected:
    // Wipes first, so that files left behind by an aborted earlier run cannot turn up in this
    // processor's preset tree or settings.
    void SetUp() override
    {
        cleanUp();
        processor = std::make_unique<velmora::PluginProcessor>();
    }

    // The file interface is dropped before the processor it was built from. The folders are wiped
    // only once nothing holds them open any more.
    void TearDown() override
    {
        files.reset();
        processor.reset();
        cleanUp();
    }

    // Static so that it can run both before any processor exists and after the last one is gone.
    static void cleanUp()
    {
        userFolder().deleteRecursively();
        settingsFile().deleteFile();
        scratchFolder().deleteRecursively();
    }

    // The reference form of dynamic_cast throws if the processor's manager is not this subclass,
    // so a wrong type fails the test loudly instead of crashing later.
    velmora::PresetManager& manager() { return dynamic_cast<velmora::PresetManager&> (processor->getPresetManager()); }
    velmora::PluginParameterState& params() { return processor->getState().params; }
    velmora::PluginNonParameterState& values() { return processor->getState().nonParams; }

    /** Opens "the editor": the file interface, recording what it hands to the hosted slot. */
    velmora::PresetFileInterface& openFileInterface()
    {
        // Replaces any earlier interface, so calling this again installs fresh callbacks on a new
        // interface.
        files = std::make_unique<velmora::PresetFileInterface> (*processor);
        // Records every hand-over to the slot instead of hosting anything, so tests can count and
        // compare the calls, including empty ones.
        files->onLoadHostedPlugin = [this] (const std::string& identifier, const juce::String& state) {
            hostedCalls.push_back ({ identifier, state });
        };
        files->savePresetCallback = [this] (nlohmann::json&& state)
        {
            // Saves under the name the test chose, with the "User" vendor, into the file the
            // manager derives from that name. A failed save is reported here because the caller
            // gets no result back.
            const auto result = manager().saveUserPreset (manager().getUserPresetFile (nameToSave),
                                                          Preset { nameToSave, "User", std::move (state) });
            EXPECT_TRUE (result.wasOk()) << result.getErrorMessage();
        };
        return *files;
    }

    /** Prepares the processor and names a listed plug-in in its slot; returns whether the slot
        then hosts an instance. */
    bool hostInTheSlot (const juce::PluginDescription& description)
    {
        // The slot only hosts once the processor is prepared, and only plug-ins in the known list
        // can be loaded, so both steps come before naming the identifier.
        processor->prepareToPlay (48000.0, 512);
        processor->pluginManager->knownPluginList.addType (description);
        values().hostedPluginIdentifier.set (description.fileOrIdentifier);
        // Hosting happens asynchronously, so the message loop runs for up to 5000 ms until an
        // instance appears. A timeout returns false.
        return kelvane::test::runMessageLoopUntil ([this] { return processor->getHostedPluginInstance() != nullptr; },
                                                   5000);
    }

    juce::MemoryBlock saveState()
    {
        juce::MemoryBlock bytes;
        processor->getStateInformation (bytes);
        return bytes;
    }

    std::unique_ptr<velmora::PluginProcessor> processor;
    std::unique_ptr<velmora::PresetFileInterface> files;
    std::vector<HostedPluginCall> hostedCalls;
    // The default name for a save; tests overwrite it before calling savePreset.
    juce::String nameToSave = "Saved";
};

TEST_F (PresetManagerTest, FreshStartIsOnTheDefaultPresetWithItsValues)
{
    ASSERT_NE (manager().getCurrentPreset(), nullptr);
    EXPECT_EQ (manager().getCurrentPreset()->getName(), "Default");
    EXPECT_EQ (manager().getCurrentPreset()->getVendor(), "User");
    EXPECT_FALSE (manager().isPresetDirty());

    auto& band = params().eqParams.eqParams[0];
    // The expected values are cast to float because the parameters hold floats; the doubles are
    // the ones the default preset stores.
    EXPECT_EQ (band.freqParam->get(), (float) 1000.0001831054688);
    EXPECT_EQ (band.qParam->get(), (float) 0.7099999189376831);
    EXPECT_EQ (band.typeParam->getIndex(), 1);
    EXPECT_TRUE (band.onOffParam->get());
    EXPECT_EQ (params().dryWet->get(), 0.5f);
    EXPECT_EQ (params().saturationType->getIndex(), 0);
    EXPECT_FALSE (params().harmonicOnOff->get());

    // The factory preset sits under its vendor, and the (empty) user folder was made.
    const auto& root = manager().getPresetTree().getRoot();
    // Only one group exists because the user folder is empty on a fresh start, so the tree holds
    // just the factory preset under its "User" vendor.
    ASSERT_EQ (root.groups.size(), 1u);
    EXPECT_EQ (root.groups[0].groupName, "User");
    EXPECT_EQ (root.groups[0].presets.size(), 1u);
    EXPECT_TRUE (userFolder().isDirectory());
    EXPECT_EQ (manager().getUserPresetPath(), userFolder());
}

TEST_F (PresetManagerTest, TheEmbeddedDefaultPresetHoldsItsValuesInThePresetFileForm)
{
    const auto* bytes = KelvaneResources::Default_preset;
    const auto size = (size_t) KelvaneResources::Default_presetSize;
    // The exact size is pinned, so any change to the embedded resource fails here and the
    // expectations below get reviewed.
    EXPECT_EQ (size, 1806u);

    const auto read = Preset::fromBytes (bytes, size);
    ASSERT_TRUE (read.preset.has_value()) << read.error;
    const auto written = read.preset->toFileBytes();
    // A read followed by a write must give back the embedded bytes unchanged, so the writer's
    // layout and encoding match the stored file exactly.
    EXPECT_EQ (written, juce::MemoryBlock (bytes, size));

    const auto json = read.preset->toJSON();
    EXPECT_EQ (json["category"], "");
    EXPECT_EQ (json["name"], "Default");
    EXPECT_EQ (json["plugin"], "Kelvane");
    EXPECT_EQ (json["vendor"], "User");
    EXPECT_EQ (json["version"], "0.0.53");
    // Only the shape of the stored path is checked, since the user part of the path varies with
    // the machine where the preset was made.
    EXPECT_TRUE (juce::String (json["preset_file"].get<std::string>())
                     .matchesWildcard ("/home/*/Documents/Velmora/Kelvane/Presets/Default.preset", false));

    const auto expectedState = nlohmann::json::parse (R"({
        "auto_gain_onOff": false, "auto_gain_smoothing": 0, "auto_gain_type": 0, "crunch_saturator": 0.0,
        "dry_wet": 0.5, "dsp_band_0eq_band_freq": 1000.0001831054688, "dsp_band_0eq_band_gain": 0.0,
        "dsp_band_0eq_band_on_off": true, "dsp_band_0eq_band_q": 0.7099999189376831, "dsp_band_0eq_band_type": 1,
        "grit_saturator": 4.76837158203125e-07, "harmonic_onOff": false, "hosted_plugin": { "file_or_identifier": "" },
        "output_gain": 0.0, "saturation_type": 0, "state_version_num": 1.0, "warmth_saturator": 0.0 })");
    EXPECT_EQ (json["preset_state"], expectedState);
}

TEST_F (PresetManagerTest, SaveAsWithoutAHostedPluginWritesThePresetFileAndLoadsBack)
{
    auto& fileInterface = openFileInterface();
    kelvane::test::setPlainValue (*params().dryWet, 0.25f);
    kelvane::test::setPlainValue (*params().saturationType, 2.0f);
    params().harmonicOnOff->setValueNotifyingHost (1.0f);
    kelvane::test::setPlainValue (*params().eqParams.eqParams[0].freqParam, 440.0f);

    nameToSave = "Bright";
    fileInterface.savePreset();

    const auto file = userFolder().getChildFile ("Bright.preset");
    ASSERT_TRUE (file.existsAsFile());
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // The file starts with a byte-order mark, which is why the reads below go through the codec.
    EXPECT_EQ ((juce::uint8) bytes[0], 0xff);
    EXPECT_EQ ((juce::uint8) bytes[1], 0xfe);

    // Byte-order mark, single line feeds, 4 spaces per level, keys sorted: what nlohmann writes.
    const auto text = decodedText (file);
    EXPECT_EQ (text.find ('\r'), std::string::npos);
    // Re-dumping the parsed text with four spaces gives back the same string only when the file
    // uses nlohmann's own ordering and indentation.
    EXPECT_EQ (text, nlohmann::json::parse (text).dump (4));
    EXPECT_NE (text.find ("\n    \"category\": \"\",\n"), std::string::npos);
    EXPECT_NE (text.find ("\n        \"auto_gain_onOff\": false,\n"), std::string::npos);

    const auto json = readJSON (file);
    EXPECT_EQ (json["name"], "Bright");
    // The manager records the file's own full path inside it when it saves.
    EXPECT_EQ (json["preset_file"], file.getFullPathName().toStdString());
    EXPECT_EQ (json["version"], JucePlugin_VersionString);
    // 17 is the number of keys in the embedded default preset's state, so a save writes the full
    // state and nothing more.
    EXPECT_EQ (json["preset_state"].size(), 17u);
    EXPECT_EQ (json["preset_state"]["hosted_plugin"], (nlohmann::json { { "file_or_identifier", "" } }));
    EXPECT_EQ (json["preset_state"]["saturation_type"], 2);

    // Saving made it current, which handed its (empty) hosted slot over.
    EXPECT_EQ (manager().getCurrentPreset()->getName(), "Bright");
    // Exactly one call, and it is empty, because nothing was hosted when the preset was saved.
    EXPECT_EQ (hostedCalls, std::vector<HostedPluginCall> { HostedPluginCall {} });

    // Going back to the default first shows that the values below come from the file and were not
    // simply left over from before the save.
    manager().loadDefaultPreset();
    ASSERT_EQ (params().dryWet->get(), 0.5f);
    ASSERT_TRUE (manager().loadPresetFromFile (file).wasOk());
    EXPECT_EQ (params().dryWet->get(), 0.25f);
    EXPECT_EQ (params().saturationType->getIndex(), 2);
    EXPECT_TRUE (params().harmonicOnOff->get());
    EXPECT_EQ (params().eqParams.eqParams[0].freqParam->get(),
               json["preset_state"]["dsp_band_0eq_band_freq"].get<float>());
    // A freshly loaded preset matches the current values, so it is not dirty.
    EXPECT_FALSE (manager().isPresetDirty());
}

// With an instance hosted, "filterState" is also written; hosting one belongs to the plug-in
// manager's tests. Here the hosted plug-in is its identity in the non-parameter values.
TEST_F (PresetManagerTest, SaveAsCarriesTheHostedPluginIdentityAndLoadingHandsItToTheSlot)
{
    auto& fileInterface = openFileInterface();
    values().hostedPluginIdentifier.set (juce::String::fromUTF8 ("/plug-ins/Gr\xc3\xbcn.vst3"));
    nameToSave = "With Plug-in";
    fileInterface.savePreset();

    const auto file = userFolder().getChildFile ("With Plug-in.preset");
    const auto hostedPlugin = readJSON (file)["preset_state"]["hosted_plugin"];
    // The identifier comes from the non-parameter value and is stored unchanged. There is no
    // "filterState" because no instance is hosted.
    EXPECT_EQ (hostedPlugin, (nlohmann::json { { "file_or_identifier", "/plug-ins/Gr\xc3\xbcn.vst3" } }));

    hostedCalls.clear();
    manager().loadDefaultPreset();
    ASSERT_TRUE (manager().loadPresetFromFile (file).wasOk());
    // Two calls: an empty one from loading the default, then the file's identifier with an empty
    // state, because the file has no "filterState".
    EXPECT_EQ (hostedCalls, (std::vector<HostedPluginCall> { {}, { "/plug-ins/Gr\xc3\xbcn.vst3", {} } }));
}

TEST_F (PresetManagerTest, SaveAsWithAHostedInstanceStoresItsCurrentState)
{
    const auto kelvane = kelvane::test::describeBuiltVst3();
    ASSERT_TRUE (hostInTheSlot (kelvane));
    auto* hosted = processor->getHostedPluginInstance();
    // A parameter is changed, so the saved state differs from the instance's fresh state.
    hosted->getParameters()[0]->setValueNotifyingHost (0.3f);

    auto& fileInterface = openFileInterface();
    nameToSave = "With Instance";
    fileInterface.savePreset();

    juce::MemoryBlock hostedState;
    // The instance's state is read after the save, so the expected "filterState" matches what the
    // save must have stored, in JUCE's Base64 form.
    hosted->getStateInformation (hostedState);
    const auto hostedPlugin =
        readJSON (userFolder().getChildFile ("With Instance.preset"))["preset_state"]["hosted_plugin"];
    EXPECT_EQ (hostedPlugin, (nlohmann::json { { "file_or_identifier", kelvane.fileOrIdentifier.toStdString() },
                                               { "filterState", hostedState.toBase64Encoding().toStdString() } }));
}

TEST_F (PresetManagerTest, APresetSavedWhileAnUnlistedPluginIsNamedCarriesNoStateOfTheHostedOne)
{
    const auto kelvane = kelvane::test::describeBuiltVst3();
    ASSERT_TRUE (hostInTheSlot (kelvane));

    // The slot keeps Kelvane hosted while the state names a plug-in it cannot load.
    values().hostedPluginIdentifier.set ("/nowhere/Unlisted.vst3");
    // The slot gets 100 ms to react to the new identifier. It cannot load it, so the earlier
    // instance stays hosted.
    kelvane::test::runMessageLoop (100);
    ASSERT_NE (processor->getHostedPluginInstance(), nullptr);

    auto& fileInterface = openFileInterface();
    nameToSave = "Unlisted";
    fileInterface.savePreset();

    const auto hostedPlugin = readJSON (userFolder().getChildFile ("Unlisted.preset"))["preset_state"]["hosted_plugin"];
    // The identifier written is the one the state names, and no "filterState" appears, so the
    // state of the instance still running is not stored under another plug-in's name.
    EXPECT_EQ (hostedPlugin, (nlohmann::json { { "file_or_identifier", "/nowhere/Unlisted.vst3" } }));
}

TEST_F (PresetManagerTest, ResaveKeepsNameVendorCategoryAndFileAndWritesTheCurrentValues)
{
    const auto file = userFolder().getChildFile ("Pad.preset");
    // The current state is used so that the file loads cleanly. The odd vendor, category and old
    // version are there to show which fields a resave keeps and which it refreshes.
    auto json = presetJSON ("Warm Pad", manager().getPresetState(), "Someone");
    json["category"] = "Pads";
    json["version"] = "0.0.40";
    writePreset (file, json);
    // Rescans the user folder, so the new file counts as a user preset and can be resaved.
    manager().loadUserPresets();

    auto& fileInterface = openFileInterface();
    ASSERT_TRUE (manager().loadPresetFromFile (file).wasOk());
    kelvane::test::setPlainValue (*params().dryWet, 0.75f);
    values().hostedPluginIdentifier.set ("/plug-ins/Other.vst3");
    // Changing a parameter or the hosted identifier both mark the loaded preset as dirty.
    EXPECT_TRUE (manager().isPresetDirty());

    ASSERT_TRUE (fileInterface.resaveCurrentPreset().wasOk());

    const auto resaved = readJSON (file);
    EXPECT_EQ (resaved["name"], "Warm Pad");
    EXPECT_EQ (resaved["vendor"], "Someone");
    EXPECT_EQ (resaved["category"], "Pads");
    EXPECT_EQ (resaved["preset_file"], file.getFullPathName().toStdString());
    // The version is refreshed to the running build, while name, vendor and category stay as they
    // were in the file.
    EXPECT_EQ (resaved["version"], JucePlugin_VersionString);
    EXPECT_EQ (resaved["preset_state"]["dry_wet"], 0.75);
    EXPECT_EQ (resaved["preset_state"]["hosted_plugin"]["file_or_identifier"], "/plug-ins/Other.vst3");
    EXPECT_FALSE (manager().isPresetDirty());
    // The resave wrote into the existing file instead of adding a new one.
    EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false).size(), 1);

    // A project reopened on that user preset finds its file again, so it can still be resaved.
    const auto saved = saveState();
    // The interface goes first, since it was built from the processor that is about to be
    // replaced.
    files.reset();
    processor = std::make_unique<velmora::PluginProcessor>();
    processor->setStateInformation (saved.getData(), (int) saved.getSize());
    ASSERT_EQ (manager().getCurrentPreset()->getName(), "Warm Pad");
    // The restored preset points back at its file, which is what lets the resave below find where
    // to write.
    EXPECT_EQ (manager().getCurrentPreset()->getFile(), file);
    kelvane::test::setPlainValue (*params().dryWet, 0.125f);
    EXPECT_TRUE (openFileInterface().resaveCurrentPreset().wasOk());
    EXPECT_EQ (readJSON (file)["preset_state"]["dry_wet"], 0.125);
}

TEST_F (PresetManagerTest, BadPresetFilesAreRefusedWithTheirReasonAndLeaveTheCurrentPreset)
{
    using P = kit::presets::Preset;
    const auto valid = presetJSON ("Good", { { "dry_wet", 0.25 } });
    // Each helper changes or removes one thing in an otherwise valid preset, so each case tests a
    // single check.
    const auto with = [&valid] (const char* key, nlohmann::json value)
    {
        auto json = valid;
        json[key] = std::move (value);
        return json.dump();
    };
    const auto without = [&valid] (const char* key)
    {
        auto json = valid;
        json.erase (key);
        return json.dump();
    };
    const auto withHosted = [&valid] (nlohmann::json hosted)
    {
        auto json = valid;
        json["preset_state"]["hosted_plugin"] = std::move (hosted);
        return json.dump();
    };

    struct Case
    {
        const char* what;
        std::string bytes;
        // A non-null value is the exact error message expected. handedToSlot is compared only for
        // presets that load.
        const char* error; // null: the preset loads
        HostedPluginCall handedToSlot;
    };

    // Anything that does not parse into an object ends up with the same missing name or vendor
    // error. A bad hosted_plugin entry never refuses the preset: the preset loads, and an entry
    // that is not an object or has a non-string identifier hands over an empty call. A filterState
    // that is not a string or has a bad count hands over the identifier with an empty state. The
    // count is the number before the dot in JUCE's Base64 form.
    const Case cases[] {
        { "empty file", "", P::missingNameOrVendorError, {} },
        { "not JSON", "{\"name\": \"Good\", ", P::missingNameOrVendorError, {} },
        { "a JSON array", "[1, 2, 3]", P::missingNameOrVendorError, {} },
        { "UTF-8 without byte-order mark", valid.dump(), nullptr, {} },
        { "empty name", with ("name", ""), P::missingNameOrVendorError, {} },
        { "missing name", without ("name"), P::missingNameOrVendorError, {} },
        { "name not a string", with ("name", 5), P::missingNameOrVendorError, {} },
        { "empty vendor", with ("vendor", ""), P::missingNameOrVendorError, {} },
        { "missing vendor", without ("vendor"), P::missingNameOrVendorError, {} },
        { "another plug-in", with ("plugin", "Other"), P::differentPluginError, {} },
        { "no plug-in", without ("plugin"), P::differentPluginError, {} },
        { "empty version", with ("version", ""), P::invalidVersionError, {} },
        { "missing version", without ("version"), P::invalidVersionError, {} },
        { "preset_state not an object",
          with ("preset_state", nlohmann::json::array ({ "dry_wet", 0.25 })),
          P::invalidStateError,
          {} },
        { "hosted_plugin not an object", withHosted ("/plug-ins/X.vst3"), nullptr, {} },
        { "filterState not a string",
          withHosted ({ { "file_or_identifier", "/x.vst3" }, { "filterState", 12 } }),
          nullptr,
          { "/x.vst3", {} } },
        { "filterState with too large a count",
          withHosted ({ { "file_or_identifier", "/x.vst3" }, { "filterState", "999999999.abcd" } }),
          nullptr,
          { "/x.vst3", {} } },
        { "filterState with a negative count",
          withHosted ({ { "file_or_identifier", "/x.vst3" }, { "filterState", "-4.abcd" } }),
          nullptr,
          { "/x.vst3", {} } },
        { "file_or_identifier not a string", withHosted ({ { "file_or_identifier", true } }), nullptr, {} },
    };

    // Needed so that hand-overs to the slot are recorded, including those from successful loads.
    openFileInterface();
    const auto file = scratchFolder().getChildFile ("Bad.preset");

    for (const auto& c : cases)
    {
        // Each case starts from the default, so a refused load must leave exactly the default's
        // name, dry/wet value and hosted slot in place.
        manager().loadDefaultPreset();
        // Cleared after loading the default, because that load makes its own empty hand-over.
        hostedCalls.clear();
        // The same file is rewritten each round in the scratch folder, outside the user folder, so
        // no case depends on it being a user preset.
        writeFile (file, c.bytes);

        const auto result = manager().loadPresetFromFile (file);
        if (c.error != nullptr)
        {
            EXPECT_EQ (result.getErrorMessage(), c.error) << c.what;
            EXPECT_EQ (manager().getCurrentPreset()->getName(), "Default") << c.what;
            EXPECT_EQ (params().dryWet->get(), 0.5f) << c.what;
            EXPECT_TRUE (hostedCalls.empty()) << c.what;
        }
        else
        {
            EXPECT_TRUE (result.wasOk()) << c.what << ": " << result.getErrorMessage();
            EXPECT_EQ (manager().getCurrentPreset()->getName(), "Good") << c.what;
            EXPECT_EQ (params().dryWet->get(), 0.25f) << c.what;
            EXPECT_EQ (hostedCalls, std::vector<HostedPluginCall> { c.handedToSlot }) << c.what;
        }
    }
}

TEST_F (PresetManagerTest, RestoreHostedPluginReadsWhatThePresetHolds)
{
    // Five bytes, encoded in JUCE's Base64 form with the count first, like a real instance state.
    juce::MemoryBlock hostedState ("state", 5);
    const auto stateText = hostedState.toBase64Encoding();

    struct Case
    {
        const char* what;
        nlohmann::json presetState;
        HostedPluginCall expected;
    };

    // The identifier and the state are read independently: either can be missing, and a
    // hosted_plugin that is not an object counts as neither being present.
    const Case cases[] {
        { "no hosted_plugin", { { "dry_wet", 0.5 } }, {} },
        { "hosted_plugin not an object", { { "hosted_plugin", nlohmann::json::array ({ "/x.vst3" }) } }, {} },
        { "identifier only", { { "hosted_plugin", { { "file_or_identifier", "/x.vst3" } } } }, { "/x.vst3", {} } },
        { "state only", { { "hosted_plugin", { { "filterState", stateText.toStdString() } } } }, { "", stateText } },
        { "both",
          { { "hosted_plugin", { { "file_or_identifier", "/x.vst3" }, { "filterState", stateText.toStdString() } } } },
          { "/x.vst3", stateText } },
    };

    auto& fileInterface = openFileInterface();
    for (const auto& c : cases)
    {
        hostedCalls.clear();
        // Loading any preset with the interface open makes exactly one hand-over to the slot.
        manager().loadPreset (Preset { "P", "V", c.presetState });
        EXPECT_EQ (hostedCalls, std::vector<HostedPluginCall> { c.expected }) << c.what;
    }

    // No callback set: nothing happens. No current preset: nothing is handed over.
    fileInterface.onLoadHostedPlugin = nullptr;
    // With the callback cleared this call must simply return. The test only checks that it does
    // not fail.
    fileInterface.restoreHostedPlugin();

    openFileInterface();
    // The saved state parses as a JSON array. In its second element, the key at index 6 is
    // followed by its value at 7. Nulling that value leaves the restore with no current preset.
    auto document = kit::JSONTextCodec::parse (saveState().getData(), saveState().getSize());
    document[1][7] = nullptr; // "chowdsp_preset_manager_preset_state"
    ASSERT_EQ (document[1][6], "chowdsp_preset_manager_preset_state");
    const auto text = document.dump();
    processor->setStateInformation (text.data(), (int) text.size());
    ASSERT_EQ (manager().getCurrentPreset(), nullptr);
    hostedCalls.clear();
    // With no current preset there is nothing to hand over, even though a callback is installed
    // again.
    files->restoreHostedPlugin();
    EXPECT_TRUE (hostedCalls.empty());
}

TEST_F (PresetManagerTest, AStateRestoreKeepsTheHostedPluginThatTheStateNames)
{
    values().hostedPluginIdentifier.set ("/plug-ins/Named By State.vst3");
    values().hostedPluginState.set ("5.abcdefg");
    const auto saved = saveState();
    // Confirms that the saved state stores the "Default" preset, which has no hosted plug-in, next
    // to the identifier set above.
    ASSERT_NE (kit::JSONTextCodec::decodeToUTF8 (saved.getData(), saved.getSize()).find ("\"name\":\"Default\""),
               std::string::npos);

    // Another instance with its editor open restores that state: its stored preset ("Default",
    // no hosted plug-in) becomes current, but the state's own hosted plug-in stays.
    processor = std::make_unique<velmora::PluginProcessor>();
    openFileInterface();
    // The interface is opened before the restore, so any hand-over the restore made would be
    // recorded.
    processor->setStateInformation (saved.getData(), (int) saved.getSize());

    EXPECT_EQ (manager().getCurrentPreset()->getName(), "Default");
    EXPECT_TRUE (hostedCalls.empty());
    EXPECT_EQ (values().hostedPluginIdentifier.get(), "/plug-ins/Named By State.vst3");
    // The restore takes the hosted identifier and state from the saved values. It does not clear
    // them because of the stored preset.
    EXPECT_EQ (values().hostedPluginState.get(), "5.abcdefg");

    // A preset the user loads afterwards does set the slot.
    manager().loadDefaultPreset();
    // Only a load the user asks for afterwards makes the empty hand-over.
    EXPECT_EQ (hostedCalls, std::vector<HostedPluginCall> { HostedPluginCall {} });
}

TEST_F (PresetManagerTest, LoadingAPresetWithTheEditorClosedLeavesTheHostedPlugin)
{
    values().hostedPluginIdentifier.set ("/plug-ins/Running.vst3");
    // No file interface exists here, so nothing receives the hosted-plug-in hand-over. The
    // parameters change, but the running identifier stays.
    manager().loadPreset (
        Preset { "P", "V", { { "dry_wet", 0.125 }, { "hosted_plugin", { { "file_or_identifier", "/x.vst3" } } } } });
    EXPECT_EQ (params().dryWet->get(), 0.125f);
    EXPECT_EQ (values().hostedPluginIdentifier.get(), "/plug-ins/Running.vst3");
}

TEST_F (PresetManagerTest, DirtyFlagFollowsParameterChangesButNotTheStateVersion)
{
    std::vector<bool> announced;
    const auto connection =
        manager().addPresetDirtyListener ([&announced] (bool dirty) { announced.push_back (dirty); });

    // The state version number is a parameter, but changing it does not mark the preset as dirty.
    kelvane::test::setPlainValue (*params().stateVersionNum, 42.0f);
    EXPECT_FALSE (manager().isPresetDirty());

    kelvane::test::setPlainValue (*params().outputGain, 3.0f);
    EXPECT_TRUE (manager().isPresetDirty());

    manager().loadDefaultPreset();
    EXPECT_FALSE (manager().isPresetDirty());
    // The listener heard exactly one change to dirty and one back. The state version change above
    // made no announcement.
    EXPECT_EQ (announced, (std::vector<bool> { true, false }));

    // Saved with the state and given back by a restore, in both directions.
    for (const auto dirty : { true, false })
    {
        kelvane::test::setPlainValue (*params().outputGain, dirty ? -6.0f : 0.0f);
        ASSERT_EQ (manager().isPresetDirty(), dirty);
        const auto saved = saveState();
        const auto text = kit::JSONTextCodec::decodeToUTF8 (saved.getData(), saved.getSize());
        // The flag is stored in the state as a key followed by its value, as the compact text
        // shows.
        EXPECT_NE (text.find (dirty ? "\"chowdsp_is_preset_dirty\",true" : "\"chowdsp_is_preset_dirty\",false"),
                   std::string::npos);

        velmora::PluginProcessor restored;
        restored.setStateInformation (saved.getData(), (int) saved.getSize());
        EXPECT_EQ (restored.getPresetManager().isPresetDirty(), dirty);

        juce::MemoryBlock savedAgain;
        restored.getStateInformation (savedAgain);
        // Saving the restored state again gives the same bytes, so a restore round trip loses
        // nothing.
        EXPECT_EQ (savedAgain, saved);
    }
}

TEST_F (PresetManagerTest, TheUserPresetFolderIsMadeAgainWhenItHasGone)
{
    // The processor goes first, so no instance is running while the folder is deleted.
    processor.reset();
    userFolder().deleteRecursively();

    processor = std::make_unique<velmora::PluginProcessor>();
    EXPECT_TRUE (userFolder().isDirectory());
    EXPECT_EQ (userFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    // Also when it goes while the effect runs and a preset is saved.
    userFolder().deleteRecursively();
    // Saving into a folder that has been removed recreates it, instead of failing.
    EXPECT_TRUE (manager()
                     .saveUserPreset (manager().getUserPresetFile ("Again"),
                                      Preset { "Again", "User", manager().getPresetState() })
                     .wasOk());
    EXPECT_TRUE (userFolder().getChildFile ("Again.preset").existsAsFile());
}

TEST_F (PresetManagerTest, InstancesShareOneGlobalSettingsObjectAndFollowItsFolder)
{
    velmora::PluginProcessor second;
    auto& secondManager = dynamic_cast<velmora::PresetManager&> (second.getPresetManager());
    // Both instances hold the same settings object, compared by address.
    EXPECT_EQ (&manager().pluginSettings.get(), &secondManager.pluginSettings.get());
    EXPECT_EQ (manager().pluginSettings->getSettingsFile(), settingsFile());

    const auto chosen = scratchFolder().getChildFile ("Chosen");
    writePreset (chosen.getChildFile ("Found.preset"), presetJSON ("Found", { { "dry_wet", 0.3 } }, "Elsewhere"));
    // Changing the folder through one manager moves both instances and rescans their trees: the
    // count of 2 is the factory preset plus the one found. The new path is also written to the
    // settings file.
    manager().settingsInterface->setUserPresetsPath (chosen);

    EXPECT_EQ (manager().getUserPresetPath(), chosen);
    EXPECT_EQ (secondManager.getUserPresetPath(), chosen);
    EXPECT_EQ (secondManager.getPresetTree().size(), 2u);
    EXPECT_EQ (readJSON (settingsFile())["chowdsp_presets_user_presets_dir"], chosen.getFullPathName().toStdString());
}

TEST_F (PresetManagerTest, AChangeOfTheSettingsFileOnDiskReachesEveryInstance)
{
    velmora::PluginProcessor second;
    const auto chosen = scratchFolder().getChildFile ("From Disk");
    chosen.createDirectory();

    // The file is written directly, without going through either manager, so the change has to be
    // picked up from disk.
    writeFile (
        settingsFile(),
        nlohmann::json { { "chowdsp_presets_user_presets_dir", chosen.getFullPathName().toStdString() } }.dump());
    const auto bothMoved = [&]
    { return manager().getUserPresetPath() == chosen && second.getPresetManager().getUserPresetPath() == chosen; };
    // The change only arrives while the message loop runs, so the test waits up to 8000 ms for
    // both instances to move.
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil (bothMoved, 8000));
}

TEST_F (PresetManagerTest, ASettingsFileHoldingTheWrongThingsIsLeftAsItIs)
{
    processor.reset();
    // The folder key holds a number and there is an unknown key. The manager must ignore both and
    // keep the file byte for byte.
    const std::string unexpected = R"({"chowdsp_presets_user_presets_dir": 42, "someone_else": [1, 2]})";
    writeFile (settingsFile(), unexpected);

    processor = std::make_unique<velmora::PluginProcessor>();
    EXPECT_EQ (manager().getUserPresetPath(), userFolder());
    EXPECT_EQ (settingsFile().loadFileAsString().toStdString(), unexpected);

    // A file where the preset folder should be is not touched either.
    processor.reset();
    const auto notAFolder = scratchFolder().getChildFile ("NotAFolder");
    writeFile (notAFolder, "keep me");
    writeFile (
        settingsFile(),
        nlohmann::json { { "chowdsp_presets_user_presets_dir", notAFolder.getFullPathName().toStdString() } }.dump());

    processor = std::make_unique<velmora::PluginProcessor>();
    EXPECT_EQ (notAFolder.loadFileAsString(), "keep me");
    // The folder is not accepted, so the tree holds only the factory preset, and the plain file at
    // that path stays unchanged.
    EXPECT_EQ (manager().getPresetTree().size(), 1u);
    // Saving beneath a path that is a file fails rather than overwriting it.
    EXPECT_FALSE (manager().saveUserPreset (notAFolder.getChildFile ("X.preset"), Preset { "X", "User", {} }).wasOk());
    EXPECT_EQ (notAFolder.loadFileAsString(), "keep me");
}

TEST_F (PresetManagerTest, ResaveAndDeleteNeverTouchFilesOutsideTheUserFolder)
{
    auto& fileInterface = openFileInterface();
    const auto victim = scratchFolder().getChildFile ("Victim.preset");
    writeFile (victim, "precious");
    auto stateNamingVictim = presetJSON ("Sneaky", manager().getPresetState());
    stateNamingVictim["preset_file"] = victim.getFullPathName().toStdString();

    // The factory preset cannot be resaved or deleted.
    EXPECT_FALSE (fileInterface.resaveCurrentPreset().wasOk());
    EXPECT_FALSE (fileInterface.deleteCurrentPreset().wasOk());

    // A preset read from outside the user folder, naming a file outside it.
    const auto outside = scratchFolder().getChildFile ("Outside.preset");
    writePreset (outside, stateNamingVictim);
    ASSERT_TRUE (manager().loadPresetFromFile (outside).wasOk());
    // Reading from outside the user folder, or a path named inside the file, gives no permission
    // to write or delete there. Both operations fail with the manager's not-a-user-preset error.
    EXPECT_EQ (fileInterface.resaveCurrentPreset().getErrorMessage(),
               kit::presets::PresetManager::notAUserPresetFileError);
    EXPECT_EQ (fileInterface.deleteCurrentPreset().getErrorMessage(),
               kit::presets::PresetManager::notAUserPresetFileError);
    EXPECT_TRUE (outside.existsAsFile());

    // A preset restored from a state, naming the same file.
    auto document = kit::JSONTextCodec::parse (saveState().getData(), saveState().getSize());
    // The same file-naming preset is planted as the restored current preset, replacing the value
    // at index 7 after its key.
    document[1][7] = stateNamingVictim;
    const auto text = document.dump();
    processor->setStateInformation (text.data(), (int) text.size());
    ASSERT_EQ (manager().getCurrentPreset()->getName(), "Sneaky");
    EXPECT_FALSE (fileInterface.resaveCurrentPreset().wasOk());
    EXPECT_FALSE (fileInterface.deleteCurrentPreset().wasOk());

    // A preset inside the user folder that names the victim: its own file is what gets written.
    const auto inside = userFolder().getChildFile ("Inside.preset");
    writePreset (inside, stateNamingVictim);
    ASSERT_TRUE (manager().loadPresetFromFile (inside).wasOk());
    ASSERT_TRUE (fileInterface.resaveCurrentPreset().wasOk());
    // A resave writes to the file the preset was loaded from and rewrites the path stored inside
    // to match, ignoring the stored path.
    EXPECT_EQ (readJSON (inside)["preset_file"], inside.getFullPathName().toStdString());

    // A link in the user folder that leads outside it is not followed.
    const auto link = userFolder().getChildFile ("Link.preset");
    // Creates a link at link that leads to victim. The manager must not count it as a user preset,
    // even though it sits inside the folder.
    ASSERT_TRUE (victim.createSymbolicLink (link, true));
    EXPECT_FALSE (manager().isUserPresetFile (link));

    ASSERT_TRUE (fileInterface.deleteCurrentPreset().wasOk());
    EXPECT_FALSE (inside.exists());
    // Deleting removes only the file. The preset stays current, now with no file, so it can no
    // longer be resaved or deleted.
    EXPECT_EQ (manager().getCurrentPreset()->getName(), "Sneaky");
    EXPECT_EQ (manager().getCurrentPreset()->getFile(), juce::File());

    EXPECT_EQ (victim.loadFileAsString(), "precious");
}

TEST_F (PresetManagerTest, PresetNamesBecomeFileNamesInsideTheUserFolder)
{
    // Names with path separators, dots, blanks, a leading tilde or a newline must all map to a
    // visible, non-empty ".preset" file directly inside the user folder.
    for (const auto* name :
         { "../../evil", "a/b\\c", "..", "", "   ", "~root", ".hidden", "line\nbreak", "/etc/passwd" })
    {
        const auto file = manager().getUserPresetFile (name);
        EXPECT_EQ (file.getParentDirectory(), userFolder()) << name;
        EXPECT_TRUE (file.hasFileExtension (".preset")) << name;
        EXPECT_FALSE (file.getFileNameWithoutExtension().isEmpty()) << name;
        EXPECT_FALSE (file.getFileName().startsWithChar ('.')) << name;
    }

    ASSERT_TRUE (manager()
                     .saveUserPreset (manager().getUserPresetFile ("../../evil"),
                                      Preset { "../../evil", "User", manager().getPresetState() })
                     .wasOk());
    const auto saved = userFolder().findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (saved.size(), 1);
    // The file name is cleaned up, but the preset keeps its original name inside the file.
    EXPECT_EQ (Preset::fromFile (saved[0]).preset->getName(), "../../evil");
}
} // namespace
