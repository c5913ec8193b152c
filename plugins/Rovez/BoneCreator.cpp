// The joint creation tool's set-up, stored settings and events; the stroke is in
// BoneCreatorStroke.cpp, the ring search in BoneCreatorRing.cpp, the weights in
// BoneCreatorWeights.cpp and the joint changes in BoneCreatorJoints.cpp.
#include "BoneCreator.h"

#include "BoneCreatorDisplay.h"
#include "BoneManipulator.h"
#include "DeleteKeyJoint.h"
#include "Displayer.h"
#include "FollowAttribute.h"
#include "Kernel.h"
#include "PivotManipulator.h"
#include "Skeleton.h"
#include "Stream.h"
#include "WeightPainter.h"

namespace kalvex {

BoneCreator::BoneCreator()
    : m_bOneJoint(this, QStringLiteral("One joint at a time"), false), m_iPlacement(this, QStringLiteral("Placement")),
      m_iWeights(this, QStringLiteral("Weights")), m_pKeyboard(this, QString()), m_pFileEvent(this, QString())
{
    SetName(QStringLiteral("Create Joint"));
    m_bOneJoint.SetName(tr("One joint at a time"));
    m_bOneJoint.SetIndex(0);
    m_cMirrorConfig.SetIndex(1);
    m_iPlacement.SetName(tr("Placement"));
    m_iPlacement.AddItem(tr("Interior"));
    m_iPlacement.AddItem(tr("Surface"));
    m_iPlacement.SetIndex(2);
    m_iPlacement = int(pInterior);
    m_iWeights.SetName(tr("Weights"));
    m_iWeights.AddItem(tr("None"));
    m_iWeights.AddItem(tr("Automatic"));
    m_iWeights.AddItem(tr("Topology"));
    m_iWeights.AddItem(tr("Click and Paint"));
    m_iWeights.SetIndex(3);
    m_iWeights = int(wmAutomatic);
    for (unsigned i = 0; i < AttributeCount(); ++i)
        if (Attribute *pAttribute = AttributeByIndex(int(i)))
            pAttribute->SetVisible(pAttribute == &m_bOneJoint || pAttribute == &m_cMirrorConfig ||
                                   pAttribute == &m_iPlacement || pAttribute == &m_iWeights || pAttribute == &m_pFalloff);
    detail::FollowAttribute(m_pKeyboard, Kernel()->m_pKeyboardEvent);
    detail::FollowAttribute(m_pFileEvent, Kernel()->m_pFileEvent);
    m_pPainter = std::make_unique<WeightPainter>();
    if (BrushConfiguration *pConfiguration = ActiveConfiguration())
        m_pPainter->SetActiveConfiguration(pConfiguration);
}

BoneCreator::~BoneCreator() = default;

void BoneCreator::Serialize(Stream &cStream)
{
    BrushOperation::Serialize(cStream);
    const int iVersion = cStream.ClassVersion(StaticClass());
    if (iVersion >= 1)
    {
        m_bOneJoint.Serialize(cStream);
        m_iPlacement.Serialize(cStream);
    }
    if (iVersion >= 2)
        m_iWeights.Serialize(cStream);
    RefreshDisplayMirror();
}

BrushOperation &BoneCreator::operator=(const BrushOperation &cOther)
{
    BrushOperation::operator=(cOther);
    if (const auto *pOther = dynamic_cast<const BoneCreator *>(&cOther))
    {
        m_bOneJoint.SetValue(pOther->m_bOneJoint.Value(), Attribute::tfSilent);
        m_iPlacement.SetValue(pOther->m_iPlacement.Value(), Attribute::tfSilent);
        m_iWeights.SetValue(pOther->m_iWeights.Value(), Attribute::tfSilent);
    }
    RefreshDisplayMirror();
    return *this;
}

bool BoneCreator::HasCustomCursor()
{
    return m_iWeights.Value() != wmClickAndPaint || m_bControlKey;
}

void BoneCreator::SetMirrorConfig(const MirrorConfiguration &cConfiguration)
{
    BrushOperation::SetMirrorConfig(cConfiguration);
    ApplyOneJointRule();
}

void BoneCreator::RefreshDisplayMirror() const
{
    if (Displayer *pDisplay = Skeleton::s_pDisplayer)
        pDisplay->m_bMirror = MirrorOn();
}

void BoneCreator::ApplyOneJointRule()
{
    if (m_bOneJoint.Value())
    {
        // Only one side is handled then: the mirror stays at its default and cannot change.
        if (MirrorConfig().MirrorMode() != MirrorConfiguration().MirrorMode())
            m_cMirrorConfig.SetValue(MirrorConfiguration(), Attribute::tfSilent);
        m_cMirrorConfig.SetConst(true);
    }
    else
        m_cMirrorConfig.SetConst(false);
    RefreshDisplayMirror();
}

int BoneCreator::SideCount() const
{
    return m_bOneJoint.Value() ? 1 : m_iPickCount;
}

void BoneCreator::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    BrushOperation::OnNodeEvent(cAttribute, eType);
    if (eType != etValueChanged)
        return;
    Displayer *pDisplay = Skeleton::s_pDisplayer;
    if (&cAttribute == &m_pKeyboard)
    {
        const KeyboardEventNotifier *pKeys = m_pKeyboard.Value();
        if (!pKeys)
            return;
        m_bControlKey = (pKeys->m_iModifiers & Qt::ControlModifier) != 0;
        if (pDisplay)
            pDisplay->m_iCursorMode = m_bControlKey ? displayCursorDelete : displayCursorIdle;
        if (pKeys->m_iKey == s_iDeleteKey && pDisplay && dynamic_cast<BoneCreator *>(pDisplay->m_pActiveBrush.Value()))
            DeleteSelectedJoint();
        Kernel()->Redraw();
        return;
    }
    if (&cAttribute == &m_bOneJoint)
    {
        ApplyOneJointRule();
        return;
    }
    if (&cAttribute == &m_cMirrorConfig)
    {
        RefreshDisplayMirror();
        return;
    }
    if (&cAttribute == &m_pFileEvent)
    {
        const FileEventNotifier *pEvent = m_pFileEvent.Value();
        if (!pEvent || pEvent->m_eType != FileEventNotifier::ftReadClosed || !pDisplay)
            return;
        BrushOperation *pBrush = pDisplay->m_pActiveBrush.Value();
        if (pBrush && !dynamic_cast<BoneManipulator *>(pBrush) && !dynamic_cast<BoneCreator *>(pBrush) &&
            !dynamic_cast<WeightPainter *>(pBrush) && !dynamic_cast<PivotManipulator *>(pBrush))
            pDisplay->SetActive(false);
    }
}

} // namespace kalvex
