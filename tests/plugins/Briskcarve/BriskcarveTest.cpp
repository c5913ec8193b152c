/*
 * Links the brush class directly and checks it method by method, without the plug-in loader. Small
 * subclasses open it up: one counts the value changes raised on the brush, another stands in for
 * the patch step and records its arguments, and a memory stream can claim any class version for
 * the brush. Test mode and the kernel's next command live outside the brush, so the tests that
 * change them set them back at the end. Where tools are selected, the configurations have to
 * outlive the brush that points at them.
 */
#include "BriskcarveFixture.h"

#include "Briskcarve/SculptingPreferences.h"

#include "AttributeInstance.h"
#include "AxisAlignedBoundingBox.h"
#include "Kernel.h"
#include "SurfacePoint.h"
#include "Transformation.h"
#include "render/XCamera.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/MemoryStream.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace kalvex;

namespace {

/// The bytes of a plain value as a stream holds them.
template <class T>
QByteArray Raw(T tValue)
{
    // The length is passed explicitly, so zero bytes are kept, and QByteArray copies the data
    // before tValue goes away. The bytes are in the machine's own order: a float gives four, a
    // uint8_t one.
    return QByteArray(reinterpret_cast<const char *>(&tValue), int(sizeof(T)));
}

/// A memory stream that reports a chosen class version for the brush class.
class VersionedStream : public detail::MemoryStream
{
public:
    explicit VersionedStream(int iClassVersion) : m_iClassVersion(iClassVersion) {}
    int ClassVersion(const ClassDesc *pClass) const override
    {
        // Other classes keep the stream's normal answer, so only the brush's own part of a record
        // appears older or foreign.
        return pClass == Briskcarve::StaticClass() ? m_iClassVersion : MemoryStream::ClassVersion(pClass);
    }
    int m_iClassVersion;
};

/// Counts the value-change events the brush raises on itself.
class EventCounter : public Briskcarve
{
public:
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (eType == etValueChanged)
            ++m_iValueChanges;
        // Passed on so that the brush still reacts as it would without the counter.
        Briskcarve::OnNodeEvent(cAttribute, eType);
    }
    // Changes made while setting up a test count too, so a test sets this to zero before the step
    // it measures.
    int m_iValueChanges = 0;
};

/// Records the patches the brush is asked to apply.
class RecordingBrush : public Briskcarve
{
public:
    // Holds copies of the arguments, since the point and the box belong to the caller and may be
    // gone when the test looks at them.
    struct Patch
    {
        SurfacePoint m_cPoint;
        Vector m_cPosition;
        float m_fSize, m_fRawStrength, m_fStrength;
        // The flag as it stood during the call; after the flood it is expected to be false again.
        bool m_bFlooding;
        // A box whose low corner lies above its high corner contains nothing yet.
        bool m_bEmptyBox;
    };
    // The base method is not called, so the mesh stays as it is and only the arguments are
    // examined. pPoint is dereferenced and must not be null.
    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override
    {
        m_aPatches.push_back({*pPoint, cPosition, fSize, fRawStrength, fStrengthFactor, m_bFlooding,
                              cDirty.low.x > cDirty.high.x});
    }
    std::vector<Patch> m_aPatches;
};

// An unregistered key gives false just as a hidden one does, so a missing preference shows up only
// where true is expected.
bool IsVisible(const char *pKey)
{
    const Attribute *pAttribute = SculptingPreferences::Find(pKey);
    return pAttribute && pAttribute->Visible();
}

} // namespace

// The factory with one brush and with an array: every brush starts from the same values.
TEST(Briskcarve, FactoryMakesBrushesWithTheirStartingValues)
{
    test::BriskcarveFixture f;
    for (unsigned iCount : {1u, 3u})
    {
        Node *pNodes = Briskcarve::StaticClass()->CreateInstances(iCount);
        // The elements are brushes, so the array must be walked with a Briskcarve pointer;
        // stepping a Node pointer would advance by the wrong size.
        auto *pFirst = dynamic_cast<Briskcarve *>(pNodes);
        ASSERT_NE(pFirst, nullptr);
        for (unsigned i = 0; i < iCount; ++i)
        {
            const Briskcarve &b = pFirst[i];
            EXPECT_FLOAT_EQ(b.BuildUpRate(), 0.5f);
            EXPECT_FLOAT_EQ(b.m_fBuildUpRate.Min(), 0.0f);
            EXPECT_FLOAT_EQ(b.m_fBuildUpRate.Max(), 1.0f);
            EXPECT_FALSE(b.m_bGlobalPlane.Value());
            EXPECT_TRUE(b.m_bUpdatePlane.Value());
            EXPECT_FALSE(b.m_bBilinearSample.Value());
            EXPECT_FALSE(b.m_bAffectAllLayers.Value());
            EXPECT_FALSE(b.m_bDrawFromCenter.Value());
            EXPECT_EQ(b.m_fRadius, 1.0f);
            EXPECT_EQ(b.m_fRadiusSquared, 1.0f);
            EXPECT_EQ(b.m_fInverseRadius, 1.0f);
            EXPECT_FLOAT_EQ(b.EffectiveBrushStrength(), b.BrushStrength());
            EXPECT_EQ(b.m_fPlaneLimitLow, -100000000.0f);
            EXPECT_EQ(b.m_fPlaneLimitHigh, 100000000.0f);
            EXPECT_EQ(b.m_fPlaneFactor, 1.0f);
            EXPECT_TRUE(b.m_bFastRender);
            EXPECT_TRUE(b.m_bGridPlane);
            EXPECT_FALSE(b.m_bBusy);
            EXPECT_EQ(b.m_pLevel, nullptr);
            // 15 aligned vectors inside the 255-byte block.
            const auto iDab = reinterpret_cast<uintptr_t>(b.m_pDab);
            const auto iRaw = reinterpret_cast<uintptr_t>(b.m_pDabRaw);
            // Fifteen vectors of 16 bytes take 240 bytes, and rounding up to a multiple of 16
            // skips at most 15, which makes exactly 255. If the block starts one byte past a
            // boundary, the vectors start at offset 15 and end at offset 255.
            EXPECT_EQ(iDab % 16, 0u);
            EXPECT_GE(iDab, iRaw);
            EXPECT_LE(iDab + 15 * 16, iRaw + 255);
            EXPECT_EQ(b.m_sCommand.ID(), QString());
            EXPECT_FALSE(b.m_sCommand.Visible());
            EXPECT_EQ(b.m_sCommand.Category(), QStringLiteral("Falloff"));
            EXPECT_TRUE(b.m_cFalloffBasedOnFacingAngle.Visible());
            EXPECT_STREQ(b.m_aRenderers.Name(), "brisk carve renderers");
            EXPECT_TRUE(b.CanLockLayer());
            for (const char *pKey : {"bilinearsample", "globalplane", "updateplane", "affectalllayers", "drawfromcenter",
                                     "builduprate"})
                EXPECT_NE(b.AttributeByID(QString::fromLatin1(pKey)), nullptr) << pKey;
        }
        // An array has to be released with delete[], and through a pointer of the elements' real
        // type, which is why pFirst is used and not pNodes.
        if (iCount == 1)
            delete pFirst;
        else
            delete[] pFirst;
    }
}

// The six preferences exist once a brush was made, with their defaults, and are shown
// exactly in test mode.
TEST(Briskcarve, SculptingPreferencesAreShownOnlyInTestMode)
{
    test::BriskcarveFixture f;
    EXPECT_TRUE(SculptingPreferences::RenderBriskCarve());
    EXPECT_FLOAT_EQ(SculptingPreferences::LevelFactor(), 1.0f);
    // The limits belong to the ranged attribute type, so the general attribute returned by Find
    // has to be cast first.
    const auto *pFactor = dynamic_cast<const AttributeFloatRange *>(SculptingPreferences::Find("Brisk Carve Level Factor"));
    ASSERT_NE(pFactor, nullptr);
    EXPECT_FLOAT_EQ(pFactor->Min(), 0.25f);
    EXPECT_FLOAT_EQ(pFactor->Max(), 4.0f);
    EXPECT_FALSE(SculptingPreferences::UseOriginalDataForFlatten());
    EXPECT_FALSE(SculptingPreferences::UseVertexWeightsForFlatten());
    EXPECT_FALSE(SculptingPreferences::WaxFillsOnly());
    EXPECT_FALSE(SculptingPreferences::WaxScrapesOnly());
    EXPECT_EQ(SculptingPreferences::Find("Wax Scrapes Only")->Category(), QStringLiteral("Sculpting"));

    for (bool bTestMode : {false, true})
    {
        detail::SetTestMode(bTestMode);
        // Made after the mode is switched, so that the new brush meets the current mode before the
        // visibility is checked.
        std::unique_ptr<Node> pBrush(Briskcarve::StaticClass()->CreateInstances(1));
        for (const char *pKey : SculptingPreferences::s_aKeys)
            EXPECT_EQ(IsVisible(pKey), bTestMode) << pKey;
    }
    // Test mode is not part of the fixture and would stay on for later tests.
    detail::SetTestMode(false);
    // Registered once, however many brushes were made.
    int iRender = 0;
    // The comparison adds 1 for a match and 0 otherwise. Three brushes have been made by now, one
    // by the fixture and two by the loop, yet one registration is expected.
    for (Attribute *pAttribute : f.m_pPreferences->RegisteredVariables())
        iRender += pAttribute->ID() == QLatin1String("Render Brisk Carve");
    EXPECT_EQ(iRender, 1);
}

// Only the exact command switches the fast redraw path off, and the base still hears it.
TEST(Briskcarve, NoRenderCommandSwitchesTheRenderPreferenceOff)
{
    test::BriskcarveFixture f;
    AttributeInstance<QString> &cNext = Kernel()->m_sNextCommand;
    // The trailing space makes this a near miss. Both wrong commands are sent while the preference
    // is still on, so a match that is too loose would be noticed.
    cNext.SetValue(QStringLiteral("briskcarve_norender "), 0);
    cNext.SetValue(QStringLiteral("something else"), 0);
    EXPECT_TRUE(SculptingPreferences::RenderBriskCarve());
    // The brush's own command attribute is expected to have followed the kernel's, even for text
    // that switches nothing.
    EXPECT_EQ(f.m_pBrush->m_sCommand.Value(), QStringLiteral("something else"));
    cNext.SetValue(QStringLiteral("briskcarve_norender"), 0);
    EXPECT_FALSE(SculptingPreferences::RenderBriskCarve());
    // Clears the kernel's command silently, so that the clean-up is not itself announced as a new
    // command.
    cNext.SetValue(QString(), Attribute::tfSilent);
}

// Questions the framework asks: unlocking, patches at release, pressure, stamp sizing.
TEST(Briskcarve, AnswersFollowTheBusyFlagAndTheImprintTool)
{
    // Declared before the fixture and therefore destroyed after it, so the brush is gone before
    // the configurations it was given.
    test::ToolSet cTools;
    test::BriskcarveFixture f;
    Briskcarve &b = *f.m_pBrush;
    EXPECT_TRUE(b.Unlock(nullptr));
    b.m_bBusy = true;
    // While the busy flag is set the brush refuses to be unlocked.
    EXPECT_FALSE(b.Unlock(nullptr));
    b.m_bBusy = false;

    // The bound is inclusive: identifier 15, which has no tool, must answer like the tools other
    // than Imprint.
    for (unsigned i = 0; i <= Briskcarve::toolCount; ++i)
    {
        b.SetActiveConfiguration(cTools[i]);
        const bool bImprint = i == Briskcarve::toolImprint;
        EXPECT_EQ(b.PatchesAtRelease(), bImprint) << i;
        EXPECT_EQ(b.PressureControlsBrushSize(), !bImprint) << i;
        for (bool bCenter : {true, false})
        {
            b.m_bDrawFromCenter = bCenter;
            // Imprint gives 1 when drawing from the centre and 2 when not; for the rest the answer
            // is 0 and the setting makes no difference.
            EXPECT_EQ(int(b.StampSizingMode()), bImprint ? (bCenter ? 1 : 2) : 0) << i;
        }
    }
    b.m_fBuildUpRate = 0.75f;
    EXPECT_FLOAT_EQ(b.BuildUpRate(), 0.75f);
    // SetRadius returns the squared radius and keeps the reciprocal too: a radius of 2 gives 4 and
    // 0.5.
    EXPECT_FLOAT_EQ(b.SetRadius(2.0f), 4.0f);
    EXPECT_FLOAT_EQ(b.m_fInverseRadius, 0.5f);
}

// Copying takes the per-tool settings silently and leaves the shared ones.
TEST(Briskcarve, CopyTakesPerToolSettingsSilently)
{
    test::BriskcarveFixture f;
    EventCounter cTarget;
    Briskcarve &cSource = *f.m_pBrush;
    cSource.m_fBuildUpRate = 0.3f;
    // Raised above the default maximum of 1, to show that the copy takes the range along with the
    // value.
    cSource.m_fBuildUpRate.SetMax(2.0f);
    cSource.m_bBilinearSample = true;
    cSource.m_bAffectAllLayers = true;
    cSource.m_bGlobalPlane = true;
    cSource.m_bUpdatePlane = false;
    // This setting and the next two are changed in the source only to show that they do not reach
    // the target, which keeps false, false and 1.
    cSource.m_bDrawFromCenter = true;
    cSource.m_bPinch = true;
    cSource.m_fPlaneFactor = -1.0f;

    BrushOperation &cBase = cTarget;
    cTarget.m_iValueChanges = 0;
    // Assigned through a base reference, so the brush's own settings arrive only if the assignment
    // is dispatched virtually.
    cBase = cSource;
    EXPECT_FLOAT_EQ(cTarget.BuildUpRate(), 0.3f);
    EXPECT_FLOAT_EQ(cTarget.m_fBuildUpRate.Max(), 2.0f);
    EXPECT_TRUE(cTarget.m_bBilinearSample.Value());
    EXPECT_TRUE(cTarget.m_bAffectAllLayers.Value());
    EXPECT_TRUE(cTarget.m_bGlobalPlane.Value());
    EXPECT_FALSE(cTarget.m_bUpdatePlane.Value());
    EXPECT_FALSE(cTarget.m_bDrawFromCenter.Value());
    EXPECT_FALSE(cTarget.m_bPinch);
    EXPECT_EQ(cTarget.m_fPlaneFactor, 1.0f);
    // The stamp setting of the base part announces itself; the brush's own values do not.
    const int iBaseEvents = cTarget.m_iValueChanges;
    cTarget.m_iValueChanges = 0;
    // Differs from the source again, so the second copy has a real change to carry over, which
    // must not add an event.
    cTarget.m_bGlobalPlane = false;
    static_cast<Briskcarve &>(cTarget) = cSource;
    EXPECT_EQ(cTarget.m_iValueChanges, iBaseEvents);
}

// The stored form, byte for byte, and what older or foreign streams restore.
TEST(Briskcarve, SerializeWritesTheBasePartThenFiveSettings)
{
    test::BriskcarveFixture f;
    Briskcarve &b = *f.m_pBrush;
    // All five settings are moved off their defaults, so that a restored value can be told from
    // one that was never read.
    b.m_fBuildUpRate = 0.25f;
    b.m_bBilinearSample = true;
    b.m_bAffectAllLayers = true;
    b.m_bGlobalPlane = true;
    b.m_bUpdatePlane = false;

    detail::MemoryStream cStream;
    b.Serialize(cStream);
    detail::MemoryStream cBase;
    // The qualified call runs the base version alone. Its output is the expected prefix, however
    // long that part is.
    b.BrushOperation::Serialize(cBase);
    // The brush's own part is 8 bytes in a fixed order: the rate as a float, then one byte each
    // for bilinear sampling, all layers, global plane and update plane.
    const QByteArray aExpected = cBase.Bytes() + Raw(0.25f) + Raw(uint8_t(1)) + Raw(uint8_t(1)) + Raw(uint8_t(1)) +
                                 Raw(uint8_t(0));
    EXPECT_EQ(cStream.Bytes().toHex(), aExpected.toHex());

    struct Case
    {
        int m_iClassVersion;
        bool m_bAll;
    };
    // Class version 1 restores everything, while 0 and -1 end after the bilinear flag.
    for (const Case &c : {Case{1, true}, Case{0, false}, Case{-1, false}})
    {
        VersionedStream cRead(c.m_iClassVersion);
        cRead.Write(cStream.Bytes().constData(), uint64_t(cStream.Bytes().size()));
        // Switches the stream from writing to reading, starting again at the first byte.
        cRead.Reopen(false);
        std::unique_ptr<Briskcarve> pRead(dynamic_cast<Briskcarve *>(Briskcarve::StaticClass()->CreateInstances(1)));
        pRead->Serialize(cRead);
        EXPECT_FLOAT_EQ(pRead->BuildUpRate(), 0.25f) << c.m_iClassVersion;
        EXPECT_TRUE(pRead->m_bBilinearSample.Value()) << c.m_iClassVersion;
        EXPECT_EQ(pRead->m_bAffectAllLayers.Value(), c.m_bAll) << c.m_iClassVersion;
        EXPECT_EQ(pRead->m_bGlobalPlane.Value(), c.m_bAll) << c.m_iClassVersion;
        // Stored as off but on by default: a full read gives false, and a short one leaves the
        // default true.
        EXPECT_EQ(pRead->m_bUpdatePlane.Value(), !c.m_bAll) << c.m_iClassVersion;
        // A short record stops after the bilinear flag: the rest of the bytes stay unread.
        EXPECT_EQ(cRead.CurrentPosition(), uint64_t(c.m_bAll ? aExpected.size() : aExpected.size() - 3));
    }
}

// A flood with a camera runs one patch at face 0's first corner, facing the camera.
TEST(Briskcarve, FloodRunsOnePatchFacingTheCamera)
{
    test::SceneFixture f;
    auto pPreferences = std::make_unique<Preferences>();
    XGeometry *pGeometry = f.AddGeometry(test::Grid(2, 2));
    Mesh *pMesh = pGeometry->GetLowestLevel();
    RecordingBrush cBrush;

    // No camera: the flood runs without facing weights.
    cBrush.Flood(pMesh, 0.5f, true);
    ASSERT_EQ(cBrush.m_aPatches.size(), 1u);
    EXPECT_FALSE(cBrush.m_bFloodFacing);

    auto *pCamera = new XCamera();
    f.m_pScene->AddCamera(pCamera);
    f.m_pScene->SetActiveCamera(pCamera);
    pCamera->SetPosition(Vector(0.0f, 3.0f, 4.0f));
    // The camera's own origin is taken to world space and on into the geometry's space; the 1.0f
    // treats it as a point, so translation counts. Where local and world space coincide, (0, 3, 4)
    // has length 5 and gives (0, 0.6, 0.8).
    const Vector cExpected =
        pGeometry->Transformation()->TransformToLocal(pCamera->Transformation()->TransformToWorld(Vector(), 1.0f), 1.0f)
            .Normalized();
    // The first flood's patch is dropped, so that index 0 below is the one made with the camera.
    cBrush.m_aPatches.clear();
    cBrush.Flood(pMesh, 0.5f, true);
    ASSERT_EQ(cBrush.m_aPatches.size(), 1u);
    const RecordingBrush::Patch &p = cBrush.m_aPatches[0];
    EXPECT_EQ(p.m_cPoint.m_pMesh, pMesh);
    EXPECT_EQ(p.m_cPoint.m_iFace, 0u);
    EXPECT_EQ((p.m_cPoint.m_cLocalPosition - pMesh->VertexPosition(pMesh->QuadIndex(0, 0))).Length(), 0.0f);
    // A flood has no brush position or size, so both arrive as zero. The strength given to Flood
    // arrives as the strength factor, while the raw strength is 1.
    EXPECT_EQ(p.m_cPosition.Length(), 0.0f);
    EXPECT_EQ(p.m_fSize, 0.0f);
    EXPECT_EQ(p.m_fRawStrength, 1.0f);
    EXPECT_EQ(p.m_fStrength, 0.5f);
    EXPECT_TRUE(p.m_bFlooding);
    EXPECT_TRUE(p.m_bEmptyBox);
    // True inside the patch and false afterwards: the flag is lowered again once the flood is
    // done.
    EXPECT_FALSE(cBrush.m_bFlooding);
    EXPECT_TRUE(cBrush.m_bFloodFacing);
    EXPECT_NEAR((cBrush.m_vFloodDirection - cExpected).Length(), 0.0f, 1e-6f);
    EXPECT_NEAR(cBrush.m_vFloodDirection.Length(), 1.0f, 1e-6f);

    // A mesh without faces is left alone.
    auto pEmpty = std::make_unique<XMesh>(0u, 0u, 0u, 0u, true);
    cBrush.m_aPatches.clear();
    // With no faces there is no first corner to place a patch at, so none may be requested.
    cBrush.Flood(pEmpty.get(), 0.5f, false);
    EXPECT_TRUE(cBrush.m_aPatches.empty());
}
