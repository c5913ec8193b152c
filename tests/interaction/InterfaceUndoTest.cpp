// The controller's undo and redo over real buffers in a temporary folder: what a record
// holds, when a recording is pushed, whole steps back and forward, and steps that cannot be
// taken.
#include "InterfaceFixture.h"

#include "EventGate.h"
#include "Kernel.h"
#include "Operation.h"
#include "Preferences.h"
#include "app/MainWindowParts.h"
#include "app/SceneModifiedLink.h"
#include "brush/Operations/OperationFactory.h"
#include "interaction/GUIInterface.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InternalOperation.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/LogCapture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

using namespace kalvex;

namespace {

// Every execution of a test operation appends its tag here.
std::vector<int> &Executed()
{
    // The list outlives the single test, so the ControllerUndo constructor empties it.
    static std::vector<int> s_aExecuted;
    return s_aExecuted;
}

// A plug-in's operation: tag 0 refuses to execute.
class UndoTestOperation : public kalvex::Operation
{
    KALVEX_DECLARE_CLASS(UndoTestOperation)

public:
    // The false for tag 0 lets a test see what recording does with an operation that did not run;
    // such a run leaves no tag either.
    bool ExecuteAndInvert() override
    {
        if (m_iTag == 0)
            return false;
        Executed().push_back(m_iTag);
        return true;
    }
    // One line serves both directions: it writes the tag into a record and reads it back when the
    // record is recreated for undo.
    void Serialize(Stream &cStream) override { cStream == m_iTag; }
    int32_t m_iTag = 0;
};

// An internal record of any type code; the fixture's factory recreates code 40.
class UndoTestRecord : public Operations::Operation
{
public:
    static constexpr int s_iTypeCode = 40;
    bool ExecuteAndInvert() override
    {
        // A record already applied goes to the base class, so its tag is not noted and the effect
        // is not counted twice.
        if (Applied())
            return Operations::Operation::ExecuteAndInvert();
        Executed().push_back(m_iTag);
        return m_iTag != 0;
    }
    // The code is a variable so that a record can be stored under a code from which the factory
    // makes nothing.
    int TypeCode() const override { return m_iCode; }
    void Serialize(Stream &cStream) override { cStream == m_iTag; }
    int32_t m_iTag = 0;
    int m_iCode = s_iTypeCode;
};

// Four bytes in the machine's own byte order, the form in which the buffer writes its integers.
QByteArray Int(int32_t iValue)
{
    return QByteArray(reinterpret_cast<const char *>(&iValue), 4);
}

// A length followed by the characters, with no terminating zero: the 17 characters of
// "UndoTestOperation" take 21 bytes.
QByteArray Text(const char *pText)
{
    return Int(int32_t(qstrlen(pText))) + QByteArray(pText);
}

std::vector<std::pair<int, QString>> &StatusLines()
{
    static std::vector<std::pair<int, QString>> s_aLines;
    return s_aLines;
}

// Puts the test's own status line, modified hook and record factory in place of the program's and
// counts the undo events. The controller is made on first use, so a test can prepare the folder
// beforehand.
struct ControllerUndo : test::ControllerEnvironment
{
    ControllerUndo()
    {
        Executed().clear();
        StatusLines().clear();
        detail::CurrentMainWindowParts().m_pSetStatus = [](int iType, const QString &sText) {
            StatusLines().emplace_back(iType, sText);
        };
        // The hook holds a pointer to this fixture, so the destructor has to replace it before the
        // fixture is gone.
        detail::SetSceneModifiedHook([this](bool bModified) { m_aModified.push_back(bModified); });
        // Only code 40 is answered here; other codes go through the controller's own factory, so
        // failing codes fail as they do in the program.
        OperationBuffer::SetOperationFactory([](int iCode) -> Operations::Operation * {
            return iCode == UndoTestRecord::s_iTypeCode ? new UndoTestRecord : GUI::Interface::CreateOperation(iCode);
        });
        // The kernel lives as long as the program and keeps counting the steps of earlier
        // tests; connecting brings the new gate to that count, which it would hear as a step.
        Kernel()->m_eUndoRedo.SetValue(0, Attribute::tfSilent);
        m_cGate.Connect(Kernel()->m_eUndoRedo);
    }
    ~ControllerUndo() override
    {
        // The controller goes while the test's hooks and factory are still in place, so its
        // destruction does not reach the program's own.
        m_pInterface.reset();
        OperationBuffer::SetOperationFactory(&Operations::CreateOperation);
        detail::SetSceneModifiedHook(&detail::SetCurrentSceneDirty);
        detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
    }

    GUI::Interface &Controller()
    {
        if (!m_pInterface)
            Make();
        return *m_pInterface;
    }
    OperationBuffer *Undo() { return Controller().UndoBuffer(); }
    OperationBuffer *Redo() { return Controller().RedoBuffer(); }

    // The operation lives only for this call: the buffer keeps its serialized bytes, from which
    // undo builds a new object.
    bool StoreSdk(int iTag, OperationBuffer *pBuffer, bool bClear, bool bGroup, bool bExecute)
    {
        UndoTestOperation cOperation;
        cOperation.m_iTag = iTag;
        return Controller().StoreSdkOperation(&cOperation, pBuffer, bClear, bGroup, bExecute);
    }
    // Neither clears the opposite buffer nor executes; it just appends a record, under any type
    // code.
    bool StoreInternal(int iTag, OperationBuffer *pBuffer, bool bGroup, int iCode = UndoTestRecord::s_iTypeCode)
    {
        UndoTestRecord cRecord;
        cRecord.m_iTag = iTag;
        cRecord.m_iCode = iCode;
        return Controller().StoreOperation(&cRecord, pBuffer, false, bGroup, false);
    }
    // The bytes of the buffer's records, from offset 4 to the top.
    static QByteArray Records(OperationBuffer &cBuffer)
    {
        QFile cFile(cBuffer.FileName());
        EXPECT_TRUE(cFile.open(QIODevice::ReadOnly));
        // CurrentPosition counts from the start of the file, so the four leading bytes are taken
        // off the length as well. Bytes beyond the top are not part of any record.
        return cFile.readAll().mid(4, qsizetype(cBuffer.CurrentPosition()) - 4);
    }
    // Overwrites bytes in a buffer's file behind its back. The records survive Truncate and
    // Restart, so the next undo reads the changed bytes. The name is fetched before Truncate, and
    // the file is closed before Restart so that the bytes are written out when the buffer takes it
    // up again.
    static void Patch(OperationBuffer &cBuffer, qint64 iOffset, const QByteArray &aBytes)
    {
        const QString sName = cBuffer.FileName();
        cBuffer.Truncate();
        QFile cFile(sName);
        ASSERT_TRUE(cFile.open(QIODevice::ReadWrite));
        cFile.seek(iOffset);
        cFile.write(aBytes);
        cFile.close();
        cBuffer.Restart(QString());
    }

    struct Counter : Node
    {
        void OnEvent(const EventGate &) override { ++m_iEvents; }
        int m_iEvents = 0;
    };

    std::vector<bool> m_aModified;
    Counter m_cCounter;
    // Declared after the counter whose address it takes, so it is also destroyed before it.
    EventGate m_cGate{&m_cCounter, "undoredo"};
};

} // namespace

// The record stores this class name, and undo finds the class by it; a name that is not registered
// makes the whole step fail.
ClassDesc UndoTestOperation::s_cMyClass(kalvex::Operation::StaticClass(), kalvex::Operation::StaticClass(), "UndoTestOperation",
                                        "UndoTestOperation", &UndoTestOperation::CreateInstances, 0, 0);

TEST_F(ControllerUndo, RecordsByteForByteFromOffsetFour)
{
    ASSERT_TRUE(StoreSdk(7, Undo(), false, false, false));
    ASSERT_TRUE(StoreInternal(9, Undo(), true));
    // A plug-in record is the group flag, -1 in place of a type code, the class name and the
    // operation's data: 1 + 4 + 21 + 4 = 30 bytes.
    const QByteArray aFirst = QByteArray(1, '\0') + Int(-1) + Text("UndoTestOperation") + Int(7);
    // An internal record has its type code and needs no name, 1 + 4 + 4 = 9 bytes. Its flag is 1
    // because it joins the step before it.
    const QByteArray aSecond = QByteArray(1, '\1') + Int(40) + Int(9);
    // Each record ends with its length, counting those four bytes too: 34 and 13 here. Standing
    // last, it lets undo find a record's start from the top of the buffer.
    const QByteArray aExpected = aFirst + Int(int32_t(aFirst.size() + 4)) + aSecond + Int(int32_t(aSecond.size() + 4));
    EXPECT_EQ(Records(*Undo()).toHex(' '), aExpected.toHex(' '));
    EXPECT_EQ(Undo()->FileName(), m_cFolder.filePath("undo.tmp"));
}

TEST_F(ControllerUndo, RecordingClearsTheOppositeAndPushesOnlyWhatRanOrWasNotToRun)
{
    struct Case
    {
        bool bClear;
        bool bExecute;
        int iTag; ///< 0: the execution answers false
        bool bStored;
    };
    // The second case, for example, clears the redo buffer and reports a change although the
    // operation refuses to run and nothing is stored. The fourth stores the same refusing
    // operation, since it was not asked to run.
    const Case aCases[] = {{true, true, 5, true}, {true, true, 0, false}, {false, true, 0, false},
                           {false, false, 0, true}, {true, false, 5, true}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.bClear << c.bExecute << c.iTag);
        // Gives the redo buffer something to lose, so clearing it can be observed.
        ASSERT_TRUE(StoreSdk(1, Redo(), false, false, false));
        Counter cClears;
        EventGate cClearGate{&cClears, "clear"};
        cClearGate.Connect(Redo()->m_eClear);
        // Connecting takes the source's count, which may announce itself once.
        const int iClearsBefore = cClears.m_iEvents;
        const uint64_t iUndoTop = Undo()->CurrentPosition();
        m_aModified.clear();
        Executed().clear();
        EXPECT_EQ(StoreSdk(c.iTag, Undo(), c.bClear, false, c.bExecute), c.bStored);
        EXPECT_EQ(Undo()->CurrentPosition() > iUndoTop, c.bStored);
        EXPECT_EQ(Redo()->IsEmpty(), c.bClear);
        EXPECT_EQ(cClears.m_iEvents - iClearsBefore, c.bClear ? 1 : 0);
        EXPECT_EQ(Executed().size(), c.bExecute && c.iTag != 0 ? 1u : 0u);
        // One report per recording, even when nothing was stored.
        EXPECT_EQ(m_aModified, std::vector<bool>{true});
    }
    // A fresh internal record already applied is stored with execution on, running nothing.
    UndoTestRecord cApplied;
    cApplied.m_iTag = 3;
    cApplied.SetApplied(true);
    Executed().clear();
    EXPECT_TRUE(Controller().StoreOperation(&cApplied, Undo(), true, false, true));
    EXPECT_TRUE(Executed().empty());
    // Storing uses the flag up, so the next execution of this record would really run.
    EXPECT_FALSE(cApplied.Applied());
}

TEST_F(ControllerUndo, AFloodIsOneStepBackAndForward)
{
    // A separate step below the flood: it must survive the undo, and it keeps the buffer from
    // becoming empty.
    StoreSdk(1, Undo(), true, false, false);
    // Only 11 starts a step; 12 and 13 carry the group flag and join it.
    for (int iTag : {11, 12, 13})
        StoreSdk(iTag, Undo(), true, iTag != 11, false);
    m_aModified.clear();
    Controller().UndoFrom(Undo());
    EXPECT_EQ(Executed(), (std::vector<int>{13, 12, 11}));
    EXPECT_EQ(m_cCounter.m_iEvents, 1);
    // Pushed in reverse with renewed flags: 13 starts the step, 12 and 11 join it.
    const QByteArray aRedo = Records(*Redo());
    const QByteArray aRecord = Text("UndoTestOperation");
    // Flag, type code, name, tag and trailing length: 1 + 4 + 21 + 4 + 4 = 34 bytes.
    const qsizetype iLength = 1 + 4 + aRecord.size() + 4 + 4;
    ASSERT_EQ(aRedo.size(), 3 * iLength);
    EXPECT_EQ(aRedo.at(0), '\0');
    EXPECT_EQ(aRedo.at(iLength), '\1');
    EXPECT_EQ(aRedo.at(2 * iLength), '\1');
    EXPECT_EQ(m_aModified, (std::vector<bool>{true, true, true})) << "not emptied: stays modified";

    Executed().clear();
    m_aModified.clear();
    // Redo is the same call on the other buffer; the inverse records then go back to the undo
    // buffer.
    Controller().UndoFrom(Redo());
    EXPECT_EQ(Executed(), (std::vector<int>{11, 12, 13}));
    EXPECT_TRUE(Redo()->IsEmpty());
    EXPECT_EQ(m_aModified.front(), true) << "a redo step marks the scene changed first";
    EXPECT_EQ(m_cCounter.m_iEvents, 2);
}

TEST_F(ControllerUndo, UndoingEverythingMarksUnchangedUnlessChangedOutsideUndo)
{
    for (bool bOutside : {false, true})
    {
        Controller().ClearUndoHistory();
        // Set after the history is cleared, so that clearing cannot alter the starting state.
        Controller().SetSceneChanged(bOutside);
        StoreSdk(4, Undo(), true, false, false);
        m_aModified.clear();
        Controller().UndoFrom(Undo());
        ASSERT_TRUE(Undo()->IsEmpty());
        // Only the last report counts, as earlier ones may come while the step is still being
        // taken.
        EXPECT_EQ(m_aModified.back(), bOutside) << bOutside;
    }
    Controller().SetSceneChanged(false);
    // Dropping the history leaves both buffers at their first record.
    StoreSdk(4, Undo(), true, false, false);
    StoreSdk(4, Redo(), false, false, false);
    Kernel()->FlushUndoQueue();
    // An empty buffer stands at 4, just behind the four bytes that open the file.
    EXPECT_EQ(Undo()->CurrentPosition(), 4u);
    EXPECT_EQ(Redo()->CurrentPosition(), 4u);
}

// The scene's modified mark after a sequence of steps on a scene opened unmodified: S a
// recorded step, U Ctrl+Z, R Shift+Z, I an import (a change outside the history, which it
// empties), C the history emptied (a level change). Undoing everything is unmodified only
// while the history still leads back to the opened state.
TEST_F(ControllerUndo, TheModifiedMarkFollowsWhatTheSceneHolds)
{
    struct Case
    {
        const char *pSteps;
        bool bModified;
    };
    // In SURU each U returns to the opened state, so the scene ends unmodified. In SCSU the first
    // step can no longer be undone once C drops it, so undoing the second S does not lead back.
    // CSU loses nothing, because the history was empty at C.
    const Case aCases[] = {
        {"SU", false},   {"U", false},      {"SUU", false}, {"SUR", true},  {"SURU", false},
        {"ISU", true},   {"SIU", true},     {"IU", true},   {"SCSU", true}, {"CSU", false},
    };
    // These cases read the scene's own mark, so the program's hook has to write it instead of the
    // test's list.
    detail::SetSceneModifiedHook(&detail::SetCurrentSceneDirty);
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pSteps);
        detail::MakeSceneCurrent(new XScene());
        Controller().ClearUndoHistory();
        for (const char *p = c.pSteps; *p; ++p)
            switch (*p)
            {
            case 'S': StoreSdk(1, Undo(), true, false, false); break;
            case 'U': Controller().UndoFrom(Undo()); break;
            case 'R': Controller().UndoFrom(Redo()); break;
            case 'I':
                Controller().ClearUndoHistory();
                // The import marks the scene directly and not through the controller; ISU shows
                // that undoing a later step must still not wipe out that mark.
                Kernel()->Scene()->SetDirty(true);
                break;
            default: Controller().ClearUndoHistory(); break;
            }
        EXPECT_EQ(Kernel()->Scene()->Dirty(), c.bModified);
        delete Kernel()->Scene();
    }
    detail::SetSceneModifiedHook([this](bool bModified) { m_aModified.push_back(bModified); });
}

TEST_F(ControllerUndo, AStepWithARecordThatCannotBeMadeRunsNothingAndKeepsEverything)
{
    struct Case
    {
        int iCode;   ///< of the step's second record; 40 with a renamed class for the first
        bool bRenameClass;
        const char *pNamed;
    };
    // The first two cases spoil the second record of the step through its type code, the third
    // spoils the first record through its class name. There the top record could be made and would
    // run first, so empty results prove that the whole step is built before any of it runs.
    const Case aCases[] = {{12, false, "type code 12"}, {-2, false, "type code -2"}, {40, true, "class UndoTestOperatioX"}};
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.pNamed);
        Controller().ClearUndoHistory();
        StatusLines().clear();
        StoreSdk(21, Undo(), true, false, false);
        StoreInternal(22, Undo(), true, c.iCode);
        // The offset skips the opening four bytes, the flag, the -1 and the name's length, 13 in
        // all. The new name has 17 characters like the old, so the stored lengths stay right.
        if (c.bRenameClass)
            Patch(*Undo(), 4 + 1 + 4 + 4, "UndoTestOperatioX");
        const QByteArray aBefore = Records(*Undo());
        Executed().clear();
        m_aModified.clear();
        const int iEvents = m_cCounter.m_iEvents;
        test::LogCapture cLog;
        Controller().UndoFrom(Undo());
        EXPECT_TRUE(Executed().empty());
        EXPECT_EQ(Records(*Undo()), aBefore);
        EXPECT_TRUE(Redo()->IsEmpty());
        EXPECT_TRUE(m_aModified.empty());
        EXPECT_TRUE(cLog.Text().contains(c.pNamed)) << cLog.Text().toStdString();
        ASSERT_EQ(StatusLines().size(), 1u);
        EXPECT_EQ(StatusLines()[0].first, 2);
        EXPECT_TRUE(StatusLines()[0].second.contains(c.pNamed));
        // The event is sent even for a step that was refused.
        EXPECT_EQ(m_cCounter.m_iEvents, iEvents + 1);
    }
}

TEST_F(ControllerUndo, ADamagedTopRecordClearsTheBufferAndLeavesTheScene)
{
    StoreSdk(31, Undo(), true, false, false);
    StoreSdk(32, Undo(), true, true, false);
    // The last four bytes before the top are the top record's length, really 34. A length of 3 is
    // shorter than the field itself, so it cannot lead to a record. The position is read before
    // Patch lets go of the file.
    Patch(*Undo(), qint64(Undo()->CurrentPosition()) - 4, Int(3));
    m_aModified.clear();
    test::LogCapture cLog;
    Controller().UndoFrom(Undo());
    // The intact record below is dropped as well: it can only be reached through the length of the
    // one above.
    EXPECT_TRUE(Undo()->IsEmpty());
    EXPECT_TRUE(Executed().empty());
    EXPECT_TRUE(m_aModified.empty());
    EXPECT_TRUE(cLog.Text().contains("Corrupt content")) << cLog.Text().toStdString();
    EXPECT_EQ(m_cCounter.m_iEvents, 1);
    EXPECT_TRUE(Controller().IsSceneChanged()) << "the lost steps keep the scene modified";
}

TEST_F(ControllerUndo, ABufferWithoutItsFileRecordsNothingAndSaysSoOnce)
{
    // The file has to exist before the first Undo() creates the controller; a buffer does not take
    // over a file that is already there.
    QFile cTaken(m_cFolder.filePath("undo.tmp"));
    ASSERT_TRUE(cTaken.open(QIODevice::WriteOnly));
    cTaken.close();
    ASSERT_FALSE(Undo()->HasFile());
    m_aModified.clear();
    EXPECT_FALSE(StoreSdk(5, Undo(), true, false, true));
    EXPECT_FALSE(StoreSdk(6, Undo(), true, false, true));
    EXPECT_EQ(m_aModified, (std::vector<bool>{true, true}));
    EXPECT_TRUE(Controller().IsSceneChanged()) << "changes nothing can undo keep the scene modified";
    // Two failed recordings, but a single message.
    ASSERT_EQ(StatusLines().size(), 1u);
    EXPECT_EQ(StatusLines()[0].first, 2);
    EXPECT_TRUE(StatusLines()[0].second.contains(m_cFolder.filePath("undo.tmp")));
}

TEST_F(ControllerUndo, UndoAndRedoFunctionsLogTheirWordAndTakeAStep)
{
    // The named functions as a menu runs them, through the built-in dispatcher.
    GUI::Interface::Dispatcher fRecording = GUI::Interface::SetDispatcher(nullptr);
    StoreSdk(8, Undo(), true, false, false);
    // Starts only after the recording, so that the first word captured is the one from the undo.
    test::LogCapture cLog;
    Controller().ExecuteFunction(QStringLiteral("Undo"));
    EXPECT_EQ(Executed(), std::vector<int>{8});
    Controller().ExecuteFunction(QStringLiteral("Redo"));
    GUI::Interface::SetDispatcher(fRecording);
    EXPECT_EQ(Executed(), (std::vector<int>{8, 8}));
    EXPECT_TRUE(cLog.Text().startsWith("Undo\n"));
    EXPECT_TRUE(cLog.Text().contains("Redo\n"));
}

TEST(ControllerOperationFactory, IsTheRecordFactory)
{
    for (int iCode = -2; iCode <= 31; ++iCode)
    {
        std::unique_ptr<Operations::Operation> pMade(GUI::Interface::CreateOperation(iCode));
        std::unique_ptr<Operations::Operation> pExpected(Operations::CreateOperation(iCode));
        // Stops the test when only one of the two is null, so testing pMade alone is enough before
        // both are dereferenced.
        ASSERT_EQ(pMade == nullptr, pExpected == nullptr) << iCode;
        if (pMade)
        {
            // Applied to the objects and not the pointers, typeid gives the class actually
            // created.
            EXPECT_EQ(typeid(*pMade), typeid(*pExpected)) << iCode;
        }
    }
    // The undo test with type code 12 depends on this code making nothing.
    EXPECT_EQ(GUI::Interface::CreateOperation(12), nullptr);
}
