/*
 * Exercises the file-backed undo buffer: Store appends an operation as a record, and Pop takes the
 * newest record off the end and rebuilds the operation from it. Small test operations supply known
 * contents, and the tests check the byte layout, joined steps, damaged or unknown records, node
 * references and a full disk. The operation factory and the identity resolvers are static, shared
 * by all buffers, so a test that sets one takes it out again before it ends. The fixture gives
 * every test its own temporary folder.
 */
#include "Operation.h"
#include "objectmodel/InternalOperation.h"
#include "objectmodel/OperationBuffer.h"

#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <sys/mount.h>


using namespace kalvex;

namespace {

// Swaps an integer attribute of a named node with the value it carries.
class SwapValueOperation : public kalvex::Operation
{
    KALVEX_DECLARE_CLASS(SwapValueOperation)

public:
    // Running it twice restores the start: with count at 5 and 7 carried, the first run leaves
    // count at 7 and carries 5, the second swaps them back. A missing target, or one without an
    // integer "count", changes nothing and returns false.
    bool ExecuteAndInvert() override
    {
        auto *pCount = dynamic_cast<AttributeInstance<int> *>(m_pTarget ? m_pTarget->AttributeByID("count") : nullptr);
        if (!pCount)
            return false;
        const int iOld = pCount->Value();
        pCount->SetValue(m_iValue, 0);
        m_iValue = iOld;
        return true;
    }
    // The same == lines write when storing and read when loading, so their order is the record
    // layout: first the node reference, then the value.
    void Serialize(Stream &cStream) override
    {
        cStream == m_pTarget;
        cStream == m_iValue;
    }
    Node *m_pTarget = nullptr;
    int m_iValue = 0;
};

// An internal record that carries a number and a block of bytes.
class PayloadRecord : public Operations::Operation
{
public:
    // The number the factory is called with when such a record is popped; the lambdas in the disk
    // tests compare against it.
    int TypeCode() const override { return 15; }
    void Serialize(Stream &cStream) override
    {
        cStream == m_iNumber;
        // When loading, the array must have its full size before Read copies into it.
        if (!cStream.IsStoring())
            m_aPayload.resize(s_iPayload);
        if (cStream.IsStoring())
            cStream.Write(m_aPayload.constData(), s_iPayload);
        else
            cStream.Read(m_aPayload.data(), s_iPayload);
    }
    // The payload length is fixed and therefore not written to the record; changing it changes how
    // much a reader takes from the stream.
    static constexpr int s_iPayload = 470;
    int m_iNumber = 0;
    QByteArray m_aPayload = QByteArray(s_iPayload, 'p');
};

// An internal record that only carries a number.
class NumberRecord : public Operations::Operation
{
public:
    int TypeCode() const override { return 14; }
    void Serialize(Stream &cStream) override { cStream == m_iNumber; }
    int m_iNumber = 0;
};

// Stands for objects that are referenced by an identity number; the resolver is registered under
// its class name.
class SceneThing : public virtual Node
{
    KALVEX_DECLARE_CLASS(SceneThing)
};

// A registered class whose name is as long as the test operation's, but no operation.
class NotAnOperationNode : public virtual Node
{
    KALVEX_DECLARE_CLASS(NotAnOperationNode)
};

// Carries three node references through a record.
class CarryOperation : public kalvex::Operation
{
    KALVEX_DECLARE_CLASS(CarryOperation)

public:
    void Serialize(Stream &cStream) override
    {
        // Makes the slots that loading fills. When storing, the vector must already hold three
        // nodes, or this would cut it or pad it with nulls.
        m_aNodes.resize(3);
        for (Node *&pNode : m_aNodes)
            cStream == pNode;
    }
    std::vector<Node *> m_aNodes;
};

// The fixed name lets a record refer to this node by class and name. It declares no class of its
// own, so the record says "Node". The "count" attribute is the one SwapValueOperation looks up.
struct Target : Node
{
    Target() : Node("target", "target") {}
    AttributeInstance<int> m_cCount{this, "count"};
};

struct BufferFixture : testing::Test
{
    QTemporaryDir m_cFolder;
    QString Path(const char *pName) const { return m_cFolder.filePath(pName); }

    // The caller keeps ownership. Tests pass a temporary's get() to Store, so the buffer must be
    // finished with the operation when Store returns.
    static std::unique_ptr<SwapValueOperation> Swap(Node *pTarget, int iValue)
    {
        auto pOperation = std::make_unique<SwapValueOperation>();
        pOperation->m_pTarget = pTarget;
        pOperation->m_iValue = iValue;
        return pOperation;
    }

    // Reads the file behind a buffer: releases it at its position, reads, reopens at the end.
    static QByteArray FileBytes(OperationBuffer &cBuffer)
    {
        const QString sName = cBuffer.FileName();
        cBuffer.Truncate();
        QFile cFile(sName);
        cFile.open(QIODevice::ReadOnly);
        const QByteArray aBytes = cFile.readAll();
        cFile.close();
        cBuffer.Restart(QString());
        return aBytes;
    }

    // Overwrites bytes in place. The buffer lets go of its file first and reopens it at the end,
    // so a patch of the same length leaves its position unchanged.
    static void Patch(OperationBuffer &cBuffer, qint64 iOffset, const QByteArray &aBytes)
    {
        const QString sName = cBuffer.FileName();
        cBuffer.Truncate();
        QFile cFile(sName);
        // ReadWrite keeps the existing content, whereas WriteOnly alone would empty the file.
        cFile.open(QIODevice::ReadWrite);
        cFile.seek(iOffset);
        cFile.write(aBytes);
        cFile.close();
        cBuffer.Restart(QString());
    }
};

// Text as the stream writes it: a four-byte count in the machine's byte order, then the bytes
// without a terminator. "target" takes 4 + 6 = 10 bytes.
QByteArray Text(const char *pText)
{
    const QByteArray aBytes(pText);
    const int32_t iCount = int32_t(aBytes.size());
    return QByteArray(reinterpret_cast<const char *>(&iCount), 4) + aBytes;
}

QByteArray Int(int32_t iValue)
{
    return QByteArray(reinterpret_cast<const char *>(&iValue), 4);
}

} // namespace

// The name given here is what the record carries, and Pop finds the class through it.
ClassDesc SwapValueOperation::s_cMyClass(kalvex::Operation::StaticClass(), kalvex::Operation::StaticClass(), "SwapValueOperation",
                                         "SwapValueOperation", &SwapValueOperation::CreateInstances, 0, 0);
ClassDesc NotAnOperationNode::s_cMyClass(Node::StaticClass(), Node::StaticClass(), "NotAnOperationNode", "NotAnOperationNode",
                                         &NotAnOperationNode::CreateInstances, 0, 0);
ClassDesc CarryOperation::s_cMyClass(kalvex::Operation::StaticClass(), kalvex::Operation::StaticClass(), "CarryOperation",
                                     "CarryOperation", &CarryOperation::CreateInstances, 0, 0);
ClassDesc SceneThing::s_cMyClass(Node::StaticClass(), Node::StaticClass(), "SceneThing", "SceneThing", &SceneThing::CreateInstances,
                                 0, 0);

TEST_F(BufferFixture, OneRecordByteForByte)
{
    Target cTarget;
    OperationBuffer cBuffer(Path("undo.tmp"));
    ASSERT_TRUE(cBuffer.HasFile());
    EXPECT_TRUE(cBuffer.IsEmpty());
    EXPECT_TRUE(cBuffer.Store(Swap(&cTarget, 7).get(), false));
    // The joined flag, -1, the class name, the target's class and name, then the value: 1 + 4 + 22
    // + 8 + 10 + 4 = 49 bytes.
    const QByteArray aRecord = QByteArray(1, '\0') + Int(-1) + Text("SwapValueOperation") + Text("Node") + Text("target") + Int(7);
    // The trailing length counts itself, so it is 49 + 4 = 53. Standing at the end, it lets Pop
    // find the start of the newest record.
    const QByteArray aExpected = aRecord + Int(int32_t(aRecord.size() + 4));
    // The first four bytes of the file come before the first record and are not compared.
    EXPECT_EQ(FileBytes(cBuffer).mid(4).toHex(' '), aExpected.toHex(' '));
}

TEST_F(BufferFixture, JoinedRecordsUndoAndRedoAsOneStep)
{
    Target cTarget;
    OperationBuffer cUndo(Path("undo.tmp")), cRedo(Path("redo.tmp"));
    NumberRecord cFirst, cSecond;
    cFirst.m_iNumber = 1;
    cSecond.m_iNumber = 2;
    ASSERT_TRUE(cUndo.Store(&cFirst, false));
    // The flag ties this record to the one stored before it, so the two form one step.
    ASSERT_TRUE(cUndo.Store(&cSecond, true));
    OperationBuffer::SetOperationFactory([](int iCode) { return iCode == 14 ? new NumberRecord : nullptr; });

    std::vector<int> aPopped;
    // Pop reports whether the popped record is joined to the one before it. Record 2 is joined, so
    // the loop goes on; record 1 is not, so the step ends there.
    for (bool bJoined = true; bJoined;)
    {
        std::unique_ptr<Node> pNode(cUndo.Pop(bJoined));
        ASSERT_NE(pNode, nullptr);
        auto *pRecord = dynamic_cast<NumberRecord *>(pNode.get());
        aPopped.push_back(pRecord->m_iNumber);
        // The first record moved to the redo buffer starts a step and later ones join it. The
        // order is thereby reversed: redo holds 2 then 1, and popping it gives 1 (joined) and then
        // 2.
        cRedo.Store(pRecord, aPopped.size() > 1);
    }
    EXPECT_EQ(aPopped, (std::vector<int>{2, 1}));
    EXPECT_TRUE(cUndo.IsEmpty());
    // Set to true beforehand to prove that Pop resets it on an empty buffer.
    bool bJoined = true;
    EXPECT_EQ(cUndo.Pop(bJoined), nullptr);
    EXPECT_FALSE(bJoined);

    std::unique_ptr<Node> pNewest(cRedo.Pop(bJoined));
    EXPECT_EQ(dynamic_cast<NumberRecord *>(pNewest.get())->m_iNumber, 1);
    EXPECT_TRUE(bJoined);
    std::unique_ptr<Node> pOldest(cRedo.Pop(bJoined));
    EXPECT_EQ(dynamic_cast<NumberRecord *>(pOldest.get())->m_iNumber, 2);
    EXPECT_FALSE(bJoined);
    OperationBuffer::SetOperationFactory(nullptr);
}

TEST_F(BufferFixture, ClearTriggersOnceAlsoWithoutFile)
{
    struct Listener : Node
    {
        EventGate m_cGate{this, "g"};
        int m_iEvents = 0;
        void OnEvent(const EventGate &) override { ++m_iEvents; }
    };
    kalvex::test::LogCapture cLog;
    // Creates the file first, so the second buffer finds its name taken and ends up without a
    // file.
    QFile cTaken(Path("taken.tmp"));
    cTaken.open(QIODevice::WriteOnly);
    cTaken.close();
    OperationBuffer cWithFile(Path("undo.tmp")), cWithout(Path("taken.tmp"));
    EXPECT_FALSE(cWithout.HasFile()) << "an existing name is never reused";
    EXPECT_TRUE(cLog.Text().contains("while opening the file " + Path("taken.tmp")));
    for (OperationBuffer *pBuffer : {&cWithFile, &cWithout})
    {
        // Declared inside the loop, so the count starts at 0 for each buffer.
        Listener cListener;
        cListener.m_cGate.Connect(pBuffer->m_eClear);
        pBuffer->Clear();
        EXPECT_EQ(cListener.m_iEvents, 1);
    }
    NumberRecord cRecord;
    // Without a file, storing and popping fail quietly, through their return values.
    EXPECT_FALSE(cWithout.Store(&cRecord, false));
    bool bJoined = true;
    EXPECT_EQ(cWithout.Pop(bJoined), nullptr);
}

TEST_F(BufferFixture, RecordsOfUnknownOrForeignClassesPopAsNull)
{
    Target cTarget;
    OperationBuffer cBuffer(Path("undo.tmp"));
    for (int i = 1; i <= 3; ++i)
        cBuffer.Store(Swap(&cTarget, i).get(), false);
    // The third record names a class nobody registered, the second one that is no operation.
    const QByteArray aBytes = FileBytes(cBuffer);
    const qint64 iThird = aBytes.lastIndexOf("SwapValueOperation");
    // Searching backwards from just before the third record's name finds the second one's.
    const qint64 iSecond = aBytes.lastIndexOf("SwapValueOperation", iThird - 1);
    // The replacement names have 18 characters like the original, so the count before the name and
    // the record's trailing length stay right.
    Patch(cBuffer, iThird, "SwapValueOperatioX");
    Patch(cBuffer, iSecond, "NotAnOperationNode");
    const int iNodesBefore = [] { int i = 0; for (Node *p = Node::First(); p; p = p->Next()) ++i; return i; }();
    bool bJoined = false;
    // A record that cannot be rebuilt is still taken off, so the next Pop reaches the one before
    // it.
    EXPECT_EQ(cBuffer.Pop(bJoined), nullptr);
    EXPECT_EQ(cBuffer.Pop(bJoined), nullptr);
    const int iNodesAfter = [] { int i = 0; for (Node *p = Node::First(); p; p = p->Next()) ++i; return i; }();
    EXPECT_EQ(iNodesAfter, iNodesBefore) << "nothing is created for a class that is no operation";
    std::unique_ptr<Node> pFirst(cBuffer.Pop(bJoined));
    ASSERT_NE(dynamic_cast<SwapValueOperation *>(pFirst.get()), nullptr);
    EXPECT_EQ(dynamic_cast<SwapValueOperation *>(pFirst.get())->m_iValue, 1);
    EXPECT_TRUE(cBuffer.IsEmpty());
}

TEST_F(BufferFixture, DamagedLengthsClearTheBufferAndReportCorruption)
{
    Target cTarget;
    // The file holds 4 + 53 = 57 bytes. Lengths 0 and 3 are smaller than the length field itself,
    // 8 is too short for the record, 100000 reaches back past the start of the file, and -5 is
    // negative.
    for (int32_t iLength : {0, 3, 8, 100000, -5})
    {
        // The buffer removes its file when it goes, so the next round can use the same name, which
        // would be refused if it still existed.
        OperationBuffer cBuffer(Path("undo.tmp"));
        cBuffer.Store(Swap(&cTarget, 1).get(), false);
        const qint64 iEnd = qint64(cBuffer.CurrentPosition());
        // The length is the last four bytes of the record, here at offset 57 - 4 = 53.
        Patch(cBuffer, iEnd - 4, Int(iLength));
        kalvex::test::LogCapture cLog;
        bool bJoined = true;
        try
        {
            delete cBuffer.Pop(bJoined);
            ADD_FAILURE() << "no corruption reported for " << iLength;
        }
        catch (Error *pError)
        {
            EXPECT_TRUE(pError->Message().startsWith("Corrupt stream file")) << pError->Message().toStdString();
            // Errors are thrown as pointers, so the handler that ends one discards it.
            pError->Discard();
        }
        EXPECT_TRUE(cBuffer.IsEmpty());
    }
}

TEST_F(BufferFixture, ReferencesByIdentityNameOrNull)
{
    OperationBuffer cBuffer(Path("undo.tmp"));
    std::map<int32_t, Node *> mByIdentity;
    // Two functions for one class: node to number when storing, with -1 for an unknown node, and
    // number to node when loading.
    OperationBuffer::SetIdentityResolver(
        "SceneThing", {[&](const Node *pNode) {
                           for (const auto &[iId, pKnown] : mByIdentity)
                               if (pKnown == pNode)
                                   return iId;
                           return int32_t(-1);
                       },
                       [&](int32_t iId) { return mByIdentity.count(iId) ? mByIdentity[iId] : nullptr; }});
    auto pThing = std::make_unique<SceneThing>();
    mByIdentity[40] = pThing.get();
    Target cTarget;
    CarryOperation cCarry;
    // One reference of each kind: by identity, by class and name, and null.
    cCarry.m_aNodes = {pThing.get(), &cTarget, nullptr};
    ASSERT_TRUE(cBuffer.Store(&cCarry, false));
    // The referenced object is deleted and recreated under the same identity.
    pThing = std::make_unique<SceneThing>();
    mByIdentity[40] = pThing.get();
    bool bJoined = false;
    std::unique_ptr<Node> pRead(cBuffer.Pop(bJoined));
    auto *pCarried = dynamic_cast<CarryOperation *>(pRead.get());
    ASSERT_NE(pCarried, nullptr);
    EXPECT_EQ(pCarried->m_aNodes, (std::vector<Node *>{pThing.get(), &cTarget, nullptr}));
    // The functions hold a reference to the local map, so they must be taken out before it goes
    // out of scope.
    OperationBuffer::SetIdentityResolver("SceneThing", {});
}

TEST_F(BufferFixture, UnstorableReferenceLeavesNoRecord)
{
    // Has neither a name nor an identity resolver, so nothing could find it again when the record
    // is read.
    Node cUnnamed;
    OperationBuffer cBuffer(Path("undo.tmp"));
    auto pOperation = Swap(&cUnnamed, 5);
    try
    {
        cBuffer.Store(pOperation.get(), false);
        ADD_FAILURE();
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), "Cannot serialize pointers of type Node into operation buffer.");
        pError->Discard();
    }
    // The error comes in the middle of writing, and the part already written must be taken back or
    // the next Pop would read it.
    EXPECT_TRUE(cBuffer.IsEmpty());
}

TEST_F(BufferFixture, TruncateRestartAndRemoval)
{
    kalvex::test::LogCapture cLog;
    QString sName;
    {
        OperationBuffer cBuffer(Path("undo.tmp"));
        sName = cBuffer.FileName();
        NumberRecord cRecord;
        cBuffer.Store(&cRecord, false);
        const uint64_t iEnd = cBuffer.CurrentPosition();
        // Cuts the file at the current position and lets go of it, leaving the records on disk.
        cBuffer.Truncate();
        EXPECT_FALSE(cBuffer.HasFile());
        EXPECT_EQ(QFile(sName).size(), qint64(iEnd));
        // An empty name reopens the buffer's own file and continues at its end.
        ASSERT_TRUE(cBuffer.Restart(QString()));
        EXPECT_EQ(cBuffer.CurrentPosition(), iEnd);
        // A failed restart leaves the buffer without a file; the next call puts it back on the old
        // one, which the destructor then removes.
        EXPECT_FALSE(cBuffer.Restart(Path("missing-folder/undo.tmp")));
        EXPECT_FALSE(cBuffer.HasFile());
        ASSERT_TRUE(cBuffer.Restart(sName));
    }
    EXPECT_FALSE(QFile::exists(sName));
}

namespace {

/// A 64 KiB tmpfs mounted on a temporary folder, where the process may mount; unmounted when
/// it goes.
struct SmallFileSystem
{
    // Mounting needs privileges the process may lack; a refusal is just recorded, and the test
    // then skips this case.
    SmallFileSystem() { m_bMounted = mount("tmpfs", Path().toLocal8Bit().constData(), "tmpfs", 0, "size=64k") == 0; }
    ~SmallFileSystem()
    {
        // Runs before the member folder is destroyed, so that folder can be removed. MNT_DETACH
        // takes the mount away even if something in it is still in use.
        if (m_bMounted)
            umount2(Path().toLocal8Bit().constData(), MNT_DETACH);
    }
    QString Path() const { return m_cFolder.path(); }
    QTemporaryDir m_cFolder;
    bool m_bMounted = false;
};

} // namespace

// A full disk shows only when buffered bytes are flushed: a record counts as stored only once
// it is on the device, and every record reported stored pops back whole.
TEST_F(BufferFixture, OnAFullDiskEveryRecordReportedStoredCanBeUndone)
{
    kalvex::test::LogCapture cLog; // the disk-full message
    OperationBuffer::SetOperationFactory([](int iCode) { return iCode == 15 ? new PayloadRecord : nullptr; });
    const auto Exercise = [](const QString &sFile) {
        OperationBuffer cBuffer(sFile);
        ASSERT_TRUE(cBuffer.HasFile());
        std::vector<int> aStored;
        // Sixty payloads take 60 * 470 = 28200 bytes, while 12 KiB is 12288, so at most 26 records
        // fit and some must fail.
        for (int i = 0; i < 60; ++i)
        {
            PayloadRecord cRecord;
            cRecord.m_iNumber = i;
            cRecord.m_aPayload.fill(char('a' + i % 26));
            // Later records are still tried after a failure, and just those reported as stored are
            // expected back.
            if (cBuffer.Store(&cRecord, false))
                aStored.push_back(i);
        }
        EXPECT_GT(aStored.size(), 0u);
        EXPECT_LT(aStored.size(), 60u) << "the disk never filled up";
        while (!aStored.empty())
        {
            bool bJoined = false;
            std::unique_ptr<Node> pNode;
            try
            {
                // A record cut off by the full disk would show here as a corruption error, which
                // counts as a failure and ends this run.
                pNode.reset(cBuffer.Pop(bJoined));
            }
            catch (Error *pError)
            {
                ADD_FAILURE() << pError->Message().toStdString();
                pError->Discard();
                return;
            }
            auto *pRecord = dynamic_cast<PayloadRecord *>(pNode.get());
            ASSERT_NE(pRecord, nullptr);
            EXPECT_EQ(pRecord->m_iNumber, aStored.back());
            EXPECT_EQ(pRecord->m_aPayload, QByteArray(PayloadRecord::s_iPayload, char('a' + aStored.back() % 26)));
            aStored.pop_back();
        }
        EXPECT_TRUE(cBuffer.IsEmpty());
    };
    {
        SCOPED_TRACE("a 64 KiB file system with 12 KiB free");
        SmallFileSystem cDisk;
        if (cDisk.m_bMounted)
        {
            QFile cFiller(cDisk.Path() + QStringLiteral("/filler"));
            ASSERT_TRUE(cFiller.open(QIODevice::WriteOnly));
            // Leaves 64 - 52 = 12 KiB for the buffer; the flush makes the filler take its space
            // before the buffer starts.
            cFiller.write(QByteArray(52 * 1024, 'f'));
            ASSERT_TRUE(cFiller.flush());
            cFiller.close();
            Exercise(cDisk.Path() + QStringLiteral("/undo.tmp"));
        }
        else
            std::printf("no tmpfs could be mounted here: the small file system case is left out\n");
    }
    {
        SCOPED_TRACE("files limited to 12 KiB");
        kalvex::test::FileSizeLimit cLimit(12 * 1024);
        Exercise(Path("undo.tmp"));
    }
    OperationBuffer::SetOperationFactory(nullptr);
}

// A step that cannot be stored is lost alone: the steps before it pop back exactly, a step
// missing one record is dropped whole, the user is told once per failure streak, and
// storing works again once there is room.
TEST_F(BufferFixture, AStepThatCannotBeStoredIsDroppedAloneAndRecordingResumes)
{
    kalvex::test::LogCapture cLog;
    OperationBuffer::SetOperationFactory([](int iCode) { return iCode == 15 ? new PayloadRecord : nullptr; });
    OperationBuffer cBuffer(Path("undo.tmp"));
    ASSERT_TRUE(cBuffer.HasFile());
    const auto Store = [&](int iNumber, bool bJoined) {
        PayloadRecord cRecord;
        cRecord.m_iNumber = iNumber;
        cRecord.m_aPayload.fill(char('a' + iNumber % 26));
        return cBuffer.Store(&cRecord, bJoined);
    };
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(Store(i, false));
    // Stops at the opening bracket, because the text after it is not part of the check.
    const QString sMessage = QStringLiteral("This change cannot be undone: the undo folder %1 is full (")
                                 .arg(QDir::toNativeSeparators(m_cFolder.path()));
    {
        // Room for one more record above the top, not two.
        kalvex::test::FileSizeLimit cLimit(rlim_t(cBuffer.CurrentPosition() + PayloadRecord::s_iPayload + 200));
        EXPECT_TRUE(Store(10, false));
        // Record 10 was reported stored but belongs to the same step, so it is dropped as well; it
        // is missing from the list popped at the end.
        EXPECT_FALSE(Store(11, true)) << "the second record of the step does not fit";
        EXPECT_FALSE(Store(12, true)) << "the rest of a step that lost a record is refused";
        {
            // With the limit at the current position, not a single byte can be added.
            kalvex::test::FileSizeLimit cFull(rlim_t(cBuffer.CurrentPosition()));
            EXPECT_FALSE(Store(20, false)) << "no room at all";
        }
        // Records 11, 12 and 20 all fail with no success in between, so one message covers them.
        EXPECT_EQ(cLog.Text().count(sMessage), 1) << "once for the streak: " << cLog.Text().toStdString();
    }
    EXPECT_TRUE(Store(30, false)) << "storing resumes once there is room";
    EXPECT_TRUE(Store(31, true));
    for (const int iExpected : {31, 30, 3, 2, 1, 0})
    {
        bool bJoined = false;
        std::unique_ptr<Node> pNode(cBuffer.Pop(bJoined));
        auto *pRecord = dynamic_cast<PayloadRecord *>(pNode.get());
        ASSERT_NE(pRecord, nullptr) << iExpected;
        EXPECT_EQ(pRecord->m_iNumber, iExpected);
        EXPECT_EQ(pRecord->m_aPayload, QByteArray(PayloadRecord::s_iPayload, char('a' + iExpected % 26)));
        // Just 31 is joined; 30 begins that step, and the four oldest records are steps of their
        // own.
        EXPECT_EQ(bJoined, iExpected == 31);
    }
    EXPECT_TRUE(cBuffer.IsEmpty());
    EXPECT_EQ(cLog.Text().count(sMessage), 1);
    OperationBuffer::SetOperationFactory(nullptr);
}
