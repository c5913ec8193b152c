#include "gui/dialogs/SceneViewDialog.h"

#include "Kernel.h"
#include "Scene.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

#include <QtCore/QEvent>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

SceneViewDialog::SceneViewDialog(QWidget *pParent, const QString &sName) : Dialog(pParent, sName)
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setSizeConstraint(QLayout::SetFixedSize);
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    auto *pCamera = pScene ? dynamic_cast<kalvex::XCamera *>(pScene->ActiveCamera()) : nullptr;
    m_pView = new kalvex::SceneView(pCamera, this);
    m_pView->setObjectName(QStringLiteral("3D view"));
    // An OpenGL widget asks for no size of its own: without one the fixed-size layout would
    // fold the window to its margins.
    m_pView->setMinimumSize(320, 240);
    pLayout->addWidget(m_pView);
}

SceneViewDialog::~SceneViewDialog() = default;

bool SceneViewDialog::event(QEvent *pEvent)
{
    switch (pEvent->type())
    {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return Dialog::event(pEvent);
    }
}

} // namespace GUI
