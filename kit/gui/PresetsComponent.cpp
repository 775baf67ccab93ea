/*
 * Drives the preset bar. The label follows the manager's current preset and dirty flag through two
 * connections, and the arrows step through the tree's ordered preset list. A click on the name
 * opens an asynchronous menu whose result IDs dispatch to the action methods. Saving under a new
 * name is a round trip: the menu asks the file interface to save, and the interface hands the
 * state back through savePresetCallback. The bar keeps that state in stateToSave and shows the
 * name editor, where Return finishes the save and Escape or focus loss drops it. Errors and
 * confirmations all go through showMessageBox, which keeps a single box in messageBox.
 */
#include "kit/gui/PresetsComponent.h"

namespace kit::presets
{
namespace
{
    enum MenuAction
    {
        // IDs of the fixed menu actions, consecutive from 100000; showPresetMenu maps each back to
        // a method, while preset items carry their own load callbacks rather than matching a case.
        resetAction = 100000,
        saveAsAction,
        resaveAction,
        deleteAction,
        copyAction,
        pasteAction,
        loadFromFileAction,
        goToFolderAction,
        chooseFolderAction
    };

    constexpr int firstPresetItemId = 1;

    // Builds a 4 by 8 stroked chevron. For the left arrow, the points (0,0), (4,4), (0,8) are
    // flipped about y = 8 and turned half a turn about (2,4), giving (4,0), (0,4), (4,8).
    std::unique_ptr<juce::Drawable> makeChevron (bool pointsRight)
    {
        juce::Path chevron;
        chevron.startNewSubPath (0.0f, 0.0f);
        chevron.lineTo (4.0f, 4.0f);
        chevron.lineTo (0.0f, 8.0f);
        if (! pointsRight)
            chevron.applyTransform (
                juce::AffineTransform::verticalFlip (8.0f).rotated (juce::MathConstants<float>::pi, 2.0f, 4.0f));

        auto drawable = std::make_unique<juce::DrawablePath>();
        drawable->setPath (chevron);
        drawable->setFill (juce::FillType (juce::Colours::transparentBlack));
        drawable->setStrokeFill (juce::FillType (juce::Colours::white));
        drawable->setStrokeThickness (1.0f);
        return drawable;
    }
} // namespace

// fileInterface is dereferenced at once, so it must not be null.
PresetsComponent::PresetsComponent (PresetManager& presetManager, FileInterface* fileInterface)
    : manager (presetManager)
    , files (*fileInterface)
{
    setColour (backgroundColourID, juce::Colours::transparentBlack);
    setColour (boxColourID, juce::Colour (0xff202020));
    setColour (textColourID, juce::Colours::white);

    // Looks that tell the two arrows apart read "prev" in the title.
    prevButton.setTitle ("previous preset");
    nextButton.setTitle ("next preset");
    // The temporary drawables die at the end of each statement; setImages keeps its own copies of
    // them.
    setNextPrevButton (makeChevron (false).get(), false);
    setNextPrevButton (makeChevron (true).get(), true);
    prevButton.onClick = [this] { goToPreviousPreset(); };
    nextButton.onClick = [this] { goToNextPreset(); };
    addAndMakeVisible (prevButton);
    addAndMakeVisible (nextButton);

    presetNameLabel.setJustificationType (juce::Justification::centred);
    // The label lets clicks through so that mouseUp on the bar receives them and can open the
    // menu.
    presetNameLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (presetNameLabel);

    presetNameEditor.setJustification (juce::Justification::centred);
    // Return commits the name, while Escape and losing focus both abandon the save and drop the
    // pending state.
    presetNameEditor.onReturnKey = [this] { finishSavePresetAs(); };
    presetNameEditor.onEscapeKey = [this] { cancelSavePresetAs(); };
    presetNameEditor.onFocusLost = [this] { cancelSavePresetAs(); };
    addChildComponent (presetNameEditor);

    // Called by the file interface after savePreset. It holds the state until a name is chosen and
    // opens an empty name editor over the label.
    files.savePresetCallback = [this] (nlohmann::json&& state)
    {
        stateToSave = std::move (state);
        presetNameEditor.setText ({}, false);
        presetNameEditor.setVisible (true);
        // A bar off screen (an editor not on the desktop) cannot take the focus.
        if (presetNameEditor.isShowing())
            presetNameEditor.grabKeyboardFocus();
    };
    files.presetLoadFailureCallback = [this] (const juce::String& error)
    { showError ("Preset Load Failed", juce::Result::fail (error)); };

    // Both connections refresh the label, so a load or a change of the dirty flag updates the name
    // and its "*"; the direct call shows the state at construction.
    presetChangedConnection = manager.currentPresetChanged.connect ([this] { showCurrentPreset(); });
    dirtyConnection = manager.addPresetDirtyListener ([this] (bool) { showCurrentPreset(); });
    showCurrentPreset();
}

PresetsComponent::~PresetsComponent()
{
    // Clears the callbacks that capture this, so the file interface, which outlives the bar,
    // cannot call into a destroyed bar.
    files.savePresetCallback = nullptr;
    files.presetLoadFailureCallback = nullptr;
}

void PresetsComponent::setNextPrevButton (const juce::Drawable* image, bool isNext)
{
    (isNext ? nextButton : prevButton).setImages (image);
}

void PresetsComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (backgroundColourID));
    g.setColour (findColour (boxColourID));
    g.fillRoundedRectangle (presetNameLabel.getBounds().toFloat(), 3.0f);
}

void PresetsComponent::resized()
{
    auto area = getLocalBounds();
    // Each arrow is at most square and at most a quarter of the width. A 300 by 30 bar gets
    // 30-pixel arrows and a 240-pixel name; an 80 by 30 bar gets 20-pixel arrows.
    const auto arrowWidth = juce::jmin (area.getHeight(), area.getWidth() / 4);
    prevButton.setBounds (area.removeFromLeft (arrowWidth));
    nextButton.setBounds (area.removeFromRight (arrowWidth));
    presetNameLabel.setBounds (area);
    presetNameEditor.setBounds (area);
}

void PresetsComponent::mouseUp (const juce::MouseEvent& event)
{
    // While the editor is visible a name is being typed over the label, so no menu opens.
    if (presetNameLabel.getBounds().contains (event.getPosition()) && ! presetNameEditor.isVisible())
        showPresetMenu();
}

void PresetsComponent::showCurrentPreset()
{
    // The colour is read again on every update, so a changed textColourID shows at the next preset
    // or dirty change.
    presetNameLabel.setColour (juce::Label::textColourId, findColour (textColourID));

    const auto* current = manager.getCurrentPreset();
    if (current == nullptr)
    {
        presetNameLabel.setText ({}, juce::dontSendNotification);
        return;
    }

    presetNameLabel.setText (current->getName() + (manager.isPresetDirty() ? "*" : ""), juce::dontSendNotification);
}

void PresetsComponent::goToNeighbourPreset (int step)
{
    const auto presets = manager.getPresetTree().getPresetsInOrder();
    if (presets.empty())
        return;

    const auto numPresets = (int) presets.size();
    const auto* current = manager.getCurrentPreset();
    // The current preset is located in the ordered list by equality, not by address.
    const auto found = current != nullptr ? std::find_if (presets.begin(), presets.end(),
                                                          [current] (const Preset* p) { return *p == *current; })
                                          : presets.end();

    // Without a current preset in the tree, "next" starts at the first preset and "previous" at the last.
    const auto currentIndex =
        found != presets.end() ? (int) std::distance (presets.begin(), found) : (step > 0 ? -1 : numPresets);
    // The double modulo keeps the index in range for negative steps. With 5 presets, index 0 and
    // step -1 give ((-1 % 5) + 5) % 5 = 4; with no current preset, step -1 starts from 5 and also
    // lands on 4.
    const auto nextIndex = ((currentIndex + step) % numPresets + numPresets) % numPresets;
    manager.loadPreset (*presets[(size_t) nextIndex]);
}

juce::PopupMenu PresetsComponent::buildPresetMenu()
{
    juce::PopupMenu menu;
    addPresetGroup (menu, manager.getPresetTree().getRoot());

    const auto* current = manager.getCurrentPreset();
    // Resave and Delete are enabled only when the manager counts the current preset's file as a
    // user preset file.
    const auto isUserPreset = current != nullptr && manager.isUserPresetFile (current->getFile());

    menu.addSeparator();
    menu.addItem (resetAction, "Reset", manager.getDefaultPreset() != nullptr);
    menu.addItem (saveAsAction, "Save Preset As");
    menu.addItem (resaveAction, "Resave Preset", isUserPreset);
    menu.addItem (deleteAction, "Delete Preset", isUserPreset);
    menu.addSeparator();
    menu.addItem (copyAction, "Copy Current Preset", current != nullptr);
    menu.addItem (pasteAction, "Paste Preset");
    menu.addItem (loadFromFileAction, "Load Preset From File");
    menu.addSeparator();
    menu.addItem (goToFolderAction, "Go to User Presets Folder");
    menu.addItem (chooseFolderAction, "Choose User Presets Folder");
    return menu;
}

void PresetsComponent::addPresetGroup (juce::PopupMenu& menu, const PresetTree::Node& node)
{
    const auto* current = manager.getCurrentPreset();

    // Subgroups come first as nested submenus, built recursively, followed by this node's presets,
    // with the current preset ticked.
    for (const auto& group : node.groups)
    {
        juce::PopupMenu subMenu;
        addPresetGroup (subMenu, group);
        menu.addSubMenu (group.groupName, subMenu);
    }

    for (const auto& preset : node.presets)
    {
        const auto isCurrent = current != nullptr && preset == *current;
        // The lambda holds its own copy of the preset, so the item does not refer back into the
        // tree node.
        menu.addItem (preset.getName(), true, isCurrent, [this, preset] { manager.loadPreset (preset); });
    }
}

void PresetsComponent::showPresetMenu()
{
    // showMenuAsync returns at once and the result arrives later, when the bar may already be
    // gone; the SafePointer turns that case into a no-op.
    buildPresetMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                     [safeThis = juce::Component::SafePointer<PresetsComponent> (this)] (int result)
                                     {
                                         if (safeThis == nullptr)
                                             return;

                                         switch (result)
                                         {
                                         case resetAction:
                                             safeThis->resetToDefaultPreset();
                                             break;
                                         case saveAsAction:
                                             safeThis->startSavePresetAs();
                                             break;
                                         case resaveAction:
                                             safeThis->resavePreset();
                                             break;
                                         case deleteAction:
                                             safeThis->askToDeletePreset();
                                             break;
                                         case copyAction:
                                             safeThis->copyCurrentPreset();
                                             break;
                                         case pasteAction:
                                             safeThis->pastePreset();
                                             break;
                                         case loadFromFileAction:
                                             safeThis->loadPresetFromFile();
                                             break;
                                         case goToFolderAction:
                                             safeThis->goToUserPresetsFolder();
                                             break;
                                         case chooseFolderAction:
                                             safeThis->chooseUserPresetsFolder();
                                             break;
                                         default:
                                             break;
                                         }
                                     });
}

void PresetsComponent::resetToDefaultPreset()
{
    manager.loadDefaultPreset();
}

void PresetsComponent::startSavePresetAs()
{
    // Only starts the save: the file interface answers through savePresetCallback, which opens the
    // name editor.
    files.savePreset();
}

void PresetsComponent::finishSavePresetAs()
{
    // A name that is empty after trimming spaces counts as a cancel.
    const auto name = presetNameEditor.getText().trim();
    if (name.isEmpty())
    {
        cancelSavePresetAs();
        return;
    }

    presetNameEditor.setVisible (false);
    savePresetAs (name, false);
}

void PresetsComponent::cancelSavePresetAs()
{
    // Dropping the pending state makes a later savePresetAs do nothing until a new save is
    // started.
    stateToSave.reset();
    presetNameEditor.setVisible (false);
}

void PresetsComponent::savePresetAs (const juce::String& name, bool mayOverwrite)
{
    if (! stateToSave.has_value())
        return;

    const auto file = manager.getUserPresetFile (name);
    // An existing file is replaced only after the user confirms. The confirmation calls back with
    // mayOverwrite true while stateToSave is still held.
    if (file.existsAsFile() && ! mayOverwrite)
    {
        showMessageBox ("Overwrite Preset", "A preset named \"" + name + "\" exists already. Replace it?", "Replace",
                        [this, name] { savePresetAs (name, true); });
        return;
    }

    // The state is taken out and cleared before saving, so each started save is written once.
    auto state = std::move (*stateToSave);
    stateToSave.reset();
    const auto result = manager.saveUserPreset (file, Preset { name, defaultVendor, std::move (state) });
    if (result.failed())
        showError ("Preset Save Failed", result);
}

void PresetsComponent::resavePreset()
{
    const auto result = files.resaveCurrentPreset();
    if (result.failed())
        showError ("Preset Save Failed", result);
}

void PresetsComponent::askToDeletePreset()
{
    const auto* current = manager.getCurrentPreset();
    if (current == nullptr)
        return;

    // The name shown is read now, but the deletion acts on whatever preset is current when the
    // user confirms.
    showMessageBox ("Delete Preset", "Delete the preset \"" + current->getName() + "\"?", "Delete",
                    [this]
                    {
                        const auto result = files.deleteCurrentPreset();
                        if (result.failed())
                            showError ("Preset Delete Failed", result);
                    });
}

void PresetsComponent::copyCurrentPreset()
{
    if (const auto* current = manager.getCurrentPreset())
        juce::SystemClipboard::copyTextToClipboard (juce::String (current->toJSON().dump (4)));
}

void PresetsComponent::pastePreset()
{
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    // The clipboard text is parsed as UTF-8 bytes. On failure the parser's error message is shown
    // and the current preset is left as it was.
    const auto utf8 = text.toStdString();
    auto read = Preset::fromBytes (utf8.data(), utf8.size());
    if (! read.preset.has_value())
    {
        showError ("Preset Paste Failed", juce::Result::fail (read.error));
        return;
    }

    manager.loadPreset (*read.preset);
}

void PresetsComponent::loadPresetFromFile()
{
    files.loadPresetFromFile();
}

void PresetsComponent::goToUserPresetsFolder()
{
    const auto folder = manager.getUserPresetPath();
    if (! folder.isDirectory())
        return;

    // The folder is handed over as one argument; it never passes through a shell.
    folderOpener = std::make_unique<juce::ChildProcess>();
    folderOpener->start (juce::StringArray { "xdg-open", folder.getFullPathName() }, 0);
}

void PresetsComponent::chooseUserPresetsFolder()
{
    files.chooseUserPresetsFolder();
}

void PresetsComponent::showError (const juce::String& title, const juce::Result& result)
{
    showMessageBox (title, result.getErrorMessage(), {}, nullptr);
}

void PresetsComponent::showMessageBox (const juce::String& title, const juce::String& message,
                                       const juce::String& confirmText, std::function<void()> onConfirm)
{
    // With onConfirm, the box is a question with the confirm button (result 1, Return) and Cancel
    // (result 0, Escape). Without it, the box is a warning with only OK (result 0).
    const auto asksQuestion = onConfirm != nullptr;
    messageBox = std::make_unique<juce::AlertWindow> (
        title, message, asksQuestion ? juce::MessageBoxIconType::QuestionIcon : juce::MessageBoxIconType::WarningIcon,
        this);
    if (asksQuestion)
    {
        messageBox->addButton (confirmText, 1, juce::KeyPress (juce::KeyPress::returnKey));
        messageBox->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
    }
    else
    {
        messageBox->addButton ("OK", 0, juce::KeyPress (juce::KeyPress::returnKey));
    }

    // The box may be replaced or destroyed with the bar before its answer arrives: the answer then
    // belongs to a box that is gone and is dropped.
    auto* box = messageBox.get();
    // The box is modal but asynchronous; the last argument leaves deletion to messageBox, which
    // owns the window.
    messageBox->enterModalState (true,
                                 juce::ModalCallbackFunction::create (
                                     [safeThis = juce::Component::SafePointer<PresetsComponent> (this), box,
                                      onConfirm = std::move (onConfirm)] (int answer)
                                     {
                                         if (safeThis == nullptr || safeThis->messageBox.get() != box)
                                             return;

                                         // The box is released before onConfirm runs, so a box
                                         // that onConfirm opens, such as an error, is not
                                         // destroyed right after.
                                         safeThis->messageBox.reset();
                                         if (answer == 1 && onConfirm != nullptr)
                                             onConfirm();
                                     }),
                                 false);
}
} // namespace kit::presets
