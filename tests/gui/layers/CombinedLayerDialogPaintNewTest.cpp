// New paint layers and masks from the paint page: the dialog answered as a user would, the
// checks before anything is made, the video-memory question, one undo step per new layer and
// the one-time notice about tiles.
#include "LayerPanelFixture.h"

#include "ImageStore/ImageStore.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/layers/LayerPanelSupport.h"
#include "gui/layers/paintlayerproperties.h"
#include "objectmodel/KernelState.h"
#include "PaintLayerExporter.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ClassRegistryScope.h"
#include "support/LogCapture.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

namespace kalvex::test {
namespace {

using GUI::CombinedLayerDialog;
using GUI::PLPDialog;

/// Answers every "Create New Paint Layer" dialog: the name typed (empty keeps the proposal)
/// and the format chosen, then OK; or Cancel.
struct NewLayerAnswers
{
    // The runner captures this object, so the object has to stay in place for as long as the
    // runner is installed. One instance can answer several dialogs in a row, which is how a dialog
    // brought back after a refused name is followed.
    NewLayerAnswers()
    {
        m_fBefore = GUI::SetModalDialogRunner([this](QDialog &cDialog) {
            // A cast to a reference throws for any other dialog, so an unexpected one cannot be
            // answered by mistake.
            auto &d = dynamic_cast<PLPDialog &>(cDialog);
            // Noted before anything is typed, so this is the name the dialog opened with: the
            // proposal, or on a repeat the text refused before.
            m_aProposed << d.name();
            m_aChannels << d.channel();
            // Number of this dialog, counted from 0. It picks the answer from m_aNames; dialogs
            // beyond the end of that list keep the name they came with.
            const size_t i = m_aProposed.size() - 1;
            if (i < m_aNames.size() && !m_aNames[i].isEmpty())
                d.setName(m_aNames[i]);
            // On a box that cannot be edited, setCurrentText selects an entry only if the text
            // matches, so the trailing space in the format names matters. An empty m_sFormat
            // leaves the dialog's own choice.
            if (!m_sFormat.isEmpty())
                d.SaveAsBox()->setCurrentText(m_sFormat);
            // Cancel comes after the proposal was noted, so a cancelled dialog still counts in
            // m_aProposed.
            if (!m_bAccept)
                return int(QDialog::Rejected);
            // The result is read back from the dialog, not assumed, so what its own accept made of
            // the click reaches the panel.
            d.accept();
            return d.result();
        });
    }
    // Puts the former runner back, also when a test has installed another one in the meantime.
    ~NewLayerAnswers() { GUI::SetModalDialogRunner(m_fBefore); }
    GUI::ModalDialogRunner m_fBefore;
    std::vector<QString> m_aNames;
    QString m_sFormat = QStringLiteral("TIFF [16 bit Floating Point, RGB] ");
    bool m_bAccept = true;
    QStringList m_aProposed;
    QStringList m_aChannels;
};

class PaintNew : public LayerPanelFixture
{
protected:
    // Gives each test the same start: no remembered format, size 2048, no notice about tiles,
    // coordinates within one tile, and two channels without painted layers. The preferences belong
    // to the kernel and not to the fixture, so they are set here whatever an earlier test left.
    PaintNew()
    {
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        Kernel()->Preferences()->paintlayerformat.SetValue(QString(), Attribute::tfSilent);
        Kernel()->Preferences()->paintlayersize.SetValue(2048, Attribute::tfSilent);
        Kernel()->Preferences()->showtileinfo.SetValue(false, Attribute::tfSilent);
        GiveTCs(1.0f);
        // Undo records name their material by its index in the scene.
        Services().m_cScene.m_aMaterials.insert(0, &m_cMaterial);
        // "Diffuse" comes first; tests that set no active paint layer expect their new layers
        // there.
        m_pDiffuse = AddChannel(QStringLiteral("Diffuse"));
        m_pSpecular = AddChannel(QStringLiteral("Specular"));
    }
    ~PaintNew() override
    {
        detail::SetTotalVideoMemory(0);
        // The kernel takes a change and not a total, so reporting minus the current usage brings
        // the count to zero for the next test.
        Kernel()->ReportVideoMemoryUsage(-Kernel()->VideoMemoryUsage());
    }
    /// One texture coordinate per corner of the lowest level, u from 0 to fWidth, which is
    /// made the active level.
    void GiveTCs(float fWidth)
    {
        XSubdivisionLevel &cLevel = *m_pGeometry->GetLowestLevel();
        cLevel.SetTCCount(4 * cLevel.FaceCount());
        cLevel.AddFaceComponent(Topology::compTCI);
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                // Corners 0 to 3 get (0, 0), (fWidth, 0), (fWidth, 1) and (0, 1), so each face
                // covers the whole range. With fWidth = 1.5 the mesh reaches into a second tile,
                // with 1 it stays in the first.
                cLevel.VertexTC(4 * f + k) = TC(k == 1 || k == 2 ? fWidth : 0.0f, k >= 2 ? 1.0f : 0.0f);
                cLevel.SetQuadTCI(f, k, 4 * f + k);
            }
        m_pGeometry->SetActiveLevel(&cLevel);
    }
    std::vector<QString> Boxes() const
    {
        std::vector<QString> a;
        for (const auto &c : m_cGeometry.m_cServices.m_cApplication.m_aMessageBoxes)
            a.push_back(c.m_sTitle + QStringLiteral(" | ") + c.m_sText);
        return a;
    }
    RecordingApplication &Application() { return Services().m_cApplication; }
    // Place of the layer in the stack, counted from the bottom, or -1 if the channel does not have
    // it. Only addresses are compared, so it may be asked about a layer that an undo has taken
    // away.
    static int IndexOf(const LayerContainer &cChannel, const Layer *pLayer)
    {
        for (unsigned i = 0; i < cChannel.LayerCount(); ++i)
            if (cChannel.Layer(i) == pLayer)
                return int(i);
        return -1;
    }
    void Undo()
    {
        GUI::LayerPanel::UndoLastStep();
    }

    TextureChannel *m_pDiffuse = nullptr;
    TextureChannel *m_pSpecular = nullptr;
};

TEST_F(PaintNew, MemoryEstimateAndLimit)
{
    // The estimate is size × size × 4 components × bits / 8 bytes: 2048 × 2048 × 4 × 1 = 16777216.
    // Sixteen bits double it, and 4096 at 32 bits gives 16777216 × 4 × 4 = 268435456.
    EXPECT_EQ(CombinedLayerDialog::NewLayerMemoryEstimate(2048, 8), 16777216ULL);
    EXPECT_EQ(CombinedLayerDialog::NewLayerMemoryEstimate(2048, 16), 33554432ULL);
    EXPECT_EQ(CombinedLayerDialog::NewLayerMemoryEstimate(4096, 32), 268435456ULL);
    // 32768 × 32768 × 16 is four times 2^32, so the product has to be formed in 64 bits.
    EXPECT_EQ(CombinedLayerDialog::NewLayerMemoryEstimate(32768, 32), 17179869184ULL) << "no 32-bit overflow";
    struct Case
    {
        long long m_iTotal;
        long long m_iUsed;
        unsigned long long m_iEstimate;
        bool m_bShort;
    };
    // Used memory plus the estimate of 256 MiB is held against the total: 900 + 256 = 1156 exceeds
    // 1024 and is short, 700 + 256 = 956 is not. A total of 1048576 is not taken as that many
    // bytes, since 200 + 256 = 456 MiB still passes while 300 + 256 = 556 MiB does not. With a
    // total of 0 a 16 GiB layer is short even when nothing is used.
    for (const Case &c : {Case{1LL << 30, 900LL << 20, 268435456ULL, true}, Case{1LL << 30, 700LL << 20, 268435456ULL, false},
                          Case{1048576, 300LL << 20, 268435456ULL, true}, Case{1048576, 200LL << 20, 268435456ULL, false},
                          Case{0, 0, 17179869184ULL, true}})
    {
        SCOPED_TRACE(testing::Message() << c.m_iTotal << " " << c.m_iUsed);
        detail::SetTotalVideoMemory(c.m_iTotal);
        // Reports the difference to the present usage, so the count ends at m_iUsed whatever the
        // case before left.
        Kernel()->ReportVideoMemoryUsage(c.m_iUsed - Kernel()->VideoMemoryUsage());
        EXPECT_EQ(CombinedLayerDialog::IsVideoMemoryShort(c.m_iEstimate), c.m_bShort);
    }
}

TEST_F(PaintNew, TileSpanAndNameRules)
{
    using Box = AxisAlignedBoundingBox;
    // An upper edge at exactly 1 still belongs to the first tile; otherwise every fully used unit
    // square would count as two.
    EXPECT_FALSE(CombinedLayerDialog::SpansSeveralTiles(Box(Vector(0, 0, 0), Vector(1, 1, 0))));
    EXPECT_TRUE(CombinedLayerDialog::SpansSeveralTiles(Box(Vector(0.5f, 0, 0), Vector(1.2f, 1, 0))));
    EXPECT_TRUE(CombinedLayerDialog::SpansSeveralTiles(Box(Vector(0, 0.2f, 0), Vector(0.5f, 1.5f, 0))));
    // From 1.1 to 1.9 lies wholly in the second tile. What counts is crossing a tile border, not
    // being away from the first tile.
    EXPECT_FALSE(CombinedLayerDialog::SpansSeveralTiles(Box(Vector(1.1f, 0, 0), Vector(1.9f, 1, 0))));
    for (const char *pName : {"Skin", "Skin.v2", "Rust 3"})
        EXPECT_TRUE(CombinedLayerDialog::IsValidLayerName(QLatin1String(pName))) << pName;
    // Besides the characters that Windows refuses in file names, a full stop at the end and a name
    // of blanks alone are refused. A full stop inside, as in "Skin.v2", is allowed.
    for (const char *pName : {"a/b", "a\\b", "a?", "a*", "a\"", "a|b", "a:b", "<a", "a>", "Skin.", "  "})
        EXPECT_FALSE(CombinedLayerDialog::IsValidLayerName(QLatin1String(pName))) << pName;
}

TEST_F(PaintNew, NewLayerIsMadeBesideTheActiveOneInOneUndoStep)
{
    AddPaintLayer(*m_pDiffuse, QStringLiteral("Paint Layer 1"));
    // Written in lower case on purpose: the proposal has to skip it as "Paint Layer 2" and arrive
    // at 3.
    TextureSet *pActive = AddPaintLayer(*m_pDiffuse, QStringLiteral("paint layer 2"));
    AddPaintLayer(*m_pDiffuse, QStringLiteral("Top"));
    Interface().SetActivePaintLayer(pActive);
    // The channel keeps an active layer of its own beside the interface's; it is the one the undo
    // at the end has to bring back.
    m_pDiffuse->SetActiveLayer(pActive);
    CombinedLayerDialog *pPanel = NewPanel();
    pPanel->SwitchToSystem(1);
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();
    NewLayerAnswers cAnswers;
    // The blanks tell two things apart: the recorded line keeps the name as typed, the layer gets
    // it trimmed.
    cAnswers.m_aNames = {QStringLiteral("  Rust  ")};

    LogCapture cLog;
    pPanel->OnNewLayerPaint();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("CombinedLayerDialog::OnNewLayerPaint\n")));
    EXPECT_EQ(cAnswers.m_aProposed, QStringList{QStringLiteral("Paint Layer 3")}) << "names compare without case";
    EXPECT_EQ(cAnswers.m_aChannels, QStringList{QStringLiteral("Diffuse")});
    // 16 and "tif" follow from the format chosen in the dialog, 2048 from the size preference.
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("newpaintlayer \"  Rust  \" 16 2048 \"Diffuse\" \"tif\"")});
    ASSERT_EQ(m_pDiffuse->LayerCount(), 5u);
    // The active layer is at 2 and "Top" was at 3, so the new layer takes 3 and pushes "Top" to 4.
    auto *pNew = dynamic_cast<TextureSet *>(m_pDiffuse->Layer(unsigned(IndexOf(*m_pDiffuse, pActive) + 1)));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->Name(), QStringLiteral("Rust"));
    EXPECT_EQ(pNew->FileName(), QStringLiteral("<2048,black,transparent,16,tif>"));
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), pNew);
    EXPECT_FLOAT_EQ(pNew->Transparency(), 1.0f);
    // One step made of two records: the insertion opens it unchained, and the selection of the new
    // layer is chained to it. Unchained, the second would need an undo of its own.
    ASSERT_EQ(Interface().m_aStores.size(), iStores + 2);
    EXPECT_FALSE(Interface().m_aStores[iStores].m_bChained);
    EXPECT_TRUE(Interface().m_aStores[iStores + 1].m_bChained);
    EXPECT_TRUE(CombinedLayerDialog::Current()->PaintModel()->hasLayerNamed(QStringLiteral("rust"), QModelIndex()));

    // A single undo has to take back both records, the layer and the change of the active one.
    Undo();
    EXPECT_EQ(m_pDiffuse->LayerCount(), 4u);
    EXPECT_EQ(IndexOf(*m_pDiffuse, pNew), -1);
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), pActive);
}

TEST_F(PaintNew, NewLayerBesideAMasksParentAndInTheChosenChannel)
{
    TextureSet *pDirt = AddPaintLayer(*m_pDiffuse, QStringLiteral("Dirt"));
    TextureSet *pTop = AddPaintLayer(*m_pDiffuse, QStringLiteral("Top"));
    Layer *pMask = AddLayerMask(m_pDiffuse, pDirt, QStringLiteral("Mask 1"));
    // With a mask active, its parent is the reference point: "Dirt" is at 1, so the new layer goes
    // to 2 and "Top" moves from 2 to 3.
    Interface().SetActivePaintLayer(pMask);
    CombinedLayerDialog *pPanel = NewPanel();
    NewLayerAnswers cAnswers;
    pPanel->OnNewLayerPaint();
    ASSERT_EQ(m_pDiffuse->LayerCount(), 4u);
    EXPECT_EQ(m_pDiffuse->Layer(2)->Name(), QStringLiteral("Paint Layer 1"));
    EXPECT_EQ(m_pDiffuse->Layer(3), pTop);

    // The dialog's channel decides where the layer goes.
    GUI::SetModalDialogRunner([](QDialog &cDialog) {
        // This runner replaces the one of cAnswers, whose destructor still restores the runner
        // from before both.
        auto &d = dynamic_cast<PLPDialog &>(cDialog);
        d.setName(QStringLiteral("Sheen"));
        d.ChannelBox()->setCurrentText(QStringLiteral("Specular"));
        d.accept();
        return d.result();
    });
    pPanel->OnNewLayerPaint();
    ASSERT_EQ(m_pSpecular->LayerCount(), 2u);
    // "Specular" has no active painted layer to go beside; the new one follows the layer the
    // channel started with.
    EXPECT_EQ(m_pSpecular->Layer(1)->Name(), QStringLiteral("Sheen"));
    EXPECT_EQ(m_pSpecular->ActiveLayer(), m_pSpecular->Layer(1));
}

TEST_F(PaintNew, RefusalsCreateNothing)
{
    CombinedLayerDialog *pPanel = NewPanel();
    AnsweringPresenter cBoxes(QMessageBox::No);

    // A forbidden character, a final full stop and a blank name bring the dialog back with the
    // typed text.
    {
        NewLayerAnswers cAnswers;
        // Three refused names and then a good one. Each refusal shows a box and opens the dialog
        // again, which makes four dialogs and three boxes.
        cAnswers.m_aNames = {QStringLiteral("a/b"), QStringLiteral("Skin."), QStringLiteral("   "), QStringLiteral("Skin.2")};
        pPanel->OnNewLayerPaint();
        ASSERT_EQ(cAnswers.m_aProposed.size(), 4);
        EXPECT_EQ(cAnswers.m_aProposed[1], QStringLiteral("a/b"));
        EXPECT_EQ(cAnswers.m_aProposed[2], QStringLiteral("Skin."));
        EXPECT_EQ(cBoxes.m_aBoxes, std::vector<QString>(3, QStringLiteral("Error | The name contains invalid characters.")));
        ASSERT_EQ(m_pDiffuse->LayerCount(), 2u);
        EXPECT_EQ(m_pDiffuse->Layer(1)->Name(), QStringLiteral("Skin.2"));
    }
    // Taken after "Skin.2" was made. Each block below must leave these counts and the recording
    // untouched, and they are checked once at the end.
    const unsigned iLayers = m_pDiffuse->LayerCount();
    const size_t iStores = Interface().m_aStores.size();
    ClearRecording();
    {
        NewLayerAnswers cAnswers;
        cAnswers.m_bAccept = false;
        pPanel->OnNewLayerPaint();
        EXPECT_EQ(cAnswers.m_aProposed.size(), 1);
    }
    {
        // Too little video memory and the user says No.
        detail::SetTotalVideoMemory(1LL << 30);
        // 900 MiB of 1024 are in use. The size preference of 4096 and the 32-bit format chosen
        // below ask for 256 MiB more, which makes 1156, so the question has to appear; cBoxes
        // answers it with No.
        Kernel()->ReportVideoMemoryUsage((900LL << 20) - Kernel()->VideoMemoryUsage());
        cBoxes.m_aBoxes.clear();
        NewLayerAnswers cAnswers;
        cAnswers.m_sFormat = QStringLiteral("TIFF [32 bit Floating Point, RGBA] ");
        // Has to be set before the command runs, since the estimate depends on it.
        Kernel()->Preferences()->paintlayersize.SetValue(4096, Attribute::tfSilent);
        pPanel->OnNewLayerPaint();
        ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
        EXPECT_EQ(cBoxes.m_aBoxes[0],
                  QStringLiteral("Warning | The current available video memory is not enough for the new texture layer. "
                                 "You can first hide or delete existing layers.\nIf you still want to create it now it "
                                 "may result a performance drop.\nDo you want to continue?"));
    }
    {
        // A mesh being prepared for per-face painting gets no dialog.
        NewLayerAnswers cAnswers;
        // Status 1 stands for a mesh still in preparation; status 2, used further down, does get a
        // dialog.
        m_pGeometry->GetLowestLevel()->SetPtexcanvasStatus(1);
        pPanel->OnNewLayerPaint();
        EXPECT_TRUE(cAnswers.m_aProposed.isEmpty());
        // Put back before the benchmark check, or the missing dialog there could be due to the
        // mesh status.
        m_pGeometry->GetLowestLevel()->SetPtexcanvasStatus(0);
        // In benchmark mode nothing happens after the log line.
        Application().SetModeOn(detail::RunMode::Benchmark, true);
        pPanel->OnNewLayerPaint();
        Application().SetModeOn(detail::RunMode::Benchmark, false);
        EXPECT_TRUE(cAnswers.m_aProposed.isEmpty());
    }
    EXPECT_EQ(m_pDiffuse->LayerCount(), iLayers);
    EXPECT_EQ(Interface().m_aStores.size(), iStores);
    EXPECT_TRUE(RecordedLines().isEmpty());
}

TEST_F(PaintNew, WithoutChannelsOrTextureCoordinates)
{
    // Emptied before the panel is built, so the panel starts without a channel.
    m_cMaterial.m_aChannels.clear();
    CombinedLayerDialog *pPanel = NewPanel();
    NewLayerAnswers cAnswers;
    pPanel->OnNewLayerPaint();
    ASSERT_FALSE(Application().m_aStatus.empty());
    EXPECT_EQ(Application().m_aStatus.back().m_sText, QStringLiteral("This material has no paintable texture channels."));
    EXPECT_EQ(Application().m_aStatus.back().m_iType, 2);
    // Cleared so that the mask command has to give a message of its own.
    Application().m_aStatus.clear();
    pPanel->OnNewLayerMaskPaint();
    ASSERT_FALSE(Application().m_aStatus.empty());
    EXPECT_TRUE(cAnswers.m_aProposed.isEmpty());
}

TEST_F(PaintNew, MultipleTilesNoticeForTheFirstLayerUntilTurnedOff)
{
    Preferences::Bool cAutoLoader(QStringLiteral("Use Auto Tile Loader"), QStringLiteral("Render"),
                                  QStringLiteral("Use Auto Tile Loader"), QStringLiteral("Render"), false);
    // The notice needs three things at once: this loader off, showtileinfo on and coordinates in
    // more than one tile. The test starts with all three met and later takes them away one at a
    // time.
    cAutoLoader.m_pAttribute->SetValue(false, Attribute::tfSilent);
    Kernel()->Preferences()->showtileinfo.SetValue(true, Attribute::tfSilent);
    GiveTCs(1.5f);
    CombinedLayerDialog *pPanel = NewPanel();
    NewLayerAnswers cAnswers;
    // Answers each message box with OK and sets its check box as m_bTick says. It installs itself
    // on construction and gives the former presenter back on destruction. m_pBefore is declared
    // last, so the other members are ready by the time the presenter is installed.
    struct TickingPresenter : detail::MessageBoxPresenter
    {
        TickingPresenter() : m_pBefore(detail::InstallMessageBoxPresenter(this)) {}
        ~TickingPresenter() override { detail::InstallMessageBoxPresenter(m_pBefore); }
        int Present(QMessageBox &cBox) override
        {
            m_aTitles << cBox.windowTitle();
            m_aTexts << cBox.text();
            // checkBox() is null unless the box was given one through setCheckBox, so a check box
            // placed in the layout by other means is looked for among the children.
            if (QCheckBox *pCheck = cBox.checkBox())
                pCheck->setChecked(m_bTick);
            else if (auto *pFound = cBox.findChild<QCheckBox *>())
                pFound->setChecked(m_bTick);
            return QMessageBox::Ok;
        }
        bool m_bTick = false;
        QStringList m_aTitles;
        QStringList m_aTexts;
        detail::MessageBoxPresenter *m_pBefore;
    } cBoxes;

    pPanel->OnNewLayerPaint();
    ASSERT_EQ(cBoxes.m_aTitles, QStringList{QStringLiteral("Multiple Tiles")});
    EXPECT_TRUE(cBoxes.m_aTexts[0].startsWith(QStringLiteral("The texture on this mesh has been divided into different tiles")));
    EXPECT_TRUE(Kernel()->Preferences()->showtileinfo.Value()) << "not ticked";

    // Not for a second layer of the material.
    pPanel->OnNewLayerPaint();
    EXPECT_EQ(cBoxes.m_aTitles.size(), 1);

    // The first layer of a fresh material again, ticked this time: never again after.
    m_cMaterial.m_aChannels.clear();
    AddChannel(QStringLiteral("Diffuse"));
    // The channels were exchanged behind the panel's back; without a rebuild its model would still
    // describe the old ones.
    pPanel->RebuildModel(1);
    // This time the box is ticked, which turns showtileinfo off. The next fresh material then gets
    // no notice, although the coordinates still cross a tile border.
    cBoxes.m_bTick = true;
    pPanel->OnNewLayerPaint();
    EXPECT_EQ(cBoxes.m_aTitles.size(), 2);
    EXPECT_FALSE(Kernel()->Preferences()->showtileinfo.Value());
    m_cMaterial.m_aChannels.clear();
    AddChannel(QStringLiteral("Diffuse"));
    pPanel->RebuildModel(1);
    pPanel->OnNewLayerPaint();
    EXPECT_EQ(cBoxes.m_aTitles.size(), 2);

    // With the automatic loader on there is no notice either.
    Kernel()->Preferences()->showtileinfo.SetValue(true, Attribute::tfSilent);
    // showtileinfo is on again at this point, so the loader alone has to hold the notice back.
    cAutoLoader.m_pAttribute->SetValue(true, Attribute::tfSilent);
    m_cMaterial.m_aChannels.clear();
    AddChannel(QStringLiteral("Diffuse"));
    pPanel->RebuildModel(1);
    pPanel->OnNewLayerPaint();
    EXPECT_EQ(cBoxes.m_aTitles.size(), 2);
    Kernel()->Preferences()->showtileinfo.SetValue(false, Attribute::tfSilent);
}

TEST_F(PaintNew, NewMaskUnderTheActiveLayerOrBesideTheActiveMask)
{
    TextureSet *pDirt = AddPaintLayer(*m_pDiffuse, QStringLiteral("Dirt"));
    Interface().SetActivePaintLayer(pDirt);
    CombinedLayerDialog *pPanel = NewPanel();
    ClearRecording();
    const size_t iStores = Interface().m_aStores.size();
    // Differs from the preferences of the fixture (2048), so the mask's description can only have
    // come from the layer it belongs to.
    pDirt->SetFileName(QStringLiteral("<512,black,transparent,8,png>"));
    pDirt->SetName(QStringLiteral("Dirt"));
    // Asking for a tile makes the layer have one; the count is checked below before the mask
    // command runs.
    ASSERT_NE(pDirt->Tile(AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(1, 1, 0)), false), nullptr)
        << "a tile of the layer exists";
    ASSERT_GT(pDirt->TileCount(), 0u);

    LogCapture cLog;
    pPanel->OnNewLayerMaskPaint();
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("CombinedLayerDialog::OnNewLayerMask\n")));
    auto *pMask1 = dynamic_cast<TextureSet *>(pDirt->ChildByClass(Layer::StaticClass(), 0u));
    ASSERT_NE(pMask1, nullptr);
    EXPECT_EQ(pMask1->Name(), QStringLiteral("Mask 1"));
    EXPECT_EQ(pMask1->FileName(), QStringLiteral("<512,black,transparent,8,png>"));
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), pMask1);
    // As for a layer, the insertion opens the step and the selection is chained to it. Unlike a
    // layer, a mask records no line.
    ASSERT_EQ(Interface().m_aStores.size(), iStores + 2);
    EXPECT_FALSE(Interface().m_aStores[iStores].m_bChained);
    EXPECT_TRUE(Interface().m_aStores[iStores + 1].m_bChained);
    EXPECT_TRUE(RecordedLines().isEmpty());

    // On the active mask: a sibling beside it under the same layer.
    const AxisAlignedBoundingBox cUnit(Vector(0, 0, 0), Vector(1, 1, 0));
    // Frees "Mask 1" and takes the number 2 in another case. The next mask is therefore "Mask 1"
    // again, and the one after it has to skip to "Mask 3".
    pMask1->SetName(QStringLiteral("MASK 2"));
    // Lets the panel's model learn the new name before the next one is chosen.
    pPanel->RebuildModel(1);
    Interface().SetActivePaintLayer(pMask1);
    ASSERT_NE(pMask1->Tile(cUnit, false), nullptr);
    pPanel->OnNewLayerMaskPaint();
    // Index 1 among the children of "Dirt", not a child of the mask: masks are not nested.
    auto *pMask2 = dynamic_cast<Layer *>(pDirt->ChildByClass(Layer::StaticClass(), 1u));
    ASSERT_NE(pMask2, nullptr);
    EXPECT_EQ(pMask2->Name(), QStringLiteral("Mask 1"));
    Interface().SetActivePaintLayer(pMask2);
    ASSERT_NE(dynamic_cast<TextureSet *>(pMask2)->Tile(cUnit, false), nullptr);
    pPanel->OnNewLayerMaskPaint();
    auto *pMask3 = dynamic_cast<Layer *>(pDirt->ChildByClass(Layer::StaticClass(), 2u));
    ASSERT_NE(pMask3, nullptr);
    EXPECT_EQ(pMask3->Name(), QStringLiteral("Mask 3")) << "\"MASK 2\" takes \"Mask 2\"";

    // Takes back the third mask only; the two before it were steps of their own.
    Undo();
    EXPECT_EQ(pDirt->ChildByClass(Layer::StaticClass(), 2u), nullptr);

    // Without an active paint layer nothing happens.
    Interface().SetActivePaintLayer(nullptr);
    const size_t iBefore = Interface().m_aStores.size();
    pPanel->OnNewLayerMaskPaint();
    EXPECT_EQ(Interface().m_aStores.size(), iBefore);
}

/// A per-face exporter of four formats, registered as "PtexPaintExporter" while it lives.
class FourFormatsExporter : public PaintLayerExporter
{
public:
    // The four entries share the extension and the image format, so only their names tell the bit
    // depths apart.
    QList<FileExtension> SupportedExtensions() override
    {
        QList<FileExtension> a;
        for (const char *p : {"Ptex [8 bit]", "Ptex [16 bit]", "Ptex [16 bit, Floating Point]", "Ptex [32 bit, Floating Point]"})
            a << FileExtension(QStringLiteral("ptx"), QLatin1String(p), Image::e8integer);
        return a;
    }
    void Export(const QString &, int, const Mesh *, TexturePool *) override {}
};

/// A level's texture-coordinate generator of the per-face painting, with its tile size.
class TileSizeNode : public virtual TreeNode
{
public:
    // Returns whatever class the test has registered, so s_pClass must be set before a node is
    // used; until then it is null.
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    AttributeInstance<int> m_cTileSize{this, QStringLiteral("TileSize"), 512};
    static inline const ClassDesc *s_pClass = nullptr;
};

TEST_F(PaintNew, PerFaceMeshGetsTheGeneratorsTileSizeAndThePerFaceFormat)
{
    // Declared first and so destroyed last, after the other locals of the test.
    ClassRegistryScope cScope;
    new ClassDesc(PaintLayerExporter::StaticClass(), PaintLayerExporter::StaticClass(), QStringLiteral("PtexPaintExporter"),
                  QStringLiteral("Per-face"), &CreateInstancesOf<FourFormatsExporter>, 1000, 0);
    // Registered without a creating function; the test makes the node itself with new.
    TileSizeNode::s_pClass = new ClassDesc(TreeNode::StaticClass(), TreeNode::StaticClass(), QStringLiteral("UVGenerator"),
                                           QStringLiteral("UVGenerator"), nullptr, 1000, 0);
    XSubdivisionLevel &cLevel = *m_pGeometry->GetLowestLevel();
    cLevel.SetPtexcanvasStatus(2);
    auto *pGenerator = new TileSizeNode();
    // The generator hangs below the level, where the command has to find it and read its TileSize
    // of 512.
    cLevel.AddChild(pGenerator);
    CombinedLayerDialog *pPanel = NewPanel();
    ClearRecording();
    GUI::SetModalDialogRunner([](QDialog &cDialog) {
        auto &d = dynamic_cast<PLPDialog &>(cDialog);
        // The dialog offers no size for such a mesh; the 512 in the recorded line comes from the
        // generator and not from the preference of 2048.
        EXPECT_FALSE(d.HasSize());
        // Index 1 is "Ptex [16 bit]", which gives the 16 in the line and in the description. The
        // format is written as "ptex" there, not as the extension "ptx".
        d.SaveAsBox()->setCurrentIndex(1);
        d.accept();
        return d.result();
    });
    pPanel->OnNewLayerPaint();
    GUI::SetModalDialogRunner(nullptr);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("newpaintlayer \"Paint Layer 1\" 16 512 \"Diffuse\" \"ptex\"")});
    ASSERT_EQ(m_pDiffuse->LayerCount(), 2u);
    EXPECT_EQ(dynamic_cast<TexturePool *>(m_pDiffuse->Layer(1))->FileName(), QStringLiteral("<512,black,transparent,16,ptex>"));
    // Taken out of the level before it is deleted, so the level is not left with a pointer to a
    // deleted child.
    cLevel.RemoveChild(pGenerator);
    delete pGenerator;
    cLevel.SetPtexcanvasStatus(0);
}

TEST_F(PaintNew, PerFaceMeshWithoutAnExporterGetsNoDialog)
{
    m_pGeometry->GetLowestLevel()->SetPtexcanvasStatus(2);
    CombinedLayerDialog *pPanel = NewPanel();
    NewLayerAnswers cAnswers;
    LogCapture cLog;
    pPanel->OnNewLayerPaint();
    // Put back before the expectations, so the fixture's mesh is an ordinary one again whatever
    // they find.
    m_pGeometry->GetLowestLevel()->SetPtexcanvasStatus(0);
    EXPECT_TRUE(cAnswers.m_aProposed.isEmpty());
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Can't find PtexExtractor plugin!"))) << cLog.Text().toStdString();
    EXPECT_EQ(m_pDiffuse->LayerCount(), 1u);
}

TEST_F(PaintNew, TheInterfacesNewLayerCommandOpensTheDialogOfThePanel)
{
    NewPanel();
    NewLayerAnswers cAnswers;
    // Takes no panel as an argument; the one made above has to be found as the current one.
    CombinedLayerDialog::NewLayerPaint();
    EXPECT_EQ(cAnswers.m_aProposed, QStringList{QStringLiteral("Paint Layer 1")});
    EXPECT_EQ(m_pDiffuse->LayerCount(), 2u);
}

/// The fixture's interface, except that storing a new layer fails as when memory runs out.
class FailingInserts : public RecordingInterface
{
public:
    // Refuses only records of the kind that inserts a layer, and does so before the recording base
    // sees them. Everything else is passed on, so a selection stored after a failed insertion
    // would show up in m_aStores.
    bool StoreOperation(Operations::Operation *pOperation, bool bClearOther, bool bChained, bool bExecute) override
    {
        if (auto *pRecord = dynamic_cast<Operations::PaintLayerOperation *>(pOperation);
            pRecord && pRecord->m_iKind == Operations::LayerOperation::kindInsert)
            return false;
        return RecordingInterface::StoreOperation(pOperation, bClearOther, bChained, bExecute);
    }
};

TEST_F(PaintNew, AFailedInsertSaysMemoryIsShortAndStoresNothingMore)
{
    TextureSet *pDirt = AddPaintLayer(*m_pDiffuse, QStringLiteral("Dirt"));
    CombinedLayerDialog *pPanel = NewPanel();
    FailingInserts cFailing;
    detail::InterfaceServices *pBefore = detail::InterfaceServices::Install(&cFailing);
    // The failing interface is a fresh object, so the active geometry and layer have to be set on
    // it again.
    cFailing.SetActiveGeometry(m_pGeometry);
    cFailing.SetActivePaintLayer(pDirt);
    // The mask command runs on this layer as well, so it is given a tile first, as in the mask
    // test above.
    ASSERT_NE(pDirt->Tile(AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(1, 1, 0)), false), nullptr);
    AnsweringPresenter cBoxes(QMessageBox::Ok);
    NewLayerAnswers cAnswers;
    pPanel->OnNewLayerPaint();
    pPanel->OnNewLayerMaskPaint();
    // Put back before cFailing goes out of scope, so nothing is left pointing at it.
    detail::InterfaceServices::Install(pBefore);
    // One box for each of the two commands.
    ASSERT_EQ(cBoxes.m_aBoxes.size(), 2u);
    for (const QString &sBox : cBoxes.m_aBoxes)
        EXPECT_TRUE(sBox.endsWith(QStringLiteral(" | ERROR: Unable to complete operation due to memory shortage"))) << sBox.toStdString();
    EXPECT_TRUE(cFailing.m_aStores.empty()) << "no selection of a layer that does not exist";
    // The layer the channel started with and "Dirt"; neither command added one.
    EXPECT_EQ(m_pDiffuse->LayerCount(), 2u);
}

TEST_F(PaintNew, PlayedLineWithAnUnusableSizeMakesNothing)
{
    CombinedLayerDialog *pPanel = NewPanel();
    LogCapture cLog;
    // A played line passes no dialog, so the size is checked here: 16384 is too large and 0 is no
    // size. Each is logged and gives null.
    EXPECT_EQ(pPanel->CreatePaintLayer(QStringLiteral("Big"), 8, 16384, QStringLiteral("Diffuse"), QStringLiteral("png")),
              nullptr);
    EXPECT_EQ(pPanel->CreatePaintLayer(QStringLiteral("None"), 8, 0, QStringLiteral("Diffuse"), QStringLiteral("png")),
              nullptr);
    EXPECT_EQ(cLog.Text().count(QStringLiteral("no layer made")), 2);
    EXPECT_EQ(m_pDiffuse->LayerCount(), 1u);
    auto *pLayer = dynamic_cast<TextureSet *>(
        pPanel->CreatePaintLayer(QStringLiteral("Odd"), 12, 256, QStringLiteral("Diffuse"), QStringLiteral("png")));
    ASSERT_NE(pLayer, nullptr);
    EXPECT_EQ(pLayer->FileName(), QStringLiteral("<256,black,transparent,8,png>"));
}

} // namespace
} // namespace kalvex::test
