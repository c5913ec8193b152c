/*
 * Sets up a dock widget around one tab panel and ties its dock features to whether it floats. The
 * panel is found again by its object name, while added widgets are kept in a map of guarded
 * pointers.
 */
#include "gui/widgets/Frame.h"

#include "gui/widgets/EmptyTitleWidget.h"
#include "gui/widgets/ScrolledTabs.h"
#include "gui/widgets/TabPanel.h"

namespace GUI {

Frame::Frame(QWidget *pParent, const QString &sTitle) : QDockWidget(sTitle, pParent)
{
    setObjectName(sTitle);
    auto *pPanel = new TabPanel(this, QStringLiteral("tab"));
    pPanel->SetOwningFrame(this);
    setWidget(pPanel);
    // Called once by hand, since the signal connected below reports later changes only.
    TopLevelChanged(false);
    setWindowTitle(objectName());
    setMinimumHeight(20);
    setMinimumWidth(20);
    setTitleBarWidget(new EmptyTitleWidget(this));
    connect(this, &QDockWidget::topLevelChanged, this, &Frame::TopLevelChanged);
}

Frame::~Frame() = default;

void Frame::AddWidget(QWidget *pWidget, const QString &sKey, const QString &sTitle)
{
    // Without a panel of this name no tab is made, yet the widget is still recorded.
    if (auto *pPanel = findChild<TabPanel *>(QStringLiteral("tab")))
        AddScrolledTab(pPanel, pWidget, sTitle);
    m_aWidgets.insert(sKey, pWidget);
}

QWidget *Frame::Widget(const QString &sKey)
{
    return m_aWidgets[sKey].data();
}

void Frame::TopLevelChanged(bool bFloating)
{
    // Starting from the current set keeps flags not named here.
    DockWidgetFeatures eFeatures = features();
    eFeatures.setFlag(DockWidgetVerticalTitleBar, false);
    for (DockWidgetFeature eFeature : {DockWidgetClosable, DockWidgetMovable, DockWidgetFloatable})
        eFeatures.setFlag(eFeature, bFloating);
    setFeatures(eFeatures);
}

} // namespace GUI
