#pragma once
// Take blocks written with the container and the curve library's own channel writer (so that
// keys, layers and time-warp ids are stored as the readers meet them), read by the version-6 and
// version-5 readers into a scene with named nodes.
#include "ReaderFixture.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveNode.h"
#include "animation/KFCurveTimeWarpSet.h"
#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxFileHeaderInfo.h"
#include "readers/KPqxTakeInfo.h"
#include "scene/KPqxNode.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0::test {

inline KTime Sec(double pSeconds)
{
    KTime lTime;
    lTime.SetSeconds(pSeconds);
    return lTime;
}

/// A curve with the default value and keys at (seconds, value).
inline KFCurve *Keys(std::initializer_list<std::pair<double, float>> pKeys, float pDefault = 0.0f)
{
    KFCurve *lCurve = KFCurve::Create();
    lCurve->SetDefaultValue(pDefault);
    for (const auto &[lSeconds, lValue] : pKeys)
        lCurve->AppendKeyFast(Sec(lSeconds), lValue);
    return lCurve;
}

/// A node without type holding the curve (none for null).
inline KFCurveNode *Leaf(const char *pName, KFCurve *pCurve)
{
    KFCurveNode *lNode = KFCurveNodeCreate(pName, static_cast<KFCurveNodeType *>(nullptr));
    if (pCurve)
        lNode->SetCurve(pCurve);
    return lNode;
}

/// A node without type with "X", "Y" and "Z" children holding the curves.
inline KFCurveNode *Xyz(const char *pName, KFCurve *pX, KFCurve *pY, KFCurve *pZ)
{
    KFCurveNode *lNode = Leaf(pName, nullptr);
    lNode->AddChild(Leaf("X", pX));
    lNode->AddChild(Leaf("Y", pY));
    lNode->AddChild(Leaf("Z", pZ));
    return lNode;
}

/// Writes the node as a "Channel" field, keys one field each as files before version 7 hold
/// them.
inline void WriteNode(KPqxFile &pFile, KFCurveNode *pNode)
{
    pNode->WriteToFile(&pFile, false, false, false, "Channel", false, 4005);
}

/// Writes the node as a "Channel" field and destroys it.
inline void WriteChannel(KPqxFile &pFile, KFCurveNode *pNode)
{
    WriteNode(pFile, pNode);
    KFCurveNodeDestroy(pNode);
}

/// A field: its values, then its block when one is given.
inline void Field(KPqxFile &pFile, const char *pName, const std::function<void()> &pValues,
                  const std::function<void()> &pBlock = {})
{
    pFile.FieldWriteBegin(pName);
    if (pValues)
        pValues();
    if (pBlock) {
        pFile.FieldWriteBlockBegin();
        pBlock();
        pFile.FieldWriteBlockEnd();
    }
    pFile.FieldWriteEnd();
}

class TakeFixture : public ReaderFixture
{
protected:
    TakeFixture()
        : mScene(KPqxScene::Create(mManager, "scene"))
    {
    }

    /// A binary file of the version whose main section the callable writes.
    std::string WriteFile(const std::string &pName, int pVersion, const std::function<void(KPqxFile &)> &pWrite)
    {
        const std::string lPath = mFolder.File(pName);
        KPqxFile lFile(true);
        KPqxFileHeaderInfo lHeader;
        lHeader.mFileVersion = pVersion;
        EXPECT_TRUE(lFile.ProjectCreate(lPath.c_str(), nullptr, true, false, &lHeader)) << lFile.GetLastErrorString();
        pWrite(lFile);
        EXPECT_EQ(lFile.GetLastErrorID(), -1) << lFile.GetLastErrorString();
        EXPECT_TRUE(lFile.ProjectClose());
        return lPath;
    }

    /// A reader of the class on the file, its main section open: the take block is the root.
    template <typename Reader>
    Owned<Reader> Open(const std::string &pPath)
    {
        Owned<Reader> lReader = Make<Reader>();
        EXPECT_TRUE(lReader->FileOpen(pPath.c_str())) << lReader->GetLastErrorString();
        EXPECT_TRUE(lReader->mFile->ProjectOpenMainSection()) << lReader->mFile->GetLastErrorString() << " section " << lReader->mFile->GetCurrentSection();
        return lReader;
    }

    /// A node under the root, entered in the reader's name map under the full name.
    template <typename Reader>
    KPqxNode *AddNode(Reader &pReader, const char *pName, const std::string &pFullName)
    {
        KPqxNode *lNode = KPqxNode::Create(mManager, pName);
        mScene->GetRootNode()->AddChild(lNode);
        pReader.mObjectNameMap.Insert(pFullName.c_str(), lNode);
        return lNode;
    }

    static KPqxTakeInfo Info(const char *pName)
    {
        KPqxTakeInfo lInfo;
        lInfo.name = pName;
        lInfo.importName = pName;
        return lInfo;
    }

    KPqxAnimStack *Stack(const char *pName, int pIndex = 0) const
    {
        return mScene->RootProperty.FindSrcObject<KPqxAnimStack>(pName, pIndex);
    }
    static int LayerCount(const KPqxAnimStack *pStack) { return pStack->RootProperty.GetSrcObjectCount<KPqxAnimLayer>(); }
    static KPqxAnimLayer *Layer(const KPqxAnimStack *pStack, int pIndex)
    {
        return pStack->RootProperty.GetSrcObject<KPqxAnimLayer>(pIndex);
    }

    /// The curve of channel c of the property's curve node in the layer; null when none.
    static KPqxAnimCurve *Curve(KPqxObject *pObject, const char *pProperty, KPqxAnimLayer *pLayer, int pChannel)
    {
        KPqxAnimCurveNode *lNode = pObject->FindProperty(pProperty).GetCurveNode(pLayer, false);
        return lNode ? lNode->GetCurve(pChannel) : nullptr;
    }

    KPqxScene *mScene;
};

} // namespace pqxsdk_2012_0::test
