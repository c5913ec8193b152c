#pragma once
// Reading small COLLADA documents whole, so that the node and transform readers are seen on
// the nodes of a visual scene, and the helpers to find what they made.
#include "collada/KPqxReaderCollada.h"

#include "core/documents/KPqxCollections.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxFormatFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace pqxsdk_2012_0::test {

/// The reader with its look-at reading open to the tests.
class NodeReadingColladaReader : public KPqxReaderCollada
{
public:
    using KPqxReaderCollada::KPqxReaderCollada;
    using KPqxReaderCollada::ReadLookAt;
};

class DaeNodeReadingFixture : public PqxFormatFixture
{
protected:
    DaeNodeReadingFixture()
        : mFolder(std::filesystem::path(PQX_FORMATS_SCRATCH) /
                  ("nodes_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
        , mReader(KPqxNew<NodeReadingColladaReader>(*mManager, 4))
    {
        std::filesystem::create_directories(mFolder);
    }
    ~DaeNodeReadingFixture() override
    {
        std::error_code lError;
        std::filesystem::remove_all(mFolder, lError);
    }

    /// A document of the libraries and a visual scene "s" holding the nodes, read into a new
    /// scene (the fixture's scene for the first read, unless it holds nodes: a written scene read
    /// back must not meet its own nodes); the messages of earlier reads go.
    bool ReadNodes(const std::string &pNodes, const std::string &pLibraries = "")
    {
        return ReadText("<COLLADA xmlns=\"http://www.collada.org/2005/11/COLLADASchema\" version=\"1.4.1\">" +
                        pLibraries + "<library_visual_scenes><visual_scene id=\"s\">" + pNodes +
                        "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#s\"/></scene>"
                        "</COLLADA>");
    }
    bool ReadText(const std::string &pText)
    {
        const std::filesystem::path lPath = mFolder / ("doc" + std::to_string(mReads) + ".dae");
        std::ofstream(lPath, std::ios::binary) << pText;
        if (mReads++ > 0 || mScene->GetRootNode()->GetChildCount() > 0) {
            mScene = KPqxScene::Create(mManager, "scene");
            mReader.reset(KPqxNew<NodeReadingColladaReader>(*mManager, 4));
        }
        mNotification->InitAccumulator();
        return mReader->FileOpen(lPath.c_str()) && mReader->Read(mScene);
    }
    bool ReadFixtureFile(const std::string &pName)
    {
        std::ifstream lFile(std::filesystem::path(PQX_COLLADA_DATA) / pName, std::ios::binary);
        return ReadText(std::string(std::istreambuf_iterator<char>(lFile), {}));
    }
    std::vector<std::string> Messages() const { return DetailsOf(KPqxUserNotification::eReadingOrWritingFile); }
    bool HasMessage(const std::string &pMessage) const
    {
        for (const std::string &lMessage : Messages())
            if (lMessage == pMessage)
                return true;
        return false;
    }
    KPqxNode *Root() const { return mScene->GetRootNode(); }
    /// The scene's display layers, only those of the name when one is given.
    std::vector<KPqxDisplayLayer *> DisplayLayers(const char *pName = nullptr) const
    {
        std::vector<KPqxDisplayLayer *> lLayers;
        for (int i = 0; i < mScene->GetMemberCount(); ++i)
            if (KPqxDisplayLayer *lLayer = KPqxCast<KPqxDisplayLayer>(mScene->GetMember(i)))
                if (!pName || lLayer->GetNameString() == pName)
                    lLayers.push_back(lLayer);
        return lLayers;
    }
    /// The top-level node whose element had the id (nodes take the names of what they instance).
    KPqxNode *FindByColladaId(const char *pId) const
    {
        for (int i = 0; i < Root()->GetChildCount(); ++i) {
            KPqxProperty lId = Root()->GetChild(i)->FindProperty("COLLADA_ID");
            if (lId.IsValid() && lId.Get<KString>(ePqxString) == pId)
                return Root()->GetChild(i);
        }
        return nullptr;
    }
    /// The first node of the name anywhere below the root.
    KPqxNode *Find(const char *pName) const { return Root()->FindChild(pName, true); }

    std::filesystem::path mFolder;
    Owned<NodeReadingColladaReader> mReader;
    int mReads = 0;
};

} // namespace pqxsdk_2012_0::test
