#pragma once
// 3DS files built with the chunk toolkit's own put operations, for the reader's tests and the
// seeds of its fuzz target: records with their names set, and a mesh file written from what a
// filler puts into a new database.
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsMaterials.h"
#include "3ds/Tk3dsMotions.h"
#include "3ds/Tk3dsObjects.h"
#include "3ds/Tk3dsSettings.h"

#include <string>

namespace pqxsdk_2012_0::test {

inline Tk3dsMaterial *New3dsMaterial(const char *pName)
{
    Tk3dsMaterial *lMaterial = nullptr;
    Tk3dsInitMaterial(&lMaterial);
    Tk3dsCopyFixedName(lMaterial->mName, kTk3dsMaterialNameSize, pName);
    return lMaterial;
}

/// A map of the name with the toolkit's defaults.
inline void Set3dsMap(Tk3dsMap &pMap, const char *pName)
{
    Tk3dsInitMap(&pMap);
    Tk3dsCopyFixedName(pMap.mName, kTk3dsMapNameSize, pName);
}

/// A triangle mesh of the name: (0, 0, 0), (1, 0, 0), (0, 1, 0).
inline Tk3dsMesh *New3dsTriangle(const char *pName)
{
    Tk3dsMesh *lMesh = nullptr;
    Tk3dsInitMesh(&lMesh, 3, 1, kTk3dsMeshVertices | kTk3dsMeshFaces);
    Tk3dsCopyFixedName(lMesh->mName, kTk3dsObjectNameSize, pName);
    lMesh->mVertices[1] = {1.0f, 0.0f, 0.0f};
    lMesh->mVertices[2] = {0.0f, 1.0f, 0.0f};
    return lMesh;
}

/// The triangle of `New3dsTriangle` with its face in one material group of the material name.
inline Tk3dsMesh *New3dsGroupedTriangle(const char *pName, const char *pMaterial)
{
    Tk3dsMesh *lMesh = New3dsTriangle(pName);
    lMesh->mMatGroupCount = 1;
    Tk3dsAllocMeshArrays(lMesh, kTk3dsMeshMatGroups);
    Tk3dsCopyFixedName(lMesh->mMatGroups[0].mMaterialName, kTk3dsMatGroupNameSize, pMaterial);
    Tk3dsAllocMatGroupFaces(lMesh, 0, 1);
    lMesh->mMatGroups[0].mFaceCount = 1;
    return lMesh;
}

/// Puts two triangle meshes "BOX" and "BALL", an omni light "LAMP", a spotlight "SPOT" and a
/// camera "CAM"; with motions, also an object motion of "BOX" (of the instance name, when given)
/// and an omni motion of "LAMP".
inline void Put3dsSampleObjects(Tk3dsDatabase *pDatabase, bool pMotions, const char *pInstanceName = "")
{
    for (const char *lName : {"BOX", "BALL"}) {
        Tk3dsMesh *lMesh = New3dsTriangle(lName);
        Tk3dsPutMesh(pDatabase, lMesh);
        Tk3dsReleaseMesh(&lMesh);
    }
    Tk3dsLight *lLight = nullptr;
    Tk3dsInitLight(&lLight);
    Tk3dsCopyFixedName(lLight->mName, kTk3dsObjectNameSize, "LAMP");
    Tk3dsPutOmniLight(pDatabase, lLight);
    Tk3dsReleaseLight(&lLight);
    Tk3dsInitSpotlight(&lLight);
    Tk3dsCopyFixedName(lLight->mName, kTk3dsObjectNameSize, "SPOT");
    Tk3dsPutSpotlight(pDatabase, lLight);
    Tk3dsReleaseLight(&lLight);
    Tk3dsCamera *lCamera = nullptr;
    Tk3dsInitCamera(&lCamera);
    Tk3dsCopyFixedName(lCamera->mName, kTk3dsObjectNameSize, "CAM");
    Tk3dsPutCamera(pDatabase, lCamera);
    Tk3dsReleaseCamera(&lCamera);
    if (!pMotions)
        return;
    Tk3dsObjectMotion *lObject = nullptr;
    Tk3dsInitObjectMotion(&lObject, 1, 1, 1, 0, 0);
    Tk3dsCopyFixedName(lObject->mName, kTk3dsMotionNameSize, "BOX");
    Tk3dsCopyFixedName(lObject->mInstanceName, kTk3dsMotionInstanceNameSize, pInstanceName);
    Tk3dsPutObjectMotion(pDatabase, lObject);
    Tk3dsReleaseObjectMotion(&lObject);
    Tk3dsOmniMotion *lOmni = nullptr;
    Tk3dsInitOmniMotion(&lOmni, 1, 1);
    Tk3dsCopyFixedName(lOmni->mName, kTk3dsMotionNameSize, "LAMP");
    Tk3dsPutOmniMotion(pDatabase, lOmni);
    Tk3dsReleaseOmniMotion(&lOmni);
}

/// Puts an object motion of the mesh name with the parent and instance names.
inline void Put3dsObjectNode(Tk3dsDatabase *pDatabase, const char *pName, const char *pParent,
                             const char *pInstanceName = "", Tk3dsPoint pPivot = {0.0f, 0.0f, 0.0f})
{
    Tk3dsObjectMotion *lMotion = nullptr;
    Tk3dsInitObjectMotion(&lMotion, 1, 1, 1, 0, 0);
    Tk3dsCopyFixedName(lMotion->mName, kTk3dsMotionNameSize, pName);
    Tk3dsCopyFixedName(lMotion->mParentName, kTk3dsMotionParentNameSize, pParent);
    Tk3dsCopyFixedName(lMotion->mInstanceName, kTk3dsMotionInstanceNameSize, pInstanceName);
    lMotion->mPivot = pPivot;
    Tk3dsPutObjectMotion(pDatabase, lMotion);
    Tk3dsReleaseObjectMotion(&lMotion);
}

/// A mesh "BAD" of three vertices, one texture vertex and two faces, the second naming vertex
/// 7, and a material group "RED" listing face 0 and face 5.
inline void Put3dsBadIndexMesh(Tk3dsDatabase *pDatabase)
{
    Tk3dsMaterial *lMaterial = New3dsMaterial("RED");
    Tk3dsPutMaterial(pDatabase, lMaterial);
    Tk3dsReleaseMaterial(&lMaterial);
    Tk3dsMesh *lMesh = nullptr;
    Tk3dsInitMesh(&lMesh, 3, 2, kTk3dsMeshVertices | kTk3dsMeshFaces);
    Tk3dsCopyFixedName(lMesh->mName, kTk3dsObjectNameSize, "BAD");
    lMesh->mVertices[1] = {1.0f, 0.0f, 0.0f};
    lMesh->mVertices[2] = {0.0f, 1.0f, 0.0f};
    lMesh->mFaces[0] = {0, 1, 2, 0};
    lMesh->mFaces[1] = {0, 7, 2, 0};
    lMesh->mTexVertCount = 1;
    lMesh->mMatGroupCount = 1;
    Tk3dsAllocMeshArrays(lMesh, kTk3dsMeshTexVerts | kTk3dsMeshMatGroups);
    lMesh->mTexVerts[0] = {0.5f, 0.25f};
    Tk3dsCopyFixedName(lMesh->mMatGroups[0].mMaterialName, kTk3dsMatGroupNameSize, "RED");
    Tk3dsAllocMatGroupFaces(lMesh, 0, 2);
    lMesh->mMatGroups[0].mFaceCount = 2;
    lMesh->mMatGroups[0].mFaces[1] = 5;
    Tk3dsPutMesh(pDatabase, lMesh);
    Tk3dsReleaseMesh(&lMesh);
}

/// Triangle meshes "A", "B" and "SELF" whose keyframer nodes name parents in a loop: A under
/// B, B under A, SELF under itself.
inline void Put3dsCyclicParents(Tk3dsDatabase *pDatabase)
{
    for (const char *lName : {"A", "B", "SELF"}) {
        Tk3dsMesh *lMesh = New3dsTriangle(lName);
        Tk3dsPutMesh(pDatabase, lMesh);
        Tk3dsReleaseMesh(&lMesh);
    }
    Put3dsObjectNode(pDatabase, "A", "B");
    Put3dsObjectNode(pDatabase, "B", "A");
    Put3dsObjectNode(pDatabase, "SELF", "SELF");
}

/// Writes a mesh file with mesh settings of the master scale and the ambient light
/// (0.25, 0.5, 0.75), then what the filler puts; false when the toolkit records an error. The
/// toolkit's error list is cleared before and after.
template <typename Fill>
bool Write3dsFixtureFile(const std::string &pPath, const Fill &pFill, float pMasterScale = 1.0f)
{
    Tk3dsClearErrors();
    Tk3dsDatabase *lDatabase = nullptr;
    Tk3dsInitDatabase(&lDatabase);
    Tk3dsNewDatabase(lDatabase, kTk3dsMeshFile);
    Tk3dsMeshSettings *lSettings = nullptr;
    Tk3dsInitMeshSettings(&lSettings);
    if (lSettings) {
        lSettings->mMasterScale = pMasterScale;
        lSettings->mAmbientLight = {0.25f, 0.5f, 0.75f};
        Tk3dsPutMeshSettings(lDatabase, lSettings);
    }
    Tk3dsReleaseMeshSettings(&lSettings);
    pFill(lDatabase);
    Tk3dsFile *lFile = Tk3dsOpenFile(pPath.c_str(), "wb");
    Tk3dsSaveDatabase(lFile, lDatabase);
    Tk3dsCloseFile(lFile);
    Tk3dsReleaseDatabase(&lDatabase);
    const bool lWritten = !Tk3dsErrorPending();
    Tk3dsClearErrors();
    return lWritten;
}

} // namespace pqxsdk_2012_0::test
