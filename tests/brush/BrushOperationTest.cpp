/*
 * Pins down the settings that BrushOperation gives its brushes: their attributes, the rules for
 * reading and changing them, and how they are recorded, serialized and assigned. Each test creates
 * a BrushInterface before its brushes; it supplies the preset falloff curve and counts floods.
 * PatchBrush collects the IDs of announced attributes in m_aEvents, which a test clears right
 * before the step it wants to observe. HardBrush adds a size accessor and a hardness of its own to
 * show what a derived class may change. The record and assignment tests fill one brush with
 * distinct values and look for them in another.
 */
#include "BrushOperation.h"

#include "BrushConfiguration.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "brush/BrushTestServices.h"
#include "objectmodel/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <typeinfo>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A curve of three points with a filled table of samples.
std::unique_ptr<NURBSCurve> SampledCurve(std::initializer_list<float> aSamples)
{
    auto pCurve = std::make_unique<NURBSCurve>(3, false);
    pCurve->AddCP(Vector(0, 1, 0), -1);
    pCurve->AddCP(Vector(0.5f, 0.5f, 0), -1);
    pCurve->AddCP(Vector(1, 0, 0), -1);
    // The samples go straight into the table, so falloff lookups give exactly these numbers,
    // whatever the shape of the curve. Their count is independent of the three control points.
    for (float fSample : aSamples)
        pCurve->m_aPrecalc.Add(fSample);
    return pCurve;
}

} // namespace

TEST(BrushOperation, RegistrationAndFixedAnswers)
{
    const ClassDesc *pClass = BrushOperation::StaticClass();
    EXPECT_EQ(pClass->Name(), QStringLiteral("kalvex::BrushOperation"));
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Brush Operation"));
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());
    EXPECT_EQ(pClass->Version(), 0);
    EXPECT_EQ(pClass->FileVersion(), 0);
    // The lookup by name has to find the very same description object, not an equal one.
    EXPECT_EQ(ClassDesc::ByName(QStringLiteral("kalvex::BrushOperation")), pClass);

    BrushInterface cInterface;
    // Created through the class description, which hands out a Node; the cast below is fatal on
    // failure because everything after it uses pBrush.
    std::unique_ptr<Node> pNode(pClass->CreateInstances(1));
    auto *pBrush = dynamic_cast<BrushOperation *>(pNode.get());
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBrush->RuntimeClass(), pClass);
    EXPECT_TRUE(pBrush->IsKindOf(Operation::StaticClass()) || pBrush->IsKindOf(Node::StaticClass()));
    EXPECT_TRUE(pBrush->ExecuteAndInvert());
    EXPECT_EQ(int(pBrush->StampSizingMode()), 0);
    EXPECT_FALSE(pBrush->PatchesAtRelease());
    EXPECT_TRUE(pBrush->PressureControlsBrushSize());
    EXPECT_TRUE(pBrush->PressureControlsBrushStrength());
    EXPECT_FALSE(pBrush->CustomPicker());
    EXPECT_FALSE(pBrush->HasCustomCursor());
    EXPECT_FALSE(pBrush->CanLockLayer());
    EXPECT_EQ(pBrush->OverlayIcon(), QString());
    EXPECT_EQ(pBrush->OverlayOffset(), QPoint(0, 0));
    EXPECT_EQ(pBrush->AttributeHolderNode(), pBrush);
    // Without an active configuration there is no tool to take texts from, so the identifier and
    // display name below are empty strings.
    EXPECT_EQ(pBrush->ActiveConfiguration(), nullptr);
    EXPECT_EQ(pBrush->StringID(), QString());
    EXPECT_EQ(pBrush->DisplayName(), QString());
    EXPECT_EQ(pBrush->CurrentTriggerType(), BrushOperation::ttDefault);
    EXPECT_FLOAT_EQ(pBrush->EffectiveBrushSize(), 0.0f);
}

TEST(BrushOperation, AttributesInConstructorOrder)
{
    // The expected concrete type of an attribute; it selects the type and default value checks in
    // the switch below.
    enum Kind
    {
        kBool,
        kRange,
        kCheckable,
        kEnumeration,
        kStamp,
        kMirror,
        kGate,
        kVoid,
        kCurve,
        kInt,
        kCurvePointer,
        kAngles
    };
    // One expected attribute. The fields are compared one by one with the attribute at the same
    // position in the brush.
    struct Row
    {
        const char *m_pKey;
        Kind m_eKind;
        const char *m_pName; ///< null: the key
        const char *m_pCategory;
        int m_iIndex; ///< −1: the running construction count
        bool m_bVisible;
    };
    // The rows stand in construction order and are matched by position, so an attribute added to
    // the constructor needs its row at the same place. The four rows with a fixed index (4, 2, 8
    // and 10) show that this index is independent of the position.
    const Row aRows[] = {
        {"screenspace", kBool, nullptr, "", -1, true},
        {"inverted", kBool, nullptr, "", -1, true},
        {"orienttosurface", kBool, nullptr, "", -1, true},
        {"normalbrushsize", kRange, nullptr, "", -1, true},
        {"normalbrushstrength", kRange, nullptr, "", -1, true},
        {"screenbrushsize", kRange, nullptr, "", -1, true},
        {"screenbrushstrength", kRange, nullptr, "", -1, true},
        {"maxbrushsize", kRange, nullptr, "", -1, true},
        {"maxbrushstrength", kRange, nullptr, "", -1, true},
        {"brushsizebias", kRange, nullptr, "", -1, true},
        {"brushstrengthbias", kRange, nullptr, "", -1, true},
        {"strokesmoothing", kCheckable, nullptr, "", -1, true},
        {"steadystroke", kCheckable, nullptr, "", -1, true},
        {"remembersize", kBool, nullptr, "", -1, true},
        {"direction", kEnumeration, nullptr, "", -1, true},
        {"stampcfg", kStamp, "Use Stamp", "", 4, true},
        {"mirrorcfg", kMirror, "Mirror", "", 2, true},
        {"flood", kGate, nullptr, "", -1, true},
        {"pressure", kVoid, nullptr, "", -1, true},
        {"falloff", kCurve, "Falloff", "Falloff", 8, true},
        {"falloffindex", kInt, nullptr, "", -1, false},
        {"falloffcurve", kCurvePointer, nullptr, "", -1, false},
        {"falloffbasedonfacingangle", kAngles, "Falloff based on Facing Angle", "Falloff", 10, false},
    };

    BrushInterface cInterface;
    auto pBrush = MakeBrush<PatchBrush>();
    // The node keeps its attributes newest first.
    std::vector<const Attribute *> aOwn;
    // Inserting each one at the front turns the list round into construction order.
    for (const Attribute *p = pBrush->FirstAttribute(); p; p = p->Next())
        aOwn.insert(aOwn.begin(), p);
    // Keeps only the attributes named in the table, leaving out others the node or the test brush
    // may have. The outer loop runs over the attributes, so their order survives and is not
    // replaced by that of the table.
    std::vector<const Attribute *> aBrush;
    for (const Attribute *p : aOwn)
        for (const Row &cRow : aRows)
            if (p->ID() == QLatin1String(cRow.m_pKey))
                aBrush.push_back(p);
    // Fatal, because the loop below indexes aBrush with the row numbers. A missing key or one that
    // occurs twice shows up here as a wrong count.
    ASSERT_EQ(aBrush.size(), std::size(aRows));

    int iPreviousRunning = -1;
    for (size_t i = 0; i < std::size(aRows); ++i)
    {
        const Row &cRow = aRows[i];
        const Attribute &cAttribute = *aBrush[i];
        // The checks are shared by all rows, so a failure message needs the key to tell which
        // attribute it is about.
        SCOPED_TRACE(cRow.m_pKey);
        EXPECT_EQ(cAttribute.ID(), QLatin1String(cRow.m_pKey));
        EXPECT_EQ(cAttribute.Name(), QLatin1String(cRow.m_pName ? cRow.m_pName : cRow.m_pKey));
        EXPECT_EQ(cAttribute.Category(), QLatin1String(cRow.m_pCategory));
        EXPECT_EQ(cAttribute.Visible(), cRow.m_bVisible);
        EXPECT_EQ(cAttribute.Owner(), pBrush.get());
        if (cRow.m_iIndex >= 0)
            EXPECT_EQ(cAttribute.Index(), cRow.m_iIndex);
        else
        {
            // The running index only has to grow, not to grow by one, since other attributes may
            // be counted in between. Rows with a fixed index do not touch iPreviousRunning. It
            // starts at −1, so a first index of 0 passes.
            EXPECT_GT(cAttribute.Index(), iPreviousRunning);
            iPreviousRunning = cAttribute.Index();
        }
        // typeid on the reference gives the dynamic type, so comparing it rejects derived classes
        // that a dynamic_cast would accept. Where a cast to a reference does not fit, it throws
        // and the test fails.
        const std::type_info &cType = typeid(cAttribute);
        switch (cRow.m_eKind)
        {
        case kBool:
            EXPECT_EQ(cType, typeid(AttributeInstance<bool>));
            EXPECT_FALSE(dynamic_cast<const AttributeInstance<bool> &>(cAttribute).Value());
            break;
        case kRange:
        {
            const auto &cRange = dynamic_cast<const AttributeFloatRange &>(cAttribute);
            EXPECT_EQ(cType, typeid(AttributeFloatRange));
            EXPECT_EQ(cRange.Min(), 0.0f);
            EXPECT_EQ(cRange.Max(), 1.0f);
            EXPECT_EQ(cRange.Value(), 0.0f);
            break;
        }
        // No exact type is demanded here: any class derived from AttributeCheckableFloat passes
        // the cast.
        case kCheckable:
        {
            const auto &cCheckable = dynamic_cast<const AttributeCheckableFloat &>(cAttribute);
            EXPECT_EQ(cCheckable.Label(), QStringLiteral("Distance"));
            EXPECT_TRUE(cCheckable.Value().State());
            EXPECT_EQ(cCheckable.Value().Value(), 0.0f);
            break;
        }
        case kEnumeration:
            EXPECT_EQ(cType, typeid(AttributeEnumeration));
            EXPECT_EQ(dynamic_cast<const AttributeEnumeration &>(cAttribute).Value(), 0);
            break;
        case kStamp:
            EXPECT_EQ(cType, typeid(AttributeInstance<StampConfiguration>));
            // Compared as text with a freshly made configuration, which covers all settings that
            // appear in the text without listing them.
            EXPECT_EQ(cAttribute.AsString(), StampConfiguration().ToText());
            break;
        case kMirror:
            EXPECT_EQ(cType, typeid(AttributeInstance<MirrorConfiguration>));
            EXPECT_EQ(pBrush->MirrorConfig().MirrorMode(), 0);
            break;
        case kGate:
            EXPECT_EQ(cType, typeid(EventGate));
            break;
        case kVoid:
            EXPECT_EQ(cType, typeid(AttributeVoid));
            break;
        case kCurve:
            EXPECT_EQ(cType, typeid(AttributeCurvePointer));
            EXPECT_EQ(cAttribute.PointerValue(), nullptr);
            break;
        case kInt:
            EXPECT_EQ(cType, typeid(AttributeInstance<int>));
            EXPECT_EQ(dynamic_cast<const AttributeInstance<int> &>(cAttribute).Value(), 2);
            break;
        case kCurvePointer:
            EXPECT_EQ(cType, typeid(AttributePointer<NURBSCurve>));
            EXPECT_EQ(cAttribute.PointerValue(), nullptr);
            break;
        case kAngles:
        {
            // Entry 0 is the start angle and entry 1 the range, each limited to 0 to 90, with
            // defaults of 60 and 20.
            const CheckableFloatArray &cAngles =
                dynamic_cast<const AttributeCheckableFloatArray &>(cAttribute).Value();
            EXPECT_EQ(cAngles.Name(0), QStringLiteral("Falloff Start Angle:"));
            EXPECT_EQ(cAngles.Name(1), QStringLiteral("Falloff Range:"));
            EXPECT_EQ(cAngles.Minimum(0), 0.0f);
            EXPECT_EQ(cAngles.Maximum(0), 90.0f);
            EXPECT_EQ(cAngles.Value(0), 60.0f);
            EXPECT_EQ(cAngles.Minimum(1), 0.0f);
            EXPECT_EQ(cAngles.Maximum(1), 90.0f);
            EXPECT_EQ(cAngles.Value(1), 20.0f);
            EXPECT_TRUE(cAngles.IsComplementary());
            break;
        }
        }
    }
}

TEST(BrushOperation, ScreenSpaceSwitchesSizeAndStrengthAndScalesApply)
{
    BrushInterface cInterface;
    auto pBrush = MakeBrush<PatchBrush>();
    // Four different values, so that a mix-up of size with strength or of normal with screen space
    // shows in the result.
    pBrush->m_fNormalBrushSize = 0.3f;
    pBrush->m_fNormalBrushStrength = 0.4f;
    pBrush->m_fScreenBrushSize = 0.5f;
    pBrush->m_fScreenBrushStrength = 0.6f;
    EXPECT_FLOAT_EQ(pBrush->BrushSize(), 0.3f);
    EXPECT_FLOAT_EQ(pBrush->BrushStrength(), 0.4f);

    pBrush->m_bScreenSpace = true;
    EXPECT_TRUE(pBrush->IsScreenSpace());
    EXPECT_FLOAT_EQ(pBrush->BrushSize(), 0.5f);
    EXPECT_FLOAT_EQ(pBrush->BrushStrength(), 0.6f);
    pBrush->m_aEvents.clear();
    // The setters write to the pair that the current mode reads. In screen space the normal values
    // therefore stay at 0.3 and 0.4, and only the screen attributes are announced.
    pBrush->SetBrushSize(0.7f);
    pBrush->SetBrushStrength(0.8f);
    EXPECT_EQ(pBrush->m_aEvents, (QStringList{"screenbrushsize", "screenbrushstrength"}));
    EXPECT_FLOAT_EQ(pBrush->m_fScreenBrushSize.Value(), 0.7f);
    EXPECT_FLOAT_EQ(pBrush->m_fScreenBrushStrength.Value(), 0.8f);
    EXPECT_FLOAT_EQ(pBrush->m_fNormalBrushSize.Value(), 0.3f);
    EXPECT_FLOAT_EQ(pBrush->m_fNormalBrushStrength.Value(), 0.4f);

    pBrush->SetBrushSizeScale(0.5f);
    pBrush->SetBrushStrengthScale(0.25f);
    EXPECT_FLOAT_EQ(pBrush->EffectiveBrushSize(), 0.35f);  // 0.7 × 0.5
    EXPECT_FLOAT_EQ(pBrush->EffectiveBrushStrength(), 0.2f); // 0.8 × 0.25
    // A brush with its own size accessor is scaled through it: 2 × 0.1 × 3.
    auto pHard = MakeBrush<HardBrush>();
    pHard->m_fNormalBrushSize = 0.1f;
    pHard->SetBrushSizeScale(3.0f);
    EXPECT_FLOAT_EQ(pHard->EffectiveBrushSize(), 0.6f);

    EXPECT_TRUE(pBrush->UsesGlobalBrushSize());
    // Remembering its own size is the exact opposite of using the global one; there is no separate
    // switch.
    pBrush->m_bRememberSize = true;
    EXPECT_FALSE(pBrush->UsesGlobalBrushSize());

    // The distance is stored even when the switch is off, so it is still there when smoothing is
    // turned on again.
    pBrush->SetStrokeSmoothing(false, 0.25f);
    pBrush->SetSteadyStroke(true, 0.5f);
    EXPECT_FALSE(pBrush->UsesStrokeSmoothing());
    EXPECT_FLOAT_EQ(pBrush->StrokeSmoothingDistance(), 0.25f);
    EXPECT_TRUE(pBrush->UsesSteadyStroke());
    EXPECT_FLOAT_EQ(pBrush->SteadyStrokeDistance(), 0.5f);
}

TEST(BrushOperation, FalloffFollowsThePresetUntilTheBrushHoldsItsOwn)
{
    BrushInterface cInterface;
    auto pPreset = SampledCurve({1.0f, 0.5f, 0.0f});
    cInterface.m_pPreset = pPreset.get();
    auto pBrush = MakeBrush<PatchBrush>();
    // Without a curve of its own the brush hands out the preset itself, not a copy, and its table
    // by reference.
    EXPECT_EQ(pBrush->Falloff(), pPreset.get());
    EXPECT_EQ(&pBrush->FalloffData(), &pPreset->m_aPrecalc);
    EXPECT_FLOAT_EQ(pBrush->FalloffValue(0.5f), 0.5f); // entry ⌊2 × 0.5⌋ = 1

    pBrush->m_aEvents.clear();
    // A null curve does not bring the brush back to the preset. It gives the brush an empty curve
    // of its own, and from then on the preset is no longer consulted.
    pBrush->SetFalloff(nullptr);
    NURBSCurve *pOwn = pBrush->Falloff();
    ASSERT_NE(pOwn, nullptr);
    EXPECT_NE(pOwn, pPreset.get());
    EXPECT_EQ(pOwn->m_iCount, 0);
    EXPECT_EQ(pBrush->m_pFalloffCurve.Value(), pOwn);
    EXPECT_EQ(pBrush->m_aEvents, QStringList{"falloff"}); // "falloffcurve" follows silently
    // Exchanging the preset shows that the brush has really let go of it: the answer stays pOwn.
    auto pOther = SampledCurve({0.25f});
    cInterface.m_pPreset = pOther.get();
    EXPECT_EQ(pBrush->Falloff(), pOwn);
    EXPECT_EQ(pBrush->FalloffData().ItemCount(), 0u);
    EXPECT_FLOAT_EQ(pBrush->FalloffValue(0.3f), 1.0f); // empty table: full strength

    // A copy of the given curve replaces the own one, which may be the source itself.
    pBrush->SetFalloff(pPreset.get());
    EXPECT_EQ(pBrush->Falloff()->m_iCount, 3);
    // Here source and destination are the same curve, so the copy has to be complete before the
    // old curve is released; otherwise the three points would be lost.
    pBrush->SetFalloff(pBrush->Falloff());
    EXPECT_EQ(pBrush->Falloff()->m_iCount, 3);
    EXPECT_EQ(pBrush->m_pFalloffCurve.Value(), pBrush->Falloff());

    pBrush->m_aEvents.clear();
    // The index is stored without an announcement and is not limited by the number of samples or
    // points.
    pBrush->SetFalloffIndex(5);
    EXPECT_EQ(pBrush->FalloffIndex(), 5);
    EXPECT_TRUE(pBrush->m_aEvents.isEmpty());

    // No preset and no curve of its own: no table.
    cInterface.m_pPreset = nullptr;
    // Needs a fresh brush, because pBrush holds its own curve by now. With no curve at all
    // FalloffData still returns a valid reference, to an empty table.
    auto pBare = MakeBrush<PatchBrush>();
    EXPECT_EQ(pBare->Falloff(), nullptr);
    EXPECT_EQ(pBare->FalloffData().ItemCount(), 0u);
}

TEST(BrushOperation, FacingAngleSwitchIsSharedAndStampCopiesAreStored)
{
    BrushInterface cInterface;
    auto pFirst = MakeBrush<PatchBrush>();
    auto pSecond = MakeBrush<HardBrush>();
    // The switch is common to brushes of different classes: setting it on one is seen by the
    // other. Turning it off through the second brush also keeps it from staying on for later
    // tests.
    pFirst->SetFalloffBasedOnFacingAngle(true);
    EXPECT_TRUE(pSecond->UsesFalloffBasedOnFacingAngle());
    pSecond->SetFalloffBasedOnFacingAngle(false);
    EXPECT_FALSE(pFirst->UsesFalloffBasedOnFacingAngle());

    pFirst->m_aEvents.clear();
    pFirst->SetStamp(true, QStringLiteral("dab.png"));
    pFirst->SetStamp(false, QString());
    pFirst->SetStampRandomize(true);
    // Each setter changes one part of the stamp settings, but the announcement names the whole
    // attribute, once per call.
    EXPECT_EQ(pFirst->m_aEvents, (QStringList{"stampcfg", "stampcfg", "stampcfg"}));
    EXPECT_FALSE(pFirst->StampConfig().m_bEnabled);
    EXPECT_EQ(pFirst->StampConfig().m_sFileName, QStringLiteral("dab.png")); // an empty name keeps it
    EXPECT_TRUE(pFirst->UsesStampRandomize());

    MirrorConfiguration cMirror;
    cMirror.SetMirrorMode(1);
    pFirst->SetMirrorConfig(cMirror);
    EXPECT_EQ(pFirst->MirrorConfig().MirrorMode(), 1);
    EXPECT_EQ(pFirst->m_aEvents.back(), QStringLiteral("mirrorcfg"));
}

TEST(BrushOperation, FloodAndScriptRecordingOfSettings)
{
    BrushInterface cInterface;
    auto pBrush = MakeBrush<PatchBrush>();
    // A brush's name is its active tool's.
    BrushConfiguration cTool(PatchBrush::StaticClass(), 1, QStringLiteral(R"(Cl"ay)"), QString(), QString(), QString(),
                             QString());
    pBrush->SetActiveConfiguration(&cTool);
    EXPECT_EQ(pBrush->Name(), QStringLiteral(R"(Cl"ay)"));
    {
        ScriptRecording cScript;
        // Flags of 0 make this a normal, announced change of a visible attribute, which is the
        // case that gets written to the script.
        pBrush->m_bInverted.SetValue(true, 0);
        pBrush->m_eFlood.Trigger();
        EXPECT_EQ(cInterface.m_iFloods, 1);
        // Hidden, silent or another event type: nothing.
        pBrush->m_iFalloffIndex.SetValue(4, 0);
        pBrush->m_bOrientToSurface.SetValue(true, Attribute::tfSilent);
        pBrush->m_fMaxBrushSize.StartEvent(etContentChanged);
        pBrush->m_eFlood.StartEvent(etContentChanged);
        EXPECT_EQ(cInterface.m_iFloods, 1);
        // Just two lines in spite of six actions. A line holds the class name without its
        // namespace, the tool name with its quote escaped by a backslash, the key and the value. A
        // flood has no value of its own and is written as "1".
        EXPECT_EQ(cScript.Lines(), (QStringList{
                                       R"(setattribute "PatchBrush" "Cl\"ay" "inverted" ")" +
                                           pBrush->m_bInverted.AsString() + R"(")",
                                       R"(setattribute "PatchBrush" "Cl\"ay" "flood" "1")",
                                   }));
    }
    // Without recording the flood still runs and nothing is written.
    ScriptRecording cLater;
    // Switched off with cLater already in place, so an empty list means that nothing was written,
    // not that nobody was listening.
    detail::SetCommandRecording(false);
    pBrush->m_eFlood.Trigger();
    pBrush->m_bInverted.SetValue(false, 0);
    EXPECT_EQ(cInterface.m_iFloods, 2);
    EXPECT_TRUE(cLater.Lines().isEmpty());
}

TEST(BrushOperation, RecordMatchesItsLayoutAndReadingKeepsTheRest)
{
    BrushInterface cInterface;
    auto pPreset = SampledCurve({1.0f, 0.0f});
    cInterface.m_pPreset = pPreset.get();
    auto pBrush = MakeBrush<PatchBrush>();
    // The values differ from the defaults and mostly from each other, so that fields written in
    // the wrong order change the bytes.
    pBrush->m_fNormalBrushSize = 0.25f;
    pBrush->m_fNormalBrushStrength = 0.5f;
    pBrush->m_bInverted = true;
    pBrush->m_fBrushSizeBias = 0.125f;
    pBrush->m_fBrushStrengthBias = 0.75f;
    pBrush->m_iDirection = 3;
    pBrush->m_bRememberSize = true;
    pBrush->m_bOrientToSurface = false;
    pBrush->SetStrokeSmoothing(false, 1.5f);
    pBrush->SetSteadyStroke(true, 2.5f);
    pBrush->SetStamp(true, QStringLiteral("dab.png"));
    pBrush->SetFalloffIndex(6);

    detail::MemoryStream cStream;
    pBrush->Serialize(cStream);

    // Hand-built: node part, the raw fields in their order, stamp, curve (a degree-2 copy of
    // the preset the brush uses), falloff index.
    detail::MemoryStream cNodePart;
    // The qualified call bypasses the override and writes only the part that belongs to Node.
    pBrush->Node::Serialize(cNodePart);
    detail::MemoryStream cStampPart;
    StampConfiguration cStamp = pBrush->StampConfig();
    cStamp.Serialize(cStampPart);
    detail::MemoryStream cCurvePart;
    NURBSCurve cCurve(2, false);
    cCurve = *pPreset;
    cCurve.Serialize(cCurvePart);
    // After the node part come normal size, normal strength, inverted, size bias, strength bias,
    // direction, remember size and orient to surface, then switch and distance of smoothing and of
    // steady stroke. With one byte per switch and four per number these take 33 bytes. Any change
    // to this order or to a width makes existing records unreadable, so it has to stay in step
    // with Serialize.
    const QByteArray aExpected = cNodePart.Bytes() + Raw(0.25f) + Raw(0.5f) + Raw(uint8_t(1)) + Raw(0.125f) +
                                 Raw(0.75f) + Raw(int32_t(3)) + Raw(uint8_t(1)) + Raw(uint8_t(0)) + Raw(uint8_t(0)) +
                                 Raw(1.5f) + Raw(uint8_t(1)) + Raw(2.5f) + cStampPart.Bytes() + cCurvePart.Bytes() +
                                 Raw(int32_t(6));
    EXPECT_EQ(cStream.Bytes().toHex(), aExpected.toHex());

    auto pRead = MakeBrush<PatchBrush>();
    // The reading brush gets non-default values in the fields the record leaves out. With
    // defaults, a read that wrongly reset them would go unnoticed.
    pRead->m_bScreenSpace = true;
    pRead->m_fScreenBrushSize = 0.9f;
    pRead->m_fScreenBrushStrength = 0.8f;
    pRead->m_fMaxBrushSize = 0.7f;
    pRead->m_fMaxBrushStrength = 0.6f;
    MirrorConfiguration cMirror;
    cMirror.SetMirrorMode(2);
    pRead->SetMirrorConfig(cMirror);
    // The same Serialize writes and reads; the stream's direction decides. Reopening turns the
    // bytes just written into input.
    cStream.Reopen(false);
    pRead->Serialize(cStream);
    EXPECT_FLOAT_EQ(pRead->m_fNormalBrushSize.Value(), 0.25f);
    EXPECT_FLOAT_EQ(pRead->m_fNormalBrushStrength.Value(), 0.5f);
    EXPECT_TRUE(pRead->IsInverted());
    EXPECT_FLOAT_EQ(pRead->BrushSizeBias(), 0.125f);
    EXPECT_FLOAT_EQ(pRead->BrushStrengthBias(), 0.75f);
    // The stored 3 is dForward.
    EXPECT_EQ(pRead->Direction(), BrushOperation::dForward);
    EXPECT_FALSE(pRead->UsesGlobalBrushSize());
    EXPECT_FALSE(pRead->IsOrientedToSurface());
    EXPECT_FALSE(pRead->UsesStrokeSmoothing());
    EXPECT_FLOAT_EQ(pRead->StrokeSmoothingDistance(), 1.5f);
    EXPECT_TRUE(pRead->UsesSteadyStroke());
    EXPECT_FLOAT_EQ(pRead->SteadyStrokeDistance(), 2.5f);
    EXPECT_TRUE(pRead->StampConfig().m_bEnabled);
    // This check has to look at the attribute itself: Falloff() would fall back to the preset,
    // which also has three points. The writing brush only used the preset, yet after reading the
    // curve belongs to the brush, which no longer follows later presets.
    ASSERT_NE(pRead->m_pFalloff.Value(), nullptr); // a copy of its own now
    EXPECT_EQ(pRead->Falloff()->m_iCount, 3);
    EXPECT_EQ(pRead->FalloffIndex(), 6);
    // Not part of the record.
    EXPECT_TRUE(pRead->IsScreenSpace());
    EXPECT_FLOAT_EQ(pRead->m_fScreenBrushSize.Value(), 0.9f);
    EXPECT_FLOAT_EQ(pRead->m_fScreenBrushStrength.Value(), 0.8f);
    EXPECT_FLOAT_EQ(pRead->MaxBrushSize(), 0.7f);
    EXPECT_FLOAT_EQ(pRead->MaxBrushStrength(), 0.6f);
    EXPECT_EQ(pRead->MirrorConfig().MirrorMode(), 2);
}

TEST(BrushOperation, AssignmentCopiesTheListedSettings)
{
    BrushInterface cInterface;
    // Source and target are of different classes on purpose, so only what both have from
    // BrushOperation can be carried over.
    auto pSource = MakeBrush<HardBrush>();
    pSource->m_fNormalBrushSize = 0.2f;
    pSource->m_fNormalBrushStrength = 0.3f;
    pSource->SetStrokeSmoothing(false, 4.0f);
    pSource->SetSteadyStroke(false, 5.0f);
    pSource->m_bInverted = true;
    pSource->m_fBrushSizeBias = 0.4f;
    pSource->m_fBrushStrengthBias = 0.5f;
    pSource->m_iDirection = 7;
    pSource->SetStamp(true, QStringLiteral("s.png"));
    pSource->m_bRememberSize = true;
    pSource->m_bOrientToSurface = true;
    pSource->SetFalloffIndex(1);
    pSource->m_bScreenSpace = true;
    pSource->m_fScreenBrushSize = 0.6f;
    pSource->m_fMaxBrushSize = 0.7f;
    pSource->m_fHardness = 9.0f;
    MirrorConfiguration cMirror;
    cMirror.SetMirrorMode(3);
    pSource->SetMirrorConfig(cMirror);

    auto pTarget = MakeBrush<PatchBrush>();
    // Gives the target a curve before the assignment, so that its survival can be checked
    // afterwards by comparing pointers.
    auto pKept = SampledCurve({0.5f});
    pTarget->SetFalloff(pKept.get());
    NURBSCurve *pTargetCurve = pTarget->Falloff();
    pTarget->m_aEvents.clear();
    // Assigning through the base reference picks the operator that takes any BrushOperation as its
    // source.
    BrushOperation &cTarget = *pTarget;
    cTarget = *pSource;
    // Only direction and stamp are announced; the other settings are copied silently. Listeners
    // that depend on those do not hear of an assignment.
    EXPECT_EQ(pTarget->m_aEvents, (QStringList{"direction", "stampcfg"}));
    EXPECT_FLOAT_EQ(pTarget->m_fNormalBrushSize.Value(), 0.2f);
    EXPECT_FLOAT_EQ(pTarget->m_fNormalBrushStrength.Value(), 0.3f);
    EXPECT_FALSE(pTarget->UsesStrokeSmoothing());
    EXPECT_FLOAT_EQ(pTarget->StrokeSmoothingDistance(), 4.0f);
    EXPECT_FALSE(pTarget->UsesSteadyStroke());
    EXPECT_FLOAT_EQ(pTarget->SteadyStrokeDistance(), 5.0f);
    EXPECT_TRUE(pTarget->IsInverted());
    EXPECT_FLOAT_EQ(pTarget->BrushSizeBias(), 0.4f);
    EXPECT_FLOAT_EQ(pTarget->BrushStrengthBias(), 0.5f);
    // The stored 7 is dZ.
    EXPECT_EQ(pTarget->Direction(), BrushOperation::dZ);
    EXPECT_EQ(pTarget->StampConfig().m_sFileName, QStringLiteral("s.png"));
    EXPECT_FALSE(pTarget->UsesGlobalBrushSize());
    EXPECT_TRUE(pTarget->IsOrientedToSurface());
    EXPECT_EQ(pTarget->FalloffIndex(), 1);
    // The source holds no curve of its own: the target keeps its own.
    EXPECT_EQ(pTarget->Falloff(), pTargetCurve);
    // Not copied.
    EXPECT_FALSE(pTarget->IsScreenSpace());
    EXPECT_FLOAT_EQ(pTarget->m_fScreenBrushSize.Value(), 0.0f);
    EXPECT_FLOAT_EQ(pTarget->MaxBrushSize(), 0.0f);
    EXPECT_EQ(pTarget->MirrorConfig().MirrorMode(), 0);

    // A source with a curve gives the target a copy; a derived class copies its own settings.
    pTarget->SetFalloff(nullptr);
    // The source is now a PatchBrush, so the operator of HardBrush also has to cope with a source
    // that has no hardness.
    auto pHardTarget = MakeBrush<HardBrush>();
    BrushOperation &cHardTarget = *pHardTarget;
    cHardTarget = *pTarget;
    ASSERT_NE(pHardTarget->m_pFalloff.Value(), nullptr);
    // Two separate curves, so neither brush is affected when the other replaces or deletes its
    // own. The next check keeps the second pointer attribute in step with the first.
    EXPECT_NE(pHardTarget->m_pFalloff.Value(), pTarget->m_pFalloff.Value());
    EXPECT_EQ(pHardTarget->m_pFalloffCurve.Value(), pHardTarget->m_pFalloff.Value());
    // The reference is still a BrushOperation, so the hardness of 9 can arrive only if the
    // assignment is dispatched on the target's actual class.
    cHardTarget = *pSource;
    EXPECT_FLOAT_EQ(pHardTarget->m_fHardness.Value(), 9.0f);
}
