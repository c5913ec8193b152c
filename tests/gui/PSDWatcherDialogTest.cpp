// The watcher of a document painted outside: modeless, its button re-imports the file, and it
// keeps watching after an editor replaced the file.
#include "gui/dialogs/PSDWatcherDialog.h"

#include "GuiApplication.h"

#include <QtCore/QFile>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(PSDWatcherDialog, ButtonReimportsTheFileAndTheWatchSurvivesAReplacement)
{
    kalvex::test::GuiApplication();
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("view.psd"));
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.close();

    auto *pDialog = new GUI::PSDWatcherDialog(nullptr, sFile, QString());
    QStringList aReloaded;
    pDialog->SetReloadCallback([&](const QString &sName) { aReloaded << sName; });
    pDialog->show();
    EXPECT_FALSE(pDialog->isModal());
    auto *pButton = pDialog->findChild<QPushButton *>(QStringLiteral("reimport"));
    ASSERT_NE(pButton, nullptr);
    EXPECT_EQ(pButton->text(), QStringLiteral("Re-Import view.psd"));
    pButton->click();
    EXPECT_EQ(aReloaded, QStringList({sFile}));

    // An editor that saves by replacing the file: the watch is renewed.
    auto *pWatcher = pDialog->findChild<QFileSystemWatcher *>();
    ASSERT_NE(pWatcher, nullptr);
    QFile::remove(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    cFile.write("painted");
    cFile.close();
    QElapsedTimer cTimer;
    cTimer.start();
    const auto fChangeSeen = [&] {
        for (const QLabel *pLabel : pDialog->findChildren<QLabel *>())
            if (pLabel->text().startsWith(QStringLiteral("Changed at")))
                return true;
        return false;
    };
    while (!fChangeSeen() && cTimer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(fChangeSeen());
    EXPECT_TRUE(pWatcher->files().contains(sFile));

    QPointer<GUI::PSDWatcherDialog> pGuard(pDialog);
    pDialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pGuard.isNull()) << "closing destroys it";
}

} // namespace
