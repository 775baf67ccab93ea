// Renders the equaliser editor with spectra of noise run through the processor, one PNG file per
// size, band type and saturation character, for people to look at:
//   kelvane_eqsnapshot <folder>

#include "source/editor/eq/EQEditor.h"
#include "source/editor/lnf/DefaultLookScope.h"

#include <iostream>

namespace
{
// At 48 kHz with blocks of 512, feedNoise runs 48000 / 512 = 93 whole blocks (integer division),
// 47616 samples, just under a second.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// bandType and saturationType are plain values of choice parameters; a saturationType of 0 also
// switches harmonics off in render.
struct Scene
{
    const char* name;
    int bandType;
    float frequency;
    float q;
    float gain;
    int saturationType;
};

void setParameter (juce::RangedAudioParameter& parameter, float plainValue)
{
    // The parameter takes a normalised value, so the plain value is mapped into 0 to 1 through the
    // parameter's own range first.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

/** Runs a second of noise through the processor and gives the analysis tasks time to settle: their
    smoothing converges on the last audio, so two renders of a scene are the same pixel for pixel. */
void feedNoise (velmora::PluginProcessor& processor)
{
    // The fixed seed gives every render the same noise, so repeated runs of a scene see identical
    // audio.
    juce::Random random (7);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    for (int n = 0; n < (int) sampleRate / blockSize; ++n)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (channel, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
        processor.processBlock (block, midi);
    }
    juce::Thread::sleep (2500);
}

juce::Image render (const Scene& scene, int width, int height)
{
    velmora::PluginProcessor processor;
    // Two inputs and two outputs are set before prepareToPlay, which then prepares for that
    // layout.
    processor.setPlayConfigDetails (2, 2, sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    auto& params = processor.getState().params;
    const auto& band = params.eqParams.eqParams[0];
    setParameter (*band.typeParam, (float) scene.bandType);
    setParameter (*band.freqParam, scene.frequency);
    setParameter (*band.qParam, scene.q);
    setParameter (*band.gainParam, scene.gain);
    setParameter (*params.saturationType, (float) scene.saturationType);
    setParameter (*params.harmonicOnOff, scene.saturationType > 0 ? 1.0f : 0.0f);
    setParameter (*params.warmthSaturator, 18.0f);
    setParameter (*params.crunchSaturator, 18.0f);
    setParameter (*params.gritSaturator, 12.0f);

    velmora::eq::EQEditor editor (processor, nullptr);
    editor.setBounds (0, 0, width, height);
    feedNoise (processor);
    // The spectra are pulled in once, directly, so the snapshot shows the settled analysis.
    editor.spectrumAnalyser.updateSpectra();
    return editor.createComponentSnapshot (editor.getLocalBounds());
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: kelvane_eqsnapshot <folder>\n";
        return 2;
    }

    // The GUI initialiser must outlive every component and image made below.
    const juce::ScopedJuceInitialiser_GUI juce;
    // Held for the whole run so every scene renders with the same look.
    const velmora::lnf::DefaultLookScope look;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    folder.createDirectory();

    const Scene scenes[] = {
        { "bell-warmth", 1, 1000.0f, 0.71f, 12.0f, 1 },
        { "lowshelf-crunch", 0, 150.0f, 0.71f, 9.0f, 2 },
        { "highshelf-grit", 2, 6000.0f, 1.5f, 6.0f, 3 },
        { "bell-none", 1, 300.0f, 4.0f, 4.0f, 0 },
    };
    for (const auto& scene : scenes)
        for (auto width : { 1100, 1500 })
        {
            // For example "bell-warmth-1100.png"; each scene is rendered at widths 1100 and 1500.
            const auto file = folder.getChildFile (juce::String (scene.name) + "-" + juce::String (width) + ".png");
            // JUCE's FileOutputStream appends to an existing file, so the old image is removed
            // first.
            file.deleteFile();
            juce::FileOutputStream stream (file);
            // render runs only once the stream is open; the first failure ends the program with
            // status 1, leaving the files already written.
            if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream (render (scene, width, 505), stream))
            {
                std::cerr << "cannot write " << file.getFullPathName() << "\n";
                return 1;
            }
            std::cout << file.getFullPathName() << "\n";
        }
    return 0;
}
