#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace kit::detail
{
/**
    Per-channel rings holding the newest samples of an audio stream, written by one thread (the
    audio thread) and read by another (a background thread) without locks or allocation.

    Every sample is a std::atomic<float> accessed with relaxed ordering, and the write position is
    published with release ordering after each block: a reader that acquires the position sees
    every sample written before it. A reader that the writer overtakes while it copies may get a
    mix of older and newer samples. That is harmless for a display, and since every sample is an
    atomic it is never a data race. A seqlock would detect such a tear, but its reader must retry
    and its plain sample copies would still race under the C++ memory model; relaxed atomic floats
    cost nothing extra on x86 (plain moves).

    prepare() is called only while neither the writer nor the reader runs; clear() may be called
    at any time.
*/
class AudioRingBuffer
{
public:
    /** Allocates numChannels zeroed rings of at least minimumSize samples (a power of two). */
    void prepare (int numChannels, int minimumSize);

    /** Sets every sample to zero. Safe while the writer and the reader run. */
    void clear() noexcept;

    /** Writer thread: appends a block of numSamples samples per channel. Channels beyond the
        prepared count are ignored; of a block longer than a ring only its end is kept. */
    void write (const float* const* channels, int numChannels, int numSamples) noexcept;

    /** Reader thread: fills each channel of the destination with the newest samples of the ring of
        the same index, oldest first, as many as the destination holds (at most the ring size). */
    void readNewest (juce::AudioBuffer<float>& destination) const noexcept;

    /** The number of channels prepared. */
    int getNumChannels() const noexcept;

    /** The number of samples each ring holds. */
    int getRingSize() const noexcept;

private:
    static_assert (std::atomic<float>::is_always_lock_free, "the audio thread must never wait on a sample");

    // Sized by prepare(); then written by the writer thread and read by the reader thread.
    std::vector<std::unique_ptr<std::atomic<float>[]>> rings;
    size_t ringSize = 0;

    // Written by the writer thread only (release), read by the reader thread (acquire). It only
    // grows, modulo the size_t range, which the power-of-two ring size divides.
    std::atomic<size_t> writePosition { 0 };
};
} // namespace kit::detail
