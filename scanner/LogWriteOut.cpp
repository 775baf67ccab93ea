/*
 * Holds one awaited message text and thread id, set by await under awaitedLock. The logger's
 * thread passes every message to sink_it_, which on a match flushes the file sink, clears the text
 * and wakes waitForAwaited. An empty text means nothing is awaited, so a waiter returns once the
 * match is written out. Without an installed sink, await does nothing and waitForAwaited returns
 * true at once.
 */
#include "scanner/LogWriteOut.h"

namespace
{
// Set once by install, before any thread logs.
std::shared_ptr<LogWriteOut>& installedWriteOut()
{
    static std::shared_ptr<LogWriteOut> sink;
    return sink;
}
} // namespace

LogWriteOut::LogWriteOut (std::shared_ptr<spdlog::sinks::sink> fileSinkToFlush)
    : fileSink (std::move (fileSinkToFlush))
{
}

void LogWriteOut::install (spdlog::logger& logger)
{
    // A logger without sinks gets no write-out: await and waitForAwaited then do nothing.
    if (logger.sinks().empty())
        return;

    installedWriteOut() = std::make_shared<LogWriteOut> (logger.sinks().front());
    logger.sinks().push_back (installedWriteOut());
}

void LogWriteOut::await (const std::string& message)
{
    if (auto& installed = installedWriteOut())
    {
        const std::scoped_lock lock (installed->awaitedLock);
        installed->awaited = message;
        installed->awaitedThread = spdlog::details::os::thread_id();
    }
}

bool LogWriteOut::waitForAwaited (int timeoutMs)
{
    auto& installed = installedWriteOut();
    if (installed == nullptr)
        return true;

    std::unique_lock<std::mutex> lock (installed->awaitedLock);
    return installed->written.wait_for (lock, std::chrono::milliseconds (timeoutMs),
                                        [&] { return installed->awaited.empty(); });
}

void LogWriteOut::sink_it_ (const spdlog::details::log_msg& message)
{
    {
        const std::scoped_lock lock (awaitedLock);
        // Matching the thread as well keeps the same text, logged by another thread, from ending
        // the wait early.
        if (awaited.empty() || message.thread_id != awaitedThread ||
            std::string_view (message.payload.data(), message.payload.size()) != awaited)
            return;
    }

    // Everything logged before it has been handed to the file sink already.
    if (const auto file = fileSink.lock())
        file->flush();

    {
        const std::scoped_lock lock (awaitedLock);
        awaited.clear();
    }
    written.notify_all();
}
