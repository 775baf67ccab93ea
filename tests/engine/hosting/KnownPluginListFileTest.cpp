/*
 * Tests where the effect keeps its list of known plug-ins and how it reads and writes that list.
 * The list lives in a properties file in the user's application data folder. A missing or
 * unreadable file gives an empty list, a saved list is read back, and a change is written out at
 * once. Each test writes or removes the file before it builds a PluginProcessor.
 */
#include "source/engine/PluginProcessor.h"
#include "source/protocol/PropertiesOptions.h"
#include "support/EffectsKnownPlugins.h"
#include "support/FakePluginFormat.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
juce::File propertiesFile()
{
    // Built from the project's properties options with the name "Kelvane" and the suffix ".props";
    // the first test pins the resulting path.
    return velmora::createPropertiesOptions ("Kelvane", ".props").getDefaultFile();
}

/** Writes the properties file (or removes it for null text) before a processor reads it. */
void writePropertiesFile (const char* text)
{
    // Deleting first means a null text leaves no file at all, which is the "missing" case.
    propertiesFile().deleteFile();
    if (text != nullptr)
    {
        // The folder may not exist yet, and the file cannot be written without it.
        propertiesFile().getParentDirectory().createDirectory();
        propertiesFile().replaceWithText (text);
    }
}

juce::String savedListWithOnePlugin()
{
    juce::KnownPluginList list;
    list.addType (kelvane::test::FakePluginFormat::describe ("remembered"));
    kelvane::test::saveAsTheEffectsKnownPlugins (list);
    // Returns the file's raw text, so that a later test can write back exactly these bytes.
    return propertiesFile().loadFileAsString();
}

TEST (KnownPluginListFile, LivesInTheApplicationDataFolder)
{
    const auto expected = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                              .getChildFile ("Velmora/Kelvane/Kelvane.props");
    EXPECT_EQ (propertiesFile(), expected);
}

TEST (KnownPluginListFile, UnreadableFilesGiveAnEmptyList)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    // The cases are: no file, a file that is not XML, XML without a pluginList value, and a
    // pluginList value whose text is not XML.
    for (const auto& c :
         { Case { "missing", nullptr }, Case { "not XML", "<<< this is not a properties file" },
           Case { "no plugin list",
                  "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"other\" val=\"1\"/></PROPERTIES>" },
           Case { "plugin list not XML",
                  "<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"pluginList\" val=\"&lt;&lt;\"/></PROPERTIES>" } })
    {
        writePropertiesFile (c.text);
        velmora::PluginProcessor processor;
        EXPECT_EQ (processor.pluginManager->knownPluginList.getNumTypes(), 0) << c.name;
    }
}

TEST (KnownPluginListFile, TheListIsReadBackAndEveryChangeRewritesTheFileAtOnce)
{
    // Starts with no file, so the saved text holds only the one plug-in.
    writePropertiesFile (nullptr);
    const auto saved = savedListWithOnePlugin();

    writePropertiesFile (saved.toRawUTF8());
    velmora::PluginProcessor processor;
    auto& list = processor.pluginManager->knownPluginList;
    ASSERT_EQ (list.getNumTypes(), 1);
    EXPECT_EQ (list.getTypes()[0].fileOrIdentifier, "remembered");

    list.addType (kelvane::test::FakePluginFormat::describe ("added"));
    // Waits at most 1000 ms on the message loop for the file to contain the added plug-in.
    EXPECT_TRUE (kelvane::test::runMessageLoopUntil (
        [] { return propertiesFile().loadFileAsString().contains ("added"); }, 1000))
        << "written without waiting for the properties file's save delay";
}
} // namespace
