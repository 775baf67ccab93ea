// Renders the look sheet (see LookSheet.h) into a PNG file:  kelvane_looksheet <file.png>

#include "looksheet/LookSheet.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: kelvane_looksheet <file.png>\n";
        return 2;
    }

    // Starts JUCE's message manager, which rendering needs.
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    // FileOutputStream appends to an existing file, so the old one is deleted first.
    file.deleteFile();
    juce::FileOutputStream stream (file);

    // The sheet is rendered only once the stream has opened.
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (looksheet::renderLookSheet(), stream))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return 1;
    }

    std::cout << file.getFullPathName() << "\n";
    return 0;
}
