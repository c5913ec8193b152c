#pragma once
// What the export tests share: the recording services, a preferences node whose data and
// temporary folders are the test's own with the export settings registered on it, and the
// process's SDK manager with a scripted writer registered beside the built-in ones; and an SDK
// scene with an export context over it for the node exporters.
#include "PqxBridge/Exporters/NodeExporter.h"
#include "PqxBridge/Exporters/PqxExportOptions.h"
#include "PqxBridge/Exporters/PqxExportPreferences.h"
#include "PqxBridge/Exporters/PqxExporter.h"
#include "PqxBridge/Exporters/PqxSdkManager.h"
#include "PqxBridge/Exporters/TransformExporter.h"

#include "Error.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Transformation.h"
#include "TreeNode.h"
#include "support/LogCapture.h"
#include "support/ServiceFixture.h"
#include "support/TemporaryFolder.h"

#include "plugins/PqxBridge/pqxfilesdk/components/fileio/ScriptedFormats.h"

#include "core/documents/KPqxScene.h"
#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxIOPluginRegistry.h"
#include "scene/KPqxNode.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test {

/// What the scene assembly saw, and what it does: a throw, a failing node exporter, or the
/// scripted writer in place of the built-in choice.
class RecordingPqxExporter : public PqxExporter
{
public:
    void ExportScene(PqxExportOptions &cContext) override
    {
        m_aSeenMeshes.clear();
        for (uint32_t i = 0; i < m_aMeshes.ItemCount(); ++i)
            m_aSeenMeshes.push_back(m_aMeshes[i]);
        m_pSeenScene = cContext.m_pScene;
        m_sSeenPath = cContext.m_sExportPath;
        m_iSeenObjects = cContext.m_pScene ? cContext.m_pScene->GetPqxSdkManager()->GetObjectCount() : -1;
        if (m_pFailingNode)
            cContext.ExporterFor<NodeExporter>(m_pFailingNode)->Export(m_pFailingNode, &cContext);
        if (m_bThrow)
        {
            cContext.TemporaryFolder(true);
            throw new Error(QStringLiteral("assembly failed"), Error::ecGeneral, "test", __FILE__, __LINE__);
        }
    }
    int ExportWriter(const pqxsdk_2012_0::KPqxIOPluginRegistry &cRegistry) override
    {
        return m_iWriter >= 0 ? m_iWriter : PqxExporter::ExportWriter(cRegistry);
    }

    std::vector<const Mesh *> m_aSeenMeshes;
    pqxsdk_2012_0::KPqxScene *m_pSeenScene = nullptr;
    QString m_sSeenPath;
    int m_iSeenObjects = 0;
    Node *m_pFailingNode = nullptr;
    bool m_bThrow = false;
    int m_iWriter = -1;
};

class PqxExportFixture : public ::testing::Test
{
protected:
    /// bPluginsFolder: the data folder holds a "Plugins" folder before the settings register.
    void MakePreferences(bool bPluginsFolder = false)
    {
        m_pPreferences.reset();
        m_pPreferences = std::make_unique<Preferences>();
        if (bPluginsFolder)
            QDir(m_cData.path()).mkpath(QStringLiteral("Plugins"));
        m_pPreferences->datapath.SetValue(m_cData.path(), Attribute::tfSilent);
        m_pPreferences->temppath.SetValue(m_cTemp.path(), Attribute::tfSilent);
        PqxExportPreferences::Register();
        m_cLog.Clear(); // what making the preferences logged
    }

    void SetUp() override { MakePreferences(); }

    /// The process's manager, with the scripted writer registered once; its id in m_iScripted.
    pqxsdk_2012_0::KPqxSdkManager *Manager()
    {
        pqxsdk_2012_0::KPqxSdkManager *pManager = PqxSdkManager();
        static int s_iScripted = -1;
        if (s_iScripted < 0 && pManager)
        {
            int iCount = 0;
            pManager->GetIOPluginRegistry()->AddWriters(&pqxsdk_2012_0::test::ScriptedFormats::CreateWriter,
                                                       &pqxsdk_2012_0::test::ScriptedFormats::WriterInfo, s_iScripted,
                                                       iCount);
        }
        m_iScripted = s_iScripted;
        pqxsdk_2012_0::test::ScriptedFormats::sWriter = &m_cScript;
        return pManager;
    }

    /// The names in the temporary folder that an export's own temporary folder would have.
    QStringList ExportFolders() const
    {
        return QDir(m_cTemp.path()).entryList({QStringLiteral("PQX_Export.*")}, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    /// The log as the capture holds the lines given.
    static QString PqxLogLines(const QStringList &aLines) { return aLines.join(QString()); }

    ServiceFixture m_cServices;
    LogCapture m_cLog;
    QTemporaryDir m_cData;
    TemporaryFolder m_cTemp;
    std::unique_ptr<Preferences> m_pPreferences;
    pqxsdk_2012_0::test::WriterScript m_cScript;
    int m_iScripted = -1;
};

/// An SDK scene and an export context over it, both ended with the fixture.
class PqxNodeExportFixture : public PqxExportFixture
{
protected:
    void SetUp() override
    {
        PqxExportFixture::SetUp();
        m_pScene = pqxsdk_2012_0::KPqxScene::Create(Manager(), "");
        m_pContext.reset(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
        m_pContext->m_pScene = m_pScene;
    }
    void TearDown() override
    {
        m_pContext.reset();
        m_pScene->Destroy(true, false);
    }

    pqxsdk_2012_0::KPqxNode *ExportTransformation(Transformation *pTransformation)
    {
        return dynamic_cast<pqxsdk_2012_0::KPqxNode *>(
            m_pContext->TransformExporterFor(pTransformation)->Export(pTransformation, m_pContext.get()));
    }

    pqxsdk_2012_0::KPqxScene *m_pScene = nullptr;
    std::unique_ptr<PqxExportOptions> m_pContext;
    TreeNode m_cApplicationScene;
};

} // namespace kalvex::test
