// The floating properties window: its layout and size, the window of a node's properties,
// and its end when the node goes, one turn of the event loop later.
#include "Node.h"
#include "gui/dialogs/FloatingPanel.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "objectmodel/DeferredEvents.h"

#include "GuiApplication.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// A named node to show.
std::unique_ptr<Node> NamedNode(const char *pName)
{
    auto pNode = std::make_unique<Node>();
    pNode->SetName(QLatin1String(pName));
    return pNode;
}

// Closing a delete-on-close widget only posts a DeferredDelete event, and no event loop runs here
// to deliver it. The null receiver flushes such events for all objects.
void FinishDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(FloatingPanel, ShowsTheNodesLockedPropertiesInAScrollArea)
{
    test::GuiApplication();
    QWidget cMainWindow;
    std::unique_ptr<Node> pNode = NamedNode("Brick");
    // The panel deletes itself, so the test watches it through a QPointer, which turns null at
    // that moment, instead of owning it.
    const QPointer<GUI::FloatingPanel> pPanel = new GUI::FloatingPanel(&cMainWindow, pNode.get(), false);
    EXPECT_EQ(pPanel->windowTitle(), "Brick");
    EXPECT_TRUE(pPanel->isVisible());
    EXPECT_FALSE(pPanel->isModal());
    EXPECT_TRUE(pPanel->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(pPanel->ShownNode(), pNode.get());
    EXPECT_EQ(pPanel->layout()->contentsMargins(), QMargins());
    ASSERT_EQ(pPanel->layout()->count(), 1);
    auto *pArea = qobject_cast<QScrollArea *>(pPanel->layout()->itemAt(0)->widget());
    ASSERT_NE(pArea, nullptr);
    EXPECT_EQ(pArea->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    auto *pProperties = qobject_cast<GUI::PropertiesDialog *>(pArea->widget());
    ASSERT_NE(pProperties, nullptr);
    EXPECT_EQ(pProperties->Target(), pNode.get());
    EXPECT_EQ(pProperties->LockType(), 2);
    EXPECT_EQ(pPanel->width(), 300);
    EXPECT_LE(pPanel->height(), 500);
    EXPECT_GT(pPanel->height(), 0);

    // close() returns with the panel still alive and its deletion posted, so the null check has to
    // come after the flush.
    pPanel->close();
    FinishDeferredDeletes();
    EXPECT_TRUE(pPanel.isNull()) << "deleted on close";
}

TEST(FloatingPanel, GoesAfterItsNodeOnceDeferredEventsAreDelivered)
{
    test::GuiApplication();
    std::unique_ptr<Node> pNode = NamedNode("Brick");
    std::unique_ptr<Node> pOther = NamedNode("Other");
    const QPointer<GUI::FloatingPanel> pPanel = new GUI::FloatingPanel(nullptr, pNode.get(), false);
    const QPointer<GUI::FloatingPanel> pBystander = new GUI::FloatingPanel(nullptr, pOther.get(), false);
    // Events other than the node's destruction and the deferred event leave it open.
    for (NodeEventType eType : {etValueChanged, etSourceChanged, etContentChanged, etParametersChanged})
        pPanel->OnNodeEvent(*pPanel->AttributeByID(QString()), eType);
    // The kind of event alone must not end the panel: this deferred event carries an attribute of
    // the other panel.
    pPanel->OnNodeEvent(*pBystander->AttributeByID(QString()), etDeferred);
    // Flushed before the check, so that a deletion requested by any of the events above would show
    // here.
    FinishDeferredDeletes();
    ASSERT_FALSE(pPanel.isNull());

    // The panel has to drop its node pointer at once, as it would dangle, yet must outlive the
    // destruction itself.
    pNode.reset();
    EXPECT_FALSE(pPanel.isNull()) << "not inside the node's destruction";
    EXPECT_EQ(pPanel->ShownNode(), nullptr);
    // The order matters: the deferred event tells the panel to go, and a deletion it posts in
    // answer is carried out by the flush that follows.
    detail::DeliverDeferredEvents();
    FinishDeferredDeletes();
    EXPECT_TRUE(pPanel.isNull());
    EXPECT_FALSE(pBystander.isNull());
    // Without a parent or a smart pointer nothing else deletes this panel; it goes while its node
    // still lives.
    delete pBystander;
}

TEST(FloatingPanel, ShowsAContentUnderATitleAtItsOwnSize)
{
    test::GuiApplication();
    auto *pContent = new QLabel(QStringLiteral("content"));
    pContent->setFixedSize(120, 40);
    std::unique_ptr<GUI::FloatingPanel> pPanel(new GUI::FloatingPanel(nullptr, QStringLiteral("Options"), pContent, false));
    EXPECT_EQ(pPanel->windowTitle(), "Options");
    EXPECT_TRUE(pPanel->isVisible());
    EXPECT_EQ(pPanel->ShownNode(), nullptr);
    // As a child of the panel the label is deleted along with it, so the test never deletes it.
    EXPECT_EQ(pContent->parentWidget(), pPanel.get());
    EXPECT_EQ(pPanel->size(), pPanel->sizeHint());
}

TEST(FloatingPanel, EveryNodeOpensItsPropertiesInAFloatingPanel)
{
    test::GuiApplication();
    QWidget cMainWindow;
    std::unique_ptr<Node> pNode = NamedNode("Brick");
    // Declared last and so destroyed first: the window leaves its parent's child list before
    // cMainWindow ends, which prevents a second deletion, and it goes before its node.
    std::unique_ptr<QWidget> pWindow(pNode->CreatePropertiesWindow(&cMainWindow));
    auto *pPanel = qobject_cast<GUI::FloatingPanel *>(pWindow.get());
    ASSERT_NE(pPanel, nullptr);
    EXPECT_EQ(pPanel->parentWidget(), &cMainWindow);
    EXPECT_EQ(pPanel->ShownNode(), pNode.get());
    EXPECT_FALSE(pPanel->isModal());
}
