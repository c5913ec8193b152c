// The dialogs of the exchange with an outside editor: the export's size dialog, and the
// watcher shown by the seam (its own behaviour is tested beside the dialog).
#include "gui/dialogs/HelpButton.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/PSDWatcherDialog.h"
#include "gui/dialogs/ScreenImageSizeDialog.h"
#include "interaction/PSDExchange.h"

#include "GuiApplication.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPushButton>

#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

namespace {

TEST(PSDExchangeSeams, TheExportSizeDialogOffersNoTransparencyAndGivesTheChosenSize)
{
    kalvex::test::GuiApplication();
    QStringList aSeen;
    int iAnswer = QDialog::Accepted;
    // Stands in for the modal loop: the runner gets the dialog, notes what it shows, fills it in
    // and returns the answer. It holds references to this test's variables, so the previous runner
    // must be put back before they go.
    const GUI::ModalDialogRunner fPrevious = GUI::SetModalDialogRunner([&](QDialog &cDialog) {
        aSeen << cDialog.windowTitle();
        for (const QPushButton *pButton : cDialog.findChildren<QPushButton *>())
            if (pButton->text() == QStringLiteral("Export to PSD..."))
                aSeen << pButton->text();
        if (const auto *pHelp = cDialog.findChild<kalvex::HelpButton *>())
            aSeen << pHelp->HelpID();
        aSeen << QString::number(cDialog.findChildren<QCheckBox *>().size());
        auto *pSize = dynamic_cast<GUI::ScreenImageSizeDialog *>(&cDialog);
        // A dialog of another type is rejected, so the test fails on the answer instead of using a
        // null pointer.
        if (!pSize)
            return int(QDialog::Rejected);
        const QList<QLineEdit *> aFields = pSize->findChildren<QLineEdit *>();
        aSeen << QStringLiteral("%1 x %2").arg(aFields.at(0)->text(), aFields.at(1)->text());
        if (iAnswer != QDialog::Accepted)
            return iAnswer;
        // The proportions are released first, because 300 x 200 does not have the 4:3 of 640 x
        // 480: locked, a width of 300 goes with a height of 225.
        pSize->findChild<QCheckBox *>()->setChecked(false);
        aFields.at(0)->setText(QStringLiteral("300"));
        aFields.at(1)->setText(QStringLiteral("200"));
        pSize->OnOkay();
        return pSize->result();
    });
    // The dialog remembers values from one use to the next. They are dropped here so that the
    // fields start with the 640 x 480 passed in, and at the end so that 300 x 200 does not reach
    // later tests.
    GUI::ScreenImageSizeDialog::ForgetRememberedValues();
    GUI::PSDExchangeSeams cSeams;
    int iWidth = 640, iHeight = 480;
    EXPECT_TRUE(cSeams.AskExportSize(iWidth, iHeight));
    EXPECT_EQ(iWidth, 300);
    EXPECT_EQ(iHeight, 200);
    // One box: "Constrain Proportions"; none for transparency.
    EXPECT_EQ(aSeen, QStringList({"Export Screen Image to PSD", "Export to PSD...", "ExportScreenImagetoPSDHelp", "1",
                                  "640 x 480"}));
    // The runner reads this variable by reference, so the second question is answered with a
    // rejection and the fields stay untouched.
    iAnswer = QDialog::Rejected;
    EXPECT_FALSE(cSeams.AskExportSize(iWidth, iHeight));
    GUI::SetModalDialogRunner(fPrevious);
    GUI::ScreenImageSizeDialog::ForgetRememberedValues();
}

TEST(PSDExchangeSeams, TheWatcherShownCarriesTheDataAndTheCallback)
{
    kalvex::test::GuiApplication();
    QTemporaryDir cFolder;
    const QString sFile = cFolder.filePath(QStringLiteral("view.psd"));
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
    // An empty file will do: the watcher needs a file that exists, and its content is not read
    // here.
    cFile.close();
    GUI::PSDExchangeSeams cSeams;
    QStringList aReloaded;
    // Held by a QPointer because the window destroys itself when closed; the pointer then turns
    // null instead of dangling.
    QPointer<GUI::PSDWatcherDialog> pWatcher = cSeams.ShowWatcher(
        sFile, QStringLiteral("Diffuse"), [&](const QString &sPath, const QString &sData) { aReloaded << sPath << sData; });
    ASSERT_FALSE(pWatcher.isNull());
    EXPECT_TRUE(pWatcher->isVisible());
    EXPECT_FALSE(pWatcher->isModal());
    EXPECT_EQ(pWatcher->FileName(), sFile);
    EXPECT_EQ(pWatcher->Data(), "Diffuse");
    // Called directly, so the re-import runs although the file has not changed.
    pWatcher->OnReload();
    EXPECT_EQ(aReloaded, QStringList({sFile, "Diffuse"}));

    // Without a callback a re-import only signals.
    QPointer<GUI::PSDWatcherDialog> pBare = cSeams.ShowWatcher(sFile, QString(), nullptr);
    ASSERT_FALSE(pBare.isNull());
    pBare->OnReload();
    // Still the two entries of the first watcher, so the second one did not reach its callback.
    EXPECT_EQ(aReloaded.size(), 2);
    pWatcher->close();
    pBare->close();
    // close() merely posts the deletion. No event loop runs here, so the posted deletions are
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(pWatcher.isNull() && pBare.isNull()) << "closing destroys them";
}

} // namespace
