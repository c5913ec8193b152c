#include "writers/KPqxWriter.h"

#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

#include <cstring>

namespace pqxsdk_2012_0 {

const char *const KPqxWriter::cErrorTexts[eErrorCount] = {"File is corrupted",
                                                          "File not opened",
                                                          "File not created",
                                                          "Out of disk space",
                                                          "Out of memory resources for embedding textures",
                                                          "Invalid Document Handle",
                                                          "Unsupported Document Type",
                                                          "Unidentified error"};

KPqxWriter::KPqxWriter(KPqxSdkManager &pManager, int pId)
    : mManager(pManager), mWriterId(pId), mError(cErrorTexts, eErrorCount)
{
}

KPqxWriter::~KPqxWriter() = default;

KPqxNode *KPqxWriter::FindRootNode(KPqxScene &pScene)
{
    KPqxNode *lNode = pScene.GetRootNode();
    while (lNode && lNode->GetChildCount() == 1) {
        lNode = lNode->GetChild(0);
        if (lNode && lNode->GetSelected())
            return lNode;
    }
    return nullptr;
}

bool KPqxWriter::CheckSpaceInNodeNameRecursive(KPqxNode *pNode, KString &ioNodeNames)
{
    if (!pNode)
        return true;
    bool lClean = true;
    const char *lName = pNode->GetName();
    if (lName && std::strpbrk(lName, " \t\n")) {
        ioNodeNames += "\n    ";
        ioNodeNames += lName;
        lClean = false;
    }
    for (int i = 0; i < pNode->GetChildCount(); ++i)
        lClean = CheckSpaceInNodeNameRecursive(pNode->GetChild(i), ioNodeNames) && lClean;
    return lClean;
}

KPqxIOSettings *KPqxWriter::GetIOSettings()
{
    return mIOSettings;
}

void KPqxWriter::SetIOSettings(KPqxIOSettings *pSettings)
{
    mIOSettings = pSettings;
}

void KPqxWriter::SetProgress(KPqxProgress *) {}

bool KPqxWriter::SetFileVersion(const char *pVersion)
{
    mFileVersion = pVersion ? pVersion : "";
    return true;
}

} // namespace pqxsdk_2012_0
