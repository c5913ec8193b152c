/*
 * Shows one of several pages, picked by a tab bar, under a header row with a menu button. Each
 * added system gets a tab that carries its id, and the tab index leads to its page. User clicks
 * and calls by id meet in one switching method, which moves the tab and the page and then
 * announces the change. The menu button has no menu of its own: its press is passed on to the view
 * in the current page.
 */
#include "LayerDialog.h"

#include "gui/styles/KalvexMacTabStyle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMetaMethod>
#include <QtGui/QIcon>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

LayerDialog::LayerDialog(QWidget *pParent)
    : QWidget(pParent)
{
    // Must come first: the button and the layout used below are created there, and the text it
    // gives the button is cleared again here.
    BuildForm();
    menuButton->setIcon(QIcon(QStringLiteral("Icons/menuTriangle.png")));
    menuButton->setText(QString());
    menuButton->setFixedSize(20, 20);
    menuButton->setAutoRaise(true);
    menuButton->installEventFilter(this);

    tabBar = new QTabBar(this);
    tabBar->setDrawBase(false);
    // A widget does not own its style: the tab bar's child style goes with it.
    auto *pStyle = new GUI::KalvexMacTabStyle;
    pStyle->setParent(tabBar);
    tabBar->setStyle(pStyle);
    hboxLayout->addWidget(tabBar);
    connect(tabBar, &QTabBar::currentChanged, this, qOverload<int>(&LayerDialog::switchToSystem));
}

LayerDialog::~LayerDialog() = default;

void LayerDialog::BuildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("LayerDialog"));
    resize(368, 561);

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(6);
    gridLayout->setContentsMargins(3, 3, 3, 3);

    gridLayout1 = new QGridLayout;
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    gridLayout1->setSpacing(6);
    gridLayout1->setContentsMargins(0, 0, 0, 0);

    menuButton = new QToolButton(this);
    menuButton->setObjectName(QStringLiteral("menuButton"));
    menuButton->setAutoRaise(true);
    gridLayout1->addWidget(menuButton, 0, 0);
    gridLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);

    hboxLayout = new QHBoxLayout;
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout1->addLayout(hboxLayout, 0, 2);
    gridLayout1->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);

    gridLayout->addLayout(gridLayout1, 0, 0);

    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    gridLayout->addWidget(stackedWidget, 1, 0, 1, 3);

    setWindowTitle(QCoreApplication::translate("LayerDialog", "Form"));
    menuButton->setText(QCoreApplication::translate("LayerDialog", "PushButton"));
}

// A null page is allowed; its tab can be selected but leaves the shown page as it is.
void LayerDialog::addSystem(const QString &sTitle, const QVariant &cId, QWidget *pPage)
{
    if (pPage)
        stackedWidget->addWidget(pPage);
    const int iPrevious = tabBar->currentIndex();
    {
        // The first tab added becomes current at once, which would emit currentChanged before its
        // id and page are stored. The signal is blocked and the switch made afterwards: the index
        // goes from -1 to 0 for the first tab and stays 0 for the second, which causes no switch.
        const QSignalBlocker cBlock(tabBar);
        const int iTab = tabBar->addTab(sTitle);
        tabBar->setTabData(iTab, cId);
        // Pages are keyed by tab index, so this holds only as long as tabs keep their positions.
        pages.insert(iTab, pPage);
    }
    if (tabBar->currentIndex() != iPrevious)
        switchToSystem(tabBar->currentIndex());
}

void LayerDialog::switchToSystem(int i)
{
    // An index out of range becomes an invalid id, which matches no tab whose id is valid.
    switchToSystem(i >= 0 && i < tabBar->count() ? tabBar->tabData(i) : QVariant());
}

void LayerDialog::switchToSystem(QVariant name)
{
    int iTab = 0;
    // The first tab with the id wins, so ids have to be unique; an unknown id changes nothing.
    while (iTab < tabBar->count() && tabBar->tabData(iTab) != name)
        ++iTab;
    if (iTab == tabBar->count())
        return;
    QWidget *pPage = pages.value(iTab, nullptr);
    {
        // Blocked so that moving the tab does not call this method again through currentChanged.
        const QSignalBlocker cBlock(tabBar);
        tabBar->setCurrentIndex(iTab);
    }
    if (!pPage)
        return;
    stackedWidget->setCurrentWidget(pPage);
    emit systemChanged(name);
}

bool LayerDialog::eventFilter(QObject *pObject, QEvent *pEvent)
{
    if (pObject != menuButton || pEvent->type() != QEvent::MouseButtonPress)
        return QWidget::eventFilter(pObject, pEvent);
    QWidget *pPage = stackedWidget->currentWidget();
    QObject *pView = pPage ? pPage->findChild<QObject *>(QStringLiteral("view")) : nullptr;
    if (pView)
    {
        // The view is reached by name and signature alone, so showMenu has to be a slot or
        // invokable method taking a QPoint; a view without it is passed over.
        const int iSlot = pView->metaObject()->indexOfMethod("showMenu(QPoint)");
        if (iSlot >= 0)
            pView->metaObject()->method(iSlot).invoke(
                pView, Q_ARG(QPoint, static_cast<QMouseEvent *>(pEvent)->globalPosition().toPoint()));
    }
    // The press ends here, so the button itself does not react to it.
    return true;
}
