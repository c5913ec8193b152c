// The paint tools as a user meets them: with the paint brush plug-in loaded, the paint tools
// tray lists its fifteen tools, and choosing Paint Brush there makes the paint brush the
// active brush and asks the layer panel for the paint layers.
#include "MainWindowFixture.h"

#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/GUIInterface.h"
#include "interaction/InterfaceWidgets.h"

#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using MainWindowPaint = MainWindowFixture;

GUI::MTray *TrayNamed(const QString &sName)
{
    for (GUI::MTray *pTray : GUI::MTray::Trays())
        if (pTray->objectName() == sName)
            return pTray;
    return nullptr;
}

} // namespace

TEST_F(MainWindowPaint, PaintToolsTrayChoosesThePaintBrush)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();

    GUI::MTray *pTray = TrayNamed(QStringLiteral("PaintTools"));
    ASSERT_NE(pTray, nullptr);
    QStringList aNames;
    for (const auto *pItem : pTray->Items())
        aNames << pItem->Name();
    int iPaintBrush = -1;
    for (const char *pTool : {"Paint Brush", "Projection", "Airbrush", "Pencil", "Paint Erase", "Clone", "Dry Brush", "Blur",
                              "Dodge", "Burn", "Contrast", "Sponge", "Hue", "Hue Shift", "Invert"})
        EXPECT_TRUE(aNames.contains(QString::fromLatin1(pTool))) << pTool << ' ' << aNames.join(u',').toStdString();
    iPaintBrush = int(aNames.indexOf(QStringLiteral("Paint Brush")));
    ASSERT_GE(iPaintBrush, 0);

    GUI::MTray::PressItem(QStringLiteral("PaintTools"), iPaintBrush + 1, true);
    QApplication::processEvents();
    auto *pBrush = dynamic_cast<BrushOperation *>(Kernel()->m_pActiveBrush.Value());
    ASSERT_NE(pBrush, nullptr);
    EXPECT_EQ(pBrush->RuntimeClass()->Name(), QStringLiteral("Pigmentstroke"));
    ASSERT_NE(pBrush->ActiveConfiguration(), nullptr);
    EXPECT_EQ(pBrush->ActiveConfiguration()->Name(), QStringLiteral("Paint Brush"));
    EXPECT_EQ(GUI::Interface::Widgets().LayerDialogSystem(), 1);
}

} // namespace kalvex::test
