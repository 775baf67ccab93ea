#pragma once

#include <xsimd/xsimd.hpp>

namespace kit
{
/** Two doubles in one SIMD register: the sample type that carries a pair of audio channels.
    Asking xsimd for a batch of exactly two lanes keeps the pair layout whatever instruction set
    the build enables (a plain `xsimd::batch<double>` widens to four lanes under AVX). */
using DoublePairBatch = xsimd::make_sized_batch_t<double, 2>;

/** Maps a sample type to the scalar type of its values: a float or double maps to itself, an
    xsimd batch to the type of its lanes. Filter coefficients and smoothed parameter values use
    the scalar type, since every lane of a batch shares them. */
template <typename SampleType>
struct SampleTypeHelpers
{
    using NumericType = SampleType;
};

template <typename ValueType, typename Arch>
struct SampleTypeHelpers<xsimd::batch<ValueType, Arch>>
{
    using NumericType = ValueType;
};

/** The scalar type of the values of a sample type (see SampleTypeHelpers). */
template <typename SampleType>
using NumericType = typename SampleTypeHelpers<SampleType>::NumericType;
} // namespace kit
