// The paint layer transfer's decisions with a recording nested run registered as "Mapper"
// (its own executable, so that no other test meets it): the checks that stop a transfer, the
// layers chosen, what each nested run is given, the names and masks of the new target layers,
// the order of removal and import, and the clean-up of the images.
#include "TransferFixture.h"

#include "Tintcarry/MultiLayersTransfer.h"
#include "Tintcarry/LayerWalk.h"
#include "Tintcarry/MultiLayersTransferUI.h"
#include "Tintcarry/TintcarryComponent.h"

#include "Bakeworks/ImageLayout.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/Utilizer.h"

#include "AttributeWidget.h"
#include "Error.h"
#include "Preferences.h"
#include "Template.h"
#include "app/Interactivity.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// What one nested run was given.
struct NestedRun
{
    // Names instead of pointers, so a record can still be read after the nested extraction and its
    // models are gone.
    QStringList targets, sources;
    QString targetMode, lowLimit, highLimit, locate;
    QString width, height, antialiasing, progress, bleed;
    // The class names of the components left switched on, and the items of the carrier's channel
    // list.
    QStringList enabled, channels;
    QString channelName, layerIndex, maskIndex, fileMask, filter;
    // Starts as true, so the false seen by a test must have come from a run.
    bool interactive = true;
};

struct Nested
{
    std::vector<NestedRun> runs;
    // Counted from 0, so 4 makes the fifth run fail; the failing run is still recorded.
    int failAt = -1; ///< the run that answers false (−1: none)
};
// Global because the transfer creates the nested extraction itself and a test gets no pointer to
// it.
Nested s_cNested;

/// Answers the boxes in turn (the last answer repeats) and keeps "title | text | buttons".
class Boxes : public detail::MessageBoxPresenter
{
public:
    // Puts itself in as the presenter and remembers the one before. The answers are declared ahead
    // of that member, so they are in place when the object is installed. At least one is needed,
    // as the last is looked up by the list's length.
    explicit Boxes(std::vector<int> aAnswers = {QMessageBox::Ok})
        : m_aAnswers(std::move(aAnswers)), m_pBefore(detail::InstallMessageBoxPresenter(this))
    {
    }
    // Puts the earlier presenter back, so two of these must end in the reverse order of their
    // creation.
    ~Boxes() override { detail::InstallMessageBoxPresenter(m_pBefore); }
    // A copy would put the earlier presenter back a second time from its own destructor.
    Boxes(const Boxes &) = delete;
    Boxes &operator=(const Boxes &) = delete;
    int Present(QMessageBox &cBox) override
    {
        QStringList aButtons;
        for (QAbstractButton *p : cBox.buttons())
            aButtons << p->text().remove(QLatin1Char('&'));
        // The platform's style decides the order of the buttons, so they are sorted to give one
        // text everywhere.
        aButtons.sort();
        m_aShown << cBox.windowTitle() + QStringLiteral(" | ") + cBox.text() + QStringLiteral(" | ") + aButtons.join(',');
        // With the answers {No, Yes} the boxes get No, Yes, Yes and so on; a single answer serves
        // them all.
        const int i = std::min(int(m_aAnswers.size()) - 1, m_iNext++);
        return m_aAnswers[size_t(i)];
    }
    QStringList m_aShown;

private:
    std::vector<int> m_aAnswers;
    int m_iNext = 0;
    detail::MessageBoxPresenter *m_pBefore;
};

QString ModelName(const SubdivisionLevel *p)
{
    return p && p->Geometry() ? p->Geometry()->Name() : QString();
}

/// A nested extraction that keeps what it is given and writes a 4 × 4 picture of orange for
/// each file its carrier names (one per target with "Target Mode" 1, else one for all).
class RecordingMapper : public Bakeworks
{
    KALVEX_DECLARE_CLASS(RecordingMapper)

public:
    // Wires the carrier to this object's utilizer and to the extraction itself, so Execute can
    // later read the file mask the transfer has set through it.
    RecordingMapper()
    {
        m_cCarrier.m_pUtilizer = &m_cUtilizer;
        m_cCarrier.m_pExtraction = this;
        // Switched on from the start, so that it stays out of the record only if the transfer
        // disables it.
        m_cOther.m_bEnabled.SetValue(true, Attribute::tfSilent);
        m_cLayout.Initialize();
        m_cLocator.Initialize();
    }
    // Clears the earlier entries and makes room; the count has to be set before a target, since
    // SetTarget writes into an existing place.
    void SetTargetCount(int iCount) override { m_aTargets.assign(size_t(iCount), nullptr); }
    void SetTarget(int i, SubdivisionLevel *p) override { m_aTargets[size_t(i)] = p; }
    // The targets appear as meshes of one single container.
    int TargetContainerCount() const override { return 1; }
    int TargetMeshCountInContainer(int) const override { return int(m_aTargets.size()); }
    SubdivisionLevel *TargetMesh(int, int i) const override { return m_aTargets[size_t(i)]; }
    void SetSourceCount(unsigned iCount) override { m_aSources.assign(iCount, nullptr); }
    void SetSource(unsigned i, SubdivisionLevel *p) override { m_aSources[i] = p; }
    unsigned SourceCount() const override { return unsigned(m_aSources.size()); }
    SubdivisionLevel *Source(unsigned i) const override { return m_aSources[i]; }
    int ComponentCount() const override { return 2; }
    // The unrelated component stands first, so the carrier has to be picked out by what it is and
    // not by being first.
    Component *ComponentByIndex(int i) const override { return i == 0 ? static_cast<Component *>(&m_cOther) : &m_cCarrier; }
    kalvex::Layout *Layout() override { return &m_cLayout; }
    Locator *GetLocator() override { return &m_cLocator; }
    // Ignored, as no ray is cast here; GetLocator gives the same object whatever type was asked
    // for.
    void SetLocatorType(const ClassDesc *) override {}
    bool Execute(bool bInteractive) override
    {
        NestedRun r;
        for (const SubdivisionLevel *p : m_aTargets)
            r.targets << ModelName(p);
        for (const SubdivisionLevel *p : m_aSources)
            r.sources << ModelName(p);
        r.targetMode = m_sTargetMode.Value();
        r.lowLimit = m_sLow.Value();
        r.highLimit = m_sHigh.Value();
        r.locate = m_sLocate.Value();
        // Read as text by attribute ID, so the record shows the values as the layout stores them.
        r.width = m_cLayout.AttributeValue(QStringLiteral("width"));
        r.height = m_cLayout.AttributeValue(QStringLiteral("height"));
        r.antialiasing = m_cLayout.AttributeValue(QStringLiteral("antialiasing"));
        r.progress = m_cLayout.AttributeValue(QStringLiteral("showprogressdlg"));
        r.bleed = m_cLayout.AttributeValue(QStringLiteral("edgebleed"));
        for (int i = 0; i < ComponentCount(); ++i)
            if (ComponentByIndex(i)->m_bEnabled.Value())
                r.enabled << ComponentByIndex(i)->RuntimeClass()->Name();
        for (unsigned i = 0; i < m_cCarrier.m_iChannel.ItemCount(); ++i)
            r.channels << m_cCarrier.m_iChannel.Item(i);
        r.channelName = m_cCarrier.m_sChannelName.Value();
        r.layerIndex = QString::number(m_cCarrier.m_iLayerIndex.Value());
        r.maskIndex = QString::number(m_cCarrier.m_iLayerMaskIndex.Value());
        r.fileMask = m_cUtilizer.m_sFileMask.Value();
        r.filter = m_cUtilizer.m_sSelectedFilter.Value();
        r.interactive = bInteractive;
        s_cNested.runs.push_back(r);
        // The record is already stored, so its index is the size less one. With failAt at −1 no
        // run matches, and a failing run leaves before it writes a picture.
        if (int(s_cNested.runs.size()) - 1 == s_cNested.failAt)
            return false;
        QStringList aNames;
        if (r.targetMode == QLatin1String("1"))
            aNames = r.targets;
        else
            aNames << r.targets.join(QString());
        // Real files are needed, because the transfer loads them into the target's layers
        // afterwards.
        QImage cPicture(4, 4, QImage::Format_RGBA8888);
        cPicture.fill(QColor(255, 128, 0, 255));
        for (const QString &sNames : aNames)
            cPicture.save(QString(r.fileMask).replace(QLatin1String("%s"), sNames));
        return true;
    }

    // These carry the outer extraction's attribute IDs, so that settings handed on by ID arrive
    // here and can be compared.
    AttributeInstance<QString> m_sTargetMode{this, QStringLiteral("Target Mode")};
    AttributeInstance<QString> m_sLow{this, QStringLiteral("lowlimitsurface")};
    AttributeInstance<QString> m_sHigh{this, QStringLiteral("highlimitsurface")};
    AttributeInstance<QString> m_sLocate{this, QStringLiteral("locatemethod")};
    std::vector<SubdivisionLevel *> m_aTargets, m_aSources;
    // Mutable because ComponentByIndex is const and yet hands out a component the caller may
    // change.
    mutable Tintcarry m_cCarrier;
    mutable Component m_cOther;
    Utilizer m_cUtilizer;
    ImageLayout m_cLayout;
    RayCaster m_cLocator;
};

/// A material of its own class, for targets whose material type differs from the sources'.
class OtherMaterial : public PaintTestMaterial
{
    KALVEX_DECLARE_CLASS(OtherMaterial)
};

/// A model on a material, in the scene, with one square face at UV (0, 0)–(1, 1).
struct Model
{
    Model(const QString &sName, Material *pMaterial)
    {
        m_pGeometry->SetName(sName);
        m_pLevel = LayoutLevel({Square(0.0f, 0.0f, 1.0f, 0)}).release();
        // The geometry becomes the level's owner; the member is kept only to hand the level to an
        // extraction.
        m_pGeometry->AddLevel(m_pLevel, false);
        m_pGeometry->SetMaterial(pMaterial);
    }
    std::unique_ptr<XGeometry> m_pGeometry = std::make_unique<XGeometry>();
    XSubdivisionLevel *m_pLevel = nullptr;
};

QStringList LayerNames(const LayerContainer &cStack)
{
    QStringList a;
    for (unsigned l = 0; l < cStack.LayerCount(); ++l)
    {
        QString s = cStack.Layer(l)->Name();
        // Masks follow their layer in brackets, as in "Paint [Edge] [Dots]", so one list compares
        // layers, masks and order.
        for (const Layer *pMask : tintcarry::ChildLayers(cStack.Layer(l)))
            s += QStringLiteral(" [") + pMask->Name() + QLatin1Char(']');
        a << s;
    }
    return a;
}

/// A source "Skin" whose "Color" channel has its background, "Paint" (with masks "Edge" and
/// "Dots", the second hidden), hidden "Hidden" with a mask, and active "Top"; a one-layer
/// "Bump" channel; a target "Copy" whose "Color" holds its background and "Old".
struct Transfer : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_GL_VIEW();
        // The record is shared by the tests in this executable, so earlier runs and a planned
        // failure are cleared.
        s_cNested = Nested();
        detail::MakeSceneCurrent(m_pScene);
        if (!Kernel()->Preferences())
            m_pPreferences = std::make_unique<Preferences>();
        m_sPreviousFolder = Kernel()->Preferences()->temppath.Value();
        Kernel()->Preferences()->temppath.SetValue(m_cTemporary.path(), Attribute::tfSilent);

        m_pColor = m_cSkin.AddChannel(QStringLiteral("Color"));
        // Gets no layer besides what the channel brings, so a run for it would show that one-layer
        // channels are not left out.
        m_cSkin.AddChannel(QStringLiteral("Bump"));
        Background(m_pColor);
        // The indices seen in the runs follow from the order of these calls: 0 is the background,
        // 1 "Paint", 2 "Hidden" and 3 "Top".
        m_pPaint = PaintMaterial::AddLayer(m_pColor, QStringLiteral("Paint"), s_sFile);
        PaintMaterial::AddMask(m_pColor, m_pPaint, QStringLiteral("Edge"));
        // A hidden mask below a visible layer, which tells apart whether masks are chosen by their
        // own visibility or by their layer's.
        PaintMaterial::AddMask(m_pColor, m_pPaint, QStringLiteral("Dots"))->SetVisible(false);
        TextureSet *pHidden = PaintMaterial::AddLayer(m_pColor, QStringLiteral("Hidden"), s_sFile);
        pHidden->SetVisible(false);
        PaintMaterial::AddMask(m_pColor, pHidden, QStringLiteral("Hidden mask"));
        m_pTop = PaintMaterial::AddLayer(m_pColor, QStringLiteral("Top"), s_sFile);
        // Decides what the choice "Current Layers Only" picks.
        m_pColor->SetActiveLayer(m_pTop);

        m_pCopyColor = m_cCopy.AddChannel(QStringLiteral("Color"));
        Background(m_pCopyColor);
        PaintMaterial::AddLayer(m_pCopyColor, QStringLiteral("Old"), s_sFile);

        // The class templates and the panel's picture are found from the build folder.
        m_sPreviousDirectory = QDir::currentPath();
        QDir::setCurrent(QStringLiteral(KALVEX_BUILD_ROOT));
        Template::SetFolderSettled(true);
        // Made as the real class directly, while the nested runs come from the recorder registered
        // under the name "Mapper".
        m_pOuter = std::make_unique<Mapper>();
        m_pSource = std::make_unique<Model>(QStringLiteral("Skin"), &m_cSkin.m_cMaterial);
        m_pTarget = std::make_unique<Model>(QStringLiteral("Copy"), &m_cCopy.m_cMaterial);
        m_pOuter->SetTargetCount(1);
        m_pOuter->SetTarget(0, m_pTarget->m_pLevel);
        m_pOuter->SetSourceCount(1);
        m_pOuter->SetSource(0, m_pSource->m_pLevel);
        m_pTransfer = dynamic_cast<MultiLayersTransfer *>(m_pOuter->ComponentByClassName(QStringLiteral("MultiLayersTransfer")));
        ASSERT_NE(m_pTransfer, nullptr) << "every extraction gets the component";
        // Ends with a slash because file names are appended to it as they are.
        m_pTransfer->m_sExtractLayerPath.SetValue(m_cTemporary.path() + QStringLiteral("/PLTransfer/"), Attribute::tfSilent);
        SetChoices(2, 1); // all layers, added
    }
    void TearDown() override
    {
        // The extraction goes first: it owns m_pTransfer and holds pointers to the levels of the
        // two models.
        m_pOuter.reset();
        Template::SetFolderSettled(false);
        // An empty text means that SetUp did not get as far as changing the directory.
        if (!m_sPreviousDirectory.isEmpty())
            QDir::setCurrent(m_sPreviousDirectory);
        if (Kernel()->Preferences())
            Kernel()->Preferences()->temppath.SetValue(m_sPreviousFolder, Attribute::tfSilent);
        detail::MakeSceneCurrent(nullptr);
        delete m_pScene;
    }
    static void Background(TextureChannel *pChannel)
    {
        if (pChannel->LayerCount() == 0)
            PaintMaterial::AddLayer(pChannel, pChannel->Node::Name() + QStringLiteral(" Background"), s_sFile);
        else
        {
            // The channel already has a bottom layer; it gets the name and size that a new one
            // would have had.
            dynamic_cast<TextureSet *>(pChannel->Layer(0))->OwnPool()->SetFileName(s_sFile);
            pChannel->Layer(0)->SetName(pChannel->Node::Name() + QStringLiteral(" Background"));
        }
    }
    void SetChoices(int iSourceLayers, int iTargetLayers)
    {
        // Set silently and by item index: 0 current, 1 visible, 2 all layers for the source; 0
        // replaces and 1 adds for the target.
        m_pTransfer->m_iTransferSourceLayers.SetValue(iSourceLayers, Attribute::tfSilent);
        m_pTransfer->m_iTargetLayers.SetValue(iTargetLayers, Attribute::tfSilent);
    }
    /// "layer/mask" of every nested run.
    static QStringList Runs()
    {
        QStringList a;
        // The mask index −1 stands for the layer itself, so "1/-1" is "Paint" and "1/0" its first
        // mask "Edge".
        for (const NestedRun &r : s_cNested.runs)
            a << r.layerIndex + QLatin1Char('/') + r.maskIndex;
        return a;
    }
    QStringList Images() const
    {
        return QDir(m_pTransfer->m_sExtractLayerPath.Value()).entryList(QDir::Files, QDir::Name);
    }

    // The side of 4 texels differs from the 256 that one test asks for, so a layer keeping its own
    // size can be told apart.
    static inline const QString s_sFile = QStringLiteral("<4,black,transparent,8,png>");
    ServiceFixture m_cServices;
    QTemporaryDir m_cTemporary;
    std::unique_ptr<Preferences> m_pPreferences;
    QString m_sPreviousFolder;
    XScene *m_pScene = new XScene();
    // The materials are declared before the models that point to them, and the outer extraction
    // after both, so they would be destroyed in the reverse of that order.
    PaintMaterial m_cSkin{QStringLiteral("Skin material")};
    PaintMaterial m_cCopy{QStringLiteral("Copy material")};
    TextureChannel *m_pColor = nullptr, *m_pCopyColor = nullptr;
    TextureSet *m_pPaint = nullptr, *m_pTop = nullptr;
    std::unique_ptr<Model> m_pSource, m_pTarget;
    QString m_sPreviousDirectory;
    std::unique_ptr<Mapper> m_pOuter;
    MultiLayersTransfer *m_pTransfer = nullptr;
};

} // namespace

// Registered under the name "Mapper", which is how a nested run gets this class.
ClassDesc RecordingMapper::s_cMyClass(Bakeworks::StaticClass(), Bakeworks::StaticClass(), QStringLiteral("Mapper"),
                                      QStringLiteral("Mapper"), &RecordingMapper::CreateInstances, -1000, 0);
ClassDesc OtherMaterial::s_cMyClass(Material::StaticClass(), Material::StaticClass(), QStringLiteral("OtherMaterial"),
                                    QStringLiteral("othermaterial"), &OtherMaterial::CreateInstances, -1000, 0);

TEST(MultiLayersTransferNames, PaintLayersAreNumberedPastTheNamesInUseAndMasksAfterTheLayersMasks)
{
    KALVEX_REQUIRE_GL_VIEW();
    ServiceFixture cServices;
    PaintMaterial cMaterial;
    TextureChannel *pChannel = cMaterial.AddChannel(QStringLiteral("Color"));
    // Fills up to three layers whatever number the channel starts with, as the expected names
    // depend on the count.
    while (pChannel->LayerCount() < 3)
        PaintMaterial::AddLayer(pChannel, QStringLiteral("Layer"));
    pChannel->Layer(1)->SetName(QStringLiteral("Paint Layer 2"));
    // With three layers the search begins at 2. That name is taken, so 3 follows; once the name in
    // use is 7, the 2 is free again.
    EXPECT_EQ(FreePaintLayerName(*pChannel), "Paint Layer 3");
    pChannel->Layer(1)->SetName(QStringLiteral("Paint Layer 7"));
    EXPECT_EQ(FreePaintLayerName(*pChannel), "Paint Layer 2");

    auto *pLayer = dynamic_cast<TextureSet *>(pChannel->Layer(2));
    EXPECT_EQ(NextMaskName(*pLayer), "Mask 1");
    PaintMaterial::AddMask(pChannel, pLayer, QStringLiteral("Any"));
    // The number comes from how many masks there are, not from their names: one mask called "Any"
    // leads to "Mask 2".
    EXPECT_EQ(NextMaskName(*pLayer), "Mask 2");

    RemovePaintLayers(&cMaterial.m_cMaterial);
    EXPECT_EQ(pChannel->LayerCount(), 1u) << "the bottom layer stays";
    // A second call finds nothing above the bottom layer and must leave that one in place.
    RemovePaintLayers(&cMaterial.m_cMaterial);
    EXPECT_EQ(pChannel->LayerCount(), 1u);
}

TEST_F(Transfer, TheComponentItsSettingsAndItsPanel)
{
    EXPECT_EQ(m_pTransfer->Name(), "Transfer Paint Layers");
    EXPECT_EQ(m_pTransfer->HelpID(), "TransferPaintLayersHelp");
    EXPECT_EQ(m_pTransfer->RuntimeClass()->DisplayName(), "multilayerstransfer");
    EXPECT_EQ(m_pTransfer->m_iMapResolution.ItemCount(), 8u);
    EXPECT_EQ(m_pTransfer->m_iMapResolution.Item(0), "Source Size");
    EXPECT_EQ(m_pTransfer->m_iTransferSourceLayers.Item(0), "Current Layers Only");
    EXPECT_EQ(m_pTransfer->m_iTargetLayers.Item(0), "Replace Existing Layers");
    EXPECT_EQ(m_pTransfer->m_iAntialiasing.ItemCount(), 5u) << "the items of the image layout's own";
    EXPECT_FALSE(m_pTransfer->m_bLayoutSizeFromUI.Visible());
    EXPECT_TRUE(m_pTransfer->IsValid()) << "no output file is needed";
    m_pTransfer->m_iMapResolution.SetValue(1, Attribute::tfSilent);
    EXPECT_EQ(m_pTransfer->MapSize(1024), 2048u);
    EXPECT_EQ(m_pTransfer->Prepare(), -1) << "the outer run has no texel pass for it";

    // Qt needs an application object before the first widget is made.
    test::GuiApplication();
    std::unique_ptr<ComponentUI> pPanel(m_pTransfer->UserInterface());
    ASSERT_TRUE(dynamic_cast<MultiLayersTransferUI *>(pPanel.get()));
    // The panel learns its extraction before Initialize, and the root widget is asked for only
    // after both.
    pPanel->SetHost(nullptr, m_pOuter.get());
    pPanel->Initialize();
    // Owned here and declared after the panel, so the widgets are destroyed before it.
    std::unique_ptr<QWidget> pRoot(pPanel->RootWidget());
    QStringList aLabels;
    for (const QLabel *p : pRoot->findChildren<QLabel *>())
        aLabels << p->text();
    for (const char *p : {"Transfer Paint Layers", "Transfer paint layers from one model to another", "Image Properties",
                          "Transfer Paint Layer Properties"})
        EXPECT_TRUE(aLabels.contains(p)) << p;
    // The picture's label is found by its object name, which is the path of the icon.
    const QLabel *pPicture = pRoot->findChild<QLabel *>(QStringLiteral("Icons/transferPaintLayersHelp.png"));
    ASSERT_NE(pPicture, nullptr);
    EXPECT_FALSE(pPicture->pixmap().isNull()) << "the picture is in the Icons folder";
    EXPECT_TRUE(pRoot->findChild<QWidget *>(QStringLiteral("TargetList")));
    EXPECT_FALSE(pRoot->findChild<QWidget *>(QStringLiteral("Displacement Map Filename"))) << "no output section";
    EXPECT_FALSE(aLabels.contains(QStringLiteral("Output options")));
    QStringList aEdited;
    // Widgets that edit another object's attribute, or none, are passed over. The IDs are compared
    // as a list, so the order on the panel counts as well.
    for (const AttributeWidget *p : pRoot->findChildren<AttributeWidget *>())
        if (const Attribute *pAttribute = p->EditedAttribute(); pAttribute && pAttribute->Owner() == m_pTransfer)
        {
            aEdited << pAttribute->ID();
            EXPECT_EQ(p->width(), 280) << pAttribute->ID().toStdString();
        }
    EXPECT_EQ(aEdited, QStringList({"mapresolution", "antialiasing", "transfersourcelayers", "targetlayers"}));
}

namespace {

/// A check that stops the transfer: what is set up, the answer given and the box shown.
struct StopCase
{
    // Also becomes the test's name, for which googletest takes only letters, digits and
    // underscores.
    const char *name;
    int setUp; // 0 no UVs, 1 target is source, 2 other material type, 3 replace with fewer source layers
    int answer;
    const char *box;
};

struct TransferStop : Transfer, testing::WithParamInterface<StopCase>
{
};

} // namespace

TEST_P(TransferStop, TheTargetsStayAsTheyWere)
{
    const StopCase &c = GetParam();
    if (c.setUp == 0)
        m_pTarget->m_pLevel->RemoveFaceComponent(Topology::compTCI);
    // The source becomes the target's own level, so the two models are one and the same.
    if (c.setUp == 1)
        m_pOuter->SetSource(0, m_pTarget->m_pLevel);
    // Belongs to the test's body, so it must be off the model again before the body ends.
    OtherMaterial cOther;
    if (c.setUp == 2)
        m_pTarget->m_pGeometry->SetMaterial(&cOther);
    if (c.setUp == 3)
    {
        // Replacing is chosen, and the target grows to 1 + 1 + 5 = 7 layers against the 4 of the
        // source, which leads to the question.
        SetChoices(2, 0);
        for (int i = 0; i < 5; ++i)
            PaintMaterial::AddLayer(m_pCopyColor, QStringLiteral("More"), s_sFile);
    }
    // Taken after the preparation, so the layers added for the last case are part of what has to
    // stay.
    const QStringList aBefore = LayerNames(*m_pCopyColor);
    Boxes cBoxes({c.answer});
    LogCapture cLog;
    m_pTransfer->Transfer();
    // Has to stop the test when it fails, since the first box is read next. More than one box
    // would be wrong too, as a check ends the transfer.
    ASSERT_EQ(cBoxes.m_aShown.size(), 1);
    EXPECT_TRUE(cBoxes.m_aShown[0].startsWith(QString::fromUtf8(c.box))) << cBoxes.m_aShown[0].toStdString();
    // The checks come before any extraction, so a refused transfer has cost no run and written no
    // image.
    EXPECT_TRUE(s_cNested.runs.empty());
    EXPECT_EQ(LayerNames(*m_pCopyColor), aBefore);
    EXPECT_FALSE(m_pTransfer->Succeeded());
    if (c.setUp == 2)
    {
        EXPECT_TRUE(cLog.Text().contains(
            QStringLiteral("\nMultiLayersTransfer:: User cancel operation, \t\t\t\t\t\t\t\t  When target model uses "
                           "different material type as source model.\n")));
        // The model belongs to the fixture and outlives the local material, so its own material is
        // put back.
        m_pTarget->m_pGeometry->SetMaterial(&m_cCopy.m_cMaterial);
    }
}

// The expected texts are beginnings only. Two boxes have no title, so theirs start with the
// separator, and the button names stand in the sorted order that the presenter gives them.
INSTANTIATE_TEST_SUITE_P(
    Checks, TransferStop,
    testing::Values(
        StopCase{"NoUVs", 0, QMessageBox::Ok,
                 "No UV coordinates | At least one target model has no texture coordinates (UVs).\n"},
        StopCase{"TargetIsSource", 1, QMessageBox::Ok, "Error | One of the target models is the same as source model. | OK"},
        StopCase{"MaterialCancelled", 2, QMessageBox::Cancel,
                 " | Warning: the target model's material type does not match the source model. | Cancel,create new "
                 "material for target,skip channels that don't match"},
        StopCase{"ReplaceRefused", 3, QMessageBox::No,
                 " | Warning: There are more paint layers in target model than in source model.\nDo you want to replace "
                 "them? | No,Yes"}),
    [](const testing::TestParamInfo<StopCase> &i) { return std::string(i.param.name); });

TEST_F(Transfer, MismatchingMaterialsSkipOrGetANewMaterialInTheScene)
{
    OtherMaterial cOther;
    m_pTarget->m_pGeometry->SetMaterial(&cOther);
    {
        // No means skipping. The extraction still runs for all seven layers and masks, but the
        // target has no channel to receive the images.
        Boxes cBoxes({QMessageBox::No});
        m_pTransfer->Transfer();
        EXPECT_TRUE(m_pTransfer->Succeeded());
        EXPECT_EQ(m_pTarget->m_pGeometry->Material(), &cOther) << "skipped: no channel of that name receives anything";
        EXPECT_EQ(s_cNested.runs.size(), 7u);
    }
    // Clears the seven runs before the same transfer is repeated with the other answer.
    s_cNested = Nested();
    // Made after the first presenter's block has closed, so the two do not overlap.
    Boxes cBoxes({QMessageBox::Yes});
    m_pTransfer->Transfer();
    Material *pNew = m_pTarget->m_pGeometry->Material();
    ASSERT_NE(pNew, &cOther);
    // Put together from the model's name, an underscore and the display name of the source
    // material's class.
    EXPECT_EQ(pNew->Name(), "Copy_" + m_cSkin.m_cMaterial.RuntimeClass()->DisplayName());
    EXPECT_EQ(pNew->Parent(), m_pScene) << "the new material is in the scene";
    // Takes the model off the new material, which hangs below the scene, before the fixture is
    // taken down.
    m_pTarget->m_pGeometry->SetMaterial(&m_cCopy.m_cMaterial);
}

TEST_F(Transfer, EveryNestedRunGetsTheOuterSettingsAndOnlyItsCarrier)
{
    // Chosen to differ from what a nested run would have by itself, so equal values later mean
    // that they were handed on.
    m_pOuter->SetAttributeValue(QStringLiteral("Target Mode"), QStringLiteral("1"));
    m_pTransfer->m_iAntialiasing.SetValue(2, Attribute::tfSilent);
    // Leads to maps of 256, where the layers' own size is 4.
    m_pTransfer->m_iMapResolution.SetValue(2, Attribute::tfSilent);
    RecordedProgress cStatus;
    Boxes cBoxes;
    m_pTransfer->Transfer();
    EXPECT_TRUE(cBoxes.m_aShown.isEmpty());
    ASSERT_TRUE(m_pTransfer->Succeeded());
    // The background (extracted, not loaded), "Paint" with both masks, "Hidden" with its mask,
    // "Top"; the one-layer "Bump" not at all.
    EXPECT_EQ(Runs(), QStringList({"0/-1", "1/-1", "1/0", "1/1", "2/-1", "2/0", "3/-1"}));
    // The third run is "1/0", the mask "Edge" of "Paint", which shows the layer and the mask in
    // its file name.
    const NestedRun &r = s_cNested.runs[2];
    EXPECT_EQ(r.targets, QStringList({"Copy"}));
    EXPECT_EQ(r.sources, QStringList({"Skin"}));
    EXPECT_EQ(r.targetMode, m_pOuter->AttributeValue(QStringLiteral("Target Mode")));
    EXPECT_EQ(r.lowLimit, m_pOuter->AttributeValue(QStringLiteral("lowlimitsurface")));
    EXPECT_EQ(r.locate, m_pOuter->AttributeValue(QStringLiteral("locatemethod")));
    // The recorder's second component starts switched on, so its absence shows that the transfer
    // turned it off.
    EXPECT_EQ(r.enabled, QStringList({"Tintcarry"}));
    EXPECT_EQ(r.channels, QStringList({"Color", "Bump"}));
    EXPECT_EQ(r.channelName, "Color");
    // The placeholder is left in; the nested run puts the target's name there.
    EXPECT_EQ(r.fileMask, m_pTransfer->m_sExtractLayerPath.Value() + "MLT_[Color]_[Paint]_[Edge]_%s.png");
    EXPECT_EQ(r.filter, "PNG (*.png)") << "a mask without a file of its own";
    EXPECT_EQ(r.width, "256");
    EXPECT_EQ(r.height, "256");
    EXPECT_EQ(r.antialiasing, "2");
    EXPECT_EQ(r.progress, "false");
    EXPECT_EQ(r.bleed, "1");
    EXPECT_FALSE(r.interactive);
    // The bottom layer's run, which differs from the others in size and edge bleed.
    const NestedRun &b = s_cNested.runs[0];
    EXPECT_EQ(b.width, "4") << "the bottom layer keeps its own size";
    EXPECT_EQ(b.filter, "PNG (*.png)");
    EXPECT_EQ(b.bleed, "-1") << "and gets no edge bleed";
    EXPECT_EQ(RecordedProgress::Lines().last(), "done");

    // The target had two layers, so numbering starts at 1. The extracted background adds nothing,
    // and the masks are numbered anew for each layer.
    EXPECT_EQ(LayerNames(*m_pCopyColor),
              QStringList({"Color Background", "Old", "Paint Layer 1 [Mask 1] [Mask 2]", "Paint Layer 2 [Mask 1]",
                           "Paint Layer 3"}));
    auto *pNew = dynamic_cast<TexturePool *>(m_pCopyColor->Layer(2));
    ASSERT_GT(pNew->TileCount(), 0u) << "the new layer's tiles are loaded at once";
    // Index 3 is the copy of "Hidden": the background and "Old" come first, then the copy of
    // "Paint".
    EXPECT_FALSE(m_pCopyColor->Layer(3)->Visible()) << "a layer keeps its visibility";
}

namespace {

struct ChoiceCase
{
    const char *name;
    int sourceLayers;
    // Expected runs as "layer/mask", followed by the target's layers after the transfer.
    QStringList runs;
    QStringList target;
};

struct TransferChoice : Transfer, testing::WithParamInterface<ChoiceCase>
{
};

} // namespace

TEST_P(TransferChoice, ReplacesTheTargetLayersAboveTheBottomOne)
{
    const ChoiceCase &c = GetParam();
    // The 0 means replacing, so "Old" has to go, and the new layers keep the source's names
    // instead of getting numbers.
    SetChoices(c.sourceLayers, 0);
    Boxes cBoxes;
    m_pTransfer->Transfer();
    EXPECT_EQ(Runs(), c.runs);
    EXPECT_EQ(LayerNames(*m_pCopyColor), c.target);
}

// With visible layers only, "Hidden" drops out together with its mask, but the hidden mask "Dots"
// still goes along because its layer is visible. The current layer alone needs no run for the
// bottom one.
INSTANTIATE_TEST_SUITE_P(
    Choices, TransferChoice,
    testing::Values(ChoiceCase{"CurrentLayersOnly", 0, {"3/-1"}, {"Color Background", "Top"}},
                    ChoiceCase{"VisibleLayersOnly",
                               1,
                               {"0/-1", "1/-1", "1/0", "1/1", "3/-1"},
                               {"Color Background", "Paint [Edge] [Dots]", "Top"}}),
    [](const testing::TestParamInfo<ChoiceCase> &i) { return std::string(i.param.name); });

TEST_F(Transfer, AFailedRunLeavesTheTargetsAsTheyWereAndRaises)
{
    // Replacing is chosen on purpose: had the old layers been removed before the runs, the loss of
    // "Old" would show.
    SetChoices(2, 0);
    s_cNested.failAt = 4; // the layer "Hidden", after "Paint" and its masks were written
    const QStringList aBefore = LayerNames(*m_pCopyColor);
    Boxes cBoxes;
    bool bRaised = false;
    try
    {
        m_pTransfer->Transfer();
    }
    catch (Error *pError)
    {
        bRaised = true;
        EXPECT_EQ(int(pError->Code()), 4);
        // Errors are raised as pointers, so the one that is caught has to be released here.
        pError->Discard();
    }
    EXPECT_TRUE(bRaised);
    // Runs 0 to 4 took place; the last layer "Top" would have been the sixth.
    EXPECT_EQ(s_cNested.runs.size(), 5u) << "no run after the failed one";
    EXPECT_EQ(LayerNames(*m_pCopyColor), aBefore) << "the old layers are not removed";
    EXPECT_FALSE(m_pTransfer->Succeeded());
}

TEST_F(Transfer, TwoSourcesOnOneMaterialAreTransferredOnce)
{
    Model cSecond(QStringLiteral("Skin2"), &m_cSkin.m_cMaterial);
    m_pOuter->SetSourceCount(2);
    m_pOuter->SetSource(1, cSecond.m_pLevel);
    // Current layers only, so one run is expected although two models share the material.
    SetChoices(0, 1);
    Boxes cBoxes;
    m_pTransfer->Transfer();
    EXPECT_EQ(Runs(), QStringList({"3/-1"}));
    // Both models are still given to that one run, because either may cover part of the layout.
    EXPECT_EQ(s_cNested.runs[0].sources, QStringList({"Skin", "Skin2"})) << "the run samples both";
    EXPECT_EQ(LayerNames(*m_pCopyColor), QStringList({"Color Background", "Old", "Paint Layer 1"}));
}

TEST_F(Transfer, ImagesOfAnEarlierRunAreNotLoadedAndTheRepaintDeletesThisRunsImages)
{
    SetChoices(0, 1);
    // Saving an image does not create folders, so the path has to exist first.
    QDir().mkpath(m_pTransfer->m_sExtractLayerPath.Value());
    // Exactly the name this transfer would write for "Top", so a leftover could be taken for a
    // fresh result.
    const QString sStale = m_pTransfer->m_sExtractLayerPath.Value() + "MLT_[Color]_[Top]_Copy.png";
    QImage(4, 4, QImage::Format_RGBA8888).save(sStale);
    // The only run fails and writes nothing. A file found afterwards could only be the old one, so
    // its absence shows that it was removed beforehand.
    s_cNested.failAt = 0;
    Boxes cBoxes;
    try
    {
        m_pTransfer->Transfer();
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    EXPECT_EQ(LayerNames(*m_pCopyColor), QStringList({"Color Background", "Old"})) << "nothing from the stale file";
    EXPECT_FALSE(QFileInfo::exists(sStale)) << "removed before the run";

    // Also clears the planned failure, so the next transfers succeed.
    s_cNested = Nested();
    // Without baking to the target the images are the result themselves, so the repaint must not
    // delete them.
    m_pTransfer->m_bBakeToTargetModel.SetValue(false, Attribute::tfSilent);
    m_pTransfer->Transfer();
    EXPECT_EQ(LayerNames(*m_pCopyColor), QStringList({"Color Background", "Old"})) << "only the files are written";
    Kernel()->m_eRedrawBegin.Trigger();
    EXPECT_EQ(Images(), QStringList({"MLT_[Color]_[Top]_Copy.png"})) << "and kept";

    m_pTransfer->m_bBakeToTargetModel.SetValue(true, Attribute::tfSilent);
    m_pTransfer->Transfer();
    EXPECT_EQ(LayerNames(*m_pCopyColor), QStringList({"Color Background", "Old", "Paint Layer 1"}));
    // The image kept from the previous transfer has the same name, so there is still just one.
    EXPECT_EQ(Images().size(), 1);
    Kernel()->m_eRedrawBegin.Trigger();
    EXPECT_TRUE(Images().isEmpty()) << "the first repaint deletes them";
    // The list of files to delete is emptied as well, so a later repaint has nothing left to do.
    EXPECT_TRUE(m_pTransfer->m_aTransferredFiles.isEmpty());
}

TEST_F(Transfer, TwoLayersOfOneNameKeepTheirOwnImagesAndNoNameLeavesTheFolder)
{
    // Layers 1 and 3 now have the same name, which alone would give both the same file.
    m_pTop->SetName(QStringLiteral("Paint"));
    // A name with path parts, which would lead out of the folder if it were put into the file name
    // unchanged.
    m_pColor->Layer(2)->SetName(QStringLiteral("../../out"));
    SetChoices(2, 1);
    Boxes cBoxes;
    m_pTransfer->Transfer();
    QStringList aMasks;
    for (const NestedRun &r : s_cNested.runs)
        aMasks << QFileInfo(r.fileMask).fileName();
    aMasks.removeDuplicates();
    // Equal numbers before and after duplicates are dropped mean that no run overwrites another's
    // image.
    EXPECT_EQ(aMasks.size(), int(s_cNested.runs.size())) << aMasks.join(',').toStdString();
    EXPECT_TRUE(aMasks.contains("MLT_[Color]_[Paint (2)]_%s.png")) << aMasks.join(',').toStdString();
    // The background and "Old", followed by the three copied layers.
    EXPECT_EQ(m_pCopyColor->LayerCount(), 5u);
    for (const NestedRun &r : s_cNested.runs)
        EXPECT_EQ(QFileInfo(r.fileMask).path() + QLatin1Char('/'), m_pTransfer->m_sExtractLayerPath.Value()) << r.fileMask.toStdString();
}

namespace {

/// A level of the target's model without coordinates of its own, which records the rebuild
/// of its UVs and gets them then.
class LevelWithoutUVs : public XSubdivisionLevel
{
public:
    // One quad with four vertices and no texture coordinates. The model is only remembered; the
    // level is not added to it, so the model's lowest level is still the one with UVs.
    explicit LevelWithoutUVs(kalvex::Geometry *pGeometry) : XSubdivisionLevel(1u, 4u, 0u, 0u, true), m_pModel(pGeometry)
    {
        for (unsigned k = 0; k < 4; ++k)
        {
            // The corner number gives the position: 0 to 3 become (0, 0), (1, 0), (0, 1) and (1,
            // 1).
            SetVertexPosition(k, Vector(float(k % 2), float(k / 2), 0.0f));
            SetQuadIndex(0, k, k);
        }
    }
    // Names the target's model as its own, which lets the transfer reach that model's lowest level
    // from here.
    kalvex::Geometry *Geometry() const override { return m_pModel; }
    void RecreateUVs(bool bFlag) override
    {
        // Keeps the flag of every call, so both the number of rebuilds and the value passed can be
        // checked.
        m_aRecreations.push_back(bFlag);
        // Room for the coordinates and the faces' index component have to exist before the loop
        // writes into them.
        SetTCCount(4);
        XMesh::AddFaceComponent(compTCI);
        for (unsigned k = 0; k < 4; ++k)
        {
            VertexTC(k) = TC(float(k % 2), float(k / 2));
            SetQuadTCI(0, k, k);
        }
    }
    kalvex::Geometry *m_pModel;
    std::vector<bool> m_aRecreations;
};

} // namespace

TEST_F(Transfer, ATargetLevelWithoutUVsOverALowestLevelWithThemGetsThemRebuilt)
{
    // Lives in the test's body, unlike the extraction that is going to point to it.
    LevelWithoutUVs cLevel(m_pTarget->m_pGeometry.get());
    ASSERT_FALSE(cLevel.HasTC());
    m_pOuter->SetTarget(0, &cLevel);
    SetChoices(0, 1);
    Boxes cBoxes;
    m_pTransfer->Transfer();
    // Exactly one rebuild, called with false.
    EXPECT_EQ(cLevel.m_aRecreations, std::vector<bool>({false}));
    EXPECT_TRUE(cBoxes.m_aShown.isEmpty());
    EXPECT_TRUE(m_pTransfer->Succeeded()) << "and the transfer goes on";
    // Puts the model's own level back, because cLevel is gone before TearDown releases the
    // extraction.
    m_pOuter->SetTarget(0, m_pTarget->m_pLevel);
}
