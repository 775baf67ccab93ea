#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velmora::SpectrumAnalyserTask
{
/**
    The magnitudes of the forward transform of N real samples, computed by an FFTW plan made once
    for the size.

    The plan reads from and writes to the aligned buffers of a Workspace, which also keeps FFTW from
    allocating while it runs (an in-place transform would). Threads: construction and destruction
    plan under one lock of the process, since FFTW's planner is not thread-safe; computeMagnitudes
    is const and may run on several threads at once, each with its own workspace.
*/
class RealMagnitudeTransform
{
public:
    /** Frees memory from FFTW's allocator. */
    struct AlignedRelease
    {
        void operator() (float* memory) const noexcept;
    };

    using AlignedFloats = std::unique_ptr<float[], AlignedRelease>;

    /** The buffers one computation works in: samples holds the N input samples. */
    struct Workspace
    {
        AlignedFloats samples;
        AlignedFloats spectrum;
    };

    /** Plans the transform of size samples (a power of two). */
    explicit RealMagnitudeTransform (int size);
    ~RealMagnitudeTransform();

    int getSize() const noexcept { return size; }

    /** New buffers for computeMagnitudes, the samples zeroed. Allocates. */
    Workspace makeWorkspace() const;

    /** Writes |X[k]| for k = 0 .. N/2 of the unnormalised forward transform of the workspace's
        samples into magnitudes (N/2 + 1 values). The samples are left as they are. */
    void computeMagnitudes (Workspace& workspace, float* magnitudes) const noexcept;

private:
    const int size;
    void* plan = nullptr;

    JUCE_DECLARE_NON_COPYABLE (RealMagnitudeTransform)
};
} // namespace velmora::SpectrumAnalyserTask
