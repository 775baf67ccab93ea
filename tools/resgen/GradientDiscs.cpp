/*
 * Renders colour discs pixel by pixel. Each pixel's colour comes only from its angle around the
 * centre, and its alpha from how far it lies inside the rim. makeDisc runs the per-pixel loop, and
 * the sweep and rainbow discs pass it a function from angle to colour built on colourAlong, which
 * blends between stops ordered by position. The sweep discs map the knob's arc onto stops 0..1 and
 * fill the leftover gap with a blend back to the first colour.
 */
#include "resgen/GradientDiscs.h"

#include "source/editor/lnf/Colours.h"

#include <functional>

namespace resgen
{
namespace
{
    using velmora::colours::blue;
    using velmora::colours::green;
    using velmora::colours::orange;
    using velmora::colours::pink;
    using velmora::colours::purple;
    using velmora::colours::yellow;

    constexpr int discSize = 120;
    constexpr double twoPi = juce::MathConstants<double>::twoPi;
    constexpr double sweepStart = 1.2 * juce::MathConstants<double>::pi;
    constexpr double sweepLength = 1.6 * juce::MathConstants<double>::pi;

    struct Stop
    {
        double position; // 0..1
        juce::Colour colour;
    };

    // Finds the first stop at or past position and blends linearly from the stop before it. For
    // example, stops at 0, 0.5 and 1 with position 0.25 give the colour halfway between the first
    // two. Stops must be in ascending order of position, and a position past the last stop returns
    // the last colour.
    juce::Colour colourAlong (const std::vector<Stop>& stops, double position)
    {
        for (size_t i = 1; i < stops.size(); ++i)
        {
            if (position <= stops[i].position)
            {
                const auto& from = stops[i - 1];
                const auto& to = stops[i];
                const auto t = (position - from.position) / (to.position - from.position);
                return from.colour.interpolatedWith (to.colour, (float) t);
            }
        }

        return stops.back().colour;
    }

    /** A disc whose colour depends only on the angle (clockwise from 12 o'clock, 0..2π), with an
        anti-aliased rim and transparent corners. */
    juce::Image makeDisc (const std::function<juce::Colour (double angle)>& colourAtAngle)
    {
        juce::Image disc (juce::Image::ARGB, discSize, discSize, true);
        juce::Image::BitmapData pixels (disc, juce::Image::BitmapData::writeOnly);
        const auto centre = discSize * 0.5;

        for (int y = 0; y < discSize; ++y)
        {
            for (int x = 0; x < discSize; ++x)
            {
                const auto dx = x + 0.5 - centre;
                const auto dy = y + 0.5 - centre;
                // Coverage is the distance from the pixel centre to the rim plus half a pixel,
                // clamped to 0..1. A pixel centre exactly on the radius-60 circle gets 0.5, and
                // one at least half a pixel inside is fully opaque.
                const auto coverage = juce::jlimit (0.0, 1.0, centre - std::hypot (dx, dy) + 0.5);
                // Because screen y grows downward, atan2 (dx, −dy) measures clockwise from 12
                // o'clock. Adding 2π before fmod moves the negative angles on the left half into
                // 0..2π.
                const auto angle = std::fmod (std::atan2 (dx, -dy) + twoPi, twoPi);
                pixels.setPixelColour (x, y, colourAtAngle (angle).withMultipliedAlpha ((float) coverage));
            }
        }

        return disc;
    }

    /** Runs through the stops from the start angle to the end angle, and back to the start
        colour across the gap at the bottom, which no knob ever shows. */
    juce::Image makeSweepDisc (const std::vector<Stop>& stops)
    {
        return makeDisc (
            [&stops] (double angle)
            {
                // Shifts the angle so the sweep start becomes zero, then divides by the sweep
                // length so the knob's arc covers 0..1. Adding 2·2π keeps the fmod argument
                // positive. For example, angle 0 (the top) gives (0 − 1.2π + 4π) mod 2π = 0.8π,
                // and 0.8π / 1.6π = 0.5, which is the middle stop.
                const auto along = std::fmod (angle - sweepStart + 2.0 * twoPi, twoPi) / sweepLength;

                if (along <= 1.0)
                    return colourAlong (stops, along);

                // Values past 1 fall in the 0.4π gap at the bottom. Dividing by 0.4π / 1.6π = 0.25
                // rescales the gap to 0..1, so the blend reaches the first colour just as the
                // angle returns to the sweep start.
                const auto acrossGap = (along - 1.0) / ((twoPi - sweepLength) / sweepLength);
                return stops.back().colour.interpolatedWith (stops.front().colour, (float) acrossGap);
            });
    }
} // namespace

juce::Image makeWarmDisc()
{
    return makeSweepDisc ({ { 0.0, yellow }, { 0.5, orange }, { 1.0, pink } });
}

juce::Image makeCoolDisc()
{
    return makeSweepDisc ({ { 0.0, green }, { 0.5, blue }, { 1.0, purple } });
}

juce::Image makeRainbowDisc()
{
    const juce::Colour red { 0xffef2d4e };
    const auto violet = velmora::colours::accent;
    const juce::Colour cyan { 0xff1ed2e6 };
    // Ten stops sit a ninth apart and end on the same green they start with, so the colour stays
    // continuous across 12 o'clock.
    const std::vector<Stop> hueCircle { { 0.0 / 9.0, green },  { 1.0 / 9.0, yellow }, { 2.0 / 9.0, orange },
                                        { 3.0 / 9.0, red },    { 4.0 / 9.0, pink },   { 5.0 / 9.0, purple },
                                        { 6.0 / 9.0, violet }, { 7.0 / 9.0, blue },   { 8.0 / 9.0, cyan },
                                        { 9.0 / 9.0, green } };

    // The angle divided by 2π is the position, so the stops spread evenly around the full circle.
    return makeDisc ([&hueCircle] (double angle) { return colourAlong (hueCircle, angle / twoPi); });
}
} // namespace resgen
