// The colour picker as a user meets it in the main window: with the paint brush current,
// "Open Color Chooser Dialog" opens the picker on the brush's paint colour; a drag on the ring
// and a click on a palette cell set that colour; Done records it in the history; a stroke
// records it only once; the picker comes back where it was; Revert puts the colour back.
// The properties tab shows the paint brush's colour row, which follows the brush's colour.
// Pictures of the picker are left in the output folder.
#include "MainWindowFixture.h"

#include "AttributeInstance.h"
#include "BrushOperation.h"
#include "Color.h"
#include "Kernel.h"
#include "Scene.h"
#include "gui/brushes/colour/QorvtColorHistoryQueue.h"
#include "gui/brushes/colour/QorvtColorHistoryWidget.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "gui/brushes/colour/QorvtColorRingWidget.h"
#include "gui/brushes/colour/QorvtColorWell.h"
#include "gui/brushes/colour/QorvtFrameLayout.h"
#include "gui/brushes/colour/QorvtPaletteWidget.h"
#include "CollapsableContainer.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/Frame.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/TrayItem.h"
#include "interaction/GUIInterface.h"

#include <QtCore/QFile>
#include <QtGui/QScreen>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace kalvex::test {
namespace {

using MainWindowColourPicker = MainWindowFixture;

Color PaintColour(BrushOperation &cOperation)
{
    return dynamic_cast<AttributeInstance<Color> &>(*cOperation.AttributeByID(QStringLiteral("paintcolor"))).Value();
}

bool Near(const Color &a, const QorvtColor &b)
{
    return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f;
}

void Keep(QWidget &cWidget, const QString &sFolder, const char *pName)
{
    cWidget.grab().save(sFolder + QLatin1Char('/') + QLatin1String(pName));
}

/// A left drag across the widget, through the window system's event path.
void Drag(QWidget &cWidget, QPoint cFrom, QPoint cTo)
{
    QTest::mousePress(&cWidget, Qt::LeftButton, Qt::NoModifier, cFrom);
    for (int i = 1; i <= 4; ++i)
        QTest::mouseMove(&cWidget, cFrom + (cTo - cFrom) * i / 4);
    QTest::mouseRelease(&cWidget, Qt::LeftButton, Qt::NoModifier, cTo);
}

/// Makes the tray's "Paint Brush" the current tool; its operation, or null.
BrushOperation *PressPaintBrush()
{
    GUI::MTray *pTray = nullptr;
    for (GUI::MTray *p : GUI::MTray::Trays())
        if (p->objectName() == QLatin1String("PaintTools"))
            pTray = p;
    if (!pTray)
        return nullptr;
    int iPaintBrush = 0;
    while (iPaintBrush < pTray->Items().size() && pTray->Items()[iPaintBrush]->Name() != QLatin1String("Paint Brush"))
        ++iPaintBrush;
    GUI::MTray::PressItem(QStringLiteral("PaintTools"), iPaintBrush + 1, true);
    QApplication::processEvents();
    return dynamic_cast<BrushOperation *>(Kernel()->m_pActiveBrush.Value());
}

} // namespace

TEST_F(MainWindowColourPicker, ThePropertiesTabShowsThePaintBrushsColour)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    BrushOperation *pOperation = PressPaintBrush();
    ASSERT_NE(pOperation, nullptr);
    auto *pProperties = qobject_cast<GUI::PropertiesDialog *>(
        qobject_cast<GUI::Frame *>(m_pWindow->Frames()[3])->Widget(QStringLiteral("Properties")));
    ASSERT_NE(pProperties, nullptr);
    ASSERT_NE(pProperties->Editor(), nullptr);
    EXPECT_EQ(pProperties->Target(), pOperation);
    auto *pRow = pProperties->Editor()->findChild<GUI::ColorButton *>(QStringLiteral("colorButton"));
    ASSERT_NE(pRow, nullptr);
    dynamic_cast<AttributeInstance<Color> &>(*pOperation->AttributeByID(QStringLiteral("paintcolor")))
        .SetValue(Color(0.0f, 0.0f, 1.0f, 1.0f), 0);
    EXPECT_EQ(pRow->Color(), QColor::fromRgbF(0.0f, 0.0f, 1.0f));
}

TEST_F(MainWindowColourPicker, ThePickerEditsThePaintBrushsColour)
{
    if (!Start())
        GTEST_SKIP() << "no display";
    m_pWindow->show();
    QApplication::processEvents();
    // A real model under the brush when the test models are installed.
    const QString sModel = QStringLiteral("/usr/share/assimp/models/OBJ/WusonOBJ.obj");
    if (QFile::exists(sModel))
    {
        Scene::LoadData cData(true, -1, 0);
        Kernel()->Scene()->Import(cData, sModel);
    }
    BrushOperation *pOperation = PressPaintBrush();
    ASSERT_NE(pOperation, nullptr);
    const Color cOpening = PaintColour(*pOperation);

    GUI::Interface &cInterface = *GUI::Interface::Current();
    QorvtColorPicker &cPicker = *cInterface.ColorPicker();
    EXPECT_EQ(cPicker.parentWidget(), m_pWindow.get());
    cInterface.Events().Dispatch(GUI::FunctionEvent::Press, QStringLiteral("Open Color Chooser Dialog"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cPicker));
    EXPECT_EQ(cPicker.windowTitle(), QStringLiteral("Color Chooser: %1 paintcolor").arg(pOperation->Name()));
    Keep(cPicker, OutputFolder(), "picker-opened.png");
    QTest::qWait(200);
    QGuiApplication::primaryScreen()->grabWindow(0).save(OutputFolder() + QStringLiteral("/window-with-picker.png"));

    // A drag in the ring's square down to its bottom right (full saturation and value), then one
    // along the band to the west (cyan): the brush takes the colour the drags settle on.
    auto &cRing = *cPicker.findChild<QorvtColorRingWidget *>();
    const QPoint cCentre = cRing.rect().center();
    const int iBand = std::min(cRing.width(), cRing.height()) / 2 - 8;
    Drag(cRing, cCentre, cCentre + QPoint(iBand / 2 - 4, iBand / 2 - 4));
    Drag(cRing, cCentre + QPoint(-iBand, -20), cCentre + QPoint(-iBand, 0));
    QApplication::processEvents();
    const QorvtColor cDragged = cPicker.currentColor();
    EXPECT_TRUE(Near(PaintColour(*pOperation), cDragged));
    EXPECT_FALSE(Near(cOpening, cDragged)) << "the drag changed the colour";
    EXPECT_LT(cDragged.r, 0.1f) << "cyan";
    EXPECT_GT(cDragged.g, 0.9f);
    Keep(cPicker, OutputFolder(), "picker-ring-dragged.png");

    // A palette cell: open the palettes and click the second cell.
    cPicker.paletteFrame()->setCollapsed(false);
    QApplication::processEvents();
    auto &cWell = *cPicker.findChild<QorvtPaletteWidget *>()->well();
    QTest::mouseClick(&cWell, Qt::LeftButton, Qt::NoModifier, QPoint(cWell.width() / 16 + 3, 3));
    QApplication::processEvents();
    const QorvtColor cCell = cPicker.currentColor();
    EXPECT_TRUE(Near(PaintColour(*pOperation), cCell));
    Keep(cPicker, OutputFolder(), "picker-palette.png");

    // Done: the colour enters the history.
    const QPoint cPlace = cPicker.pos();
    cPicker.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_FALSE(cPicker.isVisible());
    QorvtColorHistoryQueue &cQueue = *cPicker.historyWidget()->queue();
    ASSERT_FALSE(cQueue.colors().isEmpty());
    EXPECT_EQ(cQueue.colors().last().toQColor(), cCell.toQColor());
    const qsizetype iEntries = cQueue.colors().size();

    // A stroke of the paint brush adds nothing for a colour already committed.
    Kernel()->m_eStrokeBegin.Trigger();
    EXPECT_EQ(cQueue.colors().size(), iEntries);

    // Shown again it is where it was; Revert puts the opening colour back.
    cInterface.Events().Dispatch(GUI::FunctionEvent::Press, QStringLiteral("Open Color Chooser Dialog"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cPicker));
    EXPECT_EQ(cPicker.pos(), cPlace);
    const Color cReopened = PaintColour(*pOperation);
    Drag(cRing, cCentre, cCentre + QPoint(iBand / 2 - 4, iBand / 2 - 4));
    QApplication::processEvents();
    EXPECT_FALSE(Near(cReopened, cPicker.currentColor()));
    // A stroke now records the changed colour once.
    Kernel()->m_eStrokeBegin.Trigger();
    Kernel()->m_eStrokeBegin.Trigger();
    EXPECT_EQ(cQueue.colors().size(), iEntries + 1);
    Keep(cPicker, OutputFolder(), "picker-history.png");
    cPicker.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(cPicker.isVisible());
    EXPECT_TRUE(Near(PaintColour(*pOperation), QorvtColor(cReopened.r, cReopened.g, cReopened.b, 1.f)));
}

} // namespace kalvex::test
