#include "gui/dialogs/UVView.h"

#include <QtGui/QOpenGLContext>
#include <QtGui/QOpenGLFunctions>

namespace GUI {

UVView *UVView::s_pCurrent = nullptr;

UVView::UVView(QWidget *pParent, const QString &sName) : CameraView(nullptr, pParent)
{
    setObjectName(sName);
    setMouseTracking(true);
    s_pCurrent = this;
}

UVView::~UVView()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

void UVView::paintGL()
{
    QOpenGLFunctions *pGL = context()->functions();
    const QColor cBack = palette().color(QPalette::Window);
    pGL->glClearColor(cBack.redF(), cBack.greenF(), cBack.blueF(), 1.0f);
    pGL->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

} // namespace GUI
