/*
 * Converts presets between the in-memory object and the JSON document of preset files. On reading,
 * it checks that the document names this plug-in and carries a name, vendor, version and state
 * object. fromFile reads the bytes, fromBytes parses them and fromJSON validates them; toJSON and
 * toFileBytes go the other way, the latter writing UTF-16 text. The preset's file and the
 * preset_file text it records are set together through setFile().
 */
#include "kit/presets/Preset.h"

#include "kit/state/JSONTextCodec.h"

namespace kit::presets
{
namespace
{
    /** A member's text when it is a JSON string; nothing otherwise (missing or another type). */
    std::optional<juce::String> readText (const nlohmann::json& object, const char* key)
    {
        const auto member = object.find (key);
        if (member == object.end() || ! member->is_string())
            return std::nullopt;

        // The string holds UTF-8, so it is decoded with its byte length.
        const auto& utf8 = member->get_ref<const std::string&>();
        return juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    }
} // namespace

Preset::Preset (juce::String presetName, juce::String presetVendor, nlohmann::json presetState,
                juce::String presetCategory, juce::File presetFile)
    : name (std::move (presetName))
    , vendor (std::move (presetVendor))
    , category (std::move (presetCategory))
    , version (JucePlugin_VersionString)
    , state (std::move (presetState))
{
    // Going through setFile makes presetFileText the file's full path.
    setFile (presetFile);
}

PresetReadResult Preset::fromJSON (const nlohmann::json& json, const juce::File& sourceFile)
{
    static const nlohmann::json emptyObject = nlohmann::json::object();
    // A document that is not an object reads as an empty object, so it fails the name check like
    // any document with no name.
    const auto& object = json.is_object() ? json : emptyObject;

    const auto presetName = readText (object, "name");
    const auto presetVendor = readText (object, "vendor");
    // A missing, non-string or empty name or vendor is refused; because the checks run in this
    // order, a document missing everything reports the name and vendor error.
    if (presetName.value_or ("").isEmpty() || presetVendor.value_or ("").isEmpty())
        return { std::nullopt, missingNameOrVendorError };

    // A missing or non-string plugin member gives nullopt, which never equals the name, so it
    // counts as another plug-in.
    if (readText (object, "plugin") != juce::String (JucePlugin_Name))
        return { std::nullopt, differentPluginError };

    const auto presetVersion = readText (object, "version");
    if (presetVersion.value_or ("").isEmpty())
        return { std::nullopt, invalidVersionError };

    const auto presetState = object.find ("preset_state");
    if (presetState == object.end() || ! presetState->is_object())
        return { std::nullopt, invalidStateError };

    Preset preset;
    preset.name = *presetName;
    preset.vendor = *presetVendor;
    // The category is optional and defaults to empty.
    preset.category = readText (object, "category").value_or ("");
    preset.version = *presetVersion;
    preset.state = *presetState;
    preset.file = sourceFile;
    // preset_file keeps the text stored in the document, separate from sourceFile; toJSON writes
    // it back only when the file is empty.
    preset.presetFileText = readText (object, "preset_file").value_or ("");
    return { std::move (preset), {} };
}

PresetReadResult Preset::fromBytes (const void* data, size_t numBytes, const juce::File& sourceFile)
{
    return fromJSON (JSONTextCodec::parse (data, numBytes), sourceFile);
}

PresetReadResult Preset::fromFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return fromBytes (bytes.getData(), bytes.getSize(), file);
}

void Preset::setFile (const juce::File& newFile)
{
    file = newFile;
    presetFileText = newFile.getFullPathName();
}

nlohmann::json Preset::toJSON() const
{
    // nlohmann's objects keep their keys sorted, which gives the file its alphabetical order.
    return {
        { "category", category.toStdString() },
        { "name", name.toStdString() },
        { "plugin", JucePlugin_Name },
        { "preset_file", (file == juce::File() ? presetFileText : file.getFullPathName()).toStdString() },
        { "preset_state", state },
        { "vendor", vendor.toStdString() },
        { "version", version.toStdString() },
    };
}

juce::MemoryBlock Preset::toFileBytes() const
{
    juce::MemoryBlock bytes;
    JSONTextCodec::appendAsUTF16 (JSONTextCodec::toText (toJSON(), JSONTextCodec::fileIndentSpaces), bytes);
    return bytes;
}

bool Preset::operator== (const Preset& other) const
{
    // File and recorded path are left out, so the same preset read from two places compares equal.
    return name == other.name && vendor == other.vendor && category == other.category && version == other.version &&
           state == other.state;
}

bool Preset::operator!= (const Preset& other) const
{
    return ! operator== (other);
}
} // namespace kit::presets
