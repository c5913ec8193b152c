#include "gui/dialogs/BadGeometry.h"

#include "Kernel.h"
#include "Scene.h"
#include "mesh/XGeometry.h"
#include "render/ActiveCamera.h"
#include "render/XCamera.h"

#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtGui/QPixmap>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

namespace {

// Deleted with its parent, the main window; the next report then makes a new one.
QPointer<BadGeometry> &BadGeometryWindow()
{
    static QPointer<BadGeometry> s_pWindow;
    return s_pWindow;
}

// Sets the problem highlight of every geometry of the scene, when there is one, and redraws
// the active camera, when there is one.
void HighlightEveryGeometry(bool bHighlight)
{
    if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
        for (unsigned g = 0; g < pScene->GeometryCount(); ++g)
            if (auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(pScene->Geometry(g)))
                pGeometry->m_bProblemHighlight = bHighlight;
    if (kalvex::XCamera *pCamera = kalvex::ActiveXCamera())
        pCamera->RequestRedraw();
}

} // namespace

BadGeometry::BadGeometry(QWidget *pParent, const QString &sTitle, const QString &sText)
    : QDialog(pParent), m_pText(new QLabel(sText, this)), m_pHighlight(new QCheckBox(tr("Highlight affected edges"), this)),
      m_pIcon(new QLabel(this))
{
    setWindowTitle(sTitle);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(10, 10, 10, 10);
    m_pText->setTextFormat(Qt::AutoText);
    pLayout->addWidget(m_pText);
    auto *pRow = new QHBoxLayout;
    m_pIcon->setPixmap(QPixmap(QStringLiteral("Icons/EdgeValenceIssue2.png")));
    pRow->addWidget(m_pIcon);
    pRow->addWidget(m_pHighlight, 0, Qt::AlignBottom);
    pLayout->addLayout(pRow);
    connect(m_pHighlight, &QCheckBox::toggled, this, &BadGeometry::OnHighlight);
}

BadGeometry::~BadGeometry() = default;

BadGeometry *BadGeometry::Instance()
{
    QPointer<BadGeometry> &pWindow = BadGeometryWindow();
    if (!pWindow)
        pWindow = new BadGeometry(kalvex::Kernel()->MainWindow(), QString(), QString());
    pWindow->m_pHighlight->setChecked(false);
    return pWindow;
}

void BadGeometry::SetText(const QString &sTitle, const QString &sText)
{
    setWindowTitle(sTitle);
    m_pText->setText(sText);
}

void BadGeometry::OnHighlight(bool)
{
    HighlightEveryGeometry(m_pHighlight->isChecked());
}

void BadGeometry::reject()
{
    m_pHighlight->setChecked(false);
    QDialog::reject();
}

void BadGeometry::closeEvent(QCloseEvent *pEvent)
{
    // Unticked quietly: the one walk below clears the highlights and redraws.
    {
        const QSignalBlocker cBlock(m_pHighlight);
        m_pHighlight->setChecked(false);
    }
    QDialog::closeEvent(pEvent);
    HighlightEveryGeometry(false);
}

} // namespace GUI
