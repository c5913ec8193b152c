// The hot box's template reader and the button under a point.
#include "GuiApplication.h"
#include "support/LogCapture.h"

#include "gui/widgets/Hotbox.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>

#include <sys/stat.h>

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
        // The start of the expected log text; an empty one means that nothing may be logged.
        const char *m_pLog;
        int m_iButtons;
    };
    // A wrong root element is logged but its buttons are kept, while a parsing error drops even
    // those already read; column 30 is the end of that text, 8 characters of root and 22 of item.
    // Offsets of 65536 in either direction are accepted and -65537 is not. A bad number costs the
    // button, a bad icon only the icon, so the count stays 1. A path with ".." that stays inside
    // the folder passes without a message.
    const Case aCases[] = {
        {"<hotbox><hotboxItem name='Display' offsetX='-5' offsetY='7' radius='30' icon='a.png' markingMenu='M'/>"
         "<other/><hotboxItem offsetX='x' radius=''/></hotbox>",
         "", 2},
        {"<box><hotboxItem name='A'/></box>", "This is not a valid hotbox templates file\n", 1},
        {"<hotbox><hotboxItem name='A'/>", "Hotbox template parsing error at line 1, column 30: ", 0},
        {QByteArray(), "Failed to load Hotbox template ", 0},
        // Numbers beyond any screen leave their button out; so does an icon outside its folder.
        {"<hotbox><hotboxItem name='A' offsetX='2147483647' radius='5'/><hotboxItem name='B'/></hotbox>",
         "Hotbox button \"A\" in ", 1},
        {"<hotbox><hotboxItem name='A' offsetY='-65537'/></hotbox>", "Hotbox button \"A\" in ", 0},
        {"<hotbox><hotboxItem name='A' radius='-1'/></hotbox>", "Hotbox button \"A\" in ", 0},
        {"<hotbox><hotboxItem name='A' offsetX='65536' offsetY='-65536' radius='65536'/></hotbox>", "", 1},
        {"<hotbox><hotboxItem name='A' icon='../../etc/passwd'/></hotbox>", "Hotbox button \"A\" in ", 1},
        {"<hotbox><hotboxItem name='A' icon='/etc/passwd'/></hotbox>", "Hotbox button \"A\" in ", 1},
        {"<hotbox><hotboxItem name='A' icon='sub/../b.png'/></hotbox>", "", 1},
    };
    for (const Case &cCase : aCases)
    {
        // Clears the previous case's file; the case without a file depends on it.
        QFile::remove(sPath);
        if (!cCase.m_aText.isNull())
        {
            // The file is closed at the end of this block, so its text is on disk before it is
            // read.
            QFile cFile(sPath);
            ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
            cFile.write(cCase.m_aText);
        }
        // Started after the file is written, so it holds what ReadTemplate() logs.
        LogCapture cLog;
        const QVector<GUI::HotboxItem> aItems = GUI::Hotbox::ReadTemplate(sPath);
        EXPECT_EQ(aItems.size(), cCase.m_iButtons) << cCase.m_aText.constData();
        if (*cCase.m_pLog)
        {
            // Only the start is compared, since the rest may contain the temporary path or the
            // parser's own wording.
            EXPECT_TRUE(cLog.Text().startsWith(QLatin1String(cCase.m_pLog))) << cLog.Text().toStdString();
        }
        else
        {
            EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
        }
    }
    // The last case left its own text behind, so the first one is written again to check the
    // values read from it.
    QFile cFile(sPath);
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cFile.write(aCases[0].m_aText);
    // Closing flushes the buffered text; without it ReadTemplate() could find an empty file.
    cFile.close();
    const QVector<GUI::HotboxItem> aItems = GUI::Hotbox::ReadTemplate(sPath);
    ASSERT_EQ(aItems.size(), 2);
    EXPECT_EQ(aItems[0].offsetX, -5);
    EXPECT_EQ(aItems[0].offsetY, 7);
    EXPECT_EQ(aItems[0].radius, 30);
    EXPECT_EQ(aItems[0].name, QStringLiteral("Display"));
    EXPECT_EQ(aItems[0].markingMenu, QStringLiteral("M"));
    EXPECT_EQ(aItems[0].icon, QCoreApplication::applicationDirPath() + QStringLiteral("/Icons/a.png"));
    // An unreadable number becomes 0 and the button stays, unlike a number out of range, which
    // removes it.
    EXPECT_EQ(aItems[1].offsetX, 0) << "not a number";
    EXPECT_EQ(aItems[1].radius, 0);
    // Without an icon attribute the path is just the folder.
    EXPECT_EQ(aItems[1].icon, QCoreApplication::applicationDirPath() + QStringLiteral("/Icons/"));

    // A name that leads out of the icon folder names no icon at all.
    ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    cFile.write("<hotbox><hotboxItem name='A' icon='../Radialcmd/Hotbox.xml'/></hotbox>");
    cFile.close();
    const QVector<GUI::HotboxItem> aOutside = GUI::Hotbox::ReadTemplate(sPath);
    ASSERT_EQ(aOutside.size(), 1);
    EXPECT_TRUE(aOutside[0].icon.isEmpty()) << aOutside[0].icon.toStdString();
}

TEST(HotboxTemplate, AFifoInTheTemplatesPlaceIsRefusedAtOnce)
{
    GuiApplication();
    QTemporaryDir cFolder;
    const QString sPath = cFolder.filePath(QStringLiteral("Hotbox.xml"));
    // Opening a FIFO for reading normally blocks until a writer comes. None ever does here, so a
    // reader that simply opened the path would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(sPath).constData(), 0600), 0);
    LogCapture cLog;
    EXPECT_TRUE(GUI::Hotbox::ReadTemplate(sPath).isEmpty());
    EXPECT_TRUE(cLog.Text().startsWith(QStringLiteral("Failed to load Hotbox template %1\n").arg(sPath))) << cLog.Text().toStdString();
}

TEST(HotboxTemplate, TheFirstButtonStrictlyInsideItsCircleIsHit)
{
    QVector<GUI::HotboxItem> aItems(2);
    // The circles are centred at (110, 100) with radius 5 and at (112, 100) with radius 20, so the
    // first lies wholly inside the second.
    aItems[0].offsetX = 10;
    aItems[0].radius = 5;
    aItems[1].offsetX = 12;
    aItems[1].radius = 20;
    const QPoint cCentre(100, 100);
    // The largest offsets and radius a template may give, far from the centre: no overflow.
    QVector<GUI::HotboxItem> aFar(1);
    aFar[0].offsetX = aFar[0].radius = GUI::s_iHotboxPixelLimit;
    // The button's centre lies beyond INT_MAX, which a 32-bit sum could not hold. The point is 10
    // to the right of the hot box's centre, so its distance is the limit less 10, inside the
    // circle.
    EXPECT_EQ(GUI::Hotbox::ButtonAt(aFar, QPoint(INT_MAX - 10, 0), QPoint(INT_MAX, 0)), 0);
    // The points are 4294967285 apart, more than an int can hold, and the result must be a plain
    // miss.
    EXPECT_EQ(GUI::Hotbox::ButtonAt(aFar, QPoint(INT_MIN + 10, 0), QPoint(INT_MAX, 0)), -1);
    // At x = 114 the distances are 4 and 2, inside both circles. At x = 132 the distance to the
    // second centre is exactly 20, which does not count, while 131 gives 19 and does.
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
