#include "source/engine/scanning/SuperProcess.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace velmora
{
namespace
{
    // What juce::ChildProcessWorker expects of its coordinator, as JUCE's own coordinator does it:
    // the header of every message on the pipe, three control messages of eight bytes, and the
    // time without any message after which either side gives up.
    constexpr juce::uint32 connectionMagicHeader = 0x712baf04;
    constexpr size_t controlMessageSize = 8;
    constexpr const char* startMessage = "__ipc_st";
    constexpr const char* killMessage = "__ipc_k_";
    constexpr const char* pingMessage = "__ipc_p_";
    constexpr int connectionTimeoutMs = 8000;
    constexpr int pingIntervalMs = 1000;
    constexpr int pingsUntilConnectionTimeout = connectionTimeoutMs / pingIntervalMs + 1;

    constexpr int exitPollIntervalMs = 5;
    constexpr int gracefulExitTimeMs = 1000;

    juce::MemoryBlock controlMessage (const char* text)
    {
        return { text, controlMessageSize };
    }

    bool isControlMessage (const juce::MemoryBlock& message, const char* text)
    {
        return message.getSize() == controlMessageSize && message.matches (text, controlMessageSize);
    }

    /** Standard streams on /dev/null (the scanner's output is not captured) and every signal at
        its default, so that nothing the host ignores or blocks is inherited by the scanner. */
    struct SpawnSettings
    {
        SpawnSettings()
        {
            posix_spawn_file_actions_init (&actions);
            posix_spawn_file_actions_addopen (&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
            posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

            posix_spawnattr_init (&attributes);
            sigset_t signals;
            sigemptyset (&signals);
            posix_spawnattr_setsigmask (&attributes, &signals);
            sigfillset (&signals);
            sigdelset (&signals, SIGKILL);
            sigdelset (&signals, SIGSTOP);
            posix_spawnattr_setsigdefault (&attributes, &signals);
            posix_spawnattr_setflags (&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        }

        ~SpawnSettings()
        {
            posix_spawnattr_destroy (&attributes);
            posix_spawn_file_actions_destroy (&actions);
        }

        SpawnSettings (const SpawnSettings&) = delete;
        SpawnSettings& operator= (const SpawnSettings&) = delete;

        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
    };
} // namespace

ScanningProcess::SuperProcess::SuperProcess (ScanningProcess& ownerToReportTo, const juce::File& scanner,
                                             std::function<bool()> giveUpCheck)
    : juce::InterprocessConnection (false, connectionMagicHeader)
    , juce::Thread ("Sifteron watchdog")
    , owner (ownerToReportTo)
    , executable (scanner)
    , pipeName ("p" + juce::String::toHexString (juce::Random().nextInt64()))
    , giveUp (std::move (giveUpCheck))
{
    // The pipe exists before the scanner starts, so it never has to wait for it.
    if (! createPipe (pipeName, connectionTimeoutMs, true))
    {
        watchEnded.signal();
        return;
    }

    startThread();
    spawnDone.wait (-1);
    if (! spawned)
        return;

    // Blocks until the scanner has opened its end of the pipe; the watchdog cuts the wait short
    // when the scanner exits first or the launch is given up.
    const std::scoped_lock lock (sendLock);
    if (sendMessage (controlMessage (startMessage)))
    {
        pingsUntilTimeout = pingsUntilConnectionTimeout;
        started = true;
        removePipeFilesOnceBothEndsAreOpen();
    }
}

ScanningProcess::SuperProcess::~SuperProcess()
{
    endWorker (true);

    if (workerExitDescriptor >= 0)
        ::close (workerExitDescriptor);
}

bool ScanningProcess::SuperProcess::isConnected() const noexcept
{
    return started && ! lost && ! garbled;
}

bool ScanningProcess::SuperProcess::sendMessageToWorker (const juce::MemoryBlock& message)
{
    const std::scoped_lock lock (sendLock);
    return sendMessage (message);
}

void ScanningProcess::SuperProcess::stopWorker()
{
    endWorker (true);
}

void ScanningProcess::SuperProcess::killWorker()
{
    endWorker (false);
}

void ScanningProcess::SuperProcess::connectionMade() {}

void ScanningProcess::SuperProcess::connectionLost()
{
    handleConnectionLost();
}

void ScanningProcess::SuperProcess::messageReceived (const juce::MemoryBlock& message)
{
    pingsUntilTimeout = pingsUntilConnectionTimeout;

    heardFromWorker = true;
    removePipeFilesOnceBothEndsAreOpen();

    if (! isControlMessage (message, pingMessage))
        handleMessageFromWorker (message);
}

void ScanningProcess::SuperProcess::handleMessageFromWorker (const juce::MemoryBlock& message)
{
    auto reply = ScannerProtocol::parseReply (message);
    {
        const std::scoped_lock lock (owner.mutex);
        // A plug-in under probe can write into the scanner's pipes, and a scanner fed requests
        // that were never sent answers them: only the reply to the request sent is taken.
        if (owner.awaitingReply && ScannerProtocol::answers (reply.get(), owner.awaitedRequest))
        {
            owner.response = std::move (reply);
            owner.awaitingReply = false;
        }
        else
        {
            garbled = true;
            owner.spokeOutOfTurn = true;
        }
        owner.gotResponse = true;
    }
    owner.condition.notify_one();
}

void ScanningProcess::SuperProcess::handleConnectionLost()
{
    lost = true;
    {
        const std::scoped_lock lock (owner.mutex);
        owner.response.reset();
        owner.gotResponse = true;
        owner.connectionLost = true;
    }
    owner.condition.notify_one();
}

void ScanningProcess::SuperProcess::handleStreamBroken()
{
    garbled = true;
    {
        const std::scoped_lock lock (owner.mutex);
        owner.gotResponse = true;
        owner.spokeOutOfTurn = true;
    }
    owner.condition.notify_one();
}

void ScanningProcess::SuperProcess::removePipeFilesOnceBothEndsAreOpen()
{
    // This end has opened its way out once the start message is written, the scanner both of its
    // ways once it has written anything. Either can happen first.
    if (started && heardFromWorker && ! pipeFilesRemoved.exchange (true))
        removePipeFiles();
}

void ScanningProcess::SuperProcess::removePipeFiles()
{
    // Where JUCE's named pipe puts a pipe whose name is no path.
    const auto path = "/tmp/" + juce::File::createLegalFileName (pipeName);
    ::unlink ((path + "_in").toRawUTF8());
    ::unlink ((path + "_out").toRawUTF8());
}

void ScanningProcess::SuperProcess::run()
{
    spawned = spawn();
    spawnDone.signal();

    if (spawned)
        watchWorker();

    watchEnded.signal();

    // The scanner dies with this thread. Once the connection is given up it should; otherwise the
    // ending thread lets it go only after it has ended the scanner.
    if (stopWatching)
        while (! threadShouldExit())
            wait (-1);
}

void ScanningProcess::SuperProcess::watchWorker()
{
    auto nextPingTime = juce::Time::getMillisecondCounter() + (juce::uint32) pingIntervalMs;

    while (! stopWatching)
    {
        if (! started && giveUp != nullptr && giveUp())
        {
            // Ends a start message that is still waiting for the scanner to open the pipe.
            disconnect();
            return;
        }

        // JUCE's reading thread stops without a word when a message does not start with the
        // protocol's header: whatever the scanner sends later can no longer be read.
        if (started && ! juce::InterprocessConnection::isConnected() && ! lost)
        {
            handleStreamBroken();
            disconnect (-1, Notify::no);
            return;
        }

        if (hasWorkerExited() || (started && pingIsDue (nextPingTime) && ! ping()))
        {
            disconnect();
            return;
        }

        wait (exitPollIntervalMs);
    }
}

bool ScanningProcess::SuperProcess::pingIsDue (juce::uint32& nextPingTime)
{
    const auto now = juce::Time::getMillisecondCounter();
    if (now < nextPingTime)
        return false;

    nextPingTime = now + (juce::uint32) pingIntervalMs;
    return true;
}

bool ScanningProcess::SuperProcess::ping()
{
    return --pingsUntilTimeout > 0 && sendMessageToWorker (controlMessage (pingMessage));
}

bool ScanningProcess::SuperProcess::spawn()
{
    const auto path = executable.getFullPathName().toStdString();
    const auto argument = ("--" + juce::String (ScannerProtocol::childProcessId) + ":" + pipeName).toStdString();
    char* const arguments[] = { const_cast<char*> (path.c_str()), const_cast<char*> (argument.c_str()), nullptr };

    // The scanner checks that the process that launched it is its parent, so that it does not
    // outlive a launcher that died before it could ask to die with it.
    const auto launcherVariable = std::string (ScannerProtocol::launcherVariable) + "=" + std::to_string (::getpid());
    std::vector<char*> environment;
    for (auto** variable = environ; *variable != nullptr; ++variable)
        if (! juce::String (*variable).startsWith (juce::String (ScannerProtocol::launcherVariable) + "="))
            environment.push_back (*variable);
    environment.push_back (const_cast<char*> (launcherVariable.c_str()));
    environment.push_back (nullptr);

    // posix_spawn reports a file that is missing or cannot be executed at once, as an error.
    const SpawnSettings settings;
    workerReaped = posix_spawn (&workerPid, path.c_str(), &settings.actions, &settings.attributes, arguments,
                                environment.data()) != 0;
    if (workerReaped)
        return false;

    // Taken while the process id surely names the child, which nobody can have reaped yet.
    workerExitDescriptor = (int) ::syscall (SYS_pidfd_open, workerPid, 0);
    return true;
}

bool ScanningProcess::SuperProcess::hasWorkerExited()
{
    if (! workerReaped)
    {
        int status = 0;
        const auto result = ::waitpid (workerPid, &status, WNOHANG);
        // ECHILD: a host that ignores SIGCHLD has had the process reaped already.
        workerReaped = result == workerPid || (result < 0 && errno == ECHILD);
    }
    return workerReaped;
}

void ScanningProcess::SuperProcess::endWorker (bool allowGracefulExit)
{
    if (ended)
        return;
    ended = true;

    // From here on only this thread reaps, sends and disconnects; the watchdog stays, since the
    // scanner dies with it.
    stopWatching = true;
    notify();
    watchEnded.wait (-1);

    const auto sayGoodbye = allowGracefulExit && isConnected() && ! hasWorkerExited();
    if (sayGoodbye)
        sendMessageToWorker (controlMessage (killMessage));

    disconnect();

    if (sayGoodbye)
        waitForExit (gracefulExitTimeMs);

    killAndReap();
    stopThread (-1);
}

void ScanningProcess::SuperProcess::waitForExit (int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    // The process's descriptor (close-on-exec, as every process descriptor) becomes readable the
    // moment the process exits. Every scan ends its scanner this way, so a polling interval here
    // would add half of itself to every scan.
    for (;;)
    {
        const auto remainingMs = (int) (end - juce::Time::getMillisecondCounter());
        if (hasWorkerExited() || remainingMs <= 0)
            return;

        if (workerExitDescriptor < 0)
        {
            juce::Thread::sleep (juce::jmin (exitPollIntervalMs, remainingMs));
            continue;
        }

        pollfd exit { workerExitDescriptor, POLLIN, 0 };
        ::poll (&exit, 1, remainingMs);
    }
}

void ScanningProcess::SuperProcess::killAndReap()
{
    // Once the child is reaped (by us, or by a host that ignores SIGCHLD) its process id is free
    // and may already name another process: only a child that has not exited is signalled.
    if (hasWorkerExited())
        return;

    ::kill (workerPid, SIGKILL);

    int status = 0;
    while (::waitpid (workerPid, &status, 0) < 0 && errno == EINTR)
    {
    }
    workerReaped = true;
}
} // namespace velmora
