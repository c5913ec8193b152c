/*
 * Checks that a camera read from a stored record gets back what the record holds, for the current
 * version and for older ones. OldRecord builds old records byte by byte from RecordValues,
 * CurrentRecord lets a camera serialize itself, and ReadInto loads either kind into a camera and
 * turns a thrown Error into false. The cases cover a full round trip, the layout differences
 * between versions, and records that are cut short or hold a value that is not finite.
 */
#include "CameraTestSupport.h"
#include "render/ImagePlane.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace kalvex;
using kalvex::test::RecordStream;
using kalvex::test::ViewPresence;

namespace {

/// The values a hand-made record holds.
struct RecordValues
{
    float m_aRegion[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    float m_fFOV = 0.6f;
    float m_fNear = 2.0f;
    float m_fFar = 900.0f;
    float m_fAspect = 1.25f;
    Vector m_cYawPitchRoll{0.5f, 1.0f, 1.5f};
    Vector m_cAim{4.0f, 5.0f, 6.0f};
    Vector m_cReserved{7.0f, 8.0f, 9.0f};
    float m_fViewElement = 3.0f;       ///< element 0 of the view matrix, the rest identity
    float m_fProjectionElement = 0.25f; ///< element 5 of the projection matrix
    // Not zero, so that the later checks for a viewport of 0 prove that the loaded camera did not
    // keep these.
    int32_t m_aViewport[4] = {1, 2, 300, 200};
    Vector m_cPosition{11.0f, 12.0f, 13.0f}; ///< the transformation's, in records before 300
    Vector m_cRotationCenter{-1.0f, -2.0f, -3.0f};
};

/// A record of the camera as files of that version (below 300) stored it, built field by field.
class OldRecord
{
public:
    // The order of the Add calls is the byte layout, and the version tests mark where it changed.
    // Before the transformation, version 0 takes 343 bytes and version 108 takes 227, mainly
    // because the matrices shrink from 256 to 128 bytes when their elements go from double to
    // float.
    OldRecord(int iVersion, const RecordValues &v)
    {
        Add(v.m_aRegion);
        if (iVersion < 1)
            Spare(2);
        Add(v.m_fFOV);
        Add(v.m_fNear);
        Add(v.m_fFar);
        Add(v.m_fAspect);
        Add(v.m_cYawPitchRoll);
        Add(v.m_cAim);
        if (iVersion < 16)
            Spare(13);
        if (iVersion >= 24)
            Add(v.m_cReserved);
        for (int iMatrix = 0; iMatrix < 2; ++iMatrix)
            for (int i = 0; i < 16; ++i)
            {
                float fValue = i % 5 == 0 ? 1.0f : 0.0f;
                if (iMatrix == 0 && i == 0)
                    fValue = v.m_fViewElement;
                if (iMatrix == 1 && i == 5)
                    fValue = v.m_fProjectionElement;
                if (iVersion < 37)
                    Add(double(fValue));
                else
                    Add(fValue);
            }
        Add(v.m_aViewport);
        if (iVersion >= 16)
            Add(uint8_t(1));
        if (iVersion >= 68)
        {
            const QByteArray aName("Old Camera");
            Add(int32_t(aName.size()));
            m_aBytes.append(aName);
        }
        RecordStream cTransformationRecord(iVersion);
        XTransformation cTransformation;
        cTransformation.SetPosition(v.m_cPosition);
        cTransformation.Serialize(cTransformationRecord);
        m_aBytes.append(cTransformationRecord.Bytes());
        if (iVersion >= 106)
            Add(v.m_cRotationCenter);
        if (iVersion >= 108)
        {
            Add(uint8_t(1)); // lockpan
            Add(uint8_t(0)); // lockrotate
            Add(uint8_t(1)); // lockzoom
        }
    }

    QByteArray m_aBytes;

private:
    template <class T>
    void Add(const T &tValue)
    {
        // Copies the value as it lies in memory, so the argument's type sets the width: a float[4]
        // arrives as an array reference and adds 16 bytes, a double adds 8. Only plain values
        // without pointers belong here.
        m_aBytes.append(reinterpret_cast<const char *>(&tValue), sizeof(T));
    }
    // The filler is not zero: a reader that fails to skip it takes it for lens or matrix data, and
    // the value checks fail.
    void Spare(int iCount) { m_aBytes.append(iCount, char(0x5A)); }
};

/// Reads the bytes into a new camera; false when the record was reported corrupt.
bool ReadInto(XCamera &cCamera, int iVersion, const QByteArray &aBytes, bool *pAtEnd = nullptr)
{
    RecordStream cStream(iVersion, aBytes);
    try
    {
        cCamera.Serialize(cStream);
    }
    catch (Error *pError)
    {
        // Errors are thrown as pointers and end with Discard. The camera may be half read by now
        // and may already hang under a transformation, which the caller has to clean up; *pAtEnd
        // is left as it was.
        pError->Discard();
        return false;
    }
    if (pAtEnd)
        *pAtEnd = cStream.AtEnd();
    return true;
}

// The record stream keeps node references as raw pointers, which a cut record tears apart and
// a deleted camera leaves dangling: current records are written without the camera's stencil
// and image plane children, so that the tree links name no other node.
QByteArray CurrentRecord(XCamera &cCamera)
{
    // This changes the camera passed in: both children are gone afterwards. Both pointers are
    // fetched before the first removal, and each child is unlinked before it is deleted.
    for (TreeNode *pChild : {static_cast<TreeNode *>(cCamera.ImagePlane()), static_cast<TreeNode *>(cCamera.Stencil())})
        if (pChild)
        {
            cCamera.RemoveChild(pChild);
            delete pChild;
        }
    RecordStream cStream(Stream::s_iCurrentVersion);
    cCamera.Serialize(cStream);
    return cStream.Bytes();
}

} // namespace

TEST(XCameraRecord, ACurrentRecordRestoresWhatItHolds)
{
    test::ServiceFixture cServices;
    // Placed for the angles, then taken off its transformation so that the record's tree
    // links name no other node.
    auto *pTransformation = new XTransformation();
    auto *pSource = new XCamera();
    pTransformation->AddChild(pSource, false);
    pSource->SetYawPitchRoll(Vector(0.5f, 1.0f, 1.5f));
    // Deleting a transformation takes its camera along, so the camera comes off first.
    pTransformation->RemoveChild(pSource);
    delete pTransformation;
    pSource->AddRedrawRect(ScreenRect(0.1f, 0.2f, 0.3f, 0.4f));
    pSource->SetFOV(0.6f);
    pSource->SetNear(2.0f);
    pSource->SetFar(900.0f);
    pSource->SetAspectRatio(1.25f);
    pSource->SetAim(Vector(4.0f, 5.0f, 6.0f));
    pSource->SetOrthographic(true);
    pSource->m_cRotationCenter.SetValue(Vector(-1.0f, -2.0f, -3.0f), Attribute::tfSilent);
    pSource->m_bLockPan.SetValue(true, Attribute::tfSilent);
    pSource->m_bLockZoom.SetValue(true, Attribute::tfSilent);
    kalvex::Matrix cView;
    cView.SetIdentity()(3, 0) = 42.0f;
    kalvex::Matrix cProjection;
    cProjection.SetIdentity()(1, 1) = 0.25f;
    pSource->SetViewMatrix(cView);
    pSource->SetProjectionMatrix(cProjection);
    pSource->SetViewport(1, 2, 300, 200);
    const QByteArray aRecord = CurrentRecord(*pSource);
    delete pSource;

    // The record opens with the region and holds the reserved triple after lens, aspect,
    // angles and aim; it closes with the rotation centre and the locks.
    const float aRegion[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(aRecord.left(16), QByteArray(reinterpret_cast<const char *>(aRegion), 16));
    const Vector cReserved(2.0f, 2.0f, 2.0f);
    // Offset 56 = 16 region + 12 lens + 4 aspect + 12 angles + 12 aim.
    EXPECT_EQ(aRecord.mid(16 + 3 * 4 + 4 + 12 + 12, 12), QByteArray(reinterpret_cast<const char *>(&cReserved), 12));
    // 213 bytes: the 56 before the reserved triple, its own 12, two float matrices of 64 each, the
    // viewport's 16 and the orthographic byte.
    const int iFixed = 16 + 3 * 4 + 4 + 12 + 12 + 12 + 128 + 16 + 1;
    const Vector cCentre(-1.0f, -2.0f, -3.0f);
    EXPECT_EQ(aRecord.right(15).left(12), QByteArray(reinterpret_cast<const char *>(&cCentre), 12));
    // The length is given because the middle byte is zero and would otherwise end the string.
    EXPECT_EQ(aRecord.right(3), QByteArray("\x01\x00\x01", 3)) << "the locks close the record";

    XCamera cLoaded;
    // Made after cLoaded, so the scale of 0.5 and 2 checked below cannot come from the
    // constructor; loading has to pick it up.
    ViewPresence cView2(QSize(300, 200), QSize(600, 100));
    bool bAtEnd = false;
    ASSERT_TRUE(ReadInto(cLoaded, Stream::s_iCurrentVersion, aRecord, &bAtEnd));
    EXPECT_TRUE(bAtEnd);
    EXPECT_GT(aRecord.size(), iFixed + 12 + 3);
    EXPECT_EQ(cLoaded.RedrawRegion(), ScreenRect(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(cLoaded.FOV(), 0.6f);
    EXPECT_EQ(cLoaded.Near(), 2.0f);
    EXPECT_EQ(cLoaded.Far(), 900.0f);
    EXPECT_EQ(cLoaded.AspectRatio(), 1.25f);
    // The angles were set through a transformation, which holds degrees, so they may come back
    // slightly rounded.
    EXPECT_NEAR(cLoaded.Yaw(), 0.5f, 1e-5f);
    EXPECT_NEAR(cLoaded.Pitch(), 1.0f, 1e-5f);
    EXPECT_NEAR(cLoaded.Roll(), 1.5f, 1e-5f);
    EXPECT_EQ(cLoaded.Aim(), Vector(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(cLoaded.ReservedTriple(), Vector(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(cLoaded.ViewMatrix() == cView);
    EXPECT_TRUE(cLoaded.ProjectionMatrix() == cProjection);
    EXPECT_TRUE(cLoaded.Orthographic());
    EXPECT_EQ(cLoaded.m_cRotationCenter.Value(), Vector(-1.0f, -2.0f, -3.0f));
    EXPECT_TRUE(cLoaded.m_bLockPan.Value());
    EXPECT_FALSE(cLoaded.m_bLockRotate.Value());
    EXPECT_TRUE(cLoaded.m_bLockZoom.Value());
    // Without a current context the viewport is GL's: none; the scale follows the view.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cLoaded.Viewport()[i], 0);
    EXPECT_FLOAT_EQ(cLoaded.ViewToTargetScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(cLoaded.ViewToTargetScaleY(), 2.0f);
}

TEST(XCameraRecord, OldRecordsAreReadByTheirVersion)
{
    test::ServiceFixture cServices;
    const RecordValues v;
    // 0, 15, 23, 36 and 67 are the last versions before a change of layout (at 1, 16, 24, 37 and
    // 68); 108 is the first with the locks and also covers the rotation centre of 106.
    for (const int iVersion : {0, 15, 23, 36, 67, 108})
    {
        SCOPED_TRACE(iVersion);
        auto *pCamera = new XCamera();
        bool bAtEnd = false;
        ASSERT_TRUE(ReadInto(*pCamera, iVersion, OldRecord(iVersion, v).m_aBytes, &bAtEnd));
        // Matching values are not enough: the reader must also have consumed every byte, with none
        // left over.
        EXPECT_TRUE(bAtEnd);
        EXPECT_EQ(pCamera->RedrawRegion(), ScreenRect(0.1f, 0.2f, 0.3f, 0.4f));
        EXPECT_EQ(pCamera->FOV(), v.m_fFOV);
        EXPECT_EQ(pCamera->Near(), v.m_fNear);
        EXPECT_EQ(pCamera->Far(), v.m_fFar);
        EXPECT_EQ(pCamera->AspectRatio(), v.m_fAspect);
        // The nested transformation was given a position but no rotation, so 0.5 has to come from
        // the record's own angles.
        EXPECT_EQ(pCamera->Yaw(), v.m_cYawPitchRoll.x);
        EXPECT_EQ(pCamera->Aim(), v.m_cAim);
        // A field that the version lacks keeps the constructor's value, here 2, 2, 2, and is not
        // zeroed; the name below behaves the same way.
        EXPECT_EQ(pCamera->ReservedTriple(), iVersion >= 24 ? v.m_cReserved : Vector(2.0f, 2.0f, 2.0f));
        EXPECT_EQ(pCamera->ViewMatrix()(0, 0), v.m_fViewElement);
        EXPECT_EQ(pCamera->ProjectionMatrix()(1, 1), v.m_fProjectionElement);
        EXPECT_EQ(pCamera->Orthographic(), iVersion >= 16);
        EXPECT_EQ(pCamera->Name(), iVersion >= 68 ? QStringLiteral("Old Camera") : QStringLiteral("Camera"));
        EXPECT_EQ(pCamera->m_cRotationCenter.Value(), iVersion >= 106 ? v.m_cRotationCenter : Vector());
        EXPECT_EQ(pCamera->m_bLockPan.Value(), iVersion >= 108);
        EXPECT_EQ(pCamera->m_bLockZoom.Value(), iVersion >= 108);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(pCamera->Viewport()[i], 0);
        // The record carried the placement; these versions store no image plane or stencil.
        XTransformation *pTransformation = pCamera->TransformationImpl();
        ASSERT_NE(pTransformation, nullptr);
        EXPECT_EQ(pCamera->Position(), v.m_cPosition);
        EXPECT_EQ(pCamera->ImagePlane(), nullptr);
        EXPECT_EQ(pCamera->Stencil(), nullptr);
        delete pTransformation;
    }
}

TEST(XCameraRecord, CutOrImpossibleRecordsAreReportedCorrupt)
{
    test::ServiceFixture cServices;
    XCamera cSource;
    struct Source
    {
        int m_iVersion;
        QByteArray m_aBytes;
    } aSources[] = {{Stream::s_iCurrentVersion, CurrentRecord(cSource)}, {0, OldRecord(0, RecordValues()).m_aBytes},
                    {108, OldRecord(108, RecordValues()).m_aBytes}};
    // Every shorter length is tried, from empty to one byte short; the full length is left out
    // because it loads. The loop variable hides the camera of the same name.
    for (const Source &cSource : aSources)
        for (qsizetype iLength = 0; iLength < cSource.m_aBytes.size(); ++iLength)
        {
            auto *pCamera = new XCamera();
            EXPECT_FALSE(ReadInto(*pCamera, cSource.m_iVersion, cSource.m_aBytes.left(iLength)))
                << "version " << cSource.m_iVersion << " cut to " << iLength << " bytes";
            // Depending on the cut, the read stopped before or after the camera got its
            // transformation. If it has one, deleting that frees both.
            if (XTransformation *pTransformation = pCamera->TransformationImpl())
                delete pTransformation;
            else
                delete pCamera;
        }

    for (const float fBad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        RecordValues v;
        // The record has its full length here; the value alone must make it fail.
        v.m_fFOV = fBad;
        auto *pCamera = new XCamera();
        EXPECT_FALSE(ReadInto(*pCamera, 108, OldRecord(108, v).m_aBytes));
        delete pCamera->TransformationImpl();
    }
}
