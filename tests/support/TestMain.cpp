#include "foundation/Interactivity.h"

#include <QtCore/QByteArray>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The variable that tells a test program started by another one (a death test's child)
// that its home folder is the parent's: it keeps it and leaves its removal to the parent.
constexpr char s_aOwnHomeVariable[] = "KALVEX_TEST_PROGRAM_HOME";

std::string &OwnHomeFolder()
{
    static std::string s_sFolder;
    return s_sFolder;
}

// Removed after the statics made during the tests are destroyed, which may still save.
void RemoveOwnHomeFolder()
{
    std::error_code cError;
    std::filesystem::remove_all(OwnHomeFolder(), cError);
}

// Points the home folder, and the per-user folders below it, at a fresh folder of this
// process before anything reads them: the program derives the user's documents, settings
// and data folders from them, so a test program never writes into the user's folders and
// never reads back what another test program saved there. The cache folder stays where it
// was: it holds only what speeds up later runs (compiled shaders, font lists).
bool UseOwnHomeFolder()
{
    if (!qEnvironmentVariableIsEmpty(s_aOwnHomeVariable) && qgetenv(s_aOwnHomeVariable) == qgetenv("HOME"))
        return true;
    QTemporaryDir cHome(QDir::tempPath() + QStringLiteral("/kalvex-test-home-XXXXXX"));
    if (!cHome.isValid())
        return false;
    cHome.setAutoRemove(false);
    const QByteArray aHome = QFile::encodeName(cHome.path());
    OwnHomeFolder() = aHome.toStdString();
    std::atexit(RemoveOwnHomeFolder);
    const QByteArray aCache = qEnvironmentVariableIsEmpty("XDG_CACHE_HOME")
                                  ? QFile::encodeName(QDir::homePath()) + QByteArrayLiteral("/.cache")
                                  : qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", aCache);
    qputenv("HOME", aHome);
    qputenv(s_aOwnHomeVariable, aHome);
    qputenv("XDG_CONFIG_HOME", aHome + QByteArrayLiteral("/.config"));
    qputenv("XDG_DATA_HOME", aHome + QByteArrayLiteral("/.local/share"));
    qputenv("XDG_STATE_HOME", aHome + QByteArrayLiteral("/.local/state"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (!UseOwnHomeFolder())
        return 1;
    kalvex::detail::SetNonInteractive(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
