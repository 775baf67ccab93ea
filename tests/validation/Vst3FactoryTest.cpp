/*
 * Opens the built VST3 binary directly with dlopen and checks, through the raw Steinberg
 * interfaces, what its factory reports. It checks the vendor and Unicode flag, and both classes
 * with their categories, IDs and strings in narrow and UTF-16 form. It also checks that the audio
 * module can be created and initialised, names the controller class and exposes one stereo bus
 * each way. Vst3Module owns the library handle and factory for one test, and InterfacePtr releases
 * each interface it holds when it leaves scope. expectedClasses supplies the class IDs built from
 * the two four-character codes.
 */
#include "support/BuiltPlugin.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#define JUCE_VST3HEADERS_INCLUDE_HEADERS_ONLY 1
#include <juce_audio_processors/format_types/juce_VST3Headers.h>

#include <dlfcn.h>

namespace
{
using namespace Steinberg;

/** Releases a COM-style interface when it goes out of scope. */
struct InterfaceReleaser
{
    // The deleter gives back the one reference that a successful queryInterface or createInstance
    // handed over, so each pointer must own exactly one.
    void operator() (FUnknown* object) const { object->release(); }
};

template <typename Interface>
using InterfacePtr = std::unique_ptr<Interface, InterfaceReleaser>;

template <typename Interface>
InterfacePtr<Interface> queryInterface (FUnknown& object)
{
    void* result = nullptr;
    // On any result but kResultOk the out pointer is ignored and a null pointer comes back, which
    // the tests then check with ASSERT_NE.
    if (object.queryInterface (Interface::iid, &result) != kResultOk)
        return nullptr;
    return InterfacePtr<Interface> (static_cast<Interface*> (result));
}

juce::String fromUTF16 (const char16* text)
{
    // The wide class-info strings are read in place as UTF-16, up to their terminator.
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

juce::String describe (const FUID& id)
{
    // Thirty-two hexadecimal digits plus the terminator; zero-filled, so the text is terminated
    // whatever toString writes.
    char8 text[33] = {};
    id.toString (text);
    return text;
}

/**
    The built VST3 module opened as a host opens it: dlopen, ModuleEntry, GetPluginFactory, and
    ModuleExit and dlclose when done. Reads the factory directly, without JUCE's hosting between.
*/
class Vst3Module
{
public:
    Vst3Module()
    {
        // Only the x86_64 Linux binary inside the bundle is opened, so these tests assume that
        // build.
        const auto binary = kelvane::test::builtVst3Bundle().getChildFile ("Contents/x86_64-linux/Kelvane.so");
        // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than
        // mid-test; RTLD_LOCAL keeps the module's symbols out of the global namespace.
        handle = ::dlopen (binary.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            ADD_FAILURE() << "cannot open " << binary.getFullPathName() << ": " << ::dlerror();
            return;
        }

        using ModuleEntry = bool (*) (void*);
        using GetFactory = IPluginFactory*(PLUGIN_API*) ();
        auto* moduleEntry = reinterpret_cast<ModuleEntry> (::dlsym (handle, "ModuleEntry"));
        auto* getFactory = reinterpret_cast<GetFactory> (::dlsym (handle, "GetPluginFactory"));
        if (moduleEntry == nullptr || getFactory == nullptr)
        {
            ADD_FAILURE() << "the module exports no ModuleEntry or GetPluginFactory";
            return;
        }

        // The factory is fetched only after ModuleEntry succeeds, and entered records whether
        // ModuleExit is owed.
        entered = moduleEntry (handle);
        EXPECT_TRUE (entered) << "ModuleEntry failed";
        if (entered)
            factory.reset (getFactory());
    }

    ~Vst3Module()
    {
        // Teardown runs in reverse of setup: the factory is released first, then ModuleExit runs
        // only if ModuleEntry succeeded, then dlclose.
        factory.reset();
        if (entered)
            reinterpret_cast<bool (*)()> (::dlsym (handle, "ModuleExit"))();
        if (handle != nullptr)
            ::dlclose (handle);
    }

    void* handle = nullptr;
    bool entered = false;
    InterfacePtr<IPluginFactory> factory;
};

/** A four-character code as the 32-bit word whose bytes, from the most significant, are its characters. */
constexpr uint32 fourCharCode (const char (&code)[5])
{
    // Each character is cast through uint8 first so a byte above 0x7F is not sign-extended; for
    // example "ABCD" gives 0x41424344.
    return ((uint32) (uint8) code[0] << 24) | ((uint32) (uint8) code[1] << 16) | ((uint32) (uint8) code[2] << 8) |
           (uint32) (uint8) code[3];
}

const auto manufacturerCode = fourCharCode ("Vlmo");
const auto pluginCode = fourCharCode ("Kvnx");

struct ExpectedClass
{
    const char* category;
    FUID classId;
};

// Order matters: the listing test reads class info by index, and the component test takes index 0
// as the audio module and index 1 as its controller.
const ExpectedClass expectedClasses[] = {
    { "Audio Module Class", FUID (0xABCDEF01, 0x9182FAEB, manufacturerCode, pluginCode) },
    { "Component Controller Class", FUID (0xABCDEF01, 0x1234ABCD, manufacturerCode, pluginCode) },
};

// JUCE's own interface on the audio module, by which JUCE hosts reach the processor inside.
const FUID juceProcessorInterface (0x0101ABAB, 0xABCDEF01, manufacturerCode, pluginCode);

TEST (Vst3Factory, FactoryNamesTheVendorAndUsesUnicodeStrings)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr);

    PFactoryInfo info;
    ASSERT_EQ (module.factory->getFactoryInfo (&info), kResultOk);
    EXPECT_STREQ (info.vendor, "Velmora LLC");
    EXPECT_STREQ (info.url, "");
    EXPECT_STREQ (info.email, "");
    // Both checks pin the same value: 16 is the SDK's kUnicode flag, and no other flag may be set
    // alongside it.
    EXPECT_EQ (info.flags, 16) << "Unicode strings";
    EXPECT_EQ (info.flags, (int32) PFactoryInfo::kUnicode);
}

// The factory lists the audio module and its controller; JUCE 7.0.5's wrapper has no
// compatibility class, so none is listed.
TEST (Vst3Factory, ListsTheAudioModuleAndTheControllerAsTheEffect)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr);
    auto factory2 = queryInterface<IPluginFactory2> (*module.factory);
    auto factory3 = queryInterface<IPluginFactory3> (*module.factory);
    ASSERT_NE (factory2, nullptr);
    ASSERT_NE (factory3, nullptr);

    // The count must match exactly, so an extra class fails here before the per-index loop runs.
    ASSERT_EQ (module.factory->countClasses(), (int32) std::size (expectedClasses));

    for (int32 index = 0; index < (int32) std::size (expectedClasses); ++index)
    {
        const auto& expected = expectedClasses[index];
        SCOPED_TRACE (expected.category);

        PClassInfo2 info;
        ASSERT_EQ (factory2->getClassInfo2 (index, &info), kResultOk);
        EXPECT_STREQ (info.category, expected.category);
        EXPECT_TRUE (FUID::fromTUID (info.cid) == expected.classId)
            << describe (FUID::fromTUID (info.cid)) << " instead of " << describe (expected.classId);
        EXPECT_EQ (info.cardinality, (int32) PClassInfo::kManyInstances);
        // kManyInstances is checked both by name and as its raw value.
        EXPECT_EQ (info.cardinality, 0x7FFFFFFF);
        EXPECT_STREQ (info.name, "Kelvane");
        EXPECT_EQ (info.classFlags, 0u);
        EXPECT_STREQ (info.subCategories, "Fx");
        EXPECT_STREQ (info.vendor, "Velmora LLC");
        EXPECT_STREQ (info.version, JucePlugin_VersionString);
        EXPECT_STREQ (info.sdkVersion, kVstVersionString);

        // The Unicode form that a host reading IPluginFactory3 sees says the same.
        PClassInfoW wide;
        ASSERT_EQ (factory3->getClassInfoUnicode (index, &wide), kResultOk);
        EXPECT_STREQ (wide.category, expected.category);
        EXPECT_TRUE (FUID::fromTUID (wide.cid) == expected.classId);
        EXPECT_EQ (wide.cardinality, info.cardinality);
        EXPECT_EQ (fromUTF16 (wide.name), "Kelvane");
        EXPECT_EQ (wide.classFlags, 0u);
        EXPECT_STREQ (wide.subCategories, "Fx");
        EXPECT_EQ (fromUTF16 (wide.vendor), "Velmora LLC");
        EXPECT_EQ (fromUTF16 (wide.version), JucePlugin_VersionString);
        EXPECT_EQ (fromUTF16 (wide.sdkVersion), kVstVersionString);
    }
}

TEST (Vst3Factory, AudioModuleIsAnEffectComponentThatAnswersJucesProcessorInterface)
{
    Vst3Module module;
    ASSERT_NE (module.factory, nullptr);

    TUID componentClass;
    expectedClasses[0].classId.toTUID (componentClass);
    void* created = nullptr;
    ASSERT_EQ (module.factory->createInstance (componentClass, Vst::IComponent::iid, &created), kResultOk);
    InterfacePtr<Vst::IComponent> component (static_cast<Vst::IComponent*> (created));
    // Initialised with no host context, which the component must accept; the terminate call at the
    // end balances it.
    ASSERT_EQ (component->initialize (nullptr), kResultOk);

    EXPECT_NE (queryInterface<Vst::IAudioProcessor> (*component), nullptr);

    TUID controllerClass;
    ASSERT_EQ (component->getControllerClassId (controllerClass), kResultOk);
    EXPECT_TRUE (FUID::fromTUID (controllerClass) == expectedClasses[1].classId);

    TUID juceInterface;
    juceProcessorInterface.toTUID (juceInterface);
    void* juceProcessor = nullptr;
    // The JUCE interface comes back with a reference of its own, released by hand because it is
    // not held in an InterfacePtr.
    EXPECT_EQ (component->queryInterface (juceInterface, &juceProcessor), kResultOk);
    if (juceProcessor != nullptr)
        static_cast<FUnknown*> (juceProcessor)->release();

    // One stereo input and one stereo output, both on by default.
    for (const auto direction : { Vst::kInput, Vst::kOutput })
    {
        ASSERT_EQ (component->getBusCount (Vst::kAudio, direction), 1);
        Vst::BusInfo bus;
        ASSERT_EQ (component->getBusInfo (Vst::kAudio, direction, 0, bus), kResultOk);
        EXPECT_EQ (bus.channelCount, 2);
        EXPECT_EQ (bus.busType, Vst::kMain);
        EXPECT_TRUE ((bus.flags & Vst::BusInfo::kDefaultActive) != 0);
    }
    EXPECT_EQ (component->getBusCount (Vst::kEvent, Vst::kInput), 0) << "an effect takes no MIDI";

    EXPECT_EQ (component->terminate(), kResultOk);
}
} // namespace
