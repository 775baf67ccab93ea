/*
 * Wraps an FFTW single-precision real-to-complex plan of a fixed size and turns a workspace's
 * samples into size / 2 + 1 magnitudes. The plan is made once in the constructor on a workspace
 * that is then discarded. Callers get their own workspaces from makeWorkspace() and pass one to
 * each computeMagnitudes() call, which runs the plan on that workspace through FFTW's new-array
 * execute. Planning and plan destruction share one process-wide lock, since FFTW's planner is not
 * thread-safe, while execution takes no lock.
 */
#include "source/engine/dsp/RealMagnitudeTransform.h"

#include <fftw3.h>

#include <cmath>
#include <mutex>

namespace velmora::SpectrumAnalyserTask
{
namespace
{
    std::mutex& fftwPlannerLock()
    {
        static std::mutex lock;
        return lock;
    }

    int complexBinsFor (int size) noexcept
    {
        // A real transform of 8 samples gives 5 bins, from DC to Nyquist, and the spectrum holds
        // them as 10 interleaved floats.
        return size / 2 + 1;
    }

    RealMagnitudeTransform::AlignedFloats allocateZeroedFloats (int count)
    {
        RealMagnitudeTransform::AlignedFloats floats (fftwf_alloc_real (static_cast<size_t> (count)));
        std::fill (floats.get(), floats.get() + count, 0.0f);
        return floats;
    }
} // namespace

void RealMagnitudeTransform::AlignedRelease::operator() (float* memory) const noexcept
{
    fftwf_free (memory);
}

RealMagnitudeTransform::RealMagnitudeTransform (int sizeToUse)
    : size (sizeToUse)
{
    // A size below 1 makes no plan, and computeMagnitudes then fills its output with zeros instead
    // of transforming.
    if (size < 1)
        return;

    // The workspaces that the plan later runs on come from the same allocator, so they have the
    // alignment it is planned for.
    auto workspace = makeWorkspace();
    const std::lock_guard<std::mutex> lock (fftwPlannerLock());
    plan = fftwf_plan_dft_r2c_1d (size, workspace.samples.get(),
                                  reinterpret_cast<fftwf_complex*> (workspace.spectrum.get()), FFTW_ESTIMATE);
}

RealMagnitudeTransform::~RealMagnitudeTransform()
{
    if (plan == nullptr)
        return;

    const std::lock_guard<std::mutex> lock (fftwPlannerLock());
    fftwf_destroy_plan (static_cast<fftwf_plan> (plan));
}

RealMagnitudeTransform::Workspace RealMagnitudeTransform::makeWorkspace() const
{
    // Each buffer holds at least one float, so even a transform without a plan hands out valid
    // buffers.
    const auto count = juce::jmax (1, size);
    return { allocateZeroedFloats (count), allocateZeroedFloats (2 * complexBinsFor (count)) };
}

void RealMagnitudeTransform::computeMagnitudes (Workspace& workspace, float* magnitudes) const noexcept
{
    const auto numBins = complexBinsFor (size);
    if (plan == nullptr)
    {
        std::fill (magnitudes, magnitudes + numBins, 0.0f);
        return;
    }

    auto* spectrum = workspace.spectrum.get();
    fftwf_execute_dft_r2c (static_cast<fftwf_plan> (plan), workspace.samples.get(),
                           reinterpret_cast<fftwf_complex*> (spectrum));

    // Audio never comes near the squares' overflow, so the plain form serves where hypot would
    // cost a call per bin.
    for (int k = 0; k < numBins; ++k)
    {
        const auto re = spectrum[2 * k];
        const auto im = spectrum[2 * k + 1];
        magnitudes[k] = std::sqrt (re * re + im * im);
    }
}
} // namespace velmora::SpectrumAnalyserTask
