// The dialogs of the exchange with an outside editor: the export's size dialog, and the
// watcher of a document painted outside (modeless, its button re-imports the file, and it
// keeps watching after an editor replaced the file).
#include "gui/dialogs/HelpButton.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/PSDWatcherDialog.h"
#include "gui/dialogs/ScreenImageSizeDialog.h"
#include "interaction/PSDExchange.h"

#include "GuiApplication.h"

#include <QtCore/QFile>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileSystemWatcher>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(PSDExchangeSeams, TheExportSizeDialogOffersNoTransparencyAndGivesTheChosenSize)
{
    kalvex::test::GuiApplication();
    QStringList aSeen;
    int iAnswer = QDialog::Accepted;
    const GUI::ModalDialogRunner fPrevious = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        aSeen << cDialog.windowTitle();
        for (const QPushButton *pButton : cDialog.findChildren<QPushButton *>())
            if (pButton->text() == QStringLiteral("Export to PSD..."))
                aSeen << pButton->text();
        if (const auto *pHelp = cDialog.findChild<kalvex::HelpButton *>())
            aSeen << pHelp->HelpID();
        aSeen << QString::number(cDialog.findChildren<QCheckBox *>().size());
        auto *pSize = dynamic_cast<GUI::ScreenImageSizeDialog *>(&cDialog);
        if (!pSize)
            return int(QDialog::Rejected);
        const QList<QLineEdit *> aFields = pSize->findChildren<QLineEdit *>();
        aSeen << QStringLiteral("%1 x %2").arg(aFields.at(0)->text(), aFields.at(1)->text());
        if (iAnswer != QDialog::Accepted)
            return iAnswer;
        pSize->findChild<QCheckBox *>()->setChecked(false);
        aFields.at(0)->setText(QStringLiteral("300"));
        aFields.at(1)->setText(QStringLiteral("200"));
        pSize->OnOkay();
        return pSize->result();
    });
    GUI::ScreenImageSizeDialog::ForgetRememberedValues();
    GUI::PSDExchangeSeams cSeams;
    int iWidth = 640, iHeight = 480;
    EXPECT_TRUE(cSeams.AskExportSize(iWidth, iHeight));
    EXPECT_EQ(iWidth, 300);
    EXPECT_EQ(iHeight, 200);
    // One box: "Constrain Proportions"; none for transparency.
    EXPECT_EQ(aSeen, QStringList({"Export Screen Image to PSD", "Export to PSD...", "ExportScreenImagetoPSDHelp", "1",
                                  "640 x 480"}));
    iAnswer = QDialog::Rejected;
    EXPECT_FALSE(cSeams.AskExportSize(iWidth, iHeight));
    GUI::SetModalDialogRunner(fPrevious);
    GUI::ScreenImageSizeDialog::ForgetRememberedValues();
}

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
