#pragma once

namespace kelvane::test::saturation_stages
{
/** The rate the saturation and its trim run at in these tests: twice 48 kHz. */
constexpr double upsampledRate = 96000.0;

/** The indices of the saturation_type choice. */
enum Type
{
    none = 0,
    warmth = 1,
    crunch = 2,
    grit = 3
};
} // namespace kelvane::test::saturation_stages
