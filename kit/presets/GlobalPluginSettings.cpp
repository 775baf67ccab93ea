/*
 * Keeps registered defaults and the values parsed from a JSON settings file under one mutex. Each
 * setting resolves to the file's value when it has its default's type, and to the default
 * otherwise. initialise() must run first: before it there is no file path, writes are refused and
 * no timer runs. setProperty() writes the whole object back and remembers the written text, so the
 * timer's next check, which compares the file's text with the last known text, does not report
 * this object's own write as an outside change. Listeners are notified after the lock is released.
 */
#include "kit/presets/GlobalPluginSettings.h"

#include "kit/state/JSONTextCodec.h"

namespace kit::presets
{
namespace
{
    bool haveSameType (const nlohmann::json& first, const nlohmann::json& second)
    {
        // Integers and floating-point numbers are one kind: a JSON writer may give either.
        if (first.is_number() && second.is_number())
            return true;
        // Otherwise types must match exactly, so a boolean default rejects 0 or 1 and a string
        // default rejects null.
        return first.type() == second.type();
    }

    /** The file's settings object; anything else reads as no settings at all. */
    nlohmann::json parseSettings (const juce::String& fileText)
    {
        const auto utf8 = fileText.toStdString();
        auto document = JSONTextCodec::parse (utf8.data(), utf8.size());
        // Anything parse returns that is not an object, such as an array, becomes an empty object,
        // so every lookup falls back to its default.
        return document.is_object() ? document : nlohmann::json::object();
    }
} // namespace

GlobalPluginSettings::GlobalPluginSettings() = default;

GlobalPluginSettings::~GlobalPluginSettings()
{
    // The timer is stopped first so that no file check runs while the members are being destroyed.
    stopTimer();
}

void GlobalPluginSettings::initialise (const juce::String& settingsFileRelativePath, int fileCheckIntervalSeconds)
{
    {
        const std::scoped_lock lock (settingsLock);
        // A second call, even with another path or interval, returns here and keeps the first
        // file.
        if (initialised)
            return;

        initialised = true;
        settingsFile = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                           .getChildFile (settingsFileRelativePath);
        lastFileText = settingsFile.loadFileAsString();
        fileSettings = parseSettings (lastFileText);
    }

    // The interval is at least one second, so 0 or a negative value becomes 1000 ms; the timer is
    // started after the lock is released.
    startTimer (juce::jmax (1, fileCheckIntervalSeconds) * 1000);
}

juce::File GlobalPluginSettings::getSettingsFile() const
{
    const std::scoped_lock lock (settingsLock);
    return settingsFile;
}

void GlobalPluginSettings::addProperties (std::initializer_list<SettingProperty> properties)
{
    const std::scoped_lock lock (settingsLock);
    // emplace never replaces, so the first default registered for a setting wins.
    for (const auto& [settingID, defaultValue] : properties)
        defaults.emplace (settingID, defaultValue);
}

nlohmann::json GlobalPluginSettings::getProperty (const SettingID& settingID) const
{
    const std::scoped_lock lock (settingsLock);
    return readValue (settingID);
}

nlohmann::json GlobalPluginSettings::readValue (const SettingID& settingID) const
{
    const auto defaultValue = defaults.find (settingID);
    // An unregistered setting reads as null even when the file holds a value for it.
    if (defaultValue == defaults.end())
        return nullptr;

    const auto fileValue = fileSettings.find (settingID);
    // With a default of 5, a file value of 2.5 is returned, while a file value of "5" gives the
    // default 5.
    if (fileValue != fileSettings.end() && haveSameType (*fileValue, defaultValue->second))
        return *fileValue;

    return defaultValue->second;
}

bool GlobalPluginSettings::setProperty (const SettingID& settingID, const nlohmann::json& value)
{
    {
        const std::scoped_lock lock (settingsLock);
        const auto defaultValue = defaults.find (settingID);
        if (defaultValue == defaults.end() || ! haveSameType (value, defaultValue->second))
            return false;

        // Setting the value it already has writes nothing and notifies no one, but still succeeds.
        if (readValue (settingID) == value)
            return true;

        // The value takes effect in memory whether or not the file write succeeds.
        fileSettings[settingID] = value;
        writeFile();
    }

    // Listeners are called outside the lock, so one may call getProperty or setProperty without
    // locking the non-recursive mutex twice.
    notify ({ settingID });
    return true;
}

bool GlobalPluginSettings::writeFile()
{
    // Before initialise() there is no file path, so nothing is written.
    if (! initialised)
        return false;

    const auto text =
        juce::String::fromUTF8 (JSONTextCodec::toText (fileSettings, JSONTextCodec::fileIndentSpaces).c_str());
    // createDirectory also succeeds when the folder already exists; the text is written with "\n"
    // line endings and no byte-order mark.
    if (! settingsFile.getParentDirectory().createDirectory() ||
        ! settingsFile.replaceWithText (text, false, false, "\n"))
        return false;

    // Remembering the written text stops the next check from treating this write as an outside
    // change.
    lastFileText = text;
    return true;
}

void GlobalPluginSettings::addListener (Listener* listener)
{
    listeners.add (listener);
}

void GlobalPluginSettings::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void GlobalPluginSettings::checkSettingsFile()
{
    std::vector<SettingID> changedSettings;
    {
        const std::scoped_lock lock (settingsLock);
        if (! initialised)
            return;

        const auto fileText = settingsFile.loadFileAsString();
        // Unchanged text, including a file last written by this object, ends the check here
        // without parsing.
        if (fileText == lastFileText)
            return;

        std::map<SettingID, nlohmann::json> valuesBefore;
        // Every registered setting's resolved value is kept from before the parse, so only a
        // change in the resolved value is reported. A file value that goes from one wrong type to
        // another changes nothing.
        for (const auto& entry : defaults)
            valuesBefore[entry.first] = readValue (entry.first);

        lastFileText = fileText;
        fileSettings = parseSettings (fileText);

        for (const auto& [settingID, valueBefore] : valuesBefore)
            if (readValue (settingID) != valueBefore)
                changedSettings.push_back (settingID);
    }

    // Listeners are called after the lock is released, one call per changed setting.
    notify (changedSettings);
}

void GlobalPluginSettings::timerCallback()
{
    checkSettingsFile();
}

void GlobalPluginSettings::notify (const std::vector<SettingID>& changedSettings)
{
    for (const auto& settingID : changedSettings)
        listeners.call ([&settingID] (Listener& listener) { listener.globalSettingChanged (settingID); });
}
} // namespace kit::presets
