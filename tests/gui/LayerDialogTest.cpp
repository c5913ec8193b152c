// The layer panel's frame: its form, the tabs of layer systems and the menu button.
#include "gui/layers/LayerDialog.h"
#include "gui/styles/KalvexMacTabStyle.h"

#include "GuiApplication.h"
#include "IconFolder.h"
#include "MenuViewDouble.h"

#include <QtCore/QMetaMethod>
#include <QtCore/QTranslator>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

using namespace kalvex::test;

namespace {

/// Records the context of each text it is asked for and translates nothing.
class ContextTranslator : public QTranslator
{
public:
    // Without a loaded file the base class reports itself empty. Answering false makes this
    // translator count as one that has texts.
    bool isEmpty() const override { return false; }
    QString translate(const char *pContext, const char *pText, const char *, int) const override
    {
        m_aAsked << QStringLiteral("%1|%2").arg(QLatin1String(pContext), QString::fromUtf8(pText));
        // A null string means that no translation was found, so Qt falls back to the source text
        // and the dialog still shows its own words.
        return QString();
    }
    mutable QStringList m_aAsked;
};

/// Makes the application before the dialog.
struct DialogApplicationFirst
{
    DialogApplicationFirst() { GuiApplication(); }
};

// The application is made in a base class because C++ builds bases ahead of members. A widget such
// as m_cDialog needs an existing application, and without this order the test program would abort.
class LayerDialogTest : public testing::Test, private DialogApplicationFirst
{
protected:

    QTabBar *TabBar() const { return m_cDialog.findChild<QTabBar *>(); }
    QStackedWidget *Stack() const { return m_cDialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget")); }
    QToolButton *MenuButton() const { return m_cDialog.findChild<QToolButton *>(QStringLiteral("menuButton")); }

    LayerDialog m_cDialog;
};

} // namespace

// Works without the fixture because the icon folder and the translator must be in place before the
// dialog is built: its constructor already asks for the texts and the icon.
TEST(LayerDialogForm, IsBuiltWithItsNamesSizesAndTexts)
{
    GuiApplication();
    IconFolder cIcons;
    cIcons.Add(QStringLiteral("menuTriangle.png"), Qt::black);
    ContextTranslator cTranslator;
    QCoreApplication::installTranslator(&cTranslator);
    const LayerDialog cDialog;
    QCoreApplication::removeTranslator(&cTranslator);
    EXPECT_TRUE(cTranslator.m_aAsked.contains(QStringLiteral("LayerDialog|Form")));
    EXPECT_TRUE(cTranslator.m_aAsked.contains(QStringLiteral("LayerDialog|PushButton")));

    EXPECT_EQ(cDialog.objectName(), QStringLiteral("LayerDialog"));
    EXPECT_EQ(cDialog.size(), QSize(368, 561));
    EXPECT_EQ(cDialog.windowTitle(), QStringLiteral("Form"));
    auto *pGrid = qobject_cast<QGridLayout *>(cDialog.layout());
    ASSERT_TRUE(pGrid);
    EXPECT_EQ(pGrid->objectName(), QStringLiteral("gridLayout"));
    EXPECT_EQ(pGrid->spacing(), 6);
    EXPECT_EQ(pGrid->contentsMargins(), QMargins(3, 3, 3, 3));
    auto *pTop = cDialog.findChild<QGridLayout *>(QStringLiteral("gridLayout1"));
    ASSERT_TRUE(pTop);
    EXPECT_EQ(pTop->spacing(), 6);
    EXPECT_EQ(pTop->contentsMargins(), QMargins());
    auto *pTabs = cDialog.findChild<QHBoxLayout *>(QStringLiteral("hboxLayout"));
    ASSERT_TRUE(pTabs);
    EXPECT_EQ(pTabs->spacing(), 0);
    EXPECT_EQ(pTabs->contentsMargins(), QMargins());
    auto *pStack = cDialog.findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
    ASSERT_TRUE(pStack);
    int iRow = -1, iColumn = -1, iRowSpan = 0, iColumnSpan = 0;
    // An item that is not in the grid has index -1, and getItemPosition then leaves its arguments
    // alone. The starting values cannot pass for the expected 1, 0, 1, 3, which means the second
    // row across three columns.
    pGrid->getItemPosition(pGrid->indexOf(pStack), &iRow, &iColumn, &iRowSpan, &iColumnSpan);
    EXPECT_EQ(QList<int>({iRow, iColumn, iRowSpan, iColumnSpan}), QList<int>({1, 0, 1, 3}));

    auto *pButton = cDialog.findChild<QToolButton *>(QStringLiteral("menuButton"));
    ASSERT_TRUE(pButton);
    // The form asks for a translation of "PushButton", yet the finished button has no text, only
    // its icon.
    EXPECT_EQ(pButton->text(), QString());
    EXPECT_EQ(pButton->minimumSize(), QSize(20, 20));
    EXPECT_EQ(pButton->maximumSize(), QSize(20, 20));
    EXPECT_TRUE(pButton->autoRaise());
    EXPECT_FALSE(pButton->icon().isNull());
    EXPECT_EQ(pTop->indexOf(pButton), 0);

    auto *pTabBar = cDialog.findChild<QTabBar *>();
    ASSERT_TRUE(pTabBar);
    EXPECT_EQ(pTabBar->parentWidget(), &cDialog);
    EXPECT_FALSE(pTabBar->drawBase());
    EXPECT_TRUE(dynamic_cast<GUI::KalvexMacTabStyle *>(pTabBar->style()));
    EXPECT_EQ(pTabs->indexOf(pTabBar), 0);
    EXPECT_EQ(pTabBar->count(), 0);

    const QMetaObject *pMeta = cDialog.metaObject();
    EXPECT_STREQ(pMeta->className(), "LayerDialog");
    // Methods inherited from QWidget come before the offset, so the indices from here on count
    // only what the dialog declares itself: one signal, then two slots that differ in their
    // argument type.
    const int o = pMeta->methodOffset();
    ASSERT_EQ(pMeta->methodCount() - o, 3);
    EXPECT_EQ(pMeta->method(o).methodSignature(), QByteArray("systemChanged(QVariant)"));
    EXPECT_EQ(pMeta->method(o).methodType(), QMetaMethod::Signal);
    EXPECT_EQ(pMeta->method(o + 1).methodSignature(), QByteArray("switchToSystem(int)"));
    EXPECT_EQ(pMeta->method(o + 1).parameterNames(), QList<QByteArray>{"i"});
    EXPECT_EQ(pMeta->method(o + 2).methodSignature(), QByteArray("switchToSystem(QVariant)"));
    EXPECT_EQ(pMeta->method(o + 2).parameterNames(), QList<QByteArray>{"name"});
    EXPECT_EQ(pMeta->method(o + 2).methodType(), QMetaMethod::Slot);
}

TEST_F(LayerDialogTest, FirstSystemBecomesCurrentAndLaterOnesWaitBehindIt)
{
    QSignalSpy cChanged(&m_cDialog, &LayerDialog::systemChanged);
    // addSystem puts the page into the stack, which becomes its parent and so its owner. The test
    // does not delete the pages.
    QWidget *pSculpt = new QWidget;
    QWidget *pPaint = new QWidget;
    m_cDialog.addSystem(QStringLiteral("Sculpt"), 0, pSculpt);
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_EQ(cChanged[0][0], QVariant(0));
    m_cDialog.addSystem(QStringLiteral("Paint"), 1, pPaint);
    EXPECT_EQ(cChanged.count(), 1) << "a later system is not announced";
    EXPECT_EQ(TabBar()->currentIndex(), 0);
    EXPECT_EQ(Stack()->currentWidget(), pSculpt);
    EXPECT_EQ(pPaint->parentWidget(), Stack());
    EXPECT_EQ(TabBar()->tabText(1), QStringLiteral("Paint"));
    EXPECT_EQ(TabBar()->tabData(1), QVariant(1));

    m_cDialog.switchToSystem(QVariant(1));
    EXPECT_EQ(TabBar()->currentIndex(), 1);
    EXPECT_EQ(Stack()->currentWidget(), pPaint);
    ASSERT_EQ(cChanged.count(), 2);
    EXPECT_EQ(cChanged[1][0], QVariant(1));

    // The overload for QVariant looks for an id, and the one for int takes a tab position. No tab
    // has id 7, and positions 5 and -1 lie outside the two tabs.
    m_cDialog.switchToSystem(QVariant(7));
    m_cDialog.switchToSystem(5);
    m_cDialog.switchToSystem(-1);
    EXPECT_EQ(cChanged.count(), 2) << "unknown ids and tabs change nothing";
    EXPECT_EQ(TabBar()->currentIndex(), 1);

    m_cDialog.switchToSystem(0);
    EXPECT_EQ(Stack()->currentWidget(), pSculpt);
    EXPECT_EQ(cChanged.count(), 3);
}

TEST_F(LayerDialogTest, SystemWithoutPageTakesTheTabButKeepsTheShownPage)
{
    QWidget *pSculpt = new QWidget;
    m_cDialog.addSystem(QStringLiteral("Sculpt"), 0, pSculpt);
    m_cDialog.addSystem(QStringLiteral("Empty"), 2, nullptr);
    // Created after both systems are added, so the announcement of the first one is not counted.
    QSignalSpy cChanged(&m_cDialog, &LayerDialog::systemChanged);
    // The id 2 belongs to the tab at position 1. That tab becomes current, but with no page to
    // show, the stack stays as it was and no change is announced.
    m_cDialog.switchToSystem(QVariant(2));
    EXPECT_EQ(TabBar()->currentIndex(), 1);
    EXPECT_EQ(Stack()->currentWidget(), pSculpt);
    EXPECT_EQ(Stack()->count(), 1);
    EXPECT_EQ(cChanged.count(), 0);

    LayerDialog cFirstWithoutPage;
    QSignalSpy cFirstChanged(&cFirstWithoutPage, &LayerDialog::systemChanged);
    // Even the first system is not announced if it has no page, though its tab is selected.
    cFirstWithoutPage.addSystem(QStringLiteral("Empty"), 0, nullptr);
    EXPECT_EQ(cFirstWithoutPage.findChild<QTabBar *>()->currentIndex(), 0);
    EXPECT_EQ(cFirstChanged.count(), 0);
}

TEST_F(LayerDialogTest, FirstOfTwoTabsWithOneIdWins)
{
    QWidget *pFirst = new QWidget;
    QWidget *pSecond = new QWidget;
    // A tab with id 9 in front makes positions and ids differ: the ids are 9, 1, 1. Switching to
    // position 2 reads id 1 there and then takes the first tab with that id, at position 1.
    m_cDialog.addSystem(QStringLiteral("Other"), 9, new QWidget);
    m_cDialog.addSystem(QStringLiteral("A"), 1, pFirst);
    m_cDialog.addSystem(QStringLiteral("B"), 1, pSecond);
    QSignalSpy cChanged(&m_cDialog, &LayerDialog::systemChanged);
    m_cDialog.switchToSystem(2); // tab B carries id 1, whose first tab is A
    EXPECT_EQ(TabBar()->currentIndex(), 1);
    EXPECT_EQ(Stack()->currentWidget(), pFirst);
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_EQ(cChanged[0][0], QVariant(1));
}

TEST_F(LayerDialogTest, ClickOnATabShowsItsSystem)
{
    QWidget *pPaint = new QWidget;
    m_cDialog.addSystem(QStringLiteral("Sculpt"), 0, new QWidget);
    m_cDialog.addSystem(QStringLiteral("Paint"), 1, pPaint);
    // Shown first, so that the tab bar has been laid out and tabRect gives the real place to
    // click.
    m_cDialog.show();
    QSignalSpy cChanged(&m_cDialog, &LayerDialog::systemChanged);
    QTest::mouseClick(TabBar(), Qt::LeftButton, {}, TabBar()->tabRect(1).center());
    ASSERT_EQ(cChanged.count(), 1);
    EXPECT_EQ(cChanged[0][0], QVariant(1));
    EXPECT_EQ(Stack()->currentWidget(), pPaint);
}

TEST_F(LayerDialogTest, MenuButtonPressesOpenTheCurrentViewsMenu)
{
    m_cDialog.show();
    QToolButton *pButton = MenuButton();
    // Shows that mouse presses are taken before the button handles them. The count is read ahead
    // of the space key, which presses the button in the normal way.
    QSignalSpy cPressed(pButton, &QAbstractButton::pressed);
    // No page yet: the press is consumed and nothing happens.
    QTest::mousePress(pButton, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(pButton, Qt::LeftButton, {}, QPoint(5, 5));

    auto *pPage = new QWidget;
    // The view is a grandchild of the page, so the lookup has to search deeper than the page's
    // direct children.
    auto *pInner = new QWidget(pPage);
    auto *pView = new MenuViewDouble(pInner);
    m_cDialog.addSystem(QStringLiteral("Sculpt"), 0, pPage);
    for (Qt::MouseButton eButton : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
    {
        QTest::mousePress(pButton, eButton, {}, QPoint(4, 6));
        EXPECT_FALSE(pButton->isDown()) << eButton;
        QTest::mouseRelease(pButton, eButton, {}, QPoint(4, 6));
    }
    EXPECT_EQ(cPressed.count(), 0);
    // The menu gets the position of the press in screen coordinates, once for each of the three
    // mouse buttons. The releases add no entry.
    const QPoint cGlobal = pButton->mapToGlobal(QPoint(4, 6));
    EXPECT_EQ(pView->m_aMenuPositions, QList<QPoint>({cGlobal, cGlobal, cGlobal}));

    // Other events reach the button.
    QTest::keyPress(pButton, Qt::Key_Space);
    EXPECT_TRUE(pButton->isDown());
    QTest::keyRelease(pButton, Qt::Key_Space);
}
