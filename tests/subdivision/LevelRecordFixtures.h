#pragma once
// Hand-built level records of older layouts, for the level record tests and the fuzz corpus.
// The rows are laid out here from the record's description around the hand-built mesh
// records, with no code of the level itself, so that the reader is checked against an
// independent writer.

#include "mesh/MeshRecordFixtures.h"

namespace kalvex::test {

/// Rows 1 to 4: planned face count 2, planned vertex count 6, an empty prefix, absolute.
inline void LevelRecordHead(ByteWriter &cOut)
{
    cOut.I32(2).I32(6).I32(0).U8(1);
}

/// A node reference of files 300 to 502: a node of the node table by its index, or none (-1).
inline void TableReference(ByteWriter &cOut, int32_t iIndex)
{
    cOut.Text(iIndex < 0 ? QString() : QStringLiteral("XSubdivisionLevel")).I32(iIndex);
}

/// A node reference of files 300 to 502 to a level stored right after it.
inline void InlineLevelReference(ByteWriter &cOut)
{
    cOut.Text(QStringLiteral("XSubdivisionLevel")).I32(-1);
}

/// Rows 10 to 24 from version 312 on: stroke fields with the given vertex bound, no CC
/// positions, four empty files, the empty obsolete store, applied-down count 0, no symmetry
/// table and the axis (1, 0, 0).
inline void LevelRecordTail(ByteWriter &cOut, int32_t iVertexBound)
{
    cOut.U8(0).U8(0).I32(1).I32(iVertexBound);
    cOut.I32(0);
    cOut.I32(0).I32(0).I32(0).I32(0);
    cOut.I32(0);
    cOut.I32(0);
    cOut.I32(0);
    cOut.F32(1).F32(0).F32(0);
}

/// Two levels in a file of a version from 300 to 502, each of two quads: A, whose record holds
/// B's inline, and B after it, with vertex bounds 8 (A) and 7 (B). Below version 374 the tree
/// links carry the chain (B is A's next sibling); from 374 on the stored level references do
/// and the tree links are empty. A is the first node of the node table.
inline Fixture TwoLevelChain(int32_t iVersion)
{
    const bool bReferences = iVersion >= 374;
    const auto TreePart = [&](ByteWriter &cOut, const QString &sName, int32_t iPrevious, bool bNextInline,
                              const std::function<void(ByteWriter &)> &fNext) {
        cOut.Bytes(NodePart(sName, sName, -1));
        TableReference(cOut, -1); // parent
        TableReference(cOut, -1); // first child
        TableReference(cOut, iPrevious);
        if (bNextInline)
        {
            InlineLevelReference(cOut);
            fNext(cOut);
        }
        else
            TableReference(cOut, -1);
        cOut.U8(0).U8(1); // locked, visible
    };
    const auto RecordB = [&](ByteWriter &cOut) {
        LevelRecordHead(cOut);
        cOut.Bytes(MeshRecordBytes(TwoQuads(iVersion)));
        TreePart(cOut, QStringLiteral("B"), bReferences ? -1 : 0, false, {});
        if (bReferences)
        {
            TableReference(cOut, -1); // next
            TableReference(cOut, 0);  // previous: A
        }
        LevelRecordTail(cOut, 7);
    };
    ByteWriter cOut;
    LevelRecordHead(cOut);
    cOut.Bytes(MeshRecordBytes(TwoQuads(iVersion)));
    TreePart(cOut, QStringLiteral("A"), -1, !bReferences, RecordB);
    if (bReferences)
    {
        InlineLevelReference(cOut); // next: B
        RecordB(cOut);
        TableReference(cOut, -1); // previous
    }
    LevelRecordTail(cOut, 8);
    Fixture cFile;
    cFile.m_iVersion = iVersion;
    cFile.m_aOwnerData = cOut.Data();
    return cFile;
}

/// A level record of a version below 300 around the two-quad mesh record: rows 1 to 4, the
/// mesh, the has-next flag of old scene files (none), then the rest as given.
inline Fixture OldLevelRecord(int32_t iVersion, const QByteArray &aRest)
{
    ByteWriter cOut;
    LevelRecordHead(cOut);
    cOut.Bytes(MeshRecordBytes(TwoQuads(iVersion)));
    cOut.U8(0);
    cOut.Bytes(aRest);
    Fixture cFile;
    cFile.m_iVersion = iVersion;
    cFile.m_aOwnerData = cOut.Data();
    return cFile;
}

/// The rest of a version-40 record: stroke fields (mark 3, vertex bound 17) and the three
/// ignored counts of row 14; no CC positions and no files.
inline QByteArray Version40Rest()
{
    ByteWriter c;
    c.U8(0).U8(1).I32(3).I32(17);
    c.I32(5).I32(6).I32(7);
    return c.Data();
}

/// The rest of a version-80 record: stroke fields (mark 2, vertex bound 12), raw CC
/// positions (6 for 6 vertices), four embedded files ("vv", "vi", "ff", "fi"), a reserved
/// value, the obsolete raw store (one vector), a reserved byte, the applied-down count 9 and
/// two maps in their old form (count, sort mode, pairs).
inline QByteArray Version80Rest()
{
    ByteWriter c;
    c.U8(0).U8(0).I32(2).I32(12);
    c.I32(6);
    for (int v = 0; v < 6; ++v)
        c.F32(float(v)).F32(0).F32(1);
    for (const char *pFile : {"vv", "vi", "ff", "fi"})
        c.I32(2).Bytes(QByteArray(pFile));
    c.I32(0);
    c.I32(1).F32(9).F32(9).F32(9);
    c.U8(0);
    c.I32(9);
    c.I32(1).I32(0).I32(4).I32(5);
    c.I32(0).I32(0);
    return c.Data();
}

/// A version-200 chain of iNested + 1 levels: each record's has-next flag is followed by the
/// next level's whole record, and the rest of every record (rows 10 to 22, vertex bounds 6, 7,
/// … from the innermost out) follows the innermost one.
inline Fixture NestedLevelChain(int iNested)
{
    ByteWriter cOut;
    for (int i = 0; i <= iNested; ++i)
    {
        LevelRecordHead(cOut);
        cOut.Bytes(MeshRecordBytes(TwoQuads(200)));
        cOut.U8(i < iNested ? 1 : 0);
    }
    for (int i = 0; i <= iNested; ++i)
    {
        cOut.U8(0).U8(0).I32(1).I32(6 + i);
        cOut.I32(0);
        cOut.I32(0).I32(0).I32(0).I32(0);
        cOut.I32(0).I32(0).U8(0).I32(0);
        cOut.I32(0).I32(0).I32(0).I32(0);
    }
    Fixture cFile;
    cFile.m_iVersion = 200;
    cFile.m_aOwnerData = cOut.Data();
    return cFile;
}

} // namespace kalvex::test
