#pragma once

#include "kit/gui/PresetNameEditor.h"
#include "kit/presets/FileInterface.h"
#include "kit/presets/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit::presets
{
/**
    The preset bar: the current preset's name (with a "*" while it is modified), arrows that step
    to the previous and next preset in the preset tree's order, and a menu (a click on the name)
    with the presets grouped as the tree groups them and the preset actions, each done through
    the effect's file interface.

    Errors and questions appear in one asynchronous box owned by the bar; a new box replaces the
    one shown, and the bar's destruction closes it. "Save Preset As" asks for the name in the
    bar's own text editor, over the name. Message thread; the manager and the file interface
    outlive the bar.
*/
class PresetsComponent : public juce::Component
{
public:
    enum ColourIDs
    {
        backgroundColourID = 0x45671002, /**< Behind the whole bar. */
        boxColourID = 0x45671003,        /**< Behind the name. */
        textColourID = 0x45671004,       /**< The name. */
    };

    /** The bar takes over the file interface's save and load-failure callbacks. */
    PresetsComponent (PresetManager& presetManager, FileInterface* fileInterface);
    ~PresetsComponent() override;

    /** Replaces the drawing of one arrow button (the bar keeps its own copy). */
    void setNextPrevButton (const juce::Drawable* image, bool isNext);

    /** The current preset's name, "*" appended while modified; empty without a current preset. */
    juce::String getDisplayedName() const { return presetNameLabel.getText(); }

    void goToNextPreset() { goToNeighbourPreset (1); }
    void goToPreviousPreset() { goToNeighbourPreset (-1); }

    /** The menu a click on the name opens. */
    juce::PopupMenu buildPresetMenu();

    // The menu's actions.
    void resetToDefaultPreset();
    void startSavePresetAs();
    void resavePreset();
    void askToDeletePreset();
    void copyCurrentPreset();
    void pastePreset();
    void loadPresetFromFile();
    void goToUserPresetsFolder();
    void chooseUserPresetsFolder();

    /** The text editor that asks for a new preset's name; visible while it asks. */
    juce::TextEditor& getPresetNameEditor() noexcept { return presetNameEditor; }

    /** The box shown now (an error or a question), or null. Its description is its message. */
    juce::AlertWindow* getMessageBox() const noexcept { return messageBox.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent& event) override;

    static constexpr const char* defaultVendor = "User";

private:
    void goToNeighbourPreset (int step);
    void showCurrentPreset();
    void showPresetMenu();
    void addPresetGroup (juce::PopupMenu& menu, const PresetTree::Node& node);
    void finishSavePresetAs();
    void cancelSavePresetAs();
    void savePresetAs (const juce::String& name, bool mayOverwrite);
    void showError (const juce::String& title, const juce::Result& result);
    void showMessageBox (const juce::String& title, const juce::String& message, const juce::String& confirmText,
                         std::function<void()> onConfirm);

    PresetManager& manager;
    FileInterface& files;

    juce::DrawableButton prevButton { "Previous", juce::DrawableButton::ImageOnButtonBackground };
    juce::DrawableButton nextButton { "Next", juce::DrawableButton::ImageOnButtonBackground };
    juce::Label presetNameLabel;
    PresetNameEditor presetNameEditor;

    std::optional<nlohmann::json> stateToSave; // set while the name editor asks for a name
    std::unique_ptr<juce::AlertWindow> messageBox;
    std::unique_ptr<juce::ChildProcess> folderOpener;

    ScopedConnection presetChangedConnection;
    ScopedConnection dirtyConnection;

    JUCE_DECLARE_NON_COPYABLE (PresetsComponent)
};
} // namespace kit::presets
