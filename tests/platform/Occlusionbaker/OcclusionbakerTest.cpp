/*
 * Bakes single texels of ambient occlusion by hand: a component is made from its class name, given
 * settings as text, prepared over small built scenes and then asked for the value of one surface
 * point at a time. The values are held against results known from geometry, against Embree,
 * against rays cast one by one through the picker, and against runs with another thread count.
 * Further tests cover refusals in Prepare, stored settings, reuse of search trees between
 * component and ray caster, and the properties panel. Plug-ins stay loaded for the whole process,
 * so the order of the tests matters: the first one relies on Rayforest not being there yet.
 */
#include "Bakeworks/AmbientOcclusionBaker.h"
#include "Bakeworks/Component.h"
#include "Bakeworks/ComponentUI.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/TextureExtractionDialog.h"
#include "Bakeworks/TargetLocation.h"
#include "Bakeworks/Utilizer.h"

#include "Error.h"
#include "Picker.h"
#include "AttributeWidget.h"
#include "app/PluginLoader.h"
#include "gui/GuiApplication.h"
#include "objectmodel/MemoryStream.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/LogCapture.h"
#include "support/ObjModel.h"
#include "support/TestLevels.h"
#include "plugins/Bakeworks/LocatorTestSupport.h"
#include "plugins/Rayforest/EmbreeScene.h"
#include "Occlusionbaker/HemisphereRays.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <omp.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The order is part of the contract: the lists of default, changed and expected texts below are
// matched to it by index, and the old stream record is written in the same order. Index 4 is
// "darkness", for example, which pairs with "1.00", "0.75" and "0.75" in those lists. Inserting a
// name means extending every one of them at the same place.
const QStringList s_aAttributes = {"quality", "mapresolution", "depthresolution", "useasdiffuse", "darkness",
                                   "contrast", "tolerance", "filename", "skipbacklights", "customdepth"};

/// Opens the named plug-ins from a folder of links to the built libraries, once per process.
void LoadPlugIns(const QStringList &aNames)
{
    static QTemporaryDir s_cFolder;
    // Names handed to the loader so far in this process; tests ask for overlapping sets, and a
    // name found here is left out of the next call.
    static QStringList s_aLoaded;
    QStringList aNew;
    for (const QString &sName : aNames)
        if (!s_aLoaded.contains(sName))
            aNew << sName;
    if (aNew.isEmpty())
        return;
    // A fresh folder for each call holds links to the new plug-ins alone, so the loader does not
    // come across the ones an earlier test has already loaded.
    QTemporaryDir cFolder;
    ASSERT_TRUE(cFolder.isValid());
    for (const QString &sName : aNew)
        ASSERT_TRUE(QFile::link(QStringLiteral(KALVEX_PLUGIN_DIR "/") + sName + ".kvp", cFolder.filePath(sName + ".kvp")));
    EXPECT_NO_THROW(detail::LoadPluginsFrom({cFolder.path() + QLatin1Char('/')}));
    // A failed ASSERT above returns before this line, so names are not recorded when the folder or
    // a link could not be made, and a later test tries them again.
    s_aLoaded << aNew;
}

// Goes through the class registry, so the tests work against the Component interface and need no
// header of the concrete class. The result is null while the plug-in that registers the class is
// not loaded, or when the instance is not a Component.
std::unique_ptr<Component> NewComponent()
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("AOBakerComponent"));
    if (!pClass)
        return nullptr;
    return std::unique_ptr<Component>(dynamic_cast<Component *>(pClass->CreateInstances(1)));
}

// Sets a value through its text form. The ASSERT ends only this helper: on an unknown ID the
// calling test is marked as failed but runs on with the attribute unset.
void Set(Component &c, const char *pID, const QString &sText)
{
    Attribute *pAttribute = c.AttributeByID(QString::fromLatin1(pID));
    ASSERT_NE(pAttribute, nullptr) << pID;
    pAttribute->SetFromString(sText);
}

/// An extraction over the given sources whose locator the test chooses (none: the base raises).
class OcclusionExtraction : public Mapper
{
public:
    int TargetContainerCount() const override { return 0; }
    unsigned SourceCount() const override { return unsigned(m_aSources.size()); }
    SubdivisionLevel *Source(unsigned iIndex) const override { return m_aSources[iIndex]; }
    Locator *GetLocator() override { return m_pLocator ? m_pLocator : Mapper::GetLocator(); }

    // Borrowed pointers: whoever fills the list keeps the levels alive for as long as the
    // extraction is used.
    std::vector<SubdivisionLevel *> m_aSources;
    Locator *m_pLocator = nullptr;
};

/// Quads given by their corners, each in order about its front side.
std::unique_ptr<XSubdivisionLevel> Quads(const std::vector<std::vector<Vector>> &aQuads)
{
    // Corners are not merged: each face brings its own vertices, so two quads that touch give
    // indices 0 to 3 and 4 to 7 over eight positions. Lists of three corners work as well and give
    // a triangle level, which the picker comparison uses.
    PlainMesh m;
    for (const auto &aCorners : aQuads)
    {
        std::vector<uint32_t> aFace;
        for (const Vector &c : aCorners)
        {
            aFace.push_back(uint32_t(m.m_aPositions.size()));
            m.m_aPositions.push_back(c);
        }
        m.m_aFaces.push_back(aFace);
    }
    return MakeLevel(m);
}

/// The floor z = 0 over [x0, x1] × [y0, y1], facing up.
std::vector<Vector> Floor(float x0, float x1, float y0, float y1)
{
    // Counter-clockwise seen from above: the first edge runs along +x and the next along +y, and x
    // × y points to +z.
    return {Vector(x0, y0, 0.0f), Vector(x1, y0, 0.0f), Vector(x1, y1, 0.0f), Vector(x0, y1, 0.0f)};
}

/// The wall x = 0, y in [−5, 5], z in [0, 10], facing +x (or −x).
std::vector<Vector> Wall(bool bFacingPlusX)
{
    std::vector<Vector> a = {Vector(0, -5, 0), Vector(0, 5, 0), Vector(0, 5, 10), Vector(0, -5, 10)};
    // Swapping the second and fourth corner reverses the winding and leaves the outline as it is.
    // The edges y then z give a normal along +x; after the swap z comes before y and the normal is
    // −x.
    if (!bFacingPlusX)
        std::swap(a[1], a[3]);
    return a;
}

/// A point of the level with the given position, normal up.
SurfacePoint PointOn(SubdivisionLevel *pLevel, const Vector &cPosition)
{
    // Only mesh, position and normal are filled in, with no face or face coordinates. The position
    // is taken as given and not projected onto the surface.
    SurfacePoint c;
    c.m_pMesh = pLevel;
    c.m_cLocalPosition = cPosition;
    c.m_cLocalNormal = Vector(0.0f, 0.0f, 1.0f);
    return c;
}

using Settings = std::vector<std::pair<const char *, QString>>;

/// A component over one source, prepared after the given texts are set.
struct PreparedComponent
{
    PreparedComponent(SubdivisionLevel *pScene, const Settings &aSettings, Locator *pLocator = nullptr)
    {
        // Sources, locator and settings all have to be in place before Prepare runs at the end,
        // since Prepare judges them and may refuse.
        m_cExtraction.m_aSources = {pScene};
        m_cExtraction.m_pLocator = pLocator;
        if (!m_pComponent)
            return;
        // Both pointers lead to the extraction held in this same object, so the component must not
        // be moved out and used after the object is gone.
        m_pComponent->m_pExtraction = &m_cExtraction;
        m_pComponent->m_pMapper = &m_cExtraction;
        for (const auto &[pID, sText] : aSettings)
            Set(*m_pComponent, pID, sText);
        m_sMessage = PrepareMessage(*m_pComponent);
    }
    bool Ready() const { return m_pComponent && m_sMessage.empty(); }

    // Declared before the component so that it is destroyed after it; the component keeps pointers
    // to it.
    OcclusionExtraction m_cExtraction;
    std::unique_ptr<Component> m_pComponent = NewComponent();
    // Starts non-empty so that Ready() is false when no component could be made; a successful
    // Prepare replaces it with an empty message.
    std::string m_sMessage = "no component";
};

/// The texel value of one point after Prepare, with the given texts set first.
float Occlusion(SubdivisionLevel *pScene, const Vector &cPoint, const Settings &aSettings, Locator *pLocator = nullptr)
{
    // Each call makes and prepares a component of its own, so changes to the scene or to the
    // caster's range between two calls are taken up. When Prepare fails the result is −1, outside
    // the range 0 to 1, so the caller's comparison fails too.
    PreparedComponent c(pScene, aSettings, pLocator);
    EXPECT_EQ(c.m_sMessage, "");
    if (!c.Ready())
        return -1.0f;
    TargetLocation cTarget;
    // Column 17 in the low 16 bits and row 23 in the high ones. The word turns the ray directions
    // about the normal, so a fixed one gives the same rays at each call.
    cTarget.m_aLayoutWords[0] = 17u | 23u << 16;
    const Data d = c.m_pComponent->ProcessSurfacePoint(cTarget, PointOn(pScene, cPoint));
    // Occlusion is a grey value: the three colour channels agree and alpha is 1, which lets the
    // callers look at r alone.
    EXPECT_EQ(d.r, d.g);
    EXPECT_EQ(d.r, d.b);
    EXPECT_EQ(d.a, 1.0f);
    return d.r;
}

/// A floor [−3, 3]² with a well of radius r and depth h on it, its wall n quads facing the axis.
std::vector<std::vector<Vector>> WellQuads(float r, float h, unsigned n)
{
    // The floor reaches well past the wall, which makes the scene 6 across; CompareFloorRays
    // relies on that size for its ray length and offset.
    std::vector<std::vector<Vector>> aQuads = {Floor(-3, 3, -3, 3)};
    for (unsigned i = 0; i < n; ++i)
    {
        // The last quad ends at the full turn, where the first one began, so the ring closes up to
        // rounding. With n = 64 each quad spans 5.625 degrees.
        const float a0 = 6.2831853f * float(i) / float(n), a1 = 6.2831853f * float(i + 1) / float(n);
        const Vector p0(r * std::cos(a0), r * std::sin(a0), 0.0f), p1(r * std::cos(a1), r * std::sin(a1), 0.0f);
        // Facing the axis of the well.
        aQuads.push_back({p0, p0 + Vector(0, 0, h), p1 + Vector(0, 0, h), p1});
    }
    return aQuads;
}

// With 64 sides the flat wall comes no nearer to the axis than r · cos(π / 64), about 0.9988 r,
// close enough to a round well for the analytic value.
std::unique_ptr<XSubdivisionLevel> WellScene(float r, float h)
{
    return Quads(WellQuads(r, h, 64));
}

// From any point inside, each ray ends on a face, so the expected value is 0. The six faces meet
// only by equal corner positions, as Quads gives each its own vertices.
std::unique_ptr<XSubdivisionLevel> ClosedBox()
{
    // Faces of the cube [−1, 1]³ facing inwards.
    const Vector c[8] = {Vector(-1, -1, -1), Vector(1, -1, -1), Vector(1, 1, -1), Vector(-1, 1, -1),
                         Vector(-1, -1, 1),  Vector(1, -1, 1),  Vector(1, 1, 1),  Vector(-1, 1, 1)};
    return Quads({{c[0], c[1], c[2], c[3]},
                  {c[4], c[7], c[6], c[5]},
                  {c[0], c[4], c[5], c[1]},
                  {c[1], c[5], c[6], c[2]},
                  {c[2], c[6], c[7], c[3]},
                  {c[3], c[7], c[4], c[0]}});
}

/// Rays hidden and rays differing over the texels of the well's floor (a 20 × 20 grid inside
/// the wall): the component's count of hidden rays against fHidden(start, end) for each of its 64
/// rays, cast as the component casts them for a source whose box is 6 across.
template <class Oracle>
std::array<long, 3> CompareFloorRays(Component &cComponent, SubdivisionLevel *pScene, Oracle fHidden)
{
    // Must equal the ray count of the prepared component, which the callers get with quality 1;
    // with another count the conversion from value to hidden rays below would be wrong.
    const unsigned iRays = 64;
    const std::vector<Vector> aRays = hemisphere::CosineRays(iRays);
    // Rays are as long as the scene is wide. The start is lifted by the default tolerance of 0.001
    // times that size, here 0.006, so that a ray does not meet the floor it leaves from.
    const float fLength = 6.0f, fOffset = 0.001f * 6.0f;
    long iDiffering = 0, iTotal = 0, iHidden = 0;
    for (unsigned i = 0; i < 400; ++i)
    {
        TargetLocation cTarget;
        cTarget.m_aLayoutWords[0] = (i % 20) | (i / 20) << 16;
        const Vector p(-0.95f + 0.1f * float(i % 20), -0.95f + 0.1f * float(i / 20), 0.0f);
        // The grid runs from −0.95 to 0.95 in steps of 0.1, so its corners lie outside the well,
        // (0.95, 0.95) at a radius of 1.34. The limit of 0.97 also stays inside the flat sides of
        // a wall of 40 quads, which come as near as 0.997.
        if (p.Length2D() > 0.97f)
            continue;
        const float v = cComponent.ProcessSurfacePoint(cTarget, PointOn(pScene, p)).r;
        // Turns the value back into a count, which holds for the default darkness and contrast of
        // 1: a value of 0.25 means 0.75 · 64 = 48 hidden rays. Rounding takes up the float error.
        const long iValue = std::lround((1.0f - v) * float(iRays));
        Vector U, V;
        const Vector N(0.0f, 0.0f, 1.0f), cStart = p + N * fOffset;
        // Uses the same layout word as the component was given, so both sides turn the 64
        // directions alike; otherwise they would be comparing different rays.
        hemisphere::TurnedFrame(N, cTarget.m_aLayoutWords[0], U, V);
        long iByOracle = 0;
        for (const Vector &d : aRays)
            iByOracle += fHidden(cStart, cStart + (U * d.x + V * d.y + N * d.z) * fLength) ? 1 : 0;
        // The component gives a count and no result per ray, so the counts are compared texel by
        // texel: 50 against 48 adds 2.
        iDiffering += std::labs(iValue - iByOracle);
        iTotal += iRays;
        iHidden += iByOracle;
    }
    // Callers unpack this by position: hidden, differing, total.
    return {iHidden, iDiffering, iTotal};
}

} // namespace

// First in this file: no picking plug-in is loaded yet.
TEST(AOBakerComponent, PrepareRefusesNoRaysNoDistanceAndNoPickerPlugIn)
{
    // Rayforest is left out on purpose: the last case needs a process without a usable picker, and
    // a plug-in once loaded stays.
    LoadPlugIns({QStringLiteral("Occlusionbaker")});
    auto pFloor = Quads({Floor(-5, 5, -5, 5)});
    RayCaster cCaster;
    // This range counts only in the case with customdepth on. The other cases take the ray length
    // from the size of the sources, which is why having no source gives the same message as a
    // distance of 0.
    cCaster.m_fRayRange.SetValue(0.0f, Attribute::tfSilent);
    const std::string sNothing = "Ambient occlusion needs at least one ray and a positive distance";
    const struct
    {
        const char *m_pWhat;
        bool m_bSources;
        QString m_sQuality;
        bool m_bCustomDepth;
        std::string m_sMessage;
    } aCases[] = {
        {"quality below 0", true, "-1", false, sNothing},
        {"no source: no size", false, "1", false, sNothing},
        {"search distance 0", true, "1", true, sNothing},
        {"no picker plug-in", true, "1", false, "Ray casting needs a picker plug-in"},
    };
    for (const auto &cCase : aCases)
    {
        auto pComponent = NewComponent();
        ASSERT_NE(pComponent, nullptr);
        OcclusionExtraction cExtraction;
        if (cCase.m_bSources)
            cExtraction.m_aSources = {pFloor.get()};
        cExtraction.m_pLocator = &cCaster;
        pComponent->m_pExtraction = &cExtraction;
        Set(*pComponent, "quality", cCase.m_sQuality);
        Set(*pComponent, "customdepth", cCase.m_bCustomDepth ? "true" : "false");
        EXPECT_EQ(PrepareMessage(*pComponent), cCase.m_sMessage) << cCase.m_pWhat;
    }
    EXPECT_EQ(pFloor->ChildByClass(Picker::StaticClass(), 0u), nullptr) << "the bare picker is not kept";
}

TEST(AOBakerComponent, ClassAttributesStoredFormAndOutputName)
{
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("AOBakerComponent"));
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(pClass->Parent(0), Component::StaticClass());
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Ambient Occlusion Map Generator"));
    EXPECT_EQ(pClass->FileVersion(), 0);
    auto pComponent = NewComponent();
    ASSERT_NE(pComponent, nullptr);
    EXPECT_EQ(pComponent->Name(), QStringLiteral("Ambient Occlusion Map"));
    EXPECT_EQ(pComponent->HelpID(), QStringLiteral("ExtractAOMapHelp"));
    EXPECT_FALSE(pComponent->m_bEnabled.Value());

    const QStringList aDefaults = {"1", "1024", "1024", "false", "1.00", "1.00", "0.001000", "", "false", "false"};
    // The texts an older operation hands over.
    const QStringList aOld = {"3", "512", "256", "true", "0.75", "2.5", "0.002", "%b/occlusion.tif", "true", "true"};
    // Each new text differs from its default, so the round trip through the stream below cannot
    // pass by a fresh component merely keeping its defaults.
    for (int i = 0; i < s_aAttributes.size(); ++i)
    {
        const Attribute *pAttribute = pComponent->AttributeByID(s_aAttributes[i]);
        ASSERT_NE(pAttribute, nullptr) << s_aAttributes[i].toStdString();
        EXPECT_EQ(pAttribute->AsString(), aDefaults[i]) << s_aAttributes[i].toStdString();
        Set(*pComponent, s_aAttributes[i].toLatin1().constData(), aOld[i]);
    }
    // The word struct is needed: Component has a method of the same name, which hides the type in
    // ordinary lookup.
    const struct Component::DataInfo cInfo = pComponent->DataInfo();
    EXPECT_EQ(cInfo.m_iRangeKind, 0);
    EXPECT_EQ(cInfo.m_iChannelCount, 1);
    EXPECT_EQ(cInfo.m_iDataKind, 1);
    EXPECT_EQ(cInfo.m_sDisplayName, QStringLiteral("Ambient Occlusion Map"));
    EXPECT_EQ(cInfo.m_sTypeWord, QStringLiteral("ambient occlusion"));
    const Data cDefault = pComponent->DefaultData();
    // Four ones, opaque white: a texel without a value counts as not occluded.
    EXPECT_EQ(cDefault.r + cDefault.g + cDefault.b + cDefault.a, 4.0f);

    detail::MemoryStream cStream;
    pComponent->Serialize(cStream);
    // Turns the stream from writing to reading, so that the second component starts at the first
    // byte the other one wrote.
    cStream.Reopen(false);
    auto pRead = NewComponent();
    pRead->Serialize(cStream);
    for (const QString &sID : s_aAttributes)
        EXPECT_EQ(pRead->AttributeByID(sID)->AsString(), pComponent->AttributeByID(sID)->AsString()) << sID.toStdString();

    // Prepare hands the file name to the utilizer.
    auto pFloor = Quads({Floor(-5, 5, -5, 5)});
    OcclusionExtraction cExtraction;
    cExtraction.m_aSources = {pFloor.get()};
    Utilizer cUtilizer;
    cUtilizer.m_sFileMask.SetValue(QStringLiteral("old.tif"), Attribute::tfSilent);
    pComponent->m_pExtraction = &cExtraction;
    pComponent->m_pUtilizer = &cUtilizer;
    // The texts set above switched customdepth on, but this extraction has no ray caster to take a
    // distance from, so it has to be off before Prepare.
    Set(*pComponent, "customdepth", "false");
    ASSERT_EQ(PrepareMessage(*pComponent), "");
    EXPECT_EQ(cUtilizer.m_sFileMask.Value(), QStringLiteral("%b/occlusion.tif"));
    Set(*pComponent, "filename", "");
    ASSERT_EQ(PrepareMessage(*pComponent), "");
    EXPECT_EQ(cUtilizer.m_sFileMask.Value(), QStringLiteral("%b/occlusion.tif")) << "an empty name changes nothing";
}

TEST(AOBakerComponent, AnalyticScenesAt256Rays)
{
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    auto pPlane = Quads({Floor(-5, 5, -5, 5)});
    auto pWall = Quads({Floor(0, 10, -5, 5), Wall(true)});
    auto pWell = WellScene(1.0f, 2.0f);
    auto pBox = ClosedBox();
    // A bent quad: two opposite corners raised, so that its two triangles make a ridge along
    // that diagonal while its bilinear patch passes half as high through the middle.
    auto pBent = Quads({{Vector(-1, -1, 0), Vector(1, -1, 0.04f), Vector(1, 1, 0), Vector(-1, 1, 0.04f)}});
    // Rays are spread by the cosine, so the open share of the sky is sin² of the opening's half
    // angle. For radius 1 and depth 2 that is 1² / (1² + 2²) = 0.2.
    const float fWell = std::pow(std::sin(std::atan(1.0f / 2.0f)), 2.0f);
    // At 0.01 from a wall 10 high nearly half the sky is gone, hence 0.5. On the bent quad the
    // patch's middle is at (0 + 0.04 + 0 + 0.04) / 4 = 0.02 while the ridge is at 0.04. The usual
    // start offset, 0.001 · 2 = 0.002, does not clear that gap, so a value of 1 shows that the
    // quad does not shade itself.
    const struct
    {
        const char *m_pWhat;
        SubdivisionLevel *m_pScene;
        Vector m_cPoint;
        float m_fExpected;
    } aCases[] = {
        {"open plane", pPlane.get(), Vector(0, 0, 0), 1.0f},
        {"foot of a tall wall", pWall.get(), Vector(0.01f, 0, 0), 0.5f},
        {"bottom of a well", pWell.get(), Vector(0, 0, 0), fWell},
        {"inside a closed box", pBox.get(), Vector(0, 0, 0), 0.0f},
        {"a bent quad's patch under its ridge", pBent.get(), Vector(0, 0, 0.02f), 1.0f},
    };
    // The margin of 0.03 is worth between seven and eight of the 256 rays.
    for (const auto &cCase : aCases)
        EXPECT_NEAR(Occlusion(cCase.m_pScene, cCase.m_cPoint, {{"quality", "2"}}), cCase.m_fExpected, 0.03f) << cCase.m_pWhat;
}

TEST(AOBakerComponent, DarknessContrastBackFacesAndCustomDepth)
{
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    // The two scenes differ only in the side the wall faces, so a difference between their values
    // comes from the treatment of back faces.
    auto pFacing = Quads({Floor(0, 10, -5, 5), Wall(true)});
    auto pTurned = Quads({Floor(0, 10, -5, 5), Wall(false)});
    const Vector cFoot(0.01f, 0, 0);
    // Half the sky hidden: (1 − 0.5 · 0.5)² = 0.5625.
    EXPECT_NEAR(Occlusion(pFacing.get(), cFoot, {{"darkness", "0.5"}, {"contrast", "2"}}), 0.5625f, 0.03f);
    // With darkness 0 the hidden share is multiplied away, so the result is 1 whatever the rays
    // meet, and the margin can be tiny.
    EXPECT_NEAR(Occlusion(pFacing.get(), cFoot, {{"darkness", "0"}}), 1.0f, 1e-6f);
    EXPECT_NEAR(Occlusion(pFacing.get(), cFoot, {{"skipbacklights", "true"}}), 0.5f, 0.03f) << "the wall's front";
    EXPECT_NEAR(Occlusion(pTurned.get(), cFoot, {{"skipbacklights", "true"}}), 1.0f, 1e-6f) << "only its back";
    EXPECT_NEAR(Occlusion(pTurned.get(), cFoot, {}), 0.5f, 0.03f) << "back faces hide by default";

    // With the caster's search distance the rays end before the well's wall (1 away).
    auto pWell = WellScene(1.0f, 2.0f);
    OcclusionExtraction cExtraction;
    cExtraction.m_aSources = {pWell.get()};
    RayCaster cCaster;
    cCaster.m_pOwner = &cExtraction;
    // Shorter than the way to the wall, so no ray reaches it and the value is exactly 1, where the
    // full length would give 0.2.
    cCaster.m_fRayRange.SetValue(0.5f, 0);
    ASSERT_EQ(PrepareMessage(cCaster), "");
    ASSERT_EQ(cCaster.Pickers().size(), 1u);
    EXPECT_NEAR(Occlusion(pWell.get(), Vector(0, 0, 0), {{"customdepth", "true"}}, &cCaster), 1.0f, 1e-6f);
    // The caster is not prepared again: the new component made by the next call reads the range in
    // its own Prepare, and 20 reaches well beyond the wall.
    cCaster.m_fRayRange.SetValue(20.0f, 0);
    EXPECT_NEAR(Occlusion(pWell.get(), Vector(0, 0, 0), {{"customdepth", "true"}}, &cCaster), 0.2f, 0.03f);
}

TEST(AOBakerComponent, ARunTakesNoPickerAnEarlierRunLeftInTheRayCaster)
{
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    auto pWell = WellScene(1.0f, 2.0f);
    OcclusionExtraction cExtraction;
    cExtraction.m_aSources = {pWell.get()};
    RayCaster cCaster;
    cCaster.m_pOwner = &cExtraction;
    ASSERT_EQ(PrepareMessage(cCaster), "");
    ASSERT_EQ(cCaster.Pickers().size(), 1u);
    // The earlier run ends: its pickers go with the sources' service nodes, the caster keeps
    // the pointers until it is prepared again.
    pWell->DeleteChildByClass(Picker::StaticClass());
    PreparedComponent cPrepared(pWell.get(), {{"quality", "0"}}, &cCaster);
    ASSERT_TRUE(cPrepared.Ready()) << cPrepared.m_sMessage;
    EXPECT_NE(pWell->ChildByClass(Picker::StaticClass(), 0u), nullptr) << "the component picks through a live picker";
    EXPECT_NEAR(Occlusion(pWell.get(), Vector(0, 0, 0), {{"quality", "2"}}, &cCaster), 0.2f, 0.03f);
    // Once the run has prepared the caster, the values' phase takes its pickers.
    ASSERT_EQ(PrepareMessage(cCaster), "");
    cPrepared.m_pComponent->OnPhaseEvent(PhaseProcessStart);
    TargetLocation cTarget;
    // Quality 0 casts few rays, so the limit is loose; the well's floor is near 0.2, while a
    // component that picked nothing would give 1.
    EXPECT_LT(cPrepared.m_pComponent->ProcessSurfacePoint(cTarget, PointOn(pWell.get(), Vector(0, 0, 0))).r, 0.5f);
}

TEST(AOBakerComponent, TheRayCasterTakesTheSourcesTreeUnlessTheSourceChangedSince)
{
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    auto pWell = WellScene(1.0f, 2.0f);
    RayCaster cCaster;
    test::LogCapture cLog;
    // Tree builds are counted by their log line, so the capture has to exist before the first
    // Prepare, and a change to that message's wording breaks the counts.
    const auto fTreeBuilds = [&] { return cLog.Text().count(QStringLiteral("Balanced tree ready")); };
    // A run prepares its components, then its locator, as here.
    PreparedComponent cPrepared(pWell.get(), {{"quality", "0"}}, &cCaster);
    ASSERT_TRUE(cPrepared.Ready()) << cPrepared.m_sMessage;
    cCaster.m_pOwner = &cPrepared.m_cExtraction;
    EXPECT_EQ(fTreeBuilds(), 1);
    ASSERT_EQ(PrepareMessage(cCaster), "");
    EXPECT_EQ(fTreeBuilds(), 1) << "the tree the component's Prepare built is still fresh";
    ASSERT_EQ(cCaster.Pickers().size(), 1u);
    EXPECT_EQ(cCaster.Pickers()[0], pWell->ChildByClass(Picker::StaticClass(), 0u));

    // A source that takes a change between the two is built again, and picked as it is now.
    PreparedComponent cAgain(pWell.get(), {{"quality", "0"}}, &cCaster);
    ASSERT_TRUE(cAgain.Ready()) << cAgain.m_sMessage;
    // The caster reads its sources from its owner, so it has to be pointed at the new component's
    // extraction before it is prepared again.
    cCaster.m_pOwner = &cAgain.m_cExtraction;
    EXPECT_EQ(fTreeBuilds(), 1) << "an unchanged source keeps its tree across runs too";
    for (unsigned v = 0; v < pWell->VertexCount(); ++v)
        pWell->SetVertexPosition(v, pWell->VertexPosition(v) + Vector(0.0f, 0.0f, 5.0f));
    ASSERT_EQ(PrepareMessage(cCaster), "");
    EXPECT_EQ(fTreeBuilds(), 2);
    SurfacePoint cHit;
    // The ray goes down outside the well, where only the floor is in its way. Raised to z = 5, the
    // floor is met after 9 − 5 = 4 of 18 units; a tree from before the change would give 9 / 18.
    ASSERT_TRUE(cCaster.Pickers()[0]->Pick(Vector(2.5f, 2.5f, 9.0f), Vector(2.5f, 2.5f, -9.0f), true, cHit, 0.0f));
    EXPECT_NEAR(cHit.m_fSegmentFraction, 4.0f / 18.0f, 1e-5f) << "the floor is met where it lies now";
}

TEST(AOBakerComponent, EightThreadsGiveTheValuesOfOne)
{
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    auto pWell = WellScene(1.0f, 2.0f);
    PreparedComponent cPrepared(pWell.get(), {{"quality", "0"}});
    ASSERT_TRUE(cPrepared.Ready()) << cPrepared.m_sMessage;
    Component *pComponent = cPrepared.m_pComponent.get();
    const unsigned iTexels = 10000;
    auto Run = [&](unsigned iThreads) {
        std::vector<float> aValues(iTexels);
        std::vector<std::thread> aThreads;
        for (unsigned t = 0; t < iThreads; ++t)
            aThreads.emplace_back([&, t] {
                // Each thread takes every iThreads-th texel and writes only its own slots, so no
                // lock is needed. With 8 threads, thread 3 handles 3, 11, 19 and so on, and
                // neighbouring texels are computed at the same time.
                for (unsigned i = t; i < iTexels; i += iThreads)
                {
                    TargetLocation cTarget;
                    // The word depends on the texel alone and not on the thread, which is what
                    // makes an exact comparison of the floats possible.
                    cTarget.m_aLayoutWords[0] = (i % 100) | (i / 100) << 16;
                    // The grid spans −1.2 to about 1.18 and so crosses the wall at radius 1,
                    // giving points both inside and outside the well.
                    const Vector p(-1.2f + 0.024f * float(i % 100), -1.2f + 0.024f * float(i / 100), 0.0f);
                    aValues[i] = pComponent->ProcessSurfacePoint(cTarget, PointOn(pWell.get(), p)).r;
                }
            });
        for (auto &c : aThreads)
            c.join();
        return aValues;
    };
    const std::vector<float> aOne = Run(1);
    EXPECT_EQ(Run(8), aOne);
    float fLow = 1.0f, fHigh = 0.0f;
    for (float v : aOne)
    {
        fLow = std::min(fLow, v);
        fHigh = std::max(fHigh, v);
    }
    // Guards the comparison above: equal lists would prove little if every texel had the same
    // value.
    EXPECT_LT(fLow, fHigh) << "the points see different skies";
}

TEST(AOBakerComponent, TheSceneCopiedInPrepareServesOnlyWhileTheSourcesStillHoldIt)
{
    // On more than one thread Prepare copies the sources into a scene built on a thread of its
    // own; a source changed before the first values must be traced as it is then, exactly as
    // a scene built then from it would trace it (one thread builds it then).
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    struct SceneChange
    {
        const char *m_pName;
        void (*m_fChange)(SubdivisionLevel &);
    };
    // The entry without a change has to stay first: it supplies the baseline and is left out of
    // the check that values differ.
    const SceneChange aChanges[] = {
        {"nothing", [](SubdivisionLevel &) {}},
        {"the wall raised",
         [](SubdivisionLevel &c) {
             // Moves only the rim, from z = 2 to 5; the floor and the wall's foot stay, so the
             // well gets deeper and its floor darker.
             for (unsigned v = 0; v < c.VertexCount(); ++v)
                 if (c.VertexPosition(v).z > 1.0f)
                     c.SetVertexPosition(v, c.VertexPosition(v) + Vector(0.0f, 0.0f, 3.0f));
         }},
        {"everything shifted",
         [](SubdivisionLevel &c) {
             // The points asked for stay where they are while the well moves by 0.4, so some of
             // them end up outside its wall.
             for (unsigned v = 0; v < c.VertexCount(); ++v)
                 c.SetVertexPosition(v, c.VertexPosition(v) + Vector(0.4f, 0.0f, 0.0f));
         }},
    };
    const int iThreadsBefore = omp_get_max_threads();
    const auto fFloorValues = [](unsigned iThreads, void (*fChange)(SubdivisionLevel &)) {
        // Has to come before the component is prepared, since the thread count decides whether
        // Prepare starts a copy of the scene.
        omp_set_num_threads(int(iThreads));
        auto pWell = WellScene(1.0f, 2.0f);
        std::vector<float> aValues;
        PreparedComponent cPrepared(pWell.get(), {{"quality", "0"}, {"skipbacklights", "true"}});
        EXPECT_TRUE(cPrepared.Ready()) << cPrepared.m_sMessage;
        if (!cPrepared.Ready())
            return aValues;
        // The change falls between Prepare and the first value, the one moment at which a copy
        // made in Prepare can be out of date.
        fChange(*pWell);
        for (unsigned i = 0; i < 400; ++i)
        {
            TargetLocation cTarget;
            cTarget.m_aLayoutWords[0] = (i % 20) | (i / 20) << 16;
            const Vector p(-0.95f + 0.1f * float(i % 20), -0.95f + 0.1f * float(i / 20), 0.0f);
            aValues.push_back(cPrepared.m_pComponent->ProcessSurfacePoint(cTarget, PointOn(pWell.get(), p)).r);
        }
        return aValues;
    };
    const std::vector<float> aUnchanged = fFloorValues(1, aChanges[0].m_fChange);
    for (const SceneChange &c : aChanges)
    {
        const std::vector<float> aBuiltLate = fFloorValues(1, c.m_fChange);
        // Exact equality is asked for: a scene copied early or built late has to lead to the same
        // hits for each ray.
        EXPECT_EQ(fFloorValues(8, c.m_fChange), aBuiltLate) << c.m_pName;
        if (&c != &aChanges[0])
        {
            // Shows that the change matters at these points; without that, a stale copy would pass
            // the comparison too.
            EXPECT_NE(aBuiltLate, aUnchanged) << c.m_pName << " changes the values";
        }
    }
    // The count belongs to OpenMP and outlives the test, so it is put back for the tests that
    // follow.
    omp_set_num_threads(iThreadsBefore);
}

TEST(AOBakerComponent, RaysAgreeWithEmbreeHitForHit)
{
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    // The well and a leaning slab over its mouth, as one quad list for both.
    std::vector<std::vector<Vector>> aQuads = WellQuads(1.0f, 2.0f, 48);
    // The slab starts at x = −0.3 and leaves part of the mouth open, so rays are both hidden and
    // free. Its top at 3.2 keeps the scene's largest extent at 6, as CompareFloorRays assumes.
    aQuads.push_back({Vector(-0.3f, -1.5f, 2.5f), Vector(1.5f, -1.5f, 3.2f), Vector(1.5f, 1.5f, 3.2f), Vector(-0.3f, 1.5f, 2.5f)});
    PickFaceList cList;
    for (const auto &aCorners : aQuads)
    {
        const uint32_t i = uint32_t(cList.m_aPositions.size());
        cList.m_aPositions.insert(cList.m_aPositions.end(), aCorners.begin(), aCorners.end());
        cList.AddFace(i, i + 1, i + 2, i + 3);
    }
    auto pScene = Quads(aQuads);
    EmbreeScene cEmbree(cList);
    // Embree answers queries only on a committed scene, so this comes after the last face is added
    // and before the first ray.
    cEmbree.Commit();

    PreparedComponent cPrepared(pScene.get(), {{"quality", "1"}});
    ASSERT_TRUE(cPrepared.Ready()) << cPrepared.m_sMessage;
    const auto [iHidden, iDiffering, iTotal] = CompareFloorRays(
        *cPrepared.m_pComponent, pScene.get(), [&](const Vector &cFrom, const Vector &cTo) { return cEmbree.Occluded(cFrom, cTo); });
    ASSERT_GT(iTotal, 10000);
    EXPECT_GT(iHidden, iTotal / 2) << "most rays meet the wall or the slab";
    // At most one ray in a thousand may differ, which leaves room for rays that graze an edge: 10
    // in 10240.
    EXPECT_LE(iDiffering * 1000, iTotal) << iDiffering << " of " << iTotal << " rays differ";
}

TEST(AOBakerComponent, ValuesAreThoseOfRaysCastThroughThePicker)
{
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    // The well, a leaning slab over its mouth and a bent quad in it, as quads and as triangles,
    // so that both face kinds and the quads' split meet the rays.
    std::vector<std::vector<Vector>> aQuads = WellQuads(1.0f, 2.0f, 40);
    aQuads.push_back({Vector(-0.3f, -1.5f, 2.5f), Vector(1.5f, -1.5f, 3.2f), Vector(1.5f, 1.5f, 3.2f), Vector(-0.3f, 1.5f, 2.5f)});
    aQuads.push_back({Vector(-0.6f, -0.2f, 0.3f), Vector(0.2f, -0.2f, 0.9f), Vector(0.2f, 0.6f, 0.3f), Vector(-0.6f, 0.6f, 0.9f)});
    std::vector<std::vector<Vector>> aTriangles;
    for (const auto &c : aQuads)
    {
        // Cut along the diagonal from corner 1 to corner 3, with both triangles wound like the
        // quad, so that front and back stay the same in the two scenes.
        aTriangles.push_back({c[0], c[1], c[3]});
        aTriangles.push_back({c[2], c[3], c[1]});
    }
    const auto pQuads = Quads(aQuads), pTriangles = Quads(aTriangles);
    ASSERT_EQ(pQuads->Type(), Topology::typeQuad);
    ASSERT_EQ(pTriangles->Type(), Topology::typeTriangle);
    for (SubdivisionLevel *pScene : {static_cast<SubdivisionLevel *>(pQuads.get()), static_cast<SubdivisionLevel *>(pTriangles.get())})
        for (const bool bSkipBack : {false, true})
        {
            const std::string sWhat = std::string(pScene == pQuads.get() ? "quads" : "triangles") + (bSkipBack ? ", front faces only" : "");
            PreparedComponent cPrepared(pScene, {{"quality", "1"}, {"skipbacklights", bSkipBack ? "true" : "false"}});
            ASSERT_TRUE(cPrepared.Ready()) << cPrepared.m_sMessage;
            // The component's Prepare has already given the source a picker and its tree, so the
            // rays below go through the same geometry.
            Picker *pPicker = RayCaster::PreparedPicker(pScene);
            ASSERT_NE(pPicker, nullptr);
            // Each ray cast on its own through the picker: hidden by a hit on the segment
            // itself, the one nearest its middle asked for.
            const auto [iHidden, iDiffering, iTotal] =
                CompareFloorRays(*cPrepared.m_pComponent, pScene, [&](const Vector &cFrom, const Vector &cTo) {
                    SurfacePoint cHit;
                    // The third argument asks for back faces as well, so it is the opposite of the
                    // component's setting. The bounds on the fraction discard a hit on the line
                    // beyond either end of the segment.
                    return pPicker->Pick(cFrom, cTo, !bSkipBack, cHit, 0.5f) && cHit.m_fSegmentFraction >= 0.0f &&
                           cHit.m_fSegmentFraction <= 1.0f;
                });
            std::printf("%s: %ld of %ld rays hidden through the picker, %ld differ\n", sWhat.c_str(), iHidden, iTotal, iDiffering);
            ASSERT_GT(iTotal, 10000) << sWhat;
            // The slab faces upwards, so rays from the floor meet it from behind. With front faces
            // only it hides nothing, and the limit drops from half of the rays to a quarter.
            EXPECT_GT(iHidden, iTotal / (bSkipBack ? 4 : 2)) << sWhat << ": the wall, the slab and the bent quad hide rays";
            EXPECT_LE(iDiffering * 1000, iTotal) << sWhat << ": " << iDiffering << " of " << iTotal << " rays differ";
        }
}

TEST(AOBakerComponent, AnOldOcclusionOperationHandsItsTenSettingsOver)
{
    LoadPlugIns({QStringLiteral("Occlusionbaker")});
    // A record of stream version 370: no tree part, the ten settings.
    class OldStream : public detail::MemoryStream
    {
    public:
        // Answers as a stream of version 370 whatever is asked: older than 371, but neither older
        // nor newer than 370 itself. That steers Serialize into its branch for old records.
        bool IsOlderThan(int iVersion) const override { return 370 < iVersion; }
        bool IsNewerThan(int iVersion) const override { return 370 > iVersion; }
    } cStream;
    QString sFile = QStringLiteral("/maps/old ao.tif");
    // The record has no names or tags, so order and width carry the meaning: three 32-bit
    // integers, a bool, three floats, then the text and two bools, in the order of s_aAttributes.
    cStream << int32_t(2) << int32_t(2048) << int32_t(512) << true << 0.75f << 1.5f << 0.0025f;
    cStream << sFile << true << false;
    cStream.Reopen(false);
    AmbientOcclusionBaker cBaker;
    cBaker.Serialize(cStream);
    EXPECT_EQ(cBaker.Name(), QStringLiteral("Extract Ambient Occlusion #1"));
    Component *pComponent = cBaker.ComponentByClassName(QStringLiteral("AOBakerComponent"));
    ASSERT_NE(pComponent, nullptr);
    EXPECT_EQ(cBaker.ComponentByIndex(0), pComponent) << "registered after the plug-in's own components";
    // A new component is disabled, so being enabled here comes from reading the old record.
    EXPECT_TRUE(pComponent->m_bEnabled.Value());
    const QStringList aExpected = {"2", "2048", "512", "true", "0.75", "1.5", "0.0025", sFile, "true", "false"};
    for (qsizetype i = 0; i < s_aAttributes.size(); ++i)
    {
        Attribute *pAttribute = pComponent->AttributeByID(s_aAttributes[i]);
        ASSERT_NE(pAttribute, nullptr) << s_aAttributes[i].toStdString();
        // Floats are compared as numbers because their texts carry a fixed count of decimals:
        // 0.001 reads back as "0.001000", so "0.0025" need not match as a string.
        if (pAttribute->Type() == Attribute::atFloat)
        {
            EXPECT_FLOAT_EQ(pAttribute->AsString().toFloat(), aExpected[i].toFloat()) << s_aAttributes[i].toStdString();
        }
        else
        {
            EXPECT_EQ(pAttribute->AsString(), aExpected[i]) << s_aAttributes[i].toStdString();
        }
    }
    for (Component *pOther : cBaker.m_aComponents)
    {
        if (pOther != pComponent)
        {
            EXPECT_FALSE(pOther->m_bEnabled.Value()) << pOther->RuntimeClass()->Name().toStdString();
        }
    }
}

TEST(AOBakerComponent, TheSpidersUndersideIsDarkerThanItsBack)
{
    const QString sFile = QStringLiteral("/usr/share/assimp/models/OBJ/spider.obj");
    ObjModel cSpider;
    if (!QFileInfo::exists(sFile) || !cSpider.Read(sFile))
        GTEST_SKIP() << "no spider.obj";
    LoadPlugIns({QStringLiteral("Occlusionbaker"), QStringLiteral("Rayforest")});
    auto pSpider = cSpider.Level();
    PreparedComponent cPrepared(pSpider.get(), {{"quality", "2"}});
    ASSERT_TRUE(cPrepared.Ready()) << cPrepared.m_sMessage;
    // Each vertex as a texel on the surface, with its own normal; the model's up is +y.
    double aSums[2] = {0.0, 0.0};
    unsigned aCounts[2] = {0, 0};
    float fLow = 1.0f, fHigh = 0.0f;
    for (unsigned v = 0; v < pSpider->VertexCount(); ++v)
    {
        SurfacePoint cPoint = PointOn(pSpider.get(), pSpider->VertexPosition(v));
        // Replaces the upward normal that PointOn sets; the rays have to leave on the side the
        // surface faces at this vertex.
        cPoint.m_cLocalNormal = pSpider->VertexNormal(v).Normalized();
        TargetLocation cTarget;
        // The vertex number serves as the layout word, so the rays are turned differently from
        // vertex to vertex.
        cTarget.m_aLayoutWords[0] = v;
        const float fValue = cPrepared.m_pComponent->ProcessSurfacePoint(cTarget, cPoint).r;
        ASSERT_TRUE(fValue >= 0.0f && fValue <= 1.0f) << "vertex " << v << ": " << fValue;
        fLow = std::min(fLow, fValue);
        fHigh = std::max(fHigh, fValue);
        const float y = cPoint.m_cLocalNormal.y;
        // Keeps normals within about 45 degrees of straight up or down; flanks and the sides of
        // the legs would blur the comparison.
        if (std::fabs(y) > 0.7f)
        {
            // The comparison is the index: false, 0, collects the underside and true, 1, the back.
            aSums[y > 0.0f] += fValue;
            ++aCounts[y > 0.0f];
        }
    }
    // An average over a handful of vertices would say little, and these checks also keep the
    // divisions below from dividing by zero.
    ASSERT_GT(aCounts[0], 20u);
    ASSERT_GT(aCounts[1], 20u);
    const double dUnder = aSums[0] / aCounts[0], dBack = aSums[1] / aCounts[1];
    std::printf("spider occlusion at 256 rays: underside %.3f over %u vertices, back %.3f over %u; range %.3f to %.3f\n",
                dUnder, aCounts[0], dBack, aCounts[1], fLow, fHigh);
    EXPECT_LT(dUnder + 0.1, dBack) << "the legs and the body hide the sky below";
    EXPECT_LT(fLow, 0.5f) << "some creases are deep";
    EXPECT_GT(fHigh, 0.9f) << "some of the back sees nearly all the sky";
}

TEST(AOBakerComponent, ItsPanelShowsTheCommonSectionsAndItsSettings)
{
    LoadPlugIns({"Occlusionbaker"});
    // Qt needs an application object before the first widget is made, so this comes before the
    // properties window.
    test::GuiApplication();
    Mapper cOperation;
    Component *pOcclusion = cOperation.ComponentByClassName(QStringLiteral("AOBakerComponent"));
    ASSERT_NE(pOcclusion, nullptr);
    std::unique_ptr<QWidget> pDialog(cOperation.CreatePropertiesWindow(nullptr));
    auto *pExtraction = dynamic_cast<TextureExtractionDialog *>(pDialog.get());
    ASSERT_NE(pExtraction, nullptr) << "every map of the operation has a page";
    ComponentUI *pPanel = nullptr;
    for (int i = 0; i < pExtraction->PanelCount(); ++i)
        if (pExtraction->Panel(i)->PanelComponent() == pOcclusion)
            pPanel = pExtraction->Panel(i);
    ASSERT_NE(pPanel, nullptr);
    QWidget *pRoot = pPanel->RootWidget();
    ASSERT_NE(pRoot, nullptr);
    for (const char *pName : {"TargetList", "SourceList", "Displacement Map Filename"})
        EXPECT_NE(pRoot->findChild<QWidget *>(pName), nullptr) << pName;
    // The panel may also hold editors for attributes of other objects, so the owner is checked
    // before an ID is collected.
    QStringList aEdited;
    for (const AttributeWidget *p : pRoot->findChildren<AttributeWidget *>())
        if (p->EditedAttribute() && p->EditedAttribute()->Owner() == pOcclusion)
            aEdited << p->EditedAttribute()->ID();
    // Each setting shows the editor the attribute factories make for it (none for some kinds).
    for (const char *pID : {"quality", "darkness", "contrast", "tolerance", "skipbacklights", "customdepth"})
    {
        // The factory is asked directly whether this attribute gets an editor, and the panel has
        // to agree in both directions: an editor shown where one can be made, none where it
        // cannot.
        std::unique_ptr<QWidget> pEditor(pOcclusion->AttributeByID(QString::fromLatin1(pID))->CreateEditorWidget(nullptr, 50));
        EXPECT_EQ(aEdited.contains(pID), pEditor != nullptr) << pID;
    }
    // The loop above would also pass if no factory made an editor and the panel were empty; this
    // rules that out.
    EXPECT_FALSE(aEdited.isEmpty());
}
