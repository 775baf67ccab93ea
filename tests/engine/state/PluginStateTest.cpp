/*
 * Tests saving and loading of the plugin state. serialize writes a JSON array of version, a flat
 * name/value list of the non-parameter values and a flat id/value list of the parameters, as
 * UTF-16 little-endian after a byte-order mark. deserialize must accept both UTF-16 byte orders
 * and UTF-8 with or without a mark. It applies each well-formed pair and clamps numbers into
 * range. Loads from other threads are deferred to the message thread. The helpers encode test
 * documents, capture every value in a Snapshot and move a state away from its defaults first, so
 * resets become visible.
 */
#include "source/engine/state/PluginState.h"
#include "kit/state/JSONTextCodec.h"
#include "support/ParameterValues.h"
#include "support/StateProcessor.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <thread>

namespace
{
using kelvane::test::StateProcessor;
// serialize writes into an empty block, so the result starts with the byte-order mark.
juce::MemoryBlock save (const velmora::PluginState& state)
{
    juce::MemoryBlock block;
    state.serialize (block);
    return block;
}

// The byte count is cast to int for deserialize.
void load (velmora::PluginState& state, const juce::MemoryBlock& bytes)
{
    state.deserialize (bytes.getData(), (int) bytes.getSize());
}

// Byte forms of the same JSON text that loading has to accept.
enum class Encoding
{
    utf16LittleEndian,
    utf16BigEndian,
    utf8,
    utf8WithMark
};

/** Encodes with JUCE's own converter, independent of the code under test. */
juce::MemoryBlock encode (const std::string& utf8, Encoding encoding)
{
    juce::MemoryBlock block;
    // The UTF-8 forms copy the text as given; utf8WithMark puts the three-byte UTF-8 mark in
    // front.
    if (encoding == Encoding::utf8 || encoding == Encoding::utf8WithMark)
    {
        if (encoding == Encoding::utf8WithMark)
            block.append ("\xef\xbb\xbf", 3);
        block.append (utf8.data(), utf8.size());
        return block;
    }

    // UTF-16 output starts with mark 0xFEFF, which comes out as FF FE little-endian or FE FF
    // big-endian.
    const auto bigEndian = encoding == Encoding::utf16BigEndian;
    const auto appendUnit = [&block, bigEndian] (juce::uint16 unit)
    {
        // For example, unit 0x005B ('[') becomes 5B 00 little-endian or 00 5B big-endian.
        const juce::uint8 bytes[] { (juce::uint8) (bigEndian ? unit >> 8 : unit & 0xff),
                                    (juce::uint8) (bigEndian ? unit & 0xff : unit >> 8) };
        block.append (bytes, 2);
    };

    appendUnit (0xfeff);
    const auto text = juce::String::fromUTF8 (utf8.data(), (int) utf8.size());
    // toUTF16 yields zero-terminated units, with characters above the basic plane as two surrogate
    // units; the terminator itself is not written.
    for (const auto* unit = text.toUTF16().getAddress(); *unit != 0; ++unit)
        appendUnit ((juce::uint16) *unit);
    return block;
}

/** Every parameter's plain value (choice index, 0/1 for a switch) and the three values. */
struct Snapshot
{
    // Keyed by paramID, so comparisons do not depend on visiting order.
    std::map<std::string, float> parameters;
    juce::Point<int> bounds;
    juce::String hostedState;
    juce::String hostedIdentifier;

    // map::at throws std::out_of_range for an unknown id, so a misspelt id in an expectation fails
    // loudly rather than adding an entry.
    Snapshot with (const std::string& id, float value) const
    {
        auto copy = *this;
        copy.parameters.at (id) = value;
        return copy;
    }
};

Snapshot takeSnapshot (const velmora::PluginState& state)
{
    Snapshot snapshot;
    // visitParameters hands each parameter over as its concrete type, so the branches below are
    // chosen at compile time: plain value for floats, index for choices, and 0/1 for the remaining
    // switch type.
    state.params.visitParameters (
        [&snapshot] (auto& parameter)
        {
            using Parameter = std::decay_t<decltype (parameter)>;
            float value = 0.0f;
            if constexpr (std::is_same_v<Parameter, kit::FloatParameter>)
                value = parameter.getCurrentValue();
            else if constexpr (std::is_same_v<Parameter, kit::ChoiceParameter>)
                value = (float) parameter.getIndex();
            else
                value = parameter.get() ? 1.0f : 0.0f;
            snapshot.parameters[parameter.paramID.toStdString()] = value;
        });
    snapshot.bounds = state.nonParams.editorBounds.get();
    snapshot.hostedState = state.nonParams.hostedPluginState.get();
    snapshot.hostedIdentifier = state.nonParams.hostedPluginIdentifier.get();
    return snapshot;
}

void expectSnapshot (const Snapshot& actual, const Snapshot& expected)
{
    // The tolerance is 1e-6 × max(1, |value|): for example 0.001 for a frequency of 1000, and 1e-6
    // for dry_wet at 0.5.
    for (const auto& [id, value] : expected.parameters)
        // A reset reaches a default through the normalised value, which may miss it by an ulp or two.
        EXPECT_NEAR (actual.parameters.at (id), value, 1.0e-6f * std::max (1.0f, std::abs (value))) << id;
    EXPECT_EQ (actual.bounds, expected.bounds);
    EXPECT_EQ (actual.hostedState, expected.hostedState);
    EXPECT_EQ (actual.hostedIdentifier, expected.hostedIdentifier);
}

/** Moves every parameter and value away from its default, so loads that reset show. */
void moveAwayFromDefaults (velmora::PluginState& state)
{
    // Every target below differs from that parameter's default; for example, the band switch moves
    // from 1 to 0 and the Q from 0.71 to 2.
    auto& p = state.params;
    const auto& band = p.eqParams.eqParams[0];
    const std::pair<juce::RangedAudioParameter*, float> changes[] {
        { p.dryWet.get(), 0.8f },
        { p.stateVersionNum.get(), 7.0f },
        { p.warmthSaturator.get(), 12.0f },
        { p.crunchSaturator.get(), -3.0f },
        { p.gritSaturator.get(), 9.0f },
        { p.outputGain.get(), -12.0f },
        { p.saturationType.get(), 2.0f },
        { p.autoGainType.get(), 1.0f },
        { p.autoGainSmoothing.get(), 2.0f },
        { p.harmonicOnOff.get(), 1.0f },
        { p.autoGainOnOff.get(), 1.0f },
        { band.freqParam, 500.0f },
        { band.qParam, 2.0f },
        { band.gainParam, 4.0f },
        { band.typeParam, 2.0f },
        { band.onOffParam, 0.0f },
    };
    for (const auto& [parameter, value] : changes)
        kelvane::test::setPlainValue (*parameter, value);

    state.nonParams.editorBounds.set ({ 900, 600 });
    state.nonParams.hostedPluginState.set ("4.AAAAAA");
    state.nonParams.hostedPluginIdentifier.set ("/plugins/Other.vst3");
}

const Snapshot& defaultSnapshot()
{
    // A function-local static, built once on first use from a fresh processor; the language makes
    // that first initialisation run only once even across threads.
    static const Snapshot snapshot = []
    {
        StateProcessor processor;
        return takeSnapshot (processor.state);
    }();
    return snapshot;
}

const Snapshot& movedSnapshot()
{
    // Built once, like defaultSnapshot, but after moveAwayFromDefaults.
    static const Snapshot snapshot = []
    {
        StateProcessor processor;
        moveAwayFromDefaults (processor.state);
        return takeSnapshot (processor.state);
    }();
    return snapshot;
}

// Expected after a load that resets the parameters but leaves the three values as they were moved.
Snapshot movedValuesWithDefaultParameters()
{
    auto snapshot = movedSnapshot();
    snapshot.parameters = defaultSnapshot().parameters;
    return snapshot;
}

// The converse: parameters stay moved while the three values return to their defaults.
Snapshot movedParametersWithDefaultValues()
{
    auto snapshot = defaultSnapshot();
    snapshot.parameters = movedSnapshot().parameters;
    return snapshot;
}

void expectEveryValueInRange (const velmora::PluginState& state)
{
    // ASSERT_TRUE inside the lambda returns only from the lambda; the fatal failure it records is
    // what HasFatalFailure picks up in the mutation test.
    state.params.doForAllParameters (
        [] (juce::RangedAudioParameter& parameter, size_t)
        {
            const auto normalised = parameter.getValue();
            ASSERT_TRUE (normalised >= 0.0f && normalised <= 1.0f) << parameter.paramID << " " << normalised;
            const auto plain = parameter.convertFrom0to1 (normalised);
            const auto& range = parameter.getNormalisableRange();
            ASSERT_TRUE (plain >= range.start && plain <= range.end) << parameter.paramID;
        });
}

/** The JSON types the saved state distinguishes (a parser reads 0 as unsigned, 0.0 as float). */
std::string jsonKind (const nlohmann::json& value)
{
    // is_number_integer is true for both signed and unsigned numbers, so both count as integer;
    // any other value reports its type name, such as boolean.
    return value.is_number_float() ? "float" : value.is_number_integer() ? "integer" : value.type_name();
}

//==============================================================================
TEST (PluginStateSaving, FreshStateStartsWithMarkAndVersionInUTF16)
{
    // The saved bytes begin FF FE, then the version string as UTF-16 little-endian, so each ASCII
    // character is followed by a zero byte.
    StateProcessor processor;
    const auto bytes = save (processor.state);
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());

    // JucePlugin_VersionString is a string literal, so it joins the surrounding literals at
    // compile time.
    const std::string expectedStart = "[\"" JucePlugin_VersionString "\",";
    // Guards the byte indexing in the loop below.
    ASSERT_GE (bytes.getSize(), 2 + 2 * expectedStart.size());
    EXPECT_EQ (data[0], 0xff);
    EXPECT_EQ (data[1], 0xfe);
    for (size_t i = 0; i < expectedStart.size(); ++i)
    {
        EXPECT_EQ (data[2 + 2 * i], (juce::uint8) expectedStart[i]) << i;
        EXPECT_EQ (data[3 + 2 * i], 0) << i;
    }

    // An even size and ']' as the low byte of the last unit show that no zero terminator unit is
    // written.
    EXPECT_EQ (bytes.getSize() % 2, 0u);
    EXPECT_EQ (data[bytes.getSize() - 2], ']') << "no terminator";
}

TEST (PluginStateSaving, DocumentHoldsVersionValuesAndParametersInOrderWithTheirJSONTypes)
{
    StateProcessor processor;
    const auto bytes = save (processor.state);
    // Decodes from just past the two-byte mark up to the block's end.
    const auto text =
        juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (
                          static_cast<const char*> (bytes.getData()) + 2)),
                      juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (
                          static_cast<const char*> (bytes.getData()) + bytes.getSize())))
            .toStdString();
    const auto document = nlohmann::json::parse (text);

    // Equality with dump() shows the compact form: no whitespace, and numbers formatted as the
    // library writes them.
    EXPECT_EQ (text, document.dump()) << "written without whitespace";
    ASSERT_TRUE (document.is_array());
    ASSERT_EQ (document.size(), 3u);
    EXPECT_EQ (document[0], JucePlugin_VersionString);
    // A flat list alternating name and value, in getValues order.
    EXPECT_EQ (document[1],
               nlohmann::json::parse (R"(["editor_bounds",[1500,780],"filterState","","file_or_identifier",""])"));

    // Float parameters are saved as floating numbers, choices as integer indices and switches as
    // booleans. The Q default is written as its float widened to double, not as the decimal 0.71.
    const struct
    {
        const char* id;
        nlohmann::json value;
    } expectedParameters[] {
        { "dry_wet", 0.5 },
        { "state_version_num", 1.0 },
        { "warmth_saturator", 0.0 },
        { "crunch_saturator", 0.0 },
        { "grit_saturator", 0.0 },
        { "output_gain", 0.0 },
        { "saturation_type", 0 },
        { "auto_gain_type", 0 },
        { "auto_gain_smoothing", 0 },
        { "harmonic_onOff", false },
        { "auto_gain_onOff", false },
        { "dsp_band_0eq_band_freq", 1000.0 },
        { "dsp_band_0eq_band_q", (double) 0.71f },
        { "dsp_band_0eq_band_gain", 0.0 },
        { "dsp_band_0eq_band_type", 1 },
        { "dsp_band_0eq_band_on_off", true },
    };

    const auto& parameters = document[2];
    // Alternating id and value, so twice as many entries as parameters.
    ASSERT_EQ (parameters.size(), 2 * std::size (expectedParameters));
    for (size_t i = 0; i < std::size (expectedParameters); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.id);
        EXPECT_EQ (parameters[2 * i], expected.id);
        // The type is compared separately because JSON equality treats numbers of different types,
        // such as 1 and 1.0, as equal when their values match.
        EXPECT_EQ (jsonKind (parameters[2 * i + 1]), jsonKind (expected.value));
        EXPECT_EQ (parameters[2 * i + 1], expected.value);
    }
}

// Bytes survive a round trip both into a fresh processor and back into the one that wrote them.
TEST (PluginStateSaving, SaveLoadSaveGivesTheSameBytes)
{
    StateProcessor original;
    moveAwayFromDefaults (original.state);
    const auto first = save (original.state);

    StateProcessor restored;
    load (restored.state, first);
    expectSnapshot (takeSnapshot (restored.state), movedSnapshot());
    EXPECT_EQ (save (restored.state), first);

    load (original.state, first);
    EXPECT_EQ (save (original.state), first);
}

// Into a block that already holds bytes, serialize appends the document with no mark: "xy" plus
// the unmarked text equals the 2-byte mark plus the same text in a fresh save.
TEST (PluginStateSaving, AppendsToABlockThatAlreadyHoldsBytesWithoutAMark)
{
    StateProcessor processor;
    juce::MemoryBlock block ("xy", 2);
    processor.state.serialize (block);

    const auto* data = static_cast<const juce::uint8*> (block.getData());
    EXPECT_EQ (data[2], '[');
    EXPECT_EQ (data[3], 0);
    EXPECT_EQ (block.getSize(), save (processor.state).getSize());
}

TEST (PluginStateSaving, TextAboveTheBasicPlaneSurvivesSaveAndLoad)
{
    // U+1F39B (control knobs), U+1D11E (G clef), an accented letter and a CJK character.
    const auto path = juce::String::fromUTF8 ("/home/\xf0\x9f\x8e\x9b/\xf0\x9d\x84\x9e \xc3\xa9\xe6\x97\xa5.vst3");

    StateProcessor original;
    original.state.nonParams.hostedPluginIdentifier.set (path);
    original.state.nonParams.hostedPluginState.set (path + "!");
    const auto bytes = save (original.state);

    // The G clef's surrogate pair, with each unit in little-endian byte order.
    const juce::uint8 gClef[] { 0x34, 0xd8, 0x1e, 0xdd };
    const auto* begin = static_cast<const juce::uint8*> (bytes.getData());
    EXPECT_NE (std::search (begin, begin + bytes.getSize(), std::begin (gClef), std::end (gClef)),
               begin + bytes.getSize())
        << "written as a surrogate pair";

    StateProcessor restored;
    load (restored.state, bytes);
    EXPECT_EQ (restored.state.nonParams.hostedPluginIdentifier.get(), path);
    EXPECT_EQ (restored.state.nonParams.hostedPluginState.get(), path + "!");

    StateProcessor fromEscapes;
    load (fromEscapes.state, encode (R"(["0.0.55",["file_or_identifier","\ud834\udd1e"],[]])", Encoding::utf8));
    EXPECT_EQ (fromEscapes.state.nonParams.hostedPluginIdentifier.get(), juce::String::fromUTF8 ("\xf0\x9d\x84\x9e"));
}

//==============================================================================
/** One load into a state whose every value was first moved away from its default. */
struct LoadCase
{
    const char* name;
    std::string document;
    Encoding encoding;
    std::function<Snapshot()> expected;
    std::optional<kit::Version> expectedVersion;
};

// Sets four parameters of different kinds and all three values; used unchanged for the four
// encoding cases.
const std::string fullDocument =
    R"(["0.0.55",["editor_bounds",[640,480],"filterState","8.AAAAAAAA","file_or_identifier","/fx/Eq.vst3"],)"
    R"(["dry_wet",0.25,"saturation_type",3,"harmonic_onOff",true,"dsp_band_0eq_band_on_off",false]])";

Snapshot fullDocumentSnapshot()
{
    // Parameters missing from the document are expected back at their defaults.
    auto snapshot = defaultSnapshot()
                        .with ("dry_wet", 0.25f)
                        .with ("saturation_type", 3.0f)
                        .with ("harmonic_onOff", 1.0f)
                        .with ("dsp_band_0eq_band_on_off", 0.0f);
    snapshot.bounds = { 640, 480 };
    snapshot.hostedState = "8.AAAAAAAA";
    snapshot.hostedIdentifier = "/fx/Eq.vst3";
    return snapshot;
}

Snapshot withValues (Snapshot snapshot, juce::Point<int> bounds, const char* hostedState, const char* hostedIdentifier)
{
    snapshot.bounds = bounds;
    snapshot.hostedState = hostedState;
    snapshot.hostedIdentifier = hostedIdentifier;
    return snapshot;
}

// Each case is loaded into a moved state. Going by the expectations, a list containing at least
// one known name resets every entry it does not name. An empty list, or one holding only unknown
// names, changes nothing. A list of odd length, or one that is not an array, is ignored while the
// other list still loads.
const LoadCase loadCases[] {
    { "only dry_wet resets the fifteen other parameters", R"(["0.0.55",[],["dry_wet",0.25]])",
      Encoding::utf16LittleEndian, [] { return movedValuesWithDefaultParameters().with ("dry_wet", 0.25f); },
      kit::Version { 0, 0, 55 } },
    { "unknown ids change nothing", R"(["0.0.55",["nothing",1],["no_such_id",0.3,"other",true]])",
      Encoding::utf16LittleEndian, [] { return movedSnapshot(); }, kit::Version { 0, 0, 55 } },
    { "odd value list is left alone, parameters load",
      R"(["0.0.55",["editor_bounds",[1,2],"filterState"],["dry_wet",0.25]])", Encoding::utf16LittleEndian,
      [] { return movedValuesWithDefaultParameters().with ("dry_wet", 0.25f); }, kit::Version { 0, 0, 55 } },
    { "odd parameter list is left alone, values load",
      R"(["0.0.55",["filterState","1.A"],["dry_wet",0.25,"output_gain"]])", Encoding::utf16LittleEndian,
      [] {
          // The value list named filterState, so the bounds fall back to 1500 by 780 and the
          // identifier to empty; the odd parameter list leaves all parameters moved.
          return withValues (movedParametersWithDefaultValues(), { 1500, 780 }, "1.A", "");
      },
      kit::Version { 0, 0, 55 } },
    { "value list that is no array is left alone", R"(["0.0.55",{"editor_bounds":[1,2]},["dry_wet",0.25]])",
      Encoding::utf16LittleEndian, [] { return movedValuesWithDefaultParameters().with ("dry_wet", 0.25f); },
      kit::Version { 0, 0, 55 } },
    { "editor_bounds as one number", R"(["0.0.55",["editor_bounds",5],[]])", Encoding::utf16LittleEndian,
      [] {
          // A malformed editor_bounds reads as 0,0 rather than the default, and the two unnamed
          // text values reset to empty.
          return withValues (movedSnapshot(), { 0, 0 }, "", "");
      },
      kit::Version { 0, 0, 55 } },
    { "editor_bounds with three numbers",
      R"(["0.0.55",["editor_bounds",[1,2,3],"filterState","x","file_or_identifier","y"],[]])",
      Encoding::utf16LittleEndian,
      [] {
          // Three numbers are rejected like one, while the valid text values in the same list
          // still load.
          return withValues (movedSnapshot(), { 0, 0 }, "x", "y");
      },
      kit::Version { 0, 0, 55 } },
    { "editor_bounds holding text", R"(["0.0.55",["editor_bounds",["a","b"]],[]])", Encoding::utf16LittleEndian,
      [] {
          return withValues (movedSnapshot(), { 0, 0 }, "", "");
      },
      kit::Version { 0, 0, 55 } },
    { "text values of other JSON types read as empty",
      R"(["0.0.55",["filterState",42,"file_or_identifier",null,"editor_bounds",[3,4]],[]])",
      Encoding::utf16LittleEndian,
      [] {
          // filterState and file_or_identifier, being non-strings, read as empty; the valid bounds
          // load.
          return withValues (movedSnapshot(), { 3, 4 }, "", "");
      },
      kit::Version { 0, 0, 55 } },
    { "version 1.2.3-beta changes nothing else", R"(["1.2.3-beta",[],[]])", Encoding::utf16LittleEndian,
      [] { return movedSnapshot(); }, kit::Version { 1, 2, 3 } },
    { "version that is no string reads as 0.0.0", R"([7,[],[]])", Encoding::utf16LittleEndian,
      [] { return movedSnapshot(); }, kit::Version { 0, 0, 0 } },
    { "values outside a range are clamped",
      R"(["0.0.55",[],["dry_wet",2,"state_version_num",0,"saturation_type",7,"auto_gain_type",-4,"output_gain",-1e308,"warmth_saturator",1e308]])",
      Encoding::utf16LittleEndian,
      []
      {
          // dry_wet 2 clamps to 1 and saturation_type 7 to 3. state_version_num 0 and
          // auto_gain_type -4 clamp to 1 and 0, which equal their defaults, so they need no
          // override here.
          return movedValuesWithDefaultParameters()
              .with ("dry_wet", 1.0f)
              .with ("saturation_type", 3.0f)
              .with ("output_gain", -30.0f)
              .with ("warmth_saturator", 30.0f);
      },
      kit::Version { 0, 0, 55 } },
    { "numbers of the wrong JSON type read as 0",
      R"(["0.0.55",[],["dry_wet","loud","saturation_type","Grit","output_gain",[1],"dsp_band_0eq_band_freq",{}]])",
      Encoding::utf16LittleEndian,
      []
      {
          // A number field holding text, an array or an object reads as 0; the frequency then
          // clamps to its start of 20, and output_gain's 0 is already its default.
          return movedValuesWithDefaultParameters()
              .with ("dry_wet", 0.0f)
              .with ("saturation_type", 0.0f)
              .with ("dsp_band_0eq_band_freq", 20.0f);
      },
      kit::Version { 0, 0, 55 } },
    { "a fractional choice index rounds", R"(["0.0.55",[],["saturation_type",1.6]])", Encoding::utf16LittleEndian,
      [] { return movedValuesWithDefaultParameters().with ("saturation_type", 2.0f); }, kit::Version { 0, 0, 55 } },
    { "switch that is no boolean is skipped, not reset",
      R"(["0.0.55",[],["harmonic_onOff",0,"dsp_band_0eq_band_on_off","on","dry_wet",0.25]])",
      Encoding::utf16LittleEndian,
      []
      {
          // Non-boolean switches keep their moved values (harmonic on, band switch off) instead of
          // resetting with the other unnamed parameters.
          return movedValuesWithDefaultParameters()
              .with ("dry_wet", 0.25f)
              .with ("harmonic_onOff", 1.0f)
              .with ("dsp_band_0eq_band_on_off", 0.0f);
      },
      kit::Version { 0, 0, 55 } },
    { "pairs whose id is no string are skipped",
      R"(["0.0.55",[5,"x",null,"y","filterState","z"],[1,0.5,["dry_wet"],0.5,"dry_wet",0.25]])",
      Encoding::utf16LittleEndian,
      [] {
          // Each list still names one valid entry, so both reset everything else, which is why
          // this starts from the defaults rather than the moved snapshot.
          return withValues (defaultSnapshot().with ("dry_wet", 0.25f), { 1500, 780 }, "z", "");
      },
      kit::Version { 0, 0, 55 } },
    { "document of two elements loads nothing", R"(["0.0.55",["filterState","z"]])", Encoding::utf16LittleEndian,
      [] { return movedSnapshot(); }, std::nullopt },
    { "document of four elements loads nothing", R"(["0.0.55",["filterState","z"],["dry_wet",0.25],[]])",
      Encoding::utf16LittleEndian, [] { return movedSnapshot(); }, std::nullopt },
    { "document that is an object loads nothing", R"({"version":"0.0.55"})", Encoding::utf16LittleEndian,
      [] { return movedSnapshot(); }, std::nullopt },
    { "UTF-16 as written", fullDocument, Encoding::utf16LittleEndian, fullDocumentSnapshot, kit::Version { 0, 0, 55 } },
    { "UTF-16 big-endian", fullDocument, Encoding::utf16BigEndian, fullDocumentSnapshot, kit::Version { 0, 0, 55 } },
    { "UTF-8 without a mark", fullDocument, Encoding::utf8, fullDocumentSnapshot, kit::Version { 0, 0, 55 } },
    { "UTF-8 with a mark", fullDocument, Encoding::utf8WithMark, fullDocumentSnapshot, kit::Version { 0, 0, 55 } },
};

// A fresh processor per case, moved first so that any reset differs from the starting values.
TEST (PluginStateLoading, FollowsThePairRulesForEveryCase)
{
    for (const auto& row : loadCases)
    {
        SCOPED_TRACE (row.name);
        StateProcessor processor;
        moveAwayFromDefaults (processor.state);

        load (processor.state, encode (row.document, row.encoding));

        expectSnapshot (takeSnapshot (processor.state), row.expected());
        // A version of 1.2.3-beta reads as 1.2.3, and a non-string version reads as 0.0.0; a
        // document that is not a three-element array records none.
        EXPECT_EQ (processor.state.getLoadedVersion(), row.expectedVersion);
    }
}

// Signals fire only for actual changes. The first load sets the identifier, and its bounds equal
// the current default. The second load resets the bounds to that same default and repeats the
// identifier, so only one identifier change and no bounds change are recorded.
TEST (PluginStateLoading, ValueChangesFireTheirSignalsDuringTheLoad)
{
    StateProcessor processor;
    std::vector<juce::String> identifiers;
    int boundsChanges = 0;
    const auto identifierConnection = processor.state.nonParams.hostedPluginIdentifier.changeSignal.connect (
        [&identifiers] (const juce::String& identifier) { identifiers.push_back (identifier); });
    const auto boundsConnection =
        processor.state.nonParams.editorBounds.changeSignal.connect ([&boundsChanges] { ++boundsChanges; });

    load (processor.state,
          encode (R"(["0.0.55",["file_or_identifier","/fx/Eq.vst3","editor_bounds",[1500,780]],[]])", Encoding::utf8));
    load (processor.state, encode (R"(["0.0.55",["file_or_identifier","/fx/Eq.vst3"],[]])", Encoding::utf8));

    EXPECT_EQ (identifiers, (std::vector<juce::String> { "/fx/Eq.vst3" }));
    EXPECT_EQ (boundsChanges, 0);
}

// A load on the message thread calls message-thread listeners at once; audio-thread listeners are
// reached only when callAudioThreadBroadcasters runs.
TEST (PluginStateLoading, LoadedParametersReachTheirListeners)
{
    StateProcessor processor;
    auto& listeners = processor.state.getParameterListeners();
    int messageCalls = 0, audioCalls = 0;
    const auto messageConnection =
        listeners.addParameterListener (*processor.state.params.dryWet, kit::ParameterListenerThread::MessageThread,
                                        [&messageCalls] { ++messageCalls; });
    const auto audioConnection = listeners.addParameterListener (
        *processor.state.params.dryWet, kit::ParameterListenerThread::AudioThread, [&audioCalls] { ++audioCalls; });

    load (processor.state, encode (R"(["0.0.55",[],["dry_wet",0.25]])", Encoding::utf8));
    EXPECT_EQ (messageCalls, 1);

    processor.state.callAudioThreadBroadcasters();
    EXPECT_EQ (audioCalls, 1);
}

// The load from a plain thread is queued: after join nothing has changed, and pumping the message
// loop applies it there.
TEST (PluginStateLoading, LoadFromAnotherThreadRunsOnTheMessageThreadAtTheNextTick)
{
    StateProcessor processor;
    bool changedOnMessageThread = false;
    int changes = 0;
    const auto connection = processor.state.nonParams.hostedPluginIdentifier.changeSignal.connect (
        [&]
        {
            ++changes;
            changedOnMessageThread = juce::MessageManager::existsAndIsCurrentThread();
        });

    const auto bytes = encode (fullDocument, Encoding::utf16LittleEndian);
    std::thread host ([&processor, &bytes] { load (processor.state, bytes); });
    host.join();

    EXPECT_EQ (changes, 0) << "nothing loads on the host's thread";
    expectSnapshot (takeSnapshot (processor.state), defaultSnapshot());

    ASSERT_TRUE (kelvane::test::runMessageLoopUntil ([&changes] { return changes > 0; }, 1000));
    EXPECT_TRUE (changedOnMessageThread);
    expectSnapshot (takeSnapshot (processor.state), fullDocumentSnapshot());
}

// The queued 0.25 load and the direct 0.75 load both apply; 0.75 winning shows the queued load ran
// first.
TEST (PluginStateLoading, LoadOnTheMessageThreadRunsAfterLoadsStillQueuedFromOtherThreads)
{
    StateProcessor processor;
    const auto older = encode (R"(["0.0.55",[],["dry_wet",0.25]])", Encoding::utf8);
    const auto newer = encode (R"(["0.0.55",[],["dry_wet",0.75]])", Encoding::utf8);

    std::thread host ([&processor, &older] { load (processor.state, older); });
    host.join();
    load (processor.state, newer);
    // Five timer intervals give the deferred loader time to drain its queue.
    kelvane::test::runMessageLoop (5 * kit::DeferredStateLoader::timerIntervalMilliseconds);

    EXPECT_EQ (processor.state.params.dryWet->getCurrentValue(), 0.75f);
}

//==============================================================================
struct MalformedInput
{
    const char* name;
    juce::MemoryBlock bytes;
    // When true, the state must stay as moved and no version may be recorded; otherwise only the
    // range check applies.
    bool isNoState; // loads nothing at all
};

std::vector<MalformedInput> malformedInputs()
{
    StateProcessor processor;
    const auto valid = save (processor.state);

    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random (1234);
    juce::MemoryBlock randomBytes (4096);
    for (size_t i = 0; i < randomBytes.getSize(); ++i)
        randomBytes[i] = (char) (random() & 0xff);

    juce::MemoryBlock oddLength (valid);
    oddLength.append ("\x01", 1);

    // The inputs cover truncated UTF-16, random bytes, very deep nesting, numbers beyond double,
    // lone surrogates and values of the wrong JSON type. Entries marked false may load parts, but
    // every value must still stay in range.
    return {
        { "empty block", {}, true },
        { "random bytes", randomBytes, true },
        { "UTF-16 cut in half", juce::MemoryBlock (valid.getData(), valid.getSize() / 2), true },
        { "UTF-16 with an odd byte count, cut", juce::MemoryBlock (valid.getData(), valid.getSize() - 3), true },
        { "UTF-16 with one byte too many", oddLength, false },
        { "deep nesting", encode (std::string (100000, '['), Encoding::utf8), true },
        { "deep nesting in UTF-16", encode (std::string (100000, '['), Encoding::utf16LittleEndian), true },
        { "deep object nesting", encode (std::string (50000, '{'), Encoding::utf8), true },
        { "number beyond double", encode (R"(["0.0.55",[],["dry_wet",1e400]])", Encoding::utf8), true },
        { "lone surrogate escape", encode ("[\"0.0.55\",[\"filterState\",\"\\ud800\"],[]]", Encoding::utf8), true },
        { "lone surrogate in UTF-16", juce::MemoryBlock ("\xfe\xff\xd8\x00", 4), true },
        { "byte-order mark alone", juce::MemoryBlock ("\xff\xfe", 2), true },
        { "huge numbers",
          encode (R"(["0.0.55",[],["dry_wet",-1e308,"saturation_type",1e308,"dsp_band_0eq_band_q",-0.0]])",
                  Encoding::utf8),
          false },
        { "huge indices",
          encode (R"(["0.0.55",[],["saturation_type",-1e308,"auto_gain_smoothing",18446744073709551615]])",
                  Encoding::utf8),
          false },
        { "names and ids that are no strings",
          encode (R"(["0.0.55",[[],{},1,2],[{"dry_wet":1},0.5,null,true,false,0]])", Encoding::utf8), false },
        { "arrays everywhere", encode (R"([["0.0.55"],[[[[]]]],[["dry_wet"],[0.5]]])", Encoding::utf8), false },
        { "huge bounds", encode (R"(["0.0.55",["editor_bounds",[1e300,-1e300]],[]])", Encoding::utf16BigEndian),
          false },
    };
}

// Every input must load without throwing and leave each parameter within both its normalised and
// its plain range.
TEST (PluginStateLoading, MalformedInputNeverFailsAndKeepsValuesInRange)
{
    for (const auto& input : malformedInputs())
    {
        SCOPED_TRACE (input.name);
        StateProcessor processor;
        moveAwayFromDefaults (processor.state);

        load (processor.state, input.bytes);

        expectEveryValueInRange (processor.state);
        if (input.isNoState)
        {
            expectSnapshot (takeSnapshot (processor.state), movedSnapshot());
            EXPECT_FALSE (processor.state.getLoadedVersion().has_value());
        }
    }
}

// Three thousand rounds of one to four random edits on three seeds: the saved UTF-16 bytes, the
// same document as UTF-8, and fullDocument. A fixed seed keeps the rounds reproducible, and one
// processor is reused, so each round starts from whatever the last one left.
TEST (PluginStateLoading, MutatedDocumentsNeverLeaveAValueOutOfRange)
{
    StateProcessor source;
    moveAwayFromDefaults (source.state);
    const auto utf16 = save (source.state);
    const auto utf8 = kit::JSONTextCodec::decodeToUTF8 (utf16.getData(), utf16.getSize());
    const std::vector<std::string> seeds { std::string (static_cast<const char*> (utf16.getData()), utf16.getSize()),
                                           utf8, fullDocument };

    const std::string interesting[] { "[",    "]",   "{",        "}",      "\"",
                                      ",",    ":",   "1e400",    "-1e308", "null",
                                      "true", "\\u", "\xff\xfe", "\xd8",   "9999999999999999999999" };

    StateProcessor processor;
    std::mt19937 random (20240601);
    for (int round = 0; round < 3000; ++round)
    {
        auto text = seeds[random() % seeds.size()];
        const auto numEdits = 1 + random() % 4;
        // Stops once the text is empty, since the position below is taken modulo its size.
        for (unsigned edit = 0; edit < numEdits && ! text.empty(); ++edit)
        {
            const auto position = random() % text.size();
            // Edits overwrite one byte, insert a token, erase up to 16 characters or cut the text
            // at the position.
            switch (random() % 4)
            {
            case 0:
                text[position] = (char) (random() & 0xff);
                break;
            case 1:
                text.insert (position, interesting[random() % std::size (interesting)]);
                break;
            case 2:
                text.erase (position, 1 + random() % 16);
                break;
            default:
                text.resize (position);
                break;
            }
        }

        processor.state.deserialize (text.data(), (int) text.size());
        expectEveryValueInRange (processor.state);
        // A fatal failure inside expectEveryValueInRange only leaves its lambda, so it is checked
        // here, and FAIL() ends the test naming the round and text.
        if (::testing::Test::HasFatalFailure())
            FAIL() << "round " << round << ": " << text;
    }
}
} // namespace
