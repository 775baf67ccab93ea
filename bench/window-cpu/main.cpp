// What an open editor window costs its host: loads the built Kelvane.vst3 through JUCE's VST3
// hosting, opens its editor in a desktop window at the default size, plays noise through it on an
// audio thread at real-time pace, and reports the process's CPU seconds per wall second over 20 s
// (after 5 s to settle), with the audio thread's own share. It measures the editor at its default
// size only: it fails, naming the size, when the editor does not come to have it once shown or
// leaves it while measured. Run it on a desktop with a window manager, so the window is mapped and
// painted as a person's would be:
//   bash scripts/with-desktop.sh build/bench/kelvane_window_cpu [Kelvane.vst3]

#include <juce_audio_processors/juce_audio_processors.h>

#include <sys/resource.h>

#include <iostream>

namespace juce
{
// JUCE's own one-message step of the Linux message loop: the wait for the editor's size runs the
// loop before the measurement's dispatch loop does.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double windowCpuSampleRate = 48000.0;
constexpr int windowCpuBlockSize = 512;
constexpr int settleMilliseconds = 5000;
constexpr int measureMilliseconds = 20000;
constexpr int sizeWaitMilliseconds = 10000;
const juce::Point<int> measuredEditorSize { 1500, 780 };

double cpuSecondsOf (int who)
{
    rusage usage {};
    getrusage (who, &usage);
    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + 1.0e-6 * (double) t.tv_usec; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

/** Calls the plug-in's block processing with noise once per block's worth of wall time, as an audio
    device would, and measures its own CPU time between markStart() and markEnd(). */
class NoisePlayer : public juce::Thread
{
public:
    explicit NoisePlayer (juce::AudioProcessor& processorToPlay)
        : juce::Thread ("Noise Player")
        , processor (processorToPlay)
    {
    }

    ~NoisePlayer() override { stopThread (2000); }

    void markStart() { startRequested = true; }
    void markEnd() { endRequested = true; }
    double measuredCpuSeconds() const { return endCpu.load() - startCpu.load(); }

private:
    void run() override
    {
        juce::Random random (5);
        juce::AudioBuffer<float> block (2, windowCpuBlockSize);
        juce::MidiBuffer midi;
        const auto blockMilliseconds = 1000.0 * windowCpuBlockSize / windowCpuSampleRate;
        const auto start = juce::Time::getMillisecondCounterHiRes();

        for (juce::int64 n = 0; ! threadShouldExit(); ++n)
        {
            takeMarks();
            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    block.setSample (channel, i, 0.25f * (random.nextFloat() * 2.0f - 1.0f));
            processor.processBlock (block, midi);

            const auto due = start + (double) (n + 1) * blockMilliseconds;
            const auto wait = due - juce::Time::getMillisecondCounterHiRes();
            if (wait > 0.0)
                juce::Thread::sleep ((int) wait);
        }
    }

    void takeMarks()
    {
        if (startRequested.exchange (false))
            startCpu = cpuSecondsOf (RUSAGE_THREAD);
        if (endRequested.exchange (false))
            endCpu = cpuSecondsOf (RUSAGE_THREAD);
    }

    juce::AudioProcessor& processor;
    std::atomic<bool> startRequested { false }, endRequested { false };
    std::atomic<double> startCpu { 0.0 }, endCpu { 0.0 };
};

juce::Point<int> sizeOf (const juce::Component& editor)
{
    return { editor.getWidth(), editor.getHeight() };
}

/** Runs the message loop until the editor has the size it is measured at, or the time is up;
    returns whether it has it. */
bool waitForMeasuredSize (const juce::Component& editor)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) sizeWaitMilliseconds;
    while (sizeOf (editor) != measuredEditorSize && juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    return sizeOf (editor) == measuredEditorSize;
}

/** Whether the editor has the size it is measured at; says so on stderr when it has not. */
bool checkMeasuredSize (const juce::Component& editor, const char* when)
{
    if (sizeOf (editor) == measuredEditorSize)
        return true;

    std::cerr << "the editor is " << editor.getWidth() << "x" << editor.getHeight() << " " << when
              << ", not its default " << measuredEditorSize.x << "x" << measuredEditorSize.y
              << " (with HOME not empty, a size stored by an earlier run applies)\n";
    return false;
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (const juce::String& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle);
    if (found.isEmpty())
        return nullptr;

    juce::String error;
    return format.createInstanceFromDescription (*found.getFirst(), windowCpuSampleRate, windowCpuBlockSize, error);
}

/** Plays noise through the plug-in while its editor is shown, and reports the cost; returns
    whether the editor kept the size it is measured at. */
bool measureShownEditor (juce::AudioPluginInstance& plugin, const juce::Component& editor)
{
    NoisePlayer player (plugin);
    player.startThread (juce::Thread::Priority::highest);

    bool keptItsSize = true;
    double wallStart = 0.0, cpuStart = 0.0;
    juce::Timer::callAfterDelay (settleMilliseconds,
                                 [&]
                                 {
                                     keptItsSize = checkMeasuredSize (editor, "when the measurement starts");
                                     player.markStart();
                                     wallStart = juce::Time::getMillisecondCounterHiRes();
                                     cpuStart = cpuSecondsOf (RUSAGE_SELF);
                                 });
    juce::Timer::callAfterDelay (settleMilliseconds + measureMilliseconds,
                                 [&]
                                 {
                                     const auto cpu = cpuSecondsOf (RUSAGE_SELF) - cpuStart;
                                     const auto wall = (juce::Time::getMillisecondCounterHiRes() - wallStart) / 1000.0;
                                     player.markEnd();
                                     juce::Thread::sleep (50);
                                     keptItsSize = checkMeasuredSize (editor, "at the end") && keptItsSize;
                                     std::cout << "editor " << editor.getWidth() << "x" << editor.getHeight()
                                               << ", noise at " << windowCpuSampleRate << " Hz in blocks of "
                                               << windowCpuBlockSize << "\n"
                                               << "process: " << cpu << " s CPU in " << wall
                                               << " s wall = " << 100.0 * cpu / wall << " % of one core\n"
                                               << "audio thread: " << 100.0 * player.measuredCpuSeconds() / wall
                                               << " % of one core\n";
                                     juce::MessageManager::getInstance()->stopDispatchLoop();
                                 });
    juce::MessageManager::getInstance()->runDispatchLoop();

    player.stopThread (2000);
    return keptItsSize;
}

int measure (juce::AudioPluginInstance& plugin)
{
    plugin.setPlayConfigDetails (2, 2, windowCpuSampleRate, windowCpuBlockSize);
    plugin.prepareToPlay (windowCpuSampleRate, windowCpuBlockSize);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
    {
        std::cerr << "the plug-in made no editor\n";
        return 1;
    }

    juce::DocumentWindow window ("Kelvane", juce::Colours::black, juce::DocumentWindow::closeButton);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (editor.get(), true);
    window.setTopLeftPosition (40, 40);
    window.setVisible (true);

    const auto measured = waitForMeasuredSize (*editor) ? measureShownEditor (plugin, *editor)
                                                        : checkMeasuredSize (*editor, "once shown");

    window.setContentNonOwned (nullptr, false);
    plugin.editorBeingDeleted (editor.get());
    editor.reset();
    plugin.releaseResources();
    return measured ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::String bundle = argc > 1 ? juce::String (argv[1]) : juce::String (KELVANE_VST3_BUNDLE);
    auto plugin = loadPlugin (bundle);
    if (plugin == nullptr)
    {
        std::cerr << "could not load " << bundle << "\n";
        return 1;
    }
    return measure (*plugin);
}
