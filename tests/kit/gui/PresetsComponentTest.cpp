/*
 * Drives the preset bar through its public actions (stepping, save-as, resave, delete, copy and
 * paste, a refused file) and checks the preset manager and the user folder afterwards. SetUp saves
 * user presets "A" and "B" and then loads the default, so every test starts on "Default" with the
 * tree ordered A, B, Default. Confirmation boxes are answered through answerMessageBox, which ends
 * the box's modal state with a result and then runs the message loop so the answer is acted on.
 * TearDown deletes the saved preset files so no test sees another's presets.
 */
#include "kit/gui/PresetsComponent.h"
#include "source/engine/presets/PresetFileInterface.h"
#include "support/PreparedProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
using kit::presets::Preset;
using kit::presets::PresetsComponent;

/** The effect's preset manager and file interface under a bar, with presets "A" and "B" in the
    user folder. */
class PresetsComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saving "B" before "A" means the A,B,Default order checked below cannot come from the
        // order of saving.
        for (const auto* name : { "B", "A" })
            ASSERT_TRUE (manager()
                             .saveUserPreset (manager().getUserPresetFile (name),
                                              Preset { name, "User", manager().getPresetState() })
                             .wasOk());
        // Saving does not leave the saved preset current here; this load puts every test on
        // "Default".
        manager().loadDefaultPreset();
    }

    void TearDown() override
    {
        // Not recursive: only "*.preset" files directly in the user folder are removed.
        for (auto& file : manager().getUserPresetPath().findChildFiles (juce::File::findFiles, false, "*.preset"))
            file.deleteFile();
    }

    kit::presets::PresetManager& manager() { return effect.processor.getPresetManager(); }
    juce::String currentName() { return manager().getCurrentPreset()->getName(); }

    void saveAs (const juce::String& name)
    {
        // A failed ASSERT in this helper returns only from the helper, and the calling test
        // carries on.
        bar->startSavePresetAs();
        ASSERT_TRUE (bar->getPresetNameEditor().isVisible());
        bar->getPresetNameEditor().setText (name);
        // Calling onReturnKey directly commits the typed name the way pressing Return does.
        bar->getPresetNameEditor().onReturnKey();
    }

    void answerMessageBox (int answer)
    {
        ASSERT_NE (bar->getMessageBox(), nullptr);
        // The tests below pass 1 to confirm and 0 to cancel; the short message-loop run lets the
        // box's result be acted on before the test checks files.
        bar->getMessageBox()->exitModalState (answer);
        kelvane::test::runMessageLoop (20);
    }

    kelvane::test::PreparedProcessor effect;
    velmora::PresetFileInterface files { effect.processor };
    // Held by unique_ptr so TheBarDiesWithItsBoxOpen can destroy it mid-test; being declared last,
    // it is also destroyed before files and effect.
    std::unique_ptr<PresetsComponent> bar = std::make_unique<PresetsComponent> (manager(), &files);
};

TEST_F (PresetsComponentTest, ArrowsStepThroughTheTreeInOrderAndWrapAround)
{
    juce::StringArray treeOrder;
    for (const auto* preset : manager().getPresetTree().getPresetsInOrder())
        treeOrder.add (preset->getName());
    ASSERT_EQ (treeOrder.joinIntoString (","), "A,B,Default");

    // From Default (last), "next" wraps to the first.
    juce::StringArray visited;
    // Four steps from Default: A, B, then Default again, then wrapping round to A.
    for (int step = 0; step < 4; ++step)
    {
        bar->goToNextPreset();
        visited.add (currentName());
    }
    EXPECT_EQ (visited.joinIntoString (","), "A,B,Default,A");

    const auto afterNext = currentName();
    // Next then previous must land back on the same preset.
    bar->goToNextPreset();
    bar->goToPreviousPreset();
    EXPECT_EQ (currentName(), afterNext);
}

TEST_F (PresetsComponentTest, TheNameShowsAModifiedMark)
{
    EXPECT_EQ (bar->getDisplayedName(), "Default");
    effect.params().dryWet->setValueNotifyingHost (0.9f);
    // The modified mark is checked only after the parameter listeners' broadcasters have been
    // updated on the message thread.
    effect.processor.getState().getParameterListeners().updateBroadcastersFromMessageThread();
    EXPECT_EQ (bar->getDisplayedName(), "Default*");
}

TEST_F (PresetsComponentTest, SaveAsWritesTheTypedNameAndMakesItCurrent)
{
    saveAs ("Bright Room");

    const auto file = manager().getUserPresetPath().getChildFile ("Bright Room.preset");
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (currentName(), "Bright Room");
    EXPECT_FALSE (bar->getPresetNameEditor().isVisible());
    // The written state includes the "hosted_plugin" entry along with the parameters.
    EXPECT_TRUE (Preset::fromFile (file).preset->getState().contains ("hosted_plugin"));
}

TEST_F (PresetsComponentTest, SaveAsOverAnExistingNameAsksFirst)
{
    // "A" already exists, so save-as opens a box instead of writing.
    saveAs ("A");
    ASSERT_NE (bar->getMessageBox(), nullptr);
    EXPECT_EQ (currentName(), "Default") << "nothing saved before the answer";

    // Confirming overwrites "A" and makes it current.
    answerMessageBox (1);
    EXPECT_EQ (currentName(), "A");
}

TEST_F (PresetsComponentTest, ResaveRewritesTheCurrentUserPreset)
{
    // From Default, next wraps to "A", a user preset with a file to rewrite.
    bar->goToNextPreset();
    ASSERT_EQ (currentName(), "A");
    const auto file = manager().getCurrentPreset()->getFile();
    effect.params().dryWet->setValueNotifyingHost (0.25f);

    bar->resavePreset();

    const auto saved = Preset::fromFile (file);
    ASSERT_TRUE (saved.preset.has_value());
    EXPECT_NEAR (saved.preset->getState()["dry_wet"].get<double>(), effect.params().dryWet->get(), 1.0e-6);
    // Resaving the current user preset writes at once, with no box to answer.
    EXPECT_EQ (bar->getMessageBox(), nullptr);
}

TEST_F (PresetsComponentTest, DeleteAsksAndOnlyThenRemovesTheFile)
{
    // Loads the tree's entry matching the preset read from "A"'s file, so the current preset is a
    // user preset that can be deleted.
    manager().loadPreset (
        *manager().getPresetTree().find (Preset::fromFile (manager().getUserPresetFile ("A")).preset.value()));
    const auto file = manager().getUserPresetFile ("A");

    bar->askToDeletePreset();
    EXPECT_TRUE (file.existsAsFile());
    // Cancelling leaves the file; only the second, confirmed request deletes it.
    answerMessageBox (0);
    EXPECT_TRUE (file.existsAsFile()) << "cancelled";

    bar->askToDeletePreset();
    answerMessageBox (1);
    EXPECT_FALSE (file.existsAsFile());
}

TEST_F (PresetsComponentTest, ARefusedPresetShowsItsReasonAndChangesNothing)
{
    // The preset's JSON is changed to name another plug-in before going on the clipboard, so
    // pasting must refuse it with differentPluginError.
    auto json = Preset { "Elsewhere", "User", manager().getPresetState() }.toJSON();
    json["plugin"] = "Another";
    juce::SystemClipboard::copyTextToClipboard (juce::String (json.dump()));
    const auto dryWet = effect.params().dryWet->get();

    bar->pastePreset();

    ASSERT_NE (bar->getMessageBox(), nullptr);
    EXPECT_TRUE (bar->getMessageBox()->getDescription().contains (Preset::differentPluginError));
    EXPECT_EQ (currentName(), "Default");
    // A refused paste leaves the parameter exactly as it was, so an exact comparison is used.
    EXPECT_EQ (effect.params().dryWet->get(), dryWet);
}

TEST_F (PresetsComponentTest, CopyThenPasteLoadsTheSamePreset)
{
    bar->goToNextPreset();
    const auto copied = currentName();
    bar->copyCurrentPreset();
    // Going back to Default first shows that the paste, and not the earlier step, makes the copied
    // preset current.
    manager().loadDefaultPreset();

    bar->pastePreset();
    EXPECT_EQ (currentName(), copied);
    EXPECT_EQ (bar->getMessageBox(), nullptr);
}

TEST_F (PresetsComponentTest, AFileChosenToLoadThatIsRefusedShowsItsReason)
{
    // Calls the file interface's failure callback directly, as it would be called when a chosen
    // file is refused.
    files.presetLoadFailureCallback (Preset::missingNameOrVendorError);
    ASSERT_NE (bar->getMessageBox(), nullptr);
    EXPECT_TRUE (bar->getMessageBox()->getDescription().contains (Preset::missingNameOrVendorError));
}

TEST_F (PresetsComponentTest, TheBarDiesWithItsBoxOpen)
{
    bar->askToDeletePreset();
    ASSERT_NE (bar->getMessageBox(), nullptr);
    // A SafePointer turns null once the component is deleted, which is how the box's destruction
    // is seen after the bar goes.
    juce::Component::SafePointer<juce::Component> box (bar->getMessageBox());

    bar.reset();
    kelvane::test::runMessageLoop (20);
    EXPECT_EQ (box.getComponent(), nullptr);
    // Destroying the bar clears the save callback it installed on the file interface.
    EXPECT_EQ (files.savePresetCallback, nullptr);
}

TEST_F (PresetsComponentTest, ThePreviousButtonIsTitledForTheLook)
{
    juce::StringArray titles;
    for (auto* child : bar->getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr)
            titles.add (child->getTitle());
    EXPECT_TRUE (titles.contains ("previous preset"));
    // The first button among the bar's children carries the "prev" title.
    EXPECT_TRUE (titles[0].contains ("prev"));
}
} // namespace
