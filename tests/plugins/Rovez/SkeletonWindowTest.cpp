// The pose window and the command that opens it, the name dialog, and the plug-in's
// initialisation: the posing tools, the joint display and the Windows-menu entry.
#include "PoseScript.h"
#include "RovezScene.h"

#include "AttributeCombobox.h"
#include "AttributeEventbox.h"
#include "CollapsableContainer.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "HelpButton.h"
#include "Rovez/BoneCreator.h"
#include "Rovez/BoneManipulator.h"
#include "Rovez/Displayer.h"
#include "Rovez/InputDialog.h"
#include "Rovez/PivotManipulator.h"
#include "Rovez/Pose.h"
#include "Rovez/Skeleton.h"
#include "Rovez/WeightPainter.h"
#include "app/MenuTitleFromKey.h"
#include "objectmodel/KernelState.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// The open top-level windows titled "Poses".
QList<QWidget *> PoseWindows()
{
    QList<QWidget *> a;
    // topLevelWidgets() also lists hidden windows, and closed ones that are not yet deleted, so
    // only visible windows count as open.
    for (QWidget *pWidget : QApplication::topLevelWidgets())
        if (pWidget->isVisible() && pWidget->windowTitle() == QLatin1String("Poses"))
            a << pWidget;
    return a;
}

// Closes the windows and then delivers the pending deferred deletes by hand, because no event loop
// runs in the tests to do so. A window set to delete itself on closing is gone when this returns,
// so the pointers in the caller's list must not be used afterwards.
void CloseAll(const QList<QWidget *> &aWindows)
{
    for (QWidget *pWindow : aWindows)
        pWindow->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Checks the dialog's grid cell by cell, then how the Ok button follows each change of the text,
// and last the static GetText, which runs a whole dialog and returns its text.
TEST(InputDialog, LabelAndEditAboveTheButtonsOkFollowingTheText)
{
    PoseScript cScript;
    InputDialog cDialog(nullptr, QStringLiteral("Title"), QStringLiteral("Name: "), QStringLiteral("Keep"));
    EXPECT_EQ(cDialog.windowTitle(), QStringLiteral("Title"));
    auto *pGrid = qobject_cast<QGridLayout *>(cDialog.layout());
    // ASSERT rather than EXPECT wherever the pointer is dereferenced further down: a failure has
    // to end the test here instead of crashing it.
    ASSERT_NE(pGrid, nullptr);
    auto *pLabel = qobject_cast<QLabel *>(pGrid->itemAtPosition(0, 0)->widget());
    ASSERT_NE(pLabel, nullptr);
    EXPECT_EQ(pLabel->text(), QStringLiteral("Name: "));
    EXPECT_EQ(pGrid->itemAtPosition(0, 1)->widget(), cDialog.LineEdit());
    EXPECT_GE(cDialog.LineEdit()->minimumWidth(), 200);
    EXPECT_EQ(pGrid->itemAtPosition(1, 1)->widget(), cDialog.ButtonBox());
    QPushButton *pOk = cDialog.ButtonBox()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(pOk->text(), QStringLiteral("Keep"));
    EXPECT_NE(cDialog.ButtonBox()->button(QDialogButtonBox::Cancel), nullptr);
    // The edit starts empty, so Ok starts disabled.
    EXPECT_FALSE(pOk->isEnabled());
    // A single space is enough to enable Ok: the button depends on the raw text being non-empty,
    // not on what is left after trimming.
    cDialog.LineEdit()->setText(QStringLiteral(" "));
    EXPECT_TRUE(pOk->isEnabled());
    cDialog.LineEdit()->clear();
    EXPECT_FALSE(pOk->isEnabled());

    // One scripted name answers one dialog. The first call returns it without the spaces in front
    // and the tab behind, while the space inside "Left arm" stays; the second call finds no name
    // left and counts as cancelled.
    cScript.m_aNames = {QStringLiteral("  Left arm\t")};
    EXPECT_EQ(InputDialog::GetText(nullptr, QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("O")),
              QStringLiteral("Left arm"));
    EXPECT_EQ(InputDialog::GetText(nullptr, QStringLiteral("T"), QStringLiteral("L"), QStringLiteral("O")), QString())
        << "cancelled";
}

// Takes the window apart from the outside in: the outer layout, the panel, the button row, then
// the controls inside the panel. The second half drives those controls and watches the skeleton,
// and the other way round.
TEST(SkeletonWindow, PanelAboveAHelpButtonAndOk)
{
    PoseScript cScript;
    PosedCylinder c;
    c.m_pSkeleton->SetName(QStringLiteral("Rig Skeleton"));
    // Created without a parent, the window belongs to the test. The unique_ptr is declared after
    // the cylinder, so the window is destroyed before the skeleton it shows.
    std::unique_ptr<QWidget> pWindow(c.m_pSkeleton->CreatePropertiesWindow(nullptr));
    auto *pDialog = qobject_cast<QDialog *>(pWindow.get());
    ASSERT_NE(pDialog, nullptr);
    // Making the window must leave the skeleton's own name alone.
    EXPECT_EQ(c.m_pSkeleton->Name(), QStringLiteral("Rig Skeleton"));

    auto *pLayout = qobject_cast<QVBoxLayout *>(pDialog->layout());
    ASSERT_NE(pLayout, nullptr);
    EXPECT_EQ(pLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(pLayout->spacing(), 0);
    ASSERT_EQ(pLayout->count(), 2);
    auto *pPanel = qobject_cast<GUI::CollapsableContainer *>(pLayout->itemAt(0)->widget());
    ASSERT_NE(pPanel, nullptr);
    auto *pRow = qobject_cast<QHBoxLayout *>(pLayout->itemAt(1)->layout());
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->contentsMargins(), QMargins(10, 0, 10, 10));
    ASSERT_EQ(pRow->count(), 2);
    auto *pHelp = qobject_cast<HelpButton *>(pRow->itemAt(0)->widget());
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(pHelp->HelpID(), QStringLiteral("PosesHelp"));
    EXPECT_EQ(pHelp->text(), QStringLiteral("Help..."));
    EXPECT_EQ(pHelp->minimumWidth(), 80);
    EXPECT_EQ(pHelp->maximumWidth(), 80);
    // The stretch gives the spare width of the row to the help button's cell. The button itself is
    // fixed at 80 pixels, so the Ok button is pushed to the right edge.
    EXPECT_EQ(pRow->stretch(0), 1);
    auto *pButtons = qobject_cast<QDialogButtonBox *>(pRow->itemAt(1)->widget());
    ASSERT_NE(pButtons, nullptr);
    ASSERT_EQ(pButtons->buttons().size(), 1);
    EXPECT_NE(pButtons->button(QDialogButtonBox::Ok), nullptr);
    // The window is as wide as the panel and 40 pixels higher, which leaves room for the button
    // row: a panel of 300 by 500 would give a window of 300 by 540.
    EXPECT_EQ(pDialog->size(), QSize(pPanel->width(), pPanel->height() + 40));

    // The gates are buttons, the pose list a combo box.
    QStringList aButtons;
    // The order matters as well as the texts: index 0, the button that saves a new pose, is
    // clicked by its position further down.
    for (const AttributeEventbox *pBox : pPanel->findChildren<AttributeEventbox *>())
        aButtons << pBox->Button()->text();
    EXPECT_EQ(aButtons, (QStringList{QStringLiteral("Save New Pose As..."), QStringLiteral("Update Pose"),
                                     QStringLiteral("Delete Pose"), QStringLiteral("Rename Pose")}));
    const QList<AttributeCombobox *> aCombos = pPanel->findChildren<AttributeCombobox *>();
    ASSERT_EQ(aCombos.size(), 1);
    QComboBox *pCombo = aCombos[0]->ComboBox();
    // Without poses the list still has one entry, a placeholder. Saving the first pose replaces
    // it, so the count is 1 before and after and only the text tells the two states apart.
    ASSERT_EQ(pCombo->count(), 1);
    EXPECT_EQ(pCombo->itemText(0), QStringLiteral("- No Poses Saved -"));
    bool bLabelled = false;
    for (const QLabel *pLabel : pPanel->findChildren<QLabel *>())
        bLabelled = bLabelled || pLabel->text() == QLatin1String("Go to Pose:");
    EXPECT_TRUE(bLabelled);

    // Clicking the gate's button saves a pose; the list follows.
    cScript.m_aNames = {QStringLiteral("Rest")};
    // click() runs the handler before it returns, so the scripted name must be in place beforehand
    // and the results can be checked on the next lines.
    pPanel->findChildren<AttributeEventbox *>()[0]->Button()->click();
    ASSERT_EQ(c.m_pSkeleton->m_aPoses.size(), 1);
    ASSERT_EQ(pCombo->count(), 1);
    EXPECT_EQ(pCombo->itemText(0), QStringLiteral("Rest"));

    // A choice of the user recalls, a value set from code only shows.
    c.m_pUpper->AddTransformation(Scaling(2, 2, 2));
    // The second pose gets index 1, behind "Rest" at 0, and becomes the current entry of the list.
    c.m_pSkeleton->CreateNewPose(QStringLiteral("Big"));
    EXPECT_EQ(pCombo->currentIndex(), 1);
    c.m_pSkeleton->m_pSelectedBone = c.m_pUpper;
    // The mode serves as a marker for a recall. It is still tmNone after index 0 is set from code,
    // and becomes tmMatrix once the user's choice brings back "Big", which was saved with a
    // scaling.
    c.m_pUpper->m_iTransformationMode = Bone::tmNone;
    c.m_pSkeleton->m_eGoToPose = 0;
    EXPECT_EQ(pCombo->currentIndex(), 0);
    EXPECT_EQ(c.m_pUpper->m_iTransformationMode, Bone::tmNone);
    pCombo->setCurrentIndex(1);
    // QComboBox sends activated() only when a user picks an entry, not from setCurrentIndex(), so
    // the test emits the signal itself to stand for the user.
    emit pCombo->activated(1);
    EXPECT_EQ(c.m_pSkeleton->m_eGoToPose.Value(), 1);
    EXPECT_EQ(c.m_pUpper->m_iTransformationMode, Bone::tmMatrix);
}

// Goes through the number of skeletons in the scene: none gives a message and no window, several
// bring up a chooser, and a single one opens its window directly.
TEST(SkeletonWindow, ShowPosesOpensTheOnlyOrTheChosenSkeletonsWindow)
{
    PoseScript cScript;
    SceneFixture cScene;
    Skeleton::ShowPoses();
    ASSERT_EQ(cScene.m_cServices.m_cInterface.m_aHUDMessages.size(), 1u);
    EXPECT_EQ(cScene.m_cServices.m_cInterface.m_aHUDMessages[0].m_aTexts[0],
              QStringLiteral("You must create a joint<br>before you can pose your model."));
    EXPECT_TRUE(PoseWindows().isEmpty());
    EXPECT_TRUE(cScript.m_aChooser.isEmpty());

    // Three skeletons, two of them of one name, each under a node of its own.
    const char *aNames[] = {"Arm", "Leg", "Arm"};
    Skeleton *aSkeletons[3] = {};
    XTransformation *aNodes[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        auto *pNode = aNodes[i] = new XTransformation();
        cScene.m_pScene->AddChild(pNode);
        aSkeletons[i] = new Skeleton();
        pNode->AddChild(aSkeletons[i]);
        aSkeletons[i]->SetName(QString::fromLatin1(aNames[i]));
    }
    // Names are unique among siblings only: the third keeps "Arm" under its own node.
    ASSERT_EQ(aSkeletons[2]->Name(), QStringLiteral("Arm"));
    // Only the third skeleton has a pose. Its name in the pose list later shows which of the two
    // skeletons called "Arm" a window belongs to.
    aSkeletons[2]->CreateNewPose(QStringLiteral("Third"));

    Skeleton::ShowPoses(); // cancelled
    // The chooser offers equal names side by side, without merging them or telling them apart.
    EXPECT_EQ(cScript.m_aChooser, QStringList{QStringLiteral("Poses|Select a skeleton: |Arm,Leg,Arm|Arm")});
    EXPECT_TRUE(PoseWindows().isEmpty());

    // The answer is a text, not an index, and "Arm" fits entries 0 and 2. The last match wins, so
    // the window of the third skeleton is expected.
    cScript.m_aChoices = {QStringLiteral("Arm")};
    Skeleton::ShowPoses();
    QList<QWidget *> aOpen = PoseWindows();
    ASSERT_EQ(aOpen.size(), 1);
    // Being non-modal, the window stays open while ShowPoses returns, which is what lets the test
    // look at it here.
    EXPECT_FALSE(aOpen[0]->isModal());
    const QList<AttributeCombobox *> aCombos = aOpen[0]->findChildren<AttributeCombobox *>();
    ASSERT_EQ(aCombos.size(), 1);
    EXPECT_EQ(aCombos[0]->ComboBox()->itemText(0), QStringLiteral("Third")) << "of equal names the last one";
    CloseAll(aOpen);

    // One skeleton left: its window opens without asking.
    for (int i = 0; i < 2; ++i)
    {
        // Each node is taken out of the scene before it is deleted. This leaves the skeleton with
        // the pose "Third"; the first two entries of aSkeletons and aNodes must not be used any
        // more.
        cScene.m_pScene->RemoveChild(aNodes[i]);
        delete aNodes[i];
    }
    Skeleton::ShowPoses();
    aOpen = PoseWindows();
    EXPECT_EQ(aOpen.size(), 1);
    // Still 2, from the cancelled call and the one answered with "Arm": the third call did not
    // ask.
    EXPECT_EQ(cScript.m_aChooser.size(), 2);
    CloseAll(aOpen);
}

// Painted weights are committed only if the weight tool is current and no interaction is under
// way. Each of the other two rows breaks one of these conditions and expects the painted weights
// to stay pending.
TEST(SkeletonWindow, ShowPosesCommitsPaintedWeightsFirstWhileTheWeightToolIsCurrent)
{
    struct Row
    {
        bool m_bWeightTool;
        bool m_bInteractive;
        bool m_bCommitted;
    };
    for (const Row &r : {Row{true, false, true}, Row{true, true, false}, Row{false, false, false}})
    {
        SCOPED_TRACE(testing::Message() << "weight tool " << r.m_bWeightTool << ", interactive " << r.m_bInteractive);
        PoseScript cScript;
        DisplayInPlace cDisplay;
        PosedCylinder c;
        WeightPainter cPainter;
        BoneCreator cCreator;
        // The cast gives both branches of the conditional a common type; pointers to two different
        // brush classes would not compile there.
        cDisplay.m_cDisplay.m_pActiveBrush.SetValue(r.m_bWeightTool ? static_cast<BrushOperation *>(&cPainter) : &cCreator,
                                                   Attribute::tfSilent);
        // A static flag outlives the loop pass, so it is set back right after the call under test.
        Displayer::s_bInteractive = r.m_bInteractive;
        c.m_pSkeleton->m_pSelectedBone = c.m_pUpper;
        c.m_pData->InitializePaintedWeight(false, false);
        ASSERT_TRUE(c.m_pData->HasPaintedWeights());
        c.m_pData->m_aPaintedWeights[0][0] = 0.75f;
        Skeleton::ShowPoses();
        Displayer::s_bInteractive = false;
        EXPECT_EQ(!c.m_pData->HasPaintedWeights(), r.m_bCommitted);
        // 0.75 has an exact float representation, so comparing with == is sound. In the rows
        // without a commit the stored weight must differ from it.
        EXPECT_EQ(c.m_pData->m_aVertexData[0].Weight(2) == 0.75f, r.m_bCommitted);
        CloseAll(PoseWindows());
        // The brushes are declared after cDisplay and so are destroyed before it. Clearing the
        // active brush first keeps the display from holding a pointer to a destroyed brush.
        cDisplay.m_cDisplay.m_pActiveBrush.SetValue(nullptr, Attribute::tfSilent);
    }
}

// Runs the initialisation as if for the first time, compares what it registered with the expected
// tables, then runs it again to show that it does not register twice.
TEST(SkeletonTools, InitializationRegistersFourPoseToolsTheDisplayAndTheMenuEntry)
{
    // With the pointer null the initialiser takes its first-run path. The previous display is kept
    // aside to be put back.
    Displayer *pPrevious = std::exchange(Skeleton::s_pDisplayer, nullptr);
    // Other tools and menu items may already be registered, so the new ones are looked up from
    // these counts on: with 10 tools before, the four new ones are at 10 to 13.
    const unsigned iTools = BrushOperation::ConfigurationCount();
    const unsigned iItems = detail::s_aCustomMenuItems.ItemCount();
    Skeleton::Initializer();
    // One step takes ownership of the new display and puts the previous one back, so the static
    // never points to an object that the unique_ptr will delete.
    std::unique_ptr<Displayer> pDisplay(std::exchange(Skeleton::s_pDisplayer, pPrevious));
    EXPECT_NE(pDisplay, nullptr);

    struct Row
    {
        const char *m_pName;
        const ClassDesc *m_pClass;
        const char *m_pHelpStart;
        const char *m_pHelpEnd;
    };
    const Row aRows[] = {
        {"Create Joint", BoneCreator::StaticClass(), "The Create Joint Tool adds a joint for posing.  Click down",
         "hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key and click on it."},
        {"Pose", BoneManipulator::StaticClass(),
         "The Pose Tool rotates, scales or moves regions of a model specified with the Create Joint Tool.\n<p>To rotate",
         "To translate: click and drag with the ${SHORTCUT:Draw secondary}.\n<p>To scale: click and drag on the joint with "
         "the ${SHORTCUT:Draw secondary}. Hold down the <b>Shift</b> key to constrain scaling to be proportional.\n<p>To "
         "invert the part of the model that moves: Hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key as you "
         "stroke."},
        {"Weights", WeightPainter::StaticClass(),
         "The Weights Tool lets you paint the regions on a model that should be affected by the Pose Tool.  If the",
         "painted areas: Hold down the <b>Shift</b> key as you stroke."},
        {"Move Pivot", PivotManipulator::StaticClass(),
         "The Move Pivot Tool lets you move the joint pivots that you created with the Create Joint Tool.\n<p>For best",
         "to make sure it is positioned correctly."},
    };
    // Must hold before the loop, which indexes up to iTools + 3.
    ASSERT_EQ(BrushOperation::ConfigurationCount(), iTools + 4);
    for (unsigned i = 0; i < 4; ++i)
    {
        const Row &r = aRows[i];
        SCOPED_TRACE(r.m_pName);
        const BrushConfiguration *pTool = BrushOperation::Configuration(iTools + i);
        EXPECT_EQ(pTool->ID(), 0u);
        EXPECT_EQ(pTool->OperationClass(), r.m_pClass);
        EXPECT_EQ(pTool->Name(), QString::fromLatin1(r.m_pName));
        EXPECT_EQ(pTool->DisplayName(), QString::fromLatin1(r.m_pName));
        EXPECT_EQ(pTool->Category(), QStringLiteral("Pose Tools"));
        // Each tool tip starts with the tool's name in a black bar, followed by the help text.
        // Only the start and end of that text are compared, with the ${SHORTCUT:...} markers still
        // unexpanded.
        const QString sHead = QStringLiteral("<div style=\"background-color:Black; color:White;\">%1</div><p>").arg(r.m_pName);
        EXPECT_TRUE(pTool->ToolTip().startsWith(sHead + QString::fromLatin1(r.m_pHelpStart))) << pTool->ToolTip().toStdString();
        EXPECT_TRUE(pTool->ToolTip().endsWith(QString::fromLatin1(r.m_pHelpEnd))) << pTool->ToolTip().toStdString();
    }
    // Index 2 is the Weights tool. The empty paragraph between the two passages belongs to the
    // expected text.
    EXPECT_TRUE(BrushOperation::Configuration(iTools + 2)->ToolTip().contains(
        QStringLiteral("as you paint.\n<p>\n<p>To reduce the influence: Hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b>")));
    // This runs over all configurations from 0, not just the new ones, so it also requires that no
    // other tool uses the category and that the four come in this order.
    QStringList aPoseTools;
    for (unsigned i = 0; i < BrushOperation::ConfigurationCount(); ++i)
        if (BrushOperation::Configuration(i)->Category() == QLatin1String("Pose Tools"))
            aPoseTools << BrushOperation::Configuration(i)->Name();
    EXPECT_EQ(aPoseTools, (QStringList{QStringLiteral("Create Joint"), QStringLiteral("Pose"), QStringLiteral("Weights"),
                                       QStringLiteral("Move Pivot")}));

    ASSERT_EQ(detail::s_aCustomMenuItems.ItemCount(), iItems + 1);
    // The old count is the index of the entry just added.
    const CustomMenuItem &cItem = detail::s_aCustomMenuItems[iItems];
    EXPECT_EQ(cItem.m_sMenuTitle, detail::MenuTitleFromKey(Kernel::menuWindows));
    EXPECT_EQ(cItem.m_sSubMenuTitle, QString());
    EXPECT_EQ(cItem.m_sText, QStringLiteral("Poses"));
    EXPECT_EQ(cItem.m_pCallback, &Skeleton::ShowPoses);
    EXPECT_EQ(cItem.m_sWhatsThis, QStringLiteral("Poses"));
    EXPECT_EQ(cItem.m_iPosition, 6);
    EXPECT_EQ(cItem.m_iSubMenuPosition, -1);
    EXPECT_FALSE(cItem.m_bSeparator);

    // Once made, a second call adds nothing.
    Displayer *pKept = std::exchange(Skeleton::s_pDisplayer, pDisplay.get());
    Skeleton::Initializer();
    // The display was only lent to the static for the second call, and pDisplay still owns it. The
    // static has to be set back before pDisplay deletes it at the end of the test.
    Skeleton::s_pDisplayer = pKept;
    EXPECT_EQ(BrushOperation::ConfigurationCount(), iTools + 4);
    EXPECT_EQ(detail::s_aCustomMenuItems.ItemCount(), iItems + 1);
}
