/*
 * Builds the scanner application. The constructor sets up the process's asynchronous file logger
 * and the crash handler before anything is logged. initialise hands the command line to a
 * SifteronSubprocess and keeps it only when it connected; otherwise the application quits. The
 * destructor logs its last line and then drops the worker.
 */
#include "scanner/Sifteron.h"

#include "scanner/Log.h"
#include "scanner/LogWriteOut.h"
#include "scanner/SignalHandler.h"
#include "source/protocol/PropertiesOptions.h"
#include "source/protocol/ScannerProtocol.h"

#include <spdlog/async.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/null_sink.h>

namespace
{
std::shared_ptr<spdlog::logger> createFileLogger (const std::string& path, const std::string& loggerName)
{
    try
    {
        // false opens the file for appending rather than truncating it, so earlier runs stay in
        // the log.
        return spdlog::basic_logger_mt<spdlog::async_factory> (loggerName, path, false);
    }
    catch (const spdlog::spdlog_ex&)
    {
        // An asynchronous logger of the same name that discards everything, so the rest of the
        // program logs as usual.
        return spdlog::create_async<spdlog::sinks::null_sink_mt> (loggerName);
    }
}
} // namespace

Sifteron::Sifteron()
{
    const auto logFile = velmora::createPropertiesOptions ("Sifteron", ".log").getDefaultFile();
    setupLogger (logFile.getFullPathName().toStdString(), "Velmora");
    juce::SystemStats::setApplicationCrashHandler (signalHandler);
    SPDLOG_INFO ("Created");
}

Sifteron::~Sifteron()
{
    SPDLOG_INFO ("Exited");
    subprocess.reset();
}

const juce::String Sifteron::getApplicationName()
{
    return "Ombrelle Sifteron";
}

const juce::String Sifteron::getApplicationVersion()
{
    return "0.0.1";
}

bool Sifteron::moreThanOneInstanceAllowed()
{
    return true;
}

void Sifteron::initialise (const juce::String& commandLine)
{
    SPDLOG_INFO ("Enter {");
    SPDLOG_DEBUG ("Command line: {}", commandLine.toStdString());

    // Kept only on success; otherwise the worker is destroyed when this function returns.
    auto worker = std::make_unique<SifteronSubprocess>();
    if (worker->initialiseFromCommandLine (commandLine, velmora::ScannerProtocol::childProcessId))
    {
        subprocess = std::move (worker);
        return;
    }

    quit();
    SPDLOG_INFO ("Exit }");
}

void Sifteron::shutdown()
{
    SPDLOG_INFO ("Enter {");
    SPDLOG_INFO ("Exit }");
}

void Sifteron::setupLogger (const std::string& path, const std::string& loggerName)
{
    static std::once_flag setUp;
    std::call_once (setUp,
                    [&]
                    {
                        // A queue of 8192 messages served by a single thread, which hands
                        // LogWriteOut the messages in the order they were logged.
                        spdlog::init_thread_pool (8192, 1);
                        auto logger = createFileLogger (path, loggerName);
                        // Installed before the logger becomes the default and before anything logs
                        // through it, as install requires.
                        LogWriteOut::install (*logger);
                        logger->set_pattern ("[%Y-%m-%d_%H:%M:%S %e] [%^%l%$] [thread %t] [%!:%#] %v",
                                             spdlog::pattern_time_type::local);
                        spdlog::set_default_logger (logger);
                        // Debug level, so the command line and block sizes reach the file as well.
                        spdlog::set_level (spdlog::level::debug);
                        spdlog::flush_every (std::chrono::seconds (3));
                    });
}
