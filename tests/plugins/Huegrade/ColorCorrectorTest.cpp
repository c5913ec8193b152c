// The colour corrector without drawing: its settings, curves and lookups, the layer it chooses
// and its record.
#include "Huegrade/ColorCorrector.h"

#include "CorrectorScene.h"

#include "AttributeWatch.h"
#include "NURBSCurve.h"
#include "objectmodel/MemoryStream.h"
#include "Error.h"

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

// Checks what the colour corrector does without drawing: its attributes, the lookups made from its
// curves, the choice of a layer and the serialised record. Apart from the lookup test, which works
// on bare curves, the tests build a scene first and then a corrector, because a new corrector
// takes its target from the layers active at that moment. Changed curve points reach the lookups
// through CurveValueChanged, and LookupValue reads the result. The record is written to a memory
// stream, which is reopened and read by a second corrector.
TEST(ColorCorrector, AttributesInOrderWithTheirRangesAndItems)
{
    CorrectorScene cScene;
    auto pCorrector = NewCorrector();
    ASSERT_TRUE(pCorrector);
    EXPECT_EQ(pCorrector->RuntimeClass()->Name(), QStringLiteral("ColorCorrector"));
    EXPECT_TRUE(pCorrector->RuntimeClass()->IsDerivedFrom(Operation::StaticClass()));
    // The qualified call reaches Node's own Name, whatever a derived class declares under that
    // name.
    EXPECT_EQ(pCorrector->Node::Name(), QString());

    std::vector<const Attribute *> aAttributes;
    // Inserting each attribute at the front reverses the chain, so a chain of c, b, a is listed as
    // a, b, c. The corrector's attribute for itself is left out.
    for (const Attribute *p = pCorrector->FirstAttribute(); p; p = p->Next())
        if (p != &pCorrector->ThisAttribute())
            aAttributes.insert(aAttributes.begin(), p);
    QStringList aIDs;
    for (const Attribute *p : aAttributes)
        aIDs << p->ID();
    // The two commas at the end stand for two attributes without an ID. After the eleven named
    // ones they have the indices 11 and 12, and both must be hidden.
    EXPECT_EQ(aIDs.join(QLatin1Char(',')),
              QStringLiteral("Hue,Saturation,Value,Channel,curveRGB,curveR,curveG,curveB,curveV,curveS,Preview,,"));
    EXPECT_FALSE(aAttributes[11]->Visible());
    EXPECT_FALSE(aAttributes[12]->Visible());

    struct Range
    {
        const AttributeFloatRange *attribute;
        float low, high;
    };
    for (const Range &r : {Range{&pCorrector->m_fHue, -180.0f, 180.0f}, Range{&pCorrector->m_fSaturation, -100.0f, 100.0f},
                           Range{&pCorrector->m_fValue, -100.0f, 100.0f}})
    {
        EXPECT_EQ(r.attribute->Min(), r.low) << r.attribute->ID().toStdString();
        EXPECT_EQ(r.attribute->Max(), r.high) << r.attribute->ID().toStdString();
        EXPECT_EQ(r.attribute->Value(), 0.0f) << r.attribute->ID().toStdString();
    }
    EXPECT_FLOAT_EQ(pCorrector->m_fHue.LabelWidth(), 0.1f);
    QStringList aItems;
    for (unsigned i = 0; i < pCorrector->m_eChannel.ItemCount(); ++i)
        aItems << pCorrector->m_eChannel.Item(i);
    // The order matters beyond the display: an item's index is also the number of its curve, so 3
    // is blue and 5 is saturation for Curve and LookupValue.
    EXPECT_EQ(aItems.join(QLatin1Char(',')), QStringLiteral("RGB,Red,Green,Blue,Value,Saturation"));
    EXPECT_EQ(pCorrector->m_eChannel.Value(), 0);
    EXPECT_TRUE(pCorrector->m_bPreview.Value());
    EXPECT_EQ(pCorrector->ExecutionState(), 0);
}

TEST(ColorCorrector, EveryChannelStartsWithItsOwnIdentityCurve)
{
    CorrectorScene cScene;
    auto pCorrector = NewCorrector();
    for (unsigned k = 0; k < ColorCorrector::s_iCurveCount; ++k)
    {
        const NURBSCurve *pCurve = pCorrector->Curve(k);
        ASSERT_NE(pCurve, nullptr) << k;
        EXPECT_EQ(pCurve->GetDegree(), 3);
        // This must hold before the loop reads four control points, so it stops the test instead
        // of only reporting.
        ASSERT_EQ(pCurve->m_iCount, 4);
        for (int i = 0; i < 4; ++i)
        {
            // Control points at 0, 1/3, 2/3 and 1 on the diagonal make the cubic a straight line
            // on which x equals the curve's parameter.
            EXPECT_FLOAT_EQ(pCurve->m_aCPs[unsigned(i)].x, float(i) / 3.0f);
            EXPECT_FLOAT_EQ(pCurve->m_aCPs[unsigned(i)].y, float(i) / 3.0f);
        }
        // Each curve is compared with all earlier ones. If two channels shared a curve, bending
        // one would change the other.
        for (unsigned j = 0; j < k; ++j)
            EXPECT_NE(pCorrector->Curve(j), pCurve);
        // Entry i stands for the input i / 511, so the entries run from exactly 0 to exactly 1,
        // and entry 255 is about 0.499.
        for (unsigned i = 0; i < ColorCorrector::s_iLookupSize; ++i)
            ASSERT_NEAR(pCorrector->LookupValue(k, i), float(i) / 511.0f, 2e-6f) << "slot " << k << " entry " << i;
    }
}

TEST(ColorCorrector, LookupHoldsTheCurvesHeightAtEachEntrysX)
{
    // A curve through points off the diagonal: entry i is its y where its x is i / 511.
    struct Case
    {
        const char *name;
        std::vector<Vector> points;
        float entry0, entry255, entry511;
        float low, high;
    };
    // In the third case the cubic has x = 0.5 at its middle and a height of (0.5 + 3 * 2 + 3 * 2 +
    // 1.5) / 8 = 1.75, which the lookup limits to 1. The fourth reaches -0.75 there and is limited
    // to 0, but its last entry keeps the end point's 0.5. The inverted curve gives 1 - 255/511 =
    // 256/511 at entry 255.
    const std::vector<Case> aCases = {
        {"identity", {{0, 0, 0}, {1.0f / 3, 1.0f / 3, 0}, {2.0f / 3, 2.0f / 3, 0}, {1, 1, 0}}, 0.0f, 255.0f / 511, 1.0f, 0, 1},
        {"inverted", {{0, 1, 0}, {1.0f / 3, 2.0f / 3, 0}, {2.0f / 3, 1.0f / 3, 0}, {1, 0, 0}}, 1.0f, 256.0f / 511, 0.0f, 0, 1},
        {"pulled above one", {{0, 0.5f, 0}, {0.3f, 2.0f, 0}, {0.7f, 2.0f, 0}, {1, 1.5f, 0}}, 0.5f, 1.0f, 1.0f, 0, 1},
        {"pulled below zero", {{0, -0.5f, 0}, {0.3f, -1.0f, 0}, {0.7f, -1.0f, 0}, {1, 0.5f, 0}}, 0.0f, 0.0f, 0.5f, 0, 1},
    };
    for (const Case &c : aCases)
    {
        NURBSCurve cCurve(3, false);
        for (const Vector &p : c.points)
            cCurve.AddCP(p, -1);
        const auto aLookup = ColorCorrector::CurveLookup(&cCurve);
        EXPECT_NEAR(aLookup[0], c.entry0, 1e-5f) << c.name;
        EXPECT_NEAR(aLookup[255], c.entry255, 1e-5f) << c.name;
        EXPECT_NEAR(aLookup[511], c.entry511, 1e-5f) << c.name;
        // The three entries above are samples. This loop makes sure that no entry in between
        // leaves the range.
        for (float v : aLookup)
        {
            ASSERT_GE(v, c.low) << c.name;
            ASSERT_LE(v, c.high) << c.name;
        }
    }
    // Where the curve's x is not the parameter, the height follows x: the curve of a
    // gamma-like shape stays below the diagonal and rises steadily.
    NURBSCurve cBent(3, false);
    // Halfway along its parameter this curve is at x = 0.6875 and y = 0.3125. That height
    // therefore belongs near entry 351 and not near entry 255.
    for (const Vector &p : {Vector(0, 0, 0), Vector(0.6f, 0.1f, 0), Vector(0.9f, 0.4f, 0), Vector(1, 1, 0)})
        cBent.AddCP(p, -1);
    const auto aBent = ColorCorrector::CurveLookup(&cBent);
    for (unsigned i = 1; i < aBent.size(); ++i)
    {
        ASSERT_GE(aBent[i], aBent[i - 1]) << i;
        // The curve meets the diagonal at both ends, so the small allowance absorbs rounding
        // there.
        ASSERT_LE(aBent[i], float(i) / 511.0f + 1e-6f) << i;
    }
    // Without a curve, or without points, the lookup is the identity.
    NURBSCurve cEmpty(3, false);
    // The casts give both list elements the same pointer type, without which the type of the
    // braced list could not be deduced.
    for (const NURBSCurve *pCurve : {static_cast<const NURBSCurve *>(nullptr), static_cast<const NURBSCurve *>(&cEmpty)})
    {
        const auto aLookup = ColorCorrector::CurveLookup(pCurve);
        EXPECT_EQ(aLookup[0], 0.0f);
        EXPECT_FLOAT_EQ(aLookup[300], 300.0f / 511.0f);
        EXPECT_EQ(aLookup[511], 1.0f);
    }
}

TEST(ColorCorrector, SettingsRestartTheSingleShotPreviewAndChannelsAnnounceThemselves)
{
    CorrectorScene cScene;
    auto pCorrector = NewCorrector();
    std::vector<int> aModes;
    // The connected function runs inside the signal call, so aModes is filled as soon as SetValue
    // returns.
    QObject::connect(pCorrector.get(), &ColorCorrector::CurveModeChange, [&aModes](int i) { aModes.push_back(i); });

    EXPECT_FALSE(pCorrector->IsTimerActive());
    for (AttributeFloatRange *p : {&pCorrector->m_fHue, &pCorrector->m_fSaturation, &pCorrector->m_fValue})
    {
        p->SetValue(10.0f, 0);
        EXPECT_TRUE(pCorrector->IsTimerActive()) << p->ID().toStdString();
        pCorrector->CurveValueChanged();
        EXPECT_TRUE(pCorrector->IsTimerActive());
    }
    pCorrector->m_eChannel.SetValue(3, 0);
    // Besides sending the second signal, this makes saturation the current channel, which is the
    // one ResetCurrentCurve replaces below.
    pCorrector->m_eChannel.SetValue(5, 0);
    EXPECT_EQ(aModes, std::vector<int>({3, 5}));

    // Resetting replaces the current channel's curve only, announcing the new one.
    NURBSCurve *pOld = pCorrector->Curve(5);
    // Lifting the second control point to 0.9 raises entry 150 from about 0.29 to about 0.55. The
    // bound of 0.5 thus proves that the lookup followed the curve before the reset is tried.
    pOld->MoveCP(1, Vector(0.3f, 0.9f, 0.0f));
    pCorrector->CurveValueChanged();
    EXPECT_GT(pCorrector->LookupValue(5, 150), 0.5f);
    const NURBSCurve *pOther = pCorrector->Curve(4);
    struct Listener : Node
    {
        void OnNodeEvent(const Attribute &, NodeEventType eType) override { aEvents.push_back(eType); }
        std::vector<NodeEventType> aEvents;
    } cListener;
    AttributeWatch cWatch(&cListener, QStringLiteral("watch"));
    cWatch.Connect(pCorrector->CurveSlot(5));
    // Connecting may already have caused events. Clearing the list leaves only those that the
    // reset causes.
    cListener.aEvents.clear();
    // The old curve is replaced here, so pOld is not used from this point on.
    pCorrector->ResetCurrentCurve();
    EXPECT_NE(pCorrector->Curve(5), nullptr);
    // The same address as before shows that the value channel's curve was left alone.
    EXPECT_EQ(pCorrector->Curve(4), pOther);
    EXPECT_EQ(pCorrector->Curve(5)->m_iCount, 4);
    EXPECT_NE(std::find(cListener.aEvents.begin(), cListener.aEvents.end(), etValueChanged), cListener.aEvents.end());
    EXPECT_NEAR(pCorrector->LookupValue(5, 150), 150.0f / 511.0f, 2e-6f);
    // Detaches the watch from the curve slot while the corrector and the listener both still
    // exist.
    cWatch.ClearSource();
}

// Each case sets up one or two channels, makes a corrector and looks at the layer it chose. A
// channel whose bottom layer is active does not qualify, and among those that do the last one
// wins.
TEST(ColorCorrector, TargetIsTheActiveLayerAboveTheBottomOfTheLastQualifyingChannel)
{
    struct Case
    {
        const char *name;
        // What is active in the first and the second channel: "base", "layer", "mask", or "" (no channel).
        const char *first;
        const char *second;
        // The expected target: "", "first layer", "second layer".
        const char *target;
    };
    const Case aCases[] = {
        {"only bottom layers", "base", "base", ""},
        {"a layer", "layer", "", "first layer"},
        {"a mask stands for its layer", "mask", "", "first layer"},
        {"the later channel wins", "layer", "layer", "second layer"},
        {"an earlier qualifying channel counts when the later has none", "layer", "base", "first layer"},
    };
    for (const Case &c : aCases)
    {
        // A new scene for every case keeps the channels of earlier cases out of the choice.
        CorrectorScene cScene;
        TexturePool *aLayers[2] = {nullptr, nullptr};
        const char *aActive[2] = {c.first, c.second};
        for (int i = 0; i < 2; ++i)
        {
            if (!*aActive[i])
                continue;
            PaintChannel &cChannel = cScene.AddChannel(QStringLiteral("Channel%1").arg(i));
            TextureSet *pLayer = cChannel.AddLayer(QStringLiteral("Paint"));
            aLayers[i] = pLayer;
            // Wrapping the name in a QByteArray compares the text. Comparing two char pointers
            // would only compare addresses.
            if (QByteArray(aActive[i]) == "base")
                cChannel.m_pChannel->SetActiveLayer(cChannel.m_pChannel->BaseLayer());
            else if (QByteArray(aActive[i]) == "mask")
                cChannel.m_pChannel->SetActiveLayer(cChannel.AddMask(pLayer));
            else
                cChannel.m_pChannel->SetActiveLayer(pLayer);
        }
        // Must follow the loop, since the choice is made from the layers that are active when the
        // corrector is created.
        auto pCorrector = NewCorrector();
        const QByteArray sTarget(c.target);
        TexturePool *pExpected = sTarget == "first layer" ? aLayers[0] : sTarget == "second layer" ? aLayers[1] : nullptr;
        EXPECT_EQ(pCorrector->Target(), pExpected) << c.name;
        // Target and material go together: either both are set or both are null.
        EXPECT_EQ(pCorrector->TargetMaterial(), pExpected ? &cScene.m_cMaterial : nullptr) << c.name;
        EXPECT_EQ(pCorrector->BackupCount(), 0u) << c.name << ": nothing is copied before it is needed";
    }
}

TEST(ColorCorrector, TargetHandedInIsCorrectedAndWithoutTargetNothingHappens)
{
    CorrectorScene cScene;
    PaintChannel &cChannel = cScene.AddChannel(QStringLiteral("Color"));
    TextureSet *pFirst = cChannel.AddLayer(QStringLiteral("First"));
    TextureSet *pSecond = cChannel.AddLayer(QStringLiteral("Second"));
    cChannel.m_pChannel->SetActiveLayer(pSecond);
    auto pCorrector = NewCorrector();
    EXPECT_EQ(pCorrector->Target(), pSecond);
    // The handed-in layer replaces the choice made at creation, although the second layer is still
    // the active one.
    pCorrector->SetTarget(pFirst, &cScene.m_cMaterial);
    EXPECT_EQ(pCorrector->Target(), pFirst);

    // With only the bottom layer active there is no target: updates, restores and executions
    // do nothing, and no undo step would be recorded.
    cChannel.m_pChannel->SetActiveLayer(cChannel.m_pChannel->BaseLayer());
    // A second corrector is needed because the first one already has its target.
    auto pNone = NewCorrector();
    ASSERT_EQ(pNone->Target(), nullptr);
    pNone->Update(false);
    EXPECT_FALSE(pNone->IsBusy());
    pNone->RestoreTiles();
    // The result of false says that nothing was executed, and the state accordingly stays at 0.
    EXPECT_FALSE(pNone->ExecuteAndInvert());
    EXPECT_EQ(pNone->ExecutionState(), 0);
    EXPECT_EQ(pNone->BackupCount(), 0u);
}

TEST(ColorCorrector, RecordHoldsTheStateAndThePool)
{
    CorrectorScene cScene;
    PaintChannel &cChannel = cScene.AddChannel(QStringLiteral("Color"));
    TextureSet *pFirst = cChannel.AddLayer(QStringLiteral("First"));
    TextureSet *pSecond = cChannel.AddLayer(QStringLiteral("Second"));
    cChannel.m_pChannel->SetActiveLayer(pFirst);
    auto pCorrector = NewCorrector();
    ASSERT_EQ(pCorrector->Target(), pFirst);

    detail::MemoryStream cStream;
    pCorrector->Serialize(cStream);
    const QByteArray aBytes = cStream.Bytes();
    ASSERT_GE(aBytes.size(), 4);
    // The record begins with the execution state as a 32-bit number, which is 0 before any
    // execution. The pool follows it.
    EXPECT_EQ(aBytes.left(4), QByteArray(4, '\0'));

    // Read back by a corrector re-created while another layer is active: the record decides.
    cChannel.m_pChannel->SetActiveLayer(pSecond);
    auto pCopy = NewCorrector();
    // The copy has to start with a different target, otherwise finding pFirst after reading would
    // prove nothing.
    ASSERT_EQ(pCopy->Target(), pSecond);
    cStream.Reopen(false);
    pCopy->Serialize(cStream);
    EXPECT_EQ(pCopy->Target(), pFirst);
    EXPECT_EQ(pCopy->ExecutionState(), 0);
    EXPECT_EQ(pCopy->BackupCount(), 0u);

    // A damaged state is refused.
    detail::MemoryStream cDamaged;
    // The executions in these tests lead only to the states 0, 1 and 2, so 7 cannot come from
    // them.
    const int32_t iBad = 7;
    cDamaged.Write(&iBad, 4);
    // A valid layer follows the bad state, laid out as in a real record, so the state is the only
    // reason to refuse it.
    cDamaged.WritePointer(pFirst);
    cDamaged.Reopen(false);
    auto pDamaged = NewCorrector();
    try
    {
        pDamaged->Serialize(cDamaged);
        // Reached only if Serialize returns normally. It records the failure, which the missing
        // exception alone would not do.
        ADD_FAILURE() << "a state of 7 was accepted";
    }
    catch (Error *pError)
    {
        // The error is thrown as a pointer, so the handler has to dispose of it through Discard.
        pError->Discard();
    }
}
