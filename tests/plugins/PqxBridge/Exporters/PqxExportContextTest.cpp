// The export context: exporters by node, their order of ending, the temporary files and
// folder, and the default material.
#include "PqxExportFixture.h"

#include "geometry/KPqxMaterials.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <vector>

namespace kalvex::test {

namespace {

/// Records its node's identifier when it ends.
class EndingPqxExporter : public NodeExporter
{
public:
    // Records only while a test has set s_pEnded, so exporters that end at other times leave no
    // trace.
    ~EndingPqxExporter() override
    {
        if (s_pEnded)
            s_pEnded->push_back(m_iNode);
    }
    // Points to a vector local to the test and must be null again before that vector goes.
    static inline std::vector<int> *s_pEnded = nullptr;
    int m_iNode = 0;
};

// A second kind that shares only the base with EndingPqxExporter, used to ask for a node that
// already has an exporter.
class OtherPqxExporter : public NodeExporter
{
};

// The caller owns the context, and resetting the pointer or leaving its block is what starts the
// clean-up the tests look at.
std::unique_ptr<PqxExportOptions> NewPqxContext()
{
    return std::unique_ptr<PqxExportOptions>(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
}

} // namespace

using PqxExportContext = PqxExportFixture;

TEST_F(PqxExportContext, KeepsOneExporterPerNodeOfTheFirstKindAskedAndEndsThemInIdentifierOrder)
{
    std::vector<std::unique_ptr<Node>> aNodes;
    for (int i = 0; i < 3; ++i)
        aNodes.push_back(std::make_unique<Node>());
    // The order checked at the end means something only if the identifiers rise with the index.
    ASSERT_LT(aNodes[0]->ID(), aNodes[1]->ID());
    ASSERT_LT(aNodes[1]->ID(), aNodes[2]->ID());
    std::vector<int> aEnded;
    EndingPqxExporter::s_pEnded = &aEnded;
    {
        auto pContext = NewPqxContext();
        // The order 2, 0, 1 is neither the identifier order nor its reverse, so ending the
        // exporters in the order they were made, or backwards, would fail the test.
        for (int iIndex : {2, 0, 1})
        {
            EndingPqxExporter *pExporter = pContext->ExporterFor<EndingPqxExporter>(aNodes[size_t(iIndex)].get());
            ASSERT_NE(pExporter, nullptr);
            pExporter->m_iNode = aNodes[size_t(iIndex)]->ID();
        }
        EndingPqxExporter *pFirst = pContext->ExporterFor<EndingPqxExporter>(aNodes[0].get());
        EXPECT_EQ(pContext->ExporterFor<EndingPqxExporter>(aNodes[0].get()), pFirst);
        // Asking for another kind gives null and neither replaces nor ends the exporter already
        // kept; the next line gets the first one again.
        EXPECT_EQ(pContext->ExporterFor<OtherPqxExporter>(aNodes[0].get()), nullptr);
        EXPECT_EQ(pContext->ExporterFor<EndingPqxExporter>(aNodes[0].get()), pFirst);
        // Nothing has ended so far; the context goes at the end of this block and takes its
        // exporters with it.
        EXPECT_TRUE(aEnded.empty());
    }
    EndingPqxExporter::s_pEnded = nullptr;
    EXPECT_EQ(aEnded, (std::vector<int>{aNodes[0]->ID(), aNodes[1]->ID(), aNodes[2]->ID()}));
}

TEST_F(PqxExportContext, EndingRemovesTheListedFilesThenTheFolderOnlyWhenNothingElseIsInIt)
{
    struct FolderRow
    {
        const char *m_pCase;
        bool m_bUnlisted;
        bool m_bUnremovable;
        bool m_bFolderStays;
    };
    const FolderRow aRows[] = {
        {"only listed files", false, false, false},
        {"an unlisted file keeps the folder", true, false, true},
        {"a listed entry that cannot be removed stays, silently", false, true, true},
    };
    for (const FolderRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        m_cLog.Clear();
        auto pContext = NewPqxContext();
        EXPECT_FALSE(QDir(pContext->TemporaryFolder(false)).exists()); // made only when asked
        // The process identifier and the context's own identifier in the name keep contexts apart,
        // both within one process and between processes running at once.
        const QString sFolder = pContext->TemporaryFolder(true);
        EXPECT_EQ(sFolder, QStringLiteral("%1/PQX_Export.%2.%3")
                               .arg(m_cTemp.path())
                               .arg(QCoreApplication::applicationPid())
                               .arg(pContext->ID()));
        ASSERT_TRUE(QDir(sFolder).exists());
        const QString sListed = sFolder + QStringLiteral("/texture.png");
        // The unnamed QFile closes at the end of the statement, which leaves an empty file with no
        // open handle to hinder its removal.
        QFile(sListed).open(QIODevice::WriteOnly);
        pContext->m_aTemporaryFiles << sListed;
        // Not added to m_aTemporaryFiles in any row, so the context must leave it alone, and with
        // it the folder.
        const QString sOther = sFolder + QStringLiteral("/other.png");
        if (cRow.m_bUnlisted)
            QFile(sOther).open(QIODevice::WriteOnly);
        // A folder that holds a file cannot be removed as a file.
        const QString sStuck = sFolder + QStringLiteral("/stuck");
        if (cRow.m_bUnremovable)
        {
            QDir().mkpath(sStuck);
            QFile(sStuck + QStringLiteral("/inner")).open(QIODevice::WriteOnly);
            pContext->m_aTemporaryFiles << sStuck;
        }
        // Ends the context and so runs the clean-up. The paths were copied into strings before, so
        // they can still be checked.
        pContext.reset();
        EXPECT_FALSE(QFile::exists(sListed));
        // In the third row texture.png is gone, yet the folder stays because "stuck" is still in
        // it.
        EXPECT_EQ(QDir(sFolder).exists(), cRow.m_bFolderStays);
        EXPECT_EQ(QFile::exists(sOther), cRow.m_bUnlisted);
        EXPECT_EQ(QDir(sStuck).exists(), cRow.m_bUnremovable);
        EXPECT_TRUE(m_cLog.Text().isEmpty());
        // Removes what the second and third rows leave behind on purpose.
        QDir(sFolder).removeRecursively();
    }
    // Two contexts, two folders.
    auto pFirst = NewPqxContext();
    // Both contexts are alive at the same time, so their folders must differ.
    auto pSecond = NewPqxContext();
    EXPECT_NE(pFirst->TemporaryFolder(true), pSecond->TemporaryFolder(true));
}

TEST_F(PqxExportContext, DefaultMaterialIsOneGreyPhongPerContextInItsScene)
{
    pqxsdk_2012_0::KPqxSdkManager *pManager = Manager();
    // The second round has a new context and a new scene, so a material shared between contexts
    // would fail the check of its scene.
    for (int iContext = 0; iContext < 2; ++iContext)
    {
        pqxsdk_2012_0::KPqxScene *pScene = pqxsdk_2012_0::KPqxScene::Create(pManager, "");
        auto pContext = NewPqxContext();
        // The scene must be set before DefaultMaterial is called, as the material is expected to
        // belong to it.
        pContext->m_pScene = pScene;
        pqxsdk_2012_0::KPqxSurfacePhong *pMaterial = pContext->DefaultMaterial();
        ASSERT_NE(pMaterial, nullptr);
        EXPECT_EQ(pContext->DefaultMaterial(), pMaterial);
        EXPECT_STREQ(pMaterial->GetName(), "DefaultGreyMaterial");
        EXPECT_EQ(pMaterial->GetScene(), pScene);
        const pqxsdk_2012_0::pqxDouble3 aGrey = pMaterial->GetDiffuseColor().Get();
        // An exact comparison of doubles works here because 0.4 is the same literal on both sides,
        // with no arithmetic expected in between.
        EXPECT_EQ(aGrey, (pqxsdk_2012_0::pqxDouble3{{0.4, 0.4, 0.4}}));
        EXPECT_EQ(pMaterial->GetReflectionFactor().Get(), 0.0);
        // The context ends before the scene it points to is destroyed.
        pContext.reset();
        pScene->Destroy(true, false);
    }
}

} // namespace kalvex::test
