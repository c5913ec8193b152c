// The transfer helpers without drawing: layer counts, tile names, face measures, the transfer
// folder, layer file formats and new layers from a description.
#include "TransferFixture.h"

#include "Preferences.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A pool that only names its file.
class NamedPool : public TexturePool
{
public:
    explicit NamedPool(const QString &sFile) : m_sFile(sFile) {}
    const QString &FileName() const override { return m_sFile; }
    QString m_sFile;
};

/// Preferences whose temporary folder is the given one, for as long as the object lives.
struct TemporaryFolderPreference
{
    // The preferences are asked for again after the check, so a newly made Preferences object has
    // to have become the kernel's own by then. The old folder is read before the new one is
    // written, because the destructor has nothing else to restore from.
    explicit TemporaryFolderPreference(const QString &sFolder)
    {
        if (!Kernel()->Preferences())
            m_pOwn = std::make_unique<Preferences>();
        m_sPrevious = Kernel()->Preferences()->temppath.Value();
        Kernel()->Preferences()->temppath.SetValue(sFolder, Attribute::tfSilent);
    }
    // The destructor's body runs before the members are destroyed, so a Preferences object held in
    // m_pOwn is still alive while the old folder is put back.
    ~TemporaryFolderPreference() { Kernel()->Preferences()->temppath.SetValue(m_sPrevious, Attribute::tfSilent); }
    // Stays null when the kernel already had preferences; those are then borrowed and outlive this
    // object.
    std::unique_ptr<Preferences> m_pOwn;
    QString m_sPrevious;
};

} // namespace

// Each added layer adds two to the count and each mask one, while the bottom layer that every
// channel starts with adds nothing. Two layers and a mask give 2 + 2 + 1 = 5, and a layer in the
// second channel makes it 7, so the sum runs over all channels of the material.
TEST(TransferHelpers, LayerCountCountsLayersTwiceAndTheirMasks)
{
    ServiceFixture cServices;
    PaintMaterial cMaterial;
    TextureChannel *pColour = cMaterial.AddChannel(QStringLiteral("Color"));
    TextureChannel *pBump = cMaterial.AddChannel(QStringLiteral("Bump"));
    EXPECT_EQ(LayerCount(&cMaterial.m_cMaterial), 0u) << "bottom layers only";
    EXPECT_EQ(LayerCount(nullptr), 0u);
    PaintMaterial::AddLayer(pColour, QStringLiteral("One"));
    TextureSet *pTwo = PaintMaterial::AddLayer(pColour, QStringLiteral("Two"));
    PaintMaterial::AddMask(pColour, pTwo, QStringLiteral("Mask"));
    EXPECT_EQ(LayerCount(&cMaterial.m_cMaterial), 5u);
    PaintMaterial::AddLayer(pBump, QStringLiteral("Three"));
    EXPECT_EQ(LayerCount(&cMaterial.m_cMaterial), 7u);
}

TEST(TransferHelpers, TilesAreNamedFromOneAndListedOncePerCentroid)
{
    EXPECT_EQ(UVTileName(0, 1), QStringLiteral("u1_v2"));
    // Quads centred in (0, 1), twice, and in (1, 0); a triangle whose corner average lies
    // just inside (0, 0).
    auto pQuads = LayoutLevel({Square(0.2f, 1.4f, 0.2f, 0), Square(0.7f, 1.1f, 0.2f, 2), Square(1.0f, 0.0f, 1.0f, 1)});
    // The centres are (0.3, 1.5), (0.8, 1.2) and (1.5, 0.5). Rounded down, the first two fall in
    // cell (0, 1) and the third in (1, 0), so three faces give two tiles.
    const QVector<AxisAlignedBoundingBox> aTiles = UsedUVTiles(*pQuads);
    ASSERT_EQ(aTiles.size(), 2);
    QStringList aNames;
    for (const AxisAlignedBoundingBox &cArea : aTiles)
    {
        EXPECT_EQ(cArea.high.x - cArea.low.x, 1.0f);
        EXPECT_EQ(cArea.high.y - cArea.low.y, 1.0f);
        EXPECT_EQ(cArea.low.z, 0.0f);
        // The low corner of an area is the cell's index counted from zero, whereas the name counts
        // from one: (1, 0) becomes u2_v1.
        aNames << UVTileName(int(cArea.low.x), int(cArea.low.y));
    }
    // Sorting keeps the test independent of the order in which the tiles are listed.
    aNames.sort();
    EXPECT_EQ(aNames.join(QLatin1Char(' ')), QStringLiteral("u1_v2 u2_v1"));
    // The corners reach up to v = 2, but their average is (1/3, 2/3), so the face counts for cell
    // (0, 0) alone and not for the cell above it.
    auto pTriangle = LayoutLevel({{{{0.0f, 0.0f}}, {{1.0f, 0.0f}}, {{0.0f, 2.0f}}}});
    const QVector<AxisAlignedBoundingBox> aTriangleTiles = UsedUVTiles(*pTriangle);
    ASSERT_EQ(aTriangleTiles.size(), 1);
    EXPECT_EQ(aTriangleTiles[0].low.y, 0.0f) << "the centroid's v is 0.66666669";

    // Start corners are the smallest corner (later corners win ties); the lengths those of
    // the edges from corner 0 to 1 and 0 to 3.
    std::vector<int> aStart;
    std::vector<float> aFirst, aSecond;
    // The second square is rotated so that its lower-left corner is corner 3. In the third face
    // corners 0 and 3 coincide at (0, 0), and the tie goes to 3. The lengths are still taken from
    // corner 0, not from the start corner, which gives 0.5 to corner 1 and 0 to corner 3.
    auto pMeasured = LayoutLevel({Square(0.0f, 0.0f, 0.25f, 0), Square(0.5f, 0.5f, 0.25f, 3),
                                  FaceUVs{{{0.0f, 0.0f}}, {{0.5f, 0.0f}}, {{0.5f, 0.25f}}, {{0.0f, 0.0f}}}});
    MeasureQuadFaces(*pMeasured, aStart, aFirst, aSecond);
    EXPECT_EQ(aStart, std::vector<int>({0, 3, 3}));
    EXPECT_FLOAT_EQ(aFirst[0], 0.25f);
    EXPECT_FLOAT_EQ(aSecond[0], 0.25f);
    EXPECT_FLOAT_EQ(aFirst[2], 0.5f);
    EXPECT_FLOAT_EQ(aSecond[2], 0.0f);
}

TEST(TransferHelpers, LayerFileExtension)
{
    // A plain name gives the lower-cased text after its last dot, so skin.layer.PNG gives png, and
    // a name without a dot gives nothing. A description in angle brackets gives its fifth field,
    // also lower-cased. The two short descriptions differ: two fields give an empty string, a
    // single one gives png.
    const struct
    {
        const char *file;
        const char *extension;
    } aCases[] = {{"wall.TIF", "tif"},
                  {"wall", ""},
                  {"/paint/skin.layer.PNG", "png"},
                  {"<2048,black,transparent,8,ptex>", "ptex"},
                  {"<2048,black,transparent, 8,PTX>", "ptx"},
                  {"<2048,black>", ""},
                  {"<x>", "png"}};
    for (const auto &c : aCases)
    {
        NamedPool cPool(QString::fromUtf8(c.file));
        EXPECT_EQ(LayerFileExtension(&cPool), QString::fromUtf8(c.extension)) << c.file;
    }
}

TEST(TransferHelpers, TransferFolderIsMadeInTheTemporaryFolderAndEmptiedOfOneRunsFiles)
{
    ServiceFixture cServices;
    QTemporaryDir cTemporary;
    {
        // The inner scope restores the previous folder before the second preference object below
        // saves and replaces it.
        TemporaryFolderPreference cPreference(cTemporary.path());
        const QString sFolder = TransferFolder();
        EXPECT_EQ(sFolder, cTemporary.path() + QStringLiteral("/PLTransfer/"));
        EXPECT_TRUE(QFileInfo(sFolder).isDir());
        // Each file is closed when cFile leaves the loop body, so none is open when the files are
        // removed. The last two names are near misses that must survive: one has a longer prefix,
        // the other differs in case.
        for (const char *pName : {"MLT_a.png", "MLT_b_u1_v1.tif", "MLTX_a.png", "mlt_c.png"})
        {
            QFile cFile(sFolder + QString::fromUtf8(pName));
            ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        }
        RemoveTransferFiles(QStringLiteral("MLT"));
        QStringList aLeft = QDir(sFolder).entryList(QDir::Files);
        aLeft.sort();
        EXPECT_EQ(aLeft.join(QLatin1Char(' ')), QStringLiteral("MLTX_a.png mlt_c.png"));
    }
    // A folder that cannot be made: the temporary folder itself.
    QFile cBlocker(cTemporary.filePath(QStringLiteral("file")));
    // A plain file now stands where the parent folder would have to be, so no folder can be
    // created beneath it and TransferFolder falls back to the preference's own path.
    ASSERT_TRUE(cBlocker.open(QIODevice::WriteOnly));
    cBlocker.close();
    TemporaryFolderPreference cBlocked(cBlocker.fileName() + QStringLiteral("/"));
    EXPECT_EQ(TransferFolder(), cBlocker.fileName() + QStringLiteral("/"));
}

TEST(TransferHelpers, LayerFromFileTakesItsSettingsAndBecomesActive)
{
    ServiceFixture cServices;
    PaintMaterial cMaterial;
    TextureChannel *pChannel = cMaterial.AddChannel(QStringLiteral("Color"));
    // Both values are set to the opposite of what is expected later, so the checks on them can
    // pass only if creating the layer changes them.
    pChannel->SetRenderMode(0);
    pChannel->SetNeedsRemix(false);
    Layer *pLayer = CreateLayerFromFile(pChannel, QStringLiteral("<32,black,transparent,8,png>"), QStringLiteral("Dirt"),
                                        0.25f, false, 3);
    auto *pSet = dynamic_cast<TextureSet *>(pLayer);
    ASSERT_NE(pSet, nullptr);
    EXPECT_FLOAT_EQ(pSet->Transparency(), 0.25f);
    EXPECT_FALSE(pSet->Visible());
    EXPECT_EQ(pSet->FileName(), QStringLiteral("<32,black,transparent,8,png>"));
    EXPECT_EQ(pSet->Node::Name(), QStringLiteral("Dirt"));
    EXPECT_EQ(pSet->BlendMode(), 3);
    EXPECT_EQ(pChannel->ActiveLayer(), pLayer);
    EXPECT_TRUE(pChannel->NeedsRemix());
    EXPECT_EQ(pChannel->RenderMode(), 1u);
    // The channel's bottom layer plus the new one.
    EXPECT_EQ(pChannel->LayerCount(), 2u);
    EXPECT_EQ(CreateLayerFromFile(nullptr, QString(), QString(), 1.0f, true, 0), nullptr);
}
