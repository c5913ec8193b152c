// The per-face set-up's dialogs headless: the resolution dialog over the handled meshes (its
// texts, buttons, keys and close), its resolution text, and the five small dialogs with
// their slots. A picture of the resolution dialog is kept (ptex-resolution-dialog.png).
#include "PtexcanvasTestDialogs.h"
#include "PtexcanvasTestSupport.h"

#include "Ptexcanvas/PrepareResolutionDialog.h"
#include "Ptexcanvas/PtexSamplePreview.h"
#include "Ptexcanvas/PtexcanvasDialogWindows.h"

#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "scene/SceneTestSupport.h"
#include "support/ClassRegistryScope.h"
#include "support/LogCapture.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Texts of the dialog's labels, buttons and check boxes, in creation order.
QStringList Texts(const QWidget &cDialog)
{
    // Labels without text are left out, while a button is listed even when its text is empty.
    // Check boxes come in as QAbstractButton. The search is recursive, so widgets inside nested
    // containers count too.
    QStringList a;
    for (const QObject *p : cDialog.findChildren<QObject *>())
        if (const auto *pLabel = qobject_cast<const QLabel *>(p); pLabel && !pLabel->text().isEmpty())
            a << pLabel->text();
        else if (const auto *pButton = qobject_cast<const QAbstractButton *>(p))
            a << pButton->text();
    return a;
}

// Matches the whole text exactly and gives null when no button has it. The callers click the
// result without a check, so the text they pass must be the one on the button.
QPushButton *ButtonNamed(const QWidget &cDialog, const QString &sText)
{
    for (QPushButton *p : cDialog.findChildren<QPushButton *>())
        if (p->text() == sText)
            return p;
    return nullptr;
}

// Deferred deletes normally wait for the event loop, which these tests don't run. Sending them by
// hand with a null receiver disposes of whatever was given to deleteLater so far.
void DisposeDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Two geometries in a scene and a controller with the program's own dialogs.
struct DialogScene
{
    DialogScene()
    {
        GuiApplication();
        // Overrides the 2048 that m_cSettings has just set, so that the test can tell that a new
        // generator took its tile size from the preference.
        PtexcanvasSettings::SetTileSize(256);
        // Replaces the recording dialogs TestController installed, so m_aCalls stays empty in
        // these tests and real widgets open.
        m_cController.m_cController.InstallDialogs(nullptr);
        // Grid(4, 4) has 16 faces and Grid(2, 2) has 4; the sample map sizes checked below come
        // from these.
        m_aGeometries[0] = m_cScene.AddGeometry(Grid(4, 4));
        m_aGeometries[1] = m_cScene.AddGeometry(Grid(2, 2));
        m_aGeometries[0]->SetName(QStringLiteral("left"));
        m_aGeometries[1]->SetName(QStringLiteral("right"));
    }
    ~DialogScene()
    {
        // Runs before the members are destroyed: the reset still finds the meshes alive, and
        // dialogs waiting for deletion go while controller, scene and services exist.
        Controller().Reset();
        DisposeDeferred();
    }
    Ptexcanvas &Controller() { return m_cController.m_cController; }
    Mesh &MeshOf(int g) const { return *m_aGeometries[g]->GetLowestLevel(); }
    UVGenerator *GeneratorOf(int g) const
    {
        // False asks for an existing generator without making one, so the result is null until the
        // set-up has given the mesh its generator.
        return dynamic_cast<UVGenerator *>(MeshOf(g).ChildByClass(UVGenerator::StaticClass(), false));
    }
    /// Collects both geometries (a face of each selected, then cleared again unless kept).
    void CollectBoth(bool bKeepSelection = false)
    {
        // A selected face is what makes CollectMeshes take up a geometry here, hence one face on
        // each before collecting.
        for (XGeometry *pGeometry : m_aGeometries)
            pGeometry->ActiveLevel()->SetFaceSelected(0, true, false, false);
        // A failed ASSERT returns from this helper and not from the calling test; it also needs
        // the helper to return void.
        ASSERT_EQ(Controller().CollectMeshes(), 2);
        if (!bKeepSelection)
        {
            for (XGeometry *pGeometry : m_aGeometries)
                pGeometry->ActiveLevel()->SetFaceSelected(0, false, false, false);
            // The faces were deselected directly on the meshes, so the controller has to read the
            // selection again. The handled meshes stay collected; with no face selected, the
            // dialog works on both.
            Controller().UpdateSelectionFlag();
        }
    }
    // The level must be set before the dialog is shown, since the dialog starts from it. Gives
    // null when the set-up closed the dialog again while opening.
    PrepareResolutionDialog *Open(int iLevel)
    {
        Controller().SetResolutionLevel(iLevel);
        Controller().ShowResolutionDialog();
        return OpenDialog();
    }
    static PrepareResolutionDialog *OpenDialog()
    {
        // A closed dialog remains among the top-level widgets until its deferred delete has run,
        // so IsClosed has to be asked as well.
        for (QWidget *p : QApplication::topLevelWidgets())
            if (auto *pDialog = qobject_cast<PrepareResolutionDialog *>(p); pDialog && !pDialog->IsClosed())
                return pDialog;
        return nullptr;
    }

    // The order matters: settings bring up the services and preferences first, then the scene,
    // then the controller. Destruction runs backwards, so the controller goes while the meshes it
    // handled still exist.
    PtexcanvasSettings m_cSettings;
    SceneFixture m_cScene;
    TestController m_cController;
    XGeometry *m_aGeometries[2] = {nullptr, nullptr};
};

} // namespace

TEST(PrepareResolutionDialog, OpensOverTheHandledMeshesWithItsTextsAndLocksTheMeshMenu)
{
    DialogScene s;
    // Gives the second mesh a status other than 0, so that cancelling can be seen to restore each
    // mesh's own former status (0 and 2) instead of clearing both.
    s.MeshOf(1).SetPtexcanvasStatus(2);
    s.CollectBoth();
    PrepareResolutionDialog *pDialog = s.Open(3);
    ASSERT_NE(pDialog, nullptr);
    // The level passed to Open ends up in this process-wide value; the settings had put it at 6.
    EXPECT_EQ(ptexcanvas::BaseFaceExponent, 3);
    for (int g = 0; g < 2; ++g)
    {
        EXPECT_EQ(s.MeshOf(g).PtexcanvasStatus(), 1u) << g;
        ASSERT_NE(s.GeneratorOf(g), nullptr) << g;
        EXPECT_EQ(s.GeneratorOf(g)->UVTileSize(), 256u) << "from \"PTEX Tile size\"";
    }
    PtexSamplePreview *pPreview = s.Controller().Dialogs().Preview();
    ASSERT_NE(pPreview, nullptr);
    EXPECT_EQ(pPreview->Level(), 3);
    ASSERT_EQ(pPreview->SampleMaps().size(), 2u);
    EXPECT_EQ(pPreview->SampleMaps()[0].size(), 16u) << "every face listed by its size";
    EXPECT_TRUE(RecordedProgress::Titles().contains(QStringLiteral("Creating sample textures...")));
    EXPECT_TRUE(ptexcanvas::s_bResolutionDialogActive);
    // The attribute is "false" while the dialog is open and must be "true" again after closing,
    // otherwise the mesh menu's hot key would stay locked.
    EXPECT_EQ(Kernel()->AttributeValue(QStringLiteral("meshmenuhotkeyhandler")), QStringLiteral("false"));
    EXPECT_TRUE(pDialog->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(pDialog->testAttribute(Qt::WA_TranslucentBackground));

    const QStringList aTexts = Texts(*pDialog);
    for (const char *pText : {"<font size=+2>PTEX Setup</font>", "Decrease", "Increase", "Help...", "Done", "Cancel"})
        EXPECT_TRUE(aTexts.contains(QString::fromLatin1(pText))) << pText;
    EXPECT_EQ(pDialog->DecreaseButton()->toolTip(),
              QStringLiteral("Decrease the texture resolution of selected faces (or all faces, if none are selected)."));
    EXPECT_EQ(pDialog->IncreaseButton()->toolTip(),
              QStringLiteral("Increase the texture resolution of selected faces (or all faces, if none are selected)."));
    EXPECT_EQ(pDialog->DoneButton()->toolTip(), QStringLiteral("Update the mesh with any resolution changes."));
    EXPECT_EQ(pDialog->CancelButton()->toolTip(), QStringLiteral("Discard changes and close this dialog."));
    EXPECT_EQ(pDialog->ResolutionLabel()->text(), pDialog->ResolutionText());
    // Renders the dialog into a pixmap and writes it to the working directory. The result of save
    // is not checked, so a read-only directory doesn't fail the test.
    pDialog->grab().save(QStringLiteral("ptex-resolution-dialog.png"));

    // Keys other than Escape stop at the dialog; Escape cancels: the statuses come back.
    QKeyEvent cKey(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // QWidget's own handler ignores keys, which passes them on to the parent. An event still
    // accepted afterwards shows that the dialog kept it.
    QCoreApplication::sendEvent(pDialog, &cKey);
    EXPECT_TRUE(cKey.isAccepted());
    EXPECT_FALSE(pDialog->IsClosed());
    // A QPointer turns null when its object is destroyed, so it can be asked about the dialog
    // after the deferred delete, when the raw pointer must no longer be used.
    QPointer<PrepareResolutionDialog> pWatch = pDialog;
    QKeyEvent cEscape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(pDialog, &cEscape);
    // Both halves count: the dialog is closed, yet the object still exists, because its deletion
    // is deferred until DisposeDeferred below.
    EXPECT_TRUE(pWatch && pWatch->IsClosed()) << "disposed of only after its close handling";
    EXPECT_EQ(s.MeshOf(0).PtexcanvasStatus(), 0u);
    EXPECT_EQ(s.MeshOf(1).PtexcanvasStatus(), 2u);
    EXPECT_FALSE(ptexcanvas::s_bResolutionDialogActive);
    EXPECT_EQ(Kernel()->AttributeValue(QStringLiteral("meshmenuhotkeyhandler")), QStringLiteral("true"));
    EXPECT_EQ(s.Controller().MeshCount(), 0);
    DisposeDeferred();
    EXPECT_TRUE(pWatch.isNull());
}

TEST(PrepareResolutionDialog, ButtonsFollowTheFacesInScope)
{
    DialogScene s;
    // Both meshes are collected with a face selected, then the second loses its selection. It
    // stays handled but falls out of scope, which leaves one mesh for the buttons to change.
    s.CollectBoth(true);
    s.m_aGeometries[1]->ActiveLevel()->SetFaceSelected(0, false, false, false);
    s.Controller().UpdateSelectionFlag();
    ASSERT_TRUE(s.Controller().FacesSelected());
    PrepareResolutionDialog *pDialog = s.Open(2);
    ASSERT_NE(pDialog, nullptr);
    EXPECT_FALSE(pDialog->DecreaseButton()->isEnabled()) << "every face at the smallest exponent";
    EXPECT_TRUE(pDialog->IncreaseButton()->isEnabled());

    // Only the mesh with selected faces changes; both meshes' samples are rebuilt.
    const uint64_t iOther = s.GeneratorOf(1)->TotalFaceTexels();
    const uint64_t iBefore = s.GeneratorOf(0)->TotalFaceTexels();
    pDialog->IncreaseButton()->click();
    EXPECT_GT(s.GeneratorOf(0)->TotalFaceTexels(), iBefore);
    EXPECT_EQ(s.GeneratorOf(1)->TotalFaceTexels(), iOther);
    EXPECT_EQ(s.Controller().Dialogs().Preview()->SampleMaps()[1].size(), 4u);
    EXPECT_TRUE(pDialog->DecreaseButton()->isEnabled());
    // The text counts the texels of both handled meshes, including the one that is out of scope
    // for the buttons.
    EXPECT_EQ(pDialog->ResolutionText(),
              PrepareResolutionDialog::ResolutionTextFor(s.GeneratorOf(0)->TotalFaceTexels() + iOther));
    // Raises the resolution through the controller's command attribute instead of the button. The
    // limit of 20 rounds ends the loop even if the button never became disabled; the next check
    // would then fail.
    for (int i = 0; i < 20 && pDialog->IncreaseButton()->isEnabled(); ++i)
        s.Controller().SetAttributeValue(QStringLiteral("RadialcmdMap"), QStringLiteral("0"));
    EXPECT_FALSE(pDialog->IncreaseButton()->isEnabled());
    // The cast makes both sides unsigned for the comparison. Increase stops exactly when the
    // largest exponent in use has reached the maximum the generator allows.
    EXPECT_EQ(unsigned(s.GeneratorOf(0)->MaxFaceExponent()), s.GeneratorOf(0)->LargestUsedExponent());

    // The selection gate widens the scope to both meshes again.
    s.m_aGeometries[0]->ActiveLevel()->SetFaceSelected(0, false, false, false);
    // Here the controller isn't called directly: the kernel's event alone has to make it notice
    // that no face is selected any more, and make the dialog refresh its buttons.
    Kernel()->m_eSelectionChanged.Trigger();
    EXPECT_FALSE(s.Controller().FacesSelected());
    // One face at a limit is enough to disable a button. The second mesh was never raised, which
    // blocks Decrease, and the first holds a face at the maximum, which blocks Increase.
    EXPECT_FALSE(pDialog->DecreaseButton()->isEnabled()) << "faces in scope are at the smallest exponent";
    EXPECT_FALSE(pDialog->IncreaseButton()->isEnabled()) << "a face in scope is at the largest exponent";
}

TEST(PrepareResolutionDialog, ResolutionTextInThousandsOrMillions)
{
    // Thousands and millions are binary: 500000 / 1024 gives 488, and 4194304 / 1048576 gives 4.
    // The side is the square root in units of 1024: 2048 gives 2k, and the last case gives 1024 ×
    // √100000, or 316.2k. Its count is widened to 64 bits before the shift, as 100000 × 2^20
    // doesn't fit 32.
    const std::pair<uint64_t, QString> aCases[] = {
        {500000, QStringLiteral("Current Resolution: about <b>488 thousand</b> texels<br>(Less than a 1k x 1k texture)")},
        {4194304, QStringLiteral("Current Resolution: about <b>4 million</b> texels<br>(Better than a 2k x 2k texture)")},
        // 100,000 faces of 2^10 × 2^10: past 32 bits.
        {uint64_t(100000) << 20,
         QStringLiteral(
             "Current Resolution: about <b>100000 million</b> texels<br>(Better than a 316.2k x 316.2k texture)")},
    };
    for (const auto &[iTexels, sText] : aCases)
        EXPECT_EQ(PrepareResolutionDialog::ResolutionTextFor(iTexels), sText) << iTexels;
}

TEST(PrepareResolutionDialog, DoneMarksTheSceneDirtyAndAppliesHelpShowsTheHelp)
{
    DialogScene s;
    LogCapture cLog;
    s.CollectBoth();
    PrepareResolutionDialog *pDialog = s.Open(2);
    ASSERT_NE(pDialog, nullptr);
    // No dialog is really run in a headless test; the log line "Dialog not shown" stands as the
    // sign that one was asked for.
    pDialog->HelpButton()->click();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Dialog not shown")))
        << "the help is run even where it was switched off";
    // Building the scene may already have marked it, so the flag is cleared right before the click
    // to tie it to Done.
    s.m_cScene.m_pScene->SetDirty(false);
    pDialog->DoneButton()->click();
    EXPECT_TRUE(s.m_cScene.m_pScene->Dirty());
    // Neither mesh has a material to paint into: both keep their status and are named once.
    EXPECT_EQ(s.MeshOf(0).PtexcanvasStatus(), 0u);
    EXPECT_EQ(s.MeshOf(1).PtexcanvasStatus(), 0u);
    const auto &aMessages = s.m_cScene.m_cServices.m_cInterface.m_aHUDMessages;
    ASSERT_FALSE(aMessages.empty());
    // Both names stand in a single message, in the order of the handled meshes, and not in one
    // message per mesh.
    EXPECT_EQ(aMessages.back().m_aTexts[0], QStringLiteral("Can't finish PTEX Setup on left, right."));
    EXPECT_FALSE(ptexcanvas::s_bResolutionDialogActive);
    EXPECT_EQ(DialogScene::OpenDialog(), nullptr);
}

TEST(PrepareResolutionDialog, AMeshWithoutGeneratorEndsTheSetUpAtOnce)
{
    DialogScene s;
    s.MeshOf(1).SetPtexcanvasStatus(2);
    s.CollectBoth();
    // For this test the preferred generator class makes nothing.
    ClassRegistryScope cScope;
    // The object isn't kept, as constructing the description is what registers the class. Its
    // factory returns null, so asking for a generator child yields none. The unary plus turns the
    // lambda into a plain function pointer.
    new ClassDesc(UVGenerator::StaticClass(), UVGenerator::StaticClass(), QStringLiteral("UnmadeGenerator"),
                  QStringLiteral("UnmadeGenerator"), +[](unsigned) -> Node * { return nullptr; }, 1000, 0);
    EXPECT_EQ(s.Open(2), nullptr) << "closed at once";
    EXPECT_EQ(s.MeshOf(0).PtexcanvasStatus(), 0u);
    // Ending early goes through the same restoring as Cancel: the second mesh gets its 2 back
    // although the set-up failed at the first.
    EXPECT_EQ(s.MeshOf(1).PtexcanvasStatus(), 2u);
    const auto &aMessages = s.m_cScene.m_cServices.m_cInterface.m_aHUDMessages;
    ASSERT_FALSE(aMessages.empty());
    // Just "left" is named: the set-up stops at the first mesh that gets no generator.
    EXPECT_EQ(aMessages.back().m_aTexts[0], QStringLiteral("Can't prepare left for PTEX painting."));
    EXPECT_FALSE(ptexcanvas::s_bResolutionDialogActive);
    EXPECT_EQ(Kernel()->AttributeValue(QStringLiteral("meshmenuhotkeyhandler")), QStringLiteral("true"));
    EXPECT_EQ(s.Controller().MeshCount(), 0);
}

TEST(PtexcanvasDialogs, TitlesLabelsAndButtons)
{
    PtexcanvasSettings cSettings;
    SceneFixture cScene;
    // Widgets can't be constructed without a QApplication, so this has to come before the dialogs
    // in the table.
    GuiApplication();
    XGeometry *pGeometry = cScene.AddGeometry(Grid(1, 1));
    pGeometry->SetName(QStringLiteral("Head"));
    struct Case
    {
        // The table owns the dialogs, which have no parent, and destroys them at the end of the
        // test.
        std::unique_ptr<QDialog> m_pDialog;
        QString m_sTitle;
        QStringList m_aTexts;
    };
    // A plain array, because Case holds a unique_ptr and can't be copied, which filling a vector
    // from a braced list would need.
    Case aCases[] = {
        {std::make_unique<NoTextureCoordinatesDialog>(nullptr),
         "No Texture Coordinates",
         {"This mesh does not have any texture coordinates(UVs).\nTo paint the model, you must add UVs or set it up "
          "for\nPTEX(UV-less) Painting.",
          "Create UVs", "Prepare Mesh for PTEX Painting", "Cancel"}},
        {std::make_unique<ConvertUVlessPaintLayersDialog>(*pGeometry, nullptr),
         "PTEX Painting",
         {"The mesh Head has UV paint layers. What do you want to do with \nthe existing paint layers?", "Delete Them",
          "Convert them to PTEX Layers", "Cancel"}},
        {std::make_unique<WarningDialog>(nullptr),
         "Convert UV Layers to PTEX Paint",
         {"The conversion will happen after you have selected the texture resolution.\nWarning: This operation is not "
          "undoable.",
          "Do not show this warning again", "Proceed", "Cancel"}},
        {std::make_unique<TransferUVlessPaintToUVsDialog>(nullptr),
         "Transfer PTEX Paint to UVs",
         {"Save Paint Layers As:", "Size:", "OK", "Cancel"}},
        {std::make_unique<LearningDialog>(nullptr),
         "",
         {"<font size=+3>How to Prepare Your Mesh for PTEX</font>",
          "<font size=+1>Examine the sample<br>texture on the mesh.</font>", "Don't show this again", "Tell me more...",
          "Close"}},
    };
    for (const Case &c : aCases)
    {
        EXPECT_EQ(c.m_pDialog->windowTitle(), c.m_sTitle);
        const QStringList aTexts = Texts(*c.m_pDialog);
        // Checks that the expected texts are present; further texts in a dialog don't fail the
        // test, and their order isn't looked at.
        for (const QString &sText : c.m_aTexts)
            EXPECT_TRUE(aTexts.contains(sText)) << qPrintable(c.m_sTitle) << ": " << qPrintable(sText);
    }
    // Building the LearningDialog above switched the help off for the whole process, so it is
    // switched on again for the tests that follow.
    ptexcanvas::SetHelpSwitchedOff(false);
}

TEST(PtexcanvasDialogs, WarningSwitchOffTransferChoicesAndHelpPreference)
{
    PtexcanvasSettings cSettings;
    SceneFixture cScene;
    GuiApplication();
    TestController cController;
    LogCapture cLog;
    // Calling StaticClass refers to ImageStore from this test before an Image instance is asked
    // for below. The volatile pointer keeps the otherwise unused result from being dropped.
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();

    // The warning's check box switches it off for the process; Proceed and Cancel both close.
    {
        WarningDialog cWarning(nullptr);
        int iAccepted = 0, iRejected = 0;
        QObject::connect(&cWarning, &QDialog::accepted, [&] { ++iAccepted; });
        QObject::connect(&cWarning, &QDialog::rejected, [&] { ++iRejected; });
        cWarning.show();
        // The button labelled "Proceed" is the box's standard Ok button, so it is found by its
        // role and not by its text.
        cWarning.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        EXPECT_FALSE(cWarning.isVisible());
        EXPECT_EQ(iAccepted, 1);
        cWarning.show();
        // Compared with the count before the call, since the test requires a rejection but leaves
        // open how many times the signal comes.
        const int iRejectedBefore = iRejected;
        cWarning.OnCancel();
        EXPECT_GT(iRejected, iRejectedBefore);
        EXPECT_FALSE(cWarning.isVisible());
        EXPECT_TRUE(WarningDialog::ShowWarning());
        cWarning.findChild<QCheckBox *>()->setChecked(true);
        EXPECT_FALSE(WarningDialog::ShowWarning());
        // ShowWarning returns a reference to the process-wide flag, so it can be assigned; left at
        // false it would silence the warning in later tests.
        WarningDialog::ShowWarning() = true;
    }

    // The transfer dialog lists the image class's formats as they come, starts at the first
    // and at 2048; OK ends in the honest message.
    {
        TransferUVlessPaintToUVsDialog cTransfer(nullptr);
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        ASSERT_NE(pImage, nullptr);
        // The expected list comes from an image instance asked directly, so the test follows
        // whatever formats the build supports. Splitting keeps empty parts, so there is at least
        // one entry and aFormats[0] is valid.
        const QStringList aFormats =
            pImage->SupportedExtensions(true, false, true, true, QStringLiteral(";")).split(QLatin1Char(';'));
        ASSERT_EQ(cTransfer.FormatBox()->count(), int(aFormats.size()));
        for (int i = 0; i < cTransfer.FormatBox()->count(); ++i)
            EXPECT_EQ(cTransfer.FormatBox()->itemText(i), aFormats[i]);
        EXPECT_EQ(cTransfer.FormatBox()->currentIndex(), 0);
        EXPECT_EQ(cTransfer.Format(), aFormats[0]);
        // Index 3 is 2048 and index 1 is 512; both fit 256 shifted left by the index.
        EXPECT_EQ(cTransfer.SizeBox()->currentIndex(), 3);
        EXPECT_EQ(cTransfer.Size(), 2048);
        cTransfer.SizeBox()->setCurrentIndex(1);
        EXPECT_EQ(cTransfer.Size(), 512);
        cTransfer.OnOk();
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Transferring PTEX paint to UV textures is not available.")));
    }

    // Building the help switches it off; clearing its box switches it on again.
    ptexcanvas::SetHelpSwitchedOff(false);
    {
        LearningDialog cHelp(nullptr);
        EXPECT_TRUE(cHelp.DontShowBox()->isChecked());
        EXPECT_TRUE(ptexcanvas::HelpSwitchedOff());
        cHelp.DontShowBox()->setChecked(false);
        EXPECT_FALSE(ptexcanvas::HelpSwitchedOff());
    }
    // Clears the log first, so that a line left by an earlier dialog can't be taken for this
    // call's.
    auto HelpRuns = [&](bool bForce) {
        cLog.Clear();
        ShowLearningDialog(bForce);
        return cLog.Text().contains(QStringLiteral("Dialog not shown"));
    };
    ptexcanvas::SetHelpSwitchedOff(true);
    // With the help switched off, an unforced call shows nothing, while a forced one, as from the
    // Help button, runs it regardless.
    EXPECT_FALSE(HelpRuns(false));
    EXPECT_TRUE(HelpRuns(true));
    ptexcanvas::SetHelpSwitchedOff(false);
}

TEST(PtexcanvasDialogs, QuestionSlotsRunTheirCommands)
{
    PtexcanvasSettings cSettings;
    SceneFixture cScene;
    GuiApplication();
    TestController cController;
    LogCapture cLog;
    XGeometry *pGeometry = cScene.AddGeometry(Grid(2, 2));
    pGeometry->SetName(QStringLiteral("Head"));
    // The dialog is given no mesh of its own; its slot works on the scene's active geometry, so
    // one must be set before the click.
    cScene.m_pScene->SetActiveGeometry(pGeometry);

    // "Prepare Mesh for PTEX Painting" collects the active mesh and runs the set-up.
    NoTextureCoordinatesDialog cNoUVs(nullptr);
    ButtonNamed(cNoUVs, QStringLiteral("Prepare Mesh for PTEX Painting"))->click();
    // Compares the whole record: the resolution dialog opens first, then the help is offered
    // unforced, and no other dialog is asked for.
    EXPECT_EQ(cController.m_aCalls, (QStringList{"open 9", "help"}));
    // The status 1 is set by the recording dialog's OpenResolutionDialog on each handled mesh, so
    // it proves that the active mesh was collected.
    EXPECT_EQ(pGeometry->GetLowestLevel()->PtexcanvasStatus(), 1u);
    // Ends the set-up that was just opened, so that the following commands don't run with a mesh
    // still handled.
    cController.m_cController.Reset();

    // "Create UVs" runs the command (which asks for the tile count; nobody answers here).
    ButtonNamed(cNoUVs, QStringLiteral("Create UVs"))->click();
    EXPECT_FALSE(pGeometry->GetLowestLevel()->HasTC());

    // "Convert them to PTEX Layers" with the warning off shows nothing.
    WarningDialog::ShowWarning() = false;
    cLog.Clear();
    ConvertUVlessPaintLayersDialog cLayers(*pGeometry, nullptr);
    cLayers.OnConvert();
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("Convert UV Layers to PTEX Paint")));
    // Needed for the second OnConvert, and it also puts the process-wide flag back for later
    // tests.
    WarningDialog::ShowWarning() = true;
    cLayers.OnConvert();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Convert UV Layers to PTEX Paint"))) << "the warning is run";
}
