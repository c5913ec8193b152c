#include "app/CModuleInstance.h"
#include "app/CTaskManager.h"
#include "support/FakeProcFolder.h"

#include <QtCore/QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace kalvex;
using detail::CExeModuleInstance;
using detail::CModuleInstance;
using detail::CTaskManager;

namespace {

QByteArray MapsLine(uint64_t iStart, const QByteArray &aPath)
{
    return QByteArray::number(qulonglong(iStart), 16) + '-' + QByteArray::number(qulonglong(iStart + 0x1000), 16) +
           " r-xp 00000000 08:01 1234   " + aPath + '\n';
}

} // namespace

TEST(CTaskManager, ListsProcessesWithExecutableAndDistinctModules)
{
    test::FakeProcFolder cProc;
    const QString sProgram = cProc.AddProgram(QStringLiteral("kalvex"));
    const QByteArray aProgram = sProgram.toUtf8();
    cProc.AddProcess(30, sProgram,
                     MapsLine(0x5000, aProgram) + MapsLine(0x7000, "/usr/lib/libc.so.6") + MapsLine(0x3000, aProgram) +
                         MapsLine(0x9000, "/usr/lib/libc.so.6") + "7ffd0000-7ffd1000 rw-p 00000000 00:00 0   [stack]\n" +
                         "7000000-7001000 rw-p 00000000 00:00 0\n" + MapsLine(0x8000, "/usr/lib/lib m.so"));
    cProc.AddProcess(4, cProc.AddProgram(QStringLiteral("other")));
    cProc.AddProcess(12, QString()); // no executable to read: left out

    CTaskManager cTasks(cProc.Path());
    ASSERT_TRUE(cTasks.Populate());
    ASSERT_TRUE(cTasks.Populate()); // the second list replaces the first
    ASSERT_EQ(cTasks.GetProcessCount(), 2u);
    EXPECT_EQ(cTasks.GetProcessByIndex(0)->GetProcessId(), 4u);
    const CExeModuleInstance *pProcess = cTasks.GetProcessByIndex(1);
    EXPECT_EQ(pProcess->GetProcessId(), 30u);
    EXPECT_STREQ(pProcess->GetName(), aProgram.constData());
    EXPECT_STREQ(pProcess->GetBaseName(), "kalvex");
    EXPECT_EQ(pProcess->GetModuleHandle(), 0x3000u); // the lowest mapping
    ASSERT_EQ(pProcess->GetModuleCount(), 2u);
    EXPECT_STREQ(pProcess->GetModuleByIndex(0)->GetName(), "/usr/lib/libc.so.6");
    EXPECT_EQ(pProcess->GetModuleByIndex(0)->GetModuleHandle(), 0x7000u);
    EXPECT_STREQ(pProcess->GetModuleByIndex(1)->GetName(), "/usr/lib/lib m.so");
    EXPECT_EQ(cTasks.GetProcessByIndex(0)->GetModuleCount(), 0u);
    EXPECT_EQ(cTasks.GetProcessByIndex(0)->GetModuleByIndex(0), nullptr);

    try
    {
        cTasks.GetProcessByIndex(2);
        ADD_FAILURE() << "no error for an index past the count";
    }
    catch (const std::out_of_range &cError)
    {
        EXPECT_STREQ(cError.what(), "invalid vector<T> subscript");
    }
    EXPECT_THROW(pProcess->GetModuleByIndex(2), std::out_of_range);
}

TEST(CTaskManager, KeepsItsLimits)
{
    test::FakeProcFolder cProc;
    const QString sProgram = cProc.AddProgram(QStringLiteral("p"));
    QByteArray aMaps = MapsLine(0x1000, sProgram.toUtf8());
    for (int i = 0; i < 1100; ++i)
        aMaps += MapsLine(0x100000 + uint64_t(i) * 0x1000, "/lib/m" + QByteArray::number(i));
    cProc.AddProcess(1, sProgram, aMaps);
    for (int iPid = 2; iPid <= 1030; ++iPid)
        cProc.AddProcess(iPid, sProgram);

    CTaskManager cTasks(cProc.Path());
    ASSERT_TRUE(cTasks.Populate());
    EXPECT_EQ(cTasks.GetProcessCount(), 1024u);
    // 1024 modules looked at: the executable and 1023 others.
    EXPECT_EQ(cTasks.GetProcessByIndex(0)->GetModuleCount(), 1023u);

    const std::string sLong = "/" + std::string(300, 'a');
    const CModuleInstance cModule(sLong.c_str(), 0);
    EXPECT_EQ(std::string(cModule.GetName()), sLong.substr(0, 259));
    EXPECT_STREQ(CModuleInstance("C:\\Apps\\kalvex.exe", 0).GetBaseName(), "kalvex.exe");
    EXPECT_STREQ(CModuleInstance("kalvex", 0).GetBaseName(), "kalvex");
    EXPECT_STREQ(CModuleInstance(nullptr, 0).GetName(), "");
}

TEST(CTaskManager, ListsThisProcessFromTheSystem)
{
    CTaskManager cTasks;
    ASSERT_TRUE(cTasks.Populate());
    const QString sOwnExe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    bool bFound = false;
    for (unsigned i = 0; i < cTasks.GetProcessCount(); ++i)
        if (cTasks.GetProcessByIndex(i)->GetProcessId() == uint32_t(getpid()))
        {
            bFound = true;
            EXPECT_EQ(QString::fromUtf8(cTasks.GetProcessByIndex(i)->GetName()), sOwnExe);
            EXPECT_GT(cTasks.GetProcessByIndex(i)->GetModuleCount(), 0u);
        }
    EXPECT_TRUE(bFound);
    EXPECT_FALSE(CTaskManager(QStringLiteral("/nonexistent-proc")).Populate());
}
