// The texture pool: tiles found by UV box through the grid and the tile list, made on demand
// and filled from a texture description; residency, memory, names, dropping, the pixel copy of
// another pool and the scene record by stream version.
#include "support/gl/GLCompare.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"

#include "texture/KalvexTexturePool.h"

#include "Kernel.h"
#include "Texture.h"
#include "objectmodel/XStream.h"
#include "render/CameraTestSupport.h"

#include "support/LogCapture.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

// Flat in z: only u and v matter when a tile is looked up.
AxisAlignedBoundingBox Box(float fU0, float fV0, float fU1, float fV1)
{
    return AxisAlignedBoundingBox(Vector(fU0, fV0, 0.0f), Vector(fU1, fV1, 0.0f));
}

// The area a pool reports for a tile: one unit in u and v from the given corner, and also one unit
// deep in z, unlike the flat boxes used for lookups.
AxisAlignedBoundingBox Square(float fU, float fV)
{
    return AxisAlignedBoundingBox(Vector(fU, fV, 0.0f), Vector(fU + 1.0f, fV + 1.0f, 1.0f));
}

// A pool whose tiles are generated grey squares of 64 texels, kept in memory.
struct SpecPool
{
    // The name in angle brackets describes a picture to generate, so the tiles need no file on
    // disk.
    SpecPool() { m_cPool.SetFileName(QStringLiteral("<64,gray,opaque,8>")); }
    // Takes the corner of a unit square and asks with a small box well inside it, so rounding
    // cannot reach a neighbour: Add(2, 0) asks for u from 2.5 to 2.6, which gives the tile at u =
    // 2 and a U count of 3. The false asks for no residency, so the tile stays in memory.
    Texture *Add(float fU, float fV) { return m_cPool.Tile(Box(fU + 0.5f, fV + 0.5f, fU + 0.6f, fV + 0.6f), false); }
    KalvexTexturePool m_cPool;
};

} // namespace

TEST(KalvexTexturePool, TilesAreFoundByTheUnitSquareOfTheBoxMinimum)
{
    SpecPool cDescription;
    KalvexTexturePool &cPool = cDescription.m_cPool;
    EXPECT_EQ(cPool.Location(), 0u);
    EXPECT_EQ(cPool.GPUMemoryUsageInBytes(), 0);
    struct Case
    {
        const char *m_pWhat;
        AxisAlignedBoundingBox m_cBox;
        int m_iTile; ///< -1: no tile
        float m_fU;
        unsigned m_iUCount;
    };
    // The rows run in order on one pool, so tiles and U count carry over from row to row. The
    // square comes from rounding the box minimum down, -0.5 to -1 and -3.5 to -4, and the U count
    // from rounding the maximum up, 2.6 to 3; it grows but does not shrink.
    const Case aCases[] = {
        {"a new tile", Box(0.25f, 0.5f, 0.75f, 0.9f), 0, 0.0f, 1},
        {"the same square", Box(0.1f, 0.1f, 0.2f, 0.2f), 0, 0.0f, 1},
        {"left of u = 0", Box(-0.5f, 0.2f, -0.1f, 0.3f), 1, -1.0f, 1},
        {"raises the U count", Box(2.3f, 0.1f, 2.6f, 0.2f), 2, 2.0f, 3},
        {"an empty box", Box(0.6f, 0.1f, 0.5f, 0.2f), -1, 0.0f, 3},
        // The ceiling of -1.5 is no count: the U count stays.
        {"far left", Box(-3.5f, 0.1f, -1.5f, 0.2f), 3, -4.0f, 3},
    };
    unsigned iTiles = 0;
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        Texture *pTile = cPool.Tile(c.m_cBox, false);
        EXPECT_EQ(cPool.UCount(), c.m_iUCount);
        if (c.m_iTile < 0)
        {
            EXPECT_EQ(pTile, nullptr);
            EXPECT_EQ(cPool.TileCount(), iTiles);
            continue;
        }
        // The expected count follows the highest index seen: a row that finds an old tile leaves
        // it alone, while a new tile raises it by one. It ends at 4.
        iTiles = std::max(iTiles, unsigned(c.m_iTile) + 1);
        EXPECT_EQ(cPool.TileCount(), iTiles);
        EXPECT_EQ(pTile, cPool.Tile(unsigned(c.m_iTile)));
        EXPECT_EQ(cPool.TileArea(unsigned(c.m_iTile)), Square(c.m_fU, 0.0f));
        ASSERT_NE(pTile, nullptr);
        // Loaded from the description into memory, and live again for later use.
        EXPECT_EQ(pTile->Location(), 2u);
        EXPECT_EQ(pTile->Width(), 64u);
        EXPECT_TRUE(pTile->IsLive());
    }
    EXPECT_EQ(cPool.Location(), 2u);
    EXPECT_TRUE(cPool.IsDirty());

    // An index at or beyond the count answers nothing and says so.
    test::LogCapture cLog;
    // The first index beyond the end is the count itself, the next call goes further; each is
    // expected to log one message, hence the 2 below.
    EXPECT_EQ(cPool.Tile(iTiles), nullptr);
    EXPECT_TRUE(cPool.TileArea(iTiles + 5).IsEmpty());
    EXPECT_EQ(cLog.Text().count(QStringLiteral("not below the tile count")), 2) << cLog.Text().toStdString();
}

TEST(KalvexTexturePool, MemoryNamesAndDroppedTilesComingBack)
{
    SpecPool cDescription;
    KalvexTexturePool &cPool = cDescription.m_cPool;
    cDescription.Add(0, 0);
    cDescription.Add(1, 0);
    Texture *pLarge = cDescription.Add(0, 1);
    // This test asks for no GL view, so the tile is taken off live before it is made anew at the
    // larger size.
    pLarge->SetLive(false);
    pLarge->Create(128, 128, 4, Image::e8integer);
    // The pool counts all its tiles at the size of the large one and not their true sum: at four
    // bytes a texel that is 3 * 65536 = 196608, where adding up 64, 64 and 128 would give 98304.
    EXPECT_EQ(cPool.GPUMemoryUsageInBytes(), 3 * pLarge->GPUMemoryUsageInBytes());

    // The tiles are cleaned first, so that the dirty flags checked below can only come from
    // SetName.
    for (unsigned i = 0; i < cPool.TileCount(); ++i)
        cPool.Tile(i)->SetDirty(false);
    cPool.SetName(QStringLiteral("Paint"));
    EXPECT_EQ(cPool.Name(), QStringLiteral("Paint"));
    for (unsigned i = 0; i < cPool.TileCount(); ++i)
        EXPECT_TRUE(cPool.Tile(i)->IsDirty()) << "tile " << i;

    cPool.DropTiles();
    EXPECT_EQ(cPool.TileCount(), 0u);
    // The grid has to be emptied along with the list; an index left in it would point at a tile
    // that is gone.
    EXPECT_EQ(cPool.getTextureTileArray()->getTileStateIndex(0.5f, 0.5f), -1);
    // The square had index 1 before and now starts the list again. The tile still comes out 64
    // wide although the pool was renamed, so SetName leaves the description that fills tiles
    // untouched.
    Texture *pBack = cDescription.Add(1, 0);
    ASSERT_NE(pBack, nullptr);
    EXPECT_EQ(cPool.TileCount(), 1u);
    EXPECT_EQ(pBack->Width(), 64u) << "filled from the pool's name again";
}

TEST(KalvexTexturePool, ResidentTilesAndThePixelCopyOfAnotherPool)
{
    KALVEX_REQUIRE_GL_VIEW();
    KalvexTexturePool cSource;
    cSource.SetFileName(QStringLiteral("<64,(0.2;0.4;0.6),opaque,8>"));
    // Asked for without residency: in memory, live afterwards; asked again with it: uploaded.
    Texture *pFirst = cSource.Tile(Box(0.5f, 0.5f, 0.6f, 0.6f), false);
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(pFirst->Location(), 2u);
    EXPECT_EQ(cSource.Tile(Box(0.5f, 0.5f, 0.6f, 0.6f), true), pFirst);
    EXPECT_EQ(pFirst->Location(), 1u);
    Texture *pSecond = cSource.Tile(Box(1.5f, 0.5f, 1.6f, 0.6f), true);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->Location(), 1u);
    EXPECT_EQ(cSource.Location(), 1u);

    KalvexTexturePool cCopy;
    // Both sides are cast to the base so that the assignment of TexturePool runs, not the one of
    // the derived class.
    static_cast<TexturePool &>(cCopy) = static_cast<TexturePool &>(cSource);
    ASSERT_EQ(cCopy.TileCount(), 2u);
    EXPECT_EQ(cCopy.FileName(), cSource.FileName());
    // The source was never given a name of its own, and Name then answers with the file name.
    EXPECT_EQ(cCopy.Name(), cSource.FileName());
    EXPECT_EQ(cCopy.getTextureTileArray()->getTileStateIndex(1.5f, 0.5f), -1) << "the grid starts empty";
    for (unsigned i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(testing::Message() << "tile " << i);
        EXPECT_EQ(cCopy.TileArea(i), cSource.TileArea(i));
        Texture *pCopied = cCopy.Tile(i);
        ASSERT_NE(pCopied, nullptr);
        // The copy must own different textures with equal texels; sharing them would let a change
        // in one pool show in the other.
        EXPECT_NE(pCopied, cSource.Tile(i));
        EXPECT_TRUE(test::PixelsMatch(test::TexImage<uint8_t>(pCopied->OpenGLName(), GL_RGBA),
                                      test::TexImage<uint8_t>(cSource.Tile(i)->OpenGLName(), GL_RGBA)));
    }
    // The grid of the copy is still empty here, so this lookup has to go through the tile list.
    // The box differs from the one the source was asked with but lies in the same square, u from 1
    // to 2, and the unchanged count below shows that no third tile was made.
    EXPECT_EQ(cCopy.Tile(Box(1.2f, 0.2f, 1.3f, 0.3f), true), cCopy.Tile(1u)) << "lookups find the copied tiles";
    EXPECT_EQ(cCopy.TileCount(), 2u);
}

// The record by stream version: what each version stores, and that loading reads it back.
TEST(KalvexTexturePool, TheSceneRecordFollowsTheStreamVersion)
{
    SpecPool cDescription;
    KalvexTexturePool &cPool = cDescription.m_cPool;
    cDescription.Add(0, 0);
    cDescription.Add(2, 0); // U count 3
    for (unsigned i = 0; i < cPool.TileCount(); ++i)
        cPool.Tile(i)->SetLive(false); // their records load them into memory again

    QByteArray aNodeAndName;
    {
        // Version 340 is stored once up front to measure the node and the name, since their size
        // is the base for the later versions.
        test::RecordStream cStream(340);
        cPool.Serialize(cStream);
        aNodeAndName = cStream.Bytes();
    }
    struct Case
    {
        int m_iVersion;
        qsizetype m_iBytes;
        unsigned m_iUCount;
        unsigned m_iTiles;
    };
    const qsizetype iBase = aNodeAndName.size();
    // Version 331 stores nothing, 340 the node and name, 355 adds the V and U counts of four bytes
    // each, and 363 adds a four-byte tile count and 25 bytes for each tile, so two tiles make
    // iBase + 62. What a version does not store keeps its default when read: a U count of 1 and no
    // tiles.
    for (const Case &c : {Case{331, 0, 1, 0}, Case{340, iBase, 1, 0}, Case{355, iBase + 8, 3, 0},
                          Case{363, iBase + 8 + 4 + 2 * 25, 3, 2}})
    {
        SCOPED_TRACE(testing::Message() << "version " << c.m_iVersion);
        test::RecordStream cStore(c.m_iVersion);
        cPool.Serialize(cStore);
        EXPECT_EQ(cStore.Bytes().size(), c.m_iBytes);

        test::RecordStream cLoad(c.m_iVersion, cStore.Bytes());
        KalvexTexturePool cRead;
        // Cleared so that the dirty flag checked further down is the work of Serialize.
        cRead.SetDirty(false);
        cRead.Serialize(cLoad);
        // Loading must take exactly the bytes that storing wrote; a field read too little or too
        // much would shift whatever follows the pool in a scene.
        EXPECT_TRUE(cLoad.AtEnd());
        EXPECT_EQ(cRead.FileName(), c.m_iVersion >= 340 ? cPool.FileName() : QString());
        EXPECT_EQ(cRead.UCount(), c.m_iUCount);
        ASSERT_EQ(cRead.TileCount(), c.m_iTiles);
        for (unsigned i = 0; i < c.m_iTiles; ++i)
        {
            EXPECT_EQ(cRead.TileArea(i), cPool.TileArea(i));
            Texture *pTile = cRead.Tile(i);
            ASSERT_NE(pTile, nullptr);
            EXPECT_FALSE(pTile->IsLive());
            EXPECT_EQ(pTile->Width(), 64u) << "filled from the pool's name";
        }
        if (c.m_iTiles)
        {
            EXPECT_TRUE(cRead.IsDirty());
            // Loading fills the tile list only, so the grid knows nothing of the tiles yet, even
            // for a square that has one.
            EXPECT_EQ(cRead.getTextureTileArray()->getTileStateIndex(0.5f, 0.5f), -1);
        }
    }
}

// A stored tile count or name length beyond the bytes left is reported as corrupt before
// anything is made for it.
TEST(KalvexTexturePool, ACorruptRecordAllocatesNothing)
{
    QTemporaryDir cDir;
    const QString sFile = cDir.filePath(QStringLiteral("pool.kvx"));
    // Plain ASCII that can be searched for in the written file; its position is what the offsets
    // of the damaged fields are counted from.
    const QByteArray aMarker("MARKER-NAME");
    {
        KalvexTexturePool cPool;
        cPool.SetFileName(QString::fromLatin1(aMarker));
        XStream cStream;
        cStream.Open(sFile, true);
        cStream.WritePointer(&cPool);
        ASSERT_TRUE(cStream.Close());
    }
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    const QByteArray aGood = cFile.readAll();
    cFile.close();
    const qsizetype iName = aGood.indexOf(aMarker);
    // The name length sits in the four bytes before the name, so there must be room for it ahead
    // of the position found.
    ASSERT_GT(iName, 4);
    struct Case
    {
        const char *m_pWhat;
        qsizetype m_iAt;
    };
    // The name's length before it; V count, U count and the tile count after it.
    for (const Case &c : {Case{"name length", iName - 4}, Case{"tile count", iName + aMarker.size() + 8}})
    {
        SCOPED_TRACE(c.m_pWhat);
        QByteArray aBad = aGood;
        // The largest value that is still positive as a signed 32-bit number, so it cannot be
        // turned away merely for being negative; it has to be measured against the bytes left.
        const uint32_t iHuge = 0x7fffffff;
        // Four bytes are replaced by four, so the file keeps its length and all other fields stay
        // where they were. Each case starts from a new copy of the good bytes, so just one field
        // is wrong at a time.
        aBad.replace(c.m_iAt, 4, reinterpret_cast<const char *>(&iHuge), 4);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cFile.write(aBad);
        cFile.close();
        test::LogCapture cLog;
        XStream cStream;
        cStream.Open(sFile, false);
        std::unique_ptr<Node> pRead(cStream.ReadPointer());
        EXPECT_FALSE(cStream.IsValid());
        // The read may give no node at all; the cast then yields null and the tile count is not
        // looked at. If a pool does come back, it must be without tiles.
        if (auto *pPool = dynamic_cast<KalvexTexturePool *>(pRead.get()))
        {
            EXPECT_EQ(pPool->TileCount(), 0u);
        }
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Corrupt content found"))) << cLog.Text().toStdString();
    }
}
