/*
 * Implements lock-free per-channel rings. prepare() sizes them to a power of two so positions wrap
 * by masking. write() stores a block at a free-running position and then publishes that position.
 * readNewest() copies the newest samples ending at the published position.
 */
#include "kit/tasks/AudioRingBuffer.h"

namespace kit::detail
{
void AudioRingBuffer::prepare (int numChannels, int minimumSize)
{
    // Rounds up so that masking with ringSize - 1 replaces a modulo: 1500 gives 2048. A zero or
    // negative size gives empty rings, which write() ignores.
    ringSize = minimumSize > 0 ? static_cast<size_t> (juce::nextPowerOfTwo (minimumSize)) : 0;

    rings.clear();
    for (int channel = 0; channel < numChannels; ++channel)
        rings.push_back (std::make_unique<std::atomic<float>[]> (ringSize));

    clear();
    // Restarts at position 0, so a read before any write returns the zeroed samples.
    writePosition.store (0, std::memory_order_release);
}

void AudioRingBuffer::clear() noexcept
{
    for (auto& ring : rings)
        for (size_t i = 0; i < ringSize; ++i)
            ring[i].store (0.0f, std::memory_order_relaxed);
}

void AudioRingBuffer::write (const float* const* channels, int numChannels, int numSamples) noexcept
{
    if (ringSize == 0 || numSamples <= 0)
        return;

    const auto blockLength = static_cast<size_t> (numSamples);
    // A block longer than the ring keeps only its last ringSize samples: 5000 samples into 2048
    // skip the first 2952.
    const auto skipped = blockLength > ringSize ? blockLength - ringSize : 0;
    const auto position = writePosition.load (std::memory_order_relaxed);
    const auto mask = ringSize - 1;
    // Writes the smaller of the prepared and the given channel counts; a negative count writes
    // none.
    const auto numWritten = std::min (rings.size(), static_cast<size_t> (std::max (numChannels, 0)));

    for (size_t channel = 0; channel < numWritten; ++channel)
    {
        const auto* source = channels[channel];
        auto& ring = rings[channel];

        for (auto i = skipped; i < blockLength; ++i)
            ring[(position + i - skipped) & mask].store (source[i], std::memory_order_relaxed);
    }

    // Published only after every sample is stored, so an acquiring reader sees them. It advances
    // by the samples actually kept.
    writePosition.store (position + blockLength - skipped, std::memory_order_release);
}

void AudioRingBuffer::readNewest (juce::AudioBuffer<float>& destination) const noexcept
{
    const auto end = writePosition.load (std::memory_order_acquire);
    // Never copies more than one ring: a 4096-sample destination on a 2048 ring fills only its
    // first 2048 samples.
    const auto count = std::min (static_cast<size_t> (destination.getNumSamples()), ringSize);
    // Unsigned wrap-around is harmless here, because the ring size divides size_t's range and the
    // mask still picks the right slot.
    const auto start = end - count;
    const auto mask = ringSize - 1;
    const auto numRead = std::min (rings.size(), static_cast<size_t> (destination.getNumChannels()));

    // The newest samples are at most two stretches of the ring: up to its end, then from its start.
    const auto first = start & mask;
    // Example: ring 8, end 10, count 4 gives start 6, so the first stretch is slots 6 and 7 and
    // the second is slots 0 and 1.
    const auto firstLength = std::min (count, ringSize - first);

    for (size_t channel = 0; channel < numRead; ++channel)
    {
        auto* target = destination.getWritePointer (static_cast<int> (channel));
        const auto* ring = rings[channel].get();

        for (size_t i = 0; i < firstLength; ++i)
            target[i] = ring[first + i].load (std::memory_order_relaxed);
        for (size_t i = firstLength; i < count; ++i)
            target[i] = ring[i - firstLength].load (std::memory_order_relaxed);
    }
}

int AudioRingBuffer::getNumChannels() const noexcept
{
    return static_cast<int> (rings.size());
}

int AudioRingBuffer::getRingSize() const noexcept
{
    return static_cast<int> (ringSize);
}
} // namespace kit::detail
