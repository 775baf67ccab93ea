/*
 * Checks the images and outline paths embedded in the editor's resources. The three gradient discs
 * are checked for size, round shape and colours along the ring the knobs sample, and the bypass
 * image for size and drawing. Each path is checked for its aspect once loaded, and the resource
 * generator must rebuild every committed image and path file byte for byte. Images are decoded
 * from the embedded PNG bytes and paths go through the loader the editor uses, so a change to
 * either the data or its loading fails a test.
 */
#include "editor/lnf/LookProbes.h"
#include "source/editor/lnf/Colours.h"
#include "source/editor/lnf/LookDrawing.h"

#include <EditorResources.h>

namespace
{
namespace colours = velmora::colours;
using namespace kelvane::test::looks;

juce::Image decode (const char* data, int size)
{
    // Undecodable bytes give an invalid image, which each caller asserts against before reading
    // pixels.
    return juce::PNGImageFormat::loadFrom (data, (size_t) size);
}

/** The disc's pixel at radius 48 (the ring the knobs sample) and the angle. */
juce::Colour onDisc (const juce::Image& disc, float angle)
{
    // Angles run clockwise from the top around the centre (60, 60), with y growing downward; at
    // the start angle of 216° this reads pixel (31, 98).
    return disc.getPixelAt ((int) std::floor (60.0f + 48.0f * std::sin (angle)),
                            (int) std::floor (60.0f - 48.0f * std::cos (angle)));
}

// The sweep runs clockwise from 216° through the top to 144°, 288° in all.
constexpr float discStartAngle = 1.2f * juce::MathConstants<float>::pi;
constexpr float discEndAngle = 0.8f * juce::MathConstants<float>::pi;

// One disc: its embedded bytes and the colours expected at the sweep's start, top and end.
struct DiscCase
{
    const char* name;
    const char* data;
    int size;
    juce::Colour atStart, atTop, atEnd;
};

class GradientDiscTest : public ::testing::TestWithParam<DiscCase>
{
};

TEST_P (GradientDiscTest, SizeShapeAndSweep)
{
    const auto disc = decode (GetParam().data, GetParam().size);
    ASSERT_TRUE (disc.isValid());
    EXPECT_EQ (disc.getWidth(), 120);
    EXPECT_EQ (disc.getHeight(), 120);
    EXPECT_TRUE (disc.hasAlphaChannel());

    // (10, 10) lies about 70.7 pixels from the centre, beyond the 60-pixel half-width, so it must
    // be clear like the corners.
    for (const auto& [x, y] : { std::pair { 0, 0 }, { 119, 0 }, { 0, 119 }, { 119, 119 }, { 10, 10 } })
        EXPECT_EQ (disc.getPixelAt (x, y).getAlpha(), 0) << "corner " << x << ", " << y;

    EXPECT_EQ (disc.getPixelAt (60, 60).getAlpha(), 0xff);
    // The centre and a point 58 pixels above it are fully opaque, so the disc reaches almost to
    // the image's edge.
    EXPECT_EQ (disc.getPixelAt (60, 2).getAlpha(), 0xff);
    EXPECT_TRUE (coloursNear (onDisc (disc, discStartAngle), GetParam().atStart, 6)) << "start";
    EXPECT_TRUE (coloursNear (onDisc (disc, 0.0f), GetParam().atTop, 6)) << "top";
    EXPECT_TRUE (coloursNear (onDisc (disc, discEndAngle), GetParam().atEnd, 6)) << "end";
}

INSTANTIATE_TEST_SUITE_P (
    Discs, GradientDiscTest,
    ::testing::Values (DiscCase { "gradWarm", EditorResources::gradWarm_png, EditorResources::gradWarm_pngSize,
                                  colours::yellow, colours::orange, colours::pink },
                       DiscCase { "gradCool", EditorResources::gradCool_png, EditorResources::gradCool_pngSize,
                                  colours::green, colours::blue, colours::purple },
                       // The hue circle has green at the top; purple, violet at 200°, 240° around the
                       // start (216°), red, pink at 120°, 160° around the end (144°).
                       DiscCase { "gradRainbow", EditorResources::gradRainbow_png, EditorResources::gradRainbow_pngSize,
                                  colours::purple.interpolatedWith (colours::accent, 0.4f), colours::green,
                                  juce::Colour (0xffef2d4e).interpolatedWith (colours::pink, 0.6f) }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (EditorResources, BypassImageIsAnAccentPowerSymbolOnTransparency)
{
    const auto image = decode (EditorResources::bypass_btn_png, EditorResources::bypass_btn_pngSize);
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 92);
    EXPECT_EQ (image.getHeight(), 68);
    // Opposite corners are transparent, so the symbol sits on a clear background.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (91, 67).getAlpha(), 0);
    EXPECT_LT (image.getPixelAt (46, 36).getAlpha(), 0x40) << "inside the ring: no more than a faint glow";
    // The ring (centre (46, 35.5), radius 17): the light inner line along its middle, at its
    // lowest point, and the accent line alone on its left side, outside the inner line.
    EXPECT_TRUE (coloursNear (pixelAt (image, 46, 52), juce::Colour (0xffa47cf3), 2)) << "inner line";
    EXPECT_TRUE (coloursNear (pixelAt (image, 30, 37), colours::accent, 2)) << "accent line";
}

struct PathCase
{
    const char* name;
    const char* data;
    int size;
    float aspect; // width / height
    float tolerance;
};

class PathResourceTest : public ::testing::TestWithParam<PathCase>
{
};

TEST_P (PathResourceTest, LoadsWithItsProportions)
{
    // Loaded through the editor's own loader; an empty result stops the test here before the ratio
    // divides by a zero height.
    const auto path = velmora::lnf::drawing::loadPath (GetParam().data, GetParam().size);
    ASSERT_FALSE (path.isEmpty());
    const auto bounds = path.getBounds();
    // Only proportions are checked, so the paths may be stored at any scale; the three curve icons
    // must keep 38 / 16 = 2.375 within 0.01.
    EXPECT_NEAR (bounds.getWidth() / bounds.getHeight(), GetParam().aspect, GetParam().tolerance);
}

// The headings and title get wider tolerances than the curve icons; the title's outer rules are
// held to 240 / 4 = 60, within 0.5.
INSTANTIATE_TEST_SUITE_P (
    Paths, PathResourceTest,
    ::testing::Values (PathCase { "lowShelf", EditorResources::lowShelfPathData, EditorResources::lowShelfPathDataSize,
                                  38.0f / 16.0f, 0.01f },
                       PathCase { "bell", EditorResources::bellPathData, EditorResources::bellPathDataSize,
                                  38.0f / 16.0f, 0.01f },
                       PathCase { "highShelf", EditorResources::highShelfPathData,
                                  EditorResources::highShelfPathDataSize, 38.0f / 16.0f, 0.01f },
                       // Headings: upper-case Syne Medium that fills the panels' boxes (52 × 10, 94 × 10, 28 × 10).
                       PathCase { "focusHeading", EditorResources::focusHeadingPathData,
                                  EditorResources::focusHeadingPathDataSize, 5.2f, 0.3f },
                       PathCase { "harmonicsHeading", EditorResources::harmonicsHeadingPathData,
                                  EditorResources::harmonicsHeadingPathDataSize, 9.4f, 0.4f },
                       PathCase { "mixHeading", EditorResources::mixHeadingPathData,
                                  EditorResources::mixHeadingPathDataSize, 2.8f, 0.2f },
                       // The title: rules across the whole 240 × 30 box; the name fills its 80 × 30 box's width.
                       PathCase { "titleOuter", EditorResources::titleOuterPathData,
                                  EditorResources::titleOuterPathDataSize, 240.0f / 4.0f, 0.5f },
                       PathCase { "titleInner", EditorResources::titleInnerPathData,
                                  EditorResources::titleInnerPathDataSize, 9.6f, 0.8f }),
    [] (const auto& testCase) { return std::string (testCase.param.name); });

TEST (EditorResources, TheGeneratorReproducesTheCommittedFiles)
{
    // The temporary file's name serves as the generator's output folder, in which the images and
    // paths subfolders are read below.
    const juce::TemporaryFile folder;
    juce::ChildProcess generator;
    // The two macros name the generator program and the folder of committed resources.
    ASSERT_TRUE (generator.start (juce::StringArray { KELVANE_RESGEN, folder.getFile().getFullPathName() }));
    const auto output = generator.readAllProcessOutput();
    // The generator's output is printed when it exits with a non-zero code, to show why.
    ASSERT_EQ (generator.getExitCode(), 0u) << output;

    const juce::File committed (KELVANE_RESOURCES_DIR);
    auto compared = 0;

    for (const auto* subfolder : { "images", "paths" })
    {
        for (const auto& generated :
             folder.getFile().getChildFile (subfolder).findChildFiles (juce::File::findFiles, false))
        {
            // Each generated file is looked up by the same name among the committed ones; a
            // generated file with no committed counterpart fails the load assertion.
            const auto original = committed.getChildFile (subfolder).getChildFile (generated.getFileName());
            juce::MemoryBlock a, b;
            ASSERT_TRUE (original.loadFileAsData (a)) << original.getFullPathName();
            ASSERT_TRUE (generated.loadFileAsData (b));
            // MemoryBlock equality compares size and every byte.
            EXPECT_TRUE (a == b) << generated.getFileName() << " differs from the committed file";
            ++compared;
        }
    }

    // The count catches a generator that writes fewer files, since a committed file it no longer
    // produces is never compared.
    EXPECT_EQ (compared, 12);
    folder.getFile().deleteRecursively();
}
} // namespace
