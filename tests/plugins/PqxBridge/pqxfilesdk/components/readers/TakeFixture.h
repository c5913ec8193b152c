#pragma once
// Take blocks written with the container and the curve library's own channel writer (so that
// keys, layers and time-warp ids are stored as the readers meet them), read by the version-6 and
// version-5 readers into a scene with named nodes.
#include "ReaderFixture.h"

#include "support/pqx/PqxTakeWriter.h"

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
