#pragma once

#include "source/protocol/PropertiesOptions.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelvane::test
{
/** Saves the list where the effect keeps its known plug-ins (its properties file, which an
    instance reads when it is made), as the effect itself writes it. True when it is saved. */
inline bool saveAsTheEffectsKnownPlugins (const juce::KnownPluginList& list)
{
    juce::PropertiesFile file (velmora::createPropertiesOptions ("Kelvane", ".props"));
    file.setValue ("pluginList", list.createXml().get());
    return file.saveIfNeeded();
}
} // namespace kelvane::test
