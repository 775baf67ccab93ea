#include "source/engine/hosting/HostedPluginStateCodec.h"

namespace velmora
{
namespace
{
    // More digits than this could not be a size anyway, and cannot overflow the count below.
    constexpr int maxCountDigits = 18;
} // namespace

std::optional<juce::MemoryBlock> decodeHostedPluginState (const juce::String& text)
{
    const auto dot = text.indexOfChar ('.');
    if (dot <= 0 || dot > maxCountDigits)
        return std::nullopt;

    const auto countText = text.substring (0, dot);
    if (! countText.containsOnly ("0123456789"))
        return std::nullopt;

    const auto numBytes = countText.getLargeIntValue();
    const auto numBytesHeld = (juce::int64) (text.length() - dot - 1) * 6 / 8;
    if (numBytes > numBytesHeld)
        return std::nullopt;

    juce::MemoryBlock block;
    if (! block.fromBase64Encoding (text))
        return std::nullopt;
    return block;
}
} // namespace velmora
