// The hot box's template reader and the button under a point.
#include "GuiApplication.h"
#include "support/LogCapture.h"

#include "gui/widgets/Hotbox.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace kalvex::test;

namespace {

TEST(HotboxTemplate, ButtonsNumbersIconsAndLoggedFailures)
{
    GuiApplication();
    QTemporaryDir cFolder;
    const QString sPath = cFolder.filePath(QStringLiteral("Hotbox.xml"));
    struct Case
    {
        QByteArray m_aText; ///< null: no file
        const char *m_pLog;
        int m_iButtons;
    };
    const Case aCases[] = {
        {"<hotbox><hotboxItem name='Display' offsetX='-5' offsetY='7' radius='30' icon='a.png' markingMenu='M'/>"
         "<other/><hotboxItem offsetX='x' radius=''/></hotbox>",
         "", 2},
        {"<box><hotboxItem name='A'/></box>", "This is not a valid hotbox templates file\n", 1},
        {"<hotbox><hotboxItem name='A'/>", "Hotbox template parsing error at line 1, column 30: ", 1},
        {QByteArray(), "Failed to load Hotbox template ", 0},
    };
    for (const Case &cCase : aCases)
    {
        QFile::remove(sPath);
        if (!cCase.m_aText.isNull())
        {
            QFile cFile(sPath);
            ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
            cFile.write(cCase.m_aText);
        }
        LogCapture cLog;
        const QVector<GUI::HotboxItem> aItems = GUI::Hotbox::ReadTemplate(sPath);
        EXPECT_EQ(aItems.size(), cCase.m_iButtons) << cCase.m_aText.constData();
        if (*cCase.m_pLog)
        {
            EXPECT_TRUE(cLog.Text().startsWith(QLatin1String(cCase.m_pLog))) << cLog.Text().toStdString();
        }
        else
        {
            EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
        }
    }
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cFile.write(aCases[0].m_aText);
    cFile.close();
    const QVector<GUI::HotboxItem> aItems = GUI::Hotbox::ReadTemplate(sPath);
    ASSERT_EQ(aItems.size(), 2);
    EXPECT_EQ(aItems[0].offsetX, -5);
    EXPECT_EQ(aItems[0].offsetY, 7);
    EXPECT_EQ(aItems[0].radius, 30);
    EXPECT_EQ(aItems[0].name, QStringLiteral("Display"));
    EXPECT_EQ(aItems[0].markingMenu, QStringLiteral("M"));
    EXPECT_EQ(aItems[0].icon, QCoreApplication::applicationDirPath() + QStringLiteral("/Icons/a.png"));
    EXPECT_EQ(aItems[1].offsetX, 0) << "not a number";
    EXPECT_EQ(aItems[1].radius, 0);
    EXPECT_EQ(aItems[1].icon, QCoreApplication::applicationDirPath() + QStringLiteral("/Icons/"));
}

TEST(HotboxTemplate, TheFirstButtonStrictlyInsideItsCircleIsHit)
{
    QVector<GUI::HotboxItem> aItems(2);
    aItems[0].offsetX = 10;
    aItems[0].radius = 5;
    aItems[1].offsetX = 12;
    aItems[1].radius = 20;
    const QPoint cCentre(100, 100);
    const std::pair<QPoint, int> aCases[] = {
        {{110, 100}, 0}, {{114, 100}, 0}, // overlap: the earlier one
        {{113, 104}, 1},                  // 3² + 4² = 5²: on the first rim, inside the second
        {{132, 100}, -1},                 // on the second rim
        {{131, 100}, 1},  {{50, 50}, -1},
    };
    for (const auto &[cPoint, iButton] : aCases)
        EXPECT_EQ(GUI::Hotbox::ButtonAt(aItems, cCentre, cPoint), iButton) << cPoint.x() << "," << cPoint.y();
}

} // namespace
