#pragma once
/// \file KPqxMeshReading.h
/// What the three native readers share to read a mesh block (control points, polygon-vertex
/// indices, edges, subdivision settings) and its "Shape" records, the version-7 shape object
/// and the version-6 subdivision object. Version 7 reads each array as one typed array; the
/// older versions read value by value. Shapes of version 7 are sparse (the points listed, as
/// stored); those of versions 6 and 5 add the stored offsets to a full copy of the base.

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxGeometry;
class KPqxGeometryBase;
class KPqxMesh;
class KPqxSdkManager;
class KPqxShape;
class KPqxSubdiv;

class KPqxMeshRecords
{
public:
    KPqxMeshRecords(KPqxFile &pFile, KPqxSdkManager *pManager, int pVersion)
        : mFile(pFile)
        , mManager(pManager)
        , mVersion(pVersion)
    {
    }

    /// Only when "Smoothness" is present: it and each other present subdivision field.
    bool ReadMeshSubdivision(KPqxMesh *pMesh);
    /// "Vertices": the point count becomes values / 3; x, y, z set, w kept.
    bool ReadVertices(KPqxGeometryBase *pGeometry);
    /// "PolygonVertexIndex": a negative value v is vertex ~v and ends its polygon; a list whose
    /// last value is not negative leaves its last polygon open. Indices are kept as read.
    bool ReadPolygonVertexIndex(KPqxMesh *pMesh);
    /// "Edges": one polygon-vertex index per edge, kept as read.
    bool ReadEdges(KPqxMesh *pMesh);

    /// With the option set, one blend-shape deformer whose channels hold a shape per "Shape"
    /// record; versions 6 and 7 drop the deformer when no channel results, version 5 keeps it
    /// and leaves every name empty. False when an object cannot be created.
    bool ReadShapes(KPqxGeometry *pGeometry, bool pShapeOption);
    /// One "Shape" record's block into the shape. True.
    bool ReadShape(KPqxShape *pShape, KPqxGeometry *pBase);
    /// "Indexes", "Vertices" and "Normals" of the current block, version 7.
    void ReadSparseShapeFields(KPqxShape *pShape);
    /// The version-6 subdivision object's fields. True.
    bool ReadSubdiv(KPqxSubdiv *pSubdiv);

private:
    bool TypedArrays() const { return mVersion >= 7; }
    /// Versions 6 and 5: the base's points plus the offsets of the listed ones.
    void ReadOffsetShapeFields(KPqxShape *pShape, KPqxGeometry *pBase);

    KPqxFile &mFile;
    KPqxSdkManager *mManager;
    int mVersion;
};

} // namespace pqxsdk_2012_0
