#include "UsageFolders.h"

#include "app/usage/UlgClient.h"
#include "app/usage/UlgLockRegistry.h"
#include "app/usage/UlgStaticDisplayDialogLogicWin.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLibrary>
#include <QtCore/QProcess>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>

using namespace kalvex::detail;

namespace {

QProcess *StartProbe(const QStringList &aArguments)
{
    auto *pProbe = new QProcess;
    pProbe->start(QStringLiteral(KALVEX_USAGE_PROBE), aArguments);
    return pProbe;
}

} // namespace

using UlgLocks = kalvex::test::UsageTest;

TEST_F(UlgLocks, TwoProcessesUpdatingTheFileLoseNoUpdate)
{
    // 200 read-change-saves each, on different products: a save that drops the other
    // process's last change shows as a product missing or behind.
    std::unique_ptr<QProcess> pFirst(StartProbe({QStringLiteral("write"), QStringLiteral("/first"), QStringLiteral("200")}));
    std::unique_ptr<QProcess> pSecond(StartProbe({QStringLiteral("write"), QStringLiteral("/second"), QStringLiteral("200")}));
    for (QProcess *pProbe : {pFirst.get(), pSecond.get()})
    {
        ASSERT_TRUE(pProbe->waitForFinished(120'000)) << qPrintable(pProbe->errorString());
        EXPECT_EQ(pProbe->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(pProbe->exitCode(), 0);
    }
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/first")), 200);
    EXPECT_EQ(UlgReadNextDisplayDate(QStringLiteral("/second")), 200);
}

TEST_F(UlgLocks, HeldAgainByItsThreadAndWaitedForByOthers)
{
    const QString sName = QStringLiteral("UlgLocksTest_Mutex");
    std::optional<UlgLockRegistry::Guard> cOuter;
    cOuter.emplace(sName);
    ASSERT_TRUE(cOuter->Holds());
    std::atomic<bool> bTaken{false};
    std::thread cOther;
    {
        UlgLockRegistry::Guard cInner(sName); // the same thread again: no deadlock
        ASSERT_TRUE(cInner.Holds());
        cOther = std::thread([&] {
            UlgLockRegistry::Guard cGuard(sName);
            bTaken = cGuard.Holds();
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_FALSE(bTaken.load()); // still held once
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(bTaken.load());
    cOuter.reset();
    cOther.join();
    EXPECT_TRUE(bTaken.load());

    // An empty name is the global lock, with its file in the client's folder.
    EXPECT_EQ(UlgLockRegistry::LockName(QString()), QStringLiteral("Usagelog_GLOBAL_FILE_LOCK"));
    UlgLockRegistry::Guard cGlobal{QString()};
    EXPECT_TRUE(cGlobal.Holds());
    EXPECT_TRUE(QFile::exists(UlgUsageFolder() + QStringLiteral("Usagelog_GLOBAL_FILE_LOCK.lock")));
}

TEST_F(UlgLocks, InitialisedFlagIsOneForTheModulesOfAProcessAndItsOwn)
{
    QLibrary cModule(QStringLiteral(KALVEX_USAGE_FLAG_MODULE));
    cModule.setLoadHints(QLibrary::PreventUnloadHint);
    ASSERT_TRUE(cModule.load()) << qPrintable(cModule.errorString());
    auto pSet = reinterpret_cast<void (*)(bool)>(cModule.resolve("UsageFlagModuleSet"));
    auto pGet = reinterpret_cast<bool (*)()>(cModule.resolve("UsageFlagModuleGet"));
    ASSERT_TRUE(pSet && pGet);

    UlgSetInitialized(false);
    pSet(true);
    EXPECT_TRUE(UlgIsInitialized());
    // A second object of the process opens the same flag and keeps its value.
    UlgStaticDisplayDialogLogicWin cSecond;
    EXPECT_TRUE(cSecond.IsInitialized());
    UlgSetInitialized(false);
    EXPECT_FALSE(pGet());

    // Another process has a flag of its own: it starts clear and setting it leaves ours alone.
    UlgSetInitialized(true);
    std::unique_ptr<QProcess> pProbe(StartProbe({QStringLiteral("flag")}));
    ASSERT_TRUE(pProbe->waitForFinished(60'000));
    EXPECT_EQ(pProbe->readAllStandardOutput().trimmed(), QByteArray("01"));
    UlgSetInitialized(false);
    pProbe.reset(StartProbe({QStringLiteral("flag")}));
    ASSERT_TRUE(pProbe->waitForFinished(60'000));
    EXPECT_EQ(pProbe->readAllStandardOutput().trimmed(), QByteArray("01"));
    EXPECT_FALSE(UlgIsInitialized());

    // Without its lock the flag can be neither set nor read.
    const QString sLock = UlgProcessLogic().FlagLockName();
    EXPECT_EQ(sLock, QStringLiteral("UsagelogInitializedMutex_") + QString::number(QCoreApplication::applicationPid()));
    UlgLockRegistry::Instance().SetRefused(sLock, true);
    UlgSetInitialized(true);
    EXPECT_FALSE(UlgIsInitialized());
    UlgLockRegistry::Instance().SetRefused(sLock, false);
    EXPECT_FALSE(UlgIsInitialized()); // the refused set changed nothing
    UlgSetInitialized(true);
    UlgLockRegistry::Instance().SetRefused(sLock, true);
    EXPECT_FALSE(UlgIsInitialized());
    UlgLockRegistry::Instance().SetRefused(sLock, false);
    EXPECT_TRUE(UlgIsInitialized());
    UlgSetInitialized(false);
}
