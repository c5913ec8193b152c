#pragma once
/// \file KPqxWriterDxf.h
/// The writer of ASCII DXF files of version AC1008: a fixed header, one linetype, one layer
/// per node, an empty block section and one polyface POLYLINE per mesh node, its points in
/// world space without change of axes. Colours are the colour numbers nearest to the nodes'
/// last materials' diffuse colours, per point or per face where the material element maps so.
/// NURBS and patches are triangulated first (meshes too when asked); NURBS surfaces are left
/// out and listed in the user notification. Blend shapes and skins can be applied to the
/// written shape; the caller's meshes keep their own points. Numbers are written with a point
/// under any process locale.

#include "core/math/KPqxAffineMatrix.h"
#include "core/string/KString.h"
#include "writers/KPqxWriter.h"

#include <string>

namespace pqxsdk_2012_0 {

class KPqxFileHandle;
class KPqxMesh;
class KPqxNode;
class KPqxScene;
class KPqxSurfaceMaterial;

class KPqxWriterDxf : public KPqxWriter
{
public:
    static constexpr const char *cTriangulateOption = "Export|AdvOptGrp|Dxf|Triangulate";
    static constexpr const char *cDeformationOption = "Export|AdvOptGrp|Dxf|Deformation";
    /// The user notification's entry listing the NURBS surfaces left out, and its level.
    static constexpr int cNurbsEntry = 8;
    static constexpr int cNurbsEntryLevel = 2;

    KPqxWriterDxf(KPqxSdkManager &pManager, int pId);
    ~KPqxWriterDxf() override;

    /// Closes a file open before and creates (or empties) the file; no folders are made. False
    /// with error 1 when it cannot be opened.
    bool FileCreate(const char *pFileName) override;
    /// True when nothing was open or the close succeeded; the name is emptied.
    bool FileClose() override;
    bool IsFileOpen() override;
    void GetWriteOptions() override {}
    /// False with error 5 for no document, 6 for a document that is not a scene and 1 when no
    /// file is open. Renames the scene's objects, triangulates (both stay in the scene) and
    /// writes the sections.
    bool Write(KPqxDocument *pDocument) override;
    /// Names fit for text lines. True.
    bool PreprocessScene(KPqxScene &pScene) override;
    bool PostprocessScene(KPqxScene &) override { return false; }

    bool GetTriangulate() const { return mTriangulate; }
    bool GetDeformation() const { return mDeformation; }

    /// The node's transform from its "Lcl Translation", "Lcl Rotation" (degrees) and
    /// "Lcl Scaling".
    static KPqxAffineMatrix LocalMatrix(const KPqxNode &pNode);
    /// The product of the local matrices from the top of the node's tree down to the node.
    static KPqxAffineMatrix GlobalMatrix(const KPqxNode &pNode);
    /// The colour number of the material's "DiffuseColor" times its "DiffuseFactor" (a missing
    /// factor counts as 1); that of black for no material or no diffuse colour.
    static int MaterialColorNumber(const KPqxSurfaceMaterial *pMaterial);

private:
    void ReadOptions();
    /// Converts the node's geometry where asked and writes its LAYER entry when it is a mesh;
    /// then the children.
    void WriteLayer(KPqxNode *pNode);
    /// Lists a NURBS surface node in the user notification or writes a mesh node's POLYLINE;
    /// then the children.
    void WritePolyline(KPqxNode *pNode);
    void WriteMeshPolyline(KPqxNode &pNode, const KPqxMesh &pMesh);
    void ReportNurbsSurface(const KPqxNode &pNode);

    // The lines of the file, gathered and written in pieces.
    void Line(const std::string &pText);
    /// A group code right-aligned in three characters.
    void Code(int pCode);
    /// An integer after three blanks, or after one.
    void Value(int pValue);
    void ShortValue(int pValue);
    void IndentedIntegerLine(size_t pIndent, int pValue);
    void Coordinate(double pValue);
    void Pair(int pCode, const std::string &pText);
    void Flush();

    KPqxFileHandle *mFile;
    KString mFileName;
    bool mTriangulate = true;
    bool mDeformation = true;
    std::string mText;
};

} // namespace pqxsdk_2012_0
