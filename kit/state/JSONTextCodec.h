#pragma once

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <string>

namespace kit
{
/**
    Turns JSON documents into the bytes of saved states and back: UTF-16 little-endian text out,
    UTF-16 of either byte order or UTF-8 in. Characters above U+FFFF travel as surrogate pairs.
    Reading never throws: bytes that are not a JSON document give a null document.
*/
class JSONTextCodec
{
public:
    /** Documents nested deeper than this are refused, so no later recursive walk over a document
        (copy, comparison, output) can exhaust the stack. */
    static constexpr int maxNestingDepth = 256;

    /** The indentation of the files that people may read: presets and the settings file. */
    static constexpr int fileIndentSpaces = 4;

    /** The document as compact JSON text (no whitespace), or indented by indentSpaces when that
        is not negative. Invalid UTF-8 in a string becomes U+FFFD instead of failing. */
    static std::string toText (const nlohmann::json& document, int indentSpaces = -1);

    /** Appends the text as UTF-16 little-endian, preceded by the byte-order mark FF FE only when
        the destination is empty; no terminator. */
    static void appendAsUTF16 (const std::string& utf8Text, juce::MemoryBlock& destination);

    /** Reads bytes as text: a UTF-16 byte-order mark selects UTF-16 of that order, anything else
        is UTF-8 (a UTF-8 byte-order mark is skipped). Returns UTF-8; broken UTF-16 sequences
        (lone surrogates, an odd last byte) become U+FFFD or are dropped. */
    static std::string decodeToUTF8 (const void* data, size_t numBytes);

    /** Decodes and parses the bytes; a parse error or too deep a nesting gives a null document. */
    static nlohmann::json parse (const void* data, size_t numBytes);

private:
    static bool isNestedTooDeeply (const std::string& jsonText) noexcept;
};
} // namespace kit
