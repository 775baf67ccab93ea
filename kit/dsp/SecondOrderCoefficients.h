#pragma once

#include <array>

namespace kit
{
/** Coefficients of a second-order section,
    H(z) = gain * (b0 + b1 z^-1 + b2 z^-2) / (a0 + a1 z^-1 + a2 z^-2).

    The designs compute them in double precision whatever sample type the filter runs on. The
    separate gain lets a reciprocal be an exact swap of the two polynomials: a filter that makes
    both monic before use then holds bit-identical polynomials for a band and its inverse, and
    only the scalar gains differ, by rounding. */
struct SecondOrderCoefficients
{
    std::array<double, 3> b { 1.0, 0.0, 0.0 };
    std::array<double, 3> a { 1.0, 0.0, 0.0 };
    double gain = 1.0;

    /** The reciprocal response 1 / H(z): the polynomials swapped and the gain inverted. */
    SecondOrderCoefficients reciprocal() const noexcept { return { a, b, 1.0 / gain }; }
};
} // namespace kit
