// Paint time of the equaliser editor at 1500 x 505 per 31 ms tick, with both spectra fed by
// noise through the processor: the spectrum view rebuilds its outlines and the whole editor is
// painted in JUCE's software renderer, as a tick's repaint does. On the desktop the window's
// context comes from the editor's look, and the editor draws straight into the window's image
// (equaliserEditorFrameInWindow); through JUCE's plain renderer (an off-screen snapshot) it draws
// into its own frame and copies that (equaliserEditorFrame). The steps of a tick are measured one
// by one too: the outlines; the editor's own paint, which draws the background, the spectra and
// the plot's layer; within it the spectra, the layer and the frame's copy; and the handles, which
// paint themselves.

#include "source/editor/eq/EQEditor.h"
#include "source/editor/lnf/DefaultLookScope.h"

#include <benchmark/benchmark.h>

namespace
{
void feedNoise (velmora::PluginProcessor& processor, int numBlocks)
{
    juce::Random random (11);
    juce::AudioBuffer<float> block (2, 512);
    juce::MidiBuffer midi;
    for (int n = 0; n < numBlocks; ++n)
    {
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < block.getNumSamples(); ++i)
                block.setSample (channel, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
        processor.processBlock (block, midi);
    }
}

/** The editor over spectra of noise with the Warmth character on (the radial fill), painted into
    an image of its size. */
struct EQEditorScene
{
    EQEditorScene()
    {
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        auto& params = processor.getState().params;
        params.harmonicOnOff->setValueNotifyingHost (1.0f);
        params.saturationType->setValueNotifyingHost (params.saturationType->convertTo0to1 (1.0f));

        editor.setBounds (0, 0, 1500, 505);
        feedNoise (processor, 100);
        juce::Thread::sleep (300);
        editor.spectrumAnalyser.updateSpectra();

        // The plot layer and the background are cached: the first paint builds them, as the
        // editor's first appearance does.
        juce::Graphics g (frame);
        editor.paintEntireComponent (g, false);
    }

    /** Runs one step per iteration; a step that paints paints into the window's image. */
    template <typename Step>
    void run (benchmark::State& state, Step&& step)
    {
        for (auto _ : state)
        {
            juce::Graphics g (frame);
            step (g);
            benchmark::DoNotOptimize (frame.getPixelAt (750, 250));
        }
    }

    /** The same through the context the editor's look gives a window's ARGB image on the desktop.
        (The window clears the area first either way, as it did before; not measured here.) */
    template <typename Step>
    void runInWindow (benchmark::State& state, Step&& step)
    {
        const juce::RectangleList<int> repaintArea (frame.getBounds());
        for (auto _ : state)
        {
            const auto context = look.getLook().createGraphicsContext (frame, {}, repaintArea);
            juce::Graphics g (*context);
            step (g);
            benchmark::DoNotOptimize (frame.getPixelAt (750, 250));
        }
    }

    /** A tick: the outlines rebuilt and the whole editor painted. */
    void paintTick (juce::Graphics& g)
    {
        editor.spectrumAnalyser.updateSpectra();
        editor.paintEntireComponent (g, false);
    }

    /** The editor's own paint: background, spectra and layer, without the handles. */
    void paintEditorItself (juce::Graphics& g)
    {
        editor.paint (g);
        editor.paintOverChildren (g);
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    velmora::lnf::DefaultLookScope look;
    velmora::PluginProcessor processor;
    velmora::eq::EQEditor editor { processor, nullptr };
    // The window's image (ARGB, as a desktop window's here), and a picture like the editor's own.
    juce::Image frame { juce::Image::ARGB, 1500, 505, true };
    juce::Image editorFrame { juce::Image::RGB, 1500, 505, true };
};

void equaliserEditorFrame (benchmark::State& state)
{
    EQEditorScene scene;
    scene.run (state, [&] (juce::Graphics& g) { scene.paintTick (g); });
}

void equaliserEditorFrameInWindow (benchmark::State& state)
{
    EQEditorScene scene;
    scene.runInWindow (state, [&] (juce::Graphics& g) { scene.paintTick (g); });
}

void equaliserEditorStepOutlines (benchmark::State& state)
{
    EQEditorScene scene;
    scene.run (state, [&] (juce::Graphics&) { scene.editor.spectrumAnalyser.updateSpectra(); });
}

void equaliserEditorStepEditorPaint (benchmark::State& state)
{
    EQEditorScene scene;
    scene.run (state, [&] (juce::Graphics& g) { scene.paintEditorItself (g); });
}

void equaliserEditorStepEditorPaintInWindow (benchmark::State& state)
{
    EQEditorScene scene;
    scene.runInWindow (state, [&] (juce::Graphics& g) { scene.paintEditorItself (g); });
}

void equaliserEditorStepSpectra (benchmark::State& state)
{
    EQEditorScene scene;
    scene.run (state, [&] (juce::Graphics&)
               { scene.editor.spectrumAnalyser.paintSpectraInto (scene.editorFrame, scene.editorFrame.getBounds()); });
}

void equaliserEditorStepPlotLayer (benchmark::State& state)
{
    EQEditorScene scene;
    scene.run (state, [&] (juce::Graphics&)
               { scene.editor.eqPlot.blendLayerOnto (scene.editorFrame, scene.editorFrame.getBounds()); });
}

void equaliserEditorStepFrameToWindow (benchmark::State& state)
{
    EQEditorScene scene;
    scene.run (state, [&] (juce::Graphics& g) { g.drawImageAt (scene.editorFrame, 0, 0); });
}

void equaliserEditorStepHandles (benchmark::State& state)
{
    EQEditorScene scene;
    scene.run (state,
               [&] (juce::Graphics& g)
               {
                   for (auto* handle : scene.editor.eqPlot.getChildren())
                       if (handle->isVisible())
                           handle->paintEntireComponent (g, false);
               });
}
} // namespace

BENCHMARK (equaliserEditorFrame)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (equaliserEditorFrameInWindow)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (equaliserEditorStepOutlines)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (equaliserEditorStepEditorPaint)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (equaliserEditorStepEditorPaintInWindow)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (equaliserEditorStepSpectra)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (equaliserEditorStepPlotLayer)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (equaliserEditorStepFrameToWindow)->Unit (benchmark::kMillisecond)->MinTime (1.0);
BENCHMARK (equaliserEditorStepHandles)->Unit (benchmark::kMillisecond)->MinTime (1.0);
