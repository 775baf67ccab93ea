// Renders the effect's window at its default size, with the plug-in list hidden (as it is 100 ms
// after opening) and shown, into two PNG files for people to look at:
//   kelvane_render_editor <folder>   writes editor.png and editor-list-shown.png
// Needs a display (xvfb-run -a): the hosted plug-in's window is put on the desktop with the editor.

#include "source/editor/EditorController.h"
#include "source/editor/PluginEditor.h"
#include "support/TolerantXErrors.h"

#include <iostream>

namespace
{
bool writePng (juce::Component& component, const juce::File& file)
{
    const auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

int render (const juce::File& folder)
{
    velmora::PluginProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto& window = dynamic_cast<velmora::PluginEditor&> (*editor);

    folder.createDirectory();
    window.getController()->showPluginList (false);
    const auto hidden = writePng (window, folder.getChildFile ("editor.png"));
    window.getController()->showPluginList (true);
    const auto shown = writePng (window, folder.getChildFile ("editor-list-shown.png"));

    processor.editorBeingDeleted (editor.get());
    editor.reset();
    if (hidden && shown)
        return 0;

    std::cerr << "could not write the images into " << folder.getFullPathName() << "\n";
    return 1;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: kelvane_render_editor <folder>\n";
        return 2;
    }

    kelvane::test::tolerateXErrors();
    const juce::ScopedJuceInitialiser_GUI juce;
    return render (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
}
