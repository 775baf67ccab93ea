#include "source/protocol/PropertiesOptions.h"

namespace velmora
{
namespace
{
    constexpr auto vendorAndProductFolder = "Velmora/Kelvane";

    juce::String folderForPlatform()
    {
#if JUCE_LINUX || JUCE_BSD
        // JUCE puts a relative folder directly under the home folder on Linux; an absolute one
        // keeps these files in the application-data folder, beside the effect's other settings.
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile (vendorAndProductFolder)
            .getFullPathName();
#else
        return vendorAndProductFolder;
#endif
    }
} // namespace

juce::PropertiesFile::Options createPropertiesOptions (const juce::String& applicationName,
                                                       const juce::String& filenameSuffix)
{
    juce::PropertiesFile::Options options;
    options.applicationName = applicationName;
    options.filenameSuffix = filenameSuffix;
    options.folderName = folderForPlatform();
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    options.millisecondsBeforeSaving = 3000;
    options.processLock = nullptr;
    return options;
}
} // namespace velmora
