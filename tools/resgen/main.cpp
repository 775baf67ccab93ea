// Writes the editor's generated resources into a resources folder:
//   images/gradWarm.png, gradCool.png, gradRainbow.png, bypass_btn.png
//   paths/lowShelfPathData, bellPathData, highShelfPathData, focusHeadingPathData,
//         harmonicsHeadingPathData, mixHeadingPathData, titleOuterPathData, titleInnerPathData
// The output depends on nothing but this code and the embedded fonts, so running it again gives
// the same bytes; a test checks the committed files that way.

#include "resgen/BypassImage.h"
#include "resgen/FilterTypeIcons.h"
#include "resgen/GradientDiscs.h"
#include "resgen/TextArtwork.h"

#include <iostream>
#include <juce_events/juce_events.h>

namespace
{
// Creates the parent folder first so that a fresh output tree works. Any failure prints the path
// and returns false, which stops main from writing further files.
bool writeFile (const juce::File& file, const juce::MemoryBlock& bytes)
{
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (bytes.getData(), bytes.getSize()))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    return true;
}

bool writeImage (const juce::File& folder, const char* name, const juce::Image& image)
{
    juce::MemoryOutputStream png;
    // Encodes the image as PNG into memory, then writes the bytes to images/<name>.
    juce::PNGImageFormat().writeImageToStream (image, png);
    return writeFile (folder.getChildFile ("images").getChildFile (name), png.getMemoryBlock());
}

bool writePath (const juce::File& folder, const char* name, const juce::Path& path)
{
    juce::MemoryOutputStream stream;
    // Serialises the path with writePathToStream and stores it as paths/<name>, with no file
    // extension.
    path.writePathToStream (stream);
    return writeFile (folder.getChildFile ("paths").getChildFile (name), stream.getMemoryBlock());
}
} // namespace

int main (int argc, char** argv)
{
    // The single argument is the resources folder. Anything else prints the usage and exits with
    // 2, which is distinct from the 1 used for write failures.
    if (argc != 2)
    {
        std::cerr << "usage: kelvane_resgen <resources folder>\n";
        return 2;
    }

    // Keeps JUCE's GUI subsystem initialised for the rest of main, ahead of all the font, image
    // and path work below.
    const juce::ScopedJuceInitialiser_GUI juce;
    // A relative argument resolves against the working directory; an absolute one is used as
    // given.
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    // The && chain stops at the first failed write and leaves every later file unwritten. Its
    // order matches the list at the top of the file.
    const auto written = writeImage (folder, "gradWarm.png", resgen::makeWarmDisc()) &&
                         writeImage (folder, "gradCool.png", resgen::makeCoolDisc()) &&
                         writeImage (folder, "gradRainbow.png", resgen::makeRainbowDisc()) &&
                         writeImage (folder, "bypass_btn.png", resgen::makeBypassImage()) &&
                         writePath (folder, "lowShelfPathData", resgen::makeLowShelfIcon()) &&
                         writePath (folder, "bellPathData", resgen::makeBellIcon()) &&
                         writePath (folder, "highShelfPathData", resgen::makeHighShelfIcon()) &&
                         writePath (folder, "focusHeadingPathData", resgen::makeHeading ("Focus")) &&
                         writePath (folder, "harmonicsHeadingPathData", resgen::makeHeading ("Harmonics")) &&
                         writePath (folder, "mixHeadingPathData", resgen::makeHeading ("Mix")) &&
                         writePath (folder, "titleOuterPathData", resgen::makeTitleOuter()) &&
                         writePath (folder, "titleInnerPathData", resgen::makeTitleInner());

    // Returns 0 only if every file was written, and 1 otherwise.
    return written ? 0 : 1;
}
