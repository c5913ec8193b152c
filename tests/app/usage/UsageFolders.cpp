/*
 * Points the data, configuration and settings locations of the test process at one temporary
 * folder before any test runs, and removes it after the last one. Child processes inherit the
 * variables, but not the QSettings paths, which hold for this process only.
 */
#include "UsageFolders.h"

#include <QtCore/QTemporaryDir>

#include <memory>

namespace kalvex::test {
namespace {

// A local static is built on first use, whatever the order of static initialisation.
std::unique_ptr<QTemporaryDir> &UsageTestFolder()
{
    static std::unique_ptr<QTemporaryDir> s_pFolder;
    return s_pFolder;
}

class UsageFoldersEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        UsageTestFolder() = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(UsageTestFolder()->isValid());
        const QString sRoot = UsageTestFolder()->path();
        // The per-user data folder does not exist yet: the client makes it, parents included.
        qputenv("XDG_DATA_HOME", (sRoot + QStringLiteral("/home/data")).toUtf8());
        qputenv("XDG_DATA_DIRS", (sRoot + QStringLiteral("/common")).toUtf8());
        qputenv("XDG_CONFIG_HOME", (sRoot + QStringLiteral("/config")).toUtf8());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, sRoot + QStringLiteral("/user"));
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, sRoot + QStringLiteral("/machine"));
    }
    void TearDown() override { UsageTestFolder().reset(); }
};

// Registers before main runs; the test framework owns and deletes the object.
[[maybe_unused]] testing::Environment *const s_pUsageFoldersEnvironment =
    testing::AddGlobalTestEnvironment(new UsageFoldersEnvironment);

} // namespace

// Empty before SetUp and after TearDown.
QString UsageTestRoot()
{
    return UsageTestFolder() ? UsageTestFolder()->path() : QString();
}

} // namespace kalvex::test
