#pragma once

#include <vector>

namespace velmora::SpectrumAnalyserTask
{
/**
    Holds each bin of a spectrum at the largest level of a neighbourhood of about 1/256 octave each
    side: bin i takes the largest of levelsDB[i / h] up to but excluding
    levelsDB[min (last, i * h + 1)], with h = 2^(1/256).

    The neighbourhoods depend on the number of bins alone, so they are computed once, with the
    other tables of an analysis size, and shared by every analyser of that size. Threads: hold()
    is const and may run on several threads at once, each with its own working storage.
*/
class SpectrumPeakHold
{
public:
    /** Computes the neighbourhoods of numLevels bins. Allocates. */
    explicit SpectrumPeakHold (int numLevels);

    /**
        Writes the held levels of levelsDB into heldDB; both have as many values as the hold has
        bins.
        largestFrom is the hold's working storage, with room for as many values: it never grows,
        so the hold never allocates.
    */
    void hold (const std::vector<float>& levelsDB, std::vector<float>& heldDB,
               std::vector<float>& largestFrom) const noexcept;

private:
    /** Bin i's neighbourhood: the bins from first up to but excluding end. */
    struct Neighbourhood
    {
        int first;
        int end;
    };

    std::vector<Neighbourhood> neighbourhoods;
};
} // namespace velmora::SpectrumAnalyserTask
