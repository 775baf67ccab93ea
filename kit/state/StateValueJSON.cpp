/*
 * Converts the three kinds of StateValue to and from JSON. The text and point readers accept any
 * JSON, falling back to empty text or (0, 0), while the flag reader reports false for anything but
 * a boolean.
 */
#include "kit/state/StateValueJSON.h"

#include <limits>

namespace kit
{
namespace
{
    // Unsigned is tested first because is_number_integer also holds for unsigned numbers, and
    // reading a huge one as int64 would wrap; 3000000000 gives 2147483647.
    int toClampedInt (const nlohmann::json& number)
    {
        constexpr auto lowest = std::numeric_limits<int>::lowest();
        constexpr auto highest = std::numeric_limits<int>::max();

        if (number.is_number_unsigned())
            return (int) std::min (number.get<std::uint64_t>(), (std::uint64_t) highest);
        if (number.is_number_integer())
            return (int) juce::jlimit ((std::int64_t) lowest, (std::int64_t) highest, number.get<std::int64_t>());

        // Floating-point numbers are clamped and then truncated toward zero: -2.7 gives -2, and
        // 1e20 gives 2147483647.
        return (int) juce::jlimit ((double) lowest, (double) highest, number.get<double>());
    }
} // namespace

nlohmann::json toStateJSON (const juce::String& text)
{
    return text.toStdString();
}

nlohmann::json toStateJSON (juce::Point<int> point)
{
    return nlohmann::json::array ({ point.x, point.y });
}

nlohmann::json toStateJSON (bool flag)
{
    return flag;
}

bool fromStateJSON (const nlohmann::json& json, juce::String& text)
{
    if (! json.is_string())
    {
        text = {};
        return true;
    }

    const auto& utf8 = json.get_ref<const std::string&>();
    // Decodes the string's bytes as UTF-8 using their explicit length.
    text = juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    return true;
}

bool fromStateJSON (const nlohmann::json& json, juce::Point<int>& point)
{
    // Both elements must be numbers and there must be exactly two: [1, "2"] or [1, 2, 3] gives (0,
    // 0).
    const auto isPair = json.is_array() && json.size() == 2 && json[0].is_number() && json[1].is_number();
    point = isPair ? juce::Point<int> { toClampedInt (json[0]), toClampedInt (json[1]) } : juce::Point<int>();
    return true;
}

bool fromStateJSON (const nlohmann::json& json, bool& flag)
{
    if (! json.is_boolean())
        return false;

    flag = json.get<bool>();
    return true;
}
} // namespace kit
