#include "gui/layers/LayerFilterList.h"

#include "Node.h"
#include "ViewPortFilter.h"
#include "render/SceneView.h"

#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

LayerFilterList::LayerFilterList(QWidget *pParent, const QString &sName) : QWidget(pParent)
{
    setObjectName(sName.isEmpty() ? QStringLiteral("LayerFilterList") : sName);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pFilters = new QListWidget(this);
    pLayout->addWidget(m_pFilters);
    Refresh();
}

LayerFilterList::~LayerFilterList() = default;

void LayerFilterList::Refresh()
{
    m_pFilters->clear();
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (!pView)
        return;
    for (unsigned i = 0; i < pView->FilterCount(); ++i)
        m_pFilters->addItem(pView->Filter(i)->Name());
}

QWidget *LayerFilterList::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("LayerFilterList") ? new LayerFilterList(pParent, sName) : nullptr;
}

} // namespace GUI
