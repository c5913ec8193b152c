/*
 * Checks that the two notifier nodes can be found by class name and created through their
 * descriptors, and that a copy takes the data but keeps an ID of its own. The last test sends file
 * names through the kernel's trigger while a listener node rewrites them in the shared event, so
 * the string returned tells what the listener left there.
 */
#include "ClassDesc.h"
#include "FileEventNotifier.h"
#include "Kernel.h"
#include "KeyboardEventNotifier.h"
#include "AttributePointer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

TEST(NotifierNodes, AreRegisteredNodeClasses)
{
    const struct
    {
        const char *pName;
        const char *pDisplayName;
    } aCases[] = {{"kalvex::FileEventNotifier", "fileinfo"}, {"kalvex::KeyboardEventNotifier", "keyboardevent"}};
    for (const auto &cCase : aCases)
    {
        const ClassDesc *pClass = ClassDesc::ByName(QString::fromLatin1(cCase.pName));
        ASSERT_NE(pClass, nullptr) << cCase.pName;
        EXPECT_EQ(pClass->DisplayName(), cCase.pDisplayName);
        EXPECT_EQ(pClass->Parent(0), Node::StaticClass());
        EXPECT_EQ(pClass->Version(), 0);
        // Both counts must give a live node, and its runtime class must be the very descriptor
        // found by name, not an equal one.
        for (int iCount : {0, 1})
        {
            std::unique_ptr<Node> pNode(pClass->CreateInstances(iCount));
            ASSERT_NE(pNode, nullptr);
            EXPECT_EQ(pNode->RuntimeClass(), pClass) << cCase.pName << " " << iCount;
        }
    }
}

TEST(NotifierNodes, CopiesAreNodesOfTheirOwn)
{
    FileEventNotifier cFile;
    cFile.m_eType = FileEventNotifier::ftWriteOpen;
    cFile.m_sFileName = QStringLiteral("scene.kvx");
    FileEventNotifier cFileCopy(cFile);
    EXPECT_EQ(cFileCopy.m_eType, FileEventNotifier::ftWriteOpen);
    EXPECT_EQ(cFileCopy.m_sFileName, "scene.kvx");
    // The ID is a node's identity, so copying must not carry it over; the assignment further down
    // is held to the same rule.
    EXPECT_NE(cFileCopy.ID(), cFile.ID());

    KeyboardEventNotifier cKey;
    cKey.m_iKind = 1;
    cKey.m_iKey = Qt::Key_F1;
    cKey.m_iModifiers = Qt::AltModifier;
    KeyboardEventNotifier cKeyCopy;
    cKeyCopy = cKey;
    EXPECT_EQ(cKeyCopy.m_iKind, 1);
    EXPECT_EQ(cKeyCopy.m_iKey, Qt::Key_F1);
    EXPECT_EQ(cKeyCopy.m_iModifiers, int(Qt::AltModifier));
    EXPECT_NE(cKeyCopy.ID(), cKey.ID());
}

namespace {

// Answers every file event with another name.
class Renamer : public virtual Node
{
public:
    // Connecting to the kernel's field is what makes a change of that field arrive in OnNodeEvent
    // as a change of m_cEvent.
    Renamer() : m_cEvent(this, QStringLiteral("file")) { m_cEvent.Connect(Kernel()->m_pFileEvent); }
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // The value is tested for null because the kernel's field is empty again after a trigger,
        // so a change may bring no event to rename.
        if (&cAttribute == &m_cEvent && eType == etValueChanged && m_cEvent.Value())
            m_cEvent.Value()->m_sFileName = QStringLiteral("/elsewhere/") + m_cEvent.Value()->m_sFileName;
    }
    AttributePointer<FileEventNotifier> m_cEvent;
};

} // namespace

TEST(NotifierNodes, FileEventsReturnWhatTheListenersLeft)
{
    EXPECT_EQ(Kernel()->TriggerFileEvent(FileEventNotifier::ftLoadDialog, QStringLiteral("/models")), "/models");
    {
        Renamer cRenamer;
        // A single prefix also shows that the name was changed once: a second pass would give
        // "/elsewhere//elsewhere/a.kvx".
        EXPECT_EQ(Kernel()->TriggerFileEvent(FileEventNotifier::ftSaveDialog, QStringLiteral("a.kvx")), "/elsewhere/a.kvx");
        EXPECT_EQ(Kernel()->m_pFileEvent.Value(), nullptr);
    }
    // With the listener destroyed, the name must come back untouched.
    EXPECT_EQ(Kernel()->TriggerFileEvent(FileEventNotifier::ftReadOpen, QStringLiteral("a.kvx")), "a.kvx");
}
