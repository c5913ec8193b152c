// The layer header: its set-up, the lock and eye pictures in their sections and the column menu.
#include "gui/layers/HeaderView.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"

#include "GuiApplication.h"
#include "IconFolder.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex::test;

namespace {

// A copy of what a menu action showed, because the actions themselves are gone by the time a test
// looks at the entries.
struct MenuEntry
{
    QString m_sText;
    bool m_bChecked;
    int m_iSection;
};

class HeaderViewTest : public testing::Test
{
protected:
    HeaderViewTest()
    {
        // The application has to exist before any widget is made. The pictures are written before
        // any header is constructed, as the header's minimum section size depends on the eye's
        // width.
        GuiApplication();
        m_cIcons.Add(QStringLiteral("eye.png"), Qt::blue, 13, 9);
        m_cIcons.Add(QStringLiteral("lock.png"), Qt::red, 6, 4);
    }

    /// A tree view over a model of the system with this header, shown.
    void Show(int iSystem)
    {
        m_pModel = std::make_unique<LayerModel>(iSystem);
        m_pModel->insertRows(0, 2);
        m_pView = std::make_unique<QTreeView>();
        // The view takes ownership of the header in setHeader(), so m_pHeader is a plain pointer
        // that is valid as long as m_pView lives.
        m_pHeader = new HeaderView(Qt::Horizontal);
        m_pView->setHeader(m_pHeader);
        m_pView->setModel(m_pModel.get());
        m_pView->resize(900, 200);
        m_pView->show();
    }

    /// Right-presses the header over the section; the menu's entries as shown, then the
    /// entry with the text is chosen (none: the menu is closed). The actions must be gone
    /// afterwards.
    std::vector<MenuEntry> RightPress(int iSection, const QString &sChoice)
    {
        std::vector<MenuEntry> aEntries;
        QList<QPointer<QAction>> aActions;
        // Queued before the press, because the press is expected to block in the menu's own event
        // loop; the timer then fires inside that loop, while the menu is open. The lambda captures
        // locals by reference, which holds because it runs before this method returns.
        QTimer::singleShot(0, [&] {
            auto *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // Without a menu the entries stay empty, and the caller's comparison fails instead of
            // this lambda crashing.
            if (!pMenu)
                return;
            QAction *pChoice = nullptr;
            for (QAction *pAction : pMenu->actions())
            {
                // Read before anything is chosen, so the check marks show the state before the
                // toggle.
                aEntries.push_back({pAction->text(), pAction->isChecked(), pAction->data().toInt()});
                aActions.append(pAction);
                EXPECT_TRUE(pAction->isCheckable());
                if (pAction->text() == sChoice)
                    pChoice = pAction;
            }
            // A real click at the centre of the entry, so the choice takes the same way as a
            // user's. One of the two branches has to end the menu, or its event loop would go on
            // and the test would hang.
            if (pChoice)
                QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pChoice).center());
            else
                pMenu->close();
        });
        const QPoint cAt(m_pHeader->sectionViewportPosition(iSection) + 2, m_pHeader->height() / 2);
        QTest::mousePress(m_pHeader->viewport(), Qt::RightButton, {}, cAt);
        QTest::mouseRelease(m_pHeader->viewport(), Qt::RightButton, {}, cAt);
        // The press has returned and the menu is closed, so each QPointer must have been cleared
        // by the deletion of its action.
        for (const QPointer<QAction> &pAction : aActions)
            EXPECT_TRUE(pAction.isNull()) << "an action of the menu outlived it";
        return aEntries;
    }

    IconFolder m_cIcons;
    // The model is declared before the view and so destroyed after it; the view never refers to a
    // dead model.
    std::unique_ptr<LayerModel> m_pModel;
    std::unique_ptr<QTreeView> m_pView;
    HeaderView *m_pHeader = nullptr;
};

QStringList Texts(const std::vector<MenuEntry> &aEntries)
{
    QStringList aTexts;
    for (const MenuEntry &c : aEntries)
        aTexts << c.m_sText;
    return aTexts;
}

} // namespace

TEST_F(HeaderViewTest, SectionsMoveStretchAndKeepRoomForTheEye)
{
    // A bare header without view or model: these settings come from its constructor alone, and the
    // eye's width from the fixture's 13 × 9 picture.
    const HeaderView cHeader(Qt::Horizontal);
    EXPECT_TRUE(cHeader.sectionsMovable());
    EXPECT_TRUE(cHeader.stretchLastSection());
    EXPECT_EQ(cHeader.defaultAlignment(), Qt::AlignLeft);
    EXPECT_EQ(cHeader.minimumSectionSize(), 16) << "13 × 1.25 = 16.25";
}

TEST_F(HeaderViewTest, LockAndEyeAreCentredInTheirSections)
{
    Show(LayerModel::SystemPaint);
    // Odd remainders test the rounding: (31 - 6) / 2 gives 12 for the lock and (40 - 13) / 2 gives
    // 13 for the eye.
    m_pHeader->resizeSection(1, 31);
    m_pHeader->resizeSection(2, 40);
    m_pHeader->moveSection(2, 0); // logical sections keep their pictures wherever they stand
    // Lets pending layout and paint events run before the picture is taken.
    QCoreApplication::processEvents();
    // The viewport is grabbed, not the whole header, so that image coordinates match
    // sectionViewportPosition().
    const QImage cImage = m_pHeader->viewport()->grab().toImage();
    const int h = m_pHeader->viewport()->height();

    const struct
    {
        int m_iSection;
        QColor m_cColour;
        int m_iWidth;
        int m_iHeight;
    } aPictures[] = {{1, Qt::red, 6, 4}, {2, Qt::blue, 13, 9}};
    for (const auto &c : aPictures)
    {
        const int iLeft = m_pHeader->sectionViewportPosition(c.m_iSection);
        const int x = iLeft + (m_pHeader->sectionSize(c.m_iSection) - c.m_iWidth) / 2;
        const int y = (h - c.m_iHeight) / 2;
        // Two opposite corners must have the colour and the pixels just outside must not, which
        // pins both position and size of the picture without comparing every pixel.
        EXPECT_EQ(cImage.pixelColor(x, y), c.m_cColour) << c.m_iSection;
        EXPECT_EQ(cImage.pixelColor(x + c.m_iWidth - 1, y + c.m_iHeight - 1), c.m_cColour) << c.m_iSection;
        EXPECT_NE(cImage.pixelColor(x - 1, y), c.m_cColour) << c.m_iSection;
        EXPECT_NE(cImage.pixelColor(x, y - 1), c.m_cColour) << c.m_iSection;
        EXPECT_NE(cImage.pixelColor(x + c.m_iWidth, y + c.m_iHeight - 1), c.m_cColour) << c.m_iSection;
    }
    // No picture in any other section.
    for (int iSection : {0, 3, 4})
    {
        const int iLeft = m_pHeader->sectionViewportPosition(iSection);
        for (int x = iLeft; x < iLeft + m_pHeader->sectionSize(iSection); ++x)
            for (int y = 0; y < h; ++y)
            {
                const QColor cPixel = cImage.pixelColor(x, y);
                // ASSERT ends the test at the first stray pixel instead of reporting thousands of
                // them.
                ASSERT_TRUE(cPixel != QColor(Qt::red) && cPixel != QColor(Qt::blue)) << iSection << " at " << x << "," << y;
            }
    }
}

TEST_F(HeaderViewTest, RightPressListsTheColumnsAndTogglesTheChosenOne)
{
    Show(LayerModel::SystemSculpt);
    // The sculpt system has five columns; the index of an entry is also its logical section, so
    // "Strength" is section 3.
    const std::vector<MenuEntry> aEntries = RightPress(0, QStringLiteral("Strength"));
    EXPECT_EQ(Texts(aEntries), (QStringList{QStringLiteral("Name"), QStringLiteral("Locked"), QStringLiteral("Visible"),
                                            QStringLiteral("Strength"), QStringLiteral("L")}));
    for (int i = 0; i < int(aEntries.size()); ++i)
    {
        EXPECT_TRUE(aEntries[i].m_bChecked) << i;
        EXPECT_EQ(aEntries[i].m_iSection, i);
    }
    EXPECT_TRUE(m_pHeader->isSectionHidden(3));

    const std::vector<MenuEntry> aAgain = RightPress(0, QStringLiteral("Strength"));
    ASSERT_EQ(aAgain.size(), 5u);
    // The first list was read before the click and had the entry checked; the effect of the toggle
    // shows in this second one, whose click then brings the column back.
    EXPECT_FALSE(aAgain[3].m_bChecked);
    EXPECT_TRUE(aAgain[4].m_bChecked);
    EXPECT_FALSE(m_pHeader->isSectionHidden(3));

    RightPress(0, QString());
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(m_pHeader->isSectionHidden(i)) << "closing the menu changes nothing";
}

TEST_F(HeaderViewTest, TheLastShownColumnStays)
{
    Show(LayerModel::SystemPaint);
    // Hides nine of the ten columns of the paint system, leaving just "Name".
    for (int i = 1; i < 10; ++i)
        m_pHeader->setSectionHidden(i, true);
    const std::vector<MenuEntry> aEntries = RightPress(0, QStringLiteral("Name"));
    // Hidden columns are listed as well, otherwise they could not be brought back.
    EXPECT_EQ(Texts(aEntries),
              (QStringList{QStringLiteral("Name"), QStringLiteral("Locked"), QStringLiteral("Visible"),
                           QStringLiteral("Strength"), QStringLiteral("Mode"), QStringLiteral("Render As"),
                           QStringLiteral("Size"), QStringLiteral("Bits"), QStringLiteral("Format"),
                           QStringLiteral("Path")}));
    // Hiding the last column would leave no section to press for the menu.
    EXPECT_FALSE(m_pHeader->isSectionHidden(0));
    RightPress(0, QStringLiteral("Path"));
    EXPECT_FALSE(m_pHeader->isSectionHidden(9));
    // Works only after "Path" has been shown, as "Name" is then no longer the last one.
    RightPress(0, QStringLiteral("Name"));
    EXPECT_TRUE(m_pHeader->isSectionHidden(0)) << "another column is shown now";
}

TEST_F(HeaderViewTest, OtherButtonsGetThePlainHeaderHandling)
{
    Show(LayerModel::SystemPaint);
    // QHeaderView emits sectionPressed only while its sections are clickable.
    m_pHeader->setSectionsClickable(true);
    QSignalSpy cPressed(m_pHeader, &QHeaderView::sectionPressed);
    // The middle of the section, away from its edges, where a press would start a resize instead.
    const QPoint cMiddle(m_pHeader->sectionViewportPosition(3) + m_pHeader->sectionSize(3) / 2, m_pHeader->height() / 2);
    QTest::mousePress(m_pHeader->viewport(), Qt::LeftButton, {}, cMiddle);
    QTest::mouseRelease(m_pHeader->viewport(), Qt::LeftButton, {}, cMiddle);
    ASSERT_EQ(cPressed.count(), 1);
    EXPECT_EQ(cPressed[0][0].toInt(), 3);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}
