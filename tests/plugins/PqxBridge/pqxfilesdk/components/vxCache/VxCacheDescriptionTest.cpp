// The cache description file: written files checked with xmllint and read back by Python's
// xml.etree; files written by xml.etree (comments, white space, escaped extras) and by hand
// read into the description.
#include "VxScratchFolder.h"
#include "vxCache/vxCacheDescription.h"
#include "vxCache/vxCacheTypeName.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

using namespace pqxsdk_2012_0;

namespace {

vxUtil::WString VxDescText(const char *pText)
{
    return vxUtil::WString(pText, vxUtil::EncodingUtf8);
}

std::string VxDescUtf8(const vxUtil::WString &pText)
{
    return pText.toUtf8();
}

/// Runs the command; its standard output, and its exit status in pStatus.
std::string VxDescRun(const std::string &pCommand, int &pStatus)
{
    // popen() hands the command to the shell, so callers must quote for it.
    FILE *lPipe = popen(pCommand.c_str(), "r");
    std::string lOutput;
    char lPiece[512];
    // The pipe is tested first, so a failed popen() gives empty output and the status -1.
    for (size_t lGot; lPipe && (lGot = std::fread(lPiece, 1, sizeof lPiece, lPipe)) > 0;)
        lOutput.append(lPiece, lGot);
    // pclose() waits for the command and returns its wait status, not the bare exit code. Callers
    // therefore compare it with 0 only.
    pStatus = lPipe ? pclose(lPipe) : -1;
    return lOutput;
}

/// Every element of the file with its attributes in order, one line each, as xml.etree reads it.
std::string VxDescEtreeListing(const std::string &pPath)
{
    // The script is passed to the shell in double quotes, so it may hold single quotes only, and
    // no dollar signs or backticks. Tag, attributes and text are joined by single spaces, which is
    // why an element with neither attributes nor text ends in two spaces in the expected listings.
    const std::string lScript =
        "import sys, xml.etree.ElementTree as E\n"
        "for e in E.parse(sys.argv[1]).getroot().iter():\n"
        "    print(e.tag, ' '.join('%s=%s' % kv for kv in e.attrib.items()), (e.text or '').strip())\n";
    int lStatus = 0;
    const std::string lOutput = VxDescRun("python3 -c \"" + lScript + "\" '" + pPath + "'", lStatus);
    // This text equals no expected listing, so a file that Python cannot parse fails the
    // comparison.
    return lStatus == 0 ? lOutput : "python failed";
}

bool VxDescXmllintAccepts(const std::string &pPath)
{
    int lStatus = 0;
    // Error messages are sent into the captured output and dropped. If xmllint is not installed,
    // the shell's own failure status makes the answer false.
    VxDescRun("xmllint --noout '" + pPath + "' 2>&1", lStatus);
    return lStatus == 0;
}

void VxDescSave(const std::string &pPath, const std::string &pText)
{
    // The stream is a temporary, so the file is flushed and closed when this statement ends and
    // can be read at once.
    std::ofstream(pPath, std::ios::binary) << pText;
}

// The element name is free, as channels are told apart by their attributes and not by their tag.
std::string VxDescChannel(const char *pElement, const std::string &pAttributes)
{
    return std::string("<") + pElement + " " + pAttributes + "/>";
}

// All seven attributes of a channel with acceptable values, as the counterpart to the faulty
// channels in the case table.
const std::string kVxGoodChannel = "ChannelName=\"n\" ChannelType=\"DoubleArray\" ChannelInterpretation=\"i\" "
                                   "SamplingType=\"Regular\" SamplingRate=\"250\" StartTime=\"0\" EndTime=\"500\"";

// The cache type is always included, so a case built with this fails or passes by its root or its
// body alone.
std::string VxDescFile(const std::string &pRoot, const std::string &pBody)
{
    return "<?xml version=\"1.0\"?>\n<" + pRoot + ">\n<cacheType Type=\"OneFile\"/>\n" + pBody + "</" + pRoot + ">\n";
}

} // namespace

TEST(VxCacheDescription, WrittenFilesHoldWhatTheDescriptionHeld)
{
    VxScratchFolder lFolder;
    struct Case
    {
        const char *name;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*fill)(vxCacheDescription &);
        const char *listing;
    };
    // The first case shows the defaults: type 2, written as OneFilePerFrame, 250 per frame, an
    // empty version and an empty Channels element. The time element is left out until a range is
    // set.
    const Case lCases[] = {
        {"nothing but the type", [](vxCacheDescription &) {},
         "Orvantis_Cache_File  \ncacheType Type=OneFilePerFrame \ncacheTimePerFrame TimePerFrame=250 \n"
         "cacheVersion Version= \nChannels  \n"},
        {"range, extras and channels",
         [](vxCacheDescription &pDescription) {
             pDescription.setCacheType(1);
             // Both ends are negative, so the range is written as "-500--250". The reader has to
             // tell the minus signs from the dash between the numbers.
             pDescription.setTimeRange(-500, -250);
             pDescription.setTimePerFrame(125);
             pDescription.setVersion(VxDescText("2.0"));
             // These characters must be escaped in the file; xml.etree and read() both have to
             // give them back as they were.
             pDescription.addExtra(VxDescText("a < b & \"c\""));
             pDescription.addExtra(VxDescText("z\xc3\xbc"));
             // The arguments are name, data type, interpretation, sampling type, rate, start and
             // end. Sampling type 0 is written as Regular and 1 as Irregular.
             pDescription.addChannel(VxDescText("pos"), 3, VxDescText("Points"), 0, 250, -500, -250);
             pDescription.addChannel(VxDescText("w"), 5, VxDescText("Weights"), 1, 0, 10, 20);
             // Type 9 has no name of its own, so it is written as UnknownData. The empty
             // interpretation still gets its attribute.
             pDescription.addChannel(VxDescText("odd"), 9, VxDescText(""), 0, 1, 0, 0);
         },
         "Orvantis_Cache_File  \ncacheType Type=OneFile \ntime Range=-500--250 \ncacheTimePerFrame TimePerFrame=125 \n"
         "cacheVersion Version=2.0 \nextra  a < b & \"c\"\nextra  z\xc3\xbc\nChannels  \n"
         "channel0 ChannelName=pos ChannelType=DoubleVectorArray ChannelInterpretation=Points SamplingType=Regular "
         "SamplingRate=250 StartTime=-500 EndTime=-250 \n"
         "channel1 ChannelName=w ChannelType=FloatArray ChannelInterpretation=Weights SamplingType=Irregular "
         "SamplingRate=0 StartTime=10 EndTime=20 \n"
         "channel2 ChannelName=odd ChannelType=UnknownData ChannelInterpretation= SamplingType=Regular "
         "SamplingRate=1 StartTime=0 EndTime=0 \n"},
    };
    for (const Case &lCase : lCases) {
        const std::string lPath = lFolder / "written.xml";
        vxCacheDescription lDescription(VxDescText(lPath.c_str()));
        lCase.fill(lDescription);
        ASSERT_TRUE(lDescription.write()) << lCase.name;
        // The file is judged by two outside parsers before read() sees it. Otherwise a mistake
        // made alike in writing and reading would cancel out.
        EXPECT_TRUE(VxDescXmllintAccepts(lPath)) << lCase.name;
        EXPECT_EQ(VxDescEtreeListing(lPath), lCase.listing) << lCase.name;

        // A fresh description, so whatever it holds afterwards came from the file.
        vxCacheDescription lRead(VxDescText(lPath.c_str()));
        ASSERT_TRUE(lRead.read()) << lCase.name;
        EXPECT_EQ(lRead.cacheType(), lDescription.cacheType());
        EXPECT_EQ(lRead.hasTimeRange(), lDescription.hasTimeRange());
        EXPECT_EQ(lRead.rangeStart(), lDescription.rangeStart());
        EXPECT_EQ(lRead.rangeEnd(), lDescription.rangeEnd());
        EXPECT_EQ(lRead.timePerFrame(), lDescription.timePerFrame());
        EXPECT_EQ(VxDescUtf8(lRead.version()), VxDescUtf8(lDescription.version()));
        // The counts must agree before the loop uses one index for both descriptions.
        ASSERT_EQ(lRead.extraCount(), lDescription.extraCount());
        for (int i = 0; i < lRead.extraCount(); ++i) {
            vxUtil::WString lWritten, lBack;
            lDescription.extra(i, lWritten);
            lRead.extra(i, lBack);
            EXPECT_EQ(VxDescUtf8(lBack), VxDescUtf8(lWritten));
        }
        ASSERT_EQ(lRead.channelCount(), lDescription.channelCount());
        for (int i = 0; i < lRead.channelCount(); ++i) {
            int lType = -1, lWrittenType = -1;
            lRead.channelDataType(i, lType);
            lDescription.channelDataType(i, lWrittenType);
            // UnknownData reads back as 0, so the type 9 channel is the one that does not keep its
            // number.
            EXPECT_EQ(lType, lWrittenType == 9 ? 0 : lWrittenType) << "a 32-bit float channel reads back as one";
            EXPECT_EQ(lRead.channelSamplingType(i), lDescription.channelSamplingType(i));
            EXPECT_EQ(lRead.channelSamplingRate(i), lDescription.channelSamplingRate(i));
            EXPECT_EQ(lRead.channelStartTime(i), lDescription.channelStartTime(i));
            EXPECT_EQ(lRead.channelEndTime(i), lDescription.channelEndTime(i));
        }
        // The next case uses the same path and must not be judged by this file.
        std::filesystem::remove(lPath);
    }

    // Unknown cache or sampling types write nothing.
    const std::string lPath = lFolder / "refused.xml";
    vxCacheDescription lBadType(VxDescText(lPath.c_str()));
    lBadType.setCacheType(3);
    EXPECT_FALSE(lBadType.write());
    vxCacheDescription lBadSampling(VxDescText(lPath.c_str()));
    // Only the sampling type, 2, is out of range here; the data type, rate and times are
    // acceptable.
    lBadSampling.addChannel(VxDescText("c"), 2, VxDescText("i"), 2, 1, 0, 1);
    EXPECT_FALSE(lBadSampling.write());
    // Both refusals share this path, so neither may have left even an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(lPath));
    // write() does not create missing folders.
    vxCacheDescription lNoFolder(VxDescText((lFolder / "missing/x.xml").c_str()));
    EXPECT_FALSE(lNoFolder.write()) << "a failed save is reported";
}

TEST(VxCacheDescription, ReadsFilesOfOtherWriters)
{
    VxScratchFolder lFolder;
    const std::string lPath = lFolder / "etree.xml";
    // xml.etree writes comments, white space and escaped extras.
    const std::string lScript =
        "import sys, xml.etree.ElementTree as E\n"
        "r = E.Element('Vorlane_Cache_File')\n"
        "r.append(E.Comment('made by a test'))\n"
        "E.SubElement(r, 'cacheType', Type='OneFilePerFrame')\n"
        "E.SubElement(r, 'cacheVersion', Version='3.1')\n"
        "E.SubElement(r, 'extra').text = 'x < y & z'\n"
        "E.SubElement(r, 'unknownElement', Any='thing')\n"
        "c = E.SubElement(r, 'Channels')\n"
        "E.SubElement(c, 'zeta', ChannelName='first', ChannelType='Int32Array', ChannelInterpretation='ids',"
        " SamplingType='regular', SamplingRate='1', StartTime='2', EndTime='3')\n"
        "E.SubElement(c, 'alpha', ChannelName='second', ChannelType='Quaternion', ChannelInterpretation='q',"
        " SamplingType='Regular', SamplingRate='4', StartTime='5', EndTime='6')\n"
        "E.indent(r) if hasattr(E, 'indent') else None\n"
        "E.ElementTree(r).write(sys.argv[1])\n";
    int lStatus = 0;
    VxDescRun("python3 -c \"" + lScript + "\" '" + lPath + "'", lStatus);
    // Without the file nothing below means anything, so a failing Python ends the test here.
    ASSERT_EQ(lStatus, 0);
    vxCacheDescription lDescription(VxDescText(lPath.c_str()));
    ASSERT_TRUE(lDescription.read());
    // The root element has a different name from the one write() uses, and read() accepts it too.
    // The comment and the unknown element beside the known ones are passed over.
    EXPECT_EQ(lDescription.cacheType(), 2);
    EXPECT_EQ(VxDescUtf8(lDescription.version()), "3.1");
    EXPECT_EQ(lDescription.timePerFrame(), 250) << "no cacheTimePerFrame";
    ASSERT_EQ(lDescription.extraCount(), 1);
    vxUtil::WString lExtra;
    lDescription.extra(0, lExtra);
    EXPECT_EQ(VxDescUtf8(lExtra), "x < y & z");
    ASSERT_EQ(lDescription.channelCount(), 2);
    vxUtil::WString lName;
    int lType = -1;
    // Channels keep the order of the file: zeta comes before alpha, so they are not sorted by tag.
    EXPECT_TRUE(lDescription.channelName(0, lName));
    EXPECT_EQ(VxDescUtf8(lName), "first");
    EXPECT_TRUE(lDescription.channelDataType(0, lType));
    EXPECT_EQ(lType, 4);
    EXPECT_EQ(lDescription.channelSamplingType(0), 1) << "only \"Regular\" is regular";
    EXPECT_TRUE(lDescription.channelDataType(1, lType));
    EXPECT_EQ(lType, 0) << "an unknown type name";
    EXPECT_EQ(lDescription.channelSamplingType(1), 0);
    EXPECT_EQ(lDescription.channelStartTime(1), 5);
    // Index 2 is past the last channel. The getters then answer with fixed values, 1 for the
    // sampling type and -1 for the rate, while channelName() returns false.
    EXPECT_EQ(lDescription.channelSamplingType(2), 1);
    EXPECT_EQ(lDescription.channelSamplingRate(2), -1);
    EXPECT_FALSE(lDescription.channelName(2, lName));

    struct Case
    {
        const char *name;
        std::string text;
        bool reads;
    };
    const std::string lRoot = "Orvantis_Cache_File";
    // Root names are compared with their case. Each child of Channels is taken for a channel, so a
    // comment there fails the read, while one beside Channels is skipped. Numbers must fill the
    // whole attribute, which "4x" and "250 ticks" do not, and must fit an int: 99999999999 is
    // beyond 2147483647. The file with the outside entity does read, but the entity's content must
    // not turn up in its extra.
    const Case lCases[] = {
        {"other root", VxDescFile("Other_Cache_File", ""), false},
        {"root in other case", VxDescFile("orvantis_cache_file", ""), false},
        {"not XML", "<Orvantis_Cache_File>", false},
        {"unknown cache type", "<Orvantis_Cache_File><cacheType Type=\"Many\"/></Orvantis_Cache_File>", false},
        {"comment inside Channels", VxDescFile(lRoot, "<Channels><!-- no channel --></Channels>\n"), false},
        {"comment beside Channels", VxDescFile(lRoot, "<!-- fine --><Channels/>\n"), true},
        {"missing attribute", VxDescFile(lRoot, "<Channels>" + VxDescChannel("c", "ChannelName=\"n\"") + "</Channels>"), false},
        {"rate not a number",
         VxDescFile(lRoot, "<Channels>" + VxDescChannel("c", "ChannelName=\"n\" ChannelType=\"Double\" ChannelInterpretation=\"i\" "
                                                               "SamplingType=\"Regular\" SamplingRate=\"4x\" StartTime=\"0\" EndTime=\"1\"") +
                               "</Channels>"),
         false},
        {"time out of range",
         VxDescFile(lRoot, "<Channels>" + VxDescChannel("c", "ChannelName=\"n\" ChannelType=\"Double\" ChannelInterpretation=\"i\" "
                                                               "SamplingType=\"Regular\" SamplingRate=\"4\" StartTime=\"99999999999\" EndTime=\"1\"") +
                               "</Channels>"),
         false},
        {"good channel", VxDescFile(lRoot, "<Channels>" + VxDescChannel("c", kVxGoodChannel) + "</Channels>"), true},
        {"zero time per frame", VxDescFile(lRoot, "<cacheTimePerFrame TimePerFrame=\"0\"/>"), false},
        {"time per frame with text", VxDescFile(lRoot, "<cacheTimePerFrame TimePerFrame=\"250 ticks\"/>"), false},
        {"bad range", VxDescFile(lRoot, "<time Range=\"10\"/>"), false},
        {"missing version", VxDescFile(lRoot, "<cacheVersion/>"), false},
        {"outside entity", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                           "<Orvantis_Cache_File><extra>&e;</extra></Orvantis_Cache_File>", true},
    };
    for (const Case &lCase : lCases) {
        const std::string lCasePath = lFolder / "case.xml";
        VxDescSave(lCasePath, lCase.text);
        vxCacheDescription lCaseDescription(VxDescText(lCasePath.c_str()));
        EXPECT_EQ(lCaseDescription.read(), lCase.reads) << lCase.name;
        // This runs after failed reads too; whatever extras a description then holds are checked
        // as well.
        for (int i = 0; i < lCaseDescription.extraCount(); ++i) {
            vxUtil::WString lText;
            lCaseDescription.extra(i, lText);
            // Lines of the file that the entity points to commonly begin with this text, so
            // finding it would mean the entity was expanded.
            EXPECT_EQ(VxDescUtf8(lText).find("root:"), std::string::npos) << "no outside file is read";
        }
    }
    // Type names are matched with their case: "DoubleArray" is known, "doublearray" gives 0, the
    // number for unknown data.
    EXPECT_EQ(vxCacheTypeFromName("doublearray"), 0);
    EXPECT_STREQ(vxCacheTypeName(0), "UnknownData");
}
