#include "StoredQuad.h"
#include "StoredTriangle.h"

#include "MeshTestSupport.h"

#include <QtCore/QByteArray>

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Two quads or three triangles with recognisable corners, adjacency and identifiers.
void FillFaces(Topology &cTopology)
{
    for (unsigned f = 0; f < cTopology.FaceCount(); ++f)
    {
        SetFaceCorners(cTopology, f, 10);
        cTopology.SetFaceID(f, 500 + f);
    }
}

QByteArray Bytes(const void *pRecord, int iSize)
{
    return QByteArray(static_cast<const char *>(pRecord), iSize);
}

} // namespace

TEST(StoredCorner, IndexAndFlags)
{
    StoredCorner cCorner;
    EXPECT_EQ(cCorner.m_iWord, 0xC0000000u);
    EXPECT_EQ(cCorner.Index(), 0u);
    EXPECT_TRUE(cCorner.Flag0());
    EXPECT_TRUE(cCorner.Flag1());
    cCorner.m_iWord = 0x40000000u;
    cCorner.SetIndex(0xFFFFFFFFu); // only the low 30 bits go in
    EXPECT_EQ(cCorner.m_iWord, 0x7FFFFFFFu);
    EXPECT_FALSE(cCorner.Flag0());
    EXPECT_TRUE(cCorner.Flag1());
    EXPECT_EQ(cCorner.Index(), 0x3FFFFFFFu);
}

TEST(StoredQuad, RoundTripCopiesTheFaceAndSetsStatesFromTheFlags)
{
    // Corner words (bit 31 of corners 0..3 = visible, selected, active, mapped) and the
    // state bits they leave; the fake-triangle bit 0x04 and the unused bits 0xE0 stay.
    struct Case
    {
        const char *m_pName;
        uint32_t m_aFlags[4];
        unsigned char m_iStateBefore;
        unsigned char m_iStateAfter;
    };
    const Case aCases[] = {
        {"default record", {0xC0000000, 0xC0000000, 0xC0000000, 0xC0000000}, 0x00, 0x1B},
        {"selected and mapped", {0x00000000, 0x80000000, 0x00000000, 0x80000000}, 0x1A, 0x11},
        {"bit 30 unused", {0x40000000, 0x40000000, 0x40000000, 0x40000000}, 0x1F, 0x04},
        {"other bits stay", {0x80000000, 0x00000000, 0x00000000, 0x00000000}, 0xE5, 0xE6},
    };
    for (const Case &c : aCases)
    {
        InspectableMesh cMesh(Topology::typeQuad);
        cMesh.SetFaceCount(2);
        FillFaces(cMesh);
        StoredQuad cRecord;
        for (unsigned k = 0; k < 4; ++k)
            cRecord.m_aCorners[k].m_iWord = c.m_aFlags[k];
        cRecord.LoadFrom(cMesh, 1);
        // Loading keeps the flags and takes indices, TC indices, adjacency and identifier.
        for (unsigned k = 0; k < 4; ++k)
        {
            EXPECT_EQ(cRecord.m_aCorners[k].m_iWord, (c.m_aFlags[k] & 0xC0000000u) | (10 + k)) << c.m_pName;
            EXPECT_EQ(cRecord.m_aTCI[k], 20 + k);
            EXPECT_EQ(cRecord.m_aAdjacency[k], 30 + k);
        }
        EXPECT_EQ(cRecord.m_iFaceID, 501u);

        cMesh.FaceState(0) = c.m_iStateBefore;
        cRecord.StoreTo(cMesh, 0);
        EXPECT_EQ(cMesh.FaceState(0), c.m_iStateAfter) << c.m_pName;
        for (unsigned k = 0; k < 4; ++k)
        {
            EXPECT_EQ(cMesh.QuadIndex(0, k), 10 + k);
            EXPECT_EQ(cMesh.QuadTCI(0, k), 20 + k);
            EXPECT_EQ(cMesh.QuadAdjacency(0, k), 30 + k);
        }
        EXPECT_EQ(cMesh.FaceID(0), 501u);
    }
}

TEST(StoredTriangle, RoundTripCopiesTheFaceAndSetsStatesFromTheFlags)
{
    // Corner 0: bit 31 visible, bit 30 active; corner 1: bit 31 selected, bit 30 mapped.
    struct Case
    {
        const char *m_pName;
        uint32_t m_aWords[3];
        unsigned char m_iStateBefore;
        unsigned char m_iStateAfter;
    };
    const Case aCases[] = {
        {"visible and mapped", {0x80000005, 0x40000007, 0x00000009}, 0x09, 0x12},
        {"default flags", {0xC0000005, 0xC0000007, 0xC0000009}, 0x00, 0x1B},
        {"fake bit stays", {0x00000005, 0x00000007, 0xC0000009}, 0x1F, 0x04},
    };
    for (const Case &c : aCases)
    {
        InspectableMesh cMesh(Topology::typeTriangle);
        cMesh.SetFaceCount(3);
        FillFaces(cMesh);
        cMesh.FaceState(2) = c.m_iStateBefore;
        StoredTriangle cRecord;
        for (unsigned k = 0; k < 3; ++k)
        {
            cRecord.m_aCorners[k].m_iWord = c.m_aWords[k];
            cRecord.m_aTCI[k] = 40 + k;
            cRecord.m_aAdjacency[k] = 0xFFFFFFFF;
        }
        cRecord.m_iFaceID = 9;
        cRecord.StoreTo(cMesh, 2);
        EXPECT_EQ(cMesh.FaceState(2), c.m_iStateAfter) << c.m_pName;
        EXPECT_EQ(cMesh.TriangleIndex(2, 0), 5u) << c.m_pName;
        EXPECT_EQ(cMesh.TriangleIndex(2, 1), 7u) << c.m_pName;
        EXPECT_EQ(cMesh.TriangleIndex(2, 2), 9u) << c.m_pName;
        EXPECT_EQ(cMesh.TriangleTCI(2, 1), 41u);
        EXPECT_FALSE(cMesh.HasAdjacentTriangle(2, 0));
        EXPECT_EQ(cMesh.FaceID(2), 9u);
        // Only this face's own adjacency is written; its neighbours keep theirs.
        for (unsigned f = 0; f < 2; ++f)
            for (unsigned k = 0; k < 3; ++k)
                EXPECT_EQ(cMesh.TriangleAdjacency(f, k), 30 * f + k);

        StoredTriangle cLoaded;
        cLoaded.LoadFrom(cMesh, 1);
        EXPECT_EQ(cLoaded.m_aCorners[2].m_iWord, 0xC0000000u | 12u);
        EXPECT_EQ(cLoaded.m_aTCI[0], 20u);
        EXPECT_EQ(cLoaded.m_aAdjacency[2], 32u);
        EXPECT_EQ(cLoaded.m_iFaceID, 501u);
    }
}

TEST(StoredQuad, RefusesAnIndexThatDoesNotFitThirtyBits)
{
    for (uint32_t iIndex : {0x40000000u, 0x80000001u, 0xFFFFFFFFu})
    {
        InspectableMesh cQuads(Topology::typeQuad);
        cQuads.SetFaceCount(1);
        FillFaces(cQuads);
        cQuads.SetQuadIndex(0, 2, iIndex);
        StoredQuad cQuad;
        cQuad.m_iFaceID = 77;
        try
        {
            cQuad.LoadFrom(cQuads, 0);
            ADD_FAILURE() << iIndex;
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_STREQ(pError->Function(), "kalvex::StoredQuad::LoadFrom");
            EXPECT_TRUE(pError->Message().contains(QString::number(iIndex))) << pError->Message().toStdString();
            pError->Discard();
        }
        // Nothing of the face went into the record.
        EXPECT_EQ(cQuad.m_aCorners[0].m_iWord, 0xC0000000u);
        EXPECT_EQ(cQuad.m_iFaceID, 77u);

        InspectableMesh cTriangles(Topology::typeTriangle);
        cTriangles.SetFaceCount(1);
        FillFaces(cTriangles);
        cTriangles.SetTriangleIndex(0, 0, iIndex);
        StoredTriangle cTriangle;
        try
        {
            cTriangle.LoadFrom(cTriangles, 0);
            ADD_FAILURE() << iIndex;
        }
        catch (Error *pError)
        {
            EXPECT_EQ(pError->Code(), Error::ecGeneral);
            EXPECT_STREQ(pError->Function(), "kalvex::StoredTriangle::LoadFrom");
            pError->Discard();
        }
    }
    // The largest index that fits passes unchanged.
    InspectableMesh cQuads(Topology::typeQuad);
    cQuads.SetFaceCount(1);
    FillFaces(cQuads);
    cQuads.SetQuadIndex(0, 1, 0x3FFFFFFF);
    StoredQuad cQuad;
    cQuad.LoadFrom(cQuads, 0);
    cQuad.StoreTo(cQuads, 0);
    EXPECT_EQ(cQuads.QuadIndex(0, 1), 0x3FFFFFFFu);
}

TEST(StoredQuad, GoldenBytes)
{
    InspectableMesh cMesh(Topology::typeQuad);
    cMesh.SetFaceCount(1);
    for (unsigned k = 0; k < 4; ++k)
    {
        cMesh.SetQuadIndex(0, k, 0x01020300 + k);
        cMesh.SetQuadAdjacency(0, k, k == 3 ? 0xFFFFFFFF : 4 * 7 + k);
        cMesh.SetQuadTCI(0, k, 0x0A0B0C00 + k);
    }
    cMesh.SetFaceID(0, 0x11223344);
    StoredQuad cRecord;
    cRecord.m_aCorners[2].m_iWord = 0x40000000; // corner 2 without its flag
    cRecord.LoadFrom(cMesh, 0);
    const QByteArray aExpected = QByteArray::fromHex("00000000"                         // reserved
                                                     "44332211"                         // face identifier
                                                     "0000000000000000"                 // reserved
                                                     "000302c1" "010302c1" "02030241" "030302c1" // corners
                                                     "1c000000" "1d000000" "1e000000" "ffffffff" // adjacency
                                                     "000c0b0a" "010c0b0a" "020c0b0a" "030c0b0a"); // TC indices
    EXPECT_EQ(Bytes(&cRecord, sizeof(cRecord)).toHex(), aExpected.toHex());
}

TEST(StoredTriangle, GoldenBytes)
{
    InspectableMesh cMesh(Topology::typeTriangle);
    cMesh.SetFaceCount(1);
    for (unsigned k = 0; k < 3; ++k)
    {
        cMesh.SetTriangleIndex(0, k, 0x00000100 + k);
        cMesh.SetTriangleAdjacency(0, k, k == 0 ? 0xFFFFFFFF : 3 * 2 + k);
        cMesh.SetTriangleTCI(0, k, 0x200 + k);
    }
    cMesh.SetFaceID(0, 3);
    StoredTriangle cRecord;
    cRecord.m_aCorners[1].m_iWord = 0x80000000; // selected, not mapped
    cRecord.LoadFrom(cMesh, 0);
    const QByteArray aExpected = QByteArray::fromHex("00000000"                  // reserved
                                                     "03000000"                  // face identifier
                                                     "0000000000000000"          // reserved
                                                     "000100c0" "01010080" "020100c0" // corners
                                                     "ffffffff" "07000000" "08000000" // adjacency
                                                     "00020000" "01020000" "02020000" // TC indices
                                                     "00000000");                // padding
    EXPECT_EQ(Bytes(&cRecord, sizeof(cRecord)).toHex(), aExpected.toHex());
}
