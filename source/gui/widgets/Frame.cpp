#include "gui/widgets/Frame.h"

#include "gui/widgets/TabPanel.h"

#include <QtWidgets/QMainWindow>

namespace GUI {

Frame::Frame(QMainWindow *pWindow, const QString &sTitle) : QDockWidget(sTitle, pWindow)
{
    setObjectName(sTitle);
    setMinimumSize(20, 20);
    setTitleBarWidget(new QWidget(this));
    m_pTabs = new TabPanel(this);
    setWidget(m_pTabs);
}

Frame::~Frame() = default;

void Frame::AddTab(QWidget *pWidget, const QString &sName, const QString &sTitle, int)
{
    m_pTabs->addTab(pWidget, sTitle);
    m_aTabs.insert(sName, pWidget);
}

QWidget *Frame::FindTab(const QString &sName) const
{
    return m_aTabs.value(sName).data();
}

} // namespace GUI
