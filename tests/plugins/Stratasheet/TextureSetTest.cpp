// A paint layer: its state at creation, what marks it dirty, the operations it forwards or
// refuses, its name from a tile file, its masks and the active mask, and its paint buffer.
#include "PaintLayerFixture.h"

#include "support/ExpectError.h"

#include <functional>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The area of a layer that is dirty as a whole. 9999999 is below 2^24 and so exact in a float,
// which lets the sides be compared with plain equality.
const AxisAlignedBoundingBox s_cEverything(Vector(0.0f, 0.0f, 0.0f), 9999999.0f);

void ExpectBox(const AxisAlignedBoundingBox &cBox, const AxisAlignedBoundingBox &cExpected)
{
    // Only x and y are compared; the points added in these tests all have a z of 0.
    EXPECT_EQ(cBox.low.x, cExpected.low.x);
    EXPECT_EQ(cBox.low.y, cExpected.low.y);
    EXPECT_EQ(cBox.high.x, cExpected.high.x);
    EXPECT_EQ(cBox.high.y, cExpected.high.y);
}

} // namespace

TEST(TextureSet, NewLayersStartWithTheDefaults)
{
    PaintChannelFixture c;
    ASSERT_TRUE(c.m_pChannel);
    // One layer stands alone and the other is made through the channel. Both run through the same
    // checks, so a default that only one of the two ways sets is caught.
    TextureSet cFree;
    cFree.Initialize();
    for (TextureSet *pLayer : {&cFree, c.Add(QStringLiteral("Made"))})
    {
        SCOPED_TRACE(pLayer == &cFree ? "factory" : "channel");
        EXPECT_EQ(pLayer->BlendMode(), 0);
        EXPECT_EQ(pLayer->Transparency(), 1.0f);
        EXPECT_EQ(int(pLayer->Usage()), 0);
        EXPECT_EQ(pLayer->ActiveMaskIndex(), 0xFFFFFFFFu);
        // A new layer counts as dirty everywhere, so tests that look for a change have to call
        // ClearDirtyArea first.
        ExpectBox(pLayer->DirtyArea(), s_cEverything);
        EXPECT_TRUE(dynamic_cast<KalvexTexturePool *>(pLayer->OwnPool()));
        auto *pBuffer = dynamic_cast<PaintBuffer *>(pLayer->Buffer());
        ASSERT_TRUE(pBuffer);
        // The buffer points back to the layer that holds it, without a separate call to connect
        // them.
        EXPECT_EQ(pBuffer->TargetLayer(), pLayer);
        EXPECT_TRUE(pLayer->AltChannelName().Value().isEmpty());
        EXPECT_FALSE(pLayer->AltChannelName().Visible());
        EXPECT_FALSE(pLayer->IsContentChanged());
        EXPECT_EQ(pLayer->Children(), nullptr);
    }
    // The material comes through the channel, so the free layer has neither a material nor a
    // container.
    EXPECT_EQ(cFree.GetMaterial(), nullptr);
    EXPECT_EQ(cFree.Container(), nullptr);
    EXPECT_EQ(c.Add(QStringLiteral("Other"))->GetMaterial(), &c.m_cMaterial);
}

TEST(TextureSet, DirtyAreaReloadAndTiles)
{
    PaintChannelFixture c;
    TextureSet *pLayer = c.Add(QStringLiteral("Layer"));
    struct Case
    {
        const char *m_pWhat;
        std::function<void()> m_fChange;
    };
    // The temporary list lives until the loop ends, so the references to its cases stay valid.
    for (const Case &cCase : {Case{"transparency", [&] { pLayer->SetTransparency(0.5f); }},
                              Case{"blend mode", [&] { pLayer->SetBlendMode(3); }},
                              Case{"dirty", [&] { pLayer->SetDirty(true); }}})
    {
        SCOPED_TRACE(cCase.m_pWhat);
        // Clearing before each change keeps the dirt of one case from hiding a missing mark in the
        // next.
        pLayer->ClearDirtyArea();
        EXPECT_FALSE(pLayer->IsDirty());
        cCase.m_fChange();
        EXPECT_TRUE(pLayer->IsDirty());
        ExpectBox(pLayer->DirtyArea(), s_cEverything);
    }
    EXPECT_EQ(pLayer->Transparency(), 0.5f);
    EXPECT_EQ(pLayer->BlendMode(), 3);

    pLayer->ClearDirtyArea();
    pLayer->SetDirty(false);
    EXPECT_FALSE(pLayer->IsDirty());
    // The box grows to hold both points: x runs from 0.25 to 1.5 and y from 0.5 to 0.75. The
    // cleared box must add no corner of its own, or the low side would be wrong.
    pLayer->AddToDirtyArea(Vector(0.25f, 0.5f, 0.0f));
    pLayer->AddToDirtyArea(Vector(1.5f, 0.75f, 0.0f));
    ExpectBox(pLayer->DirtyArea(), AxisAlignedBoundingBox(Vector(0.25f, 0.5f, 0.0f), Vector(1.5f, 0.75f, 0.0f)));

    pLayer->OwnPool()->SetFileName(QStringLiteral("<4,gray,opaque,8>"));
    // Both flags are set against the expected outcome, content changed and area clean, so Reload
    // has to turn each of them round.
    pLayer->SetContentChanged();
    pLayer->ClearDirtyArea();
    pLayer->Reload();
    EXPECT_TRUE(pLayer->IsDirty());
    EXPECT_FALSE(pLayer->IsContentChanged());
    // No tile was ever requested, so there is none to count, and an index past the end gives null
    // instead of an error.
    EXPECT_EQ(pLayer->TileCount(), 0u);
    EXPECT_EQ(pLayer->Tile(0u), nullptr);
    EXPECT_EQ(pLayer->Tile(7u), nullptr);
}

TEST(TextureSet, OperationsItDoesNotSupplyRaise)
{
    TextureSet cLayer;
    cLayer.Initialize();
    struct Case
    {
        const char *m_pWhat;
        std::function<void()> m_fCall;
    };
    for (const Case &cCase : {Case{"RenderMode", [&] { (void)cLayer.RenderMode(); }},
                              Case{"Location", [&] { (void)cLayer.Location(); }},
                              Case{"SetRenderMode", [&] { cLayer.SetRenderMode(1); }},
                              Case{"Width", [&] { (void)cLayer.Width(); }},
                              Case{"SetWidth", [&] { cLayer.SetWidth(4); }},
                              Case{"Tile by UV", [&] { (void)cLayer.Tile(0.5f, 0.5f, false); }},
                              Case{"SetMaterial", [&] { cLayer.SetMaterial(nullptr); }}})
    {
        SCOPED_TRACE(cCase.m_pWhat);
        // The error is thrown as a pointer, so catching it doesn't free it; Discard has to be
        // called once the message has been read.
        try
        {
            cCase.m_fCall();
            ADD_FAILURE() << "no error";
        }
        catch (Error *pError)
        {
            // The wording is compared letter for letter, so a change to the message text must be
            // repeated here.
            EXPECT_TRUE(pError->Message().startsWith(QStringLiteral("Pure virtual function ")));
            EXPECT_TRUE(pError->Message().contains(QStringLiteral(" is not overriden in derived class ")))
                << pError->Message().toStdString();
            pError->Discard();
        }
    }
}

TEST(TextureSet, LayerNamesComeFromTileFiles)
{
    struct Case
    {
        const char *m_pPath;
        const char *m_pName;
    };
    // Only a tile suffix at the very end is cut. In "a_u1_v1x_u2_v3.png" the "_u2_v3" goes and
    // "_u1_v1x" stays, because the x breaks the pattern. The dot in "_g2.7" belongs to the suffix,
    // "stone.final" loses just its last extension, and the dot in the folder "a.b" isn't taken for
    // one.
    for (const Case &cCase : {Case{"wall_u1_v2.tif", "wall"}, Case{"stone_u-1_v0.png", "stone"},
                              Case{"stone_g2.7.png", "stone"}, Case{"stone.final.png", "stone.final"},
                              Case{"stone", "stone"}, Case{"/data/a.b/wall_u1_v2_g2.2.tif", "wall"},
                              Case{"/data/a.b/stone", "stone"}, Case{"a_u1_v1x_u2_v3.png", "a_u1_v1x"}})
    {
        SCOPED_TRACE(cCase.m_pPath);
        EXPECT_EQ(TextureSet::LayerNameFromFile(QString::fromUtf8(cCase.m_pPath)), QString::fromUtf8(cCase.m_pName));
    }
    TextureSet cLayer;
    cLayer.Initialize();
    cLayer.SetContentChanged();
    cLayer.ClearDirtyArea();
    cLayer.SetFileName(QStringLiteral("/data/paint/wall_u1_v2.tif"));
    EXPECT_EQ(cLayer.Node::Name(), QStringLiteral("wall"));
    // Only the start of the pool's file name is checked, since the tile part after the layer name
    // may be kept in another form.
    EXPECT_TRUE(cLayer.OwnPool()->FileName().startsWith(QStringLiteral("/data/paint/wall")));
    EXPECT_TRUE(cLayer.IsDirty());
    EXPECT_FALSE(cLayer.IsContentChanged());
}

TEST(TextureSet, MasksFollowTheTreeAndTheActiveMaskByPosition)
{
    PaintChannelFixture c;
    TextureSet *pLayer = c.Add(QStringLiteral("Layer"));
    TextureSet *pOther = c.Add(QStringLiteral("Other"));
    TextureSet *pA = c.AddMask(pLayer, QStringLiteral("A"));
    TextureSet *pB = c.AddMask(pLayer, QStringLiteral("B"));
    TextureSet *pForeign = c.AddMask(pOther, QStringLiteral("Foreign"));
    EXPECT_EQ(c.Order(), QStringLiteral("Base Layer[A B] Other[Foreign]"));
    EXPECT_TRUE(pLayer->MasksChanged());
    // With several masks the result is a layer of its own; with a single one it is that mask
    // itself, and without masks it is null. The call also clears MasksChanged, so it is used below
    // to reset the flag before each step.
    TextureSet *pCombined = pLayer->CombinedMask();
    EXPECT_TRUE(pCombined && pCombined != pA && pCombined != pB) << "several masks are mixed into their own layer";

    // first = true puts the mask at the bottom of the order.
    auto *pFirst = new TextureSet(c.m_pChannel);
    pFirst->Initialize();
    pFirst->SetName(QStringLiteral("First"));
    pLayer->AddChild(pFirst, true);
    EXPECT_EQ(c.Order(), QStringLiteral("Base Layer[First A B] Other[Foreign]"));

    // A mask marked dirty tells its layer; a top-level layer tells nobody.
    pLayer->CombinedMask();
    EXPECT_FALSE(pLayer->MasksChanged());
    // SetDirty(false) must not reach the parent; only a real mark does.
    pA->SetDirty(false);
    EXPECT_FALSE(pLayer->MasksChanged());
    pA->SetDirty(true);
    EXPECT_TRUE(pLayer->MasksChanged());

    pLayer->CombinedMask();
    pLayer->SetActiveMask(pB);
    // The index follows the tree order First, A, B, so B is 2. Before First was put at the bottom
    // it would have been 1.
    EXPECT_EQ(pLayer->ActiveMaskIndex(), 2u);
    EXPECT_TRUE(pLayer->MasksChanged());
    pLayer->CombinedMask();
    pLayer->SetActiveMask(pB);
    EXPECT_FALSE(pLayer->MasksChanged()) << "the same index again changes nothing";
    // A mask of another layer is ignored: index 2 stays active and nothing is marked as changed.
    pLayer->SetActiveMask(pForeign);
    EXPECT_EQ(pLayer->ActiveMaskIndex(), 2u);
    EXPECT_FALSE(pLayer->MasksChanged());
    pLayer->SetActiveMask(pA);
    EXPECT_EQ(pLayer->ActiveMask(), pLayer->ChildByClass(TextureSet::StaticClass(), 1u));
    pLayer->SetActiveMask(nullptr);
    EXPECT_EQ(pLayer->ActiveMaskIndex(), TextureSet::s_iNoMask);
    EXPECT_EQ(pLayer->ActiveMask(), nullptr);

    // RemoveChild takes the mask out of the list, every occurrence.
    pLayer->RemoveChild(pFirst);
    // RemoveChild only detaches the mask. The test owns both masks afterwards and deletes them
    // itself.
    pLayer->RemoveChild(pA);
    delete pFirst;
    delete pA;
    EXPECT_EQ(c.Order(), QStringLiteral("Base Layer[B] Other[Foreign]"));
    // B is the only mask left, so it is returned directly with no mixing, and the flag is clear
    // again.
    EXPECT_EQ(pLayer->CombinedMask(), pB);
    EXPECT_FALSE(pLayer->MasksChanged());
    EXPECT_EQ(pOther->CombinedMask(), pForeign);
    EXPECT_EQ(c.Base()->CombinedMask(), nullptr);

    // A mask deleted by its owner leaves the list through its destructor.
    delete pB;
    EXPECT_EQ(c.Order(), QStringLiteral("Base Layer Other[Foreign]"));
}

TEST(PaintBuffer, ActivationNeedsThePreference)
{
    struct Case
    {
        const char *m_pWhat;
        int m_iPreference; ///< -1 absent, 0 off, 1 on
        bool m_bActive;
    };
    for (const Case &cCase : {Case{"absent", -1, false}, Case{"off", 0, false}, Case{"on", 1, true}})
    {
        SCOPED_TRACE(cCase.m_pWhat);
        // The preference counts only while its object exists. It is declared before the buffer and
        // so outlives it, and it is gone before the next case starts.
        std::unique_ptr<PaintBufferPreference> pPreference;
        if (cCase.m_iPreference >= 0)
            pPreference = std::make_unique<PaintBufferPreference>(cCase.m_iPreference == 1);
        PaintBuffer cBuffer;
        cBuffer.Initialize();
        cBuffer.Activate();
        EXPECT_EQ(cBuffer.IsActive(), cCase.m_bActive);
        // Even an active buffer takes no graphics memory as long as nothing has been painted.
        EXPECT_EQ(cBuffer.GPUMemoryUsageInBytes(), 0);
        cBuffer.Deactivate();
        EXPECT_FALSE(cBuffer.IsActive());
    }
    // Dirty tracking works without activation: no preference exists here and Activate is never
    // called. Unlike a layer, a new buffer starts clean.
    PaintBuffer cBuffer;
    cBuffer.Initialize();
    EXPECT_FALSE(cBuffer.IsDirty());
    cBuffer.AddToDirtyArea(Vector(0.5f, 0.5f, 0.0f));
    EXPECT_TRUE(cBuffer.IsDirty());
    cBuffer.ClearDirtyArea();
    EXPECT_FALSE(cBuffer.IsDirty());
    // A cleared area is recognised by its high side, which lies at -1.
    EXPECT_EQ(cBuffer.DirtyArea().high.x, -1.0f);
}
