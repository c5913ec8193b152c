// The node table: its boxes, their dragging, the node menu and class box that add them, the
// connection curves between them, and what happens when a node goes away or the table closes.
#include "AttributeInstance.h"
#include "ClassDesc.h"
#include "CollapsableContainer.h"
#include "Material.h"
#include "TreeNode.h"
#include "gui/dialogs/ClassMenu.h"
#include "gui/dialogs/CollapsableFrame.h"
#include "gui/dialogs/NodeTable.h"
#include "gui/dialogs/NodeTableCurves.h"
#include "gui/dialogs/NodeTableDialog.h"
#include "gui/dialogs/NodeView.h"

#include "../GuiApplication.h"
#include "PanelScene.h"
#include "support/ClassMenuChoice.h"

#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

/// A node with attributes of the kinds the curves are coloured by. The newest attribute comes
/// first in a node's attribute order: the float's curve is drawn before the vector's.
class Wired : public virtual Node
{
public:
    Wired() { m_cGrouped.SetCategory(QStringLiteral("-Group"), false); }
    ~Wired() override { ++s_iDestroyed; }
    const ClassDesc *RuntimeClass() const override { return Class(); }
    static Node *Create(unsigned) { return new Wired(); }
    static const ClassDesc *Class()
    {
        static const ClassDesc *s_pClass =
            new ClassDesc(Node::StaticClass(), Node::StaticClass(), QStringLiteral("NodeTableWired"), QStringLiteral("Wired"), &Create, 0, 0);
        return s_pClass;
    }

    AttributeInstance<Vector> m_cVector{this, QStringLiteral("vector")};
    AttributeInstance<float> m_cFloat{this, QStringLiteral("float")};
    AttributeInstance<int> m_cInt{this, QStringLiteral("int")};
    AttributeInstance<int> m_cInt2{this, QStringLiteral("int2")};
    AttributeInstance<int> m_cGrouped{this, QStringLiteral("grouped")};
    static inline int s_iDestroyed = 0;
};

/// A tree node made by the class box.
class TreeProbe : public virtual TreeNode
{
public:
    ~TreeProbe() override { ++s_iDestroyed; }
    const ClassDesc *RuntimeClass() const override { return Class(); }
    static Node *Create(unsigned) { return new TreeProbe(); }
    static const ClassDesc *Class()
    {
        static const ClassDesc *s_pClass = new ClassDesc(TreeNode::StaticClass(), TreeNode::StaticClass(),
                                                         QStringLiteral("NodeTableTreeProbe"), QStringLiteral("Tree"), &Create, 0, 0);
        return s_pClass;
    }
    static inline int s_iDestroyed = 0;
};

/// A class whose factory makes nothing.
const ClassDesc *BarrenClass()
{
    static const ClassDesc *s_pClass = new ClassDesc(Node::StaticClass(), Node::StaticClass(), QStringLiteral("NodeTableBarren"),
                                                     QStringLiteral("Barren"), [](unsigned) -> Node * { return nullptr; }, 0, 0);
    return s_pClass;
}

/// The test classes registered before a dialog lists the registry.
void RegisterTestClasses()
{
    Wired::Class();
    TreeProbe::Class();
    BarrenClass();
}

/// Sends a mouse event of the type to the widget at its position.
void SendMouse(QWidget &cWidget, QEvent::Type eType, const QPoint &cAt)
{
    const Qt::MouseButtons eButtons = eType == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent cEvent(eType, QPointF(cAt), cWidget.mapToGlobal(QPointF(cAt)), Qt::LeftButton, eButtons, Qt::NoModifier);
    QApplication::sendEvent(&cWidget, &cEvent);
}

/// Whether a pixel of the colour lies within two pixels of the point.
bool ColourNear(const QImage &cImage, QPointF cAt, const QColor &cColour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const QPoint p(int(cAt.x()) + dx, int(cAt.y()) + dy);
            if (cImage.valid(p) && cImage.pixelColor(p).rgb() == cColour.rgb())
                return true;
        }
    return false;
}

/// The middle of the curve between the boxes' rows of the two attributes.
QPointF CurveMiddle(const GUI::NodeView &cSource, const Attribute &cFrom, const GUI::NodeView &cTarget, const Attribute &cTo)
{
    return GUI::ConnectionPath(cSource.geometry(), cSource.AttributeY(&cFrom), cTarget.geometry(), cTarget.AttributeY(&cTo))
        .pointAtPercent(0.5);
}

/// Shows the dialog with boxes of the two nodes, the second 150 pixels right of the first.
std::pair<GUI::NodeView *, GUI::NodeView *> ShowSideBySide(GUI::NodeTableDialog &cDialog, Node &cFirst, Node &cSecond)
{
    GUI::NodeView *pFirst = cDialog.AddNode(&cFirst);
    GUI::NodeView *pSecond = cDialog.AddNode(&cSecond);
    cDialog.resize(900, 700);
    cDialog.show();
    QApplication::processEvents();
    pSecond->move(pFirst->x() + pFirst->width() + 150, 160);
    QApplication::processEvents();
    return {pFirst, pSecond};
}

QImage Grab(GUI::NodeTable &cTable)
{
    return cTable.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

/// Kept beside the test program, to be looked at.
void Keep(const QImage &cImage, const char *pName)
{
    QDir().mkpath(QStringLiteral("output-panels"));
    cImage.save(QStringLiteral("output-panels/%1.png").arg(QLatin1String(pName)));
}

} // namespace

TEST(NodeTable, ConnectionCurvesLeaveAndEnterTheFacingEdges)
{
    // Boxes (x, y, w, h) and row heights; expected points: start, the two control points,
    // end, and the two corners of the arrowhead.
    const struct
    {
        const char *m_pCase;
        QRect m_cSource;
        int yS;
        QRect m_cTarget;
        int yT;
        QPoint m_aPoints[6];
    } aCases[] = {
        // Target more than 20 pixels right: right edge 100 to left edge 200; h = (100 + 10) / 2.
        {"target right", {0, 0, 100, 50}, 10, {200, 0, 100, 50}, 20, {{100, 10}, {155, 10}, {145, 20}, {200, 20}, {197, 23}, {197, 17}}},
        // Source more than 20 pixels right: its left edge 300 to the target's right edge 100;
        // h = (200 + 110) / 2 = 155.
        {"source right", {300, 0, 100, 50}, 10, {0, 100, 100, 50}, 20, {{300, 10}, {145, 10}, {255, 120}, {100, 120}, {103, 123}, {103, 117}}},
        // Within 20 pixels of each other: both right edges; h = (110 + 70) / 2 = 90.
        {"close", {0, 0, 100, 50}, 10, {110, 60, 100, 50}, 20, {{100, 10}, {190, 10}, {300, 80}, {210, 80}, {213, 83}, {213, 77}}},
        // Exactly 20 pixels apart still counts as close: h = 120 / 2.
        {"20 apart", {0, 0, 100, 50}, 0, {120, 0, 100, 50}, 0, {{100, 0}, {160, 0}, {280, 0}, {220, 0}, {223, 3}, {223, -3}}},
        // One box: from its right edge back to its right edge; h = 20 / 2.
        {"one box", {50, 50, 100, 80}, 10, {50, 50, 100, 80}, 30, {{150, 60}, {160, 60}, {160, 80}, {150, 80}, {153, 83}, {153, 77}}},
    };
    for (const auto &c : aCases)
    {
        const QPainterPath cPath = GUI::ConnectionPath(c.m_cSource, c.yS, c.m_cTarget, c.yT);
        ASSERT_EQ(cPath.elementCount(), 7) << c.m_pCase;
        EXPECT_TRUE(cPath.elementAt(0).isMoveTo());
        EXPECT_TRUE(cPath.elementAt(1).isCurveTo());
        // Elements 1 to 3 are the cubic (two control points and its end), 4 to 6 the arrowhead
        // lines ending back at the curve's end.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(QPointF(cPath.elementAt(i)).toPoint(), c.m_aPoints[i]) << c.m_pCase << " point " << i;
        EXPECT_EQ(QPointF(cPath.elementAt(6)).toPoint(), c.m_aPoints[3]) << c.m_pCase;
    }

    const struct
    {
        Attribute::AttributeType m_eType;
        std::optional<QColor> m_cColour;
    } aColours[] = {{Attribute::atInteger, QColor(Qt::blue)},  {Attribute::atFloat, QColor(Qt::red)},
                    {Attribute::atBool, QColor(Qt::black)},    {Attribute::atString, QColor(Qt::magenta)},
                    {Attribute::atPointer, QColor(Qt::white)}, {Attribute::atColor, QColor(Qt::yellow)},
                    {Attribute::atVector, std::nullopt},       {Attribute::atNone, std::nullopt}};
    for (const auto &c : aColours)
        EXPECT_EQ(GUI::ConnectionColour(c.m_eType), c.m_cColour) << int(c.m_eType);
}

TEST(NodeTable, TheDialogHoldsTheButtonRowAndTheCanvas)
{
    test::GuiApplication();
    RegisterTestClasses();
    GUI::NodeTableDialog cDialog;
    EXPECT_EQ(GUI::NodeTableDialog::s_pFirst, &cDialog);
    auto *pColumn = qobject_cast<QVBoxLayout *>(cDialog.layout());
    ASSERT_NE(pColumn, nullptr);
    EXPECT_EQ(pColumn->contentsMargins(), QMargins(2, 2, 2, 2));
    EXPECT_EQ(cDialog.AddButton()->text(), "Add Node To Table");
    auto *pLabel = cDialog.AddButton()->parentWidget()->findChild<QLabel *>();
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->text(), "Create New Node:");
    EXPECT_TRUE(pLabel->isHidden());
    EXPECT_TRUE(cDialog.ClassBox()->isHidden());
    EXPECT_EQ(cDialog.AddButton()->parentWidget()->layout()->sizeConstraint(), QLayout::SetFixedSize);

    QStringList aClasses{QStringLiteral("Select Node Type...")};
    for (const ClassDesc *pClass = ClassDesc::First(); pClass; pClass = pClass->Next())
        aClasses << pClass->Name();
    QStringList aOffered;
    for (int i = 0; i < cDialog.ClassBox()->count(); ++i)
        aOffered << cDialog.ClassBox()->itemText(i);
    EXPECT_EQ(aOffered, aClasses);

    EXPECT_EQ(cDialog.ScrollArea()->widget(), cDialog.Table());
    EXPECT_EQ(cDialog.Table()->size(), QSize(1000, 1000));
    const QColor cWindow = cDialog.ScrollArea()->viewport()->palette().color(QPalette::Window);
    for (const QPalette::ColorGroup eGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(cDialog.Table()->palette().color(eGroup, cDialog.Table()->backgroundRole()), cWindow);
    EXPECT_EQ(cDialog.Views().ItemCount(), 0u);
}

TEST(NodeTable, ABoxShowsItsNodeOnceAndIsDraggedByItsName)
{
    test::GuiApplication();
    test::PanelScene s;
    GUI::NodeTableDialog cDialog;
    Wired cNode;
    cNode.SetName(QStringLiteral("Wire"));
    GUI::NodeView *pView = cDialog.AddNode(&cNode);
    ASSERT_NE(pView, nullptr);
    EXPECT_EQ(cDialog.AddNode(&cNode), pView);
    EXPECT_EQ(cDialog.AddNode(nullptr), nullptr);
    EXPECT_EQ(cDialog.Views().ItemCount(), 1u) << "one box per node";
    EXPECT_EQ(pView->pos(), QPoint(100, 100));
    EXPECT_EQ(pView->parentWidget(), cDialog.Table());
    EXPECT_EQ(pView->NameLabel()->text(), "Wire");
    EXPECT_GE(pView->Editor()->Frames().ItemCount(), 2u) << "the full attribute editor";
    EXPECT_EQ(pView->frameStyle(), QFrame::StyledPanel | QFrame::Raised);

    // Palettes: exactly a material, exactly a camera, anything else.
    Material cMaterial;
    const struct
    {
        Node *m_pNode;
        QColor m_cButton;
    } aPalettes[] = {{&cMaterial, QColor(200, 100, 100)}, {&s.m_cCamera, QColor(150, 0, 200)}, {&cNode, QPalette().color(QPalette::Button)}};
    for (const auto &c : aPalettes)
        EXPECT_EQ(cDialog.AddNode(c.m_pNode)->palette().color(QPalette::Button), c.m_cButton) << c.m_pNode->Name().toStdString();

    // Pressing the name and moving drags the box; releasing ends the drag.
    cDialog.show();
    cDialog.resize(800, 600);
    QApplication::processEvents();
    GUI::NodeTable &cTable = *cDialog.Table();
    const QPoint cOnName(3, 3);
    SendMouse(*pView->NameLabel(), QEvent::MouseButtonPress, cOnName);
    EXPECT_EQ(cTable.DraggedView(), pView);
    const QPoint cStart = pView->NameLabel()->mapTo(&cTable, cOnName);
    SendMouse(cTable, QEvent::MouseMove, cStart + QPoint(40, 25));
    SendMouse(cTable, QEvent::MouseMove, cStart + QPoint(60, 30));
    EXPECT_EQ(pView->pos(), QPoint(160, 130));
    SendMouse(cTable, QEvent::MouseButtonRelease, cStart + QPoint(60, 30));
    EXPECT_EQ(cTable.DraggedView(), nullptr);
    SendMouse(cTable, QEvent::MouseMove, cStart + QPoint(90, 90));
    EXPECT_EQ(pView->pos(), QPoint(160, 130)) << "no drag after the release";

    // A press beside the name drags nothing.
    const QPoint cBelowName(3, pView->height() - 3);
    SendMouse(*pView, QEvent::MouseButtonPress, cBelowName);
    EXPECT_EQ(cTable.DraggedView(), nullptr);
}

TEST(NodeTable, TheAddButtonAndTheClassBoxAddChosenAndNewNodes)
{
    test::GuiApplication();
    test::PanelScene s;
    RegisterTestClasses();
    auto *pDialog = new GUI::NodeTableDialog();
    pDialog->show();
    QApplication::processEvents();
    Wired cExisting;
    cExisting.SetName(QStringLiteral("Existing"));

    // The node menu opens at the button's centre; the class menu of the wired nodes offers
    // creation and opens no properties.
    test::ClassMenuChoice cChoice;
    cChoice.Pick(Wired::Class(), QStringLiteral("Existing"));
    pDialog->AddButton()->click();
    EXPECT_EQ(cChoice.m_cShownAt, pDialog->AddButton()->mapToGlobal(pDialog->AddButton()->rect().center()));
    ASSERT_TRUE(cChoice.m_bMetClass);
    EXPECT_EQ(cChoice.m_sNewNodeText, QStringLiteral("Create New Instance"));
    EXPECT_FALSE(cChoice.m_bOpensProperties);
    ASSERT_EQ(pDialog->Views().ItemCount(), 1u);
    EXPECT_EQ(pDialog->Views()[0]->ShownNode(), &cExisting);
    EXPECT_EQ(GUI::ClassMenu::s_pChosenNode, nullptr) << "the result was taken";

    cChoice.Pick(Wired::Class(), QStringLiteral("Create New Instance"));
    const int iDestroyed = Wired::s_iDestroyed;
    pDialog->AddButton()->click();
    ASSERT_EQ(pDialog->Views().ItemCount(), 2u);
    Node *pMade = pDialog->Views()[1]->ShownNode();
    ASSERT_NE(pMade, nullptr);
    EXPECT_TRUE(pMade->IsKindOf(Wired::Class()));

    // Nothing chosen adds nothing, and an old choice nobody took does not stand in.
    cChoice.Pick(Wired::Class(), QStringLiteral("no such entry"));
    GUI::ClassMenu::s_pChosenNode = &cExisting;
    pDialog->AddButton()->click();
    EXPECT_EQ(pDialog->Views().ItemCount(), 2u);

    // The class box makes one node of the class and returns to its first entry; a class
    // whose factory makes nothing adds nothing.
    QComboBox *pClasses = pDialog->ClassBox();
    const struct
    {
        const ClassDesc *m_pClass;
        unsigned m_iViews;
    } aChoices[] = {{Wired::Class(), 3}, {TreeProbe::Class(), 4}, {BarrenClass(), 4}};
    for (const auto &c : aChoices)
    {
        pClasses->setCurrentIndex(pClasses->findText(c.m_pClass->Name()));
        EXPECT_EQ(pClasses->currentIndex(), 0) << c.m_pClass->Name().toStdString();
        EXPECT_EQ(pDialog->Views().ItemCount(), c.m_iViews) << c.m_pClass->Name().toStdString();
    }
    EXPECT_TRUE(pDialog->Views()[2]->ShownNode()->IsKindOf(Wired::Class()));
    auto *pTreeNode = dynamic_cast<TreeNode *>(pDialog->Views()[3]->ShownNode());
    ASSERT_NE(pTreeNode, nullptr);
    EXPECT_EQ(Wired::s_iDestroyed, iDestroyed);

    // Closing deletes the nodes it made that belong to no tree: the two new wired nodes and
    // the tree node without parent; a node it was shown, and one a tree took, stay.
    const int iTreeDestroyed = TreeProbe::s_iDestroyed;
    auto *pAdopted = dynamic_cast<TreeNode *>(TreeProbe::Create(1));
    pDialog->AddNode(pAdopted);
    s.m_pScene->AddChild(pAdopted, false);
    pDialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Wired::s_iDestroyed, iDestroyed + 2);
    EXPECT_EQ(TreeProbe::s_iDestroyed, iTreeDestroyed + 1);
    EXPECT_EQ(GUI::NodeTableDialog::s_pFirst, nullptr);
}

TEST(NodeTable, CurvesJoinConnectedRowsInTheColourOfTheTargetType)
{
    test::GuiApplication();
    test::PanelScene s;
    GUI::NodeTableDialog cDialog;
    Wired cA, cB, cAway;
    cA.SetName(QStringLiteral("A"));
    cB.SetName(QStringLiteral("B"));
    cA.m_cFloat.AddTarget(cB.m_cFloat);
    cA.m_cVector.AddTarget(cB.m_cVector);
    cA.m_cGrouped.AddTarget(cB.m_cGrouped);
    cB.m_cInt.AddTarget(cB.m_cInt2);
    cAway.m_cInt.AddTarget(cA.m_cInt);
    const auto [pA, pB] = ShowSideBySide(cDialog, cA, cB);
    GUI::NodeTable &cTable = *cDialog.Table();

    const QImage cImage = Grab(cTable);
    Keep(cImage, "node-table-curves");
    const QPointF cFloat = CurveMiddle(*pA, cA.m_cFloat, *pB, cB.m_cFloat);
    const QPointF cVector = CurveMiddle(*pA, cA.m_cVector, *pB, cB.m_cVector);
    const QPointF cGrouped = CurveMiddle(*pA, cA.m_cGrouped, *pB, cB.m_cGrouped);
    const QPointF cInside = CurveMiddle(*pB, cB.m_cInt, *pB, cB.m_cInt2);
    EXPECT_TRUE(ColourNear(cImage, cFloat, Qt::red));
    EXPECT_TRUE(ColourNear(cImage, cVector, Qt::red)) << "a vector keeps the pen of the float before it";
    EXPECT_TRUE(ColourNear(cImage, cGrouped, Qt::blue));
    EXPECT_TRUE(ColourNear(cImage, cInside, Qt::blue)) << "a connection within one box";
    EXPECT_GT(cInside.x(), pB->geometry().right()) << "it runs outside the box's right edge";
    // The connection from the node without a box draws nothing: no blue left of A.
    bool bBlueLeftOfA = false;
    for (int y = 0; y < cImage.height() && !bBlueLeftOfA; ++y)
        for (int x = 0; x < pA->x() - 1 && !bBlueLeftOfA; ++x)
            bBlueLeftOfA = cImage.pixelColor(x, y).rgb() == QColor(Qt::blue).rgb();
    EXPECT_FALSE(bBlueLeftOfA);

    // Folding the section of the connected attribute takes its curve away at once.
    GUI::CollapsableFrame *pGroup = nullptr;
    for (GUI::CollapsableFrame *pFrame : pB->Editor()->Frames())
        if (pFrame->IsCollapsable())
            pGroup = pFrame;
    ASSERT_NE(pGroup, nullptr);
    pGroup->OnToggle();
    QApplication::processEvents();
    const QImage cFolded = Grab(cTable);
    Keep(cFolded, "node-table-folded");
    EXPECT_FALSE(ColourNear(cFolded, cGrouped, Qt::blue));
    EXPECT_TRUE(ColourNear(cFolded, CurveMiddle(*pA, cA.m_cFloat, *pB, cB.m_cFloat), Qt::red));
}

TEST(NodeTable, AVectorConnectionDrawnFirstIsBlack)
{
    test::GuiApplication();
    GUI::NodeTableDialog cDialog;
    Wired cA, cB;
    cA.m_cVector.AddTarget(cB.m_cVector);
    const auto [pA, pB] = ShowSideBySide(cDialog, cA, cB);
    EXPECT_TRUE(ColourNear(Grab(*cDialog.Table()), CurveMiddle(*pA, cA.m_cVector, *pB, cB.m_cVector), Qt::black));
}

TEST(NodeTable, DeletingAShownNodeTakesItsBoxAway)
{
    test::GuiApplication();
    GUI::NodeTableDialog cDialog;
    auto pGone = std::make_unique<Wired>();
    Wired cKept;
    pGone->m_cFloat.AddTarget(cKept.m_cFloat);
    cKept.m_cInt.AddTarget(pGone->m_cInt);
    QPointer<GUI::NodeView> pBox = cDialog.AddNode(pGone.get());
    cDialog.AddNode(&cKept);
    cDialog.show();
    QApplication::processEvents();
    SendMouse(*pBox->NameLabel(), QEvent::MouseButtonPress, QPoint(2, 2));
    ASSERT_EQ(cDialog.Table()->DraggedView(), pBox.data());

    pGone.reset();
    EXPECT_EQ(cDialog.Views().ItemCount(), 1u) << "the box leaves at once";
    EXPECT_EQ(cDialog.Table()->DraggedView(), nullptr);
    // The table keeps painting, and the box is deleted from the event loop.
    Grab(*cDialog.Table());
    SendMouse(*cDialog.Table(), QEvent::MouseMove, QPoint(300, 300));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pBox.isNull());
    Grab(*cDialog.Table());
}
