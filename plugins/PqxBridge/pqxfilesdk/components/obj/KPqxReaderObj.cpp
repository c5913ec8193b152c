// The OBJ reader's driver and statements: opening, the statement table, vertex data, faces
// into their groups and smoothing groups, curve-type state and the free-form blocks it skips.
#include "obj/KPqxReaderObj.h"

#include "core/documents/KPqxScene.h"
#include "fileio/KPqxIOSettings.h"
#include "geometryconversion/KPqxTextureLayerConverter.h"
#include "obj/ObjLines.h"
#include "system/KPqxFileHandle.h"
#include "system/KPqxNameHandler.h"

#include <algorithm>

namespace pqxsdk_2012_0 {

namespace {

const char *const cObjReferenceNodeOption = "Import|AdvOptGrp|FileFormat|Obj|ReferenceNode";
const char *const cObjUtf16Text = "Unable to read file: UTF-16 text\n";

} // namespace

bool ObjCaseBlindLess::operator()(const std::string &pLeft, const std::string &pRight) const
{
    // ASCII only, whatever the process locale.
    const auto Lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    // Makes names that differ only in ASCII case equal as keys, such as "Brick" and "brick". The
    // casts to unsigned char sort bytes from 128 up after the ASCII ones, whether or not char is
    // signed.
    return std::lexicographical_compare(pLeft.begin(), pLeft.end(), pRight.begin(), pRight.end(),
                                        [&](char a, char b) { return Lower((unsigned char)a) < Lower((unsigned char)b); });
}

KPqxReaderObj::KPqxReaderObj(KPqxSdkManager &pManager, int pId)
    : KPqxReader(pManager, pId)
    , mFile(new KPqxFileHandle())
{
}

KPqxReaderObj::~KPqxReaderObj()
{
    FileClose();
    delete mFile;
}

bool KPqxReaderObj::FileOpen(const char *pFileName)
{
    if (mFile->IsOpen())
        FileClose();
    if (!pFileName || !mFile->Open(pFileName, "rb")) {
        mError.SetLastErrorID(eFileNotOpened);
        return false;
    }
    mFileName = pFileName;
    return true;
}

bool KPqxReaderObj::FileClose()
{
    const bool lClosed = mFile->Close();
    // The name is dropped even when closing failed; the result still reports the failure.
    mFileName.Clear();
    return lClosed;
}

bool KPqxReaderObj::IsFileOpen()
{
    return mFile->IsOpen();
}

bool KPqxReaderObj::GetReadOptions(bool)
{
    // Needs no open file: Read looks up the reference node option itself.
    return true;
}

void KPqxReaderObj::FailLine(const ObjLineCursor &pLines)
{
    // The keyword is cut to cObjKeywordLength, so a line of binary data cannot flood the message.
    // The same text goes to the collected messages and to the last error.
    const KString lText = KString("Unable to read line ") + KString(std::to_string(pLines.GetLineNumber()).c_str()) +
                          ": " + KString(pLines.GetKeyword().substr(0, cObjKeywordLength).c_str()) + "\n";
    mMessageText += lText;
    mError.SetLastErrorWithText(eFileCorrupted, lText.BufferConst());
}

bool KPqxReaderObj::Read(KPqxDocument *pDocument)
{
    // Has to pass before the cast below, which does not check the document's type.
    if (!AcceptsSceneDocument(pDocument))
        return false;
    mScene = static_cast<KPqxScene *>(pDocument);
    // Without I/O settings the option counts as on, the same as its default.
    mReferenceNode = !mIOSettings || mIOSettings->GetBoolProp(cObjReferenceNodeOption, true);

    std::string lText;
    if (mFile->IsOpen()) {
        // Room for the whole file at once, so that the text is never copied while it grows.
        if (mFile->Seek(2, 0) && mFile->Tell() > 0)
            lText.reserve(size_t(mFile->Tell()));
        // Measuring the size left the position at the end of the file, so reading has to start
        // over from the front.
        mFile->Seek(0, 0);
        char lBlock[65536];
        for (size_t lRead; (lRead = mFile->Read(lBlock, sizeof lBlock)) > 0;)
            lText.append(lBlock, lRead);
    }
    // UTF-16 is recognised by its byte order mark, in either byte order. It is refused before any
    // statement is read.
    if (lText.size() >= 2 && (((unsigned char)lText[0] == 0xFF && (unsigned char)lText[1] == 0xFE) ||
                              ((unsigned char)lText[0] == 0xFE && (unsigned char)lText[1] == 0xFF))) {
        mMessageText += cObjUtf16Text;
        mError.SetLastErrorWithText(eFileCorrupted, cObjUtf16Text);
        return false;
    }

    mGroupName = "default";
    // A pointer kept from an earlier read could lead into a group record that is gone by now; null
    // makes the next face look its group up.
    mGroup = nullptr;
    mCurrent = MaterialEntry();
    mSmoothingGroup = 0;
    mCurveType = 0;
    mRational = false;
    mDegreeU = mDegreeV = 0;
    bool lRead;
    {
        // The cursor works on the text's own buffer, so its scope ends before the text is
        // released.
        ObjLineCursor lLines(lText.data(), lText.size(), true);
        lRead = ReadStatements(lLines);
    }
    mLibraries.clear();
    // Swapping with an empty string gives the memory back before the scene is built, where clear()
    // could keep it.
    std::string().swap(lText);
    if (!lRead) {
        mGroups.clear();
        return false;
    }
    // Runs only after all statements have been read, so the faces of a group that comes up several
    // times are already together.
    if (!BuildScene())
        return false;
    // Works on the layer elements of the finished scene, so it has to follow BuildScene.
    KPqxTextureLayerConverter lConverter(mManager);
    lConverter.ConvertFromLayerElements(mScene);
    return true;
}

bool KPqxReaderObj::ReadStatements(ObjLineCursor &pLines)
{
    bool lHasLine = pLines.Next();
    // Only a bad vertex line or a surface without a curve type ends the read with an error. Other
    // trouble is noted in the messages or passed over, and the loop goes on.
    while (lHasLine) {
        const std::string &lKey = pLines.GetKeyword();
        const std::string &lRest = pLines.GetRest();
        if (lKey[0] == '#') {
        } else if (lKey == "f") {
            ReadFace(lRest);
        } else if (lKey == "v" || lKey == "vt" || lKey == "vn" || lKey == "vp") {
            if (!ReadVertexLine(lKey, lRest)) {
                FailLine(pLines);
                return false;
            }
        } else if (lKey == "mtllib") {
            mMaterialsOn = true;
            // A library that fails to load does not stop the geometry; a later mtllib statement
            // switches materials on again.
            if (!LoadMaterialLibraries(lRest)) {
                mMessageText += "Unable to load material library\n";
                mMaterialsOn = false;
            }
        } else if (lKey == "usemtl") {
            UseMaterial(lRest);
        } else if (lKey == "g") {
            mGroupName = lRest;
            // Only the first blank is replaced: "arm left" becomes "arm_left".
            const size_t lBlank = mGroupName.find_first_of(" \t");
            if (lBlank != std::string::npos)
                mGroupName[lBlank] = '_';
            if (mGroupName.empty())
                mGroupName = "default";
            // Makes the next face look its record up by the new name. A name used before leads
            // back to its old record, so split groups come together again.
            mGroup = nullptr;
        } else if (lKey == "s") {
            ReadSmoothingGroup(lRest);
        } else if (lKey == "mg" || lKey == "o" || lKey == "bmat" || lKey == "step") {
        } else if (lKey == "cstype") {
            ReadCurveType(lRest);
        } else if (lKey == "deg") {
            // "deg 3 2" sets 3 for U and 2 for V; "deg 3" leaves V as it was.
            const char *p = lRest.c_str();
            int lValue = 0;
            if (ObjReadInt(p, lValue, &p)) {
                mDegreeU = lValue;
                if (ObjReadInt(p, lValue))
                    mDegreeV = lValue;
            }
        } else if (lKey == "curv" || lKey == "curv2") {
            // Skips the body of the curve up to its "end" line, which the Next() at the bottom of
            // the loop then leaves behind. Text that stops inside the block ends the read
            // normally.
            while ((lHasLine = pLines.Next()) && pLines.GetKeyword() != "end") {
            }
            if (!lHasLine)
                return true;
        } else if (lKey == "surf") {
            // 0 means that no cstype statement has named a known type yet, and a surface cannot be
            // read without one.
            if (mCurveType == 0) {
                FailLine(pLines);
                return false;
            }
            ReadSurface(pLines);
        } else {
            mMessageText += "Object not supported : ";
            mMessageText += pLines.GetKeyword().substr(0, cObjKeywordLength).c_str();
            mMessageText += "\n";
        }
        lHasLine = pLines.Next();
    }
    return true;
}

bool KPqxReaderObj::ReadVertexLine(const std::string &pKeyword, const std::string &pRest)
{
    // Values missing from the line keep their defaults. "v 1 2 3" becomes (1, 2, 3, 1), "vt 0.5"
    // becomes (0.5, 0) and "vp 0.5" becomes (0.5, 0, 1). Positions and normals need three numbers,
    // the other two kinds only one; with fewer the result is false and the whole read stops.
    double lValues[4] = {0.0, 0.0, 0.0, 0.0};
    if (pKeyword == "v") {
        lValues[3] = 1.0;
        if (ObjReadNumbers(pRest.c_str(), lValues, 4) < 3)
            return false;
        mVertices.emplace_back(lValues[0], lValues[1], lValues[2], lValues[3]);
    } else if (pKeyword == "vn") {
        if (ObjReadNumbers(pRest.c_str(), lValues, 3) < 3)
            return false;
        mNormals.emplace_back(lValues[0], lValues[1], lValues[2], 0.0);
    } else if (pKeyword == "vt") {
        if (ObjReadNumbers(pRest.c_str(), lValues, 2) < 1)
            return false;
        mTextureCoordinates.emplace_back(lValues[0], lValues[1]);
    } else {
        lValues[2] = 1.0;
        if (ObjReadNumbers(pRest.c_str(), lValues, 3) < 1)
            return false;
        mParameterVertices.emplace_back(lValues[0], lValues[1], lValues[2], 0.0);
    }
    return true;
}

void KPqxReaderObj::ReadFace(const std::string &pRest)
{
    // At most the corners the line can hold: count the words first.
    int lWords = 0;
    // Counting stops at the third word, which is enough to tell. A shorter line leaves no trace,
    // not even a group record.
    ObjForEachWord(pRest, [&](std::string_view) { return ++lWords < 3; });
    if (lWords < 3)
        return;
    // The record is made at the first face and not at the g statement, so a group named without
    // faces gets none here.
    if (!mGroup)
        mGroup = &mGroups.try_emplace(mGroupName).first->second;
    ObjGroupRecord &lGroup = *mGroup;
    // Marks where this face's corners start, both for mFirst and for taking them back if the face
    // is dropped. The size check below keeps it within 32 bits.
    const size_t lStart = lGroup.mVertexIndices.size();
    ObjFaceRecord lFace;
    lFace.mFirst = int32_t(lStart);
    lFace.mSmoothingGroup = mSmoothingGroup;
    lFace.mMaterial = mCurrent.mMaterial;
    lFace.mTexture = mCurrent.mTexture;
    lFace.mTextured = mCurrent.mTexture != nullptr;
    bool lRefused = false;
    // A word that does not parse refuses the whole face, but a vertex index that does not resolve
    // only leaves out its corner. So four words with one such index give a triangle.
    ObjForEachWord(pRest, [&](std::string_view pToken) {
        ObjCorner lCorner;
        if (!ObjParseCorner(pToken, lCorner)) {
            lRefused = true;
            return false;
        }
        const int lVertex = lCorner.mVertexValid ? ObjResolveIndex(lCorner.mVertex, mVertices.size()) : -1;
        if (lVertex < 0)
            return true;
        const int lTexture =
            lCorner.mTextureValid ? ObjResolveIndex(lCorner.mTexture, mTextureCoordinates.size()) : -1;
        const int lNormal = lCorner.mNormalValid ? ObjResolveIndex(lCorner.mNormal, mNormals.size()) : -1;
        // One corner without a valid index clears the flag for the whole face. The -1 is still
        // stored, which keeps the three index arrays the same length.
        lFace.mHasTextureCoordinates &= lTexture >= 0;
        lFace.mHasNormals &= lNormal >= 0;
        lGroup.mVertexIndices.push_back(lVertex);
        lGroup.mTextureIndices.push_back(lTexture);
        lGroup.mNormalIndices.push_back(lNormal);
        return true;
    });
    lFace.mCornerCount = int32_t(lGroup.mVertexIndices.size() - lStart);
    // A refused corner drops the face; a face left without corners would be an empty polygon.
    if (lRefused || lFace.mCornerCount == 0 || lGroup.mVertexIndices.size() > size_t(INT32_MAX)) {
        // All three arrays are cut back together, or the corners of later faces would no longer
        // line up.
        lGroup.mVertexIndices.resize(lStart);
        lGroup.mTextureIndices.resize(lStart);
        lGroup.mNormalIndices.resize(lStart);
        return;
    }
    // Comparing with the first face is enough: if each face matches it, they all match one
    // another. This runs before the face is added, so a group's first face has nothing to differ
    // from.
    if (!lGroup.mFaces.empty() && lGroup.mFaces.front().mSmoothingGroup != lFace.mSmoothingGroup)
        lGroup.mMixedSmoothing = true;
    lGroup.mAllHaveNormals &= lFace.mHasNormals;
    lGroup.mAllHaveTextureCoordinates &= lFace.mHasTextureCoordinates;
    lGroup.mAllTextured &= lFace.mTextured;
    lGroup.mAnyTextured |= lFace.mTextured;
    lGroup.mFaces.push_back(lFace);
}

void KPqxReaderObj::ReadSmoothingGroup(const std::string &pRest)
{
    // "s 3" gives 3 and "s off" gives 0; any other text leaves the current smoothing group in
    // force.
    int lValue = 0;
    if (ObjReadInt(pRest.c_str(), lValue))
        mSmoothingGroup = lValue;
    else if (ObjFirstWord(pRest.c_str(), cObjKeywordLength) == "off")
        mSmoothingGroup = 0;
}

void KPqxReaderObj::ReadCurveType(const std::string &pRest)
{
    std::string lWords[2];
    int lCount = 0;
    // Stops after two words, the room in lWords. "rat bspline" takes its type from the second
    // word, "bspline" from the first.
    ObjForEachWord(pRest, [&](std::string_view pWord) {
        lWords[lCount++].assign(pWord.substr(0, cObjKeywordLength));
        return lCount < 2;
    });
    const std::string *lType = &lWords[0];
    if (lWords[0] == "rat") {
        mRational = true;
        lType = &lWords[1];
    }
    static const char *const cTypes[] = {"bmatrix", "bezier", "bspline", "cardinal", "taylor"};
    // The type is stored as its place in the list counted from 1, so bspline is 3. An unknown name
    // keeps the type set before.
    for (int i = 0; i < 5; ++i)
        if (*lType == cTypes[i])
            mCurveType = i + 1;
}

KString KPqxReaderObj::UniqueName(const std::string &pName)
{
    KPqxNameHandler lName(pName.c_str());
    // Changes the name inside the handler where needed, which is why the result is read from there
    // and not from pName.
    mRenamer.RenameObject(lName);
    return KString(lName.GetCurrentName());
}

} // namespace pqxsdk_2012_0
