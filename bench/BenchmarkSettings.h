#pragma once

namespace kelvane::bench
{
/** The rate and block size the processing benchmarks run the effect at. */
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
} // namespace kelvane::bench
