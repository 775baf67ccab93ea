/*
 * Holds a disconnect operation and runs it at most once: on disconnect(), on destruction, or when
 * a move-assignment replaces it. A move hands the operation over and leaves the source
 * disconnected.
 */
#include "kit/state/ScopedConnection.h"

#include <utility>

namespace kit
{
ScopedConnection::ScopedConnection (std::function<void()> operation)
    : disconnectOperation (std::move (operation))
{
}

ScopedConnection::ScopedConnection (ScopedConnection&& other) noexcept
    : disconnectOperation (std::exchange (other.disconnectOperation, nullptr))
{
}

ScopedConnection& ScopedConnection::operator= (ScopedConnection&& other) noexcept
{
    if (this != &other)
    {
        // Ends this object's own connection before taking the other's, so the old operation still
        // runs rather than being dropped.
        disconnect();
        disconnectOperation = std::exchange (other.disconnectOperation, nullptr);
    }
    return *this;
}

ScopedConnection::~ScopedConnection()
{
    disconnect();
}

void ScopedConnection::disconnect()
{
    // Empties the member before calling, so a second call, or one made from inside the operation,
    // runs nothing.
    if (auto operation = std::exchange (disconnectOperation, nullptr))
        operation();
}

bool ScopedConnection::isConnected() const noexcept
{
    return disconnectOperation != nullptr;
}
} // namespace kit
