/*
 * Exercises undo and redo as two file-backed operation buffers fed by detail::StoreOperation and
 * emptied by detail::ReplayOperations. Replaying one buffer runs its latest step and moves the
 * inverse to the other. The operations log signed tags, so the sequence of numbers shows what ran,
 * in which order and in which direction. The fixture also records the scene-modified hook and
 * counts the events of the kernel's undo attribute.
 */
#include "EventGate.h"
#include "Kernel.h"
#include "Operation.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/OperationBuffer.h"

#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

using namespace kalvex;

namespace {

// Appends its tag to a shared log whenever it runs, and flips its sign so that running it
// again means "the inverse".
class TaggedOperation : public kalvex::Operation
{
    KALVEX_DECLARE_CLASS(TaggedOperation)

public:
    // Shared by all instances, because the operation that Do stores is gone by the time of the
    // replay, and another instance does the logging. It outlives a test, so the fixture clears it.
    static std::vector<int> &Log()
    {
        static std::vector<int> s_aLog;
        return s_aLog;
    }
    bool ExecuteAndInvert() override
    {
        // Tag 0 stands for an operation that changes nothing: it reports false and leaves no log
        // entry.
        if (m_iTag == 0)
            return false;
        Log().push_back(m_iTag);
        // Tag 1 logs 1 and becomes -1; the undo logs -1 and turns it back to 1, ready for the
        // redo.
        m_iTag = -m_iTag;
        return true;
    }
    // The tag is the whole state of the operation, so a replayed copy knows its direction by the
    // sign alone.
    void Serialize(Stream &cStream) override { cStream == m_iTag; }
    int m_iTag = 0;
};

struct StepFixture : testing::Test
{
    StepFixture()
    {
        TaggedOperation::Log().clear();
        detail::SetSceneModifiedHook([this](bool bModified) { m_aModified.push_back(bModified); });
        // The kernel lives as long as the program and keeps counting the steps of earlier
        // tests; connecting brings the new gate to that count, which it would hear as a step.
        Kernel()->m_eUndoRedo.SetValue(0, Attribute::tfSilent);
        m_cUndoRedo.Connect(Kernel()->m_eUndoRedo);
    }
    // The hook is global and captures this fixture; left in place, it would write into a destroyed
    // object.
    ~StepFixture() override { detail::SetSceneModifiedHook(nullptr); }

    bool Do(int iTag, bool bJoined)
    {
        TaggedOperation cOperation;
        cOperation.m_iTag = iTag;
        return detail::StoreOperation(m_cBuffers, &cOperation, m_cUndo, true, bJoined, true);
    }

    struct Counter : Node
    {
        void OnEvent(const EventGate &) override { ++m_iEvents; }
        int m_iEvents = 0;
    };

    // The order of these members matters: the folder must exist before the buffers take paths in
    // it, and the counter before the gate that points to it. Destruction runs the other way round.
    QTemporaryDir m_cFolder;
    OperationBuffer m_cUndo{m_cFolder.filePath("undo.tmp")};
    OperationBuffer m_cRedo{m_cFolder.filePath("redo.tmp")};
    detail::UndoBuffers m_cBuffers{&m_cUndo, &m_cRedo};
    std::vector<bool> m_aModified;
    Counter m_cCounter;
    EventGate m_cUndoRedo{&m_cCounter, "undoredo"};
};

} // namespace

// Defines the static class description that KALVEX_DECLARE_CLASS declares inside the class.
ClassDesc TaggedOperation::s_cMyClass(kalvex::Operation::StaticClass(), kalvex::Operation::StaticClass(), "TaggedOperation",
                                      "TaggedOperation", &TaggedOperation::CreateInstances, 0, 0);

TEST_F(StepFixture, JoinedOperationsUndoAndRedoAsOneStep)
{
    EXPECT_TRUE(Do(1, false));
    EXPECT_TRUE(Do(2, true));
    EXPECT_TRUE(Do(3, true));
    EXPECT_FALSE(Do(0, false)) << "an operation that changes nothing is not recorded";
    EXPECT_EQ(TaggedOperation::Log(), (std::vector<int>{1, 2, 3}));

    TaggedOperation::Log().clear();
    detail::ReplayOperations(m_cBuffers, m_cUndo);
    // One replay runs the joined three, last one first, since each inverse fits only the state its
    // operation left behind. The refused tag 0 leaves no trace.
    EXPECT_EQ(TaggedOperation::Log(), (std::vector<int>{-3, -2, -1}));
    EXPECT_TRUE(m_cUndo.IsEmpty());
    EXPECT_EQ(m_aModified.back(), false) << "undoing everything marks the scene unmodified";
    // One event for the whole step, not one for each operation, and none for storing.
    EXPECT_EQ(m_cCounter.m_iEvents, 1);

    TaggedOperation::Log().clear();
    detail::ReplayOperations(m_cBuffers, m_cRedo);
    EXPECT_EQ(TaggedOperation::Log(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(m_cRedo.IsEmpty());
    EXPECT_EQ(m_aModified.back(), true);
    EXPECT_EQ(m_cCounter.m_iEvents, 2);
}

TEST_F(StepFixture, StoringAfterUndoClearsRedo)
{
    Do(1, false);
    Do(2, false);
    detail::ReplayOperations(m_cBuffers, m_cUndo);
    EXPECT_FALSE(m_cRedo.IsEmpty());
    Do(5, false);
    EXPECT_TRUE(m_cRedo.IsEmpty());
    TaggedOperation::Log().clear();
    detail::ReplayOperations(m_cBuffers, m_cUndo);
    detail::ReplayOperations(m_cBuffers, m_cUndo);
    // The third replay finds an empty buffer and does nothing: after 5 and 1 no step is left, and
    // the undone 2 does not return.
    detail::ReplayOperations(m_cBuffers, m_cUndo);
    EXPECT_EQ(TaggedOperation::Log(), (std::vector<int>{-5, -1}));
}

TEST_F(StepFixture, UnexecutedStoresPushUnconditionally)
{
    TaggedOperation cInert;
    // Since the operation is not run, its false result for tag 0 is never asked for, and the step
    // is stored as it is.
    EXPECT_TRUE(detail::StoreOperation(m_cBuffers, &cInert, m_cUndo, false, false, false));
    EXPECT_FALSE(m_cUndo.IsEmpty());
    EXPECT_TRUE(TaggedOperation::Log().empty());
    EXPECT_FALSE(m_aModified.empty());
}

TEST_F(StepFixture, AStepThatCannotBeStoredIsLostAloneAndEarlierStepsStillUndo)
{
    test::LogCapture cLog;
    Do(1, false);
    Do(2, false);
    {
        // Capping the file size at the current position leaves no room for another byte; the cap
        // ends with this block.
        test::FileSizeLimit cFull(rlim_t(m_cUndo.CurrentPosition()));
        EXPECT_FALSE(Do(3, false)) << "the undo folder is full";
    }
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("This change cannot be undone: the undo folder "))) << cLog.Text().toStdString();
    EXPECT_TRUE(Do(4, false)) << "recording resumes with room";
    TaggedOperation::Log().clear();
    // One replay more than there are steps: 4, 2 and 1 come back in turn, 3 is skipped, and the
    // last call finds nothing.
    for (int i = 0; i < 4; ++i)
        detail::ReplayOperations(m_cBuffers, m_cUndo);
    EXPECT_EQ(TaggedOperation::Log(), (std::vector<int>{-4, -2, -1}));

    // A redo step that cannot be stored would make the ones below it apply to the wrong
    // state: the redo list goes, and undo goes on.
    TaggedOperation::Log().clear();
    ASSERT_EQ((std::vector<bool>{m_cUndo.IsEmpty(), m_cRedo.IsEmpty()}), (std::vector<bool>{true, false}));
    // These two redo 1 and 2 and leave 4 waiting, so the redo buffer is not empty when storing
    // into it fails.
    detail::ReplayOperations(m_cBuffers, m_cRedo);
    detail::ReplayOperations(m_cBuffers, m_cRedo);
    {
        test::FileSizeLimit cFull(rlim_t(m_cRedo.CurrentPosition()));
        detail::ReplayOperations(m_cBuffers, m_cUndo);
    }
    EXPECT_TRUE(m_cRedo.IsEmpty());
    detail::ReplayOperations(m_cBuffers, m_cUndo);
    EXPECT_EQ(TaggedOperation::Log(), (std::vector<int>{1, 2, -2, -1}));
}
