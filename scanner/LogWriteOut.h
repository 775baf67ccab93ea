#pragma once

#include "scanner/Log.h"

#include <spdlog/details/os.h>
#include <spdlog/sinks/base_sink.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

/**
    Lets the program wait until one message is in the log file, written out of every buffer.

    The log is asynchronous and flushed every few seconds, so a plug-in that ends the process
    with _exit while it is loaded would take the line naming it along, or leave half of it. The
    line that names the file under probe is waited for before the file is loaded.

    It is a sink of the logger, after the file sink: the logger's one thread hands it every
    message right after the file sink has taken it, in the order they were logged.
*/
class LogWriteOut final : public spdlog::sinks::base_sink<std::mutex>
{
public:
    /** Adds the sink to logger, behind its first (file) sink. Once, while nothing logs yet. */
    static void install (spdlog::logger& logger);

    /** Any thread: the next message of the calling thread whose text is message (logged after
        this call) is the one waitForAwaited() waits for. */
    static void await (const std::string& message);

    /** Waits, at most timeoutMs, until the awaited message is in the file; false on time-out. */
    static bool waitForAwaited (int timeoutMs);

    explicit LogWriteOut (std::shared_ptr<spdlog::sinks::sink> fileSink);

private:
    void sink_it_ (const spdlog::details::log_msg& message) override;
    void flush_() override {}

    // Not owned: the file sink is closed, and its buffer written out, when the logger lets go of it.
    const std::weak_ptr<spdlog::sinks::sink> fileSink;

    std::mutex awaitedLock; // guards the three below
    std::condition_variable written;
    std::string awaited; // empty once written
    size_t awaitedThread = 0;
};
