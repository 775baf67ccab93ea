#pragma once

#include <functional>

namespace kit
{
/**
    A connection to a signal (or to any listener list) that ends when this object is destroyed or
    disconnect() is called. Safe whichever of the connection and the signal goes first.
    Move-only; used on the thread that made it.
*/
class ScopedConnection
{
public:
    ScopedConnection() = default;

    /** Takes the operation that ends the connection; it runs at most once. */
    explicit ScopedConnection (std::function<void()> disconnectOperation);

    ScopedConnection (ScopedConnection&& other) noexcept;
    ScopedConnection& operator= (ScopedConnection&& other) noexcept;
    ~ScopedConnection();

    void disconnect();
    bool isConnected() const noexcept;

    ScopedConnection (const ScopedConnection&) = delete;
    ScopedConnection& operator= (const ScopedConnection&) = delete;

private:
    std::function<void()> disconnectOperation;
};
} // namespace kit
