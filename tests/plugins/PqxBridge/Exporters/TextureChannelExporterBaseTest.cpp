// The texture channel exporter base: output names, the layered texture of a channel with its
// sources, alphas and modes, layers with masks and layers without file texture, and the
// flattened pool per output name.
#include "ChannelExportFixture.h"

#include "Texture.h"
#include "support/ClassRegistryScope.h"

#include "geometry/KPqxTexture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <utility>

namespace kalvex::test::pqxchannelbase {

namespace {

using pqxsdk_2012_0::KPqxFileTexture;
using pqxsdk_2012_0::KPqxLayeredTexture;

/// A tile that keeps the width of the image it was filled from.
class FlatTestTile : public kalvex::Texture
{
public:
    // Only the width is kept, not the pixels. A tile that was made but never filled stays at 0,
    // which tells it from a filled one.
    void CopyFrom(Image *pSource) override { m_iCopiedWidth = pSource->Width(); }
    unsigned m_iCopiedWidth = 0;
};

/// Stands in for the texture plug-in's pool class: tiles made on request, one per lower left
/// corner, and a count of the live instances.
class FlatTestPool : public TexturePool
{
public:
    FlatTestPool() { ++s_iLive; }
    ~FlatTestPool() override { --s_iLive; }

    // Both name methods go to the node's own name, so the name the exporter gives the pool can be
    // read back from it.
    QString Name() override { return Node::Name(); }
    void SetName(const QString &sName) override { Node::SetName(sName); }
    unsigned TileCount() const override { return unsigned(m_aTiles.size()); }
    // The flag is ignored and a missing tile is always made, so every corner ever asked for leaves
    // an entry in m_aTiles. The pool owns the tiles, and the returned pointer ends with the pool.
    kalvex::Texture *Tile(const AxisAlignedBoundingBox &cArea, bool) override
    {
        std::unique_ptr<FlatTestTile> &pTile = m_aTiles[{cArea.low.x, cArea.low.y}];
        if (!pTile)
            pTile = std::make_unique<FlatTestTile>();
        return pTile.get();
    }
    using TexturePool::Tile;

    // The factory handed to the class description in the flattening test. Whoever calls it has to
    // delete the pool, which s_iLive makes visible.
    static Node *CreateFlat(unsigned) { return new FlatTestPool(); }

    std::map<std::pair<float, float>, std::unique_ptr<FlatTestTile>> m_aTiles;
    static inline int s_iLive = 0;
};

/// Notes what the pool held when it was exported.
class FlatPoolRecorder : public RecordingChannelExporter
{
public:
    pqxsdk_2012_0::KPqxFileTexture *ExportPoolTexture(TexturePool *pChannel, TexturePool *pPool,
                                                      PqxExportOptions &cContext) override
    {
        // The widths are copied out now because the flattened pool no longer exists once
        // ExportChannel returns. Pools of another class are passed on without a note.
        if (auto *pFlat = dynamic_cast<FlatTestPool *>(pPool))
            for (const auto &[cCorner, pTile] : pFlat->m_aTiles)
                m_aWidths[cCorner] = pTile->m_iCopiedWidth;
        return RecordingChannelExporter::ExportPoolTexture(pChannel, pPool, cContext);
    }
    std::map<std::pair<float, float>, unsigned> m_aWidths;
};

// The names come in connection order, so comparing the list also checks that the bottom layer is
// first.
QStringList LayeredSourceNames(const KPqxLayeredTexture &cLayered)
{
    QStringList aNames;
    for (int i = 0; i < cLayered.GetSrcObjectCount(); ++i)
        aNames << QString::fromUtf8(cLayered.GetSrcObject(i)->GetName());
    return aNames;
}

} // namespace

using TextureChannelExporterBase = ChannelExportFixture;

TEST_F(TextureChannelExporterBase, OutputNamesComeFromTheLayersAboveTheBaseInCodeUnitOrder)
{
    TextureChannel *pChannel = AddPaintChannel(QStringLiteral("Bump Map"), 0);
    ASSERT_NE(pChannel, nullptr);
    RecordingChannelExporter cExporter;
    EXPECT_EQ(cExporter.ExportChannel(pChannel, *m_pContext), nullptr) << "a base layer alone exports nothing";
    EXPECT_TRUE(cExporter.m_aPools.empty());
    EXPECT_TRUE(cExporter.m_aTextures.empty());
    EXPECT_EQ(cExporter.ExportChannel(&m_cMaterial, *m_pContext), nullptr) << "no paint channel";

    // This name must not turn up among the output names, since the base layer is left out of them.
    PaintLayer(*pChannel, 0)->AltChannelName().SetValue(QStringLiteral("Base Name"), Attribute::tfSilent);
    for (const char *pAlternative : {"Displacement Map", "", "Displacement Map", "Alpha"})
        dynamic_cast<TextureSet *>(pChannel->CreateLayer())->AltChannelName().SetValue(QLatin1String(pAlternative),
                                                                                     Attribute::tfSilent);
    // "Displacement Map" is set on two layers and appears once. The inner parentheses keep the
    // commas of the braced list from splitting the macro's arguments.
    EXPECT_EQ(kalvex::TextureChannelExporterBase::OutputNames(*pChannel),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("Bump Map"), QStringLiteral("Displacement Map")}));
    EXPECT_EQ(kalvex::TextureChannelExporterBase::LayerChannelName(PaintLayer(*pChannel, 2)), QStringLiteral("Bump Map"));
    // The names are exported in the order of the list above, so "Displacement Map" comes last and
    // its texture is returned.
    pqxsdk_2012_0::KPqxObject *pLast = cExporter.ExportChannel(pChannel, *m_pContext);
    ASSERT_NE(pLast, nullptr);
    EXPECT_EQ(pLast, cExporter.Texture(QStringLiteral("Displacement Map"))) << "the answer is the last name's texture";
}

TEST_F(TextureChannelExporterBase, ALayeredTextureHoldsEveryLayerBottomFirstWithItsAlphaAndMode)
{
    TextureChannel *pChannel = AddPaintChannel(QStringLiteral("Diffuse"), 2);
    ASSERT_NE(pChannel, nullptr);
    PaintLayer(*pChannel, 0)->SetBlendMode(12); // the bottom is "Translucent", but its mode is still mapped
    PaintLayer(*pChannel, 1)->SetBlendMode(3);
    PaintLayer(*pChannel, 1)->SetTransparency(0.5f);
    PaintLayer(*pChannel, 2)->SetBlendMode(8);
    PaintLayer(*pChannel, 2)->SetTransparency(0.75f);
    // Hiding the layer does not remove it here: it is still expected as the third source with its
    // alpha of 0.75. Flattening, in contrast, leaves hidden layers out.
    PaintLayer(*pChannel, 2)->SetVisible(false);

    struct LayeredCase
    {
        QString m_sRefused; ///< the pool that gives no file texture
        QStringList m_aSources;
        std::vector<double> m_aAlphas;
        std::vector<int> m_aModes;
    };
    // The layers' modes 12, 3 and 8 become 0, 2 and 12 in the texture, in that order from the
    // bottom.
    const LayeredCase aCases[] = {
        {QString(),
         {QStringLiteral("Diffuse Background"), QStringLiteral("Diffuse 1"), QStringLiteral("Diffuse 2")},
         {1.0, 0.5, 0.75},
         {0, 2, 12}},
        // The settings of the layer above a missing one go to the source that is connected.
        {QStringLiteral("Diffuse 1"), {QStringLiteral("Diffuse Background"), QStringLiteral("Diffuse 2")}, {1.0, 0.75}, {0, 12}},
    };
    for (const LayeredCase &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_sRefused.toStdString());
        RecordingChannelExporter cExporter;
        // The refused pool yields no file texture, so its layer adds neither a source nor a layer
        // record.
        cExporter.m_aRefused << cCase.m_sRefused;
        m_cLog.Clear();
        auto *pLayered = pqxsdk_2012_0::KPqxCast<KPqxLayeredTexture>(cExporter.ExportChannel(pChannel, *m_pContext));
        ASSERT_NE(pLayered, nullptr);
        EXPECT_EQ(cExporter.Texture(QStringLiteral("Diffuse")), pLayered);
        EXPECT_STREQ(pLayered->GetName(), "Skin_Diffuse");
        EXPECT_EQ(LayeredSourceNames(*pLayered), cCase.m_aSources);
        ASSERT_EQ(pLayered->GetLayerRecordCount(), int(cCase.m_aSources.size()));
        // Index i addresses both the layer records and the connected sources, so the two must not
        // drift apart. With "Diffuse 1" refused, index 1 is "Diffuse 2" and needs 0.75 and 12, not
        // the 0.5 and 2 of the missing layer.
        for (int i = 0; i < pLayered->GetLayerRecordCount(); ++i)
        {
            // Neither start value occurs among the expected ones, so a value that was not filled
            // in shows up as a mismatch.
            double fAlpha = -1.0;
            int iMode = -1;
            ASSERT_TRUE(pLayered->GetTextureAlpha(i, fAlpha));
            ASSERT_TRUE(pLayered->GetTextureBlendMode(i, iMode));
            EXPECT_NEAR(fAlpha, cCase.m_aAlphas[size_t(i)], 1e-6) << i;
            EXPECT_EQ(iMode, cCase.m_aModes[size_t(i)]) << i;
            auto *pFile = pqxsdk_2012_0::KPqxCast<KPqxFileTexture>(pLayered->GetSrcObject(i));
            ASSERT_NE(pFile, nullptr);
            // The file texture carries the same alpha and mode as its record in the layered
            // texture.
            EXPECT_NEAR(pFile->GetDefaultAlpha(), fAlpha, 1e-6) << i;
            EXPECT_EQ(pFile->GetBlendMode(), iMode) << i;
        }
        // The whole log is compared, so the message has to come exactly once per export, and a
        // refused pool adds no line of its own.
        EXPECT_EQ(m_cLog.Text(), QStringLiteral("Paint Layer Blend Mode: Overlay is not supported in PQX, it will be "
                                                "converted to the Normal blend mode.\n"));
    }
}

TEST_F(TextureChannelExporterBase, ALayerWithAMaskIsLoggedAndStillExportedWithoutItsMask)
{
    TextureChannel *pChannel = AddPaintChannel(QStringLiteral("Diffuse"), 2);
    ASSERT_NE(pChannel, nullptr);
    // Layer 2 becomes a child of layer 1 and leaves the channel's own list, which drops from three
    // layers to two.
    pChannel->ReparentLayer(PaintLayer(*pChannel, 2), PaintLayer(*pChannel, 1));
    ASSERT_EQ(pChannel->LayerCount(), 2u);
    RecordingChannelExporter cExporter;
    auto *pLayered = pqxsdk_2012_0::KPqxCast<KPqxLayeredTexture>(cExporter.ExportChannel(pChannel, *m_pContext));
    ASSERT_NE(pLayered, nullptr);
    EXPECT_EQ(LayeredSourceNames(*pLayered), (QStringList{QStringLiteral("Diffuse Background"), QStringLiteral("Diffuse 1")}));
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Layer Diffuse 1 has children. They will not be exported because PQX does "
                                            "not support layer hierarchies.\n"));
    // The loss of the child layer marks the export as having problems even though a texture is
    // returned.
    EXPECT_TRUE(m_pContext->m_bProblems);
}

TEST_F(TextureChannelExporterBase, FlatteningFillsOnePoolPerNameFromTheShownLayersAndDeletesIt)
{
    TextureChannel *pChannel = AddPaintChannel(QStringLiteral("Diffuse"), 2);
    ASSERT_NE(pChannel, nullptr);
    PaintLayer(*pChannel, 2)->SetVisible(false);
    pChannel->CompositePool()->SetFileName(QStringLiteral("<4,gray,opaque,8>"));
    // Asking for a tile makes it, so the channel ends up with two tiles whose lower left corners
    // are (0, 0) and (1, 0).
    for (int u : {0, 1})
        ASSERT_NE(pChannel->CompositePool()->Tile(ChannelExportCell(u, 0), false), nullptr);
    ASSERT_EQ(pChannel->TileCount(), 2u);

    ClassRegistryScope cScope;
    // Registers FlatTestPool's factory under the pool class's name, so the pool the exporter
    // creates for flattening is one whose tiles and lifetime can be observed.
    const ClassDesc cFlat(TexturePool::StaticClass(), TexturePool::StaticClass(), QStringLiteral("KalvexTexturePool"),
                          QStringLiteral("Texture Pool"), &FlatTestPool::CreateFlat, 0, 0);
    // The second round flattens to images without pixels. No tile may then be requested from the
    // pool, but the pool is still exported.
    for (const bool bImages : {true, false})
    {
        SCOPED_TRACE(bImages);
        FlatPoolRecorder cExporter;
        cExporter.m_bFlattenImages = bImages;
        cExporter.SetFlatten(true);
        pqxsdk_2012_0::KPqxObject *pResult = cExporter.ExportChannel(pChannel, *m_pContext);
        // One pool for the single output name, however many layers go into it.
        ASSERT_EQ(cExporter.m_aPools.size(), 1u);
        EXPECT_EQ(cExporter.m_aPools[0].m_sName, QStringLiteral("Flattened_Diffuse"));
        EXPECT_EQ(FlatTestPool::s_iLive, 0) << "the flattened pool is deleted after its export";
        using Widths = std::map<std::pair<float, float>, unsigned>;
        // FlatTestPool makes a tile on every request, so even a request without a copy would leave
        // an entry of width 0 and fail the second round.
        EXPECT_EQ(cExporter.m_aWidths, bImages ? (Widths{{{0.0f, 0.0f}, 2u}, {{1.0f, 0.0f}, 2u}}) : Widths())
            << "a tile per channel tile, and only where the image has pixels";
        // One call per channel tile, in the channel's tile order, each with the shown layers from
        // the bottom up. "Diffuse 2" is hidden and missing from both.
        ASSERT_EQ(cExporter.m_aFlattenCalls.size(), 2u);
        for (size_t i = 0; i < 2; ++i)
        {
            EXPECT_EQ(cExporter.m_aFlattenCalls[i].m_aLayers,
                      (QStringList{QStringLiteral("Diffuse Background"), QStringLiteral("Diffuse 1")}));
            EXPECT_EQ(cExporter.m_aFlattenCalls[i].m_cArea.low.x, pChannel->TileArea(unsigned(i)).low.x);
        }
        ASSERT_NE(pResult, nullptr);
        // The texture is filed under the plain output name, while the texture itself carries the
        // "Flattened_" prefix.
        EXPECT_EQ(pResult, cExporter.Texture(QStringLiteral("Diffuse")));
        EXPECT_STREQ(pResult->GetName(), "Flattened_Diffuse");
    }

    // Without the texture plug-in's pool class there is nothing to flatten into.
    ClassDesc::s_pFirst = nullptr;
    RecordingChannelExporter cExporter;
    cExporter.SetFlatten(true);
    m_cLog.Clear();
    // The missing class gives null without exporting a pool and without a line in the log.
    EXPECT_EQ(cExporter.ExportChannel(pChannel, *m_pContext), nullptr);
    EXPECT_TRUE(cExporter.m_aPools.empty());
    EXPECT_EQ(m_cLog.Text(), QString());
}

} // namespace kalvex::test::pqxchannelbase
