#pragma once

/*
    The VST (version 2) declarations that JUCE's VST hosting includes: Debian's fst (fst-dev,
    GPL-3+), with what JUCE relies on where fst differs.

    fst ends VstSpeakerArrangement and VstEvents with flexible arrays, but JUCE sizes its own
    allocations of them on fixed lengths:
    - a speaker arrangement is allocated as sizeof (VstSpeakerArrangement) plus room for every
      speaker beyond the eighth, so the type itself must hold eight speakers; with fst's
      flexible array JUCE wrote the speakers of every arrangement it built past the end of its
      allocation;
    - the event list reserves 20 bytes ahead of its event pointers and declares the array as two
      pointers that it indexes past.
    Both types are declared again here with fst's member names, types and offsets and fixed
    array lengths.

    fst has not identified the opcode by which a plug-in tells its host that its latency
    (AEffect::initialDelay) changed, and gives JUCE's name for it a made-up value, so JUCE never
    heard a latency change. fst's own notes suspect opcode 13, and Debian's LSP plug-ins send 13
    right after they change initialDelay; JUCE answers it by reading initialDelay again, which
    is harmless whatever else a plug-in might mean by it.

    JUCE includes this header inside its namespace Vst2, so it includes no header but fst's.
*/

// fst names AEffect after the original only with this set (its own aeffect.h does the same).
#ifndef FST2VST
#define FST2VST 1
#endif

#define VstEvents FstFlexibleVstEvents
#define VstSpeakerArrangement FstFlexibleVstSpeakerArrangement
#define audioMasterIOChanged fstUnidentifiedAudioMasterIOChanged

// fst reminds its own developers of open questions with #warning lines, and marks the values it
// has not identified (many of which JUCE names) as deprecated, both only when it sees GCC or
// Clang; hiding the compiler from it leaves out both, and nothing else in fst depends on it.
#pragma push_macro("__GNUC__")
#pragma push_macro("__clang__")
#undef __GNUC__
#undef __clang__
#include <pluginterfaces/fst/fst.h>
#pragma pop_macro("__clang__")
#pragma pop_macro("__GNUC__")

#undef audioMasterIOChanged
#undef VstSpeakerArrangement
#undef VstEvents

enum
{
    audioMasterIOChanged = 13
};

/** fst's speaker arrangement with room for the eight speakers that JUCE allocates in every
    arrangement. */
struct VstSpeakerArrangement
{
    int type;
    int numChannels;
    VstSpeakerProperties speakers[8];
};

/** fst's event list with the two event pointers that JUCE's event list indexes past. */
struct VstEvents
{
    int numEvents;
    t_fstPtrInt _pad;
    VstEvent* events[2];
};

// The members stay where fst has them; only the lengths that JUCE sizes its allocations on are new.
#define KELVANE_SAME_OFFSET(type, fstType, member)                                                                     \
    (__builtin_offsetof(type, member) == __builtin_offsetof(fstType, member))

static_assert (KELVANE_SAME_OFFSET (VstSpeakerArrangement, FstFlexibleVstSpeakerArrangement, type) &&
                   KELVANE_SAME_OFFSET (VstSpeakerArrangement, FstFlexibleVstSpeakerArrangement, numChannels) &&
                   KELVANE_SAME_OFFSET (VstSpeakerArrangement, FstFlexibleVstSpeakerArrangement, speakers),
               "the speaker arrangement keeps fst's member offsets");
static_assert (sizeof (VstSpeakerArrangement) ==
                   __builtin_offsetof(VstSpeakerArrangement, speakers) + 8 * sizeof (VstSpeakerProperties),
               "JUCE allocates sizeof (VstSpeakerArrangement) for up to eight speakers");

static_assert (KELVANE_SAME_OFFSET (VstEvents, FstFlexibleVstEvents, numEvents) &&
                   KELVANE_SAME_OFFSET (VstEvents, FstFlexibleVstEvents, _pad) &&
                   KELVANE_SAME_OFFSET (VstEvents, FstFlexibleVstEvents, events),
               "the event list keeps fst's member offsets");
static_assert (__builtin_offsetof(VstEvents, events) <= 20,
               "JUCE's event list reserves 20 bytes ahead of the event pointers");

#undef KELVANE_SAME_OFFSET
