/*
 * Builds the options that each of the effect's properties files is opened with, from the caller's
 * application name and suffix; the folder, storage format, save delay and locking are fixed here.
 */
#include "source/engine/PropertiesOptions.h"

namespace velmora
{
juce::PropertiesFile::Options createPropertiesOptions (const juce::String& applicationName,
                                                       const juce::String& filenameSuffix)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = filenameSuffix;
    options.folderName = "Velmora/Kelvane";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    options.processLock = nullptr;

   #if JUCE_LINUX || JUCE_BSD
    // A full path replaces the relative folder name set above.
    options.folderName = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                             .getChildFile ("Velmora/Kelvane")
                             .getFullPathName();
   #endif
    return options;
}
} // namespace velmora
