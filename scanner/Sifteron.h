#pragma once

#include "scanner/SifteronSubprocess.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>

/**
    The scanner program: a windowless application that the effect starts as a child process to
    probe plug-in files. It connects its worker to the coordinator named on its command line and
    serves requests until that connection is lost; started any other way it quits at once.

    Everything it does goes to the log file Sifteron.log beside the effect's settings; a crash,
    which a probed plug-in can cause, leaves a report there.
*/
class Sifteron : public juce::JUCEApplication
{
public:
    /** Sets up the log and the crash handler. */
    Sifteron();
    ~Sifteron() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;

    /** One scanner process per probing effect instance. */
    bool moreThanOneInstanceAllowed() override;

    /** Connects the worker, or quits when the command line names no coordinator. */
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;

    /** The process's asynchronous file logger, set up once per process (later calls do nothing).
        A file that cannot be opened leaves the program without a log rather than without a scan. */
    static void setupLogger (const std::string& path, const std::string& loggerName);

private:
    std::unique_ptr<SifteronSubprocess> subprocess; // null until initialise has connected one

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Sifteron)
};
