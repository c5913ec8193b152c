/*
 * Fills a properties page from the curve its owner shows and writes the chosen degree back to it.
 * Both directions look the curve up afresh through Curve(), so the page keeps no pointer of its
 * own to it. Refresh() copies curve to controls under m_bRefreshing, which the slots test before
 * they act. The constructor ends with Refresh(), which needs both controls to exist.
 */
#include "gui/dialogs/CurveProperties.h"

#include "CurveEditor.h"
#include "NURBSCurve.h"
#include "gui/dialogs/CollapsableFrame.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "render/ActiveCamera.h"
#include "render/XCamera.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace GUI {

namespace {

// Entry i of the degree box stands for degree i + 2.
constexpr int s_iLowestDegree = 2;

void RedrawView()
{
    if (kalvex::XCamera *pCamera = kalvex::ActiveXCamera())
        pCamera->RequestRedraw();
}

} // namespace

CurveProperties::CurveProperties(QWidget *pOwner) : PropertyList(pOwner)
{
    auto *pColumn = new QVBoxLayout(this);
    pColumn->setContentsMargins(1, 1, 1, 1);
    pColumn->setAlignment(Qt::AlignTop);
    pColumn->setSizeConstraint(QLayout::SetFixedSize);
    pColumn->addSpacing(4);

    auto *pFrame = new CollapsableFrame(this, QString(), QString(), 0, true, false);
    pFrame->SetHeaderVisible(false);
    pColumn->addWidget(pFrame);
    QWidget *pContent = pFrame->Content();
    QGridLayout *pGrid = pFrame->Grid();

    auto *pDegreeLabel = new QLabel(tr("Degree"), pContent);
    pFrame->StyleLabel(pDegreeLabel);
    m_pDegree = new QComboBox(pContent);
    m_pDegree->setObjectName(QStringLiteral("degree"));
    m_pDegree->addItems({QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // The size hint depends on the entries, so the width is capped after they are added.
    m_pDegree->setMaximumWidth(m_pDegree->sizeHint().width());
    pGrid->addWidget(pDegreeLabel, 0, 0);
    pGrid->addWidget(m_pDegree, 0, 1);

    auto *pVariationLabel = new QLabel(tr("Intensity Variation"), pContent);
    pFrame->StyleLabel(pVariationLabel);
    m_pFalloff = new kalvex::CurveEditor(pContent, "falloff", true);
    m_pFalloff->setFixedSize(130, 130);
    pGrid->addWidget(pVariationLabel, 1, 0);
    pGrid->addWidget(m_pFalloff, 1, 1);

    connect(m_pDegree, &QComboBox::activated, this, &CurveProperties::UpdateDegree);
    Refresh();
}

CurveProperties::~CurveProperties() = default;

kalvex::NURBSCurve *CurveProperties::Curve() const
{
    const auto *pDialog = qobject_cast<const PropertiesDialog *>(m_pOwner);
    // A dialog without a target and one showing another kind of node both give null, since
    // dynamic_cast maps null to null.
    return pDialog ? dynamic_cast<kalvex::NURBSCurve *>(pDialog->Target()) : nullptr;
}

void CurveProperties::Refresh()
{
    m_bRefreshing = true;
    kalvex::NURBSCurve *pCurve = Curve();
    // Matched by text: degree 3 finds "3" at index 1. Degree 5, or no curve, gives -1, and the
    // first entry is shown while the curve keeps its degree.
    const int iEntry = pCurve ? m_pDegree->findText(QString::number(pCurve->GetDegree())) : -1;
    m_pDegree->setCurrentIndex(iEntry < 0 ? 0 : iEntry);
    if (pCurve && pCurve->m_pPressureCurve && m_pFalloff->Curve() != pCurve->m_pPressureCurve)
        m_pFalloff->Init(pCurve->m_pPressureCurve);
    m_bRefreshing = false;
}

void CurveProperties::Update()
{
    if (!m_bRefreshing)
        RedrawView();
}

void CurveProperties::UpdateDegree(int iValue)
{
    if (m_bRefreshing)
        return;
    // Index 1 sets degree 3. Without a curve nothing is set, but the view is still redrawn.
    if (kalvex::NURBSCurve *pCurve = Curve())
        pCurve->SetDegree(iValue + s_iLowestDegree);
    RedrawView();
}

} // namespace GUI
