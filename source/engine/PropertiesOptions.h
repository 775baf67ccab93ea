#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace velmora
{
/**
    The options of every properties file the effect keeps (the known-plug-in list) and the
    place of the scanner's log: a file named applicationName + filenameSuffix in the folder
    "Velmora/Kelvane" of the user's application-data folder, stored as XML, saved 3 s after a change.

    On Linux JUCE would put that folder directly under the home folder; it is moved into the
    application-data folder so that every file of the effect stays together.
*/
juce::PropertiesFile::Options createPropertiesOptions (const juce::String& applicationName,
                                                       const juce::String& filenameSuffix);
} // namespace velmora
