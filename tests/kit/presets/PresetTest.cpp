/*
 * Checks that a preset saved to file bytes is UTF-16 little-endian text with a byte order mark,
 * holding JSON with a four-space indent, sorted keys and no carriage returns, and that reading
 * those bytes gives back an equal preset. It also checks that a file path read from JSON is kept
 * as text, while the preset's file is set only when a file is passed to the read, and that the
 * file plays no part in equality.
 */
#include "kit/presets/Preset.h"
#include "kit/state/JSONTextCodec.h"

#include <gtest/gtest.h>

namespace
{
using kit::presets::Preset;

// Decodes with the same codec the preset format uses, so the checks below see UTF-8 text whatever
// byte order mark is present.
std::string decodedText (const juce::MemoryBlock& bytes)
{
    return kit::JSONTextCodec::decodeToUTF8 (bytes.getData(), bytes.getSize());
}

TEST (Preset, FileBytesAreIndentedSortedUTF16WithAByteOrderMarkAndReadBackEqual)
{
    const auto name = juce::String::fromUTF8 ("Caf\xc3\xa9 \xf0\x9f\x8e\xb8"); // a character above U+FFFF too
    const Preset preset { name,
                          "Vendor",
                          { { "b", 1 }, { "a", { { "z", true }, { "y", 0.5 } } } },
                          "Cat",
                          juce::File ("/presets/x.preset") };

    const auto bytes = preset.toFileBytes();
    // The first two bytes must be 0xff 0xfe, the UTF-16 little-endian byte order mark.
    ASSERT_GE (bytes.getSize(), 2u);
    EXPECT_EQ ((juce::uint8) bytes[0], 0xff);
    EXPECT_EQ ((juce::uint8) bytes[1], 0xfe);

    const auto text = decodedText (bytes);
    // A reparse dumped with indent 4 matches only if the text already uses four-space indents and
    // sorted keys, since nlohmann::json's default object keeps its keys sorted; this is why "y"
    // comes before "z" below.
    EXPECT_EQ (text, nlohmann::json::parse (text).dump (4));
    EXPECT_EQ (text.find ('\r'), std::string::npos);
    EXPECT_NE (text.find ("\n    \"category\": \"Cat\",\n    \"name\""), std::string::npos);
    EXPECT_NE (
        text.find (
            "\n        \"a\": {\n            \"y\": 0.5,\n            \"z\": true\n        },\n        \"b\": 1\n"),
        std::string::npos);
    EXPECT_NE (text.find ("\"preset_file\": \"/presets/x.preset\""), std::string::npos);
    // The version written is the build's version string; the preset constructor is given none.
    EXPECT_NE (text.find ("\"version\": \"" JucePlugin_VersionString "\""), std::string::npos);

    const auto readBack = Preset::fromBytes (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (readBack.preset.has_value()) << readBack.error;
    // The preset compares equal even though the read-back copy has an empty file and the original
    // points at "/presets/x.preset", so equality leaves the file out.
    EXPECT_EQ (*readBack.preset, preset);
    EXPECT_EQ (readBack.preset->getName(), name);
    EXPECT_EQ (readBack.preset->getFile(), juce::File());
}

TEST (Preset, APresetWithoutAFileKeepsTheFileTextItWasReadWith)
{
    const nlohmann::json json { { "name", "N" },
                                { "vendor", "V" },
                                { "plugin", JucePlugin_Name },
                                { "version", "1.2.3-beta" },
                                { "preset_file", "C:\\Presets\\N.preset" },
                                { "preset_state", nlohmann::json::object() } };

    // Without a file argument, the "preset_file" text survives into toJSON but getFile stays
    // empty, and a missing "category" reads as an empty string.
    const auto read = Preset::fromJSON (json);
    ASSERT_TRUE (read.preset.has_value());
    EXPECT_EQ (read.preset->getVersion(), "1.2.3-beta");
    EXPECT_EQ (read.preset->getCategory(), "");
    EXPECT_EQ (read.preset->toJSON()["preset_file"], "C:\\Presets\\N.preset");
    EXPECT_EQ (read.preset->getFile(), juce::File());

    // Once a file is given, it replaces the stored text both in getFile and in toJSON, and the
    // result still equals the preset read without a file.
    const auto fromFile = Preset::fromJSON (json, juce::File ("/real/origin.preset"));
    EXPECT_EQ (fromFile.preset->getFile(), juce::File ("/real/origin.preset"));
    EXPECT_EQ (fromFile.preset->toJSON()["preset_file"], "/real/origin.preset");
    EXPECT_EQ (*fromFile.preset, *read.preset);
}
} // namespace
