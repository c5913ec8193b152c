// The value forms of the stream: texts, plain values, node references, stores, the attribute
// forms, the node part of every node, and the interface's not-overridden operations.
#include "AttributeCheckableFloat.h"
#include "CheckableFloatArray.h"
#include "Color.h"
#include "MirrorConfiguration.h"
#include "StampConfiguration.h"
#include "StoreStream.h"
#include "objectmodel/MemoryStream.h"
#include "Stream.h"
#include "Vector.h"

#include "RecordingNode.h"
#include "StreamTestNodes.h"
#include "StreamTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Takes two hex digits for each byte, so expected contents are spelled in the order in which they
// lie in the file.
QByteArray Hex(const char *pHex)
{
    return QByteArray::fromHex(pHex);
}

// A node holding a typed reference, recording the events of it.
class HolderNode : public RecordingNode
{
public:
    // Node is a virtual base, so this most derived class constructs it itself; arguments that
    // RecordingNode passes to Node have no effect here.
    HolderNode() : Node(QStringLiteral("holder"), QStringLiteral("holder")) {}
    AttributePointer<LinkNode> m_cLink{this, QStringLiteral("link")};
};

} // namespace

TEST(Stream, TextsStoreTheirUtf8ByteCount)
{
    // Each row gives a text and its stored form: a four-byte count, then the UTF-8 bytes without a
    // terminator. The count is of bytes, so two accented letters of two bytes each around a
    // one-byte t give 5, not 3.
    const struct
    {
        QString m_sText;
        const char *m_pHex;
    } aCases[] = {
        {QString(), "00000000"},
        {QStringLiteral("abc"), "03000000616263"},
        {QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "05000000c3a974c3a9"}, // 3 characters, 5 bytes
        {QString::fromUtf8("\xe2\x82\xac"), "03000000e282ac"},
    };
    for (const auto &cCase : aCases)
    {
        EXPECT_EQ(WrittenBytes([&](Stream &s) { s << cCase.m_sText; }), Hex(cCase.m_pHex)) << cCase.m_pHex;
        OpenFixture cFile(DataFixture(Hex(cCase.m_pHex)));
        // The target starts filled, so the row with count 0 shows that reading empties it instead
        // of leaving it alone.
        QString sRead = QStringLiteral("stale");
        cFile.m_cStream >> sRead;
        // QString compares a null and an empty text as equal, so the first row accepts either.
        EXPECT_EQ(sRead, cCase.m_sText);
    }
}

TEST(Stream, TextWithAZeroByteReadsCutButConsumesAllItsBytes)
{
    // The explicit size 5 keeps the zero byte and the two letters behind it; built from the
    // literal alone, the array would end after "ab".
    OpenFixture cFile(DataFixture(ByteWriter().Utf8(QByteArray("ab\0cd", 5)).I32(77).Data()));
    QString sText;
    cFile.m_cStream >> sText;
    EXPECT_EQ(sText, QStringLiteral("ab"));
    // Finds 77 only if the text moved the stream by all 5 announced bytes. Stopping at the zero
    // byte would leave the rest of the text to be read as the number.
    EXPECT_EQ(cFile.m_cStream.ReadInt(), 77);
}

TEST(Stream, PlainValuesAreTheirLittleEndianBytes)
{
    EXPECT_EQ(WrittenBytes([](Stream &s) { s << true << false; }), Hex("0100"));
    // Lowest byte first: -2 is 0xfffffffe and gives fe ff ff ff, 0x1234 gives 34 12. The int16_t
    // takes two bytes, with no filling up to four.
    EXPECT_EQ(WrittenBytes([](Stream &s) { s << int32_t(-2) << int16_t(0x1234); }), Hex("feffffff3412"));
    EXPECT_EQ(WrittenBytes([](Stream &s) { s << 1.0f << int64_t(0x0102030405060708); }), Hex("0000803f0807060504030201"));
    EXPECT_EQ(WrittenBytes([](Stream &s) { s << Vector(1, 2, 3); }), Hex("0000803f0000004000004040"));
    // Four floats of four bytes, 16 in all, in the order of the constructor's arguments; 0.5 is
    // 0x3f000000 and so ends in 3f.
    EXPECT_EQ(WrittenBytes([](Stream &s) { s << Color(1, 0.5f, 0, 1); }), Hex("0000803f0000003f000000000000803f"));

    // Reading takes the same bytes back.
    OpenFixture cFile(DataFixture(Hex("01feffffff0000803f")));
    bool bFlag = false;
    int32_t iValue = 0;
    float fValue = 0;
    // The same operator serves both directions: it reads here because the stream was opened for
    // loading, and the Serialize methods use it for writing too. The three reads take 1 + 4 + 4
    // bytes, the whole data area.
    cFile.m_cStream == bFlag;
    cFile.m_cStream == iValue;
    cFile.m_cStream == fValue;
    EXPECT_TRUE(bFlag);
    EXPECT_EQ(iValue, -2);
    EXPECT_EQ(fValue, 1.0f);

    // A flag is 0 or 1: any other byte is damage, said where it is.
    for (const char *pByte : {"02", "ff", "7f"})
    {
        SCOPED_TRACE(pByte);
        OpenFixture cDamaged(DataFixture(Hex(pByte)));
        bool bRead = false;
        // The two positions differ on purpose. The data area starts at 272, where the flag lies;
        // the headline gives the stream's position after the byte was read, 273. The mask turns a
        // char that may be negative into 0 to 255, so "ff" is reported as 255 and not as -1.
        ExpectError([&] { cDamaged.m_cStream >> bRead; },
                    QStringLiteral("Corrupt stream file %1 at 273\nThe file is damaged: a flag at byte 272 holds %2, which is "
                                   "neither 0 nor 1.")
                        .arg(cDamaged.Path())
                        .arg(QByteArray::fromHex(pByte).at(0) & 0xFF));
    }
}

TEST(Stream, NullReferenceAndTheSameNodeTwice)
{
    // The journal is one list for the whole process, so entries of earlier tests have to go before
    // anything is counted.
    LinkJournal().clear();
    LinkNode cNode(QStringLiteral("x"));
    QTemporaryDir cDir;
    XStream cStream;
    cStream.Open(cDir.filePath(QStringLiteral("refs.kvx")), true);
    // The positions are taken around the three writes alone, because Close may add to the file
    // what is not part of the references.
    const uint64_t iStart = cStream.CurrentPosition();
    cStream.WritePointer(nullptr);
    cStream.WritePointer(&cNode);
    cStream.WritePointer(&cNode);
    const uint64_t iEnd = cStream.CurrentPosition();
    ASSERT_TRUE(cStream.Close());
    // Each reference takes four bytes: -1 for null, then index 0 twice for the same node. The
    // range holds exactly these 12 bytes, so the node's own record is not written between its
    // references.
    EXPECT_EQ(LoadBytes(cDir.filePath(QStringLiteral("refs.kvx"))).mid(qsizetype(iStart), qsizetype(iEnd - iStart)),
              Hex("ffffffff0000000000000000"));
    // The second reference reuses the first one's entry, so the node has one entry and was
    // serialised once by the time Close returned.
    ASSERT_EQ(cStream.Contents().size(), 1);
    EXPECT_EQ(LinkJournal().count(QStringLiteral("serialize x")), 1);
}

TEST(Stream, StoreIsItsCountThenItsItems)
{
    Store<Vector> aVectors;
    aVectors.Add(Vector(1, 2, 3));
    aVectors.Add(Vector(4, 5, 6));
    const QByteArray aBytes = WrittenBytes([&](Stream &s) { s == aVectors; });
    // A count of four bytes, then two vectors of three floats: 4 + 2 * 12 = 28.
    ASSERT_EQ(aBytes.size(), 4 + 24);
    EXPECT_EQ(aBytes.left(4), Hex("02000000"));
    // The operator and the store's own Serialize must agree on the form, as each has to read what
    // the other wrote.
    EXPECT_EQ(WrittenBytes([&](Stream &s) { aVectors.Serialize(s); }), aBytes);

    // Four values in a row: the store twice, once for each way of reading, then a store with count
    // 0, then the number 0x63, which is 99. An error in the length of one read would spoil the
    // next.
    OpenFixture cFile(DataFixture(aBytes + aBytes + Hex("00000000") + Hex("63000000")));
    Store<Vector> aRead, aItemWise;
    cFile.m_cStream == aRead;
    aItemWise.Serialize(cFile.m_cStream);
    for (const Store<Vector> *pStore : {&aRead, &aItemWise})
    {
        // Stops the test here on a wrong count, since the next line indexes the second item.
        ASSERT_EQ(pStore->ItemCount(), 2u);
        EXPECT_EQ((*pStore)[1], Vector(4, 5, 6));
    }
    // A count of 0 reads no further bytes: the next value follows at once.
    cFile.m_cStream >> aRead;
    // aRead held two vectors before, so this also shows that reading replaces the contents and
    // does not append.
    EXPECT_EQ(aRead.ItemCount(), 0u);
    EXPECT_EQ(cFile.m_cStream.ReadInt(), 99);
}

TEST(Stream, StoreCountBeyondTheFileIsCorruptionBeforeAnyAllocation)
{
    // 100 million vectors announced, 12 bytes present.
    OpenFixture cFile(DataFixture(ByteWriter().I32(100000000).F32(1).F32(2).F32(3).Data()));
    Store<Vector> aRead;
    // The data area starts at 272 and the count takes four bytes, so the error comes at 276:
    // before the first item is read, although 12 bytes of items are there.
    const QString sPosition = QString::number(272 + 4);
    ExpectError([&] { cFile.m_cStream >> aRead; },
                QStringLiteral("Corrupt stream file %1 at %2").arg(cFile.Path(), sPosition));
    // The announced items would need 1.2 GB. The capacity still being 0 shows that the count was
    // held against the file's size before memory was asked for.
    EXPECT_EQ(aRead.Capacity(), 0u);
}

TEST(Stream, LargeStoreCutShortHasDefaultItemsBeyondTheBytesRead)
{
    // 400 000 vectors, 4.8 MB: a large block, which a freed store full of 7s may hand on.
    constexpr uint32_t iCount = 400000;
    // Empties the stock of kept blocks first, so that the one freed below is the only one that the
    // later store can be given.
    Block::ReleaseKeptBlocks();
    // Outlives the store it points into, so it may be compared as an address but not read through.
    const Vector *pDirty = nullptr;
    {
        // The inner scope frees this store before the reading starts; with the store still alive,
        // its block could not be handed on.
        Store<Vector> aDirty;
        ASSERT_TRUE(aDirty.SetItemCount(iCount));
        std::fill(aDirty.begin(), aDirty.end(), Vector(7, 7, 7));
        pDirty = aDirty.Items();
    }
    ByteWriter cBytes;
    cBytes.I32(int32_t(iCount));
    for (int i = 0; i < 10; ++i)
        cBytes.F32(1).F32(2).F32(3);
    // A memory stream, because the cut-short load has to get through: a file stream refuses such a
    // count, as the previous test shows.
    detail::MemoryStream cStream;
    cStream.Write(cBytes.Data().constData(), uint64_t(cBytes.Data().size()));
    // Turns the stream from writing to reading. It then holds 4 + 10 * 12 = 124 bytes behind a
    // count that promises 4.8 MB.
    cStream.Reopen(false);
    Store<Vector> aRead;
    cStream >> aRead;
    ASSERT_EQ(aRead.ItemCount(), iCount);
    // The only kept block of its size: the store got the old bytes to overwrite.
    EXPECT_EQ(aRead.Items(), pDirty);
    // The last vector whose bytes are present; items 0 to 9 come from the stream.
    EXPECT_EQ(aRead[9], Vector(1, 2, 3));
    // The other 399990 items must be default vectors. Any 7 left from the freed store would make
    // the count fall short.
    EXPECT_EQ(std::count(aRead.begin() + 10, aRead.end(), Vector()), iCount - 10);
}

TEST(Stream, EveryOwnOperationOfTheInterfaceIsNotOverridden)
{
    // Overrides nothing. That it can be created at all means that the interface has no pure
    // virtual operation: leaving one out shows at run time, not when compiling.
    class BareStream : public Stream
    {
    };
    BareStream cStream;
    Node cNode;
    char aBuffer[4];
    // Pairs each operation's name with a call of it. The calls are wrapped in functions so that
    // ExpectNotOverridden can run them one by one. A new operation of the interface that is to
    // behave alike needs its own row, as nothing here finds it by itself.
    const std::pair<const char *, std::function<void()>> aSlots[] = {
        {"FileName", [&] { cStream.FileName(); }},
        {"IsValid", [&] { cStream.IsValid(); }},
        {"IsOlderThan", [&] { cStream.IsOlderThan(1); }},
        {"IsNewerThan", [&] { cStream.IsNewerThan(1); }},
        {"ClassVersion", [&] { cStream.ClassVersion(Node::StaticClass()); }},
        {"IsStoring", [&] { cStream.IsStoring(); }},
        {"SetError", [&] { cStream.SetError(true); }},
        {"Version", [&] { cStream.Version(); }},
        {"CurrentPosition", [&] { cStream.CurrentPosition(); }},
        {"SetCurrentPosition", [&] { cStream.SetCurrentPosition(0); }},
        {"ReportCorruption", [&] { cStream.ReportCorruption(); }},
        {"Open", [&] { cStream.Open(QStringLiteral("x"), false); }},
        {"Reopen", [&] { cStream.Reopen(true); }},
        {"Close", [&] { cStream.Close(); }},
        {"Eof", [&] { cStream.Eof(); }},
        {"ReadContents", [&] { cStream.ReadContents(); }},
        {"Read", [&] { cStream.Read(aBuffer, 4); }},
        {"Write", [&] { cStream.Write(aBuffer, 4); }},
        {"ReadToFile", [&] { cStream.ReadToFile(QStringLiteral("x")); }},
        {"WriteFromFile", [&] { cStream.WriteFromFile(QStringLiteral("x")); }},
        {"ReadPointer", [&] { cStream.ReadPointer(); }},
        {"WritePointer", [&] { cStream.WritePointer(&cNode); }},
    };
    // The name is used in the expected text as well, so a row has to spell it as the interface's
    // message does: "Read" stands for kalvex::Stream::Read.
    for (const auto &[pName, fCall] : aSlots)
        ExpectNotOverridden(fCall, QStringLiteral("kalvex::Stream::%1").arg(pName), QStringLiteral("Stream"));
}

TEST(Stream, NodePartFollowsTheNodeFileVersionOfTheClassTable)
{
    // -1: the class table does not list Node.
    for (int iNodeVersion : {-1, 0, 1, 2})
    {
        Fixture cFixture;
        if (iNodeVersion >= 0)
            cFixture.m_aClasses = {{QStringLiteral("Node"), iNodeVersion}};
        // The owner data is a single reference with index 0, which ReadPointer below follows to
        // the first entry.
        cFixture.m_aOwnerData = ByteWriter().I32(0).Data();
        ByteWriter cData;
        // The record grows with the version: the identifier is there from the start, the display
        // name from version 1, the list of added attributes from version 2. A class table without
        // Node reads like version 0.
        cData.Text(QStringLiteral("id"));
        if (iNodeVersion > 0)
            cData.Text(QStringLiteral("shown"));
        // One added attribute: the count 1, then its type, its identifier and its value.
        if (iNodeVersion > 1)
            cData.I32(1).I32(Attribute::atInteger).Text(QStringLiteral("extra")).I32(42);
        cFixture.m_aEntries = {{QStringLiteral("TestPlainNode"), cData.Data()}};

        OpenFixture cFile(cFixture);
        // Declared after the file, so it is destroyed first and deletes the loaded nodes while the
        // stream still exists.
        NodeSweep cSweep;
        EXPECT_EQ(cFile.m_cStream.ClassVersion(Node::StaticClass()), iNodeVersion);
        Node *pNode = cFile.m_cStream.ReadPointer();
        ASSERT_NE(pNode, nullptr);
        EXPECT_EQ(pNode->StringID(), QStringLiteral("id"));
        // For -1 and 0 the record holds no display name, and the node's must stay empty instead of
        // taking over the identifier.
        EXPECT_EQ(pNode->DisplayName(), iNodeVersion > 0 ? QStringLiteral("shown") : QString());
        EXPECT_EQ(pNode->AttributeValue(QStringLiteral("extra")), iNodeVersion > 1 ? QStringLiteral("42") : QString());
        EXPECT_EQ(cFile.m_cStream.Contents()[0].m_iLength, cData.Size());
    }
}

TEST(Stream, AddedAttributesRoundTripWithTheirIdentifiers)
{
    // The texts are compared letter by letter after the round trip, so each is spelled as AsString
    // gives it: a float with six decimals, but the parts of colours and vectors without trailing
    // zeros.
    const struct
    {
        Attribute::AttributeType m_eType;
        const char *m_pText;
    } aAdded[] = {
        {Attribute::atInteger, "-7"},        {Attribute::atFloat, "0.250000"}, {Attribute::atBool, "true"},
        {Attribute::atString, "some text"}, {Attribute::atColor, "1 0.5 0 1"}, {Attribute::atVector, "0.1 2 -3"},
    };
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("added.kvx"));
    {
        // The node and the writing stream end with this scope, so what is read below can come only
        // from the file.
        PlainNode cNode(QStringLiteral("owner"));
        for (const auto &cAdded : aAdded)
        {
            // The type's number makes the identifier, which is distinct because no type occurs
            // twice in the table. The check below builds it in the same way.
            const QString sID = QStringLiteral("added%1").arg(int(cAdded.m_eType));
            cNode.AddAttribute(cAdded.m_eType, sID)->SetFromString(QString::fromUtf8(cAdded.m_pText), 0);
        }
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cNode);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    NodeSweep cSweep;
    Node *pNode = cStream.ReadPointer();
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->StringID(), QStringLiteral("owner"));
    for (const auto &cAdded : aAdded)
    {
        const Attribute *pAttribute = pNode->AttributeByID(QStringLiteral("added%1").arg(int(cAdded.m_eType)));
        ASSERT_NE(pAttribute, nullptr) << cAdded.m_pText;
        EXPECT_EQ(pAttribute->Type(), cAdded.m_eType);
        EXPECT_EQ(pAttribute->AsString(0), QString::fromUtf8(cAdded.m_pText));
    }
}

TEST(Stream, AddedAttributeOfAnUncreatableTypeIsCorruption)
{
    for (int iType : {0, 5, 10, -3})
    {
        Fixture cFixture;
        cFixture.m_aClasses = {{QStringLiteral("Node"), 2}};
        cFixture.m_aOwnerData = ByteWriter().I32(0).Data();
        // A version 2 node part: the identifier, an empty display name, one added attribute with
        // the type under test and its identifier "a". No value follows.
        cFixture.m_aEntries = {{QStringLiteral("TestPlainNode"),
                                ByteWriter().Text(QStringLiteral("id")).Text(QString()).I32(1).I32(iType).Text(QStringLiteral("a")).Data()}};
        OpenFixture cFile(cFixture);
        NodeSweep cSweep;
        LogCapture cLog;
        // The error stays inside the contents loop: the load reports false.
        EXPECT_FALSE(cFile.m_cStream.ReadContents()) << iType;
        // ReadContents only reports false, so the log is where the reason can be seen.
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Corrupt content found in file: "))) << iType;
    }
}

TEST(Stream, TypedReferenceOfAnotherClassReadsAsNull)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("typed.kvx"));
    {
        PlainNode cPlain(QStringLiteral("plain"));
        LinkNode cLink(QStringLiteral("link"));
        XStream cStream;
        cStream.Open(sFile, true);
        // Three references for three reads below: the plain node for the first pointer, the link
        // node for the second, and the plain node again for the pointer attribute.
        cStream.WritePointer(&cPlain);
        cStream.WritePointer(&cLink);
        cStream.WritePointer(&cPlain);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    NodeSweep cSweep;
    // A node on the stack, created after cSweep: it is gone before the sweep's destructor looks
    // for new nodes, which it would otherwise delete.
    LinkNode cStale(QStringLiteral("stale"));
    // Starts non-null, so the null found below was really assigned by the read.
    LinkNode *pFirst = &cStale;
    LinkNode *pSecond = nullptr;
    cStream == pFirst;
    cStream == pSecond;
    EXPECT_EQ(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // The mismatch before it must not disturb the stream: the next reference still leads to its
    // own node.
    EXPECT_EQ(pSecond->StringID(), QStringLiteral("link"));

    // A pointer attribute of another class reads null too.
    HolderNode cHolder;
    // Reads the third reference, to the same plain node that was refused for pFirst.
    cHolder.m_cLink.Serialize(cStream);
    EXPECT_EQ(cHolder.m_cLink.Value(), nullptr);
}

TEST(Stream, PointerAttributeReadBackIsConnectedToItsNode)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("pointer.kvx"));
    {
        HolderNode cHolder;
        LinkNode cLink(QStringLiteral("target"));
        cHolder.m_cLink = &cLink;
        XStream cStream;
        cStream.Open(sFile, true);
        cHolder.m_cLink.Serialize(cStream);
        ASSERT_TRUE(cStream.Close());
    }
    XStream cStream;
    cStream.Open(sFile, false);
    NodeSweep cSweep;
    // Destroyed before cSweep, so the attribute lets go of its target before the sweep deletes
    // that node.
    HolderNode cHolder;
    // Cleared after the holder was built, so that the first entry below comes from the read and
    // not from the construction.
    Journal().clear();
    cHolder.m_cLink.Serialize(cStream);
    LinkNode *pTarget = cHolder.m_cLink.Value();
    ASSERT_NE(pTarget, nullptr);
    EXPECT_EQ(pTarget->StringID(), QStringLiteral("target"));
    // Checks the connection itself, not only the pointer: the source must be the target's own THIS
    // attribute.
    EXPECT_EQ(cHolder.m_cLink.Source(), &pTarget->ThisAttribute());
    ASSERT_FALSE(Journal().empty());
    EXPECT_EQ(Journal().front(), (Heard{&cHolder, &cHolder.m_cLink, etValueChanged}));
}

TEST(Stream, ValueAttributesStoreTheirBytesWithoutEvents)
{
    RecordingNode cOwner(QStringLiteral("owner"));
    AttributeInstance<int> cInt(&cOwner, QStringLiteral("i"), -2);
    AttributeInstance<CheckableFloat> cCheckable(&cOwner, QStringLiteral("c"), CheckableFloat(true, 0.5f));
    AttributeInstance<QString> cText(&cOwner, QStringLiteral("t"), QStringLiteral("abc"));
    const QByteArray aBytes = WrittenBytes([&](Stream &s) {
        cInt.Serialize(s);
        cCheckable.Serialize(s);
        cText.Serialize(s);
    });
    // The checkable float takes eight bytes: the flag, three padding bytes of 0, then 0.5. The
    // integer takes four, the text its count and three letters.
    EXPECT_EQ(aBytes, Hex("feffffff" "010000000000003f" "03000000616263"));

    // Padding bytes in the file are not taken over.
    OpenFixture cFile(DataFixture(Hex("05000000" "00ffffff0000803f" "0000000000")));
    // The attributes were built with values above, so whatever the journal holds so far does not
    // count.
    Journal().clear();
    cInt.Serialize(cFile.m_cStream);
    cCheckable.Serialize(cFile.m_cStream);
    cText.Serialize(cFile.m_cStream);
    EXPECT_EQ(cInt.Value(), 5);
    EXPECT_EQ(cCheckable.Value(), CheckableFloat(false, 1.0f));
    // The padding is looked at by itself, so the check does not rest on whether the comparison
    // above includes it. The file held ff in all three bytes.
    EXPECT_EQ(std::vector<int>(std::begin(cCheckable.Value().m_aPadding), std::end(cCheckable.Value().m_aPadding)),
              (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(cText.Value(), QString());
    // All three values changed, yet the owner heard nothing. Reading a pointer attribute does
    // announce the change, as the previous test shows.
    EXPECT_TRUE(Journal().empty());
}

TEST(Stream, CheckableFloatArrayFormAndItsStateFlag)
{
    CheckableFloatArray cArray;
    cArray.AddElement(0, QStringLiteral("A"), 0, 90, 60);
    cArray.AddElement(1, QStringLiteral("B"), 1, 2, 1.5f);
    cArray.SetComplementary(true);
    // The state is static, one flag for all arrays, so the test sets it instead of relying on what
    // ran before.
    CheckableFloatArray::SetState(true);
    const QByteArray aBytes = WrittenBytes([&](Stream &s) { cArray.Serialize(s); });
    // The count stands between two flag bytes; then each element follows as its name and three
    // floats, in the order in which AddElement took them.
    EXPECT_EQ(aBytes, ByteWriter()
                          .U8(1)
                          .I32(2)
                          .U8(1)
                          .Text(QStringLiteral("A")).F32(0).F32(90).F32(60)
                          .Text(QStringLiteral("B")).F32(1).F32(2).F32(1.5f)
                          .Data());

    // Three elements: the third is read past, so the value behind it is read correctly;
    // reading a stored off state turns the shared flag off.
    ByteWriter cThree;
    // Both flags are off here, the opposite of the array written above.
    cThree.U8(0).I32(3).U8(0);
    for (const char *pName : {"x", "y", "z"})
        cThree.Text(QString::fromLatin1(pName)).F32(1).F32(2).F32(3);
    cThree.I32(1234);
    OpenFixture cFile(DataFixture(cThree.Data()));
    CheckableFloatArray cRead;
    cRead.Serialize(cFile.m_cStream);
    EXPECT_FALSE(CheckableFloatArray::State());
    // Two elements are kept although the file has three, and they are the first two, "x" and "y".
    EXPECT_EQ(cRead.Size(), 2u);
    EXPECT_EQ(cRead.Name(1), QStringLiteral("y"));
    EXPECT_FALSE(cRead.IsComplementary());
    // The third element takes 4 + 1 + 12 = 17 bytes. Had they been left in the stream, this read
    // would start at the count of its name instead of at 1234.
    EXPECT_EQ(cFile.m_cStream.ReadInt(), 1234);

    // 50 million elements are announced and none is present. The error comes after the 1 + 4 + 1
    // bytes in front of the elements, at 278, before the first name is read.
    OpenFixture cHuge(DataFixture(ByteWriter().U8(1).I32(50000000).U8(0).Data()));
    ExpectError([&] { cRead.Serialize(cHuge.m_cStream); },
                QStringLiteral("Corrupt stream file %1 at %2").arg(cHuge.Path(), QString::number(272 + 6)));
}

TEST(Stream, StampAndMirrorConfigurationsStoreTheirFields)
{
    StampConfiguration cStamp;
    cStamp.m_sFileName = QStringLiteral("s.png");
    cStamp.m_bEnabled = true;
    cStamp.m_fRotation = 1.5f;
    cStamp.m_bFlipRandomizeY = true;
    cStamp.m_fStrengthJitter = 0.75f;
    const QByteArray aStamp = WrittenBytes([&](Stream &s) { cStamp.Serialize(s); });
    // Fields that the test left alone are stored with their defaults, such as 0.35 and 0.4. Three
    // flag bytes are 1 although only two flags were set, so one of them is on by default. Changing
    // a default changes these bytes.
    EXPECT_EQ(aStamp, ByteWriter()
                          .Text(QStringLiteral("s.png"))
                          .U8(1).U8(1).U8(0).U8(0).U8(0)
                          .F32(1.5f)
                          .U8(0).U8(0).U8(1)
                          .F32(0).F32(0.35f).F32(0.4f).F32(0.4f).F32(0.75f)
                          .Data());

    MirrorConfiguration cMirror;
    cMirror.SetMirrorMode(5);
    const QByteArray aMirror = WrittenBytes([&](Stream &s) { cMirror.Serialize(s); });
    // The mode itself is not stored: no field here holds 5. What is written are the settings that
    // the mode stands for.
    EXPECT_EQ(aMirror, ByteWriter().U8(1).I32(1).I32(1).F32(0).F32(1).F32(0).I32(1).F32(0).F32(0).F32(0).Data());

    // The attributes store the same forms.
    Node cOwner;
    AttributeInstance<StampConfiguration> cStampAttribute(&cOwner, QStringLiteral("stamp"));
    AttributeInstance<MirrorConfiguration> cMirrorAttribute(&cOwner, QStringLiteral("mirror"));
    // The two records lie directly behind each other, so the mirror is read correctly only if the
    // stamp took exactly its own bytes.
    OpenFixture cFile(DataFixture(aStamp + aMirror));
    cStampAttribute.Serialize(cFile.m_cStream);
    cMirrorAttribute.Serialize(cFile.m_cStream);
    EXPECT_EQ(cStampAttribute.Value().m_sFileName, QStringLiteral("s.png"));
    EXPECT_EQ(cStampAttribute.Value().m_fStrengthJitter, 0.75f);
    EXPECT_TRUE(cStampAttribute.Value().m_bFlipRandomizeY);
    // The mode has to be worked out again from the fields that were read, since the file does not
    // contain the 5.
    EXPECT_EQ(cMirrorAttribute.Value().MirrorMode(), 5);
}
