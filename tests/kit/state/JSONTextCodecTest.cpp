/*
 * Checks the text codec. appendAsUTF16 writes little-endian UTF-16 and adds the FF FE mark only
 * when the block is empty. decodeToUTF8 accepts UTF-16 in either byte order, or UTF-8 with or
 * without its mark; it replaces lone surrogates with U+FFFD and drops an odd last byte. parse
 * gives a null document on any syntax error and on nesting deeper than maxNestingDepth.
 */
#include "kit/state/JSONTextCodec.h"

#include <gtest/gtest.h>

namespace
{
// Copies the bytes into a vector so EXPECT_EQ can compare them and print them on failure.
std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    return { data, data + block.getSize() };
}

// Builds a block one byte at a time; each int is cut to its low byte.
juce::MemoryBlock blockOf (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;
    for (auto byte : bytes)
    {
        const auto value = (juce::uint8) byte;
        block.append (&value, 1);
    }
    return block;
}

TEST (JSONTextCodec, WritesLittleEndianUTF16WithAMarkOnlyIntoAnEmptyBlock)
{
    juce::MemoryBlock block;
    kit::JSONTextCodec::appendAsUTF16 ("[1]", block);
    EXPECT_EQ (bytesOf (block), (std::vector<juce::uint8> { 0xff, 0xfe, '[', 0, '1', 0, ']', 0 }));

    // A second append to a non-empty block adds only the new code units, with no second mark.
    kit::JSONTextCodec::appendAsUTF16 ("2", block);
    EXPECT_EQ (bytesOf (block), (std::vector<juce::uint8> { 0xff, 0xfe, '[', 0, '1', 0, ']', 0, '2', 0 }));
}

TEST (JSONTextCodec, WritesCharactersAboveTheBasicPlaneAsSurrogatePairs)
{
    juce::MemoryBlock block;
    kit::JSONTextCodec::appendAsUTF16 ("\xf0\x9d\x84\x9e\xc3\xa9", block); // U+1D11E, U+00E9
    // U+1D11E minus 0x10000 is 0xD11E: its top ten bits give the high surrogate 0xD834 and its low
    // ten bits give 0xDD1E, each written low byte first; é is the single unit e9 00.
    EXPECT_EQ (bytesOf (block), (std::vector<juce::uint8> { 0xff, 0xfe, 0x34, 0xd8, 0x1e, 0xdd, 0xe9, 0x00 }));
}

TEST (JSONTextCodec, DecodesEachAcceptedEncodingToUTF8)
{
    const struct
    {
        const char* name;
        juce::MemoryBlock bytes;
        std::string expected;
    } cases[] {
        { "UTF-16 little-endian", blockOf ({ 0xff, 0xfe, 'a', 0, 0xe9, 0 }), "a\xc3\xa9" },
        { "UTF-16 big-endian", blockOf ({ 0xfe, 0xff, 0, 'a', 0, 0xe9 }), "a\xc3\xa9" },
        { "surrogate pair", blockOf ({ 0xff, 0xfe, 0x34, 0xd8, 0x1e, 0xdd }), "\xf0\x9d\x84\x9e" },
        { "lone high surrogate", blockOf ({ 0xff, 0xfe, 0x34, 0xd8, 'a', 0 }),
          "\xef\xbf\xbd"
          "a" },
        { "lone low surrogate", blockOf ({ 0xfe, 0xff, 0xdd, 0x1e }), "\xef\xbf\xbd" },
        { "odd last byte dropped", blockOf ({ 0xff, 0xfe, 'a', 0, 'b' }), "a" },
        { "UTF-8 with mark", blockOf ({ 0xef, 0xbb, 0xbf, 'x', 'y' }), "xy" },
        { "UTF-8 without mark", blockOf ({ '[', ']' }), "[]" },
        { "mark alone", blockOf ({ 0xff, 0xfe }), "" },
        { "empty", {}, "" },
    };

    for (const auto& row : cases)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (kit::JSONTextCodec::decodeToUTF8 (row.bytes.getData(), row.bytes.getSize()), row.expected);
    }
}

TEST (JSONTextCodec, RefusesDocumentsNestedBeyondTheLimit)
{
    const auto nested = [] (int depth)
    { return std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']'); };
    const auto parse = [] (const std::string& text) { return kit::JSONTextCodec::parse (text.data(), text.size()); };

    // Exactly maxNestingDepth levels still parse, and one more level gives null.
    EXPECT_TRUE (parse (nested (kit::JSONTextCodec::maxNestingDepth)).is_array());
    EXPECT_TRUE (parse (nested (kit::JSONTextCodec::maxNestingDepth + 1)).is_null());
    // A very deep run of unclosed brackets is also refused, giving null.
    EXPECT_TRUE (parse (std::string (100000, '[')).is_null());
    EXPECT_TRUE (parse (R"(["[[[[[[[[", {"k": "\"{{{{"}])").is_array()) << "brackets inside strings do not count";
}

TEST (JSONTextCodec, ParseErrorsGiveANullDocument)
{
    // The last text is built with an explicit length of 7 so its raw NUL inside the string is
    // kept; a NUL, NaN, an overflowing 1e400, a missing colon, a cut-off array and empty text each
    // give null.
    const std::vector<std::string> texts { "", "[1,", "1e400", "{\"a\" 1}", "[NaN]", std::string ("[\"a\0b\"]", 7) };
    for (const auto& text : texts)
    {
        SCOPED_TRACE (text);
        EXPECT_TRUE (kit::JSONTextCodec::parse (text.data(), text.size()).is_null());
    }
}
} // namespace
