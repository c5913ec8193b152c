/*
 * Checks the packed vertex record, the texture-coordinate type and the base mesh's counts,
 * copying, accessors and raising slots. Most mesh tests build an InspectableMesh, whose view of
 * the stores lets them compare the mesh's own counts with the item counts and capacities
 * underneath. The memory tests first fill a mesh, then put a MemoryLimitAbove in scope, catch the
 * thrown Error pointer and discard it. Each test creates its own objects, so none relies on the
 * order in which they run.
 */
#include "Mesh.h"

#include "ClassDesc.h"
#include "MeshTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace kalvex;
using namespace kalvex::test;

// The byte comparisons and the 5 x 24 byte release checked below depend on these sizes. Trivial
// copyability is what allows the records to be treated as raw bytes.
static_assert(sizeof(Vertex) == 24 && sizeof(TC) == 8);
static_assert(std::is_trivially_copyable_v<Vertex> && std::is_trivially_copyable_v<TC>);

// The word holds three fields: freeze in bits 0 to 6 as 0 to 127, selection in bit 7, and mask in
// bits 8 to 15 as 0 to 255. Each setter must change only its own bits.
TEST(Vertex, StateWordEncodings)
{
    // Each row starts from a vertex whose state is iStart, applies the change and expects the
    // raw state word and what the readers decode from it.
    struct Case
    {
        const char *m_pName;
        uint16_t m_iStart;
        std::function<void(Vertex &)> m_fChange;
        uint16_t m_iState;
        // The low seven bits divided by 127. A value written as 0.5 therefore reads back as
        // 63/127, slightly less than what was set.
        float m_fFreeze;
        // The high byte divided by 255, so 0xAB reads as 171/255.
        float m_fMask;
        bool m_bSelected;
    };
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    // Scaling truncates: 0.5 x 127 = 63.5 is stored as 63, and 0.5 x 255 = 127.5 as 127 in the
    // high byte. Several rows start from a non-zero word so that a field that is wrongly cleared
    // or kept shows; freeze -2 on 0x00FF clears the freeze and leaves 0x0080, the selection.
    const Case aCases[] = {
        {"default", 0, [](Vertex &) {}, 0, 0.0f, 0.0f, false},
        {"freeze 1", 0, [](Vertex &v) { v.SetFreeze(1.0f); }, 127, 1.0f, 0.0f, false},
        {"freeze 0.5", 0, [](Vertex &v) { v.SetFreeze(0.5f); }, 63, 63.0f / 127.0f, 0.0f, false},
        {"mask 0.5", 0, [](Vertex &v) { v.SetMask(0.5f); }, 127 << 8, 0.0f, 127.0f / 255.0f, false},
        {"mask 1", 0, [](Vertex &v) { v.SetMask(1.0f); }, 0xFF00, 0.0f, 1.0f, false},
        // Out-of-range values are clamped: a freeze above 1 never spills into the selection bit.
        {"freeze 1.5", 0, [](Vertex &v) { v.SetFreeze(1.5f); }, 127, 1.0f, 0.0f, false},
        {"freeze -2", 0x00FF, [](Vertex &v) { v.SetFreeze(-2.0f); }, 0x0080, 0.0f, 0.0f, true},
        {"freeze NaN", 0x007F, [=](Vertex &v) { v.SetFreeze(fNaN); }, 0, 0.0f, 0.0f, false},
        {"mask 3", 0, [](Vertex &v) { v.SetMask(3.0f); }, 0xFF00, 0.0f, 1.0f, false},
        {"mask NaN", 0xFF00, [=](Vertex &v) { v.SetMask(fNaN); }, 0, 0.0f, 0.0f, false},
        // Selection is bit 7 only; freeze and mask survive it both ways.
        {"select", 0xAB7F, [](Vertex &v) { v.SetSelected(true); }, 0xABFF, 1.0f, 171.0f / 255.0f, true},
        {"deselect", 0xABFF, [](Vertex &v) { v.SetSelected(false); }, 0xAB7F, 1.0f, 171.0f / 255.0f, false},
        // Writing freeze or mask leaves the other fields alone.
        {"freeze keeps mask", 0xAB80, [](Vertex &v) { v.SetFreeze(0.0f); }, 0xAB80, 0.0f, 171.0f / 255.0f, true},
        {"mask keeps freeze", 0x00FF, [](Vertex &v) { v.SetMask(0.0f); }, 0x00FF, 1.0f, 0.0f, true},
    };
    for (const Case &c : aCases)
    {
        Vertex cVertex;
        // Set directly rather than through the setters, so each row tests one change against a
        // known word.
        cVertex.m_iState = c.m_iStart;
        c.m_fChange(cVertex);
        EXPECT_EQ(cVertex.m_iState, c.m_iState) << c.m_pName;
        // Exact equality is intended: the expected value is the same single division the reader
        // makes, so no tolerance is needed.
        EXPECT_EQ(cVertex.Freeze(), c.m_fFreeze) << c.m_pName;
        EXPECT_EQ(cVertex.Mask(), c.m_fMask) << c.m_pName;
        EXPECT_EQ(cVertex.IsSelected(), c.m_bSelected) << c.m_pName;
    }

    // A new vertex is 24 zero bytes.
    const Vertex cDefault;
    const unsigned char aZero[24] = {};
    // Comparing bytes instead of members covers the whole record, including members that no reader
    // above touches.
    EXPECT_EQ(std::memcmp(&cDefault, aZero, 24), 0);
}

TEST(Vertex, NormalEncodings)
{
    struct Case
    {
        Vector m_cNormal;
        // Each component times 32767, cut to an integer. The range is symmetric: -1 becomes
        // -32767, and -32768 is never expected.
        int16_t m_aStored[3];
        Vector m_cRead;
    };
    // For example 0.5 x 32767 = 16383.5 gives 16383, and -0.25 x 32767 = -8191.75 gives -8191.
    // Rounding would give 16384 and -8192.
    const Case aCases[] = {
        {Vector(1, 0, 0), {32767, 0, 0}, Vector(1, 0, 0)},
        {Vector(-1, 0, 0), {-32767, 0, 0}, Vector(-1, 0, 0)},
        {Vector(0, 0.5f, -0.25f), {0, 16383, -8191}, Vector(0, 16383.0f / 32767.0f, -8191.0f / 32767.0f)},
        // Truncation towards zero, not rounding.
        {Vector(0.99999f, -0.99999f, 0), {32766, -32766, 0}, Vector(32766.0f / 32767.0f, -32766.0f / 32767.0f, 0)},
        // The normal of a non-finite surface (undo of damaged positions): clamped, NaN as 0.
        {Vector(std::numeric_limits<float>::quiet_NaN(), 3.0f, -std::numeric_limits<float>::infinity()),
         {0, 32767, -32767}, Vector(0, 1, -1)},
    };
    InspectableMesh cMesh;
    // Two vertices, with the writes going to the second, so that a write at the wrong offset would
    // show in vertex 0 at the end.
    cMesh.SetVertexCount(2);
    for (const Case &c : aCases)
    {
        cMesh.SetVertexNormal(1, c.m_cNormal);
        const int16_t *pStored = cMesh.VertexNormalArray(1);
        EXPECT_EQ(pStored[0], c.m_aStored[0]);
        EXPECT_EQ(pStored[1], c.m_aStored[1]);
        EXPECT_EQ(pStored[2], c.m_aStored[2]);
        const Vector cRead = cMesh.VertexNormal(1);
        EXPECT_FLOAT_EQ(cRead.x, c.m_cRead.x);
        EXPECT_FLOAT_EQ(cRead.y, c.m_cRead.y);
        EXPECT_FLOAT_EQ(cRead.z, c.m_cRead.z);
    }

    // Four integers as the sculpt kernels leave them: the low 16 bits of the 4th, 3rd and 2nd.
    const int32_t aQuad[4] = {0x7777, int32_t(0xABCD0003), 0x00010002, -5};
    // A known state word, because it sits directly after the normal in the record. It must survive
    // the write from four integers, whose first element, 0x7777, has no place in the normal.
    cMesh.VertexData(1).m_iState = 0x1234;
    cMesh.SetVertexNormal(1, aQuad);
    // The order is reversed: nx comes from the last element, ny from the third (0x00010002 keeps
    // 2) and nz from the second (0xABCD0003 keeps 3).
    EXPECT_EQ(cMesh.VertexData(1).nx, -5);
    EXPECT_EQ(cMesh.VertexData(1).ny, 2);
    EXPECT_EQ(cMesh.VertexData(1).nz, 3);
    EXPECT_EQ(cMesh.VertexData(1).m_iState, 0x1234);
    // The 64-bit value runs from nx to the state word; the 32-bit index covers nx and ny.
    EXPECT_EQ(cMesh.VertexNormalValue(1), 0x1234000300020000ull | 0xFFFBu);
    // -5 is 0xFFFB in 16 bits and fills the low half, and ny = 2 fills the high half.
    EXPECT_EQ(cMesh.VertexNormalIndex(1), 0x0002FFFBu);
    // The 32-bit form is the inverse of VertexNormalIndex: the low half goes to nx and the high
    // half to ny. nz is not part of it and keeps the 3 from before.
    cMesh.SetVertexNormal(1, uint32_t(0x00090008));
    EXPECT_EQ(cMesh.VertexData(1).nx, 8);
    EXPECT_EQ(cMesh.VertexData(1).ny, 9);
    EXPECT_EQ(cMesh.VertexData(1).nz, 3);
    // Vertex 0 was never touched.
    EXPECT_EQ(cMesh.VertexNormalValue(0), 0u);
}

TEST(TC, ValueOperations)
{
    // Normalising subtracts the floor, not the truncated value: -1.75 - (-2) = 0.25, so negative
    // coordinates land in the same 0 to 1 tile as positive ones.
    EXPECT_EQ(TC(0.25f, -1.75f).Normalize(), TC(0.25f, 0.25f));
    // Whole numbers end at 0, so the upper edge 1 is not a result here.
    EXPECT_EQ(TC(3.0f, -1.0f).Normalize(), TC(0.0f, 0.0f));
    EXPECT_FALSE(bool(TC(0.0f, 0.0f)));
    EXPECT_FALSE(bool(TC()));
    EXPECT_TRUE(bool(TC(0.0f, -0.5f)));
    // NaN compares unequal to zero, so a damaged coordinate counts as set.
    EXPECT_TRUE(bool(TC(std::nanf(""), 0.0f)));
    const Vector cPoint = TC(0.5f, 2.0f);
    EXPECT_EQ(cPoint.x, 0.5f);
    EXPECT_EQ(cPoint.y, 2.0f);
    EXPECT_EQ(cPoint.z, 0.0f);
    const TC cCoordinate(1.5f, -2.0f);
    // Implicit conversion to a pointer to the two components, which requires them to be adjacent
    // and in this order.
    const float *pComponents = cCoordinate;
    EXPECT_EQ(pComponents[0], 1.5f);
    EXPECT_EQ(pComponents[1], -2.0f);
    // Equality compares as floats, not as bytes, so NaN differs even from the same NaN.
    EXPECT_NE(TC(std::nanf(""), 0.0f), TC(std::nanf(""), 0.0f));
    EXPECT_EQ(TC(1, 2) + TC(3, 4), TC(4, 6));
    EXPECT_EQ(TC(1, 2) - TC(3, 5), TC(-2, -3));
    EXPECT_EQ(TC(1, 2) * 2.0f, TC(2, 4));
    EXPECT_EQ(TC(1, 2) / 2.0f, TC(0.5f, 1));
    // Step by step: (1,1) + (1,2) = (2,3), minus (0,1) = (2,2), times 3 = (6,6), and halved (3,3).
    // The chain only works if each operator returns the object itself; a returned copy would lose
    // the later steps.
    TC cSum(1, 1);
    ((cSum += TC(1, 2)) -= TC(0, 1)) *= 3.0f;
    cSum /= 2.0f;
    EXPECT_EQ(cSum, TC(3, 3));
    EXPECT_FLOAT_EQ(TC(3, 4).Length(), 5.0f);
}

TEST(Mesh, NewMeshIsEmptyAndRegisteredAsMesh)
{
    InspectableMesh cMesh;
    EXPECT_EQ(cMesh.Type(), Topology::typeQuad);
    EXPECT_EQ(cMesh.VertexCount(), 0u);
    EXPECT_EQ(cMesh.TCCount(), 0u);
    EXPECT_EQ(cMesh.FaceCount(), 0u);
    EXPECT_STREQ(cMesh.Coordinates().Name(), "mesh TC");
    EXPECT_STREQ(cMesh.Vertices().Name(), "mesh vertex data");
    EXPECT_EQ(cMesh.ModifiedGate().ID(), QStringLiteral("modified"));
    EXPECT_FALSE(cMesh.ModifiedGate().Visible());
    // The gate is found by its ID although it is not visible, and the lookup gives the member
    // itself.
    EXPECT_EQ(cMesh.AttributeByID(QStringLiteral("modified")), &cMesh.ModifiedGate());

    const ClassDesc *pClass = Mesh::StaticClass();
    EXPECT_EQ(ClassDesc::ByName(QStringLiteral("Mesh")), pClass);
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Mesh"));
    EXPECT_EQ(pClass->Parent(0), TreeNode::StaticClass());
    EXPECT_EQ(pClass->Parent(1), nullptr);
    EXPECT_EQ(pClass->Version(), 0);
    EXPECT_EQ(pClass->FileVersion(), 0);
    EXPECT_EQ(cMesh.RuntimeClass(), pClass);
    EXPECT_TRUE(cMesh.IsKindOf(TreeNode::StaticClass()));
}

TEST(Mesh, SetVertexCountReleasesGrowsExactlyAndKeepsRecords)
{
    InspectableMesh cMesh;
    cMesh.SetVertexCount(3);
    for (unsigned i = 0; i < 3; ++i)
    {
        cMesh.SetVertexPosition(i, Vector(float(i), 1, 2));
        // Marks each record with its index, so record 2 can be recognised later by 0x102.
        cMesh.VertexData(i).m_iState = uint16_t(0x100 + i);
    }
    // Shrinking keeps the capacity and the records beyond the count.
    cMesh.SetVertexCount(2);
    EXPECT_EQ(cMesh.VertexCount(), 2u);
    EXPECT_EQ(cMesh.Vertices().Capacity(), 3u);
    // Growing past the capacity keeps everything up to the old capacity and zeroes the rest.
    cMesh.SetVertexCount(5);
    EXPECT_EQ(cMesh.VertexCount(), 5u);
    EXPECT_EQ(cMesh.Vertices().ItemCount(), 5u);
    EXPECT_EQ(cMesh.Vertices().Capacity(), 5u);
    // Record 2 was outside the count of 2 when the store grew, so it survives only because growth
    // carries over the old capacity of 3 and not just the counted records.
    EXPECT_EQ(cMesh.VertexPosition(2).x, 2.0f);
    EXPECT_EQ(cMesh.VertexData(2).m_iState, 0x102);
    const unsigned char aZero[24] = {};
    EXPECT_EQ(std::memcmp(&cMesh.VertexData(3), aZero, 24), 0);
    EXPECT_EQ(std::memcmp(&cMesh.VertexData(4), aZero, 24), 0);

    // 0 releases the memory: the block's bytes leave the registered total.
    const uint64_t iBefore = detail::RegisteredMemoryTotal();
    // The total has to be read before this call, as the difference below is unsigned and is taken
    // as before minus after: 5 x 24 = 120 bytes.
    cMesh.SetVertexCount(0);
    EXPECT_EQ(cMesh.VertexCount(), 0u);
    EXPECT_EQ(cMesh.Vertices().Capacity(), 0u);
    EXPECT_EQ(cMesh.Vertices().Size(), 0);
    EXPECT_EQ(iBefore - detail::RegisteredMemoryTotal(), 5u * 24u);
}

TEST(Mesh, SetTCCountKeepsTheCapacity)
{
    InspectableMesh cMesh;
    cMesh.SetTCCount(4);
    cMesh.VertexTC(3) = TC(0.5f, 0.75f);
    // Unlike the vertex count, a coordinate count of 0 keeps the block. Going back to 4 therefore
    // shows the old values again without clearing them.
    cMesh.SetTCCount(0);
    EXPECT_EQ(cMesh.TCCount(), 0u);
    EXPECT_EQ(cMesh.Coordinates().Capacity(), 4u);
    cMesh.SetTCCount(4);
    EXPECT_EQ(cMesh.VertexTC(3), TC(0.5f, 0.75f));
    cMesh.SetTCCount(6);
    EXPECT_EQ(cMesh.TCCount(), 6u);
    EXPECT_EQ(cMesh.VertexTC(3), TC(0.5f, 0.75f));
    // Only the coordinates beyond the old capacity start at zero.
    EXPECT_EQ(cMesh.VertexTC(5), TC());
}

TEST(Mesh, RefusedGrowthRaisesTheSharedOutOfMemoryError)
{
    InspectableMesh cMesh;
    // Growth is exact, so both stores are now full and a count of 3 cannot be met without
    // allocating.
    cMesh.SetVertexCount(2);
    cMesh.SetTCCount(2);
    LogCapture cLog;
    // Must come after the setup, which needs memory itself. Headroom 0 then refuses any growth of
    // the registered memory.
    MemoryLimitAbove cLimit(0);
    const struct
    {
        const char *m_pName;
        std::function<void()> m_fCall;
    } aCases[] = {
        {"vertices", [&] { cMesh.SetVertexCount(3); }},
        {"coordinates", [&] { cMesh.SetTCCount(3); }},
    };
    for (const auto &c : aCases)
    {
        try
        {
            c.m_fCall();
            ADD_FAILURE() << c.m_pName;
        }
        catch (Error *pError)
        {
            // Raised as a pointer to one static object, so reporting exhausted memory needs no
            // allocation of its own. The address identifies it.
            EXPECT_EQ(pError, &Error::s_cBadAlloc) << c.m_pName;
            EXPECT_EQ(pError->Code(), Error::ecOutOfMemory);
            pError->Discard();
        }
        // The count may change only after the store has grown. Were it set first, a refused growth
        // would leave a count of 3 over two records.
        EXPECT_EQ(cMesh.VertexCount(), 2u) << c.m_pName;
        EXPECT_EQ(cMesh.Vertices().ItemCount(), 2u) << c.m_pName;
        EXPECT_EQ(cMesh.TCCount(), 2u) << c.m_pName;
    }
}

TEST(Mesh, HasTCNeedsTheComponentAndCoordinates)
{
    struct Case
    {
        bool m_bComponent;
        unsigned m_iCoordinates;
        bool m_bHasTC;
    };
    for (const Case &c : {Case{true, 0, false}, Case{false, 3, false}, Case{true, 3, true}, Case{false, 0, false}})
    {
        InspectableMesh cMesh;
        // A new mesh already has the component, so only the rows without it need a change.
        if (!c.m_bComponent)
            cMesh.RemoveFaceComponent(Topology::compTCI);
        cMesh.SetTCCount(c.m_iCoordinates);
        EXPECT_EQ(cMesh.HasTC(), c.m_bHasTC) << c.m_bComponent << " " << c.m_iCoordinates;
    }
}

TEST(Mesh, CornerAccessorsFollowTheIndices)
{
    InspectableMesh cMesh(Topology::typeTriangle);
    cMesh.SetFaceCount(2);
    cMesh.SetVertexCount(4);
    cMesh.SetTCCount(2);
    for (unsigned i = 0; i < 4; ++i)
    {
        cMesh.SetVertexPosition(i, Vector(float(i), 0, 0));
        // Only vertex 3 is frozen, so an accessor that takes the corner number 2 as a vertex index
        // would read 0.
        cMesh.VertexData(i).SetFreeze(i == 3 ? 1.0f : 0.0f);
    }
    cMesh.SetTriangleIndex(1, 2, 3);
    // Coordinate 1 differs from vertex 3 at the same corner, which separates the two index stores:
    // reading one in place of the other gives a wrong value.
    cMesh.SetTriangleTCI(1, 2, 1);
    cMesh.VertexTC(1) = TC(0.5f, 0.5f);
    cMesh.SetVertexNormal(3, Vector(0, 0, 1));
    EXPECT_EQ(cMesh.TriangleVertexPosition(1, 2).x, 3.0f);
    EXPECT_EQ(cMesh.TriangleVertexTC(1, 2), TC(0.5f, 0.5f));
    EXPECT_EQ(cMesh.TriangleVertexFreeze(1, 2), 1.0f);
    EXPECT_FLOAT_EQ(cMesh.TriangleVertexNormal(1, 2).z, 1.0f);
    // Compares addresses: the corner accessor gives access to the stored normal, not to a copy.
    EXPECT_EQ(cMesh.TriangleVertexNormalArray(1, 2), cMesh.VertexNormalArray(3));
    EXPECT_EQ(cMesh.TriangleVertexNormalValue(1, 2), cMesh.VertexNormalValue(3));
    // Adds to the position already there: (3,0,0) becomes (4,2,3).
    cMesh.AddVertexPosition(3, Vector(1, 2, 3));
    EXPECT_EQ(cMesh.VertexPosition(3).y, 2.0f);
    EXPECT_EQ(&cMesh.VertexPosition(3).x, &cMesh.VertexArray()[3].x);

    // The stroke word is written through a const mesh.
    const Mesh &cConst = cMesh;
    cConst.SetVertexStrokeID(2, 77);
    EXPECT_EQ(cConst.VertexStrokeID(2), 77u);
}

TEST(Mesh, CopyToDuplicatesFacesVerticesAndCoordinates)
{
    InspectableMesh cSource(Topology::typeQuad);
    cSource.SetFaceCount(2);
    cSource.SetVertexCount(6);
    cSource.SetTCCount(3);
    for (unsigned i = 0; i < 6; ++i)
        cSource.SetVertexPosition(i, Vector(float(i), float(2 * i), 0));
    cSource.VertexTC(2) = TC(0.25f, 0.5f);
    cSource.SetVertexCount(4); // records 4 and 5 stay within the capacity
    cSource.SetQuadIndex(1, 3, 3);

    // Starts with another face type and more vertices than the source, so anything left over from
    // the target would show.
    InspectableMesh cTarget(Topology::typeTriangle);
    cTarget.SetVertexCount(9);
    cSource.CopyTo(&cTarget);
    EXPECT_EQ(cTarget.Type(), Topology::typeQuad);
    EXPECT_EQ(cTarget.FaceCount(), 2u);
    EXPECT_EQ(cTarget.QuadIndex(1, 3), 3u);
    EXPECT_EQ(cTarget.VertexCount(), 4u);
    // The target takes the source's capacity of 6, neither its own former 9 nor the count of 4.
    EXPECT_EQ(cTarget.Vertices().Capacity(), 6u);
    // Record 5 lies past the count but within the capacity, and is copied too: y = 2 x 5 = 10.
    EXPECT_EQ(cTarget.VertexPosition(5).y, 10.0f);
    EXPECT_EQ(cTarget.TCCount(), 3u);
    EXPECT_EQ(cTarget.VertexTC(2), TC(0.25f, 0.5f));
    EXPECT_NE(cTarget.VertexArray(), cSource.VertexArray());
}

TEST(Mesh, CopyToATargetThatCannotGrowKeepsItsCountsWithinItsStores)
{
    InspectableMesh cSource(Topology::typeQuad);
    cSource.SetFaceCount(3);
    cSource.SetVertexCount(8);
    cSource.SetTCCount(8);
    LogCapture cLog;
    int iFailures = 0;
    bool bCopied = false;
    // Each round allows 4 bytes more, so the refusal moves from one allocation of the copy to the
    // next until everything fits. The upper bound only keeps a copy that never succeeds from
    // looping forever.
    for (uint64_t iHeadroom = 0; !bCopied && iHeadroom < 2048; iHeadroom += 4)
    {
        // A fresh target for each round, so that memory gained in a failed attempt does not help
        // the next one.
        InspectableMesh cTarget(Topology::typeQuad);
        cTarget.SetVertexCount(2);
        try
        {
            // Scoped to the try block, so the limit has already ended when the handler runs its
            // checks.
            MemoryLimitAbove cLimit(iHeadroom);
            cSource.CopyTo(&cTarget);
            bCopied = true;
            EXPECT_EQ(cTarget.VertexCount(), 8u);
            EXPECT_EQ(cTarget.TCCount(), 8u);
            EXPECT_EQ(cTarget.FaceCount(), 3u);
        }
        catch (Error *pError)
        {
            ++iFailures;
            EXPECT_EQ(pError, &Error::s_cBadAlloc);
            pError->Discard();
            // Whichever store was refused, the target reports no faces, so nobody walks a partly
            // copied set of faces.
            EXPECT_EQ(cTarget.FaceCount(), 0u) << iHeadroom;
            // These bounds matter more than the exact counts: as long as a count does not exceed
            // its store's capacity, an index below the count stays within allocated memory.
            EXPECT_LE(cTarget.VertexCount(), cTarget.Vertices().Capacity()) << iHeadroom;
            EXPECT_EQ(cTarget.VertexCount(), cTarget.Vertices().ItemCount()) << iHeadroom;
            EXPECT_LE(cTarget.TCCount(), cTarget.Coordinates().Capacity()) << iHeadroom;
            EXPECT_LE(cTarget.AdjacencyCount(), cTarget.Adjacency().Capacity()) << iHeadroom;
        }
    }
    // Shows that the loop ended with a complete copy and not by reaching its bound.
    EXPECT_TRUE(bCopied);
    EXPECT_GE(iFailures, 8); // six face stores, vertices and coordinates
}

TEST(Mesh, RaisingSlotsNameTheOperationAndTheClass)
{
    InspectableMesh cMesh;
    // The calls go through the base type, as code that knows only the Mesh interface would make
    // them.
    Mesh &m = cMesh;
    Store<float> aValues;
    const struct
    {
        const char *m_pOperation;
        // The mesh is still empty while these run, so slots called with index 0 or a null pointer
        // must raise before they use their arguments.
        std::function<void()> m_fCall;
    } aCases[] = {
        {"kalvex::Mesh::Geometry", [&] { m.Geometry(); }},
        {"kalvex::Mesh::Renderer", [&] { m.Renderer(0.0f); }},
        {"kalvex::Mesh::Material", [&] { m.Material(); }},
        {"kalvex::Mesh::MaterialOverride", [&] { m.MaterialOverride(); }},
        {"kalvex::Mesh::PtexcanvasStatus", [&] { m.PtexcanvasStatus(); }},
        {"kalvex::Mesh::SetPtexcanvasStatus", [&] { m.SetPtexcanvasStatus(1); }},
        {"kalvex::Mesh::FrozenVertexCount", [&] { m.FrozenVertexCount(); }},
        {"kalvex::Mesh::BoundingBox", [&] { m.BoundingBox(); }},
        {"kalvex::Mesh::TCBoundingBox", [&] { m.TCBoundingBox(); }},
        {"kalvex::Mesh::SetVertexFreeze", [&] { m.SetVertexFreeze(0, 0, 1.0f); }},
        {"kalvex::Mesh::SetFreezeValues", [&] { m.SetFreezeValues(aValues); }},
        {"kalvex::Mesh::MarkVertex", [&] { m.MarkVertex(0); }},
        {"kalvex::Mesh::IsVertexMarked", [&] { m.IsVertexMarked(0); }},
        {"kalvex::Mesh::ClearVertexMarks", [&] { m.ClearVertexMarks(); }},
        {"kalvex::Mesh::SetVertexExternalIndex", [&] { m.SetVertexExternalIndex(0, 1); }},
        {"kalvex::Mesh::EnumerateFaces", [&] { m.EnumerateFaces(0, nullptr, false); }},
        {"kalvex::Mesh::EnumerateNearestFaces", [&] { m.EnumerateNearestFaces(0, nullptr); }},
        {"kalvex::Mesh::MeshVersion", [&] { m.MeshVersion(); }},
        {"kalvex::Mesh::SmoothTextureCoordinates", [&] { m.SmoothTextureCoordinates(0.5f); }},
        {"kalvex::Mesh::RecalculateNormals", [&] { m.RecalculateNormals(true); }},
        {"kalvex::Mesh::CollectionID", [&] { m.CollectionID(); }},
        {"kalvex::Mesh::IncreaseCollectionID", [&] { m.IncreaseCollectionID(); }},
        {"kalvex::Mesh::IsSelected", [&] { m.IsSelected(); }},
        {"kalvex::Mesh::SetSelected", [&] { m.SetSelected(true); }},
        {"kalvex::Mesh::RemoveLayer", [&] { m.RemoveLayer(nullptr); }},
        {"kalvex::Mesh::ActiveLayer", [&] { m.ActiveLayer(); }},
        {"kalvex::Mesh::IsActiveLevel", [&] { m.IsActiveLevel(); }},
        {"kalvex::Mesh::Lock", [&] { m.Lock(nullptr); }},
        {"kalvex::Mesh::Unlock", [&] { m.Unlock(); }},
        {"kalvex::Mesh::IsLocked", [&] { m.IsLocked(); }},
        {"kalvex::Mesh::IsNSided", [&] { m.IsNSided(); }},
        {"kalvex::Mesh::HasExpandedTCs", [&] { m.HasExpandedTCs(); }},
        {"kalvex::Mesh::CreateExpandedTCs", [&] { m.CreateExpandedTCs(); }},
        {"kalvex::Mesh::ExpandedTC", [&] { m.ExpandedTC(0); }},
        {"kalvex::Mesh::SupportsTangentMirror", [&] { m.SupportsTangentMirror(); }},
        {"kalvex::Mesh::TangentMirroredFaceIndex", [&] { m.TangentMirroredFaceIndex(0); }},
    };
    for (const auto &c : aCases)
        ExpectNotOverridden(c.m_fCall, c.m_pOperation, "Mesh");

    // The slots with a base behaviour.
    cMesh.SetVertexCount(2);
    // Set only now, after the raising slots, because the defaults below read vertex 1.
    cMesh.SetVertexPosition(1, Vector(4, 5, 6));
    // Without a separate original the slot returns the current position itself, so both addresses
    // are equal and an edit of one is seen through the other.
    EXPECT_EQ(&m.VertexOriginalPosition(1), &cMesh.VertexPosition(1));
    // The default is 0 for vertex 1 as well, not the vertex's own index.
    EXPECT_EQ(m.VertexExternalIndex(1), 0u);
    m.RecalculateAdjacency(true); // nothing to rebuild on a plain mesh
    MeshUnlocker cUnlocker;
    // The base unlocker reports success on a plain mesh, even though Mesh::Unlock raised in the
    // table above, so the result does not depend on that slot.
    EXPECT_TRUE(cUnlocker.Unlock(&cMesh));
}
