#pragma once

#include "source/editor/lnf/VersionLabelLNF.h"

namespace velmora
{
/** The strip along the bottom of the window, with the plug-in's version at its left end. */
class FootbarComponent : public juce::Component
{
public:
    FootbarComponent();
    ~FootbarComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The version label, for tests and the window's layout checks. */
    const juce::Label& getVersionLabel() const noexcept { return versionLabel; }

private:
    lnf::VersionLabelLNF versionLabelLNF;
    juce::Label versionLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FootbarComponent)
};
} // namespace velmora
