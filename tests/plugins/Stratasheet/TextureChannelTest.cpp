// The texture channel's layer stack: the base layer, adding and creating layers, making a
// layer or mask active, reparenting, moving and unlinking, its pool operations and the
// structure checks.
#include "PaintLayerFixture.h"

#include "Stratasheet/TextureSetMixer.h"

#include "support/ExpectError.h"

#include "Texture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <functional>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// Base, L1 with masks A and B, L2, L3; L2 active.
struct Stack : PaintChannelFixture
{
    // Building the stack and choosing the active layer raise the channel's flags, so both are
    // cleared last. A test that then finds NeedsRemix set knows that its own change did it.
    explicit Stack(bool bBreakable = false) : PaintChannelFixture(bBreakable)
    {
        m_pL1 = Add(QStringLiteral("L1"));
        m_pA = AddMask(m_pL1, QStringLiteral("A"));
        m_pB = AddMask(m_pL1, QStringLiteral("B"));
        m_pL2 = Add(QStringLiteral("L2"));
        m_pL3 = Add(QStringLiteral("L3"));
        m_pChannel->SetActiveLayer(m_pL2);
        m_pChannel->SetNeedsRemix(false);
        m_pChannel->SetDirty(false);
    }
    // Borrowed pointers: the layers belong to the stack. Once UnlinkLayer has taken one out, the
    // caller has to delete it.
    TextureSet *m_pL1, *m_pA, *m_pB, *m_pL2, *m_pL3;
};

QString Name(Layer *pLayer)
{
    // A null layer gets a name too, so a missing active layer shows up as a failed comparison and
    // not as a crash.
    return pLayer ? pLayer->Node::Name() : QStringLiteral("-");
}

} // namespace

TEST(TextureChannel, ANewChannelHoldsItsActiveBaseLayer)
{
    PaintChannelFixture c;
    ASSERT_TRUE(c.m_pChannel);
    EXPECT_EQ(c.m_pChannel->LayerCount(), 1u);
    EXPECT_EQ(c.m_pChannel->ActiveLayer(), c.Base());
    EXPECT_EQ(c.m_pChannel->ActiveTopLayer(), c.Base());
    EXPECT_EQ(c.m_pChannel->ActiveIndex(), 0u);
    EXPECT_EQ(c.Base()->Container(), c.m_pChannel);
    EXPECT_TRUE(dynamic_cast<KalvexTexturePool *>(c.m_pChannel->CompositePool()));
    // An index past the top answers null.
    EXPECT_EQ(c.m_pChannel->Layer(1), nullptr);

    TextureSet cLoose;
    cLoose.Initialize();
    TextureSet *pAdded = new TextureSet();
    pAdded->Initialize();
    // The usage of a mask is set on purpose, to show below that AddLayer turns it into that of a
    // layer.
    pAdded->SetUsage(static_cast<enum TexturePool::Usage>(1));
    c.m_pChannel->SetNeedsRemix(false);
    c.m_pChannel->AddLayer(pAdded);
    TextureSet *pMade = dynamic_cast<TextureSet *>(c.m_pChannel->CreateLayer());
    EXPECT_EQ(c.m_pChannel->Layer(1), pAdded);
    EXPECT_EQ(c.m_pChannel->Layer(2), pMade);
    for (TextureSet *pLayer : {pAdded, pMade})
    {
        EXPECT_EQ(int(pLayer->Usage()), 0);
        EXPECT_EQ(pLayer->Container(), c.m_pChannel);
        // The material comes from the channel; neither layer was given one here.
        EXPECT_EQ(pLayer->GetMaterial(), &c.m_cMaterial);
    }
    EXPECT_TRUE(c.m_pChannel->NeedsRemix());
    EXPECT_EQ(c.m_pChannel->ActiveLayer(), c.Base()) << "only the first layer becomes active";
}

TEST(TextureChannel, MakingAMaskActiveMakesItsLayerActive)
{
    // Has to come before the stack, whose layers are expected to have paint buffers, and it stays
    // in place until the end of the test.
    PaintBufferPreference cPreference(true);
    Stack s;
    auto Buffer = [](TextureSet *p) { return dynamic_cast<PaintBuffer *>(p->Buffer()); };
    EXPECT_TRUE(Buffer(s.m_pL2)->IsActive());
    s.m_pL3->SetActiveMask(nullptr);

    // One call with a mask sets four things: the active child is B, the top layer is L1, the
    // channel's index is 1 for L1, and L1's own mask index is 1 for B.
    s.m_pChannel->SetActiveLayer(s.m_pB);
    EXPECT_EQ(s.m_pChannel->ActiveLayer(), s.m_pB);
    EXPECT_EQ(s.m_pChannel->ActiveTopLayer(), s.m_pL1);
    EXPECT_EQ(s.m_pChannel->ActiveIndex(), 1u);
    EXPECT_EQ(s.m_pL1->ActiveMaskIndex(), 1u);
    EXPECT_EQ(s.m_pL1->ActiveMask(), s.m_pB);
    EXPECT_TRUE(s.m_pChannel->NeedsRemix());
    // Only the buffer of the active child is in use, so changing it switches the old one off and
    // the new one on.
    EXPECT_FALSE(Buffer(s.m_pL2)->IsActive());
    EXPECT_TRUE(Buffer(s.m_pB)->IsActive());

    // Null and the active child itself are ignored.
    s.m_pChannel->SetNeedsRemix(false);
    s.m_pChannel->SetActiveLayer(nullptr);
    s.m_pChannel->SetActiveLayer(s.m_pB);
    EXPECT_FALSE(s.m_pChannel->NeedsRemix());

    // Another layer resets every layer's active mask; the base layer paints without buffer.
    s.m_pChannel->SetActiveLayer(s.Base());
    // The mask index goes back to the value for none; CheckValidity refuses a mask index left
    // behind in a layer that is not active.
    EXPECT_EQ(s.m_pL1->ActiveMaskIndex(), TextureSet::s_iNoMask);
    EXPECT_EQ(s.m_pChannel->ActiveIndex(), 0u);
    EXPECT_FALSE(Buffer(s.m_pB)->IsActive());
    EXPECT_FALSE(Buffer(s.Base())->IsActive());
    EXPECT_NO_THROW(s.m_pChannel->CheckValidity());
}

TEST(TextureChannel, StructureChanges)
{
    struct Case
    {
        const char *m_pWhat;
        std::function<void(Stack &)> m_fChange;
        // The layers from the bottom up, each with its masks in brackets.
        const char *m_pOrder;
        const char *m_pActive; ///< the active child
        // Whether the change must ask for a remix. Calls that are ignored must leave the flag
        // alone.
        bool m_bChanged;
    };
    // A null parent means the top of the stack, and the last argument of MoveLayer is true for
    // below the target and false for above it. Moving L3 above L1 turns Base, L1, L2, L3 into
    // Base, L1, L3, L2: the active layer is still L2, but its index goes from 2 to 3. A layer
    // dropped on a mask is refused as a parent change, since masks have no masks, but accepted as
    // a move, where it becomes the mask's neighbour.
    const Case aCases[] = {
        {"reparent onto a mask", [](Stack &s) { s.m_pChannel->ReparentLayer(s.m_pL3, s.m_pA); },
         "Base L1[A B] L2 L3", "L2", false},
        {"reparent onto itself", [](Stack &s) { s.m_pChannel->ReparentLayer(s.m_pL3, s.m_pL3); },
         "Base L1[A B] L2 L3", "L2", false},
        {"mask to no parent", [](Stack &s) { s.m_pChannel->ReparentLayer(s.m_pA, nullptr); }, "Base L1[B] L2 L3 A",
         "L2", true},
        {"layer under another", [](Stack &s) { s.m_pChannel->ReparentLayer(s.m_pL3, s.m_pL2); },
         "Base L1[A B] L2[L3]", "L2", true},
        {"mask to another layer", [](Stack &s) { s.m_pChannel->ReparentLayer(s.m_pB, s.m_pL3); },
         "Base L1[A] L2 L3[B]", "L2", true},
        {"move above", [](Stack &s) { s.m_pChannel->MoveLayer(s.m_pL3, s.m_pL1, false); }, "Base L1[A B] L3 L2",
         "L2", true},
        {"move below", [](Stack &s) { s.m_pChannel->MoveLayer(s.m_pL3, s.m_pL1, true); }, "Base L3 L1[A B] L2",
         "L2", true},
        {"move within masks", [](Stack &s) { s.m_pChannel->MoveLayer(s.m_pB, s.m_pA, true); }, "Base L1[B A] L2 L3",
         "L2", true},
        {"move into a mask group", [](Stack &s) { s.m_pChannel->MoveLayer(s.m_pL3, s.m_pA, false); },
         "Base L1[A L3 B] L2", "L2", true},
        {"move a mask to the top level", [](Stack &s) { s.m_pChannel->MoveLayer(s.m_pA, s.m_pL3, false); },
         "Base L1[B] L2 L3 A", "L2", true},
        {"move without target", [](Stack &s) { s.m_pChannel->MoveLayer(s.m_pL3, nullptr, false); },
         "Base L1[A B] L2 L3", "L2", false},
        {"unlink the base", [](Stack &s) { s.m_pChannel->UnlinkLayer(s.Base()); }, "Base L1[A B] L2 L3", "L2", false},
        {"unlink the active layer",
         [](Stack &s) {
             // Unlinking comes first so that the channel no longer refers to the layer when it is
             // deleted. The base becomes active, not the neighbour L1.
             s.m_pChannel->UnlinkLayer(s.m_pL2);
             delete s.m_pL2;
         },
         "Base L1[A B] L3", "Base", true},
        {"unlink another layer",
         [](Stack &s) {
             s.m_pChannel->UnlinkLayer(s.m_pL3);
             delete s.m_pL3;
         },
         "Base L1[A B] L2", "L2", true},
        {"unlink a mask",
         [](Stack &s) {
             // Masks are unlinked through the channel as well, and the active layer L2 is not
             // affected.
             s.m_pChannel->UnlinkLayer(s.m_pA);
             delete s.m_pA;
         },
         "Base L1[B] L2 L3", "L2", true},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // A new stack for each case, as the changes move and delete layers.
        Stack s;
        c.m_fChange(s);
        EXPECT_EQ(s.Order(), QString::fromLatin1(c.m_pOrder));
        EXPECT_EQ(Name(s.m_pChannel->ActiveLayer()), QString::fromLatin1(c.m_pActive));
        EXPECT_EQ(s.m_pChannel->NeedsRemix(), c.m_bChanged);
        for (unsigned i = 0; i < s.m_pChannel->LayerCount(); ++i)
        {
            // The usage follows the place: A gets 0 once it stands at the top level, and L3 gets 1
            // once it lies under L2.
            auto *pLayer = dynamic_cast<TextureSet *>(s.m_pChannel->Layer(i));
            EXPECT_EQ(int(pLayer->Usage()), 0) << Name(pLayer).toStdString();
            for (TextureSet *pMask : pLayer->Masks())
                EXPECT_EQ(int(pMask->Usage()), 1) << Name(pMask).toStdString();
        }
        // Also checks that the stored active index still fits after layers below the active one
        // have moved.
        EXPECT_NO_THROW(s.m_pChannel->CheckValidity());
    }
}

// A layer or target of another stack is refused before anything moves.
TEST(TextureChannel, MoveLayerRefusesLayersOfAnotherStack)
{
    Stack s;
    Stack cOther;
    const QString sOrder = s.Order(), sOtherOrder = cOther.Order();
    // The four calls cover a foreign layer, a foreign target layer, a foreign target mask, and a
    // foreign mask as the thing moved.
    s.m_pChannel->MoveLayer(cOther.m_pL3, s.m_pL1, false);
    s.m_pChannel->MoveLayer(s.m_pL3, cOther.m_pL1, false);
    s.m_pChannel->MoveLayer(s.m_pL3, cOther.m_pA, false);
    s.m_pChannel->MoveLayer(cOther.m_pA, s.m_pL1, true);
    EXPECT_EQ(s.Order(), sOrder);
    EXPECT_EQ(cOther.Order(), sOtherOrder);
    EXPECT_FALSE(s.m_pChannel->NeedsRemix());
    // The order alone would not show a layer that kept its place but was given to the other
    // channel.
    EXPECT_EQ(cOther.m_pL3->Container(), cOther.m_pChannel);
}

TEST(TextureChannel, PoolOperations)
{
    Stack s;
    // The file name goes to the base layer, which also takes its name from the channel: Color
    // gives Color Background. The next step shows that renaming the channel renames the base
    // again.
    s.m_pChannel->SetFileName(QStringLiteral("/paint/skin_u1_v1.png"));
    EXPECT_EQ(s.Base()->Node::Name(), QStringLiteral("Color Background"));
    EXPECT_TRUE(s.Base()->FileName().startsWith(QStringLiteral("/paint/skin")));
    EXPECT_TRUE(s.m_pChannel->NeedsRemix());

    s.m_pChannel->SetName(QStringLiteral("Bump"));
    EXPECT_EQ(s.Base()->Node::Name(), QStringLiteral("Bump Background"));
    EXPECT_EQ(s.m_pChannel->Name(), QStringLiteral("Bump"));
    EXPECT_EQ(s.m_pChannel->Node::Name(), QStringLiteral("Bump"));

    // Hiding the channel hides the layers above the base, while the base stays visible.
    s.m_pChannel->SetVisible(false);
    EXPECT_TRUE(s.Base()->Visible());
    EXPECT_FALSE(s.m_pL2->Visible());
    EXPECT_FALSE(s.m_pL3->Visible());

    s.m_pChannel->SetNeedsRemix(false);
    s.m_pChannel->SetDirty(false);
    EXPECT_FALSE(s.m_pChannel->NeedsRemix());
    // Raising the dirty flag also asks for a remix, and clearing it does not take that back. This
    // is why both flags have to be cleared separately.
    s.m_pChannel->SetDirty(true);
    s.m_pChannel->SetDirty(false);
    EXPECT_TRUE(s.m_pChannel->NeedsRemix());

    for (TextureSet *pLayer : {s.Base(), s.m_pL1, s.m_pL2})
        pLayer->SetContentChanged();
    // Reloading reaches the upper layers too, not just the base.
    s.m_pChannel->Reload();
    for (TextureSet *pLayer : {s.Base(), s.m_pL1, s.m_pL2})
        EXPECT_FALSE(pLayer->IsContentChanged());

    // Only the base layer is saved.
    for (TextureSet *pLayer : {s.Base(), s.m_pL2})
    {
        // Both layers get a tile that could be saved, so a single file in the directory shows that
        // L2 was left out.
        pLayer->OwnPool()->SetFileName(QStringLiteral("<4,gray,opaque,8>"));
        ASSERT_TRUE(pLayer->Tile(Cell(0, 0), false));
    }
    QTemporaryDir cDir;
    s.m_pChannel->Save(cDir.filePath(QStringLiteral("color.png")), QString(), nullptr, true);
    EXPECT_EQ(QDir(cDir.path()).entryList(QDir::Files), QStringList({QStringLiteral("color.png")}));

    // One mixer for every channel, made on first need; layers see it then.
    PaintChannelFixture cOther;
    // The first call makes the mixer. The other channel and the layer are asked afterwards and
    // must answer the same object.
    TextureMixer *pMixer = s.m_pChannel->Mixer();
    EXPECT_TRUE(dynamic_cast<TextureSetMixer *>(pMixer));
    EXPECT_EQ(cOther.m_pChannel->Mixer(), pMixer);
    EXPECT_EQ(s.m_pL1->Mixer(), pMixer);

    EXPECT_EQ(s.m_pChannel->GPUMemoryUsageInBytes(), 0);
    s.m_pChannel->SetRenderMode(1);
    EXPECT_EQ(s.m_pChannel->RenderMode(), 1u);
    EXPECT_EQ(s.m_pChannel->GPUMemoryUsageInBytes(), 0) << "nothing is on the card yet";
    EXPECT_EQ(int(s.m_pChannel->Usage()), 3);
    EXPECT_FALSE(s.m_pChannel->IsDirty());
}

TEST(TextureChannel, CheckValidityFindsEachBrokenStructure)
{
    struct Case
    {
        // The error expected from CheckValidity once the stack is broken.
        const char *m_pMessage;
        std::function<void(Stack &)> m_fBreak;
    };
    // The active state is broken with a child, a top layer and an index. With four layers, 5 is
    // out of range; 1 is in range but is L1, not the given L2; with L2 and 2 matching, L3 is wrong
    // as the child, being neither L2 nor one of its masks.
    const Case aCases[] = {
        {"Texture channel not found in material", [](Stack &s) { s.m_cMaterial.m_aChannels.clear(); }},
        {"Texture channel referenced twice",
         [](Stack &s) { s.m_cMaterial.m_aChannels.push_back(s.m_cMaterial.m_aChannels[0]); }},
        {"Tile live states do not match",
         [](Stack &s) {
             // A mask's tile whose live state differs from the material's for its area.
             s.m_pA->OwnPool()->SetFileName(QStringLiteral("<4,gray,opaque,8>"));
             Texture *pTile = s.m_pA->Tile(Cell(0, 0), false);
             ASSERT_TRUE(pTile);
             // The material must disagree with the tile in both cases. A live tile has its area
             // listed as not live; for a tile that is not live, listing the area below is enough.
             if (pTile->IsLive())
                 s.m_cMaterial.m_aNotLive.push_back({0, 0});
             s.m_cMaterial.m_aTileAreas.push_back(Cell(0, 0));
         }},
        {"Bad active index",
         [](Stack &s) { s.m_pBreakable->SetBrokenActive(s.m_pL2, s.m_pL2, 5); }},
        {"Bad active pointer", [](Stack &s) { s.m_pBreakable->SetBrokenActive(s.m_pL2, s.m_pL2, 1); }},
        {"Bad active child pointer", [](Stack &s) { s.m_pBreakable->SetBrokenActive(s.m_pL3, s.m_pL2, 2); }},
        {"multiple active children",
         [](Stack &s) {
             TextureSet *pC = s.AddMask(s.m_pL3, QStringLiteral("C"));
             // The order matters: making A active resets the active mask of every layer, so L3
             // gets its own afterwards. Then L1 and L3 both have an active mask.
             s.m_pChannel->SetActiveLayer(s.m_pA);
             s.m_pL3->SetActiveMask(pC);
         }},
        {"Bad active child pointer in layer", [](Stack &s) { s.m_pL1->SetActiveMask(s.m_pB); }},
        {"Wrong usage type", [](Stack &s) { s.m_pL3->SetUsage(static_cast<enum TexturePool::Usage>(1)); }},
        {"Heirarchy is too deep", [](Stack &s) { s.AddMask(s.m_pA, QStringLiteral("Deep")); }},
        {"Wrong child layer type", [](Stack &s) { s.m_pB->SetUsage(static_cast<enum TexturePool::Usage>(0)); }},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pMessage);
        // Passing true provides m_pBreakable, through which some cases set an active state that
        // the normal calls would not produce.
        Stack s(true);
        // The stack must be sound before the change, so that the error can only come from what the
        // case broke.
        EXPECT_NO_THROW(s.m_pChannel->CheckValidity());
        c.m_fBreak(s);
        ExpectError([&] { s.m_pChannel->CheckValidity(); }, QString::fromLatin1(c.m_pMessage),
                    "TextureChannel::CheckValidity");
    }
}
