/*
 * Helpers for the scanner tests. Fixture files come from paths fixed at build time by the
 * KELVANE_* macros. linkBuiltBundle places the built plug-in module in a new bundle under another
 * name. Child processes named Sifteron are found by reading /proc. The scanner's log file is split
 * into records, from which scanner starts are counted.
 */
#include "scanner/ScannerTestSupport.h"

#include "source/protocol/PropertiesOptions.h"
#include "support/BuiltPlugin.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace kelvane::test
{
juce::File sifteronExecutable()
{
    return juce::File (KELVANE_SIFTERON_EXECUTABLE);
}

juce::File crashingBundle()
{
    return juce::File (KELVANE_CRASHING_BUNDLE);
}

juce::File crashingOnFourThreadsBundle()
{
    return juce::File (KELVANE_CRASHING_ON_FOUR_THREADS_BUNDLE);
}

juce::File crashingWhileLoaderLockedBundle()
{
    return juce::File (KELVANE_CRASHING_WHILE_LOADER_LOCKED_BUNDLE);
}

juce::File hangingBundle()
{
    return juce::File (KELVANE_HANGING_BUNDLE);
}

juce::File notAPluginBundle()
{
    return juce::File (KELVANE_NOT_A_PLUGIN_BUNDLE);
}

juce::File hangingPluginMarker()
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile ("HangingPlugin entered");
}

juce::File slowVst2Folder()
{
    return juce::File (KELVANE_SLOW_VST2_FOLDER);
}

juce::File hangingVst2File()
{
    // The hanging bundle's own module file serves as the hanging VST2 file, so both formats load
    // the same code.
    return hangingBundle().getChildFile ("Contents/x86_64-linux/HangingPlugin.so");
}

juce::File crashingVst2File()
{
    return juce::File (KELVANE_CRASHING_VST2_FILE);
}

juce::File junkWritingVst2File()
{
    return juce::File (KELVANE_JUNK_WRITING_VST2_FILE);
}

juce::File unframedJunkWritingVst2File()
{
    return juce::File (KELVANE_UNFRAMED_JUNK_WRITING_VST2_FILE);
}

juce::File exitingVst2File()
{
    return juce::File (KELVANE_EXITING_VST2_FILE);
}

juce::File scannerLogFile()
{
    // The log's location comes from the same properties options helper, with the name "Sifteron"
    // and a .log suffix.
    return velmora::createPropertiesOptions ("Sifteron", ".log").getDefaultFile();
}

juce::File linkBuiltBundle (const juce::File& folder, const juce::String& name)
{
    const auto builtModule = builtVst3Bundle().getChildFile ("Contents/x86_64-linux/Kelvane.so");
    const auto bundle = folder.getChildFile (name + ".vst3");
    const auto moduleFolder = bundle.getChildFile ("Contents/x86_64-linux");

    // A failure is reported through EXPECT, and the bundle is still returned, so the test goes on
    // and fails where it uses the bundle.
    EXPECT_TRUE (moduleFolder.createDirectory());
    // This creates a link named name.so that points to the built module. The second argument
    // replaces a link that is already there, so a folder can be reused.
    EXPECT_TRUE (builtModule.createSymbolicLink (moduleFolder.getChildFile (name + ".so"), true));
    return bundle;
}

std::vector<pid_t> sifteronChildren (pid_t parentToMatch)
{
    std::vector<pid_t> children;

    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
    {
        // Entries in /proc that are not numbers read as 0 and are skipped.
        const auto pid = entry.getFile().getFileName().getIntValue();
        if (pid <= 0)
            continue;

        // "pid (name) state parent ..."; the name may hold blanks and parentheses.
        std::ifstream statFile ("/proc/" + std::to_string (pid) + "/stat");
        std::string stat;
        std::getline (statFile, stat);
        const auto nameStart = stat.find ('(');
        const auto nameEnd = stat.rfind (')');
        // A process that exits after the listing leaves the stat text empty, so no parentheses are
        // found and it is skipped.
        if (nameStart == std::string::npos || nameEnd == std::string::npos)
            continue;

        // The name is taken up to the last ')', because the name itself may contain ')'. From "123
        // (Sifteron) S 45 …", the remaining text gives state "S" and parent 45.
        std::istringstream rest (stat.substr (nameEnd + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;

        if (parent == parentToMatch && stat.substr (nameStart + 1, nameEnd - nameStart - 1) == "Sifteron")
            children.push_back (pid);
    }

    return children;
}

std::vector<LogRecord> readScannerLog()
{
    // Built once and reused across calls. The groups capture the level word, thread number, source
    // file, line number and message, in that order.
    static const std::regex messageStart (
        R"(^\[\d{4}-\d{2}-\d{2}_\d{2}:\d{2}:\d{2} \d{3}\] \[(\w+)\] \[thread (\d+)\] \[(.+):(\d+)\] (.*)$)");

    std::vector<LogRecord> records;
    std::ifstream file (scannerLogFile().getFullPathName().toStdString());

    // A line without the header continues the previous record and is added to its message after a
    // newline. Text before the first header fails the test.
    for (std::string line; std::getline (file, line);)
    {
        std::smatch match;
        if (std::regex_match (line, match, messageStart))
            records.push_back ({ match[1], match[2], match[3], std::stoi (match[4]), match[5] });
        else if (records.empty())
            ADD_FAILURE() << "log text outside any message: " << line;
        else
            records.back().message += "\n" + line;
    }

    return records;
}

int countScannerStarts (const std::vector<LogRecord>& log)
{
    // Only messages that are exactly "Created" count. A continuation line added to such a record
    // would stop it from matching.
    return (int) std::count_if (log.begin(), log.end(),
                                [] (const LogRecord& record) { return record.message == "Created"; });
}
} // namespace kelvane::test
