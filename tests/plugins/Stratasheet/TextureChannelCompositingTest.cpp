// Which entries a channel mixes interactively: the composite below the active layer, the
// active layer and the composites of Normal runs above it; and the mixing rectangle of a tile.
#include "PaintLayerFixture.h"

#include "Stratasheet/LayerMixing.h"

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The names come in list order, from the bottom of the stack up, so a comparison checks both the
// grouping and the order of the entries.
QStringList MixListNames(const TextureChannel &cChannel)
{
    QStringList aNames;
    for (TextureSet *pEntry : cChannel.MixList())
        aNames << pEntry->Node::Name();
    return aNames;
}

} // namespace

TEST(TextureChannelCompositing, MixListGroupsTheStack)
{
    // Indices count from the base layer at 0, so L3 has index 3. A run of one layer stays itself:
    // with layer 1 active the list starts with Base, not with a composite. A layer in another
    // blend mode ends the run above the active layer: with 2 active and 4 changed, L3 and L4 stand
    // alone and only 5 and 6 are merged. With the base active and Normal layers above it, the list
    // is empty.
    struct Case
    {
        unsigned iActive;
        int iMultiplyLayer; // -1 for none
        const char *pExpected;
    } aCases[] = {
        {3, -1, "Composite of: 0 - 2|L3|Composite of: 4 - 6"},
        {3, 5, "Composite of: 0 - 2|L3|L4|L5|L6"},
        {3, 6, "Composite of: 0 - 2|L3|Composite of: 4 - 5|L6"},
        {1, -1, "Base|L1|Composite of: 2 - 6"},
        {2, 4, "Composite of: 0 - 1|L2|L3|L4|Composite of: 5 - 6"},
        {6, -1, "Composite of: 0 - 5|L6"},
        {0, -1, ""},
    };
    for (const Case &c : aCases)
    {
        PaintChannelFixture f;
        for (int i = 1; i <= 6; ++i)
            f.Add(QStringLiteral("L%1").arg(i));
        // The blend mode has to be set before UpdateComposite, which decides the grouping. An
        // index of -1 leaves the whole stack Normal.
        if (c.iMultiplyLayer >= 0)
            dynamic_cast<TextureSet *>(f.m_pChannel->Layer(unsigned(c.iMultiplyLayer)))->SetBlendMode(3);
        f.m_pChannel->SetActiveLayer(f.m_pChannel->Layer(c.iActive));
        // The flag is raised by hand so that the first update has work to do in each case; the
        // update must clear it again.
        f.m_pChannel->SetNeedsRemix(true);
        f.m_pChannel->UpdateComposite();
        EXPECT_EQ(MixListNames(*f.m_pChannel).join(QLatin1Char('|')), QString::fromLatin1(c.pExpected))
            << "active " << c.iActive;
        EXPECT_FALSE(f.m_pChannel->NeedsRemix());
        EXPECT_TRUE(dynamic_cast<TextureSet *>(f.m_pChannel->ActiveLayer())->DirtyArea().IsEmpty());

        // Without a change nothing is rebuilt; clearing the composites empties the list.
        const TextureSet *pFirst = f.m_pChannel->MixList().ItemCount() ? f.m_pChannel->MixList()[0] : nullptr;
        // Equal addresses show that the second update kept the first entry. The case with the
        // empty list compares null with null.
        f.m_pChannel->UpdateComposite();
        EXPECT_EQ(pFirst, f.m_pChannel->MixList().ItemCount() ? f.m_pChannel->MixList()[0] : nullptr);
        // The list loses its plain layers too, such as L3, not just the composites.
        f.m_pChannel->ClearComposites();
        EXPECT_EQ(f.m_pChannel->MixList().ItemCount(), 0u);
    }
}

TEST(TextureChannelCompositing, ChangeOutsideTheActiveLayerRebuildsTheComposites)
{
    PaintChannelFixture f;
    TextureSet *pBelow = f.Add(QStringLiteral("L1"));
    f.Add(QStringLiteral("L2"));
    TextureSet *pActive = f.Add(QStringLiteral("L3"));
    f.m_pChannel->SetActiveLayer(pActive);
    f.m_pChannel->UpdateComposite();
    ASSERT_EQ(MixListNames(*f.m_pChannel), QStringList({QStringLiteral("Composite of: 0 - 2"), QStringLiteral("L3")}));
    // Kept for comparing addresses, to tell a kept composite from a new one.
    const TextureSet *pComposite = f.m_pChannel->MixList()[0];

    // Painting the active layer keeps the composite below.
    pActive->AddToDirtyArea(Vector(0.5f, 0.5f, 0.0f));
    f.m_pChannel->UpdateComposite();
    EXPECT_EQ(f.m_pChannel->MixList()[0], pComposite);
    EXPECT_TRUE(pActive->DirtyArea().IsEmpty());

    // A change below it drops the composite and makes a new one.
    pBelow->SetBlendMode(3);
    f.m_pChannel->UpdateComposite();
    // The changed layer lies inside the composite, and the update clears its dirty area as it does
    // for the active layer.
    EXPECT_TRUE(pBelow->DirtyArea().IsEmpty());
    EXPECT_EQ(MixListNames(*f.m_pChannel), QStringList({QStringLiteral("Composite of: 0 - 2"), QStringLiteral("L3")}));
    EXPECT_FALSE(f.m_pChannel->NeedsRemix());
}

TEST(TextureChannelCompositing, MixRectangleIsWidenedAndClipped)
{
    // The tile spans 1 to 2 in x and 0 to 1 in y.
    const AxisAlignedBoundingBox cTile = Cell(1, 0);
    struct Case
    {
        AxisAlignedBoundingBox cArea;
        // Left, bottom, right and top in pixels from the tile's corner. In the first case x runs
        // from 0.25 * 128 = 32 to 64 and y from 64 to 96; a margin of 12.8 on each side gives
        // 19.2, 51.2, 76.8 and 108.8.
        float aExpected[4];
    } aCases[] = {
        // A small rectangle inside the tile: a tenth of the tile more on each side.
        {AxisAlignedBoundingBox(Vector(1.25f, 0.5f, 0.0f), Vector(1.5f, 0.75f, 0.0f)), {19.2f, 51.2f, 76.8f, 108.8f}},
        // Touching the tile's lower left corner from outside: clipped to the tile.
        {AxisAlignedBoundingBox(Vector(0.5f, -0.5f, 0.0f), Vector(1.0f, 0.0f, 0.0f)), {0.0f, 0.0f, 12.8f, 12.8f}},
        // Covering the tile.
        {AxisAlignedBoundingBox(Vector(0.0f, -1.0f, 0.0f), Vector(3.0f, 2.0f, 0.0f)), {0.0f, 0.0f, 128.0f, 128.0f}},
    };
    for (const Case &c : aCases)
    {
        float aRect[4];
        MixRectangle(c.cArea, cTile, 128, 128, aRect);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(aRect[i], c.aExpected[i], 1e-3f) << i;
    }
}

TEST(TextureChannelCompositing, ActiveMaskSplitsTheMasksLikeLayers)
{
    // Masks have no base below them, so index 0 is mask A. Unlike a channel with its base active,
    // a layer with its first mask active still gets a list: A and the composite of the other
    // three.
    struct Case
    {
        int iActive; // -1 for none
        const char *pExpected;
    } aCases[] = {
        {2, "Composite of: 0 - 1|C|D"},
        {1, "A|B|Composite of: 2 - 3"},
        {0, "A|Composite of: 1 - 3"},
        {-1, ""},
    };
    for (const Case &c : aCases)
    {
        PaintChannelFixture f;
        TextureSet *pLayer = f.Add(QStringLiteral("Layer"));
        std::vector<TextureSet *> aMasks;
        for (const char *pName : {"A", "B", "C", "D"})
            aMasks.push_back(f.AddMask(pLayer, QString::fromLatin1(pName)));
        pLayer->SetActiveMask(c.iActive >= 0 ? aMasks[size_t(c.iActive)] : nullptr);
        pLayer->SetMasksChanged();
        // The list is read after this call, which also has to leave the changed flag cleared.
        TextureSet *pCombined = pLayer->CombinedMask();
        ASSERT_NE(pCombined, nullptr);
        // The result is a pool of its own even when no mask is active, so none of the layer's
        // masks is handed out in its place.
        EXPECT_TRUE(std::find(aMasks.begin(), aMasks.end(), pCombined) == aMasks.end());
        QStringList aNames;
        for (TextureSet *pEntry : pLayer->MaskMixList())
            aNames << pEntry->Node::Name();
        EXPECT_EQ(aNames.join(QLatin1Char('|')), QString::fromLatin1(c.pExpected)) << c.iActive;
        EXPECT_FALSE(pLayer->MasksChanged());
    }
}
