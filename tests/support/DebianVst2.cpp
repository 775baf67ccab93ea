#include "support/DebianVst2.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace kelvane::test
{
namespace
{
    /** Debian's LSP plug-ins pull in libpixman (through cairo), whose constructor allocates
        tables that only pixman's own globals point to. JUCE unloads a plug-in's module with its
        last instance, which unmaps pixman too: LeakSanitizer then counts those tables as leaked,
        and every new load allocates them again. Holding pixman for the whole test process keeps
        them in one reachable copy, as in a host that uses cairo itself. */
    void keepPixmanLoaded()
    {
        [[maybe_unused]] static void* const pixman = ::dlopen ("libpixman-1.so.0", RTLD_NOW | RTLD_NODELETE);
    }
} // namespace

void skipUnlessInstalled (std::initializer_list<DebianVst2> plugins)
{
    for (const auto& plugin : plugins)
        if (! plugin.file().existsAsFile())
            GTEST_SKIP() << plugin.path << " is absent: install the Debian package " << plugin.package
                         << " (scripts/setup.sh does)";
}

juce::PluginDescription describeVst2InProcess (const DebianVst2& plugin)
{
    keepPixmanLoaded();
    juce::VSTPluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    {
        const ScopedJuceAssertionsExpected creatingADpfPlugin { dpfLeavesTheObjectPointerEmpty };
        format.findAllTypesForFile (found, plugin.path);
    }

    if (found.size() != 1)
    {
        ADD_FAILURE() << "expected one description in " << plugin.path << ", found " << found.size();
        return {};
    }
    return *found.getUnchecked (0);
}

std::unique_ptr<juce::AudioPluginInstance> createVst2InProcess (const DebianVst2& plugin, double sampleRate,
                                                                int blockSize)
{
    const auto description = describeVst2InProcess (plugin);
    juce::VSTPluginFormat format;
    juce::String error;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    {
        const ScopedJuceAssertionsExpected creatingADpfPlugin { dpfLeavesTheObjectPointerEmpty };
        instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);
    }
    if (instance == nullptr)
        ADD_FAILURE() << "could not load " << plugin.path << ": " << error;
    return instance;
}
} // namespace kelvane::test
