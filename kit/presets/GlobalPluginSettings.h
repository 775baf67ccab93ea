#pragma once

#include <juce_events/juce_events.h>
#include <nlohmann/json.hpp>

#include <map>
#include <mutex>
#include <string>

namespace kit::presets
{
/**
    Settings shared by every instance of a plug-in in the process (and, through their file, by
    every process): a JSON object in a file under the user's application-data folder.

    Usually held through juce::SharedResourcePointer, so the first user creates the object and the
    last one destroys it. A setting exists once someone registers it with its default; its value is
    the file's value when the file holds one of the default's JSON type, and the default otherwise.
    Reading never changes the file: a file that is not a JSON object, a missing key or a value of
    another type all read as absent. setProperty() writes the file; the file is checked for changes
    made by others every few seconds.

    Any thread may get and set settings (a lock guards them). Listeners are called on the thread
    that made the change: the setting thread, or the message thread for changes found on disk;
    a listener is never called after removeListener() has returned on another thread.
*/
class GlobalPluginSettings : private juce::Timer
{
public:
    using SettingID = std::string;
    using SettingProperty = std::pair<SettingID, nlohmann::json>;

    /** Told when a setting's value changes. */
    struct Listener
    {
        virtual ~Listener() = default;
        virtual void globalSettingChanged (const SettingID& settingID) = 0;
    };

    static constexpr int defaultFileCheckIntervalSeconds = 5;

    GlobalPluginSettings();
    ~GlobalPluginSettings() override;

    /** Reads the file at this path relative to the application-data folder and starts watching
        it. Only the first call does anything. Message thread. */
    void initialise (const juce::String& settingsFileRelativePath,
                     int fileCheckIntervalSeconds = defaultFileCheckIntervalSeconds);

    juce::File getSettingsFile() const;

    /** Registers settings with their defaults; a setting registered before keeps its default. */
    void addProperties (std::initializer_list<SettingProperty> properties);

    /** The setting's value, or null for a setting nobody registered. */
    nlohmann::json getProperty (const SettingID& settingID) const;

    /** Sets a registered setting to a value of its default's type and writes the file; false
        (and nothing changed) otherwise. */
    bool setProperty (const SettingID& settingID, const nlohmann::json& value);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Re-reads the file when its text changed and tells listeners about the settings that
        changed; the timer calls this. Message thread. */
    void checkSettingsFile();

private:
    void timerCallback() override;
    nlohmann::json readValue (const SettingID& settingID) const; // caller holds settingsLock
    bool writeFile();                                            // caller holds settingsLock
    void notify (const std::vector<SettingID>& changedSettings);

    mutable std::mutex settingsLock;
    juce::File settingsFile;                                // guarded by settingsLock
    std::map<SettingID, nlohmann::json> defaults;           // guarded by settingsLock
    nlohmann::json fileSettings = nlohmann::json::object(); // guarded by settingsLock
    juce::String lastFileText;                              // guarded by settingsLock
    bool initialised = false;                               // guarded by settingsLock

    juce::ListenerList<Listener, juce::Array<Listener*, juce::CriticalSection>> listeners;

    JUCE_DECLARE_NON_COPYABLE (GlobalPluginSettings)
};
} // namespace kit::presets
