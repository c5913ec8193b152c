// The detail transfer's user-facing entry points: its "Transfer Details" dialog, the Mesh menu
// entry that runs it as an undoable step, the gate and the played-back "attributetransfer"
// line, and the list of levels the "Source Mesh" choice offers.
#include "TransferTestSupport.h"

#include "Bakeworks/AttributeSubdivisionLevelBox.h"
#include "Bakeworks/AttributeTransferOperation.h"

#include "AttributeEventbox.h"
#include "CollapsableContainer.h"
#include "AttributePointerbox.h"
#include "HelpButton.h"
#include "Kernel.h"
#include "ModalDialogRunner.h"
#include "SubdivisionLevel.h"
#include "support/LogCapture.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLayout>

#include <functional>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Answers the modal dialogs with a function of the dialog while it is installed.
struct DialogAnswers
{
    // The runner captures this, so the object must stay where it was built while it is installed.
    // Installing returns the runner that was active before, which is kept for the destructor.
    // m_iRuns is declared ahead of m_pPrevious and is therefore zero before the new runner can be
    // called.
    explicit DialogAnswers(std::function<int(QDialog &)> fAnswer)
        : m_pPrevious(GUI::SetModalDialogRunner([this, fAnswer](QDialog &cDialog) {
              ++m_iRuns;
              return fAnswer(cDialog);
          }))
    {
    }
    // Hands back the runner found at construction, so nested objects must end in reverse order, as
    // scopes do.
    ~DialogAnswers() { GUI::SetModalDialogRunner(m_pPrevious); }
    int m_iRuns = 0;
    GUI::ModalDialogRunner m_pPrevious;
};

// Finds an editor by the ID of the attribute it edits, not by its label. Boxes without an
// attribute are skipped, and the result is null when none matches, so callers check it before use.
template <class Box>
Box *EditorOf(const QWidget &cWindow, const char *pID)
{
    for (Box *pBox : cWindow.findChildren<Box *>())
        if (pBox->EditedAttribute() && pBox->EditedAttribute()->ID() == QLatin1String(pID))
            return pBox;
    return nullptr;
}

} // namespace

TEST(TransferDialog, PanelThenHelpAndCancelAndTheGateAccepts)
{
    ScriptedBoxes cBoxes;
    TransferScene s(Dome(2), 1, Dome(2), 1);
    const QString sName = s.m_pNode->Name();
    // Created without a parent, so the test owns it. Being declared after the scene, it is
    // destroyed before the node whose attributes its editors show.
    std::unique_ptr<QWidget> pWindow(s.m_pNode->CreatePropertiesWindow(nullptr));
    auto *pDialog = qobject_cast<QDialog *>(pWindow.get());
    ASSERT_NE(pDialog, nullptr);
    EXPECT_EQ(s.m_pNode->Name(), sName) << "the node keeps its name";
    EXPECT_TRUE(pDialog->isModal());
    EXPECT_EQ(pDialog->windowTitle(), "Transfer Details");

    QLayout *pLayout = pDialog->layout();
    ASSERT_NE(pLayout, nullptr);
    auto *pPanel = qobject_cast<GUI::CollapsableContainer *>(pLayout->itemAt(0)->widget());
    ASSERT_NE(pPanel, nullptr) << "the node's panel first";
    // The dialog is exactly as wide as the panel; the extra 40 in height is what remains for the
    // row of buttons below it.
    EXPECT_EQ(pDialog->size(), QSize(pPanel->width(), pPanel->height() + 40));
    QLayout *pRow = pLayout->itemAt(1)->layout();
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->contentsMargins(), QMargins(10, 0, 10, 10));
    auto *pHelp = qobject_cast<HelpButton *>(pRow->itemAt(0)->widget());
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(pHelp->HelpID(), "TransferDetailsHelp");
    EXPECT_EQ(pHelp->text(), "Help...");
    EXPECT_EQ(pHelp->width(), 80);
    auto *pButtons = qobject_cast<QDialogButtonBox *>(pRow->itemAt(1)->widget());
    ASSERT_NE(pButtons, nullptr);
    ASSERT_NE(pButtons->button(QDialogButtonBox::Cancel), nullptr);

    // The dialog is never shown: click() runs the connected slots at once, so its result can be
    // read on the next line.
    pButtons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(pDialog->result(), QDialog::Rejected);
    AttributeEventbox *pGate = EditorOf<AttributeEventbox>(*pDialog, "Transfer Details");
    ASSERT_NE(pGate, nullptr);
    EXPECT_EQ(pGate->Button()->text(), "Transfer Details");
    // The same dialog is used again after the Cancel; accepting overwrites the earlier Rejected.
    pGate->Button()->click();
    EXPECT_EQ(pDialog->result(), QDialog::Accepted);
}

TEST(TransferDialog, GateWithoutTargetAsksForOne)
{
    ScriptedBoxes cBoxes;
    TransferScene s(Dome(2), 1, Dome(2), 1);
    s.m_pNode->m_pTarget.SetValue(nullptr, Attribute::tfSilent);
    try
    {
        // Trigger must throw, otherwise the next line records the failure.
        s.m_pNode->m_eTransferDetails.Trigger();
        ADD_FAILURE() << "no error";
    }
    catch (Error *pError)
    {
        // Errors are thrown as pointers. All that is needed is read before Discard, after which
        // the object must not be touched.
        EXPECT_EQ(pError->Message(), "Please select a target model");
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_EQ(QString::fromLatin1(pError->Function()), "AttributeTransfer::OnNodeEvent");
        pError->Discard();
    }
    // With the target back the same gate passes, so the missing target was the reason for the
    // error.
    s.m_pNode->m_pTarget.SetValue(s.m_pTarget, Attribute::tfSilent);
    EXPECT_NO_THROW(s.m_pNode->m_eTransferDetails.Trigger());
    EXPECT_EQ(s.m_pTarget->LevelCount(), 1u) << "the gate alone transfers nothing";
}

TEST(TransferMenu, OneUndoableTransferPerAcceptedDialog)
{
    ScriptedBoxes cBoxes;
    TransferScene s(Dome(2), 1, [] {
        PlainMesh m = Dome(2);
        for (Vector &p : m.m_aPositions)
            p.z += 0.25f;
        return m;
    }(), 3);
    s.m_pTarget->SetName("Target Model");

    // Cancel: no step, nothing changed.
    {
        // Scoped, so that this runner is removed before the accepting one is installed.
        DialogAnswers cCancel([](QDialog &) { return int(QDialog::Rejected); });
        AttributeTransfer::OnTransferDetailsMenu();
        EXPECT_EQ(cCancel.m_iRuns, 1);
    }
    EXPECT_TRUE(UndoHistoryEmpty(s.m_cScene));
    EXPECT_EQ(s.m_pTarget->LevelCount(), 1u);

    // The user picks the target and the source in the dialog and presses its button; a second
    // menu call meanwhile opens nothing.
    AttributeTransfer &cSettings = *s.m_pNode;
    DialogAnswers cAccept([&](QDialog &cDialog) {
        // Runs while the first dialog is still open. If it opened another, this same function
        // would be entered again and m_iRuns would go past 1.
        AttributeTransfer::OnTransferDetailsMenu();
        auto *pTargetBox = EditorOf<AttributePointerbox>(cDialog, "Target");
        auto *pSourceBox = EditorOf<AttributePointerbox>(cDialog, "Source");
        EXPECT_NE(pTargetBox, nullptr);
        EXPECT_NE(pSourceBox, nullptr);
        // ASSERT macros return without a value and cannot be used in a lambda returning int, so
        // the null case is left by hand, as a rejected dialog.
        if (!pTargetBox || !pSourceBox)
            return int(QDialog::Rejected);
        // The menu works on a node of its own, not on the scene's m_pNode. It is reached through
        // the owner of an edited attribute, and then given the method, distance and sample choice
        // of the scene's node.
        auto *pNode = dynamic_cast<AttributeTransfer *>(pTargetBox->EditedAttribute()->Owner());
        pNode->m_iMethod.SetValue(cSettings.m_iMethod.Value(), 0);
        pNode->m_fSearchDistance.SetValue(cSettings.m_fSearchDistance.Value(), 0);
        pNode->m_iChooseSamples.SetValue(cSettings.m_iChooseSamples.Value(), 0);
        // The entries carry object IDs as their data, so the choice does not depend on the order
        // or the text of the list.
        pTargetBox->ComboBox()->setCurrentIndex(pTargetBox->ComboBox()->findData(s.m_pTarget->ID()));
        pSourceBox->ComboBox()->setCurrentIndex(pSourceBox->ComboBox()->findData(s.m_pSource->ID()));
        EditorOf<AttributeEventbox>(cDialog, "Transfer Details")->Button()->click();
        return cDialog.result();
    });
    AttributeTransfer::OnTransferDetailsMenu();
    EXPECT_EQ(cAccept.m_iRuns, 1);
    // The target starts with one level and the source has three, so three levels here mean that
    // the transfer ran.
    EXPECT_EQ(s.m_pTarget->LevelCount(), 3u) << "the transfer ran";
    EXPECT_FALSE(UndoHistoryEmpty(s.m_cScene));

    ReplayHistory(s.m_cScene);
    EXPECT_EQ(s.m_pTarget->LevelCount(), 1u) << "one undo step";
}

TEST(TransferCommand, PlayedLineRunsTheNamedNodesTransferOnly)
{
    ScriptedBoxes cBoxes;
    TransferScene s(Dome(2), 1, [] {
        PlainMesh m = Dome(2);
        for (Vector &p : m.m_aPositions)
            p.z += 0.25f;
        return m;
    }(), 3);
    // A second node that also hears the played lines. It must neither act on one meant for the
    // other node nor report that the name is unknown.
    AttributeTransfer cOther;
    const QString sName = s.m_pNode->Name();
    ASSERT_NE(cOther.Name(), sName);

    // The order matters, since the cases share one target: the first two must leave it at one
    // level, and the third raises it to three. The first names the right node but another command,
    // and so must be ignored without a message.
    const struct
    {
        QString m_sLine;
        unsigned m_iLevels;
        const char *m_pLogged;
    } aCases[] = {
        {QStringLiteral("mapextraction \"%1\"").arg(sName), 1, nullptr},
        {QStringLiteral("attributetransfer \"Nobody\""), 1, "attributetransfer: no transfer operation named Nobody"},
        {QStringLiteral("attributetransfer \"%1\"").arg(sName), 3, nullptr},
    };
    for (const auto &c : aCases)
    {
        // A new capture for each case, so a message from one line cannot satisfy or spoil the
        // check of the next.
        LogCapture cLog;
        Kernel()->m_sNextCommand.SetValue(c.m_sLine, 0);
        EXPECT_EQ(s.m_pTarget->LevelCount(), c.m_iLevels) << c.m_sLine.toStdString();
        if (c.m_pLogged)
        {
            EXPECT_TRUE(cLog.Text().contains(QLatin1String(c.m_pLogged))) << cLog.Text().toStdString();
        }
        else
            EXPECT_FALSE(cLog.Text().contains(QLatin1String("no transfer operation"))) << c.m_sLine.toStdString();
    }
    EXPECT_FALSE(UndoHistoryEmpty(s.m_cScene)) << "the replayed transfer is one undoable step";

    // A node made after playback is not handed the last line played.
    {
        LogCapture cLog;
        // The kernel still holds the last line at this point. A node that took it up on
        // construction would write to the log.
        AttributeTransfer cLater;
        EXPECT_EQ(cLog.Text(), QString());
    }
    // The command is held by the kernel, not by this scene, so it is cleared rather than left for
    // later tests.
    Kernel()->m_sNextCommand.SetValue(QString(), 0);
}

TEST(TransferLevelBox, ListsEveryLevelOfEveryGeometry)
{
    ScriptedBoxes cBoxes;
    TransferScene s(Dome(2), 3, Dome(2), 3);
    s.m_pTarget->SetName("Alpha");
    s.m_pSource->SetName("Beta");
    // Set before the editor is made, to check that the box opens on the current value.
    s.m_pNode->m_pSourceMesh.SetValue(SceneFixture::Level(*s.m_pSource, 1), Attribute::tfSilent);
    std::unique_ptr<AttributeWidget> pWidget(s.m_pNode->m_pSourceMesh.CreateEditorWidget(nullptr, 0));
    auto *pBox = dynamic_cast<AttributeSubdivisionLevelBox *>(pWidget.get());
    ASSERT_NE(pBox, nullptr);
    QComboBox &c = *pBox->ComboBox();
    QStringList aTexts;
    for (int i = 0; i < c.count(); ++i)
        aTexts << c.itemText(i);
    EXPECT_EQ(aTexts, QStringList({"- Select a model -", "Alpha - Level 0", "Alpha - Level 1", "Alpha - Level 2",
                                   "Beta - Level 0", "Beta - Level 1", "Beta - Level 2"}));
    // The first entry stands for no choice and therefore carries no level ID.
    EXPECT_FALSE(c.itemData(0).isValid());
    EXPECT_EQ(c.itemData(6).toInt(), SceneFixture::Level(*s.m_pSource, 2)->ID());
    // One entry for the placeholder, three for Alpha, then Beta's level 0 at index 4 and its level
    // 1 at 5.
    EXPECT_EQ(c.currentIndex(), 5) << "the current value";

    // Index 2 is Alpha's level 1. Choosing it in the box must write that level back to the
    // attribute.
    c.setCurrentIndex(2);
    EXPECT_EQ(s.m_pNode->m_pSourceMesh.Value(), SceneFixture::Level(*s.m_pTarget, 1));
}
