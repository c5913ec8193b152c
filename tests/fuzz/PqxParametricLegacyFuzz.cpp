// Arbitrary bytes opened as a memory container whose top-level fields are read as parametric
// geometries and legacy meshes: each field's block as a NURBS object, NURBS surface, patch,
// NURBS curve, trimmed surface and boundary of versions 7 and 6 (and a line of version 7), as
// a version-5 NURBS object and patch in both layouts, and as a version-5 mesh of the layout
// before version 6, whose geometry layers and texture lists are also read over a fixed list of
// three textures. Never a crash, a hang or a leak. Bit 0 of the first byte sets the
// container's version-7 mode; the rest is the container.
#include "geometry/KPqxFileTexture.h"
#include "geometry/KPqxMesh.h"
#include "scene/KPqxNurb.h"
#include "scene/KPqxNurbsCurve.h"
#include "scene/KPqxNurbsSurface.h"
#include "scene/KPqxPatch.h"
#include "scene/KPqxTrimNurbsSurface.h"

#include "PqxNativeReaders.h"

using namespace pqxsdk_2012_0;

namespace {

/// Every parametric kind the reader reads, each into a fresh object.
template <typename Reader>
void ReadEveryKind(KPqxSdkManager *pManager, KPqxFile &pFile, int pIndex, Reader &pReader)
{
    fuzz::InTopField(pFile, pIndex, [&] { pReader.ReadNurb(KPqxNurb::Create(pManager, "n")); });
    fuzz::InTopField(pFile, pIndex, [&] { pReader.ReadPatch(KPqxPatch::Create(pManager, "p")); });
    if constexpr (!std::is_same_v<Reader, KPqxReaderNative5>) {
        fuzz::InTopField(pFile, pIndex, [&] { pReader.ReadNurbsSurface(KPqxNurbsSurface::Create(pManager, "s")); });
        fuzz::InTopField(pFile, pIndex, [&] { pReader.ReadNurbsCurve(KPqxNurbsCurve::Create(pManager, "c")); });
        fuzz::InTopField(pFile, pIndex,
                         [&] { pReader.ReadTrimNurbsSurface(KPqxTrimNurbsSurface::Create(pManager, "t")); });
        fuzz::InTopField(pFile, pIndex, [&] { pReader.ReadBoundary(KPqxBoundary::Create(pManager, "b")); });
    }
    if constexpr (std::is_same_v<Reader, KPqxReaderNative7>)
        fuzz::InTopField(pFile, pIndex, [&] { pReader.ReadLine(KPqxLine::Create(pManager, "l")); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    fuzz::WithNativeReaders(pData, pSize,
                            [](KPqxSdkManager *pManager, KPqxFile &pFile, KPqxReaderNative7 &pReader7,
                               KPqxReaderNative6 &pReader6, KPqxReaderNative5 &pReader5) {
                                const int lCount = pFile.FieldGetCount();
                                for (int i = 0; i < lCount; ++i) {
                                    ReadEveryKind(pManager, pFile, i, pReader7);
                                    ReadEveryKind(pManager, pFile, i, pReader6);
                                    for (const bool lLegacy : {false, true}) {
                                        pFile.SetBeforeVersion6(lLegacy);
                                        ReadEveryKind(pManager, pFile, i, pReader5);
                                    }
                                    fuzz::InTopField(pFile, i, [&] {
                                        pReader5.ReadMesh(KPqxMesh::Create(pManager, "m"));
                                    });
                                    fuzz::InTopField(pFile, i, [&] {
                                        KPqxMesh *lMesh = KPqxMesh::Create(pManager, "m");
                                        pReader5.ReadVertices(lMesh);
                                        pReader5.ReadPolygonVertexIndex(lMesh);
                                        pReader5.mGeometryTextures.Clear();
                                        for (const char *lName : {"t0", "t1", "t2"})
                                            pReader5.mGeometryTextures.Add(KPqxFileTexture::Create(pManager, lName));
                                        pReader5.ReadGeometryLayers(lMesh);
                                        pReader5.ReadMaterialAssignation(lMesh);
                                        pReader5.ReadLegacyTextureIds(lMesh);
                                        pReader5.FixLegacyTextureLists(lMesh);
                                    });
                                }
                            });
    return 0;
}
