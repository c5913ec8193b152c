// The undo entry point of plug-ins' operations over the interface services' built-in
// histories: what one record holds, undo and redo of joined records, and dropping the history.
#include "EventGate.h"
#include "Kernel.h"
#include "Operation.h"
#include "Preferences.h"
#include "app/SceneModifiedLink.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/InstanceSuffix.h"
#include "support/ServiceFixture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;

namespace {

// Adds its amount to a shared value and turns into its inverse; an amount of 0 changes
// nothing and is not recorded.
class CountingOperation : public Operation
{
    KALVEX_DECLARE_CLASS(CountingOperation)

public:
    static int s_iValue;
    static std::vector<int> s_aApplied;

    bool ExecuteAndInvert() override
    {
        if (m_iAmount == 0)
            return false;
        s_iValue += m_iAmount;
        s_aApplied.push_back(m_iAmount);
        m_iAmount = -m_iAmount;
        return true;
    }
    void Serialize(Stream &cStream) override { cStream == m_iAmount; }

    int32_t m_iAmount = 0;
};

int CountingOperation::s_iValue = 0;
std::vector<int> CountingOperation::s_aApplied;

QByteArray Int(int32_t iValue)
{
    return QByteArray(reinterpret_cast<const char *>(&iValue), 4);
}

// Installs the services for its lifetime, so that the kernel's entry points reach them.
struct Installed
{
    explicit Installed(detail::InterfaceServices *pServices) : m_pPrevious(detail::InterfaceServices::Install(pServices)) {}
    ~Installed() { detail::InterfaceServices::Install(m_pPrevious); }
    detail::InterfaceServices *m_pPrevious;
};

// The built-in services with their histories in a temporary folder named by the preferences,
// installed so that operations go through the kernel's undo entry point.
struct UndoEntry : testing::Test
{
    UndoEntry()
    {
        CountingOperation::s_iValue = 0;
        CountingOperation::s_aApplied.clear();
        detail::SetInstanceSuffix(QStringLiteral(".7"));
        m_pPreferences->temppath.SetValue(m_cTemporary.path(), Attribute::tfSilent);
        detail::SetSceneModifiedHook([this](bool bModified) { m_aModified.push_back(bModified); });
        m_cUndoGate.Connect(Kernel()->m_eUndoRedo);
    }
    ~UndoEntry() override
    {
        detail::SetSceneModifiedHook(&detail::SetCurrentSceneDirty);
        detail::SetInstanceSuffix(QString());
    }

    bool Do(int iAmount, bool bJoined)
    {
        CountingOperation cOperation;
        cOperation.m_iAmount = iAmount;
        return Kernel()->DoOperation(&cOperation, bJoined);
    }
    detail::UndoBuffers Buffers() { return {m_cHistory.UndoBuffer(), m_cHistory.RedoBuffer()}; }
    void Undo()
    {
        detail::UndoBuffers cBuffers = Buffers();
        detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);
    }
    void Redo()
    {
        detail::UndoBuffers cBuffers = Buffers();
        detail::ReplayOperations(cBuffers, *cBuffers.m_pRedo);
    }
    // The undo history's records: the file from behind its header to the top.
    QByteArray UndoRecords()
    {
        QFile cFile(m_cHistory.UndoBuffer()->FileName());
        EXPECT_TRUE(cFile.open(QIODevice::ReadOnly));
        return cFile.readAll().mid(4, qsizetype(m_cHistory.UndoBuffer()->CurrentPosition()) - 4);
    }

    struct Counter : Node
    {
        void OnEvent(const EventGate &) override { ++m_iEvents; }
        int m_iEvents = 0;
    };

    test::ServiceFixture m_cServices;
    QTemporaryDir m_cTemporary;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    detail::InterfaceServices m_cHistory;
    Installed m_cInstalled{&m_cHistory};
    std::vector<bool> m_aModified;
    Counter m_cCounter;
    EventGate m_cUndoGate{&m_cCounter, "undoredo"};
};

} // namespace

ClassDesc CountingOperation::s_cMyClass(Operation::StaticClass(), Operation::StaticClass(), QStringLiteral("CountingOperation"),
                                        QStringLiteral("CountingOperation"), &CountingOperation::CreateInstances, 0, 0);

TEST_F(UndoEntry, HistoriesAreFilesOfTheTemporaryFolderWithTheInstanceSuffix)
{
    ASSERT_NE(m_cHistory.UndoBuffer(), nullptr);
    EXPECT_EQ(m_cHistory.UndoBuffer()->FileName(), m_cTemporary.filePath(QStringLiteral("undo.7.tmp")));
    EXPECT_EQ(m_cHistory.RedoBuffer()->FileName(), m_cTemporary.filePath(QStringLiteral("redo.7.tmp")));
}

TEST_F(UndoEntry, OperationIsRecordedUnderItsClassName)
{
    EXPECT_TRUE(Do(5, false));
    EXPECT_EQ(CountingOperation::s_iValue, 5);
    // Join flag, kind -1, class name, the inverse's body, the length from the record's start.
    const QByteArray aClass("CountingOperation");
    const QByteArray aRecord = QByteArray(1, '\0') + Int(-1) + Int(int32_t(aClass.size())) + aClass + Int(-5);
    EXPECT_EQ(UndoRecords().toHex(' '), (aRecord + Int(int32_t(aRecord.size() + 4))).toHex(' '));
    EXPECT_EQ(m_aModified, std::vector<bool>({true}));
}

TEST_F(UndoEntry, OperationThatChangesNothingEmptiesRedoAndRecordsNothing)
{
    EXPECT_TRUE(Do(3, false));
    Undo();
    ASSERT_FALSE(m_cHistory.RedoBuffer()->IsEmpty());
    m_aModified.clear();

    Operation cPlain;
    CountingOperation cNothing;
    for (Operation *pOperation : {static_cast<Operation *>(&cPlain), static_cast<Operation *>(&cNothing), static_cast<Operation *>(nullptr)})
    {
        EXPECT_FALSE(Kernel()->DoOperation(pOperation, false));
        EXPECT_TRUE(m_cHistory.RedoBuffer()->IsEmpty());
        EXPECT_TRUE(m_cHistory.UndoBuffer()->IsEmpty());
    }
    EXPECT_EQ(m_aModified, std::vector<bool>(3, true)) << "the scene is marked modified every time";
}

TEST_F(UndoEntry, JoinedOperationsAreOneUndoAndOneRedoStep)
{
    EXPECT_TRUE(Do(1, false));
    EXPECT_TRUE(Do(10, true));
    EXPECT_TRUE(Do(100, true));
    CountingOperation::s_aApplied.clear();

    // The kernel's undo gate fires once per step.
    const int iEvents = m_cCounter.m_iEvents;
    Undo();
    EXPECT_EQ(CountingOperation::s_aApplied, std::vector<int>({-100, -10, -1})) << "newest first";
    EXPECT_EQ(CountingOperation::s_iValue, 0);
    EXPECT_TRUE(m_cHistory.UndoBuffer()->IsEmpty());
    EXPECT_EQ(m_cCounter.m_iEvents, iEvents + 1);

    Redo();
    EXPECT_EQ(CountingOperation::s_aApplied, std::vector<int>({-100, -10, -1, 1, 10, 100})) << "in recording order";
    EXPECT_EQ(CountingOperation::s_iValue, 111);
    EXPECT_TRUE(m_cHistory.RedoBuffer()->IsEmpty());
    EXPECT_EQ(m_cCounter.m_iEvents, iEvents + 2);

    // After an undo, a new operation leaves nothing to redo.
    Undo();
    EXPECT_TRUE(Do(7, false));
    EXPECT_TRUE(m_cHistory.RedoBuffer()->IsEmpty());
}

TEST_F(UndoEntry, FlushEmptiesRedoThenUndo)
{
    // Notes which history was emptied, in order.
    struct ClearMark : Node
    {
        ClearMark(std::vector<char> &aLog, char cName) : m_aLog(aLog), m_cName(cName) {}
        void OnEvent(const EventGate &) override { m_aLog.push_back(m_cName); }
        std::vector<char> &m_aLog;
        char m_cName;
    };
    std::vector<char> aCleared;
    ClearMark cUndoMark(aCleared, 'u'), cRedoMark(aCleared, 'r');
    EventGate cUndoClear(&cUndoMark, "undo"), cRedoClear(&cRedoMark, "redo");
    cUndoClear.Connect(m_cHistory.UndoBuffer()->m_eClear);
    cRedoClear.Connect(m_cHistory.RedoBuffer()->m_eClear);

    EXPECT_TRUE(Do(1, false));
    EXPECT_TRUE(Do(2, false));
    Undo();
    aCleared.clear();
    Kernel()->FlushUndoQueue();
    EXPECT_EQ(aCleared, std::vector<char>({'r', 'u'}));
    CountingOperation::s_aApplied.clear();
    Undo();
    Redo();
    EXPECT_TRUE(CountingOperation::s_aApplied.empty()) << "nothing left to undo or redo";
}

TEST_F(UndoEntry, HistoryWhoseFileCannotBeMadeRefusesTheRecord)
{
    m_pPreferences->temppath.SetValue(m_cTemporary.filePath(QStringLiteral("missing")), Attribute::tfSilent);
    ASSERT_NE(m_cHistory.UndoBuffer(), nullptr);
    EXPECT_FALSE(m_cHistory.UndoBuffer()->HasFile());
    EXPECT_FALSE(Do(6, false));
    EXPECT_EQ(CountingOperation::s_iValue, 6) << "executed all the same";
    EXPECT_EQ(m_aModified, std::vector<bool>({true}));
}

TEST(UndoEntryWithoutPreferences, OperationIsExecutedButNotKept)
{
    detail::InterfaceServices cServices;
    CountingOperation cOperation;
    cOperation.m_iAmount = 4;
    CountingOperation::s_iValue = 0;
    EXPECT_EQ(cServices.UndoBuffer(), nullptr);
    EXPECT_FALSE(cServices.DoOperation(&cOperation, false));
    EXPECT_EQ(CountingOperation::s_iValue, 4);
    cServices.ClearUndoHistory();
}
