/*
 * Sets up, copies, stores and cleans up after a detail transfer node. The constructor preselects
 * the active level as source mesh, creates the mapper and the ray caster that the node owns, and
 * listens for commands only once it is nearly done. Finish ends a run by disposing of a temporary
 * source copy.
 */
#include "AttributeTransfer.h"

#include "BakeworksPreferences.h"
#include "FreeNodeName.h"
#include "Mapper.h"
#include "RayCaster.h"

#include "Kernel.h"
#include "Scene.h"
#include "Stream.h"
#include "SubdivisionLevel.h"

#include <QtCore/QCoreApplication>

namespace kalvex {

namespace {

// The value goes first and with a change event, so a listener reacting to it still sees the old
// null text and null choice.
template <class T>
void TakePointerState(AttributePointer<T> &cTo, const AttributePointer<T> &cFrom)
{
    cTo.SetValue(cFrom.Value(), 0);
    cTo.SetNullText(cFrom.NullText());
    cTo.SetNullChoice(cFrom.NullChoice());
}

} // namespace

AttributeTransfer::AttributeTransfer()
{
    const QString sNoModel = QCoreApplication::translate("AttributeTransfer", "- Select a model -");
    m_pTarget.SetNullText(sNoModel);
    m_pSourceMesh.SetNullText(sNoModel);
    m_pSource.SetNullText(sNoModel);
    if (const Scene *pScene = Kernel()->Scene())
        if (const Geometry *pActive = pScene->ActiveGeometry())
            m_pSourceMesh.SetValue(pActive->ActiveLevel(), Attribute::tfSilent);

    m_pExtraction = new Mapper();
    m_pExtraction->SetName(QString());
    m_pRayCaster = new RayCaster();

    LoadTemplate(QString(), false);
    m_sNextCommand.SetVisible(false);
    // Connecting hands over the last line played: that one is not meant for this new node.
    m_sNextCommand.Connect(Kernel()->m_sNextCommand);
    // OnNodeEvent tests this flag before it replays a line. Raised before Connect, it would let
    // the handed-over line be replayed from inside the constructor.
    m_bHearsCommands = true;
    SetName(detail::FreeNodeName(QCoreApplication::translate("AttributeTransfer", "My Transfer Operation %1"),
                                 AttributeTransfer::StaticClass()));
}

AttributeTransfer::~AttributeTransfer()
{
    delete m_pRayCaster;
    m_pRayCaster = nullptr;
    delete m_pExtraction;
    m_pExtraction = nullptr;
}

// Only settings are taken over: the name, the gate, the next command and the results of a run,
// such as the working level, stay as they are.
void AttributeTransfer::CopyFrom(const AttributeTransfer *pOther)
{
    if (!pOther)
        return;
    TakePointerState(m_pTarget, pOther->m_pTarget);
    m_pSourceMesh.TakeStateOf(pOther->m_pSourceMesh);
    TakePointerState(m_pSource, pOther->m_pSource);
    m_iSourceLevel.SetValue(pOther->m_iSourceLevel.Value(), 0);
    m_iMethod.SetValue(pOther->m_iMethod.Value(), 0);
    m_fSearchDistance.SetValue(pOther->m_fSearchDistance.Value(), 0);
    m_bTestBothSides.SetValue(pOther->m_bTestBothSides.Value(), 0);
    m_iChooseSamples.SetValue(pOther->m_iChooseSamples.Value(), 0);
    m_iSubdivideTargetTo.SetValue(pOther->m_iSubdivideTargetTo.Value(), 0);
    m_fDirtyTolerance.SetValue(pOther->m_fDirtyTolerance.Value(), 0);
    m_iSmoothAtLevel.SetValue(pOther->m_iSmoothAtLevel.Value(), 0);
    m_bSmoothSourceModel.SetValue(pOther->m_bSmoothSourceModel.Value(), 0);
    m_bSelectMissedRegions.SetValue(pOther->m_bSelectMissedRegions.Value(), 0);
    m_bTransferJointWeights.SetValue(pOther->m_bTransferJointWeights.Value(), 0);
    m_bTransferSculptLayers.SetValue(pOther->m_bTransferSculptLayers.Value(), 0);
    m_bTransferBaseAsSculptLayer.SetValue(pOther->m_bTransferBaseAsSculptLayer.Value(), 0);
}

// A second call finds no working level and only refreshes the interface.
void AttributeTransfer::Finish()
{
    if (m_pWorkingSourceLevel)
    {
        Geometry *pCopy = m_pWorkingSourceLevel->Geometry();
        // The working level can also belong to the source itself, which must survive; only another
        // geometry is the temporary copy.
        if (pCopy && pCopy != m_pSource.Value())
        {
            // The picker must go while the copy still exists: it is deleted through the level, and
            // the cached mesh pointer would otherwise dangle.
            DropWorkingPicker(m_pWorkingSourceLevel);
            if (Scene *pScene = Kernel()->Scene())
                pScene->RemoveGeometry(pCopy);
            delete pCopy;
        }
        m_pWorkingSourceLevel = nullptr;
    }
    Kernel()->RefreshUI();
}

// Values carry no names here, so this order is the stored format and must stay the same for saving
// and loading.
void AttributeTransfer::Serialize(Stream &cStream)
{
    TreeNode::Serialize(cStream);
    cStream == m_pSource;
    cStream == m_pTarget;
    cStream == m_iSourceLevel;
    cStream == m_iMethod;
    cStream == m_fSearchDistance;
    cStream == m_bTestBothSides;
    cStream == m_iChooseSamples;
    cStream == m_bTransferBaseAsSculptLayer;
    cStream == m_iSubdivideTargetTo;
    cStream == m_fDirtyTolerance;
    cStream == m_iSmoothAtLevel;
    cStream == m_bSelectMissedRegions;
    cStream == m_bTransferSculptLayers;
    cStream == m_bTransferJointWeights;
    // Data of class version 0 ends before this value, so reading it there would run past the
    // node's own data.
    if (cStream.ClassVersion(&s_cMyClass) >= 1)
        cStream == m_pSourceMesh;
}

} // namespace kalvex
