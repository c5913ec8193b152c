// The file container: layout of new files, references and cycles, every older layout, damaged
// files, embedded files, full disks, file events, progress and the safe save.
#include "AxisAlignedBoundingBox.h"
#include "StoreStream.h"
#include "objectmodel/StreamHooks.h"
#include "objectmodel/XStream.h"

#include "StreamTestNodes.h"
#include "StreamTestSupport.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>

#include <gtest/gtest.h>

#include <random>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Reads little-endian numbers and texts from the bytes of a written file.
class ByteReader
{
public:
    explicit ByteReader(const QByteArray &aBytes) : m_aBytes(aBytes) {}
    // Past the end this answers zero but still moves on by the size of the type, so an overrun
    // shows up when a test compares m_iPosition with an expected place. The bytes are copied
    // because a number may start at any offset.
    template <class T>
    T Number()
    {
        T tValue{};
        if (m_iPosition + qsizetype(sizeof(T)) <= m_aBytes.size())
            std::memcpy(&tValue, m_aBytes.constData() + m_iPosition, sizeof(T));
        m_iPosition += sizeof(T);
        return tValue;
    }
    // The count in front is in UTF-8 bytes, not characters, and no terminator follows: "Node"
    // takes 4 + 4 = 8 bytes.
    QString Text()
    {
        const int32_t iCount = Number<int32_t>();
        const QString sText = QString::fromUtf8(m_aBytes.mid(m_iPosition, iCount));
        m_iPosition += iCount;
        return sText;
    }
    // Public so that tests can jump to a known offset, such as the class table at 268.
    qsizetype m_iPosition = 0;

private:
    QByteArray m_aBytes;
};

// Writes root A, which refers to B and C; C refers back to A.
void WriteCycle(const QString &sFileName)
{
    LinkNode cA(QStringLiteral("a")), cB(QStringLiteral("b")), cC(QStringLiteral("c"));
    cA.m_iValue = 1;
    cA.m_pFirst = &cB;
    cA.m_pSecond = &cC;
    cC.m_pFirst = &cA;
    XStream cStream;
    cStream.Open(sFileName, true);
    // Only the root is handed over; B and C get into the file through its references. Node data is
    // written by Close, so the three nodes must stay alive until then.
    cStream.WritePointer(&cA);
    ASSERT_TRUE(cStream.Close());
}

// Hooks into the file events for as long as it lives. The hook and the records are static, so one
// instance at a time is the rule, and the destructor clears the hook instead of putting back an
// earlier one.
struct FileEvents
{
    FileEvents()
    {
        s_aEvents.clear();
        detail::s_cStreamHooks.m_pFileEvent = &Hear;
    }
    ~FileEvents() { detail::s_cStreamHooks.m_pFileEvent = nullptr; }
    // The answer is the name the stream goes on to use: s_sTo for an exact match with s_sFrom,
    // otherwise the name unchanged.
    static QString Hear(detail::StreamFileEvent eType, const QString &sName)
    {
        s_aEvents.emplace_back(int(eType), sName);
        return sName == s_sFrom ? s_sTo : sName;
    }
    static inline std::vector<std::pair<int, QString>> s_aEvents;
    static inline QString s_sFrom, s_sTo;
};

// Turns the three progress hooks into lines of text, so that the order and the arguments of a
// whole transfer can be compared as one list. As above, the hooks are global and end up null.
struct ProgressCalls
{
    ProgressCalls()
    {
        s_aCalls.clear();
        detail::s_cStreamHooks.m_pProgressStart = [](const QString &sText, int64_t iTotal, int64_t iStep) {
            s_aCalls.append(QStringLiteral("start %1 %2 %3").arg(sText).arg(iTotal).arg(iStep));
        };
        detail::s_cStreamHooks.m_pProgressSet = [](int64_t iValue) { s_aCalls.append(QStringLiteral("set %1").arg(iValue)); };
        detail::s_cStreamHooks.m_pProgressEnd = [] { s_aCalls.append(QStringLiteral("end")); };
    }
    ~ProgressCalls()
    {
        detail::s_cStreamHooks.m_pProgressStart = nullptr;
        detail::s_cStreamHooks.m_pProgressSet = nullptr;
        detail::s_cStreamHooks.m_pProgressEnd = nullptr;
    }
    static inline QStringList s_aCalls;
};

// The first term alone repeats every 256 bytes, so blocks swapped at round offsets would look
// alike. The second term shifts the pattern every 4093 bytes: byte 0 is 0, while byte 4096 is 0 +
// 1 = 1.
QByteArray Pattern(qsizetype iSize)
{
    QByteArray aBytes(iSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < iSize; ++i)
        aBytes[i] = char((i * 7 + i / 4093) & 0xFF);
    return aBytes;
}

// The position is a byte offset from the start of the file, in decimal, and has to match exactly.
QString CorruptAt(const QString &sFile, uint64_t iPosition)
{
    return QStringLiteral("Corrupt stream file %1 at %2").arg(sFile).arg(iPosition);
}

} // namespace

TEST(XStream, NewFileHasHeaderClassTableDataAndEmptyContents)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("new.kvx"));
    {
        XStream cStream;
        cStream.Open(sFile, true);
        ASSERT_TRUE(cStream.IsValid());
        EXPECT_EQ(cStream.Version(), 505);
        cStream << int32_t(0x12345678);
        // Both fields are set after Open and after data was written, and still have to appear in
        // the header at the start of the file, so Close must write them back there.
        cStream.m_iThumbnailPosition = 77;
        cStream.m_iHeaderWord = 9;
        ASSERT_TRUE(cStream.Close());
    }
    const QByteArray aBytes = LoadBytes(sFile);
    ByteReader cIn(aBytes);
    EXPECT_EQ(cIn.Number<int32_t>(), 505);
    // Offset 4 holds the position of the contents table, which is known only once the data before
    // it has been written.
    const int64_t iTable = cIn.Number<int64_t>();
    EXPECT_EQ(cIn.Number<int64_t>(), 77);
    EXPECT_EQ(cIn.Number<int32_t>(), 9);
    // The fields take 4 + 8 + 8 + 4 = 24 bytes. The 244 zero bytes after them bring the header to
    // 268, where the class table starts.
    EXPECT_EQ(aBytes.mid(24, 244), QByteArray(244, '\0'));

    cIn.m_iPosition = 268;
    int32_t iClasses = 0;
    // The table holds the registered classes in registry order, so the expected count comes from
    // the registry and a new test class does not break the test.
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        ++iClasses;
    ASSERT_EQ(cIn.Number<int32_t>(), iClasses);
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
    {
        EXPECT_EQ(cIn.Text(), pClass->Name());
        EXPECT_EQ(cIn.Number<int32_t>(), pClass->FileVersion());
    }
    EXPECT_EQ(cIn.Number<int32_t>(), 0x12345678);
    // The contents table begins directly after the single stored number, and with no node written
    // its count of zero ends the file.
    EXPECT_EQ(cIn.m_iPosition, iTable);
    EXPECT_EQ(cIn.Number<int32_t>(), 0) << "contents count";
    EXPECT_EQ(cIn.m_iPosition, aBytes.size());
}

TEST(XStream, CycleStoresEachNodeOnceAndReadsBackTheFinalObjects)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("cycle.kvx"));
    // The journal is shared by the tests of this program, so entries left by earlier ones have to
    // go before anything is counted.
    LinkJournal().clear();
    {
        LogCapture cLog;
        WriteCycle(sFile);
        // A is reached twice, as the root and through C, but must be serialized once; otherwise
        // the cycle would never end.
        EXPECT_EQ(LinkJournal().count(QStringLiteral("serialize a")), 1);
        EXPECT_EQ(LinkJournal().count(QStringLiteral("serialize c")), 1);
        EXPECT_TRUE(cLog.Text().startsWith(QStringLiteral("File contents:\n0000: ")));
    }

    XStream cStream;
    cStream.Open(sFile, false);
    NodeSweep cSweep;
    LinkJournal().clear();
    // The first ReadPointer loads all entries of the contents table, not just the root. That is
    // why B and C can be taken from Contents below.
    auto *pA = dynamic_cast<LinkNode *>(cStream.ReadPointer());
    ASSERT_NE(pA, nullptr);
    // Every node exists before any of them reads its data.
    EXPECT_EQ(LinkJournal(), (QStringList{"new", "new", "new", "serialize a", "serialize b", "serialize c"}));
    const QVector<XStream::ContentsEntry> &aContents = cStream.Contents();
    ASSERT_EQ(aContents.size(), 3);
    // Entries stand in the order in which the references were met: a as the root, then b and c as
    // its first and second reference.
    auto *pB = dynamic_cast<LinkNode *>(aContents[1].m_pNode);
    auto *pC = dynamic_cast<LinkNode *>(aContents[2].m_pNode);
    ASSERT_TRUE(pB && pC);
    EXPECT_EQ(pB->StringID(), QStringLiteral("b"));
    EXPECT_EQ(pA->m_iValue, 1);
    EXPECT_EQ(pA->m_pFirst, pB);
    EXPECT_EQ(pA->m_pSecond, pC);
    // This back reference can be a final pointer because A already existed, though not yet fully
    // read, when C's data was loaded.
    EXPECT_EQ(pC->m_pFirst, pA);
    // Records follow one another without a gap, so an entry's position plus its length is the
    // start of the next.
    EXPECT_EQ(aContents[0].m_iPosition + aContents[0].m_iLength, aContents[1].m_iPosition);
}

TEST(XStream, IndependentReaderListsTheContainer)
{
#if !defined(KALVEX_PYTHON) || !defined(KALVEX_STREAM_LISTING)
    GTEST_SKIP() << "no Python 3 interpreter was found when the tests were configured";
#else
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("listed.kvx"));
    WriteCycle(sFile);
    QProcess cReader;
    cReader.start(QStringLiteral(KALVEX_PYTHON), {QStringLiteral(KALVEX_STREAM_LISTING), sFile});
    // The limit is in milliseconds. A reader that hangs fails the test after 30 seconds instead of
    // blocking the run.
    ASSERT_TRUE(cReader.waitForFinished(30000));
    ASSERT_EQ(cReader.exitCode(), 0) << cReader.readAllStandardError().toStdString();

    // The expected listing, from the registry and the layout: 3 nodes of 4 + 4 + 4 + 8 bytes
    // of link data and their node part (ID, display name, no added attributes).
    XStream cStream;
    cStream.Open(sFile, false);
    NodeSweep cSweep;
    ASSERT_TRUE(cStream.ReadContents());
    // The table follows the last record, so its expected position is the third entry's position
    // plus its length.
    QStringList aExpected{QStringLiteral("version 505"), QStringLiteral("table position %1").arg(cStream.Contents()[2].m_iPosition +
                                                                                               cStream.Contents()[2].m_iLength),
                          QStringLiteral("thumbnail position 0"), QStringLiteral("header word 0")};
    int iClasses = 0;
    QStringList aClasses;
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next(), ++iClasses)
        aClasses.append(QStringLiteral("class %1 %2").arg(pClass->Name()).arg(pClass->FileVersion()));
    aExpected << QStringLiteral("classes %1").arg(iClasses) << aClasses << QStringLiteral("contents 3");
    int64_t iPosition = cStream.Contents()[0].m_iPosition;
    for (int i = 0; i < 3; ++i)
    {
        // One-letter texts take 4 + 1 bytes each, for ID and display name. With the attribute
        // count, the value and two references of 4 bytes each, a record has 5 + 5 + 16 = 26 bytes.
        const int64_t iLength = (4 + 1) + (4 + 1) + 4 + 4 + 4 + 4;
        aExpected << QStringLiteral("entry %1 TestLinkNode %2 %3").arg(i).arg(iPosition).arg(iLength);
        iPosition += iLength;
    }
    EXPECT_EQ(QString::fromUtf8(cReader.readAllStandardOutput()), aExpected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
#endif
}

TEST(XStream, ContentsLogLinesGiveIndexPositionLengthAndClass)
{
    // Four entries; entry 3 of class TreeNode at 500 with the recorded length 32.
    ByteWriter cOut;
    // Header by hand: version, table position still 0, thumbnail position, header word and
    // padding. Then come a class count of 0 and one null reference as the data.
    cOut.I32(505).I64(0).I64(0).I32(0).Zeros(244).I32(0).I32(-1);
    // Pads up to offset 500, so that the position in the log is a known hexadecimal number: 500 is
    // 1f4.
    cOut.Zeros(int(500 - cOut.Size()));
    // The ID text takes 4 + 1 = 5 bytes, the length given for the three plain entries. The four
    // links, all null, and the two flag bytes are what a TreeNode reads after it.
    cOut.Bytes(NodePart(QStringLiteral("t"), QStringLiteral("t"), -1)).I32(-1).I32(-1).I32(-1).I32(-1).U8(0).U8(1);
    const int64_t iTable = cOut.Size();
    cOut.I32(4);
    // Entries may share a position: the three plain nodes and the tree node all read from the same
    // bytes at 500.
    for (int i = 0; i < 3; ++i)
        cOut.Text(QStringLiteral("TestPlainNode")).I64(500).I64(5);
    cOut.Text(QStringLiteral("TreeNode")).I64(500).I64(32);
    // The table's position is known only now, so the zero written at offset 4 is replaced.
    cOut.PatchI64(4, iTable);

    LogCapture cLog;
    OpenFixture cFile(cOut.Data());
    NodeSweep cSweep;
    EXPECT_TRUE(cFile.m_cStream.ReadContents());
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("File contents:\n0000: 000001f4(00000005) TestPlainNode\n")));
    // The index is decimal with four digits, while position and length are hexadecimal with eight:
    // 32 is printed as 00000020.
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("\n0003: 000001f4(00000020) TreeNode\n")));
}

TEST(XStream, OlderLayoutsAndReferenceForms)
{
    NodeSweep cSweep;
    // The references are passed as raw bytes because their form depends on the file version,
    // whereas the node part and the value keep their places before them.
    auto LinkData = [](const QString &sName, int iNodeVersion, const QByteArray &aReferences) {
        return ByteWriter().Bytes(NodePart(sName, sName, iNodeVersion)).I32(7).Bytes(aReferences).Data();
    };

    {
        SCOPED_TRACE("504: class table at 12, no header fields, index references");
        Fixture cFixture;
        cFixture.m_iVersion = 504;
        // A class in the file's table that is not registered here does no harm by itself: the
        // stream stays valid as long as no node needs that class.
        cFixture.m_aClasses = {{QStringLiteral("Node"), 1}, {QStringLiteral("NotRegisteredAnywhere"), 3}};
        cFixture.m_aOwnerData = ByteWriter().I32(0).Data();
        // References are entry indexes and -1 is null: a points at 1, which is b, and both
        // references of b point at 0, which is a.
        cFixture.m_aEntries = {{QStringLiteral("TestLinkNode"), LinkData(QStringLiteral("a"), 1, ByteWriter().I32(1).I32(-1).Data())},
                               {QStringLiteral("TestLinkNode"), LinkData(QStringLiteral("b"), 1, ByteWriter().I32(0).I32(0).Data())}};
        OpenFixture cFile(cFixture);
        EXPECT_TRUE(cFile.m_cStream.IsValid());
        EXPECT_EQ(cFile.m_cStream.ClassVersion(Node::StaticClass()), 1);
        // A class that the file's table does not list has version -1, which is different from a
        // listed version 0.
        EXPECT_EQ(cFile.m_cStream.ClassVersion(LinkNode::StaticClass()), -1);
        auto *pA = dynamic_cast<LinkNode *>(cFile.m_cStream.ReadPointer());
        ASSERT_NE(pA, nullptr);
        EXPECT_EQ(pA->DisplayName(), QStringLiteral("a"));
        ASSERT_NE(pA->m_pFirst, nullptr);
        EXPECT_EQ(dynamic_cast<LinkNode *>(pA->m_pFirst)->m_pSecond, pA);
    }
    {
        SCOPED_TRACE("502: class table at 4, references with class names, inline nodes");
        Fixture cFixture;
        cFixture.m_iVersion = 502;
        cFixture.m_aClasses = {{QStringLiteral("Node"), 0}};
        ByteWriter cB;
        // In this form -1 after a class name means that the node's data follows on the spot; with
        // an empty class name it means null.
        cB.Text(QStringLiteral("TestLinkNode")).I32(-1); // a.first: b, inline
        cB.Bytes(LinkData(QStringLiteral("b"), 0,
                          ByteWriter().Text(QStringLiteral("TestLinkNode")).I32(0).Text(QString()).I32(-1).Data()));
        // Nodes are numbered as they are created, a as 0 and b as 1. So b can refer to a by 0
        // although a is still being read at that point.
        cB.Text(QStringLiteral("TestLinkNode")).I32(1); // a.second: node table index 1, b
        ByteWriter cOwner;
        cOwner.Text(QStringLiteral("TestLinkNode")).I32(-1).Bytes(LinkData(QStringLiteral("a"), 0, cB.Data()));
        cOwner.Text(QStringLiteral("TestLinkNode")).I32(9); // no such node table index
        cFixture.m_aOwnerData = cOwner.Data();
        OpenFixture cFile(cFixture);
        EXPECT_EQ(cFile.m_cStream.ClassVersion(Node::StaticClass()), 0);
        auto *pA = dynamic_cast<LinkNode *>(cFile.m_cStream.ReadPointer());
        ASSERT_NE(pA, nullptr);
        auto *pB = dynamic_cast<LinkNode *>(pA->m_pFirst);
        ASSERT_NE(pB, nullptr);
        EXPECT_EQ(pB->StringID(), QStringLiteral("b"));
        EXPECT_EQ(pB->m_pFirst, pA);
        EXPECT_EQ(pB->m_pSecond, nullptr);
        EXPECT_EQ(pA->m_pSecond, pB);
        // An index that names no node gives null in this old form, not an error as in files with a
        // contents table.
        EXPECT_EQ(cFile.m_cStream.ReadPointer(), nullptr);
    }
    {
        SCOPED_TRACE("501: data at 4, no class table");
        OpenFixture cFile(DataFixture(ByteWriter()
                                          .Text(QStringLiteral("TestPlainNode"))
                                          .I32(-1)
                                          .Bytes(NodePart(QStringLiteral("p"), QString(), -1))
                                          .Text(QString())
                                          .I32(-1)
                                          .Data(),
                                      501));
        EXPECT_EQ(cFile.m_cStream.ClassVersion(Node::StaticClass()), -1);
        Node *pNode = cFile.m_cStream.ReadPointer();
        ASSERT_NE(pNode, nullptr);
        EXPECT_EQ(pNode->StringID(), QStringLiteral("p"));
        EXPECT_EQ(cFile.m_cStream.ReadPointer(), nullptr) << "empty class name";
    }
    {
        SCOPED_TRACE("300 reads class and index; 299 reads class and name of a live node");
        LinkNode cLive(QStringLiteral("live"));
        OpenFixture c300(DataFixture(ByteWriter().Text(QStringLiteral("TestLinkNode")).I32(0).Data(), 300));
        // The live node does not count here: version 300 looks in the nodes of this stream, and
        // none has been loaded yet.
        EXPECT_EQ(c300.m_cStream.ReadPointer(), nullptr);
        OpenFixture c299(DataFixture(ByteWriter()
                                         .Text(QStringLiteral("TestLinkNode"))
                                         .Text(QStringLiteral("live"))
                                         .Text(QStringLiteral("TestLinkNode"))
                                         .Text(QStringLiteral("nobody"))
                                         .Text(QStringLiteral("Node"))
                                         .Text(QStringLiteral("live"))
                                         .Data(),
                                     299));
        // Version 299 stores no node data at all, just class and name, so the reference resolves
        // to an object that already exists in memory.
        EXPECT_EQ(c299.m_cStream.ReadPointer(), &cLive);
        EXPECT_EQ(c299.m_cStream.ReadPointer(), nullptr);
        EXPECT_EQ(c299.m_cStream.ReadPointer(), nullptr) << "the class must match exactly";
    }
    {
        SCOPED_TRACE("an inline node of an unknown class");
        OpenFixture cFile(DataFixture(ByteWriter().Text(QStringLiteral("Gone")).I32(-1).Data(), 400));
        // An inline record carries no length, so a node of an unknown class cannot be skipped and
        // reading has to stop with an error.
        ExpectError([&] { cFile.m_cStream.ReadPointer(); },
                    QStringLiteral("No class with the name Gone found, the kvx file will be loaded only partially"),
                    "XStream::ReadPointer");
    }
}

TEST(XStream, BoundingBoxFormBeforeAndAfterVersion218)
{
    const QByteArray aZeros(24, '\0');
    // Starts with values that neither file contains, so a Serialize that left the box untouched
    // would be noticed.
    AxisAlignedBoundingBox cBox(Vector(1, 1, 1), Vector(2, 2, 2));
    OpenFixture c217(DataFixture(ByteWriter().U8(1).Bytes(aZeros).I32(55).Data(), 217));
    cBox.Serialize(c217.m_cStream);
    // The leading byte of 1 makes this the default box whatever the six numbers say. They are
    // still consumed, as the 55 read next shows.
    EXPECT_EQ(cBox, AxisAlignedBoundingBox());
    EXPECT_EQ(c217.m_cStream.ReadInt(), 55);

    OpenFixture c218(DataFixture(ByteWriter().Bytes(aZeros).I32(55).Data(), 218));
    cBox.Serialize(c218.m_cStream);
    // Without the leading byte the same zeros are a real box at the origin, which is not the
    // default box.
    EXPECT_EQ(cBox, AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(0, 0, 0)));
    EXPECT_EQ(c218.m_cStream.ReadInt(), 55);

    // The stored form is the six floats alone, minimum before maximum, with no flag byte in front.
    AxisAlignedBoundingBox cStored(Vector(1, 2, 3), Vector(4, 5, 6));
    EXPECT_EQ(WrittenBytes([&](Stream &s) { cStored.Serialize(s); }),
              ByteWriter().F32(1).F32(2).F32(3).F32(4).F32(5).F32(6).Data());
}

TEST(XStream, TooNewVersionIsAnErrorAfterTheLogLine)
{
    // A version a newer release could have written is one; a word far beyond is no version.
    const struct
    {
        // The cases sit on both sides of the limit: 10000 still counts as a version from a newer
        // release, 10001 no longer does.
        int32_t m_iVersion;
        QString m_sCause;
    } aCases[] = {
        {506, QStringLiteral("It was written by a newer version of Kalvex (file version 506; this version reads up to 505).")},
        {10000, QStringLiteral("It was written by a newer version of Kalvex (file version 10000; this version reads up to 505).")},
        {10001, QStringLiteral("It is not a Kalvex scene file.")},
        {0x7FFFFFFF, QStringLiteral("It is not a Kalvex scene file.")},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_iVersion);
        QTemporaryDir cDir;
        const QString sFile = cDir.filePath(QStringLiteral("new.kvx"));
        SaveBytes(sFile, DataFixture(QByteArray(), cCase.m_iVersion).Build());
        LogCapture cLog;
        XStream cStream;
        ExpectError([&] { cStream.Open(sFile, false); },
                    QStringLiteral("The file %1 cannot be read.\n%2").arg(sFile, cCase.m_sCause), "XStream::Open");
        // The log line comes first in the output and is the same for both causes; only the error's
        // text tells them apart.
        EXPECT_TRUE(cLog.Text().startsWith(
            QStringLiteral("%1: Current stream version is 505, file is %2\n").arg(sFile).arg(cCase.m_iVersion)));
        EXPECT_FALSE(cStream.IsValid());
    }
}

TEST(XStream, DamagedReferencesAndContents)
{
    NodeSweep cSweep;
    Fixture cFive;
    for (int i = 0; i < 5; ++i)
        cFive.m_aEntries.push_back({QStringLiteral("TestPlainNode"), NodePart(QStringLiteral("n%1").arg(i), QString(), -1)});
    // The first reference is null and the second, 7, lies outside the five entries 0 to 4.
    cFive.m_aOwnerData = ByteWriter().I32(-1).I32(7).Data();
    {
        OpenFixture cFile(cFive);
        LogCapture cLog;
        EXPECT_EQ(cFile.m_cStream.ReadPointer(), nullptr);
        // The data starts after the header and an empty class table, at 268 + 4. Both 4-byte
        // indexes have been read when the bad one is noticed, so the position is 280, behind the
        // index and not at it.
        const uint64_t iAfterIndex = 268 + 4 + 8;
        ExpectError([&] { cFile.m_cStream.ReadPointer(); }, CorruptAt(cFile.Path(), iAfterIndex));
        EXPECT_TRUE(cLog.Text().endsWith(QStringLiteral("Corrupt content found in file: %1 at %2\n").arg(cFile.Path()).arg(iAfterIndex)));
    }

    // Damaged tables: each is reported as corruption before anything is created.
    const QByteArray aGood = cFive.Build();
    ByteReader cHeader(aGood);
    cHeader.m_iPosition = 4;
    const qsizetype iTable = qsizetype(cHeader.Number<int64_t>());
    // Overwrites bytes in place and keeps the file's length, so the other offsets stay right and
    // each case has a single fault.
    auto Damaged = [&](qsizetype iAt, const QByteArray &aBytes) {
        QByteArray aCopy = aGood;
        aCopy.replace(iAt, aBytes.size(), aBytes);
        return aCopy;
    };
    const struct
    {
        const char *m_pWhat;
        QByteArray m_aBytes;
    } aCases[] = {
        {"table position beyond the file", Damaged(4, ByteWriter().I64(1 << 30).Data())},
        {"negative table position", Damaged(4, ByteWriter().I64(-8).Data())},
        {"negative contents count", Damaged(iTable, ByteWriter().I32(-1).Data())},
        {"contents count beyond the file", Damaged(iTable, ByteWriter().I32(1 << 24).Data())},
        {"entry position beyond the file", Damaged(iTable + 4 + 4 + 13, ByteWriter().I64(int64_t(1) << 40).Data())},
        {"class count beyond the file", Damaged(268, ByteWriter().I32(1 << 28).Data())},
        {"text length beyond the file", Damaged(iTable + 4, ByteWriter().I32(-2).Data())},
    };
    for (const auto &cCase : aCases)
    {
        QTemporaryDir cDir;
        const QString sFile = cDir.filePath(QStringLiteral("damaged.kvx"));
        SaveBytes(sFile, cCase.m_aBytes);
        XStream cStream;
        // Open and ReadPointer share one block because a fault may come up in either: the test
        // asks for the error, not for the call that raises it.
        try
        {
            cStream.Open(sFile, false);
            cStream.ReadPointer();
            ADD_FAILURE() << cCase.m_pWhat << ": no error";
        }
        catch (Error *pError)
        {
            // Just the start is compared, since the position differs from case to case.
            EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file "))) << cCase.m_pWhat;
            // Errors are thrown as pointers, so whoever catches one has to discard it.
            pError->Discard();
        }
        EXPECT_TRUE(cStream.Contents().isEmpty()) << cCase.m_pWhat;
    }
}

TEST(XStream, UnknownClassInContentsReadsAsNullAndTheRestLoads)
{
    Fixture cFixture;
    cFixture.m_aOwnerData = ByteWriter().I32(0).I32(1).Data();
    // The first reference points at entry 1, the one with the unknown class, and must come back as
    // null. The other is null in the file itself.
    cFixture.m_aEntries = {{QStringLiteral("TestLinkNode"), ByteWriter().Text(QStringLiteral("a")).I32(3).I32(1).I32(-1).Data()},
                           {QStringLiteral("NoSuchClass"), QByteArray("whatever")}};
    LogCapture cLog;
    OpenFixture cFile(cFixture);
    NodeSweep cSweep;
    // The table gives every record its own position, so one unknown class does not stop the others
    // from loading. The false result is what tells a caller that something is missing.
    EXPECT_FALSE(cFile.m_cStream.ReadContents()) << "a skipped node is no clean load";
    EXPECT_FALSE(cFile.m_cStream.IsValid());
    auto *pA = dynamic_cast<LinkNode *>(cFile.m_cStream.ReadPointer());
    ASSERT_NE(pA, nullptr);
    EXPECT_EQ(pA->m_iValue, 3);
    EXPECT_EQ(pA->m_pFirst, nullptr);
    EXPECT_EQ(cFile.m_cStream.ReadPointer(), nullptr);
    EXPECT_TRUE(cLog.Text().contains(
        QStringLiteral("Class NoSuchClass not found during the load of the kvx file %1\n").arg(cFile.Path())));
}

// Every byte of every class name in the contents table, flipped: the load through
// ReadPointer, as a scene loader makes it, may drop that node but never passes for clean.
TEST(XStream, AFlippedClassNameInTheContentsIsNeverACleanLoad)
{
    QTemporaryDir cDir;
    const QString sSound = cDir.filePath(QStringLiteral("sound.kvx"));
    WriteCycle(sSound);
    const QByteArray aSound = LoadBytes(sSound);
    // Walks the table of the sound file while the mutants are built from copies, so a damaged name
    // never upsets the walk.
    ByteReader cTable(aSound);
    cTable.m_iPosition = 4;
    cTable.m_iPosition = qsizetype(cTable.Number<int64_t>());
    const int32_t iEntries = cTable.Number<int32_t>();
    ASSERT_EQ(iEntries, 3);
    LogCapture cLog;
    int iMutants = 0;
    for (int32_t i = 0; i < iEntries; ++i)
    {
        // The name's bytes start after its 4-byte length, which is left alone: this test damages
        // the letters only.
        const qsizetype iName = cTable.m_iPosition + 4;
        const qsizetype iLength = qsizetype(cTable.Text().toUtf8().size());
        cTable.Number<int64_t>();
        cTable.Number<int64_t>();
        for (qsizetype iAt = iName; iAt < iName + iLength; ++iAt)
            for (char iFlip : {char(0x01), char(0x20)})
            {
                QByteArray aMutant = aSound;
                aMutant[iAt] = char(aMutant[iAt] ^ iFlip);
                const QString sFile = cDir.filePath(QStringLiteral("mutant.kvx"));
                ASSERT_TRUE(SaveBytes(sFile, aMutant));
                NodeSweep cSweep;
                XStream cStream;
                // Starts as true, so a load that neither throws nor marks the stream invalid fails
                // the check below.
                bool bClean = true;
                try
                {
                    cStream.Open(sFile, false);
                    cStream.ReadPointer();
                    bClean = cStream.IsValid();
                }
                catch (Error *pError)
                {
                    bClean = false;
                    pError->Discard();
                }
                EXPECT_FALSE(bClean) << "entry " << i << ", byte " << iAt;
                ++iMutants;
            }
    }
    // Three entries, the 12 letters of "TestLinkNode" and two flips make 72 mutants. The count
    // proves that the loops really ran over the names.
    EXPECT_EQ(iMutants, 3 * 12 * 2);
}

TEST(XStream, NodeErrorsMakeTheResultFalseAndTheOthersStillGo)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("failing.kvx"));
    {
        FailingNode cFailing;
        LinkNode cAfter(QStringLiteral("after"));
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cFailing);
        cStream.WritePointer(&cAfter);
        // The capture begins after both WritePointer calls, so the logged failure can only come
        // from Close, where the nodes are serialized.
        LogCapture cLog;
        EXPECT_FALSE(cStream.Close());
        EXPECT_TRUE(cStream.m_bError);
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Writing of a TestFailingNode node in %1 failed: node failed\n").arg(sFile)));
    }
    XStream cStream;
    cStream.Open(sFile, false);
    NodeSweep cSweep;
    LogCapture cLog;
    EXPECT_FALSE(cStream.ReadContents());
    EXPECT_FALSE(cStream.IsValid()) << "no caller can take the load for a clean one";
    // The failed node keeps its entry, so the indexes of the nodes behind it, and references to
    // them, do not shift.
    ASSERT_EQ(cStream.Contents().size(), 2);
    EXPECT_EQ(cStream.Contents()[1].m_pNode->StringID(), QStringLiteral("after"));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Reading of a TestFailingNode node in %1 failed: node failed\n").arg(sFile)));
}

TEST(XStream, WhatANodeRaisesIsLoggedAndRunningOutOfMemoryStaysOutOfMemory)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("throwing.kvx"));
    {
        ThrowingNode cThrowing;
        LinkNode cAfter(QStringLiteral("after"));
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cThrowing);
        cStream.WritePointer(&cAfter);
        ASSERT_TRUE(cStream.Close());
    }
    const struct
    {
        ThrowingNode::Raise m_eRaise;
        const char *m_pLogged;
    } aCases[] = {{ThrowingNode::Raise::RuntimeError, "record out of range"},
                  {ThrowingNode::Raise::Number, "an exception of unknown type"},
                  {ThrowingNode::Raise::BadAlloc, "Not enough memory"}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pLogged);
        ThrowingNode::s_eRaise = cCase.m_eRaise;
        NodeSweep cSweep;
        LogCapture cLog;
        XStream cStream;
        int iNodes = 0;
        // Counts the live nodes before the load; after the aborted one the number must be the
        // same, or nodes have been left behind.
        for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
            ++iNodes;
        cStream.Open(sFile, false);
        if (cCase.m_eRaise == ThrowingNode::Raise::BadAlloc)
        {
            // The whole load fails as out of memory, and keeps none of its nodes.
            try
            {
                cStream.ReadContents();
                ADD_FAILURE() << "no error";
            }
            catch (Error *pError)
            {
                // The code has to survive the way up, so that a caller can tell lack of memory
                // from a damaged file.
                EXPECT_EQ(pError->Code(), Error::ecOutOfMemory);
                pError->Discard();
            }
            EXPECT_TRUE(cStream.Contents().isEmpty());
            int iAfter = 0;
            for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
                ++iAfter;
            EXPECT_EQ(iAfter, iNodes);
        }
        else
        {
            // With the other exceptions only the throwing node is affected, and the entry after it
            // is loaded as usual.
            EXPECT_FALSE(cStream.ReadContents());
            ASSERT_EQ(cStream.Contents().size(), 2);
            EXPECT_EQ(cStream.Contents()[1].m_pNode->StringID(), QStringLiteral("after"));
        }
        EXPECT_FALSE(cStream.IsValid());
        EXPECT_TRUE(cLog.Text().contains(
            QStringLiteral("Reading of a TestThrowingNode node in %1 failed: %2\n").arg(sFile, QLatin1String(cCase.m_pLogged))))
            << cLog.Text().toStdString();
    }
}

TEST(XStream, EmbeddedFiles)
{
    QTemporaryDir cDir;
    const QString sStream = cDir.filePath(QStringLiteral("embed.kvx"));
    // Three MiB and 17 bytes, so that a copy made in blocks has to deal with an incomplete last
    // one.
    const QByteArray aBig = Pattern(3 * 1048576 + 17);
    SaveBytes(cDir.filePath(QStringLiteral("big.bin")), aBig);
    {
        XStream cStream;
        cStream.Open(sStream, true);
        const uint64_t iStart = cStream.CurrentPosition();
        cStream.WriteFromFile(cDir.filePath(QStringLiteral("missing.bin")));
        // A missing source is stored as an empty file, just its 4-byte length of 0, so a reader
        // still finds a record in that place.
        EXPECT_EQ(cStream.CurrentPosition(), iStart + 4);
        cStream.WriteFromFile(cDir.filePath(QStringLiteral("big.bin")));
        cStream.WriteFromFile(cDir.filePath(QStringLiteral("missing.bin")));
        cStream << int32_t(4321);
        ASSERT_TRUE(cStream.Close());
        // The zero length of the missing file, then that of the big one: 3 * 1048576 + 17 is
        // 0x300011, stored lowest byte first as 11 00 30 00.
        EXPECT_EQ(LoadBytes(sStream).mid(qsizetype(iStart), 8), QByteArray::fromHex("0000000011003000"));
    }
    XStream cStream;
    cStream.Open(sStream, false);
    // An existing target is replaced entirely, never left with a stale tail.
    const QString sEmpty = cDir.filePath(QStringLiteral("empty.out"));
    SaveBytes(sEmpty, QByteArray("stale content"));
    cStream.ReadToFile(sEmpty);
    EXPECT_EQ(LoadBytes(sEmpty), QByteArray());
    EXPECT_TRUE(QFileInfo::exists(sEmpty));
    cStream.ReadToFile(cDir.filePath(QStringLiteral("big.out")));
    // Compared with == inside EXPECT_TRUE so that a mismatch does not print megabytes of data.
    EXPECT_TRUE(LoadBytes(cDir.filePath(QStringLiteral("big.out"))) == aBig);

    const uint64_t iBefore = cStream.CurrentPosition();
    const QString sUnopenable = cDir.filePath(QStringLiteral("no/such/folder/x.out"));
    ExpectError([&] { cStream.ReadToFile(sUnopenable); }, QStringLiteral("Unable to open temporary file %1").arg(sUnopenable));
    // Even when the target cannot be opened, the stream moves past the record, here the 4 bytes of
    // a zero length. Without that the next read would not find 4321.
    EXPECT_EQ(cStream.CurrentPosition(), iBefore + 4);
    EXPECT_EQ(cStream.ReadInt(), 4321);
}

TEST(XStream, EmbeddedLengthBeyondTheFileIsCorruption)
{
    QTemporaryDir cDir;
    // The length claims 1 GiB while five bytes follow. It is read at 268 + 4 = 272, so the error
    // names 276, the place after it.
    OpenFixture cFile(DataFixture(ByteWriter().I32(1 << 30).Bytes("short").Data()));
    const QString sTarget = cDir.filePath(QStringLiteral("t.out"));
    ExpectError([&] { cFile.m_cStream.ReadToFile(sTarget); }, CorruptAt(cFile.Path(), 272 + 4));
}

TEST(XStream, FullDiskIsReportedOncePerStream)
{
    // On Linux, writes to this device fail as if the disk were full, which tests the failure
    // without filling a real one.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this system";
    LogCapture cLog;
    LinkNode cNode(QStringLiteral("n"));
    XStream cStream;
    cStream.Open(QStringLiteral("/dev/full"), true);
    EXPECT_FALSE(cStream.IsValid()) << "the header could not be written";
    const QByteArray aBlock(100000, 'x');
    // Once the stream is in error, a write reports 0 bytes and does not throw, so a caller has to
    // look at the result or at the error flag.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(cStream.Write(aBlock.constData(), uint64_t(aBlock.size())), 0u);
    cStream.WritePointer(&cNode);
    cStream.Close();
    EXPECT_TRUE(cStream.m_bError);
    // Header, three blocks, node and closing all meet the same full disk, but the user is to see a
    // single message.
    EXPECT_EQ(cLog.Text().count(QStringLiteral("Could not write to file. Disk may be full.")), 1);

    // Reopening clears the flag.
    QTemporaryDir cDir;
    XStream cOther;
    cOther.Open(cDir.filePath(QStringLiteral("ok.kvx")), true);
    cOther.SetError(true);
    cOther.Reopen(true);
    EXPECT_FALSE(cOther.m_bError);
}

TEST(XStream, FileEventsAnnounceOpeningAndClosingAndMayRedirect)
{
    QTemporaryDir cDir;
    FileEvents cEvents;
    FileEvents::s_sFrom = cDir.filePath(QStringLiteral("asked.kvx"));
    FileEvents::s_sTo = cDir.filePath(QStringLiteral("redirected.kvx"));
    {
        // The inner scope matters: the second file is closed by the stream's destructor, and its
        // ReadClosed event must be in the list before the comparison.
        XStream cStream;
        cStream.Open(FileEvents::s_sFrom, true);
        EXPECT_EQ(cStream.FileName(), FileEvents::s_sTo);
        cStream << int32_t(1);
        cStream.Close();
        cStream.Open(FileEvents::s_sTo, false);
        EXPECT_TRUE(cStream.IsValid());
    }
    EXPECT_FALSE(QFileInfo::exists(FileEvents::s_sFrom));
    EXPECT_TRUE(QFileInfo::exists(FileEvents::s_sTo));
    using detail::StreamFileEvent;
    // WriteOpen carries the name that was asked for, as the hook has yet to answer. From then on
    // the stream uses the redirected name, and so does WriteClosed.
    EXPECT_EQ(FileEvents::s_aEvents, (std::vector<std::pair<int, QString>>{{int(StreamFileEvent::WriteOpen), FileEvents::s_sFrom},
                                                                           {int(StreamFileEvent::WriteClosed), FileEvents::s_sTo},
                                                                           {int(StreamFileEvent::ReadOpen), FileEvents::s_sTo},
                                                                           {int(StreamFileEvent::ReadClosed), FileEvents::s_sTo}}));
}

TEST(XStream, ReopenedForLoadingResolvesToTheWrittenObjects)
{
    QTemporaryDir cDir;
    LinkNode cA(QStringLiteral("a")), cB(QStringLiteral("b"));
    cA.m_pFirst = &cB;
    XStream cStream;
    cStream.Open(cDir.filePath(QStringLiteral("reopen.kvx")), true);
    cStream.WritePointer(&cA);
    cStream.WritePointer(&cB);
    // Finishes the writing and turns to reading in one call. The contents table stays in memory
    // with its node pointers, so the references lead back to cA and cB and no copies are made.
    cStream.Reopen(false);
    EXPECT_FALSE(cStream.IsStoring());
    EXPECT_EQ(cStream.ReadPointer(), &cA);
    EXPECT_EQ(cStream.ReadPointer(), &cB);
}

TEST(XStream, FreshOpenStartsAnEmptyFileAndAnEmptyContentsTable)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("twice.kvx"));
    // Longer than the file that replaces it, so leftovers of the old content would show in the
    // size checked at the end.
    SaveBytes(sFile, QByteArray(100000, 'x'));
    // One stream object serves both files on purpose, since what is tested is the state it carries
    // from one Open to the next.
    XStream cStream;
    {
        LinkNode cGone(QStringLiteral("gone"));
        cStream.Open(sFile, true);
        cStream.WritePointer(&cGone);
        ASSERT_TRUE(cStream.Close());
    }
    // The node of the first file no longer exists; a second file must not write it again.
    cStream.Open(sFile, true);
    ASSERT_TRUE(cStream.Close());
    EXPECT_TRUE(cStream.Contents().isEmpty());
    EXPECT_LT(QFileInfo(sFile).size(), 100000);
}

TEST(XStream, SizeHintOfLoadingIsTheFileSizeInKiB)
{
    QTemporaryDir cDir;
    const struct
    {
        qsizetype m_iSize;
        // Rounded down, but at least 1 for a file that has any content: 5000 / 1024 gives 4, 100
        // gives 1, and just the empty file gives 0.
        int64_t m_iHint;
    } aCases[] = {{0, 0}, {100, 1}, {5000, 4}, {1 << 20, 1024}};
    for (const auto &cCase : aCases)
    {
        const QString sFile = cDir.filePath(QStringLiteral("size%1").arg(cCase.m_iSize));
        QByteArray aBytes(cCase.m_iSize, '\0');
        // Gives the file a readable old version number, so that Open accepts it. The empty file
        // has no room for one and ends up invalid without an error.
        if (aBytes.size() >= 4)
            aBytes.replace(0, 4, ByteWriter().I32(300).Data());
        SaveBytes(sFile, aBytes);
        XStream cStream;
        LogCapture cLog;
        cStream.Open(sFile, false);
        EXPECT_EQ(cStream.m_iSizeHint, cCase.m_iHint);
        EXPECT_EQ(cStream.IsValid(), cCase.m_iHint != 0);
    }
}

TEST(XStream, LargeTransfersGoInChunksThroughTheProgressHook)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("large.kvx"));
    // 8 MiB is the size of a chunk, so the 1000 extra bytes force a second, short one.
    const QByteArray aData = Pattern(8388608 + 1000);
    ProgressCalls cProgress;
    uint64_t iStart = 0;
    {
        XStream cStream;
        // Opened with a size hint of 16000 and with progress on. The hint becomes the total, and a
        // hundredth of it, 160, the step.
        cStream.Open(sFile, true, 16000, true);
        iStart = cStream.CurrentPosition();
        cStream.Write(aData.constData(), 100);
        EXPECT_TRUE(ProgressCalls::s_aCalls.isEmpty()) << "small transfers go straight to the file";
        EXPECT_EQ(cStream.Write(aData.constData() + 100, uint64_t(aData.size() - 100)), uint64_t(aData.size() - 100));
        ASSERT_TRUE(cStream.Close());
    }
    // The position is reported in KiB before each chunk: once where the large write starts and
    // once 8 MiB further on, with the last 900 bytes still to go.
    EXPECT_EQ(ProgressCalls::s_aCalls, (QStringList{QStringLiteral("start writing... 16000 160"),
                                                   QStringLiteral("set %1").arg((iStart + 100) >> 10),
                                                   QStringLiteral("set %1").arg((iStart + 100 + 8388608) >> 10), QStringLiteral("end")}));
    ProgressCalls::s_aCalls.clear();
    XStream cStream;
    cStream.Open(sFile, false, 0, true);
    // With a hint of 0 passed for loading, the stream takes the total from the file's size.
    const int64_t iHint = cStream.m_iSizeHint;
    QByteArray aRead(aData.size(), '\0');
    EXPECT_EQ(cStream.Read(aRead.data(), uint64_t(aRead.size())), uint64_t(aRead.size()));
    EXPECT_TRUE(aRead == aData);
    // Start, one position for each of the two chunks, and end. The size is asserted first because
    // front() needs a list that is not empty.
    ASSERT_EQ(ProgressCalls::s_aCalls.size(), 4);
    EXPECT_EQ(ProgressCalls::s_aCalls.front(), QStringLiteral("start reading... %1 %2").arg(iHint).arg(iHint / 100));
}

TEST(XStream, SafeSaveReplacesTheFileOnlyAfterACompleteWrite)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("scene.kvx"));
    SaveBytes(sFile, QByteArray("previous scene"));
    // Saves over the existing scene in one of three ways: a node that fails, an error set from
    // outside, or no trouble. The flag for the safe save is set before Open, so it already holds
    // when the target is opened.
    auto Save = [&](bool bFail, bool bError) {
        FailingNode cFailing;
        LinkNode cNode(QStringLiteral("n"));
        XStream cStream;
        cStream.m_bSafeSave = true;
        cStream.Open(sFile, true);
        // The cast is needed because the two node classes have no common pointer type for the
        // conditional operator.
        cStream.WritePointer(bFail ? static_cast<Node *>(&cFailing) : &cNode);
        if (bError)
            cStream.SetError(true);
        const bool bResult = cStream.Close();
        EXPECT_EQ(cStream.m_bError, bFail || bError);
        return bResult;
    };
    EXPECT_FALSE(Save(true, false));
    EXPECT_EQ(LoadBytes(sFile), QByteArray("previous scene"));
    // Close answers for the nodes, and none of them failed, so it is true here. The error flag is
    // what keeps the old scene in place.
    EXPECT_TRUE(Save(false, true));
    EXPECT_EQ(LoadBytes(sFile), QByteArray("previous scene"));
    // An abandoned save also has to remove the file it was writing to; only the scene itself may
    // remain.
    EXPECT_EQ(QDir(cDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("scene.kvx")}) << "no temporary is left";

    EXPECT_TRUE(Save(false, false));
    XStream cStream;
    cStream.Open(sFile, false);
    NodeSweep cSweep;
    Node *pNode = cStream.ReadPointer();
    ASSERT_NE(pNode, nullptr);
    EXPECT_EQ(pNode->StringID(), QStringLiteral("n"));
    EXPECT_EQ(QDir(cDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("scene.kvx")});
}

TEST(XStream, DeeplyNestedInlineNodesAreCorruptionNotACrash)
{
    // 502: each link node stores the next one inline as its first reference.
    auto Nested = [](int iDepth) {
        ByteWriter cOut;
        for (int i = 0; i < iDepth; ++i)
            cOut.Text(QStringLiteral("TestLinkNode")).I32(-1).Text(QStringLiteral("n")).I32(i);
        cOut.Text(QString()).I32(-1);
        for (int i = 0; i < iDepth; ++i)
            cOut.Text(QString()).I32(-1);
        Fixture cFixture;
        cFixture.m_iVersion = 502;
        cFixture.m_aOwnerData = cOut.Data();
        return cFixture;
    };
    {
        OpenFixture cFile(Nested(200));
        NodeSweep cSweep;
        auto *pNode = dynamic_cast<LinkNode *>(cFile.m_cStream.ReadPointer());
        int iDepth = 0;
        // Each node stores its own depth, so the walk proves that 200 levels came back complete
        // and in order, with values 0 to 199.
        for (; pNode; pNode = dynamic_cast<LinkNode *>(pNode->m_pFirst))
            EXPECT_EQ(pNode->m_iValue, iDepth++);
        EXPECT_EQ(iDepth, 200);
    }
    // Each inline node is read while its owner is still being read, so the depth of the file
    // becomes depth on the call stack. It has to be limited, as a file could otherwise exhaust the
    // stack.
    OpenFixture cFile(Nested(100000));
    NodeSweep cSweep;
    try
    {
        cFile.m_cStream.ReadPointer();
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Corrupt stream file ")));
        pError->Discard();
    }
}

// Damaged copies of valid files of every layout: every load ends in a result or an Error,
// never a crash. (The libFuzzer target under tests/fuzz goes much further, with sanitizers.)
TEST(XStream, DamagedFilesEndInAnErrorOrAResult)
{
    auto LinkData = [](const QString &sName, int iNodeVersion, const QByteArray &aReferences) {
        return ByteWriter().Bytes(NodePart(sName, sName, iNodeVersion)).I32(1).Bytes(aReferences).Data();
    };
    std::vector<QByteArray> aSeeds;
    // Two layouts with a contents table; the blocks below add one with inline nodes and one with
    // references by name, so the damage reaches the different ways of reading.
    for (int32_t iVersion : {505, 503})
    {
        Fixture cFixture;
        cFixture.m_iVersion = iVersion;
        cFixture.m_aClasses = {{QStringLiteral("Node"), 2}, {QStringLiteral("TestLinkNode"), 0}};
        cFixture.m_aOwnerData = ByteWriter().I32(0).I32(2).Data();
        cFixture.m_aEntries = {{QStringLiteral("TestLinkNode"), LinkData(QStringLiteral("a"), 2, ByteWriter().I32(1).I32(2).Data())},
                               {QStringLiteral("TestLinkNode"), LinkData(QStringLiteral("b"), 2, ByteWriter().I32(0).I32(-1).Data())},
                               {QStringLiteral("TestPlainNode"), NodePart(QStringLiteral("c"), QString(), 2)}};
        aSeeds.push_back(cFixture.Build());
    }
    {
        Fixture cFixture;
        cFixture.m_iVersion = 502;
        cFixture.m_aClasses = {{QStringLiteral("Node"), 1}};
        const QByteArray aNull = ByteWriter().Text(QString()).I32(-1).Data();
        const QByteArray aB = LinkData(QStringLiteral("b"), 1, ByteWriter().Text(QStringLiteral("TestLinkNode")).I32(0).Bytes(aNull).Data());
        // Node a holds b inline as its first reference and null as its second, while b refers back
        // to a by index 0.
        cFixture.m_aOwnerData = ByteWriter()
                                    .Text(QStringLiteral("TestLinkNode"))
                                    .I32(-1)
                                    .Bytes(LinkData(QStringLiteral("a"), 1,
                                                    ByteWriter().Text(QStringLiteral("TestLinkNode")).I32(-1).Bytes(aB).Bytes(aNull).Data()))
                                    .Data();
        aSeeds.push_back(cFixture.Build());
    }
    aSeeds.push_back(DataFixture(ByteWriter().Text(QStringLiteral("TestLinkNode")).Text(QStringLiteral("a")).Data(), 299).Build());

    QTemporaryDir cDir;
    // A fixed seed gives the same sequence on every run, so a mutant that fails can be made again.
    std::mt19937 cRandom(20240501);
    LogCapture cLog;
    int iErrors = 0, iLoads = 0;
    for (const QByteArray &aSeed : aSeeds)
        for (int iRound = 0; iRound < 500; ++iRound)
        {
            QByteArray aMutant = aSeed;
            const int iEdits = 1 + int(cRandom() % 4);
            // An earlier edit may have cut the file down to nothing, and the remainder by its size
            // just below would then divide by zero.
            for (int i = 0; i < iEdits && !aMutant.isEmpty(); ++i)
            {
                const qsizetype iAt = qsizetype(cRandom() % uint32_t(aMutant.size()));
                // Four kinds of damage: a random byte, a cut, a 32-bit number set to an extreme
                // value, and a single flipped bit.
                switch (cRandom() % 4)
                {
                case 0: aMutant[iAt] = char(cRandom()); break;
                case 1: aMutant.truncate(iAt); break;
                case 2:
                {
                    const int32_t aExtremes[] = {-1, 0x7FFFFFFF, int32_t(0x80000000), 503, 1 << 20};
                    const int32_t iValue = aExtremes[cRandom() % 5];
                    // Within the last three bytes fewer than four are replaced, so the mutant may
                    // also grow a little.
                    aMutant.replace(iAt, 4, QByteArray(reinterpret_cast<const char *>(&iValue), 4));
                    break;
                }
                default: aMutant[iAt] = char(aMutant[iAt] ^ (1 << (cRandom() % 8))); break;
                }
            }
            // A new file each time: rewriting a truncated file makes some file systems flush it.
            const QString sFile = cDir.filePath(QStringLiteral("mutant%1.kvx").arg(iRound));
            SaveBytes(sFile, aMutant);
            XStream cStream;
            NodeSweep cSweep;
            try
            {
                cStream.Open(sFile, false);
                // Open can leave the stream invalid without throwing, as with an empty file, and
                // reading is then skipped.
                if (cStream.IsValid())
                {
                    cStream.ReadContents();
                    // No seed stores more than two references in its data, so four reads also try
                    // what happens beyond the end.
                    for (int i = 0; i < 4; ++i)
                        cStream.ReadPointer();
                }
                // Counts every round that ended without an Error, including those in which the
                // stream was not valid after Open.
                ++iLoads;
            }
            catch (Error *pError)
            {
                ++iErrors;
                pError->Discard();
            }
            // Runs after an error as well, so Close must cope with a load that broke off. It also
            // lets go of the file before it is removed.
            cStream.Close();
            QFile::remove(sFile);
            // Four seeds with 500 rounds each make 2000 loads, whose messages would otherwise pile
            // up in the capture.
            cLog.Clear();
        }
    // Both outcomes must occur. With no errors the damage would be too mild, and with no loads it
    // would never get past the first checks.
    EXPECT_GT(iErrors, 0);
    EXPECT_GT(iLoads, 0);
}
