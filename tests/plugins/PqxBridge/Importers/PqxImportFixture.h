#pragma once
// What the import tests share: the recording services with the log captured, an SDK manager
// of the test's own with one scene, and an import state over that scene.
#include "PqxBridge/Importers/PqxImportData.h"

#include "support/LogCapture.h"
#include "support/ServiceFixture.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "scene/KPqxNode.h"

#include <gtest/gtest.h>

namespace kalvex::test {

class PqxImportFixture : public ::testing::Test
{
protected:
    PqxImportFixture()
        : m_pManager(pqxsdk_2012_0::KPqxSdkManager::Create())
        , m_pPqxScene(pqxsdk_2012_0::KPqxScene::Create(m_pManager, "scene"))
    {
        m_cData.m_pPqxScene = m_pPqxScene;
        m_cLog.Clear();
    }
    ~PqxImportFixture() override { m_pManager->Destroy(); }

    /// A node of the scene below the parent, or below the root.
    pqxsdk_2012_0::KPqxNode *AddPqxNode(const char *pName, pqxsdk_2012_0::KPqxNode *pParent = nullptr)
    {
        pqxsdk_2012_0::KPqxNode *pNode = pqxsdk_2012_0::KPqxNode::Create(m_pPqxScene, pName);
        (pParent ? pParent : m_pPqxScene->GetRootNode())->AddChild(pNode);
        return pNode;
    }

    ServiceFixture m_cServices;
    LogCapture m_cLog;
    pqxsdk_2012_0::KPqxSdkManager *m_pManager;
    pqxsdk_2012_0::KPqxScene *m_pPqxScene;
    PqxImportData m_cData;
};

} // namespace kalvex::test
