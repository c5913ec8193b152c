// The texture-tile, UV, texture-saving and blend-mode functions run through the controller's
// dispatcher over a small scene whose geometry has a tiled test material, test pools and a
// test mixer.
#include "InterfaceFixture.h"

#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "app/Interactivity.h"
#include "app/KernelFolders.h"
#include "interaction/functions/FileWindowRoutes.h"
#include "interaction/functions/TextureFileNames.h"
#include "objectmodel/KernelState.h"
#include "scene/SceneTestSupport.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QTextStream>
#include <QtWidgets/QMessageBox>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using GUI::FunctionEvent;

/// Four tiles side by side along u; records what is made live.
class TiledMaterial : public Material
{
public:
    unsigned TextureTileCount() const override { return 4; }
    AxisAlignedBoundingBox TextureTileArea(unsigned i) override
    {
        // Tile i spans u from i to i + 1 and the unit range in the other two axes, so tile 2 runs
        // from (2,0,0) to (3,1,1).
        return AxisAlignedBoundingBox(Vector(float(i), 0, 0), Vector(float(i + 1), 1, 1));
    }
    bool IsTextureTileLive(const AxisAlignedBoundingBox &cArea) override { return m_aLive.contains(Key(cArea)); }
    void SetTextureTileLive(const AxisAlignedBoundingBox &cArea, bool bLive, int) override
    {
        // Each call is logged, even one that leaves the live set unchanged, so tests can check the
        // order and number of calls as well as the final state.
        m_aCalls << QStringLiteral("%1 %2").arg(Key(cArea), bLive ? "on" : "off");
        if (bLive)
            m_aLive.insert(Key(cArea));
        else
            m_aLive.remove(Key(cArea));
    }
    unsigned TextureCount() const override { return unsigned(m_aTextures.size()); }
    // QList::value gives null for an index past the end, so an empty texture list is harmless
    // here.
    TexturePool *Texture(unsigned i) const override { return m_aTextures.value(int(i)); }

    // Turns an area into text so that it can sit in a QSet and be compared with ==; tile 2 becomes
    // "2,0,0-3,1,1". Two areas count as the same tile only when all six formatted numbers agree.
    static QString Key(const AxisAlignedBoundingBox &c)
    {
        return QStringLiteral("%1,%2,%3-%4,%5,%6").arg(c.low.x).arg(c.low.y).arg(c.low.z).arg(c.high.x).arg(c.high.y).arg(c.high.z);
    }
    QSet<QString> m_aLive;
    QStringList m_aCalls;
    QList<TexturePool *> m_aTextures;
};

class TestTile : public kalvex::Texture
{
public:
    unsigned Width() const override { return m_iSize; }
    unsigned Height() const override { return m_iSize; }
    enum Image::Format Format() override { return m_eFormat; }
    // Serves as both width and height. The saving test sets it to 0 to get a tile that exists but
    // has no pixels.
    unsigned m_iSize = 8;
    enum Image::Format m_eFormat = Image::e8integer;
};

class TestMixer : public TextureMixer
{
public:
    unsigned BlendModeCount() const override { return 3; }
    QString BlendModeDisplayName(int iMode) override { return QStringLiteral("Mode %1").arg(iMode); }
    // The quote inside the name is deliberate: the blend-mode test uses it to check that a
    // recorded command escapes its argument.
    QString BlendModeName(int iMode) override { return QStringLiteral("mode\"%1").arg(iMode); }
};

class TestChannel;

/// A paint layer: a layer that is a pool with one tile, recording what it is asked to save.
class TestLayer : public Layer, public TexturePool
{
public:
    // Node is a virtual base, so this most derived class has to initialize it itself. The channel
    // and the save list are borrowed and must outlive the layer; layers given the same list record
    // their saves in one common order.
    TestLayer(const QString &sName, TestChannel *pChannel, QStringList *pSaves)
        : Node(sName, QString()), m_pChannel(pChannel), m_pSaves(pSaves)
    {
    }
    // Only declared here, because turning a TestChannel pointer into a LayerContainer pointer
    // needs the complete class, which follows further down.
    LayerContainer *Container() const override;
    Layer *Children() const override { return m_pChild; }
    Layer *Next() const override { return nullptr; }
    const ClassDesc *RuntimeClass() const override { return Layer::StaticClass(); }
    void SetName(const QString &sName) override { Node::SetName(sName); }
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    // The pool name is kept apart from the node name given to the constructor. Saving takes the
    // layer part of the file name from the node and may take the extension from the pool.
    QString Name() override { return m_sPoolName; }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    const QString &FileName() const override { return m_sFileName; }
    unsigned TileCount() const override { return m_pTile ? 1 : 0; }
    kalvex::Texture *Tile(unsigned) override { return m_pTile; }
    void Save(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bFlag) override
    {
        // Writes nothing to disk but logs name, format, material and flag separated by bars. A
        // save of Skin_Base.png with an empty format, no material and a true flag reads
        // "Skin_Base.png||null|1".
        m_pSaves->append(QStringLiteral("%1|%2|%3|%4").arg(sFileName, sFormat).arg(pMaterial ? "material" : "null").arg(int(bFlag)));
    }
    int BlendMode() const override { return m_iBlend; }
    void SetBlendMode(int iMode) override { m_iBlend = iMode; }
    void SetDirty(bool bDirty) override { m_bDirty = bDirty; }

    TestChannel *m_pChannel;
    QStringList *m_pSaves;
    Layer *m_pChild = nullptr;
    kalvex::Texture *m_pTile = nullptr;
    QString m_sPoolName;
    QString m_sFileName;
    int m_iBlend = 0;
    bool m_bDirty = false;
};

class TestChannel : public TexturePool, public LayerContainer
{
public:
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    QString Name() override { return QStringLiteral("Color"); }
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
    void SetName(const QString &) override {}
    const ClassDesc *RuntimeClass() const override { return TexturePool::StaticClass(); }
    unsigned LayerCount() const override { return unsigned(m_aLayers.size()); }
    // Inside this class the name Layer means this method, so the type has to be written as
    // kalvex::Layer. An index past the end gives null.
    kalvex::Layer *Layer(unsigned i) const override { return m_aLayers.value(int(i)); }
    // The interface hands out a mutable mixer from a const method, hence the cast. It is well
    // defined as long as the channel object itself isn't const, as in these tests.
    TextureMixer *Mixer() const override { return const_cast<TestMixer *>(&m_cMixer); }
    kalvex::Layer *ActiveLayer() const override { return m_pActive; }
    void SetActiveLayer(kalvex::Layer *pLayer) override { m_pActive = pLayer; }
    kalvex::Layer *BaseLayer() const override { return m_aLayers.value(0); }
    QList<kalvex::Layer *> m_aLayers;
    kalvex::Layer *m_pActive = nullptr;
    TestMixer m_cMixer;
};

LayerContainer *TestLayer::Container() const
{
    return m_pChannel;
}

// Stands in for the user: no box is shown, the title and text are recorded as "title|text", and
// the preset answer is returned at once.
class AnsweringPresenter : public detail::MessageBoxPresenter
{
public:
    int Present(QMessageBox &cBox) override
    {
        m_aTexts << cBox.windowTitle() + QLatin1Char('|') + cBox.text();
        return m_iAnswer;
    }
    QStringList m_aTexts;
    int m_iAnswer = QMessageBox::Yes;
};

class NamedRoutes : public GUI::FileWindowRoutes
{
public:
    QString CurrentFileName() override { return m_sFile; }
    QString m_sFile;
};

class TextureTileFunctions : public ControllerEnvironment
{
protected:
    TextureTileFunctions()
    {
        Make();
        m_pGeometry = m_cScene.AddGeometry(Grid(2, 1));
        m_pGeometry->SetMaterial(&m_cMaterial);
        // Install hands back the routes that were active before, and the destructor puts them back
        // so that later tests don't reach this fixture's object.
        m_pPreviousRoutes = GUI::FileWindowRoutes::Install(&m_cRoutes);
    }
    // Everything that points at this fixture's members is released while they still exist. The
    // material is declared after the scene and so dies first, which is why the geometry must let
    // go of it here. The interface belongs to the base class and would otherwise outlive the
    // routes, the material and the scene.
    ~TextureTileFunctions() override
    {
        GUI::FileWindowRoutes::Install(m_pPreviousRoutes);
        m_pGeometry->SetMaterial(nullptr);
        m_pInterface.reset();
    }
    // Sends the function through the dispatcher by name, as a given kind of event. The kind
    // matters, since the functions tested below respond to some kinds and ignore others.
    void Run(const char *pName, FunctionEvent eKind = FunctionEvent::Menu)
    {
        m_pInterface->Events().Dispatch(eKind, QString::fromLatin1(pName));
    }
    /// UVs on the lowest level: face 1's first two corners lie in tile 2.
    void GiveUVs() { GiveUVs(*m_pGeometry); }
    static void GiveUVs(XGeometry &cGeometry)
    {
        XSubdivisionLevel &cLevel = *cGeometry.GetLowestLevel();
        cLevel.SetTCCount(cLevel.VertexCount());
        // Vertex v gets u = 2.25 + 0.1 * v, so vertex 3 lies at 2.55, and vertices 0 to 7 stay
        // inside tile 2. The v coordinate is 0.5 throughout.
        for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
            cLevel.VertexTC(v) = TC(2.25f + 0.1f * float(v), 0.5f);
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
                cLevel.SetQuadTCI(f, k, cLevel.QuadIndex(f, k));
    }
    void PutCursorOver(unsigned iFace)
    {
        // The hit names the lowest level, the same one GiveUVs fills, so the function under test
        // finds those UVs through the face index.
        m_pInterface->CursorHits().AddHit(m_pGeometry->GetLowestLevel(), iFace, Vector(0.5f, 0.5f, 0.0f), Vector(0, 0, 1), 1.0f, 0);
    }
    QString LastHUD() const { return m_cWidgets.m_aHUD.empty() ? QString() : m_cWidgets.m_aHUD.back().m_sHtml; }

    SceneFixture m_cScene;
    TiledMaterial m_cMaterial;
    XGeometry *m_pGeometry = nullptr;
    NamedRoutes m_cRoutes;

private:
    GUI::FileWindowRoutes *m_pPreviousRoutes = nullptr;
};

TEST_F(TextureTileFunctions, TileUnderTheCursorTogglesOnReleaseAndNeedsUVs)
{
    Run("Toggle texture tile", FunctionEvent::Release); // nothing under the cursor
    PutCursorOver(1);
    Run("Toggle texture tile", FunctionEvent::Release);
    EXPECT_EQ(LastHUD(), QStringLiteral("No UVs on this object. Create a paint layer or recreate level UVs first."));
    EXPECT_TRUE(m_cMaterial.m_aCalls.isEmpty());

    GiveUVs();
    const XSubdivisionLevel &cLevel = *m_pGeometry->GetLowestLevel();
    const TC &a = cLevel.VertexTC(cLevel.QuadIndex(1, 0));
    const TC &b = cLevel.VertexTC(cLevel.QuadIndex(1, 1));
    // The expected area is the box around the UVs of the face's first two corners, with depth 0 to
    // 1, and not the full tile from TextureTileArea. Both corners have v = 0.5, so the box has no
    // height in v.
    const QString sArea = TiledMaterial::Key(AxisAlignedBoundingBox(
        Vector(std::min(a.u, b.u), std::min(a.v, b.v), 0.0f), Vector(std::max(a.u, b.u), std::max(a.v, b.v), 1.0f)));
    Run("Toggle texture tile", FunctionEvent::Press); // a press does nothing
    Run("Toggle texture tile", FunctionEvent::Release);
    Run("Toggle texture tile", FunctionEvent::Menu);
    // Three events leave two entries: the press is ignored, the release switches the area on, and
    // the menu event finds it live and switches it off.
    EXPECT_EQ(m_cMaterial.m_aCalls, QStringList({sArea + " on", sArea + " off"}));
}

TEST_F(TextureTileFunctions, LoadingAllTilesAsksAndRunsOneProgressStepPerTile)
{
    Run("Load all texture tiles"); // empty space: nothing
    PutCursorOver(0);
    {
        // Without a user the question goes to the log and its default, No, answers it.
        LogCapture cLog;
        Run("Load all texture tiles", FunctionEvent::Release);
        EXPECT_TRUE(m_cMaterial.m_aCalls.isEmpty());
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Warning: Displaying many texture tiles may consume available "
                                                        "video memory and degrade performance. Continue?\n")))
            << cLog.Text().toStdString();
    }

    AnsweringPresenter cPresenter;
    // The presenter is global state, so the previous one is kept and reinstalled at the end of the
    // test.
    detail::MessageBoxPresenter *pPrevious = detail::InstallMessageBoxPresenter(&cPresenter);

    cPresenter.m_iAnswer = QMessageBox::No;
    Run("Load all texture tiles", FunctionEvent::Release);
    EXPECT_TRUE(m_cMaterial.m_aCalls.isEmpty());
    ASSERT_EQ(cPresenter.m_aTexts.size(), 1);
    EXPECT_EQ(cPresenter.m_aTexts[0], QStringLiteral("Warning|Displaying many texture tiles may consume available "
                                                     "video memory and degrade performance. Continue?"));

    cPresenter.m_iAnswer = QMessageBox::Yes;
    Run("Load all texture tiles");
    EXPECT_EQ(m_cMaterial.m_aLive.size(), 4);
    // Held by reference, so the later checks see the counters as they stand at that moment.
    const RecordingApplication &cApplication = m_cScene.m_cServices.m_cApplication;
    EXPECT_EQ(cApplication.m_aProgressStages.back(), QStringLiteral("Loading all texture tiles... 4 1"));
    // Four tiles with one step each bring the progress value to 4.
    EXPECT_EQ(cApplication.m_iProgressValue, 4);

    // In benchmark playback nothing is asked.
    m_cScene.m_cServices.m_cApplication.SetModeOn(detail::RunMode::Benchmark, true);
    Run("Unload all texture tiles", FunctionEvent::Press);
    EXPECT_EQ(m_cMaterial.m_aLive.size(), 4);
    Run("Unload all texture tiles");
    EXPECT_TRUE(m_cMaterial.m_aLive.isEmpty());
    EXPECT_EQ(cApplication.m_aProgressStages.back(), QStringLiteral("Unloading all texture tiles... 4 1"));
    Run("Load all texture tiles");
    EXPECT_EQ(m_cMaterial.m_aLive.size(), 4);
    // Still two questions, one answered No and one answered Yes. The unload and the second load in
    // benchmark mode added none.
    EXPECT_EQ(cPresenter.m_aTexts.size(), 2);
    // Each progress display that was started must also have been ended, across the loads and the
    // unload.
    EXPECT_EQ(cApplication.m_iProgressEnds, cApplication.m_iProgressStarts);
    detail::InstallMessageBoxPresenter(pPrevious);
}

/// The visible-tile detector as the dispatcher finds it.
class TestDetector : public virtual Node
{
public:
    static ClassDesc s_cMyClass;
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    static Node *CreateInstances(unsigned iCount) { return CreateInstancesOf<TestDetector>(iCount); }
    explicit TestDetector(const QString &sName = QString()) : Node(sName, QString()) {}
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // Compares the address of the attribute, so changes to other attributes of the node aren't
        // counted.
        if (&cAttribute == &m_bRefresh && eType == etValueChanged)
            ++m_iEvents;
    }
    AttributeInstance<bool> m_bRefresh{this, QStringLiteral("ForceRefreshVisibleTiles")};
    int m_iEvents = 0;
};
ClassDesc TestDetector::s_cMyClass(Node::StaticClass(), Node::StaticClass(), "Patchstat", "Patchstat",
                                   &TestDetector::CreateInstances, 1000, 0);

TEST_F(TextureTileFunctions, TileColoringAndVisibleTileRefresh)
{
    // Bound by name to the preferences node, so it reads the value that the function toggles.
    AttributeInstance<bool> cColoring(Kernel()->Preferences(), QStringLiteral("Color Unloaded Tiles"));
    Run("Toggle tile coloring", FunctionEvent::Press);
    EXPECT_FALSE(cColoring.Value());
    Run("Toggle tile coloring", FunctionEvent::Release);
    EXPECT_TRUE(cColoring.Value());

    TestDetector cDetector(QStringLiteral("Patchstat"));
    // Has the same class as the first detector but another name. It must stay untouched, which
    // shows that the node is picked by its name and not by its class alone.
    TestDetector cOther(QStringLiteral("Other"));
    Run("Load all visible texture tiles");
    EXPECT_TRUE(cDetector.m_bRefresh.Value());
    // Exactly one change event is expected, so the flag must be set once and left set; resetting
    // it to false would count as a second event.
    EXPECT_EQ(cDetector.m_iEvents, 1);
    EXPECT_FALSE(cOther.m_bRefresh.Value());
}

TEST_F(TextureTileFunctions, RecreateUVsCarriesLevelZeroUVsUpToEveryHighestLevel)
{
    XGeometry *pSecond = m_cScene.AddGeometry(Grid(1, 1), 2);
    XGeometry *pThird = m_cScene.AddGeometry(Grid(2, 2), 2);
    GiveUVs(*pSecond);
    GiveUVs(*pThird);
    // Guards the test itself: if the highest level already had UVs, the checks after the press
    // would pass without any work being done.
    ASSERT_FALSE(pSecond->GetHighestLevel()->HasTC());
    Run("Recreate UVs", FunctionEvent::Release);
    EXPECT_FALSE(pSecond->GetHighestLevel()->HasTC());
    // This function acts on the press and ignores the release, the reverse of the tile toggles
    // above.
    Run("Recreate UVs", FunctionEvent::Press);
    EXPECT_TRUE(pSecond->GetHighestLevel()->HasTC());
    EXPECT_TRUE(pThird->GetHighestLevel()->HasTC());
    EXPECT_FALSE(m_pGeometry->GetHighestLevel()->HasTC()); // one level: nothing to carry
}

// The extension comes from the pool name if it offers a usable one, else from the file name, else
// from the format number, where 0 gives tif and 3 gives exr. In a bracketed pool name it is the
// fifth field, so "<a,b>" is too short and the file's tga is used. A layer name with its own dot,
// like Paint.v2, gets no extension added. Path separators, colons, wildcards and line breaks
// become underscores, in the extension too, so a name can't lead into another folder.
TEST(LayerTextureFileName, ExtensionsAndSafeNames)
{
    const struct
    {
        const char *m_pMaterial, *m_pLayer, *m_pPool, *m_pFile;
        int m_iFormat;
        const char *m_pExpected;
    } aCases[] = {
        {"Mat", "Paint", "diffuse.png", "", 0, "Mat_Paint.png"},
        {"Mat", "Paint", "<a,b,c,d,jpg>", "", 0, "Mat_Paint.jpg"},
        {"Mat", "Paint", "<a,b>", "/x/paint.<UDIM>.tga", 0, "Mat_Paint.tga"},
        {"Mat", "Paint", "plain", "/x/paint<1001>", 0, "Mat_Paint.tif"},
        {"Mat", "Paint", "plain", "", 3, "Mat_Paint.exr"},
        {"Mat", "Paint", "layer.ptex", "", 0, "Mat_Paint.tif"},
        {"Mat", "Paint.v2", "diffuse.png", "", 0, "Mat_Paint.v2"},
        {"../../etc", "a/b\\c", "x.png", "", 0, "____etc_a_b_c.png"},
        {"M:at", "L\n*?", "x.p/ng", "", 0, "M_at_L___.p_ng"},
    };
    for (const auto &c : aCases)
    {
        EXPECT_EQ(GUI::LayerTextureFileName(QString::fromUtf8(c.m_pMaterial), QString::fromUtf8(c.m_pLayer),
                                            QString::fromUtf8(c.m_pPool), QString::fromUtf8(c.m_pFile), c.m_iFormat),
                  QString::fromUtf8(c.m_pExpected));
    }
}

TEST_F(TextureTileFunctions, SaveTexturesSavesEveryLayerWithTilesUnderItsMaterialName)
{
    m_cMaterial.SetName(QStringLiteral("Skin"));
    QStringList aSaves;
    TestChannel cChannel;
    TestTile cTile, cEmpty;
    cEmpty.m_iSize = 0;
    TestLayer cBase(QStringLiteral("Base"), &cChannel, &aSaves);
    TestLayer cChild(QStringLiteral("Freckles.tga"), &cChannel, &aSaves);
    TestLayer cBlank(QStringLiteral("Blank"), &cChannel, &aSaves);
    cBase.m_pTile = &cTile;
    cBase.m_sPoolName = QStringLiteral("base.png");
    cBase.m_pChild = &cChild;
    cChild.m_pTile = &cTile;
    cBlank.m_pTile = &cEmpty;
    // The child layer isn't in the channel's list and can be reached only through the base layer's
    // Children(), so its save shows that nested layers are visited. The blank layer is listed, but
    // its tile has size 0 and it must be skipped.
    cChannel.m_aLayers = {&cBase, &cBlank};
    m_cMaterial.m_aTextures = {&cChannel};

    Run("Save textures"); // a scene never saved: nothing
    EXPECT_TRUE(aSaves.isEmpty());

    // The window's file name is made to differ from the scene set below, which is what makes the
    // last field of each recorded save 1.
    m_cRoutes.m_sFile = QDir(m_cFolder.path()).filePath(QStringLiteral("other.kvx"));
    const QString sScene = QDir(m_cFolder.path()).filePath(QStringLiteral("skin.kvx"));
    detail::SetProjectFilesDirectory(sScene);
    // Saving runs on the press; a release must not write anything, even now that the scene has a
    // folder.
    Run("Save textures", FunctionEvent::Release);
    EXPECT_TRUE(aSaves.isEmpty());
    Run("Save textures", FunctionEvent::Press);
    // The scene's own name differs from the window's, which the pools are told.
    EXPECT_EQ(aSaves, QStringList({"Skin_Base.png||null|1", "Skin_Freckles.tga||null|1"}));
    EXPECT_TRUE(QFileInfo(detail::ProjectFilesFolderOf(sScene)).isDir());
    // The project directory is global and has to be cleared, or later tests would start with a
    // scene that seems to have been saved.
    detail::SetProjectFilesDirectory(QString());
}

TEST_F(TextureTileFunctions, BlendModeCyclesTheActivePaintLayerAndRecordsIt)
{
    QStringList aSaves;
    TestChannel cChannel;
    TestLayer cBase(QStringLiteral("Base"), &cChannel, &aSaves);
    TestLayer cLayer(QStringLiteral("Paint"), &cChannel, &aSaves);
    cChannel.m_aLayers = {&cBase, &cLayer};
    m_cMaterial.m_aTextures = {&cChannel};
    // An active geometry alone isn't enough: the next run must leave the base layer's mode at 0
    // because no paint layer has been made active yet.
    m_pInterface->SetActiveGeometry(m_pGeometry);
    Run("Toggle Blend Mode"); // no active paint layer: nothing
    EXPECT_EQ(cBase.m_iBlend, 0);
    m_pInterface->SetActivePaintLayer(&cLayer);
    // Starting at 1 of the mixer's three modes lets two steps cover both a plain increment to 2
    // and the wrap back to 0.
    cLayer.m_iBlend = 1;
    QString sScript;
    QTextStream cScript(&sScript);
    detail::SetScriptStream(&cScript);
    detail::SetCommandRecording(true);
    for (const int iExpected : {2, 0})
    {
        Run("Toggle Blend Mode", FunctionEvent::Press);
        EXPECT_EQ(cLayer.m_iBlend, iExpected);
        EXPECT_EQ(LastHUD(), QStringLiteral("Blendmode = Mode %1").arg(iExpected));
    }
    // Recording and the script stream are global. Both are switched off before the local stream
    // and its string go out of scope, so no later command writes to them.
    detail::SetCommandRecording(false);
    detail::SetScriptStream(nullptr);
    // The mode's name is quoted as one argument.
    EXPECT_EQ(sScript, QStringLiteral("paintlayersetblendmode \"mode\\\"2\"\npaintlayersetblendmode \"mode\\\"0\"\n"));
    EXPECT_TRUE(cLayer.m_bDirty);
    EXPECT_TRUE(m_cWidgets.m_aCalls.contains(QStringLiteral("refresh 1")));
    // The channel is a local of this test while the material belongs to the fixture and lives
    // longer, so the pointer is dropped here.
    m_cMaterial.m_aTextures.clear();
}

} // namespace
} // namespace kalvex::test
