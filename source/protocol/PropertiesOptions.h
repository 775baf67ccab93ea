#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace velmora
{
/**
    The properties-file options shared by every application-data file of the effect and of its
    scanner program, so that they all live together in the "Velmora/Kelvane" folder of the user's
    application-data folder.

    The file is named applicationName with filenameSuffix (for example "Kelvane" and ".props"
    give Kelvane.props, "Sifteron" and ".log" give Sifteron.log); getDefaultFile() of the result
    names it.
*/
juce::PropertiesFile::Options createPropertiesOptions (const juce::String& applicationName,
                                                       const juce::String& filenameSuffix);
} // namespace velmora
