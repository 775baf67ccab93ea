#pragma once

#include <limits>

namespace kelvane::test
{
/** Texts a person may type into a host's field for a parameter that stand for no value of it: no
    number, a number that is no finite one, no choice's name. */
inline constexpr const char* oddParameterTexts[] = { "nan", "NaN", "-nan", "inf", "-Infinity", "1e999", "",
                                                     " ",   "abc", "dB",   "-",   ".",         "k" };

/** Normalised values a host may hand on that are no finite number. */
inline constexpr float nonFiniteParameterValues[] = { std::numeric_limits<float>::quiet_NaN(),
                                                      std::numeric_limits<float>::infinity(),
                                                      -std::numeric_limits<float>::infinity() };
} // namespace kelvane::test
