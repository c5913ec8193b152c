#pragma once
/// \file KPqxReaderObj.h
/// The reader of OBJ text files and the MTL material libraries they name. Every face group
/// becomes a node with a polygon mesh, every rational B-spline surface a node with a NURBS
/// surface; MTL materials become Lambert or Phong materials with an optional diffuse file
/// texture. Points, lines, curves and other statements are not imported. Files are untrusted
/// text: numbers are read the same under any process locale, lines of any length are read
/// whole, and only regular files are opened as libraries.

#include "core/math/KPqxVector.h"
#include "core/string/KString.h"
#include "obj/ObjMaterialLibrary.h"
#include "obj/ObjRecords.h"
#include "readers/KPqxReader.h"
#include "system/KPqxRenamer.h"

#include <map>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxFileHandle;
class KPqxFileTexture;
class KPqxNode;
class KPqxScene;
class KPqxSurfaceMaterial;
class ObjLineCursor;

/// ASCII case-blind ordering of names.
struct ObjCaseBlindLess
{
    bool operator()(const std::string &pLeft, const std::string &pRight) const;
};

class KPqxReaderObj : public KPqxReader
{
public:
    KPqxReaderObj(KPqxSdkManager &pManager, int pId);
    ~KPqxReaderObj() override;

    using KPqxReader::FileOpen;
    /// Closes an open file first; false with code 3 when the name cannot be opened.
    bool FileOpen(const char *pFileName) override;
    /// The close result (true when nothing was open); forgets the file name.
    bool FileClose() override;
    bool IsFileOpen() override;
    /// The reader has no options of its own.
    bool GetReadOptions(bool pParse = true) override;
    /// Reads the open file into the scene. False with code 7 for no document, 8 for one that is
    /// no scene, and 0 with a message for a UTF-16 file, a vertex line whose numbers cannot be
    /// read and a surface before any curve type. Other problems go to the message text and the
    /// reading goes on.
    bool Read(KPqxDocument *pDocument) override;

private:
    /// One material name's lookup result.
    struct MaterialEntry
    {
        KPqxSurfaceMaterial *mMaterial = nullptr;
        KPqxFileTexture *mTexture = nullptr;
    };

    /// Interprets the lines; false when the read must stop.
    bool ReadStatements(ObjLineCursor &pLines);
    bool ReadVertexLine(const std::string &pKeyword, const std::string &pRest);
    void ReadFace(const std::string &pRest);
    void ReadCurveType(const std::string &pRest);
    void ReadSmoothingGroup(const std::string &pRest);
    void UseMaterial(const std::string &pRest);
    /// Every library the rest names; false when it names none or one cannot be loaded.
    bool LoadMaterialLibraries(const std::string &pRest);
    /// The material of the name from the libraries; false, both null, when none holds it.
    bool ReadMaterial(const std::string &pName, MaterialEntry &outEntry);
    /// A "surf" statement up to its "end"; its node joins the root node.
    void ReadSurface(ObjLineCursor &pLines);
    bool BuildNurbs(const ObjSurfaceRecord &pSurface, KPqxNode *pNode);
    bool BuildMesh(ObjGroupRecord &pGroup, KPqxNode *pNode);
    bool BuildScene();
    /// The name through the unique renamer.
    KString UniqueName(const std::string &pName);
    /// Appends "Unable to read line <n>: <keyword>\n" and sets code 0.
    void FailLine(const ObjLineCursor &pLines);

    KPqxFileHandle *mFile;
    KString mFileName;
    KPqxScene *mScene = nullptr;
    bool mReferenceNode = true;
    KPqxUniqueNameRenamer mRenamer;
    bool mMaterialsOn = false;
    bool mTexturesRead = false;

    std::map<std::string, ObjGroupRecord, ObjCaseBlindLess> mGroups;
    std::map<std::string, MaterialEntry, ObjCaseBlindLess> mMaterials;
    std::vector<ObjMaterialLibrary> mLibraries;
    std::vector<KPqxVector4> mVertices;
    std::vector<KPqxVector2> mTextureCoordinates;
    std::vector<KPqxVector4> mNormals;
    std::vector<KPqxVector4> mParameterVertices;

    // The state the statements change.
    std::string mGroupName;
    ObjGroupRecord *mGroup = nullptr;
    MaterialEntry mCurrent;
    int mSmoothingGroup = 0;
    int mCurveType = 0;
    bool mRational = false;
    int mDegreeU = 0;
    int mDegreeV = 0;
};

} // namespace pqxsdk_2012_0
