#pragma once
/// \file KPqxGeometryReaderMembers.h
/// The layer and mesh members of the native readers, declared and defined alike in each: they
/// hand the reader's open file to the shared layer and mesh record readers with the reader's
/// version. A reader defines `GeometryFile()` (its open file, or null) and `ShapeOption()`.

#include "readers/KPqxLayerReading.h"
#include "readers/KPqxMeshReading.h"

// clang-format off
/// The element readers of every kind that versions 6 and 7 read.
#define KPQX_LAYER_ELEMENT_KINDS(X) \
    X(Material, ReadMaterials) X(Normal, ReadNormals) X(Binormal, ReadBinormals) X(Tangent, ReadTangents) \
    X(Color, ReadColors) X(PolygonGroup, ReadPolygonGroups) X(Smoothing, ReadSmoothing) \
    X(UserData, ReadUserData) X(Visibility, ReadVisibility) X(EdgeCrease, ReadEdgeCreases) \
    X(VertexCrease, ReadVertexCreases) X(Hole, ReadHoles)
/// The kinds version 5 reads.
#define KPQX_LAYER_ELEMENT_KINDS_VERSION5(X) \
    X(Material, ReadMaterials) X(Normal, ReadNormals) X(Color, ReadColors) X(PolygonGroup, ReadPolygonGroups)
// clang-format on

#define KPQX_DECLARE_LAYER_ELEMENT_READER(Kind, Method)                                                  \
    bool ReadLayerElement##Kind(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList);

/// Declarations shared by the three readers (inside the class).
#define KPQX_DECLARE_LAYER_READERS(Kinds)                                                                 \
    /** Every element record of the current geometry block, then its "Layer" records. True. */          \
    bool ReadLayers(KPqxLayerContainer *pGeometry);                                                       \
    Kinds(KPQX_DECLARE_LAYER_ELEMENT_READER)                                                              \
    /** Texture type 14 to 30. */                                                                         \
    bool ReadLayerElementTexture(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList, int pType);  \
    bool ReadLayerElementUV(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList, int pType);       \
    static int MappingModeFromName(const char *pName);                                                    \
    static int ReferenceModeFromName(const char *pName);                                                  \
    static int BlendModeFromName(const char *pName);                                                      \
    /** Reads the current mesh block: fields, layers, links and shapes. True. */                          \
    bool ReadMesh(KPqxMesh *pMesh);                                                                       \
    bool ReadVertices(KPqxGeometryBase *pGeometry);                                                       \
    bool ReadPolygonVertexIndex(KPqxMesh *pMesh);                                                         \
    /** The "Shape" records of the current geometry block, when the Shape option is set. */               \
    bool ReadShapes(KPqxGeometry *pGeometry);                                                             \
    bool ReadShape(KPqxShape *pShape, KPqxGeometry *pBase);                                               \
    /** The "Link" records of the current geometry block as clusters of its skin. True. */                \
    bool ReadGeometryLinks(KPqxGeometry *pGeometry);

#define KPQX_DEFINE_LAYER_ELEMENT_READER(Kind, Method)                                                   \
    bool KPQX_READER::ReadLayerElement##Kind(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList) \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile || KPqxLayerRecords(*lFile, mManager, KPQX_READER_VERSION).Method(pGeometry, pList); \
    }

/// Definitions shared by the three readers; KPQX_READER and KPQX_READER_VERSION name the class
/// and its version.
#define KPQX_DEFINE_LAYER_READERS(Kinds)                                                                  \
    bool KPQX_READER::ReadLayers(KPqxLayerContainer *pGeometry)                                           \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile || KPqxLayerRecords(*lFile, mManager, KPQX_READER_VERSION).ReadLayers(pGeometry);   \
    }                                                                                                     \
    Kinds(KPQX_DEFINE_LAYER_ELEMENT_READER)                                                               \
    bool KPQX_READER::ReadLayerElementTexture(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList, \
                                              int pType)                                                  \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile ||                                                                                  \
               KPqxLayerRecords(*lFile, mManager, KPQX_READER_VERSION).ReadTextures(pGeometry, pList, pType); \
    }                                                                                                     \
    bool KPQX_READER::ReadLayerElementUV(KPqxLayerContainer *pGeometry, KPqxLayerElementList &pList,      \
                                         int pType)                                                       \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile ||                                                                                  \
               KPqxLayerRecords(*lFile, mManager, KPQX_READER_VERSION).ReadUVs(pGeometry, pList, pType);  \
    }                                                                                                     \
    int KPQX_READER::MappingModeFromName(const char *pName)                                               \
    {                                                                                                     \
        return KPqxLayerKeywords::MappingMode(pName, KPQX_READER_VERSION >= 6);                           \
    }                                                                                                     \
    int KPQX_READER::ReferenceModeFromName(const char *pName)                                             \
    {                                                                                                     \
        return KPqxLayerKeywords::ReferenceMode(pName);                                                   \
    }                                                                                                     \
    int KPQX_READER::BlendModeFromName(const char *pName)                                                 \
    {                                                                                                     \
        return KPQX_READER_VERSION >= 6 ? KPqxLayerKeywords::BlendMode(pName)                             \
                                        : KPqxLayerKeywords::BlendModeVersion5(pName);                    \
    }                                                                                                     \
    bool KPQX_READER::ReadVertices(KPqxGeometryBase *pGeometry)                                           \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile || KPqxMeshRecords(*lFile, mManager, KPQX_READER_VERSION).ReadVertices(pGeometry);  \
    }                                                                                                     \
    bool KPQX_READER::ReadPolygonVertexIndex(KPqxMesh *pMesh)                                             \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile || KPqxMeshRecords(*lFile, mManager, KPQX_READER_VERSION).ReadPolygonVertexIndex(pMesh); \
    }                                                                                                     \
    bool KPQX_READER::ReadShapes(KPqxGeometry *pGeometry)                                                 \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile ||                                                                                  \
               KPqxMeshRecords(*lFile, mManager, KPQX_READER_VERSION).ReadShapes(pGeometry, ShapeOption()); \
    }                                                                                                     \
    bool KPQX_READER::ReadShape(KPqxShape *pShape, KPqxGeometry *pBase)                                   \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile || KPqxMeshRecords(*lFile, mManager, KPQX_READER_VERSION).ReadShape(pShape, pBase); \
    }

/// The subdivision fields and edges of versions 6 and 7 (declarations).
#define KPQX_DECLARE_MESH_EDGE_READERS()                                                                  \
    bool ReadMeshSubdivision(KPqxMesh *pMesh);                                                            \
    bool ReadEdges(KPqxMesh *pMesh);

#define KPQX_DEFINE_MESH_EDGE_READERS()                                                                   \
    bool KPQX_READER::ReadMeshSubdivision(KPqxMesh *pMesh)                                                \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile || KPqxMeshRecords(*lFile, mManager, KPQX_READER_VERSION).ReadMeshSubdivision(pMesh); \
    }                                                                                                     \
    bool KPQX_READER::ReadEdges(KPqxMesh *pMesh)                                                          \
    {                                                                                                     \
        KPqxFile *lFile = GeometryFile();                                                                 \
        return !lFile || KPqxMeshRecords(*lFile, mManager, KPQX_READER_VERSION).ReadEdges(pMesh);         \
    }

namespace pqxsdk_2012_0 {

/// The steps of a mesh block after its version and property block, in the order the readers
/// of versions 6 and 7 take them, through the reader's members.
template <typename Reader>
void KPqxReadMeshSteps(Reader &pReader, KPqxMesh *pMesh)
{
    pReader.ReadMeshSubdivision(pMesh);
    pReader.ReadVertices(pMesh);
    pReader.ReadPolygonVertexIndex(pMesh);
    pReader.ReadEdges(pMesh);
    pReader.ReadLayers(pMesh);
    pReader.ReadGeometryLinks(pMesh);
    pReader.ReadShapes(pMesh);
}

} // namespace pqxsdk_2012_0
