#include <gtest/gtest.h>

namespace
{
TEST (Vst3Editor, OpensAndClosesWhileProcessing)
{
    GTEST_SKIP() << "the effect's own editor does not exist yet (createEditor returns JUCE's generic "
                    "editor as a stand-in); this test opens and closes it while processing once it does";
}
} // namespace
