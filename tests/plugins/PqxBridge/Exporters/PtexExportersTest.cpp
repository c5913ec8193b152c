// The per-face material and texture channel exporters: how the per-face paint-layer writer is
// found, the ".ptx" files it is asked to write for paint layers and flattened pools, the
// temporary material a flattened pool is written from, textures kept per mesh, and the errors
// of a missing or failing writer.
#include "ChannelExportFixture.h"

#include "PqxBridge/Exporters/MeshExporter.h"
#include "PqxBridge/Exporters/PtexMaterialExporter.h"
#include "PqxBridge/Exporters/PtexTextureChannelExporter.h"

#include "ClassDesc.h"
#include "Error.h"
#include "FileExtension.h"
#include "Geometry.h"
#include "LayerContainer.h"
#include "PaintLayerExporter.h"
#include "StandardMaterial/KVStandardMaterial.h"
#include "foundation/XTransformation.h"
#include "gui/CurrentScene.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ClassRegistryScope.h"
#include "support/TestLevels.h"
#include "support/TestMeshes.h"

#include "fileio/KPqxImporter.h"
#include "fileio/KPqxIOSettings.h"
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMaterials.h"
#include "geometry/KPqxMesh.h"
#include "geometry/KPqxTextures.h"
#include "scene/KPqxNode.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kalvex::test::pqxptex {

namespace {

/// A tile whose content is its width: copying it out makes an image of that width, copying
/// into it takes the image's width.
class PtexWidthTile : public kalvex::Texture
{
public:
    // The width doubles as the tile's content and its identity in the checks; a tile nobody has
    // copied into keeps the default 0. The format is only what `Format` reports and changes
    // nothing about the copies.
    explicit PtexWidthTile(unsigned iWidth = 0, enum Image::Format eFormat = Image::e8integer)
        : m_iWidth(iWidth), m_eFormat(eFormat)
    {
    }
    // The image gets the tile's width, height 1 and four 8-bit channels whatever `m_eFormat` says,
    // and the other arguments are ignored. A tile of width 3 copied through an image into another
    // tile therefore leaves that one with width 3.
    void CopyTo(Image *pTarget, bool, const ImgTile *, PixelDescriptor::MemoryChannelOrder) override
    {
        pTarget->Create(m_iWidth, 1, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    }
    // Only the width is taken over, so a copied tile can be recognised without comparing pixels.
    void CopyFrom(Image *pSource) override { m_iWidth = pSource->Width(); }
    unsigned Width() const override { return m_iWidth; }
    unsigned Height() const override { return 1; }
    enum Image::Format Format() override { return m_eFormat; }
    void SetLocation(unsigned) override {}

    unsigned m_iWidth;
    enum Image::Format m_eFormat;
};

/// Tiles by the lower left corner of their area, in the order they were asked for.
class PtexWidthTiles
{
public:
    // Compares the whole box, not just a corner, and makes a tile of width 0 the first time an
    // area is asked for. The returned pointer stays valid while the vector grows, because each
    // tile is held by its own unique_ptr.
    kalvex::Texture *At(const AxisAlignedBoundingBox &cArea)
    {
        for (auto &[cKnown, pTile] : m_aTiles)
            if (cKnown == cArea)
                return pTile.get();
        m_aTiles.emplace_back(cArea, std::make_unique<PtexWidthTile>());
        return m_aTiles.back().second.get();
    }
    // The order is part of the contract: `Tile(i)` and `TileArea(i)` of the pool index the same
    // entry, and the tests compare recorded tiles in this order.
    std::vector<std::pair<AxisAlignedBoundingBox, std::unique_ptr<PtexWidthTile>>> m_aTiles;
};

/// A flattened pool (no layer) of width tiles.
class PtexFlatPool : public TexturePool
{
public:
    QString Name() override { return Node::Name(); }
    void SetName(const QString &sName) override { Node::SetName(sName); }
    unsigned TileCount() const override { return unsigned(m_cTiles.m_aTiles.size()); }
    using TexturePool::Tile;
    // The flag is ignored: asking for an area makes its tile even when false is passed, which is
    // how the tests add tiles to a pool.
    kalvex::Texture *Tile(const AxisAlignedBoundingBox &cArea, bool) override { return m_cTiles.At(cArea); }
    // Unlike the lookup by area, the lookup by index makes nothing and gives null past the end.
    kalvex::Texture *Tile(unsigned i) override
    {
        return i < m_cTiles.m_aTiles.size() ? m_cTiles.m_aTiles[i].second.get() : nullptr;
    }
    AxisAlignedBoundingBox TileArea(unsigned i) override
    {
        return i < m_cTiles.m_aTiles.size() ? m_cTiles.m_aTiles[i].first : AxisAlignedBoundingBox();
    }

    PtexWidthTiles m_cTiles;
};

/// A paint layer of width tiles, made by the test channel.
class PtexWidthLayer : public Layer, public PtexFlatPool
{
public:
    // Reports the class of a plain texture pool, since no class description is registered for this
    // test type.
    const ClassDesc *RuntimeClass() const override { return TexturePool::StaticClass(); }
    QString Name() override { return Node::Name(); }
    void SetName(const QString &sName) override { Node::SetName(sName); }
};

/// A paint channel whose new layers are width layers it keeps.
class PtexWidthChannel : public TexturePool, public LayerContainer
{
public:
    const ClassDesc *RuntimeClass() const override { return TexturePool::StaticClass(); }
    QString Name() override { return Node::Name(); }
    void SetName(const QString &sName) override { Node::SetName(sName); }
    // The channel keeps ownership, so the returned layer lives as long as the channel. The layer
    // has no name given here; the caller sets one if it needs it.
    kalvex::Layer *CreateLayer() override
    {
        m_aLayers.push_back(std::make_unique<PtexWidthLayer>());
        return m_aLayers.back().get();
    }
    std::vector<std::unique_ptr<PtexWidthLayer>> m_aLayers;
};

/// The material class of the tests, registered by the fixture under the standard material's
/// name: a fresh one has the width channels "Specular" and "Diffuse" in place of its own; the
/// live ones are counted, the last made is known.
class PtexSkinMaterial : public KVStandardMaterial
{
public:
    // "Diffuse" is deliberately checkable as the second channel: index 0 is "Specular", so a
    // channel has to be found by its name and not by its position.
    PtexSkinMaterial()
    {
        for (const char *pName : {"Specular", "Diffuse"})
        {
            m_aWidthChannels.push_back(std::make_unique<PtexWidthChannel>());
            m_aWidthChannels.back()->SetName(QLatin1String(pName));
            m_aChannels.push_back(m_aWidthChannels.back().get());
        }
        ++s_iLive;
        // Never cleared by the destructor, so after the material is deleted this is good only for
        // comparing addresses, not for following.
        s_pLastMade = this;
    }
    // Deletes the channels that came from the class registry; the width channels go with their
    // unique_ptrs. `m_aChannels` owns nothing and may list channels of either kind.
    ~PtexSkinMaterial() override
    {
        --s_iLive;
        for (TexturePool *pChannel : m_aPaintChannels)
            delete pChannel;
    }
    // Null until the fixture has registered the class, so `s_pClass` has to be set before a
    // material is made and used.
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    // The factory handed to the class description: code that creates a standard material by its
    // class name ends up with this one, which is how the temporary material becomes observable.
    static Node *CreateSkin(unsigned) { return new PtexSkinMaterial(); }
    unsigned TextureCount() const override { return unsigned(m_aChannels.size()); }
    // Together with `TextureCount` this hides the channels of the standard material: callers see
    // only what `m_aChannels` lists, and null past the end.
    TexturePool *Texture(unsigned i) const override { return i < m_aChannels.size() ? m_aChannels[i] : nullptr; }

    /// Replaces the channels by one paint channel of the class "TextureChannel" of that name.
    TextureChannel *UsePaintChannel(const QString &sName)
    {
        // Goes through the registry by name, so the result is null when the class is not
        // registered or its instance is no `TextureChannel`; `SetUp` asserts on that.
        const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("TextureChannel"));
        auto *pChannel = pClass ? dynamic_cast<TextureChannel *>(pClass->CreateInstances(1)) : nullptr;
        if (!pChannel)
            return nullptr;
        pChannel->SetName(sName);
        pChannel->SetMaterial(this);
        // The width channels are no longer listed but stay owned by `m_aWidthChannels`. Only this
        // instance is changed; a skin made later by the factory starts with "Specular" and
        // "Diffuse" width channels again.
        m_aChannels = {pChannel};
        // Remembered apart from `m_aChannels`, so the destructor still deletes the channel if a
        // later call replaces it in the list.
        m_aPaintChannels.push_back(pChannel);
        return pChannel;
    }

    std::vector<TexturePool *> m_aChannels;
    std::vector<std::unique_ptr<PtexWidthChannel>> m_aWidthChannels;
    std::vector<TexturePool *> m_aPaintChannels;
    static inline const ClassDesc *s_pClass = nullptr;
    static inline int s_iLive = 0;
    static inline PtexSkinMaterial *s_pLastMade = nullptr;
};

/// What one `Export` of a test writer was handed, and what the geometry showed meanwhile.
struct PtexWriteCall
{
    int m_iWriter;
    QString m_sPath;
    // The index into the writer's list of extensions, not an image format: with the fixture's list
    // 0 and 2 are 8 bit and 1 is 16 bit.
    int m_iFormat;
    const Mesh *m_pMesh;
    QString m_sLayer;
    // The text of the writer's attribute at the moment of the call, "true" or "false".
    QString m_sUseBaseLevel;
    // The material the geometry had during the call. It has to be recorded then, because the tests
    // expect the geometry to have its own material back afterwards.
    const Material *m_pShown;
    // A copy of areas and widths, taken because a temporary layer may be gone when the test looks
    // at it.
    std::vector<std::pair<AxisAlignedBoundingBox, unsigned>> m_aTileWidths;
};

/// Shared by the test writers: the calls, the live instances and whether `Export` throws.
struct PtexWriterLog
{
    // The log is static because the exporter makes the writers itself, out of the test's reach.
    // Calls, extensions and the throw flag are reset in `SetUp`; the counters are not.
    static inline std::vector<PtexWriteCall> s_aCalls;
    // Goes up in the constructor and down in the destructor of every writer, so 0 after an export
    // means that no writer was leaked.
    static inline int s_iLive = 0;
    // Only ever grows, across tests as well; a test that counts has to set it to 0 first.
    static inline int s_iMade = 0;
    static inline bool s_bThrow = false;
    // Read anew at each `SupportedExtensions` call, so a test can take ".ptx" away from writers
    // that are already registered.
    static inline QList<FileExtension> s_aExtensions;
};

/// A per-face writer numbered by its tag: it lists the shared extensions (writer 2 lists only
/// "png"), has the attribute "Use Base Level" (true when made) and writes a small file.
template <int Tag>
class PtexTestWriter : public PaintLayerExporter
{
public:
    PtexTestWriter()
    {
        ++PtexWriterLog::s_iLive;
        ++PtexWriterLog::s_iMade;
        // Starts as "true" so that a "false" in the call record proves that the exporter switched
        // it off before writing.
        AddAttribute(Attribute::atBool, QStringLiteral("Use Base Level"))->SetFromString(QStringLiteral("true"), 0);
    }
    ~PtexTestWriter() override { --PtexWriterLog::s_iLive; }
    const ClassDesc *RuntimeClass() const override { return s_pClass; }
    static Node *CreateWriter(unsigned) { return new PtexTestWriter<Tag>(); }

    QList<FileExtension> SupportedExtensions() override
    {
        // Writer 2 ignores the shared list, so it never qualifies for ".ptx" and shows that
        // writers of other formats are passed over.
        if (Tag == 2)
            return {FileExtension(QStringLiteral("png"), QStringLiteral("Picture"), Image::e8integer)};
        return PtexWriterLog::s_aExtensions;
    }
    void Export(const QString &sFileName, int iFileType, const Mesh *pMesh, TexturePool *pLayer) override
    {
        // Tolerates a null mesh or a mesh without geometry by recording a null material. The layer
        // is used unchecked and must not be null.
        PtexWriteCall cCall{Tag, sFileName, iFileType, pMesh, pLayer->Name(), AttributeValue(QStringLiteral("Use Base Level")),
                            pMesh && pMesh->Geometry() ? pMesh->Geometry()->Material() : nullptr, {}};
        for (unsigned j = 0; j < pLayer->TileCount(); ++j)
            if (kalvex::Texture *pTile = pLayer->Tile(j))
                cCall.m_aTileWidths.emplace_back(pLayer->TileArea(j), pTile->Width());
        // Recorded before the throw, so a failing call can be examined too.
        PtexWriterLog::s_aCalls.push_back(cCall);
        // Errors are thrown as pointers here, so whoever catches one also has to dispose of it.
        if (PtexWriterLog::s_bThrow)
            throw new Error(QStringLiteral("writer refused"), Error::ecGeneral, "PtexTestWriter::Export", __FILE__,
                            __LINE__);
        // QFile does not create missing folders. The file exists afterwards only if the exporter
        // had made its folder, and a failed open is passed over in silence.
        QFile cFile(sFileName);
        if (cFile.open(QIODevice::WriteOnly))
            cFile.write("ptex test file\n");
    }

    // A static of a class template: each tag has its own, so writers 1, 2 and 3 report different
    // classes.
    static inline const ClassDesc *s_pClass = nullptr;
};

// The box of one tile, one unit long in each direction: `PtexCell(1, 0)` runs from (1, 0, 0) to
// (2, 1, 1). Equal arguments give equal boxes, which the lookup in `PtexWidthTiles` relies on.
AxisAlignedBoundingBox PtexCell(int u, int v)
{
    return AxisAlignedBoundingBox(Vector(float(u), float(v), 0.0f), Vector(float(u) + 1.0f, float(v) + 1.0f, 1.0f));
}

/// An export context over an SDK scene, the geometry "Head" of one quad painted per face with
/// the material "Skin" (of the registered test class) whose "Diffuse" channel holds the layer
/// "Freckles" above its base, and the test writer 1 registered; paint layers are not flattened,
/// and the export goes to "<temp>/out/h.pqx".
class PtexExportFixture : public ChannelExportFixture
{
protected:
    // The order matters: the skin class has to be registered before a skin is made, and the skin
    // has to exist before the geometry that is given it.
    void SetUp() override
    {
        ChannelExportFixture::SetUp();
        // Flattening composites on the graphics card; these tests hand flattened pools in.
        *PqxExportPreferences::s_cFlattenPaintLayers->m_pAttribute = false;
        PtexWriterLog::s_aCalls.clear();
        PtexWriterLog::s_bThrow = false;
        // 8 bit is listed at 0 and again at 2 so that taking the first match and taking the last
        // give different indexes.
        PtexWriterLog::s_aExtensions = {FileExtension(QStringLiteral("ptx"), QStringLiteral("8"), Image::e8integer),
                                        FileExtension(QStringLiteral("ptx"), QStringLiteral("16"), Image::e16integer),
                                        FileExtension(QStringLiteral("ptx"), QStringLiteral("8 again"), Image::e8integer)};
        m_cSkinClass.emplace(KVStandardMaterial::StaticClass(), KVStandardMaterial::StaticClass(),
                             QStringLiteral("KVStandardMaterial"), QStringLiteral("Skin"), &PtexSkinMaterial::CreateSkin,
                             0, 0);
        // The description lives in the fixture's optional, so this pointer holds for the current
        // test only and is set anew in each `SetUp`.
        PtexSkinMaterial::s_pClass = &*m_cSkinClass;
        RegisterWriter<1>(m_cWriterOne);

        m_pSkin = std::make_unique<PtexSkinMaterial>();
        m_pSkin->SetName(QStringLiteral("Skin"));
        m_pDiffuse = m_pSkin->UsePaintChannel(QStringLiteral("Diffuse"));
        ASSERT_NE(m_pDiffuse, nullptr);
        m_pDiffuse->SetRenderMode(1);
        m_pDiffuse->CreateLayer()->SetName(QStringLiteral("Freckles"));
        m_pHead = AddPtexGeometry(QStringLiteral("Head"));
        // The folder "out" is not made here. Texture files are expected in "h.pqx-files" beside
        // this path, see `FilesFolder`.
        m_pContext->m_sExportPath = m_cTemp.path() + QStringLiteral("/out/h.pqx");
        // Drops what the setup logged, so the tests see only messages of the export itself.
        m_cLog.Clear();
    }
    // The context goes first, while the meshes and the material it worked on are still there. The
    // geometries then let go of the material, because `m_pSkin` is destroyed after this method and
    // they must not keep a pointer to it.
    void TearDown() override
    {
        m_pContext.reset();
        for (XGeometry *pGeometry : m_aGeometries)
            pGeometry->SetMaterial(nullptr);
        ChannelExportFixture::TearDown();
    }

    // Registers a writer class named after its tag, such as "PtexTestWriter3". The description is
    // kept in the caller's optional, and the order of the calls is the order of registration that
    // the search for a writer depends on.
    template <int Tag>
    void RegisterWriter(std::optional<ClassDesc> &cDesc)
    {
        cDesc.emplace(PaintLayerExporter::StaticClass(), PaintLayerExporter::StaticClass(),
                      QStringLiteral("PtexTestWriter%1").arg(Tag), QStringLiteral("Writer"),
                      &PtexTestWriter<Tag>::CreateWriter, 0, 0);
        PtexTestWriter<Tag>::s_pClass = &*cDesc;
    }

    /// A geometry of one quad with the material "Skin", painted per face.
    XSubdivisionLevel *AddPtexGeometry(const QString &sName)
    {
        auto *pPlacement = new XTransformation();
        m_cApplicationScene.AddChild(pPlacement);
        auto *pGeometry = new XGeometry();
        pPlacement->AddChild(pGeometry);
        pGeometry->SetName(sName);
        // `release` passes the level on to the geometry, which is why the fixture keeps and
        // returns only a plain pointer.
        XSubdivisionLevel *pLevel = MakeLevel(Grid(1, 1)).release();
        pGeometry->AddLevel(pLevel, false);
        pLevel->FaceState(0) |= Topology::stateSelected;
        pLevel->SetPtexcanvasStatus(2);
        pGeometry->SetMaterial(m_pSkin.get());
        // Kept so that `TearDown` can detach the material from each geometry made here.
        m_aGeometries.push_back(pGeometry);
        return pLevel;
    }

    /// The Skin material's "Diffuse" exporter, current on the mesh, whose material is exported
    /// with it; what was written on the way is forgotten.
    PtexTextureChannelExporter *DiffuseExporter(const Mesh *pMesh)
    {
        PtexMaterialExporter *pMaterialExporter = m_pContext->PtexMaterialExporterFor(m_pSkin.get());
        MaterialPlacement cPlacement;
        cPlacement.m_pMesh = pMesh;
        // Exporting the material first is what brings the channel exporter into being and makes
        // this mesh its current one.
        pMaterialExporter->ExportMaterial(m_pSkin.get(), m_pContext.get(), cPlacement, nullptr);
        // That export has already written the paint layers; with the record emptied the tests can
        // expect exactly one call for the pool they hand in.
        PtexWriterLog::s_aCalls.clear();
        // Null when the material exporter has no per-face exporter for the channel; callers assert
        // on it.
        return dynamic_cast<PtexTextureChannelExporter *>(pMaterialExporter->ChannelExporter(m_pDiffuse, m_pContext.get()));
    }

    /// A flattened pool "Flattened_Diffuse" with tiles of widths 3 and 5 at the tiles (0, 0) and (1, 0).
    std::unique_ptr<PtexFlatPool> FlattenedDiffuse()
    {
        auto pPool = std::make_unique<PtexFlatPool>();
        pPool->SetName(QStringLiteral("Flattened_Diffuse"));
        // Asking for the area makes the tile, and its width is then set directly. Two different
        // widths other than 0 let a swapped or uncopied tile show up.
        static_cast<PtexWidthTile *>(pPool->Tile(PtexCell(0, 0), false))->m_iWidth = 3;
        static_cast<PtexWidthTile *>(pPool->Tile(PtexCell(1, 0), false))->m_iWidth = 5;
        return pPool;
    }

    /// The placement's SDK material, expected to be named "<geometry>_Skin" with its diffuse
    /// colour fed by "<geometry>_Skin_Diffuse"; null when it is no Phong.
    pqxsdk_2012_0::KPqxSurfacePhong *ExpectPtexPhong(kalvex::PtexMaterialExporter &cExporter,
                                                     const MaterialPlacement &cPlacement, const char *pGeometry)
    {
        // Any other kind of material, or none, fails the cast and gives null, which the callers
        // assert on.
        auto *pPhong = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfacePhong>(
            cExporter.ExportMaterial(m_pSkin.get(), m_pContext.get(), cPlacement, nullptr));
        if (!pPhong)
            return nullptr;
        EXPECT_EQ(QString::fromUtf8(pPhong->GetName()), QStringLiteral("%1_Skin").arg(QLatin1String(pGeometry)));
        EXPECT_EQ(pPhong->GetDiffuseColor().GetSrcObjectCount(), 1);
        // The expectation above does not stop the method, so the count is tested again before
        // source 0 is read.
        if (pPhong->GetDiffuseColor().GetSrcObjectCount() == 1)
        {
            EXPECT_EQ(QString::fromUtf8(pPhong->GetDiffuseColor().GetSrcObject(0)->GetName()),
                      QStringLiteral("%1_Skin_Diffuse").arg(QLatin1String(pGeometry)));
        }
        return pPhong;
    }

    /// The SDK node of the Head mesh as exported; null when it has none.
    pqxsdk_2012_0::KPqxNode *ExportedHeadNode()
    {
        // Goes through the mesh exporter, so the material is exported on the way as in a real
        // export and not by a direct call.
        auto *pMesh = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxMesh>(
            m_pContext->MeshExporterFor(m_pHead)->Export(m_pHead, m_pContext.get()));
        return pMesh ? pMesh->GetNode() : nullptr;
    }

    // For the fixture's export path this is "<temp>/out/h.pqx-files", made absolute to match the
    // paths the writers and file textures carry.
    QString FilesFolder() const { return QFileInfo(m_cTemp.path() + QStringLiteral("/out/h.pqx-files")).absoluteFilePath(); }

    // Members are destroyed in reverse order: the skin first, then the class descriptions, and
    // this registry scope last. Keep it in front of the descriptions and those in front of the
    // skin.
    ClassRegistryScope m_cRegistry;
    std::optional<ClassDesc> m_cSkinClass, m_cWriterOne, m_cWriterTwo, m_cWriterThree;
    std::unique_ptr<PtexSkinMaterial> m_pSkin;
    // Owned by `m_pSkin`, which deletes it in its destructor.
    TextureChannel *m_pDiffuse = nullptr;
    std::vector<XGeometry *> m_aGeometries;
    XSubdivisionLevel *m_pHead = nullptr;
};

} // namespace

using PtexTextureChannelExporter = PtexExportFixture;

// The alias above makes the fixture a suite named like the tested class. From there on the plain
// name means the fixture, so the test bodies write `kalvex::PtexTextureChannelExporter` for the
// real one.
TEST_F(PtexTextureChannelExporter, TheLastRegisteredWriterListingPtxIsUsedAndEveryProbeIsDeleted)
{
    // Writer 1 stands for the built-in one, registered first; writer 3 for a plug-in loaded later.
    RegisterWriter<2>(m_cWriterTwo);
    RegisterWriter<3>(m_cWriterThree);
    // The counter carries over from earlier tests and from the setup, so it starts at 0 right
    // before the search.
    PtexWriterLog::s_iMade = 0;
    {
        kalvex::PtexTextureChannelExporter cExporter;
        // Writers 1 and 3 list ".ptx" and writer 2 only "png". Getting 3 shows that the later of
        // the two matches wins.
        EXPECT_EQ(cExporter.PtexExporterClass(), &*m_cWriterThree);
    }
    EXPECT_EQ(PtexWriterLog::s_iMade, 3) << "one probe per paint-layer writer class";
    EXPECT_EQ(PtexWriterLog::s_iLive, 0);
}

// The constructor itself throws, so there is never a half-made exporter without a writer class.
TEST_F(PtexTextureChannelExporter, WithoutAPtxWriterMakingItRaisesTheNamedError)
{
    // Writer 1 stays registered but now offers only "png", so the search does find a writer class
    // and has to reject it.
    PtexWriterLog::s_aExtensions = {FileExtension(QStringLiteral("png"), QStringLiteral("p"), Image::e8integer)};
    try
    {
        kalvex::PtexTextureChannelExporter cExporter;
        FAIL() << "made without a writer";
    }
    catch (Error *pError)
    {
        // Message, code, function, file and line are all pinned, so moving the throwing code must
        // not change what the error reports.
        EXPECT_EQ(pError->Message(), QStringLiteral("Cannot find ptex export plugin"));
        EXPECT_EQ(int(pError->Code()), 4);
        EXPECT_STREQ(pError->Function(), "PtexTextureChannelExporter::PtexTextureChannelExporter");
        EXPECT_STREQ(pError->File(), "Exporters");
        EXPECT_EQ(pError->Line(), 1592u);
        // The error was thrown as a pointer and nobody else disposes of it.
        pError->Discard();
    }
    // The probe made during the search is deleted although the constructor ended with an
    // exception.
    EXPECT_EQ(PtexWriterLog::s_iLive, 0);
}

TEST_F(PtexTextureChannelExporter, ALayerIsWrittenAsPtxInsideTheLayeredTextureOfTheMesh)
{
    MaterialPlacement cPlacement;
    cPlacement.m_pMesh = m_pHead;
    // This single call makes the Phong, its diffuse texture and the files; the checks below only
    // look at what it left behind.
    auto *pPhong = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfacePhong>(
        m_pContext->PtexMaterialExporterFor(m_pSkin.get())->ExportMaterial(m_pSkin.get(), m_pContext.get(), cPlacement, nullptr));
    ASSERT_NE(pPhong, nullptr);
    // The context hands out the exporter that the material export used, recognisable by its
    // current mesh.
    kalvex::PtexTextureChannelExporter *pExporter = m_pContext->PtexTextureChannelExporterFor(m_pDiffuse);
    ASSERT_NE(pExporter, nullptr);
    EXPECT_EQ(pExporter->CurrentMesh(), m_pHead);
    EXPECT_FALSE(pExporter->Flatten());
    ASSERT_EQ(pPhong->GetDiffuseColor().GetSrcObjectCount(), 1);
    auto *pLayered = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxLayeredTexture>(pPhong->GetDiffuseColor().GetSrcObject(0));
    ASSERT_NE(pLayered, nullptr);
    EXPECT_STREQ(pLayered->GetName(), "Head_Skin_Diffuse");
    // For the current mesh the channel's texture is made once; asking again returns the same
    // object.
    EXPECT_EQ(pExporter->Export(m_pDiffuse, m_pContext.get()), pLayered);

    const QString sFreckles = FilesFolder() + QStringLiteral("/Head_Skin_Freckles.ptx");
    const PtexWriteCall *pCall = nullptr;
    // The channel's base may be written as well, so the call is looked up by layer name instead of
    // by position.
    for (const PtexWriteCall &cCall : PtexWriterLog::s_aCalls)
        if (cCall.m_sLayer == QLatin1String("Freckles"))
            pCall = &cCall;
    ASSERT_NE(pCall, nullptr);
    EXPECT_EQ(pCall->m_sPath, sFreckles);
    // The layer counts as 8 bit, which the list has at 0 and 2; the later one is chosen.
    EXPECT_EQ(pCall->m_iFormat, 2) << "the last entry of the layer's format";
    EXPECT_EQ(pCall->m_pMesh, m_pHead);
    EXPECT_EQ(pCall->m_sUseBaseLevel, QStringLiteral("false"));
    EXPECT_EQ(pCall->m_pShown, m_pSkin.get()) << "a paint layer is written from the mesh's own material";
    EXPECT_TRUE(QFileInfo(sFreckles).isFile());
    EXPECT_EQ(PtexWriterLog::s_iLive, 0);

    pqxsdk_2012_0::KPqxFileTexture *pFile = nullptr;
    // The sources of a layered texture can be of several kinds and belong to several layers; the
    // cast and the name pick out the one for "Freckles".
    for (int i = 0; i < pLayered->GetSrcObjectCount(); ++i)
        if (auto *pSource = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxFileTexture>(pLayered->GetSrcObject(i));
            pSource && QLatin1String(pSource->GetName()) == QLatin1String("Head_Skin_Freckles"))
            pFile = pSource;
    ASSERT_NE(pFile, nullptr);
    EXPECT_EQ(QString::fromUtf8(pFile->GetFileName()), sFreckles);
    EXPECT_EQ(pFile->UVSet.Get(), pqxsdk_2012_0::KString("uvSet1"));
    const pqxsdk_2012_0::pqxDouble3 cTranslation = pFile->Translation.Get();
    EXPECT_EQ(cTranslation[0], 0.0);
    EXPECT_EQ(cTranslation[1], 0.0);
    EXPECT_FALSE(m_pContext->m_bProblems);

    // Asked again for the mesh: the same texture, nothing written.
    const size_t iCalls = PtexWriterLog::s_aCalls.size();
    EXPECT_EQ(pExporter->Export(m_pDiffuse, m_pContext.get()), pLayered);
    EXPECT_EQ(PtexWriterLog::s_aCalls.size(), iCalls);
    // Textures are kept per mesh, so without a current mesh there is nothing to find: both
    // `Export` and `Texture` give null instead of the last mesh's texture.
    pExporter->SetCurrentMesh(nullptr);
    EXPECT_EQ(pExporter->Export(m_pDiffuse, m_pContext.get()), nullptr);
    EXPECT_EQ(pExporter->Texture(QStringLiteral("Diffuse")), nullptr);
}

TEST_F(PtexTextureChannelExporter, AFlattenedPoolIsCopiedTileByTileIntoATemporaryMaterialShownMeanwhile)
{
    kalvex::PtexTextureChannelExporter *pExporter = DiffuseExporter(m_pHead);
    ASSERT_NE(pExporter, nullptr);
    const std::unique_ptr<PtexFlatPool> pFlat = FlattenedDiffuse();
    // Cleared so that the address found later can only belong to a material made during the call
    // below.
    PtexSkinMaterial::s_pLastMade = nullptr;
    const int iLive = PtexSkinMaterial::s_iLive;

    pqxsdk_2012_0::KPqxFileTexture *pFile = pExporter->ExportPoolTexture(m_pDiffuse, pFlat.get(), *m_pContext);
    ASSERT_NE(pFile, nullptr);
    EXPECT_STREQ(pFile->GetName(), "Head_Skin_Flattened_Diffuse");
    const QString sPath = FilesFolder() + QStringLiteral("/Head_Skin_Flattened_Diffuse.ptx");
    EXPECT_EQ(QString::fromUtf8(pFile->GetFileName()), sPath);
    // Both tiles go into one file: one call for the whole pool, not one per tile.
    ASSERT_EQ(PtexWriterLog::s_aCalls.size(), 1u);
    const PtexWriteCall &cCall = PtexWriterLog::s_aCalls[0];
    EXPECT_EQ(cCall.m_sPath, sPath);
    EXPECT_NE(cCall.m_sLayer, QStringLiteral("Flattened_Diffuse")) << "a new layer is written, not the pool";
    EXPECT_EQ(cCall.m_pShown, PtexSkinMaterial::s_pLastMade) << "the geometry shows the temporary material";
    EXPECT_NE(cCall.m_pShown, m_pSkin.get());
    // The areas have to survive the copy along with the widths, and in the order in which
    // `FlattenedDiffuse` made them.
    const std::vector<std::pair<AxisAlignedBoundingBox, unsigned>> aTiles = {{PtexCell(0, 0), 3u}, {PtexCell(1, 0), 5u}};
    EXPECT_EQ(cCall.m_aTileWidths, aTiles);
    EXPECT_EQ(cCall.m_sUseBaseLevel, QStringLiteral("false"));
    // The swap is over when the call returns; the geometry has its own material again.
    EXPECT_EQ(m_pHead->Geometry()->Material(), m_pSkin.get());
    EXPECT_EQ(PtexSkinMaterial::s_iLive, iLive) << "the temporary material is deleted";
    EXPECT_EQ(PtexWriterLog::s_iLive, 0);

    // No channel of the name in the temporary material: no texture, nothing written.
    m_pDiffuse->SetName(QStringLiteral("Glow"));
    EXPECT_EQ(pExporter->ExportPoolTexture(m_pDiffuse, pFlat.get(), *m_pContext), nullptr);
    EXPECT_EQ(PtexWriterLog::s_aCalls.size(), 1u);
    EXPECT_EQ(PtexSkinMaterial::s_iLive, iLive);
    EXPECT_FALSE(m_pContext->m_bProblems);
}

TEST_F(PtexTextureChannelExporter, TheFormatIndexIsTheLastEntryOfTheFirstTilesFormatElseEightBitWithANote)
{
    struct PtexFormatRow
    {
        const char *m_pCase;
        // No value means that the layer gets no tile at all.
        std::optional<enum Image::Format> m_eTile;
        int m_iIndex;
        // Whether the fallback to 8 bit is expected to be noted in the log.
        bool m_bNote;
    };
    // Worked against the fixture's list of 8, 16 and 8 bit: 8 bit matches 0 and 2 and gives 2, 16
    // bit gives 1, floating point matches nothing and falls back to 0 with a note. A layer without
    // tiles counts as format 0, which gives 2 without a note.
    const PtexFormatRow aRows[] = {{"8 bit, listed twice", Image::e8integer, 2, false},
                                   {"16 bit", Image::e16integer, 1, false},
                                   {"32 bit floating point, not listed", Image::e32float, 0, true},
                                   {"no tile: format 0", std::nullopt, 2, false}};
    kalvex::PtexTextureChannelExporter *pExporter = DiffuseExporter(m_pHead);
    ASSERT_NE(pExporter, nullptr);
    for (const PtexFormatRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        PtexWriterLog::s_aCalls.clear();
        m_cLog.Clear();
        // A new layer for each row, with the same name. The single call expected each time also
        // shows that `ExportPoolTexture` writes again instead of returning an earlier texture of
        // that name.
        PtexWidthLayer cLayer;
        cLayer.SetName(QStringLiteral("Freckles"));
        if (cRow.m_eTile)
            static_cast<PtexWidthTile *>(cLayer.Tile(PtexCell(0, 0), false))->m_eFormat = *cRow.m_eTile;
        ASSERT_NE(pExporter->ExportPoolTexture(m_pDiffuse, &cLayer, *m_pContext), nullptr);
        ASSERT_EQ(PtexWriterLog::s_aCalls.size(), 1u);
        EXPECT_EQ(PtexWriterLog::s_aCalls[0].m_iFormat, cRow.m_iIndex);
        EXPECT_EQ(m_cLog.Text().contains(QStringLiteral("PTEX layer format could not be determined. Exporting as 8 bit.\n")),
                  cRow.m_bNote);
    }
    // With no extensions at all there is not even an entry to fall back on, so the result is -1
    // and not 0.
    EXPECT_EQ(kalvex::PtexTextureChannelExporter::FormatIndex({}, 0), -1);
}

TEST_F(PtexTextureChannelExporter, AFailingWriterGivesNoTextureAndTheMeshItsMaterialBack)
{
    kalvex::PtexTextureChannelExporter *pExporter = DiffuseExporter(m_pHead);
    ASSERT_NE(pExporter, nullptr);
    const std::unique_ptr<PtexFlatPool> pFlat = FlattenedDiffuse();
    const int iLive = PtexSkinMaterial::s_iLive;
    // Set only now, because `DiffuseExporter` runs a complete material export that needs a working
    // writer.
    PtexWriterLog::s_bThrow = true;
    const int iObjects = SdkObjectCount();

    // The writer's exception does not leave the exporter: it becomes a null result, a log line and
    // the problem flag.
    EXPECT_EQ(pExporter->ExportPoolTexture(m_pDiffuse, pFlat.get(), *m_pContext), nullptr);
    ASSERT_EQ(PtexWriterLog::s_aCalls.size(), 1u);
    // The failure happens while the temporary material is shown, so the checks below cover putting
    // the old one back and deleting the temporary one.
    EXPECT_NE(PtexWriterLog::s_aCalls[0].m_pShown, m_pSkin.get());
    EXPECT_EQ(m_pHead->Geometry()->Material(), m_pSkin.get());
    EXPECT_EQ(PtexSkinMaterial::s_iLive, iLive);
    EXPECT_EQ(PtexWriterLog::s_iLive, 0);
    EXPECT_EQ(SdkObjectCount(), iObjects) << "no file texture is left";
    EXPECT_TRUE(m_cLog.Text().contains(QStringLiteral("Failed to save texture: %1\n")
                                           .arg(FilesFolder() + QStringLiteral("/Head_Skin_Flattened_Diffuse.ptx"))));
    EXPECT_TRUE(m_pContext->m_bProblems);
}

TEST_F(PtexTextureChannelExporter, EmbeddedFilesGoToTheTemporaryFolderAndAreRemovedWithTheExport)
{
    kalvex::PtexTextureChannelExporter *pExporter = DiffuseExporter(m_pHead);
    ASSERT_NE(pExporter, nullptr);
    *PqxExportPreferences::s_cEmbedTextures->m_pAttribute = true;
    PtexWidthLayer cLayer;
    // The name already begins with the "Head_Skin_" that the exporter would put in front.
    cLayer.SetName(QStringLiteral("Head_Skin_Freckles"));
    pqxsdk_2012_0::KPqxFileTexture *pFile = pExporter->ExportPoolTexture(m_pDiffuse, &cLayer, *m_pContext);
    *PqxExportPreferences::s_cEmbedTextures->m_pAttribute = false;
    // The preference is switched back before this assertion, since a failing one leaves the test
    // at once and would otherwise leave embedding on.
    ASSERT_NE(pFile, nullptr);
    EXPECT_STREQ(pFile->GetName(), "Head_Skin_Freckles") << "a name that has the prefix keeps it";
    // Texture name and file name are built differently: the texture keeps "Head_Skin_Freckles",
    // while the file gets the prefix regardless and becomes "Head_Skin_Head_Skin_Freckles.ptx".
    const QString sPath = m_pContext->TemporaryFolder(false) + QStringLiteral("/Head_Skin_Head_Skin_Freckles.ptx");
    EXPECT_EQ(QString::fromUtf8(pFile->GetFileName()), sPath);
    EXPECT_EQ(m_pContext->m_aTemporaryFiles, QStringList{sPath});
    EXPECT_TRUE(QFileInfo(sPath).isFile());
    // Ending the context ends the export, and that is when the files listed in `m_aTemporaryFiles`
    // and their folder are removed.
    m_pContext.reset();
    EXPECT_FALSE(QFileInfo::exists(sPath));
    EXPECT_TRUE(ExportFolders().isEmpty());
}

TEST_F(PtexTextureChannelExporter, NamesOfFoldersInAPoolNameKeepTheFileInsideItsFolder)
{
    kalvex::PtexTextureChannelExporter *pExporter = DiffuseExporter(m_pHead);
    ASSERT_NE(pExporter, nullptr);
    PtexWidthLayer cLayer;
    cLayer.SetName(QStringLiteral("../../away"));
    ASSERT_NE(pExporter->ExportPoolTexture(m_pDiffuse, &cLayer, *m_pContext), nullptr);
    ASSERT_EQ(PtexWriterLog::s_aCalls.size(), 1u);
    // Each slash becomes an underscore while the dots stay: "../../away" turns into ".._.._away",
    // a plain file name that cannot lead out of the folder.
    EXPECT_EQ(PtexWriterLog::s_aCalls[0].m_sPath, FilesFolder() + QStringLiteral("/Head_Skin_.._.._away.ptx"));
}

using PtexMaterialExporter = PtexExportFixture;

TEST_F(PtexMaterialExporter, EachMeshGetsItsMaterialOnceWithItsOwnTexturesInTheSharedChannelExporter)
{
    // The second geometry shares the material "Skin", so both meshes go through the same material
    // exporter and the same channel exporter.
    XSubdivisionLevel *pBody = AddPtexGeometry(QStringLiteral("Body"));
    kalvex::PtexMaterialExporter *pExporter = m_pContext->PtexMaterialExporterFor(m_pSkin.get());
    MaterialPlacement cHead, cBody;
    cHead.m_pMesh = m_pHead;
    cBody.m_pMesh = pBody;

    pqxsdk_2012_0::KPqxSurfacePhong *pHeadPhong = ExpectPtexPhong(*pExporter, cHead, "Head");
    ASSERT_NE(pHeadPhong, nullptr);
    const size_t iHeadCalls = PtexWriterLog::s_aCalls.size();
    // Only a lower bound, since the number of files depends on whether the base is written besides
    // "Freckles".
    EXPECT_GE(iHeadCalls, 1u);

    const int iObjects = SdkObjectCount();
    // Repeating the export for the same mesh returns the same Phong, makes no SDK objects and
    // writes no files.
    EXPECT_EQ(pExporter->ExportMaterial(m_pSkin.get(), m_pContext.get(), cHead, nullptr), pHeadPhong);
    EXPECT_EQ(SdkObjectCount(), iObjects) << "no new textures";
    EXPECT_EQ(PtexWriterLog::s_aCalls.size(), iHeadCalls);

    pqxsdk_2012_0::KPqxSurfacePhong *pBodyPhong = ExpectPtexPhong(*pExporter, cBody, "Body");
    ASSERT_NE(pBodyPhong, nullptr);
    // The body gets files of its own although the paint is shared, because per-face files are
    // written for a particular mesh.
    EXPECT_EQ(PtexWriterLog::s_aCalls.back().m_pMesh, pBody);
    EXPECT_TRUE(QFileInfo(FilesFolder() + QStringLiteral("/Body_Skin_Freckles.ptx")).isFile());

    // One channel exporter serves both meshes; it now stands on the body.
    kalvex::PtexTextureChannelExporter *pChannel = m_pContext->PtexTextureChannelExporterFor(m_pDiffuse);
    ASSERT_NE(pChannel, nullptr);
    EXPECT_EQ(pChannel->CurrentMesh(), pBody);
    EXPECT_EQ(pChannel->Texture(QStringLiteral("Diffuse")), pBodyPhong->GetDiffuseColor().GetSrcObject(0));
    // Changing the current mesh only selects among the kept textures; the head's texture is found
    // again without another export.
    pChannel->SetCurrentMesh(m_pHead);
    EXPECT_EQ(pChannel->Texture(QStringLiteral("Diffuse")), pHeadPhong->GetDiffuseColor().GetSrcObject(0));
    EXPECT_FALSE(m_pContext->m_bProblems);
}

TEST_F(PtexMaterialExporter, WithoutAPtxWriterTheMeshAndItsMaterialAreStillExported)
{
    // Here the error raised on making the channel exporter must be caught on the way: it ends up
    // in the log and the mesh export goes on.
    PtexWriterLog::s_aExtensions = {FileExtension(QStringLiteral("png"), QStringLiteral("p"), Image::e8integer)};
    pqxsdk_2012_0::KPqxNode *pNode = ExportedHeadNode();
    ASSERT_NE(pNode, nullptr);
    ASSERT_EQ(pNode->GetMaterialCount(), 1);
    auto *pPhong = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxSurfacePhong>(pNode->GetMaterial(0));
    ASSERT_NE(pPhong, nullptr);
    EXPECT_STREQ(pPhong->GetName(), "Head_Skin");
    // The material is there, but nothing feeds its diffuse colour, since the channel has no
    // exporter to make a texture.
    EXPECT_EQ(pPhong->GetDiffuseColor().GetSrcObjectCount(), 0);
    EXPECT_TRUE(m_cLog.Text().contains(QStringLiteral("Cannot find ptex export plugin\n")));
    EXPECT_TRUE(m_pContext->m_bProblems);
    EXPECT_EQ(PtexWriterLog::s_iLive, 0);
}

TEST_F(PtexMaterialExporter, AWriterThatFailsLeavesTheMeshWithItsMaterialInTheFile)
{
    // Setting this before the export is fine here, as nothing has to be written successfully
    // first.
    PtexWriterLog::s_bThrow = true;
    pqxsdk_2012_0::KPqxNode *pNode = ExportedHeadNode();
    ASSERT_NE(pNode, nullptr);
    ASSERT_EQ(pNode->GetMaterialCount(), 1);
    EXPECT_STREQ(pNode->GetMaterial(0)->GetName(), "Head_Skin");
    // Only the start of the message is checked; the test of the failing writer above pins the full
    // path.
    EXPECT_TRUE(m_cLog.Text().contains(QStringLiteral("Failed to save texture: ")));
    EXPECT_TRUE(m_pContext->m_bProblems);
    EXPECT_EQ(m_pHead->Geometry()->Material(), m_pSkin.get());
}

TEST_F(PtexMaterialExporter, AnExportedFileCarriesTheMeshsMaterialAndItsPtxFilesBesideIt)
{
    CurrentScene cCurrent;
    const QString sFile = m_cTemp.filePath(QStringLiteral("out/h.pqx"));
    // The exporter gets a path in a folder that does not exist yet, so it is made first.
    QDir().mkpath(m_cTemp.filePath(QStringLiteral("out")));
    // Runs the whole exporter instead of the fixture's context, from the list of meshes to the
    // finished file.
    PqxExporter cExporter;
    cExporter.SetMeshCount(1);
    cExporter.SetMesh(0, m_pHead);
    cExporter.Export(sFile, QString());
    // Compared as a whole, so a single extra warning or note makes the test fail.
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Exporting PQX file %1\n").arg(sFile));
    const QString sPtx = FilesFolder() + QStringLiteral("/Head_Skin_Freckles.ptx");
    EXPECT_TRUE(QFileInfo(sPtx).isFile());

    pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
    pqxsdk_2012_0::KPqxImporter *pImporter = pqxsdk_2012_0::KPqxImporter::Create(pManager, "");
    pqxsdk_2012_0::KPqxScene *pRead = pqxsdk_2012_0::KPqxScene::Create(pManager, "");
    // The file is read back into a scene of its own, so the checks see what was stored and not the
    // objects still in memory.
    ASSERT_TRUE(pImporter->Initialize(sFile.toUtf8().constData(), -1, pManager->GetIOSettings()));
    EXPECT_TRUE(pImporter->Import(pRead));
    QStringList aMaterials, aFiles;
    for (int i = 0; i < pRead->GetMaterialCount(); ++i)
        aMaterials << QString::fromUtf8(pRead->GetMaterial(i)->GetName());
    // The layered texture may be listed too; the cast keeps just the textures that name a file.
    for (int i = 0; i < pRead->GetTextureCount(); ++i)
        if (auto *pTexture = pqxsdk_2012_0::KPqxCast<pqxsdk_2012_0::KPqxFileTexture>(pRead->GetTexture(i)))
            aFiles << QString::fromUtf8(pTexture->GetFileName());
    EXPECT_EQ(aMaterials, QStringList{QStringLiteral("Head_Skin")});
    // Other file textures may be present, so the list is only searched, and it is printed when the
    // path is missing.
    EXPECT_TRUE(aFiles.contains(sPtx)) << aFiles.join(QLatin1Char(' ')).toStdString();
    pImporter->Destroy();
    pRead->Destroy(true, false);
}

} // namespace kalvex::test::pqxptex
