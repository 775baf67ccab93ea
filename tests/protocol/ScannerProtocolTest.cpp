/*
 * Tests for ScannerProtocol. A scan request encodes as the format name and the file, each as UTF-8
 * with a zero byte after it, and decodes back even when a terminator is missing. A reply encodes
 * as UTF-8 XML: a LIST element naming the request, holding one child per plug-in description.
 * answers tells whether a parsed reply belongs to a given request. addDescriptionsFromReply
 * rebuilds the descriptions, skipping other children, and yields nothing for input that is not
 * XML, is empty or is cut short.
 */
#include "source/protocol/ScannerProtocol.h"

#include <gtest/gtest.h>

namespace kelvane::test
{
namespace
{
    using velmora::ScannerProtocol;

    // Built from raw UTF-8 bytes, so every test checks that multi-byte characters survive the
    // round trip unchanged.
    const juce::String nonAsciiPath =
        juce::CharPointer_UTF8 ("/home/s\xc3\xa9verine/.vst3/\xe9\x9f\xb3 \xe2\x9c\x93/Kelvane.vst3");

    juce::PluginDescription makeDescription (const juce::String& name, const juce::String& file)
    {
        // Every field gets a value that differs from its default, so a field lost in the round
        // trip shows up as a difference.
        juce::PluginDescription description;
        description.name = name;
        description.descriptiveName = name;
        description.pluginFormatName = "VST3";
        description.category = "Fx";
        description.manufacturerName = "Velmora LLC";
        description.version = "0.0.55";
        description.fileOrIdentifier = file;
        description.uniqueId = 0x7a3b19c2;
        description.deprecatedUid = -5;
        description.numInputChannels = 2;
        description.numOutputChannels = 2;
        description.lastFileModTime = juce::Time (1700000000000);
        description.lastInfoUpdateTime = juce::Time (1700000001000);
        return description;
    }

    std::string bytesOf (const juce::MemoryBlock& block)
    {
        // Copies the exact bytes, embedded zeros included, so whole messages can be compared as
        // std::string.
        return { static_cast<const char*> (block.getData()), block.getSize() };
    }
} // namespace

TEST (ScannerProtocolTest, ARequestIsTheFormatNameAndTheFileAsZeroTerminatedUtf8)
{
    const auto message = ScannerProtocol::encodeRequest ({ "VST3", nonAsciiPath });

    // The expected bytes are the format name, a zero byte, the path's UTF-8 bytes and a closing
    // zero byte.
    EXPECT_EQ (bytesOf (message), std::string ("VST3") + '\0' + nonAsciiPath.toRawUTF8() + '\0');

    const auto request = ScannerProtocol::decodeRequest (message);
    EXPECT_EQ (request.formatName, "VST3");
    EXPECT_EQ (request.fileOrIdentifier.toStdString(), nonAsciiPath.toStdString());
}

TEST (ScannerProtocolTest, ARequestFieldWithoutItsZeroByteRunsToTheEndOfTheMessage)
{
    const struct
    {
        std::string bytes;
        const char* formatName;
        const char* file;
    } cases[] {
        { std::string ("VST3\0/a/b.vst3", 14), "VST3", "/a/b.vst3" },
        { "VST3", "VST3", "" },
        { "", "", "" },
    };

    for (const auto& c : cases)
    {
        // Each field runs to its zero byte or to the end of the message. A missing second field
        // decodes as empty, and an empty message gives two empty fields.
        const auto request = ScannerProtocol::decodeRequest ({ c.bytes.data(), c.bytes.size() });
        EXPECT_EQ (request.formatName, c.formatName);
        EXPECT_EQ (request.fileOrIdentifier, c.file);
    }
}

TEST (ScannerProtocolTest, AReplyCarriesEveryDescriptionInOrderAndComesBackEqual)
{
    juce::OwnedArray<juce::PluginDescription> found;
    found.add (new juce::PluginDescription (makeDescription ("First", nonAsciiPath)));
    found.add (new juce::PluginDescription (makeDescription ("Second", nonAsciiPath)));
    found.getLast()->descriptiveName = "Second, described";

    const ScannerProtocol::ScanRequest request { "VST3", nonAsciiPath };
    const auto message = ScannerProtocol::encodeReply (request, found);
    const auto text = message.toString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The reply ends in its XML text, with no zero byte after it, unlike a request.
    EXPECT_NE (bytesOf (message).back(), '\0');

    const auto reply = ScannerProtocol::parseReply (message);
    ASSERT_NE (reply, nullptr);
    EXPECT_EQ (reply->getTagName(), "LIST");
    EXPECT_TRUE (ScannerProtocol::answers (reply.get(), request));
    ASSERT_EQ (reply->getNumChildElements(), 2);
    EXPECT_FALSE (reply->getChildElement (0)->hasAttribute ("descriptiveName"));
    EXPECT_EQ (reply->getChildElement (1)->getStringAttribute ("descriptiveName"), "Second, described");
    EXPECT_EQ (reply->getChildElement (0)->getStringAttribute ("file").toStdString(), nonAsciiPath.toStdString());

    juce::OwnedArray<juce::PluginDescription> read;
    ScannerProtocol::addDescriptionsFromReply (reply.get(), read);
    ASSERT_EQ (read.size(), 2);
    for (int i = 0; i < 2; ++i)
    {
        // isDuplicateOf is joined by direct checks of name, manufacturer and modification time, so
        // those fields are compared as well.
        EXPECT_TRUE (read[i]->isDuplicateOf (*found[i]));
        EXPECT_EQ (read[i]->name, found[i]->name);
        EXPECT_EQ (read[i]->manufacturerName, found[i]->manufacturerName);
        EXPECT_EQ (read[i]->lastFileModTime, found[i]->lastFileModTime);
    }
}

TEST (ScannerProtocolTest, AReplyAnswersOnlyTheRequestItNames)
{
    const ScannerProtocol::ScanRequest request { "VST3", nonAsciiPath };
    const auto answers = [&request] (const std::string& bytes) {
        // parseReply may return null for input that is not XML; answers is handed that result as
        // it is.
        return ScannerProtocol::answers (ScannerProtocol::parseReply ({ bytes.data(), bytes.size() }).get(), request);
    };

    const auto answer = ScannerProtocol::encodeReply (request, {});
    EXPECT_TRUE (answers (answer.toString().toStdString()));

    const struct
    {
        const char* why;
        ScannerProtocol::ScanRequest other;
    } otherRequests[] {
        { "another file", { "VST3", nonAsciiPath + "x" } },
        { "another format", { "VST", nonAsciiPath } },
        { "no file", { "VST3", "" } },
    };
    for (const auto& [why, other] : otherRequests)
        EXPECT_FALSE (answers (ScannerProtocol::encodeReply (other, {}).toString().toStdString())) << why;

    // What answered any request before replies named theirs, and what is no reply at all.
    for (const std::string bytes : { "<?xml version=\"1.0\"?>\r\n<LIST/>", "not xml", "" })
        EXPECT_FALSE (answers (bytes)) << bytes;
}

TEST (ScannerProtocolTest, ChildrenOtherThanPluginDescriptionsAreSkipped)
{
    juce::XmlElement list ("LIST");
    // createXml hands over ownership through release, and the list then owns each child it adds.
    list.addChildElement (makeDescription ("First", "/a.vst3").createXml().release());
    list.createNewChildElement ("BLACKLISTED")->setAttribute ("id", "/b.vst3");
    list.createNewChildElement ("PLUGINS");
    list.addChildElement (makeDescription ("Second", "/c.vst3").createXml().release());
    const auto text = list.toString();

    const auto reply = ScannerProtocol::parseReply ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
    juce::OwnedArray<juce::PluginDescription> read;
    ScannerProtocol::addDescriptionsFromReply (reply.get(), read);

    // The BLACKLISTED and PLUGINS children are skipped, and the two descriptions keep their order.
    ASSERT_EQ (read.size(), 2);
    EXPECT_EQ (read[0]->name, "First");
    EXPECT_EQ (read[1]->name, "Second");
}

TEST (ScannerProtocolTest, AReplyThatIsNoXmlOrHasNoChildrenGivesNothing)
{
    for (const std::string bytes :
         { "", "not xml at all", "<LIST><PLUGIN name=", "<?xml version=\"1.0\"?>\r\n<LIST/>" })
    {
        // This covers empty input, text, XML cut off inside an attribute, and a LIST with no
        // children. Each must add nothing and must not fail.
        const auto reply = ScannerProtocol::parseReply ({ bytes.data(), bytes.size() });
        juce::OwnedArray<juce::PluginDescription> read;
        ScannerProtocol::addDescriptionsFromReply (reply.get(), read);
        EXPECT_EQ (read.size(), 0) << bytes;
    }
}
} // namespace kelvane::test
