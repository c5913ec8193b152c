#pragma once
// A browser on temporary image folders with the real scan thread, recording stamp, stencil
// and image-plane targets, and an empty settings folder, so no bookmark file of the user's is
// read or written.

#include "gui/widgets/ComboBoxModify.h"
#include "gui/widgets/ImageBrowser.h"
#include "gui/widgets/ImageBrowserTargets.h"
#include "gui/widgets/ThumbnailItem.h"
#include "gui/widgets/ThumbnailList.h"

#include "ImageStore/ImageStore.h"
#include "Kernel.h"
#include "Preferences.h"

#include "../GuiApplication.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {

class ImageBrowserFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GuiApplication();
        [[maybe_unused]] const kalvex::ClassDesc *volatile pImageClass = kalvex::ImageStore::StaticClass();
        ASSERT_TRUE(m_cDir.isValid());
        ASSERT_TRUE(m_cSettings.isValid());
        m_pPreferences = std::make_unique<kalvex::Preferences>(); // the kernel's while it lives
        ASSERT_EQ(Kernel()->Preferences(), m_pPreferences.get());
        Kernel()->Preferences()->settingspath.SetValue(m_cSettings.path(), 0);
        GUI::ImageBrowserTargets cTargets;
        cTargets.m_fSetStamp = [this](const QString &s) { m_aCalls << QStringLiteral("stamp ") + s; };
        cTargets.m_fSetStencil = [this](const QString &s) { m_aCalls << QStringLiteral("stencil ") + s; };
        cTargets.m_fSetImagePlane = [this](const QString &s) { m_aCalls << QStringLiteral("plane ") + s; };
        cTargets.m_fRedrawTextured = [this] { m_aCalls << QStringLiteral("redraw"); };
        m_cPreviousTargets = GUI::ImageBrowserTargets::Install(cTargets);
    }
    void TearDown() override
    {
        m_pBrowser.reset();
        GUI::ImageBrowserTargets::Install(m_cPreviousTargets);
        m_pPreferences.reset();
    }

    GUI::ImageBrowser &Browser(int iMode = 0)
    {
        m_pBrowser = std::make_unique<GUI::ImageBrowser>(true, nullptr, iMode, QColor(131, 163, 176, 255));
        return *m_pBrowser;
    }
    /// A PNG of one colour in the folder (made when missing).
    QString Image(const QString &sName, QRgb iColour = qRgb(200, 100, 50), QSize cSize = QSize(40, 30)) const
    {
        const QString sPath = m_cDir.filePath(sName);
        QDir().mkpath(QFileInfo(sPath).absolutePath());
        QImage cImage(cSize, QImage::Format_RGB32);
        cImage.fill(iColour);
        EXPECT_TRUE(cImage.save(sPath));
        return sPath;
    }
    /// Types the folder into the folder box and presses Return, as a user does: the key goes to
    /// the box, which holds the focus and hands it to its line edit.
    void Type(const QString &sFolder)
    {
        GUI::ComboBoxModify *pBox = m_pBrowser->folderBox();
        pBox->lineEdit()->setText(sFolder);
        QTest::keyClick(pBox, Qt::Key_Return);
    }
    /// Waits until every file item of the shown folder has its thumbnail.
    void WaitForThumbnails()
    {
        for (GUI::ThumbnailItem *pItem : m_pBrowser->pathMap())
            EXPECT_TRUE(QTest::qWaitFor([&] { return !pItem->pixmap().isNull(); }, 10000)) << pItem->caption().toStdString();
    }
    /// The captions of the list's items in chain order; folders in brackets.
    QStringList Captions() const
    {
        QStringList aNames;
        for (GUI::ThumbnailItem *p = m_pBrowser->thumbnailList()->firstItem(2); p; p = p->next())
            aNames << (p->isFolder() ? QStringLiteral("[%1]").arg(p->caption()) : p->caption());
        return aNames;
    }
    GUI::ThumbnailItem *Item(const QString &sCaption) const
    {
        for (GUI::ThumbnailItem *p = m_pBrowser->thumbnailList()->firstItem(2); p; p = p->next())
            if (p->caption() == sCaption)
                return p;
        return nullptr;
    }
    QString Folder() const { return QDir::cleanPath(m_cDir.path()); }

    QTemporaryDir m_cDir;
    QTemporaryDir m_cSettings;
    std::unique_ptr<kalvex::Preferences> m_pPreferences;
    QStringList m_aCalls;
    GUI::ImageBrowserTargets m_cPreviousTargets;
    std::unique_ptr<GUI::ImageBrowser> m_pBrowser;
};

} // namespace kalvex::test
