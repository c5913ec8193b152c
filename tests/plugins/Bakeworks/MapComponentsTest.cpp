// The normal, displacement and vector displacement map components on hand-built target
// locations and source points: values per coordinate space, their descriptions, the paint
// layer set-up and the stored forms of older versions.
#include "Bakeworks/DisplacementMap.h"
#include "Bakeworks/Mapper.h"
#include "Bakeworks/NormalMap.h"
#include "Bakeworks/RayCaster.h"
#include "Bakeworks/SubdivisionLocator.h"
#include "Bakeworks/TargetLocation.h"
#include "Bakeworks/ImageUtilizer.h"
#include "Bakeworks/VectorDisplacementMap.h"

#include "Material.h"
#include "TangentGenerator.h"
#include "TexturePool.h"
#include "objectmodel/MemoryStream.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A location at the origin with the normal +z and the frame T = x, N = z, B = y.
TargetLocation Location(const Base &cFrame = Base(Vector(1, 0, 0), Vector(0, 0, 1), Vector(0, 1, 0)))
{
    // The mesh and the UV face stay unset, so the frame stored here is the one a component works
    // with; a test that needs a mesh sets it on the returned copy.
    TargetLocation cLocation;
    cLocation.m_cLocalPosition = Vector(0, 0, 0);
    cLocation.m_cLocalNormal = Vector(0, 0, 1);
    cLocation.m_cTangentBase = cFrame;
    return cLocation;
}

/// A source point without a mesh: its world position and normal are its local ones.
SurfacePoint Source(const Vector &cPosition, const Vector &cNormal = Vector(0, 0, 1))
{
    SurfacePoint cPoint;
    cPoint.m_cLocalPosition = cPosition;
    cPoint.m_cLocalNormal = cNormal;
    return cPoint;
}

// Compares channel by channel with non-fatal checks, so one run reports each channel that differs.
// The tolerance absorbs the float rounding of encodings such as (0.6 + 1) / 2, and sWhat names the
// table row in the failure message.
void ExpectData(const Data &a, const Data &b, const std::string &sWhat, float fTolerance = 1e-5f)
{
    EXPECT_NEAR(a.r, b.r, fTolerance) << sWhat;
    EXPECT_NEAR(a.g, b.g, fTolerance) << sWhat;
    EXPECT_NEAR(a.b, b.b, fTolerance) << sWhat;
    EXPECT_NEAR(a.a, b.a, fTolerance) << sWhat;
}

/// An extraction with the three components, its tangent generator carrying "Preset".
struct Extraction
{
    // Looks the components up by class name in the list the mapper built itself. A failed lookup
    // or cast leaves a null pointer, which the first test asserts on. The pointers refer to nodes
    // held by m_cMapper and must not be used after it is gone.
    Extraction()
    {
        m_pNormal = dynamic_cast<NormalMap *>(m_cMapper.ComponentByClassName(QStringLiteral("NormalMap")));
        m_pDisplacement = dynamic_cast<DisplacementMap *>(m_cMapper.ComponentByClassName(QStringLiteral("DisplacementMap")));
        m_pVector = dynamic_cast<VectorDisplacementMap *>(m_cMapper.ComponentByClassName(QStringLiteral("VectorDisplacementMap")));
    }
    // Hands a new generator to the mapper, so calling it again swaps the preset. With a null
    // preset the generator gets no "Preset" attribute at all, which is a different case from a
    // preset with an empty or default value.
    void SetPreset(const char *pPreset)
    {
        auto *pGenerator = new TangentGenerator();
        if (pPreset)
            pGenerator->AddAttribute(Attribute::atInteger, QStringLiteral("Preset"))->SetFromString(QLatin1String(pPreset), 0);
        m_cMapper.SetTangentGenerator(pGenerator);
    }
    Mapper m_cMapper;
    NormalMap *m_pNormal = nullptr;
    DisplacementMap *m_pDisplacement = nullptr;
    VectorDisplacementMap *m_pVector = nullptr;
};

/// A stream that claims the given class version for one class.
class VersionStream : public detail::MemoryStream
{
public:
    VersionStream(const ClassDesc *pClass, int iVersion) : m_pClass(pClass), m_iVersion(iVersion) {}
    // Only the named class gets the claimed version; the others, such as the Component base part
    // of a map record, are read at the version the memory stream reports. The claim does not
    // convert anything, so the test must write the fields in the order of that version itself.
    int ClassVersion(const ClassDesc *pClass) const override
    {
        return pClass == m_pClass ? m_iVersion : MemoryStream::ClassVersion(pClass);
    }
    const ClassDesc *m_pClass;
    int m_iVersion;
};

/// A material that records the events of its attributes.
class RecordingMaterial : public Material
{
public:
    // Keeps "ID=value" texts in the order the changes arrive and ignores other event types, so
    // adding an attribute does not have to be filtered out by the tests. The event is passed on to
    // Material afterwards to keep its normal handling.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (eType == etValueChanged)
            m_aEvents << cAttribute.ID() + QLatin1Char('=') + cAttribute.AsString();
        Material::OnNodeEvent(cAttribute, eType);
    }
    QStringList m_aEvents;
};

/// A bare texture pool (the base's constructor is for derived classes).
class PlainPool : public TexturePool
{
public:
    // Stores the bare pointer without taking ownership; in the tests the material is a local
    // declared before the pool, so it outlives it.
    void SetMaterial(Material *pMaterial) override { m_pMaterial = pMaterial; }
    Material *GetMaterial() const override { return m_pMaterial; }
    Material *m_pMaterial = nullptr;
};

} // namespace

TEST(NormalMap, NamesAndDescription)
{
    Extraction e;
    ASSERT_TRUE(e.m_pNormal && e.m_pDisplacement && e.m_pVector);
    EXPECT_EQ(e.m_pNormal->Name(), QStringLiteral("Normal Map"));
    EXPECT_EQ(e.m_pNormal->HelpID(), QStringLiteral("ExtractNormalMapHelp"));
    EXPECT_EQ(e.m_pDisplacement->Name(), QStringLiteral("Displacement Map"));
    EXPECT_EQ(e.m_pDisplacement->HelpID(), QStringLiteral("ExtractDisplacementMapHelp"));
    EXPECT_EQ(e.m_pVector->Name(), QStringLiteral("Vector Displacement Map"));
    EXPECT_EQ(e.m_pVector->HelpID(), QStringLiteral("ExtractVDMHelp"));
    EXPECT_EQ(e.m_cMapper.ComponentByName(QStringLiteral("Vector Displacement Map")), e.m_pVector);
    // The word struct is required: Component has both a type and a method called DataInfo, and
    // without it the name would mean the method.
    const struct Component::DataInfo cInfo = e.m_pNormal->DataInfo();
    EXPECT_EQ(cInfo.m_iRangeKind, 0);
    EXPECT_EQ(cInfo.m_iChannelCount, 3);
    EXPECT_EQ(cInfo.m_iDataKind, 1);
    EXPECT_EQ(cInfo.m_sDisplayName, QStringLiteral("Normal Map"));
    EXPECT_EQ(cInfo.m_sTypeWord, QStringLiteral("normal"));
    // The default normal colour is the encoded straight normal (0, 0, 1): (0 + 1) / 2 = 0.5 for
    // red and green, (1 + 1) / 2 = 1 for blue.
    ExpectData(e.m_pNormal->DefaultData(), Data{0.5f, 0.5f, 1.0f, 1.0f}, "default");
    ExpectData(e.m_pDisplacement->DefaultData(), Data{0.0f, 0.0f, 0.0f, 1.0f}, "displacement default");
}

// Each channel holds (n + 1) / 2 of one normal component. In tangent space, number 1, red is the
// part along T, green along B and blue along N. With the default frame the normal (0.6, 0, 0.8)
// therefore gives 0.8, 0.5, 0.9. Preset "2" negates the B part before encoding, so 0.6 turns into
// (-0.6 + 1) / 2 = 0.2.
TEST(NormalMap, EncodesTheSourceNormalInEachSpace)
{
    const Vector cTiltedX(0.6f, 0.0f, 0.8f), cTiltedY(0.0f, 0.6f, 0.8f);
    const struct
    {
        int m_iSpace;
        const char *m_pPreset; // null: no "Preset" on the generator
        Vector m_cNormal;
        Data m_cExpected;
    } aCases[] = {
        {1, nullptr, Vector(0, 0, 1), {0.5f, 0.5f, 1.0f, 1.0f}},
        {1, nullptr, cTiltedX, {0.8f, 0.5f, 0.9f, 1.0f}},
        {1, nullptr, cTiltedY, {0.5f, 0.8f, 0.9f, 1.0f}},
        {1, "1", cTiltedY, {0.5f, 0.8f, 0.9f, 1.0f}},
        // "Quadrel" inverts the binormal channel only.
        {1, "2", cTiltedY, {0.5f, 0.2f, 0.9f, 1.0f}},
        {1, "2", cTiltedX, {0.8f, 0.5f, 0.9f, 1.0f}},
        // Object and world space ignore the frame and the preset.
        {0, "2", cTiltedY, {0.5f, 0.8f, 0.9f, 1.0f}},
        {2, "2", cTiltedX, {0.8f, 0.5f, 0.9f, 1.0f}},
        // A damaged space value passes the normal through.
        {5, nullptr, cTiltedX, {0.8f, 0.5f, 0.9f, 1.0f}},
    };
    for (const auto &c : aCases)
    {
        Extraction e;
        e.SetPreset(c.m_pPreset);
        e.m_pNormal->m_iCoordinateSpace = c.m_iSpace;
        const std::string sWhat = "space " + std::to_string(c.m_iSpace) + " preset " + (c.m_pPreset ? c.m_pPreset : "-");
        ExpectData(e.m_pNormal->ProcessSurfacePoint(Location(), Source(Vector(), c.m_cNormal)), c.m_cExpected, sWhat);
        // Repeats the row with T = y, N = x, B = z to show that the frame has no influence outside
        // tangent space. If it were applied, (0, 0.6, 0.8) would come out as 0.8, 0.9, 0.5 instead
        // of 0.5, 0.8, 0.9.
        if (c.m_iSpace != 1)
            ExpectData(e.m_pNormal->ProcessSurfacePoint(Location(Base(Vector(0, 1, 0), Vector(1, 0, 0), Vector(0, 0, 1))),
                                                       Source(Vector(), c.m_cNormal)),
                       c.m_cExpected, sWhat + " on another frame");
    }
}

// Covers where the normal and the frame come from. The coordinate space is left at its default
// here, and the last checks rely on that being tangent space, since object and world space would
// ignore a flat frame and encode the normal.
TEST(NormalMap, FaceNormalsFlatFramesAndTheUVFacesFrame)
{
    Extraction e;
    // Without smoothNormals the face's normal counts, not the point's.
    auto pQuad = MakeLevel(Grid(1, 1));
    // The point's own normal is tilted on purpose, so the result shows whether it or the normal of
    // face 0 was used. Mesh and face index must both be set for the face to be found.
    SurfacePoint cOnQuad = Source(Vector(0.5f, 0.5f, 0.0f), Vector(0.6f, 0.0f, 0.8f));
    cOnQuad.m_pMesh = pQuad.get();
    cOnQuad.m_iFace = 0;
    e.m_pNormal->m_bSmoothNormals = false;
    // The expected colour is computed from the mesh's normal rather than written as constants, so
    // the check does not depend on which way the grid's faces are wound.
    const Vector cFace = pQuad->FaceNormal(0).Normalized();
    ExpectData(e.m_pNormal->ProcessSurfacePoint(Location(), cOnQuad),
               Data{(cFace.x + 1) * 0.5f, (cFace.y + 1) * 0.5f, (cFace.z + 1) * 0.5f, 1.0f}, "face normal");
    // Switched back because the following checks use source points without a mesh and expect the
    // point's own tilted normal.
    e.m_pNormal->m_bSmoothNormals = true;

    // A location on a UV face of a mesh the run did not prepare keeps its own frame: no
    // generator is made on the mesh from a worker thread.
    TargetLocation cOnUVFace = Location();
    // The mesh and UV face name a place from which a frame could be computed, while m_cTangentBase
    // still holds the frame from Location(). The expected 0.8, 0.5, 0.9 is the result with that
    // stored frame.
    cOnUVFace.m_pMesh = pQuad.get();
    cOnUVFace.m_iUVFace = 0;
    ExpectData(e.m_pNormal->ProcessSurfacePoint(cOnUVFace, Source(Vector(), Vector(0.6f, 0.0f, 0.8f))),
               Data{0.8f, 0.5f, 0.9f, 1.0f}, "stored frame");
    // A generator created on demand would show up as a child of the mesh.
    EXPECT_EQ(pQuad->ChildByClass(TangentGenerator::StaticClass(), 0u), nullptr);

    // A flat frame or a zero normal axis keeps the default instead of a NaN texel.
    for (const Base &cFrame : {Base(Vector(1, 0, 0), Vector(0, 0, 0), Vector(0, 1, 0)),
                               Base(Vector(1, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)), Base()})
        ExpectData(e.m_pNormal->ProcessSurfacePoint(Location(cFrame), Source(Vector(), Vector(0.6f, 0.0f, 0.8f))),
                   e.m_pNormal->DefaultData(), "flat frame");
}

// Both attributes must exist on the material beforehand, since the component fills in what it
// finds and adds nothing. The list comparison pins the order, and that each attribute changes
// once. Preset "2" arrives as "Compatibility=1", while coordinate space 2 is passed on with its
// own number.
TEST(NormalMap, SetsUpThePreviewMaterial)
{
    Extraction e;
    e.SetPreset("2");
    e.m_pNormal->m_iCoordinateSpace = 2;
    RecordingMaterial cMaterial;
    cMaterial.AddAttribute(Attribute::atString, QStringLiteral("Compatibility"));
    cMaterial.AddAttribute(Attribute::atString, QStringLiteral("Coordinate Space"));
    PlainPool cLayer;
    cLayer.SetMaterial(&cMaterial);
    e.m_pNormal->SetupPaintLayer(&cLayer);
    EXPECT_EQ(cMaterial.m_aEvents, QStringList({QStringLiteral("Compatibility=1"), QStringLiteral("Coordinate Space=2")}));

    RecordingMaterial cPlain;
    PlainPool cOther;
    cOther.SetMaterial(&cPlain);
    e.m_pNormal->SetupPaintLayer(&cOther);
    EXPECT_TRUE(cPlain.m_aEvents.isEmpty()) << "a material without them is left alone";
}

// In the frame based spaces red is the offset along T, green along N and blue along B, unlike the
// normal map, where green is B and blue is N. The offset (1, 2, 0.25) on the unit frame thus gives
// 1, 0.25, 2 in space 1. Space 4 writes the distance along the normal into all three colour
// channels, so a purely sideways offset gives 0.
TEST(DisplacementMap, MeasuresTheOffsetInEachSpace)
{
    const Base cUnit(Vector(1, 0, 0), Vector(0, 0, 1), Vector(0, 1, 0));
    // Space 0 also divides by the length of each axis: the offset (1, 2, 0.25) becomes 1 / 2 = 0.5
    // along T, 0.25 / 4 along the normal and 2 / 8 = 0.25 along B. Spaces 2 and 3 ignore the frame
    // and return the offset as x, y, z.
    const Base cScaled(Vector(2, 0, 0), Vector(0, 0, 1), Vector(0, 8, 0)); // normal rescaled to 4
    const float d = 0.25f;
    const struct
    {
        int m_iSpace;
        Base m_cFrame;
        Vector m_cSource;
        Data m_cExpected;
    } aCases[] = {
        {4, cUnit, Vector(0, 0, d), {d, d, d, 1}},
        {1, cUnit, Vector(0, 0, d), {0, d, 0, 1}},
        {1, cUnit, Vector(1, 2, d), {1, d, 2, 1}},
        {0, cScaled, Vector(1, 2, d), {0.5f, d / 4, 0.25f, 1}},
        {2, cScaled, Vector(1, 2, d), {1, 2, d, 1}},
        {3, cScaled, Vector(1, 2, d), {1, 2, d, 1}},
        {4, cScaled, Vector(1, 2, 0), {0, 0, 0, 1}},
        {0, cScaled, Vector(0, 0, 0), {0, 0, 0, 1}},
        // A zero normal axis or a flat frame keeps the default.
        {0, Base(Vector(1, 0, 0), Vector(0, 0, 0), Vector(0, 1, 0)), Vector(1, 2, d), {0, 0, 0, 1}},
        {1, Base(Vector(1, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)), Vector(1, 2, d), {0, 0, 0, 1}},
    };
    // One extraction serves all rows, because the space is the only component setting a row
    // changes and each row sets it before processing.
    Extraction e;
    for (const auto &c : aCases)
    {
        e.m_pDisplacement->m_iSpace.SetValue(c.m_iSpace, Attribute::tfSilent);
        ExpectData(e.m_pDisplacement->ProcessSurfacePoint(Location(c.m_cFrame), Source(c.m_cSource)), c.m_cExpected,
                   "space " + std::to_string(c.m_iSpace));
    }
}

TEST(DisplacementMap, DescribesItsValuesAfterTheSearchDistance)
{
    Extraction e;
    EXPECT_EQ(e.m_pDisplacement->m_iSpace.Value(), 4);
    EXPECT_EQ(e.m_pVector->m_iSpace.Value(), 0);
    struct Component::DataInfo cInfo = e.m_pDisplacement->DataInfo();
    // Range kind 2 comes without limits to check. Kind 3, expected after Prepare, carries a
    // minimum and a maximum.
    EXPECT_EQ(cInfo.m_iRangeKind, 2) << "before the first run";
    EXPECT_EQ(cInfo.m_iChannelCount, 1);
    EXPECT_EQ(cInfo.m_sDisplayName, QStringLiteral("Bump Map"));
    EXPECT_EQ(cInfo.m_sTypeWord, QStringLiteral("displacement"));

    auto *pCaster = dynamic_cast<RayCaster *>(e.m_cMapper.m_pLocator.Value());
    ASSERT_NE(pCaster, nullptr) << "the default locator";
    // The distance has to be set before Prepare, which takes the value range from the locator: 0.5
    // becomes the range -0.5 to 0.5. Both ends are exact in binary, so they can be compared with
    // EXPECT_EQ.
    pCaster->m_fRayRange.SetValue(0.5f, Attribute::tfSilent);
    e.m_pDisplacement->Prepare();
    cInfo = e.m_pDisplacement->DataInfo();
    EXPECT_EQ(cInfo.m_iRangeKind, 3);
    EXPECT_EQ(cInfo.m_fMinimum, -0.5f);
    EXPECT_EQ(cInfo.m_fMaximum, 0.5f);

    // Enabling the vector map switches to the subdivision locator, which has no search distance.
    e.m_pVector->m_bEnabled.SetValue(true, 0);
    // The vector map was enabled with flag 0 instead of tfSilent, so that the mapper hears of the
    // change and exchanges its locator. pCaster belongs to the time before the exchange and is not
    // used from here on.
    ASSERT_NE(dynamic_cast<SubdivisionLocator *>(e.m_cMapper.m_pLocator.Value()), nullptr);
    e.m_pVector->Prepare();
    cInfo = e.m_pVector->DataInfo();
    // Without a search distance there are no limits to report, so the kind is still 2 after
    // Prepare.
    EXPECT_EQ(cInfo.m_iRangeKind, 2);
    EXPECT_EQ(cInfo.m_iChannelCount, 3);
    EXPECT_EQ(cInfo.m_iDataKind, 2);
    EXPECT_EQ(cInfo.m_sDisplayName, QStringLiteral("Vector Displacement Map"));
    EXPECT_EQ(cInfo.m_sTypeWord, QStringLiteral("vector displacement"));
}

// The layer's mark has fewer values than the component's space: 0, 1 and 4 share mark 2, space 2
// gives 1 and space 3 gives 0. A new layer per pair keeps a mark from an earlier round from
// satisfying a later check.
TEST(DisplacementMap, MarksThePreviewLayerWithItsVectorSpace)
{
    Extraction e;
    for (const auto &[iSpace, iMark] : {std::pair{0, 2}, {1, 2}, {4, 2}, {2, 1}, {3, 0}})
    {
        PlainPool cLayer;
        // This attribute is put on the layer first and must be filled in; the two vector
        // attributes are not added by the test.
        cLayer.AddAttribute(Attribute::atString, QStringLiteral("altchannelname"));
        e.m_pVector->m_iSpace.SetValue(iSpace, Attribute::tfSilent);
        e.m_pVector->SetupPaintLayer(&cLayer);
        EXPECT_EQ(cLayer.AttributeValue(QStringLiteral("VectorSpace")), QString::number(iMark)) << iSpace;
        EXPECT_EQ(cLayer.AttributeValue(QStringLiteral("VectorEncoding")), QStringLiteral("0"));
        EXPECT_EQ(cLayer.AttributeValue(QStringLiteral("altchannelname")), QStringLiteral("Displacement Map"));
    }
}

TEST(MapComponentStoredForms, CurrentRecordsReadBackAndOlderVersionsConvert)
{
    Extraction e;
    // The component part of every record links the utilizer the old fields go to.
    ImageUtilizer cUtilizer;
    // A plain Component writes exactly the base part that opens each map record. Its link to
    // cUtilizer is how the converted file name, filter and preview flag reach an object the test
    // can inspect.
    Component cBase;
    cBase.m_pUtilizer = &cUtilizer;
    e.m_pNormal->m_bSmoothNormals = false;
    e.m_pNormal->m_iCoordinateSpace = 2;
    {
        detail::MemoryStream cStream;
        e.m_pNormal->Serialize(cStream);
        detail::MemoryStream cExpected;
        // Copying into a plain Component drops the NormalMap part, so Serialize writes the base
        // fields alone. The two own fields follow by hand: the smoothing flag, then the space as
        // 32 bits.
        Component cPart(*e.m_pNormal);
        cPart.Serialize(cExpected);
        cExpected << false << int32_t(2);
        EXPECT_EQ(cStream.Bytes(), cExpected.Bytes());
        // Switches the stream from writing to reading, starting with the first byte written.
        cStream.Reopen(false);
        NormalMap cRead;
        cRead.Serialize(cStream);
        EXPECT_FALSE(cRead.m_bSmoothNormals);
        EXPECT_EQ(cRead.m_iCoordinateSpace, 2);
    }
    // Normal map versions 1 and 0: the file name, and in version 1 the preview flag.
    for (const int iVersion : {0, 1})
    {
        // The version is claimed for NormalMap alone, so the base part written next is still in
        // its current form.
        VersionStream cOld(NormalMap::StaticClass(), iVersion);
        cBase.Serialize(cOld);
        cOld << true << int32_t(0) << int32_t(7) << QStringLiteral("old/normal.tif");
        if (iVersion == 1)
            cOld << false;
        cOld.Reopen(false);
        // cUtilizer is shared by all rounds. It is set to values that differ from the stored ones,
        // so that a file name left over from the previous round cannot pass, and a preview flag of
        // true shows whether the stored false was read.
        cUtilizer.m_sFileMask.SetValue(QString(), Attribute::tfSilent);
        cUtilizer.m_bPreview.SetValue(true, Attribute::tfSilent);
        NormalMap cRead;
        cRead.Serialize(cOld);
        EXPECT_EQ(cUtilizer.m_sFileMask.Value(), QStringLiteral("old/normal.tif")) << iVersion;
        EXPECT_EQ(cUtilizer.m_bPreview.Value(), iVersion == 0) << "version 1 also restores the preview flag";
        // The record holds the numbers 0 and 7; a result of 0 shows that the 7 is not taken for
        // the coordinate space.
        EXPECT_EQ(cRead.m_iCoordinateSpace, 0);
    }
    // Displacement map "space" of versions 2 and 3, the format table below 3.
    const struct
    {
        // Version 2 stores 0 for today's 4 and 1 for today's 0, and keeps 2 to 4. Version 3 has no
        // tangent space, so its 1, 2, 3 become 2, 3, 4. Version 4 is read as it stands. Version 0
        // stores no space: the 9 in its row is not written, and the default 4 must remain.
        int m_iVersion;
        int m_iStored;
        int m_iSpace;
    } aSpaces[] = {{2, 0, 4}, {2, 1, 0}, {2, 2, 2}, {2, 3, 3}, {2, 4, 4}, {3, 0, 0}, {3, 1, 2}, {3, 2, 3}, {3, 3, 4}, {4, 1, 1}, {0, 9, 4}};
    for (const auto &c : aSpaces)
    {
        VersionStream cOld(DisplacementMap::StaticClass(), c.m_iVersion);
        cBase.Serialize(cOld);
        // Below version 3 the record has a format number and a file name of its own; format 1 must
        // turn into the filter "16 bit Floating" on the utilizer.
        if (c.m_iVersion < 3)
            cOld << int32_t(1) << QStringLiteral("old/disp");
        cOld << false;
        // Versions 1 and 2 hold one more flag at this place. Leaving it out would shift the fields
        // after it, and the space would be read from the wrong bytes.
        if (c.m_iVersion == 1 || c.m_iVersion == 2)
            cOld << false;
        if (c.m_iVersion >= 2)
            cOld << int32_t(c.m_iStored);
        if (c.m_iVersion >= 3)
            cOld << uint8_t(1);
        cOld.Reopen(false);
        // Cleared in each round, so a name or filter converted from an earlier row cannot satisfy
        // this one.
        cUtilizer.m_sFileMask.SetValue(QString(), Attribute::tfSilent);
        cUtilizer.m_sSelectedFilter.SetValue(QString(), Attribute::tfSilent);
        DisplacementMap cRead;
        cRead.Serialize(cOld);
        const std::string sWhat = "version " + std::to_string(c.m_iVersion) + " space " + std::to_string(c.m_iStored);
        EXPECT_EQ(cRead.m_iSpace.Value(), c.m_iSpace) << sWhat;
        EXPECT_FALSE(cRead.m_bNormalizeToSearchDistance.Value()) << sWhat;
        if (c.m_iVersion < 3)
        {
            EXPECT_EQ(cUtilizer.m_sFileMask.Value(), QStringLiteral("old/disp")) << sWhat;
            EXPECT_EQ(cUtilizer.m_sSelectedFilter.Value(), QStringLiteral("16 bit Floating")) << sWhat;
        }
    }
}
