/*
 * Shows the figures of one geometry and switches its active level. SetGeometry fills the
 * read-outs; Refresh, a completed level change and the loss of the geometry lead there. While it
 * runs m_bUpdating is set, which makes Update and OnNodeEvent do nothing instead of entering it
 * again. OnSetActiveLevel looks up the typed index, changes the level, refreshes the other views
 * and then shows what is active.
 */
#include "gui/dialogs/ObjectInfo.h"

#include "gui/dialogs/PropertiesDialog.h"
#include "gui/dialogs/SceneInfoDialog.h"
#include "gui/layers/LayerList.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "render/ActiveCamera.h"
#include "render/XCamera.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace GUI {

namespace {

void RedrawView()
{
    if (kalvex::XCamera *pCamera = kalvex::ActiveXCamera())
        pCamera->RequestRedraw();
}

void RefreshFirstLayerList()
{
    // The head passes the refresh on down the chain.
    if (LayerList *pFirst = LayerList::s_pFirst)
        pFirst->Refresh();
}

/// The geometry's level of that index, or null; never makes a level.
XSubdivisionLevel *LevelOfIndex(const kalvex::XGeometry &cGeometry, int iIndex)
{
    // The sign is tested before the cast, since -1 as unsigned would be 4294967295 and no longer
    // look invalid. An index between or beyond the existing levels gives null.
    for (XSubdivisionLevel *pLevel = cGeometry.GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        if (iIndex >= 0 && pLevel->Index() == unsigned(iIndex))
            return pLevel;
    return nullptr;
}

} // namespace

// The base gets no parent, so the panel is a top-level window without an owner until a layout
// takes it in.
ObjectInfo::ObjectInfo(QWidget * /*pOwner*/, const QString & /*sName*/, bool bFramed)
    : Node(QString(), QString()), PropertyList(nullptr)
{
    setFrameStyle(bFramed ? QFrame::WinPanel | QFrame::Raised : QFrame::NoFrame);
    auto *pColumn = new QVBoxLayout(this);
    pColumn->setContentsMargins(5, 5, 5, 5);
    pColumn->setAlignment(Qt::AlignTop);
    // This spacing is item 0 of the column and the grid is item 1. AddCaption fetches the grid by
    // that number, so nothing may be inserted before it.
    pColumn->addSpacing(4);
    auto *pGrid = new QGridLayout();
    pGrid->setContentsMargins(0, 0, 0, 0);
    pColumn->addLayout(pGrid);
    pColumn->addSpacing(4);

    m_pActiveLevelLabel = AddCaption(tr("Active Level"), QStringLiteral("ActiveLevel_label"), 0, 0);
    m_pActiveLevel = new QLineEdit(QStringLiteral("0"), this);
    m_pActiveLevel->setObjectName(QStringLiteral("ActiveLevel"));
    // No range is set, so negative numbers pass the validator and are turned down later by
    // LevelOfIndex. Text the validator does not accept, such as an empty field, does not raise
    // editingFinished.
    m_pActiveLevel->setValidator(new QIntValidator(m_pActiveLevel));
    // Looks like the other read-outs: no frame, the panel's own background.
    m_pActiveLevel->setFrame(false);
    m_pActiveLevel->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_pActiveLevel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    pGrid->addWidget(m_pActiveLevel, 0, 1);
    AddCaption(tr("Face Count"), QStringLiteral("FaceCount_label"), 0, 2);
    m_pFaceCount = AddValue(tr("-"), QStringLiteral("FaceCount"), 0, 3);
    AddCaption(tr("Highest Level"), QStringLiteral("HighestLevel_label"), 1, 0);
    m_pHighestLevel = AddValue(tr("-"), QStringLiteral("HighestLevel"), 1, 1);
    AddCaption(tr("Memory Used"), QStringLiteral("MemoryUsage_label"), 1, 2);
    m_pMemoryUsage = AddValue(tr("-"), QStringLiteral("MemoryUsage"), 1, 3);

    connect(m_pActiveLevel, &QLineEdit::editingFinished, this, &ObjectInfo::OnSetActiveLevel);
    // Comes last because it writes to the labels and the field made above.
    SetGeometry(nullptr);
}

ObjectInfo::~ObjectInfo() = default;

QLabel *ObjectInfo::AddCaption(const QString &sText, const QString &sName, int iRow, int iColumn)
{
    auto *pLabel = new QLabel(sText, this);
    pLabel->setObjectName(sName);
    pLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    static_cast<QGridLayout *>(layout()->itemAt(1)->layout())->addWidget(pLabel, iRow, iColumn);
    return pLabel;
}

QLabel *ObjectInfo::AddValue(const QString &sText, const QString &sName, int iRow, int iColumn)
{
    // A value is a caption aligned to the left; both go into the same grid.
    QLabel *pLabel = AddCaption(sText, sName, iRow, iColumn);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return pLabel;
}

QSize ObjectInfo::sizeHint() const
{
    return {200, 50};
}

kalvex::XGeometry *ObjectInfo::Geometry() const
{
    return m_cGeometry.Value();
}

void ObjectInfo::Refresh()
{
    // Setting the same geometry again reads its figures anew.
    SetGeometry(Geometry());
}

void ObjectInfo::SetGeometry(kalvex::XGeometry *pGeometry)
{
    // Raised before the reference changes, so that an event caused by that change is ignored in
    // OnNodeEvent.
    m_bUpdating = true;
    m_cGeometry.SetValue(pGeometry, kalvex::Attribute::tfSilent);
    m_pActiveLevel->setEnabled(pGeometry != nullptr);
    m_pActiveLevelLabel->setEnabled(pGeometry != nullptr);
    if (pGeometry)
    {
        unsigned iFaces = 0;
        float fMegabytes = 0.0f;
        // Sums over the levels from the lowest upwards: 100 faces with 10 hidden and 400 with none
        // hidden show as 490.
        for (XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        {
            const unsigned iLevelFaces = pLevel->FaceCount();
            // The hidden count is capped at the level's faces, because the subtraction is
            // unsigned: 120 hidden of 100 gives 0 instead of wrapping to a number near four
            // billion.
            iFaces += iLevelFaces - std::min(unsigned(pLevel->m_iHiddenFaceCount), iLevelFaces);
            // Divides by 1048576, so an estimate of 1572864 adds 1.5 and shows as "1.50".
            fMegabytes += float(pLevel->MemoryEstimate()) / float(1 << 20);
        }
        const XSubdivisionLevel *pHighest = pGeometry->GetHighestLevel();
        const XSubdivisionLevel *pActive = pGeometry->GetActiveLevel();
        m_pFaceCount->setText(QString::number(iFaces));
        m_pMemoryUsage->setText(QString::number(fMegabytes, 'f', 2));
        // A geometry without levels shows 0 here and as its active level, not a dash.
        m_pHighestLevel->setText(QString::number(pHighest ? pHighest->Index() : 0));
        m_pActiveLevel->setText(QString::number(pActive ? pActive->Index() : 0));
    }
    else
    {
        m_pFaceCount->setText(tr("-"));
        m_pMemoryUsage->setText(tr("-"));
        m_pHighestLevel->setText(QStringLiteral("0"));
        m_pActiveLevel->setText(QStringLiteral("0"));
    }
    m_bUpdating = false;
}

void ObjectInfo::Update()
{
    if (m_bUpdating)
        return;
    if (kalvex::XGeometry *pGeometry = Geometry())
    {
        RefreshFirstLayerList();
        if (PropertiesDialog *pFirst = PropertiesDialog::s_pFirst)
            pFirst->ShowType(QStringLiteral("Geometry"), pGeometry);
    }
    RedrawView();
}

void ObjectInfo::OnSetActiveLevel()
{
    kalvex::XGeometry *pGeometry = Geometry();
    // The field is looked up by object name, so the name set in the constructor has to stay
    // "ActiveLevel" or edits are ignored.
    const auto *pField = findChild<QLineEdit *>(QStringLiteral("ActiveLevel"));
    if (!pGeometry || !pField)
        return;
    // The conversion also fails for a number too large for int, which then counts as no level.
    bool bInteger = false;
    const int iIndex = pField->text().toInt(&bInteger);
    XSubdivisionLevel *pLevel = bInteger ? LevelOfIndex(*pGeometry, iIndex) : nullptr;
    // Leaving the field without a change keeps the histories.
    if (!pLevel || pLevel == pGeometry->GetActiveLevel())
        return;
    if (pGeometry->ChangeActiveLevel(pLevel))
        kalvex::detail::InterfaceServices::Current().ClearUndoHistory();
    RedrawView();
    RefreshFirstLayerList();
    if (SceneInfoDialog *pFirst = SceneInfoDialog::s_pFirst)
        pFirst->Refresh();
    // Shows the level that is active now, also when the change stopped on the way.
    SetGeometry(pGeometry);
}

void ObjectInfo::OnEnter()
{
}

// m_bUpdating keeps a SetGeometry(nullptr) under way from starting a second one. A change to
// another geometry is passed over, because Geometry() is not null then.
void ObjectInfo::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    // The shown geometry going away clears the reference, which shows no geometry.
    if (&cAttribute == &m_cGeometry && eType == kalvex::etValueChanged && !m_bUpdating && !Geometry())
        SetGeometry(nullptr);
}

} // namespace GUI
