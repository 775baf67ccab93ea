/*
 * Converts between JSON documents and the bytes of saved states. Writing dumps the document to
 * UTF-8 text, then re-encodes each code point as little-endian UTF-16 behind an FF FE mark.
 * Reading chooses the byte order from a leading mark, turns UTF-16 into UTF-8, and gives the text
 * to the non-throwing nlohmann parser only after a scan has ruled out deep nesting. Malformed
 * sequences in either direction become U+FFFD rather than failing the whole conversion.
 */
#include "kit/state/JSONTextCodec.h"

namespace kit
{
namespace
{
    // U+FFFD stands in for every sequence that cannot be decoded, in both directions.
    constexpr juce::juce_wchar replacementCharacter = 0xfffd;

    // A high unit (D800 to DBFF) followed by a low unit (DC00 to DFFF) together carry one code
    // point above U+FFFF.
    bool isHighSurrogate (juce::uint32 unit) noexcept
    {
        return unit >= 0xd800 && unit <= 0xdbff;
    }
    bool isLowSurrogate (juce::uint32 unit) noexcept
    {
        return unit >= 0xdc00 && unit <= 0xdfff;
    }

    // Chooses 1 to 4 bytes by size; for example, U+00E9 is below 0x800, so it gives 0xc0 | (0xe9
    // >> 6) = C3 and then 0x80 | (0xe9 & 0x3f) = A9.
    void appendUTF8 (std::string& text, juce::uint32 codePoint)
    {
        if (codePoint < 0x80)
        {
            text += (char) codePoint;
        }
        else if (codePoint < 0x800)
        {
            text += (char) (0xc0 | (codePoint >> 6));
            text += (char) (0x80 | (codePoint & 0x3f));
        }
        else if (codePoint < 0x10000)
        {
            text += (char) (0xe0 | (codePoint >> 12));
            text += (char) (0x80 | ((codePoint >> 6) & 0x3f));
            text += (char) (0x80 | (codePoint & 0x3f));
        }
        else
        {
            text += (char) (0xf0 | (codePoint >> 18));
            text += (char) (0x80 | ((codePoint >> 12) & 0x3f));
            text += (char) (0x80 | ((codePoint >> 6) & 0x3f));
            text += (char) (0x80 | (codePoint & 0x3f));
        }
    }

    void appendUnitLittleEndian (juce::MemoryBlock& destination, juce::uint32 unit)
    {
        // Low byte first; callers pass units of at most 0xFFFF, so the shift keeps the whole high
        // byte.
        const char bytes[] { (char) (unit & 0xff), (char) (unit >> 8) };
        destination.append (bytes, sizeof (bytes));
    }

    void appendCodePointAsUTF16 (juce::MemoryBlock& destination, juce::uint32 codePoint)
    {
        if (codePoint < 0x10000)
        {
            appendUnitLittleEndian (destination, codePoint);
            return;
        }

        // For example, U+1F600 gives offset 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and
        // the low unit is 0xDC00 + 0x200 = 0xDE00.
        const auto offset = codePoint - 0x10000;
        appendUnitLittleEndian (destination, 0xd800 + (offset >> 10));
        appendUnitLittleEndian (destination, 0xdc00 + (offset & 0x3ff));
    }

    /** Reads one UTF-8 sequence at position (advancing it); malformed ones read as U+FFFD. */
    juce::uint32 readUTF8CodePoint (const std::string& text, size_t& position)
    {
        const auto lead = (juce::uint8) text[position++];
        if (lead < 0x80)
            return lead;

        // F0 to F4 take three continuation bytes, E0 to EF take two and C0 to DF take one; 80 to
        // BF is a stray continuation byte, and F5 to FF never start a valid sequence.
        const int numContinuations = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
        if (numContinuations < 0 || lead > 0xf4)
            return replacementCharacter;

        // The mask 0x3f >> n keeps the lead's payload bits: 0x1f for two bytes, 0x0f for three,
        // 0x07 for four.
        juce::uint32 codePoint = lead & (0x3fu >> numContinuations);
        for (int i = 0; i < numContinuations; ++i)
        {
            // The offending byte is not consumed, so the next call reads it as a new lead and no
            // text after it is lost.
            if (position >= text.size() || ((juce::uint8) text[position] & 0xc0) != 0x80)
                return replacementCharacter;
            codePoint = (codePoint << 6) | ((juce::uint8) text[position++] & 0x3f);
        }

        // Rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF, and
        // encoded surrogates.
        const juce::uint32 smallestForLength[] { 0, 0x80, 0x800, 0x10000 };
        const auto isValid = codePoint >= smallestForLength[numContinuations] && codePoint <= 0x10ffff &&
                             ! isHighSurrogate (codePoint) && ! isLowSurrogate (codePoint);
        return isValid ? codePoint : replacementCharacter;
    }

    std::string decodeUTF16 (const juce::uint8* bytes, size_t numBytes, bool littleEndian)
    {
        const auto unitAt = [bytes, littleEndian] (size_t index) -> juce::uint32
        {
            const auto first = bytes[index * 2];
            const auto second = bytes[index * 2 + 1];
            return littleEndian ? (juce::uint32) (first | (second << 8)) : (juce::uint32) ((first << 8) | second);
        };

        // Integer division drops an odd trailing byte, so unitAt never reads past the buffer.
        const auto numUnits = numBytes / 2;
        std::string text;
        text.reserve (numUnits);

        for (size_t i = 0; i < numUnits; ++i)
        {
            const auto unit = unitAt (i);

            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and ++i
            // consumes the low unit; a surrogate without its partner falls to the next branch.
            if (isHighSurrogate (unit) && i + 1 < numUnits && isLowSurrogate (unitAt (i + 1)))
                appendUTF8 (text, 0x10000 + ((unit - 0xd800) << 10) + (unitAt (++i) - 0xdc00));
            else if (isHighSurrogate (unit) || isLowSurrogate (unit))
                appendUTF8 (text, replacementCharacter);
            else
                appendUTF8 (text, unit);
        }

        return text;
    }
} // namespace

std::string JSONTextCodec::toText (const nlohmann::json& document, int indentSpaces)
{
    return document.dump (indentSpaces, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JSONTextCodec::appendAsUTF16 (const std::string& utf8Text, juce::MemoryBlock& destination)
{
    // The mark is written only into an empty block, so text appended in several calls carries a
    // single mark.
    if (destination.isEmpty())
        destination.append ("\xff\xfe", 2);

    // Each read advances position by at least one byte, so the loop always ends.
    for (size_t position = 0; position < utf8Text.size();)
        appendCodePointAsUTF16 (destination, readUTF8CodePoint (utf8Text, position));
}

std::string JSONTextCodec::decodeToUTF8 (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    const auto* bytes = static_cast<const juce::uint8*> (data);

    if (numBytes >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe)
        return decodeUTF16 (bytes + 2, numBytes - 2, true);
    if (numBytes >= 2 && bytes[0] == 0xfe && bytes[1] == 0xff)
        return decodeUTF16 (bytes + 2, numBytes - 2, false);
    if (numBytes >= 3 && bytes[0] == 0xef && bytes[1] == 0xbb && bytes[2] == 0xbf)
        return { reinterpret_cast<const char*> (bytes + 3), numBytes - 3 };

    // Without a mark the bytes are taken as UTF-8 unchecked and reach the parser as they are.
    return { reinterpret_cast<const char*> (bytes), numBytes };
}

nlohmann::json JSONTextCodec::parse (const void* data, size_t numBytes)
{
    const auto text = decodeToUTF8 (data, numBytes);
    // Checked before parsing, so the recursive parser itself never meets a document deeper than
    // maxNestingDepth.
    if (isNestedTooDeeply (text))
        return nullptr;

    try
    {
        // With exceptions disabled, a syntax error gives a discarded value; the catch covers any
        // other library exception.
        auto document = nlohmann::json::parse (text, nullptr, false);
        if (document.is_discarded())
            return nullptr;
        return document;
    }
    catch (const nlohmann::json::exception&)
    {
        return nullptr;
    }
}

bool JSONTextCodec::isNestedTooDeeply (const std::string& jsonText) noexcept
{
    int depth = 0;
    bool insideString = false;
    bool escaped = false;

    for (const auto character : jsonText)
    {
        // Brackets inside strings are not counted, and a backslash escapes the next character, so
        // \" does not end the string.
        if (insideString)
        {
            if (escaped)
                escaped = false;
            else if (character == '\\')
                escaped = true;
            else if (character == '"')
                insideString = false;
        }
        else if (character == '"')
        {
            insideString = true;
        }
        else if (character == '[' || character == '{')
        {
            // Only openers are checked; for example, 257 nested [ return true at the 257th, before
            // any closer is seen.
            if (++depth > maxNestingDepth)
                return true;
        }
        else if (character == ']' || character == '}')
        {
            --depth;
        }
    }

    return false;
}
} // namespace kit
