#pragma once
/// \file KPqxWriterObj.h
/// The writer of OBJ text files with an MTL material library beside them. Every mesh node
/// becomes a group of vertices in world space, texture coordinates, normals and faces; NURBS
/// and patches are triangulated into meshes first. Materials become MTL entries, one per
/// distinct (material, texture) pair, and the diffuse texture files are copied beside the OBJ
/// file. Blend shapes and skins can be applied to the written shape; the caller's meshes keep
/// their own points and normals. Cameras, lights and animation are not written. Numbers are
/// written with a point under any process locale. Problems that leave something out are added
/// to the warnings.

#include "core/string/KString.h"
#include "system/KPqxRenamer.h"
#include "writers/KPqxWriter.h"

#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxFileHandle;
class KPqxMesh;
class KPqxNode;
class KPqxScene;
class KPqxSurfaceMaterial;
class KPqxTexture;

class KPqxWriterObj : public KPqxWriter
{
public:
    static constexpr const char *cTriangulateOption = "Export|AdvOptGrp|FileFormat|Obj|Triangulate";
    static constexpr const char *cDeformationOption = "Export|AdvOptGrp|FileFormat|Obj|Deformation";
    static constexpr const char *cDefaultMaterialName = "default";

    KPqxWriterObj(KPqxSdkManager &pManager, int pId);
    ~KPqxWriterObj() override;

    /// Closes a file open before, creates the missing folders of the name and creates (or
    /// empties) the file. False with error 1 when it cannot be opened.
    bool FileCreate(const char *pFileName) override;
    /// True when nothing was open or the close succeeded; the name is emptied.
    bool FileClose() override;
    bool IsFileOpen() override;
    void GetWriteOptions() override {}
    /// False with error 5 for no document, 6 for a document that is not a scene and 1 when no
    /// file is open. Renames the scene's objects, makes texture layer elements and triangulates
    /// (all stay in the scene), then writes the mesh nodes depth first. An MTL file that cannot
    /// be created leaves the materials out and the write goes on.
    bool Write(KPqxDocument *pDocument) override;
    /// Names fit for text lines, then texture layer elements of the material textures. True.
    bool PreprocessScene(KPqxScene &pScene) override;
    bool PostprocessScene(KPqxScene &) override { return false; }

    bool GetTriangulate() const { return mTriangulate; }
    bool GetDeformation() const { return mDeformation; }
    /// The last component of the MTL file's name once a write opened it; else empty.
    const KString &GetMaterialFileName() const { return mMaterialFileName; }

    /// The MTL file's name for an OBJ file's: a ".obj" extension of the last component (in any
    /// case) becomes ".mtl", any other name gets ".mtl" appended; the path keeps its case.
    static KString MaterialFileNameFor(const KString &pObjFileName);

private:
    /// One MTL entry: the pair it stands for and the name "usemtl" lines give it.
    struct MaterialEntry
    {
        KPqxSurfaceMaterial *mMaterial;
        KPqxTexture *mTexture;
        std::string mName;
    };

    void ReadOptions();
    /// Triangulates the node's geometry where asked (NURBS and patches always), and notes
    /// whether any geometry has a material or a diffuse texture; then the children.
    void PrepareNode(KPqxNode *pNode);
    /// Opens the MTL file beside the OBJ file and writes its header; the name of the
    /// "mtllib" line is kept also when the file cannot be opened.
    void OpenMaterialFile();
    /// The node's mesh (other nodes write nothing) and, when recursive, its children.
    void WriteNode(KPqxNode *pNode, KPqxScene &pScene, bool pRecursive);
    /// The group line, vertices, texture coordinates, normals and faces of one mesh node.
    void WriteMesh(KPqxNode *pNode, KPqxMesh &pMesh);
    /// The name of the pair's entry, made and written to the MTL file when it is new.
    const std::string &EntryNameFor(KPqxSurfaceMaterial *pMaterial, KPqxTexture *pTexture);
    /// One MTL entry; nothing while the MTL file is not open.
    void WriteMaterial(const std::string &pName, KPqxSurfaceMaterial *pMaterial, KPqxTexture *pTexture);
    /// Copies a texture file beside the OBJ file under its last path component, unless a file
    /// of that name is there already; problems go to the warnings.
    void CopyTextureFile(const KString &pPath);
    /// Writes the text into the OBJ or MTL file.
    void Put(KPqxFileHandle &pFile, const std::string &pText);

    KPqxFileHandle *mObjFile;
    KPqxFileHandle *mMaterialFile;
    KString mObjFileName;
    KString mMaterialFileName;
    bool mTriangulate = false;
    bool mDeformation = true;
    bool mHasMaterials = false;
    int mVertexBase = 1;
    int mUVBase = 1;
    int mNormalBase = 1;
    KPqxSurfaceMaterial *mDefaultMaterial = nullptr;
    std::vector<MaterialEntry> mEntries;
    KPqxUniqueNameRenamer mRenamer;
};

} // namespace pqxsdk_2012_0
