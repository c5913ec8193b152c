/*
 * Checks how an image browser dialog is built, how open dialogs of this kind are linked, and how
 * help texts reach the browser's widgets. The chain's head is static, so the chain test relies on
 * no other such dialog being alive, and each test destroys its own. The help test learns the
 * widget names from a probe dialog, writes a page for one of them, and only then creates the
 * dialog that has to pick it up.
 */
#include "SceneViewFixture.h"

#include "gui/widgets/ImageBrowser.h"
#include "gui/widgets/ImageBrowserDialog.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {
namespace {

TEST(ImageBrowserDialogChain, HoldsTheBrowserAtTheTop)
{
    KALVEX_REQUIRE_VIEW();
    GUI::ImageBrowserDialog cDialog(nullptr, QStringLiteral("Image Browser"));
    EXPECT_EQ(cDialog.objectName(), QStringLiteral("Image Browser"));
    auto *pLayout = qobject_cast<QVBoxLayout *>(cDialog.layout());
    ASSERT_NE(pLayout, nullptr);
    EXPECT_EQ(pLayout->alignment(), Qt::AlignTop);
    EXPECT_EQ(pLayout->sizeConstraint(), QLayout::SetNoConstraint);
    ASSERT_NE(cDialog.Browser(), nullptr);
    EXPECT_EQ(pLayout->itemAt(0)->widget(), cDialog.Browser());
    EXPECT_EQ(cDialog.Browser()->parentWidget(), &cDialog);
}

// The newest dialog heads the chain; closing either keeps the other as head.
TEST(ImageBrowserDialogChain, ClosingEitherOfTwoLeavesTheOtherAsHead)
{
    KALVEX_REQUIRE_VIEW();
    using Chain = GUI::DialogChain<GUI::ImageBrowserDialog>;
    // Closing the newer dialog removes the head, so the head must move to the older one. Closing
    // the older removes the tail, so the newer one's link must become null.
    for (const bool bCloseNewer : {true, false})
    {
        auto pOlder = std::make_unique<GUI::ImageBrowserDialog>(nullptr, QString());
        auto pNewer = std::make_unique<GUI::ImageBrowserDialog>(nullptr, QString());
        // An empty name falls back to this default object name.
        EXPECT_EQ(pOlder->objectName(), QStringLiteral("ImageBrowserDialog"));
        EXPECT_EQ(Chain::s_pFirst, pNewer.get());
        EXPECT_EQ(pNewer->NextOfKind(), pOlder.get());
        std::unique_ptr<GUI::ImageBrowserDialog> &pKept = bCloseNewer ? pOlder : pNewer;
        (bCloseNewer ? pNewer : pOlder).reset();
        EXPECT_EQ(Chain::s_pFirst, pKept.get()) << bCloseNewer;
        EXPECT_EQ(pKept->NextOfKind(), nullptr);
        pKept.reset();
        EXPECT_EQ(Chain::s_pFirst, nullptr);
    }
}

// A named widget of the browser gets the dialog's help page for its name; one without a
// page keeps no text.
TEST(ImageBrowserDialogChain, NamedWidgetsOfTheBrowserGetTheirHelpPages)
{
    KALVEX_REQUIRE_VIEW();
    // The browser's widgets as a first dialog names them.
    QStringList aNames;
    {
        GUI::ImageBrowserDialog cProbe(nullptr, QStringLiteral("Probe"));
        // Names starting with "qt_" belong to widgets that Qt creates internally, so they are left
        // out.
        for (QWidget *pWidget : cProbe.Browser()->findChildren<QWidget *>())
            if (!pWidget->objectName().isEmpty() && !pWidget->objectName().startsWith(QLatin1String("qt_")))
                aNames << pWidget->objectName();
    }
    ASSERT_FALSE(aNames.isEmpty());
    QTemporaryDir cFolder;
    const QString sPrevious = QDir::currentPath();
    // The page is looked up by a relative path, so the temporary folder has to be the working
    // directory before the dialog is made.
    ASSERT_TRUE(QDir::setCurrent(cFolder.path()));
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("help/whatsthis")));
    {
        // The page is named after the dialog and the widget, hence "Browser" again below. Leaving
        // this block closes the file, so its text is written before the dialog reads it.
        QFile cPage(QStringLiteral("help/whatsthis/Browser.%1.html").arg(aNames.first()));
        ASSERT_TRUE(cPage.open(QIODevice::WriteOnly));
        cPage.write("<p>What the widget does</p>");
    }
    {
        GUI::ImageBrowserDialog cDialog(nullptr, QStringLiteral("Browser"));
        QWidget *pHelped = cDialog.Browser()->findChild<QWidget *>(aNames.first());
        ASSERT_NE(pHelped, nullptr);
        EXPECT_EQ(pHelped->whatsThis(), QStringLiteral("<p>What the widget does</p>"));
        // With a single name, the last widget would be the one that has a page.
        if (aNames.size() > 1)
        {
            EXPECT_TRUE(cDialog.Browser()->findChild<QWidget *>(aNames.last())->whatsThis().isEmpty());
        }
    }
    QDir::setCurrent(sPrevious);
}

} // namespace
} // namespace kalvex::test
