// The translator's self-test harness: its menu entries, the current tester, which names and
// replayed commands run a case, what a menu entry records and tells, and a failed check: its
// one log line, the error that reaches the caller and every object of the case freed.
#include "PqxSelfTestFixture.h"

#include "PqxBridge/PqxUnitTest/PqxTester.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "app/MainWindowParts.h"
#include "foundation/MemoryAccount.h"
#include "objectmodel/KernelState.h"
#include "support/ClassRegistryScope.h"
#include "support/ScriptCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kalvex::test::pqxtester {

namespace {

const char *const s_pMaterialCheck =
    "pPqxM->GetLayer(0)->GetMaterials()->GetMappingMode() == KPqxLayerElement::eBY_POLYGON";

/// The entries of the menu "UnitTest", submenu "Pqx", from the index on.
std::vector<const CustomMenuItem *> PqxMenuEntries(uint32_t iFrom)
{
    std::vector<const CustomMenuItem *> aEntries;
    for (uint32_t i = iFrom; i < detail::s_aCustomMenuItems.ItemCount(); ++i)
        if (const CustomMenuItem &c = detail::s_aCustomMenuItems[i]; c.m_sSubMenuTitle == QLatin1String("Pqx"))
            aEntries.push_back(&c);
    return aEntries;
}

/// Runs the latest "Pqx" entry of that label the way the menu does.
void ChoosePqxMenuEntry(const QString &sLabel)
{
    const std::vector<const CustomMenuItem *> aEntries = PqxMenuEntries(0);
    for (auto it = aEntries.rbegin(); it != aEntries.rend(); ++it)
        if ((*it)->m_sText == sLabel)
        {
            (*it)->m_pCallback();
            return;
        }
    ADD_FAILURE() << "no menu entry " << sLabel.toStdString();
}

/// The status lines shown while it lives, each as "<type> <text>".
class PqxStatusCapture
{
public:
    PqxStatusCapture() : m_pBefore(detail::CurrentMainWindowParts().m_pSetStatus)
    {
        s_aPqxShown.clear();
        detail::CurrentMainWindowParts().m_pSetStatus = [](int iType, const QString &sText) {
            s_aPqxShown << QStringLiteral("%1 %2").arg(iType).arg(sText);
        };
    }
    ~PqxStatusCapture() { detail::CurrentMainWindowParts().m_pSetStatus = m_pBefore; }
    PqxStatusCapture(const PqxStatusCapture &) = delete;
    PqxStatusCapture &operator=(const PqxStatusCapture &) = delete;

    static inline QStringList s_aPqxShown;

private:
    void (*m_pBefore)(int, const QString &);
};

/// The log's lines of failed checks.
QStringList AssertLines(const QString &sLog)
{
    return sLog.split(QLatin1Char('\n')).filter(QStringLiteral("UnitTest assert failed"));
}

/// A command line passed on by the kernel, then the empty one, so that the next line is a change.
void PassPqxCommand(const QString &sLine)
{
    Kernel()->m_sNextCommand.SetValue(sLine, 0);
    Kernel()->m_sNextCommand.SetValue(QString(), 0);
}

} // namespace

using PqxTester = PqxSelfTestFixture;

TEST_F(PqxTester, MakingOneAddsTheSevenMenuEntriesAndMakesItTheCurrentTester)
{
    const uint32_t iBefore = detail::s_aCustomMenuItems.ItemCount();
    auto pFirst = std::make_unique<kalvex::PqxTester>();
    ASSERT_EQ(detail::s_aCustomMenuItems.ItemCount(), iBefore + 7);
    QStringList aLabels;
    for (const CustomMenuItem *pEntry : PqxMenuEntries(iBefore))
    {
        EXPECT_EQ(pEntry->m_sMenuTitle, QStringLiteral("UnitTest"));
        EXPECT_NE(pEntry->m_pCallback, nullptr);
        EXPECT_EQ(pEntry->m_sWhatsThis, QString());
        EXPECT_EQ(pEntry->m_iPosition, -1);
        EXPECT_EQ(pEntry->m_iSubMenuPosition, -1);
        EXPECT_FALSE(pEntry->m_bSeparator);
        aLabels << pEntry->m_sText;
    }
    EXPECT_EQ(aLabels, (QStringList{"Exporter", "ImportMesh", "ExportMesh", "ExporterOpts", "ExportMaterial",
                                    "ExportTextureLayer", "ExportFlattenedTextureLayer"}));
    EXPECT_EQ(kalvex::PqxTester::Current(), pFirst.get());
    EXPECT_EQ(kalvex::PqxTester::StaticClass()->Name(), QStringLiteral("PqxTester"));
    EXPECT_TRUE(kalvex::PqxTester::StaticClass()->IsDerivedFrom(UnitTest::StaticClass()));

    auto pSecond = std::make_unique<kalvex::PqxTester>();
    EXPECT_EQ(kalvex::PqxTester::Current(), pSecond.get());
    pFirst.reset();
    EXPECT_EQ(kalvex::PqxTester::Current(), pSecond.get()) << "a tester that is not the current one";
    pSecond.reset();
    EXPECT_EQ(kalvex::PqxTester::Current(), nullptr);
}

TEST_F(PqxTester, OnlyTheExactTestNameOrAPluginTestCommandRunsACase)
{
    kalvex::PqxTester cTester;
    // One run of the mesh export case, measured after a first run has made what stays made.
    cTester.Go(false, QStringLiteral("PqxExportMesh"));
    const size_t iBefore = SdkAllocations();
    cTester.Go(false, QStringLiteral("PqxExportMesh"));
    const size_t iOneRun = SdkAllocations() - iBefore;
    ASSERT_GT(iOneRun, 0u);

    struct DispatchRow
    {
        const char *m_pCase;
        std::function<void()> m_fAct;
        size_t m_iRuns;
    };
    const DispatchRow aRows[] = {
        {"Go with the empty name", [&] { cTester.Go(false, QString()); }, 0},
        {"RunAllTests", [&] { cTester.RunAllTests(); }, 0},
        {"the label without the prefix", [&] { cTester.Go(false, QStringLiteral("ExportMesh")); }, 0},
        {"another letter case", [&] { cTester.Go(false, QStringLiteral("pqxExportMesh")); }, 0},
        {"Go with true", [&] { cTester.Go(true, QStringLiteral("PqxExportMesh")); }, 0},
        {"the command through nextcommand", [] { PassPqxCommand(QStringLiteral("PluginTest PqxExportMesh")); }, 1},
        {"the command word alone", [] { PassPqxCommand(QStringLiteral("PluginTest")); }, 0},
        {"two blanks before the name", [] { PassPqxCommand(QStringLiteral("PluginTest  PqxExportMesh")); }, 0},
        {"another first word", [] { PassPqxCommand(QStringLiteral("UnitTest PqxExportMesh")); }, 0},
    };
    for (const DispatchRow &c : aRows)
    {
        SCOPED_TRACE(c.m_pCase);
        const size_t iStart = SdkAllocations();
        const long iLive = LiveSdkBlocks();
        EXPECT_NO_THROW(c.m_fAct());
        EXPECT_EQ(SdkAllocations() - iStart, c.m_iRuns * iOneRun);
        EXPECT_EQ(LiveSdkBlocks(), iLive);
    }
    EXPECT_EQ(m_cLog.Text().count(QLatin1String("UnitTest assert failed")), 0) << m_cLog.Text().toStdString();

    // No state passes from one run to the next.
    EXPECT_NO_THROW(cTester.Go(false, QStringLiteral("PqxExporter")));
    EXPECT_NO_THROW(cTester.Go(false, QStringLiteral("PqxExporter")));
}

TEST_F(PqxTester, AMenuEntryRecordsItsCommandRunsTheCaseAndSaysItCompleted)
{
    auto pTester = std::make_unique<kalvex::PqxTester>();
    ScriptCapture cScript;
    PqxStatusCapture cStatus;
    const QString sDone = QStringLiteral("Completed Test: PqxExportMesh");
    for (bool bTester : {true, false})
    {
        SCOPED_TRACE(bTester ? "with a tester" : "without a tester");
        if (!bTester)
            pTester.reset();
        m_cLog.Clear();
        PqxStatusCapture::s_aPqxShown.clear();
        const QString sScript = cScript.Text();
        const size_t iStart = SdkAllocations();
        ChoosePqxMenuEntry(QStringLiteral("ExportMesh"));
        EXPECT_EQ(cScript.Text().mid(sScript.size()), QStringLiteral("PluginTest PqxExportMesh\n"));
        EXPECT_EQ(SdkAllocations() > iStart, bTester) << "the case ran";
        EXPECT_TRUE(m_cLog.Text().endsWith(sDone + QLatin1Char('\n'))) << m_cLog.Text().toStdString();
        EXPECT_EQ(m_cLog.Text().count(QLatin1String("Completed Test")), 1);
        EXPECT_EQ(PqxStatusCapture::s_aPqxShown, QStringList{QStringLiteral("0 ") + sDone});
    }
}

TEST_F(PqxTester, WithoutTheStandardMaterialExportMeshFailsAtItsFirstMaterialCheckAndFreesEverything)
{
    kalvex::PqxTester cTester;
    ScriptCapture cScript;
    // The registry without the standard material (and the classes registered after it).
    const ClassDesc *pStandard = ClassDesc::ByName(QStringLiteral("KVStandardMaterial"));
    ASSERT_NE(pStandard, nullptr);
    ClassRegistryScope cRegistry;
    ClassDesc::s_pFirst = pStandard->Next();
    ASSERT_EQ(ClassDesc::ByName(QStringLiteral("KVStandardMaterial")), nullptr);

    const QString sAssert = QStringLiteral("UnitTest assert failed: %1").arg(QLatin1String(s_pMaterialCheck));
    // A first run makes what the framework keeps once made (stores that grow on first use).
    try
    {
        cTester.Go(false, QStringLiteral("PqxExportMesh"));
    }
    catch (Error *pError)
    {
        pError->Discard();
    }
    const long iLive = LiveSdkBlocks();
    const uint64_t iMemory = detail::RegisteredMemoryTotal();
    m_cLog.Clear();
    Error *pCaught = nullptr;
    try
    {
        cTester.Go(false, QStringLiteral("PqxExportMesh"));
    }
    catch (Error *pError)
    {
        pCaught = pError;
    }
    ASSERT_NE(pCaught, nullptr);
    EXPECT_EQ(pCaught->Code(), Error::ErrorCode(4));
    EXPECT_STREQ(pCaught->Function(), "PqxTester::Go");
    EXPECT_STREQ(pCaught->File(), "plugins/PqxBridge/PqxUnitTest");
    EXPECT_GT(pCaught->Line(), 0u);
    EXPECT_EQ(pCaught->Message(), sAssert);
    pCaught->Discard();
    EXPECT_EQ(AssertLines(m_cLog.Text()), QStringList{sAssert}) << m_cLog.Text().toStdString();
    EXPECT_EQ(LiveSdkBlocks(), iLive) << "every SDK block of the case is freed";
    EXPECT_EQ(detail::RegisteredMemoryTotal(), iMemory) << "no framework mesh is left";

    // From the menu: recorded, then the error leaves the entry before anything is told.
    m_cLog.Clear();
    bool bThrown = false;
    try
    {
        ChoosePqxMenuEntry(QStringLiteral("ExportMesh"));
    }
    catch (Error *pError)
    {
        bThrown = true;
        pError->Discard();
    }
    EXPECT_TRUE(bThrown);
    EXPECT_EQ(cScript.Text(), QStringLiteral("PluginTest PqxExportMesh\n"));
    EXPECT_EQ(AssertLines(m_cLog.Text()), QStringList{sAssert});
    EXPECT_FALSE(m_cLog.Text().contains(QLatin1String("Completed Test")));
}

} // namespace kalvex::test::pqxtester
