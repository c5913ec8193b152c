// The saved poses of a skeleton: saving, updating, renaming, deleting and recalling them, and
// the commands that reach them from the pose window and from played scripts.
#include "Skeleton.h"

#include "Displayer.h"
#include "Geometry.h"
#include "InputDialog.h"
#include "Kernel.h"
#include "MeshBoneData.h"
#include "OperationState.h"
#include "Pose.h"
#include "Scene.h"
#include "SubdivisionLevel.h"
#include "ViewPort.h"

#include <QtWidgets/QMessageBox>

namespace kalvex {

namespace {

/// The highest slot a pose can give a transformation: weights name joints by one byte.
constexpr int s_iLastPosableSlot = 255;

QString AskPoseName(const QString &sTitle, const QString &sOkText)
{
    return InputDialog::GetText(Kernel()->MainWindow(), sTitle, Skeleton::tr("Name: "), sOkText);
}

void ShowNoPoses(const QString &sTitle, const QString &sText)
{
    Kernel()->MessageBox(Kernel::mtCritical, sTitle, sText);
}

/// A played "recallpose" line: its first word, then the parent's name (everything up to the
/// last word, trimmed, so that names holding blanks are found), then the pose index.
struct RecallCommand
{
    QString m_sParent;
    int m_iIndex = -1;
};

// For "recallpose Left Arm 2" the first blank is at 10 and the last at 19, so the index is the
// text from 20, "2", and the parent is the 8 characters from 11, "Left Arm". In "recallpose 2"
// both blanks are the same one and the result is false. outCommand may have been written to even
// then, so read it only after true.
bool ParseRecallCommand(const QString &sLine, RecallCommand &outCommand)
{
    const QString sText = sLine.trimmed();
    const qsizetype iFirstBlank = sText.indexOf(QLatin1Char(' '));
    const qsizetype iLastBlank = sText.lastIndexOf(QLatin1Char(' '));
    if (iFirstBlank < 0 || sText.left(iFirstBlank) != QLatin1String("recallpose"))
        return false;
    const QString sIndex = sText.mid(iLastBlank + 1);
    // toInt alone would also take a sign, as in "+2" or "-2"; here plain digits are required. A
    // number too large for int passes this loop and then fails through bNumber.
    for (const QChar c : sIndex)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    bool bNumber = false;
    outCommand.m_iIndex = sIndex.toInt(&bNumber, 10);
    outCommand.m_sParent = sText.mid(iFirstBlank + 1, iLastBlank - iFirstBlank - 1).trimmed();
    return bNumber && iLastBlank > iFirstBlank;
}

} // namespace

// Gives the first pose of that name, or -1, which RecallPose ignores.
int Skeleton::PoseIndex(const QString &sName) const
{
    for (int i = 0; i < m_aPoses.size(); ++i)
        if (m_aPoses[i]->Name() == sName)
            return i;
    return -1;
}

// Overwriting captures into the existing pose. Any other answer asks for another name, which goes
// through this method again and so is checked in its turn; an empty name ends it with nothing
// saved.
void Skeleton::CreateNewPose(const QString &sName)
{
    // The placeholder shown while no pose exists is not a pose: a name equal to it is new.
    for (unsigned i = 0; !m_aPoses.isEmpty() && i < m_eGoToPose.ItemCount(); ++i)
    {
        if (m_eGoToPose.Item(i) != sName)
            continue;
        const int iAnswer = Kernel()->MessageBox(
            Kernel::mtWarning, tr("Pose name not unique"),
            tr("There is already a pose named %1").arg(QLatin1Char('"') + sName + QLatin1Char('"')),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
            {{QMessageBox::Yes, tr("Overwrite It")}, {QMessageBox::No, tr("Choose Another Name")}});
        if (iAnswer != QMessageBox::Yes)
        {
            const QString sOther = AskPoseName(tr("Save Pose As"), tr("Save Pose"));
            if (!sOther.isEmpty())
                CreateNewPose(sOther);
            return;
        }
        m_eGoToPose = int(i);
        for (Pose *pPose : std::as_const(m_aPoses))
            if (pPose->Name() == sName)
                pPose->Capture(this);
        return;
    }
    auto *pPose = new Pose();
    pPose->SetName(sName);
    pPose->Capture(this);
    // Has to be tested before the append below: with the first pose the list still holds the
    // placeholder, which must go before the pose's own entry is added.
    if (m_aPoses.isEmpty())
        m_eGoToPose.Clear();
    m_eGoToPose = int(m_eGoToPose.AddItem(sName));
    // Appended last: should the assignment above raise a value change, PoseIndex finds no pose of
    // this name yet and gives -1, so RecallPose does nothing.
    m_aPoses.append(pPose);
}

void Skeleton::UpdatePose()
{
    if (m_aPoses.isEmpty())
    {
        ShowNoPoses(tr("Update"), tr("There are no saved poses to update."));
        return;
    }
    // The cast lets one comparison refuse both bad cases: a value of -1 becomes 4294967295, which
    // is past the item count.
    const unsigned iChosen = unsigned(m_eGoToPose.Value());
    if (iChosen >= m_eGoToPose.ItemCount())
        return;
    for (Pose *pPose : std::as_const(m_aPoses))
        if (pPose->Name() == m_eGoToPose.Item(iChosen))
            pPose->Capture(this);
}

void Skeleton::RenamePose()
{
    if (m_aPoses.isEmpty())
    {
        ShowNoPoses(tr("Rename"), tr("There are no saved poses to rename."));
        return;
    }
    // Asks until the name is free or empty. The pose's present name is in the list too, so
    // entering it unchanged counts as taken.
    for (;;)
    {
        const QString sName = AskPoseName(tr("Rename Pose"), tr("Rename"));
        if (sName.isEmpty())
            return;
        bool bListed = false;
        for (unsigned i = 0; i < m_eGoToPose.ItemCount() && !bListed; ++i)
            bListed = m_eGoToPose.Item(i) == sName;
        if (bListed)
        {
            ShowNoPoses(tr("Rename"), tr("There is already a pose named %1. Please retry.").arg(sName));
            continue;
        }
        const int iChosen = m_eGoToPose.Value();
        if (iChosen < 0 || unsigned(iChosen) >= m_eGoToPose.ItemCount())
            return;
        const QString sOld = m_eGoToPose.Item(unsigned(iChosen));
        for (Pose *pPose : std::as_const(m_aPoses))
            if (pPose->Name() == sOld)
                pPose->SetName(sName);
        m_eGoToPose.SetItem(unsigned(iChosen), sName);
        m_eGoToPose = iChosen;
        return;
    }
}

void Skeleton::DeletePose()
{
    if (m_aPoses.isEmpty())
    {
        ShowNoPoses(tr("Delete"), tr("There are no saved poses to delete."));
        return;
    }
    DoDeletePose(this, m_eGoToPose.Value());
}

// Sets the joints so that the skeleton takes the stored pose, then makes it permanent in the
// scene's geometries unless posing is active with a joint selected, in which case it stays live.
// The index counts in m_aPoses; -1 and indices past the end do nothing, so neither a played
// command nor a failed name lookup needs a range check of its own.
void Skeleton::RecallPose(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_aPoses.size())
        return;
    const TreeNode *pParent = Parent();
    // Written in the form that ParseRecallCommand reads back, so the text and the parser must
    // change together.
    Kernel()->RecordCommand(QStringLiteral("recallpose %1 %2").arg(pParent ? pParent->Name() : QString()).arg(iIndex));
    if (s_pDisplayer)
        s_pDisplayer->SetActive(true);
    const QVector<Matrix> &aStored = m_aPoses[iIndex]->m_aMatrices;
    // There may be more or fewer stored matrices than joints: joints past the stored ones keep the
    // transformation they have.
    for (int i = 0; i < aStored.size() && i <= s_iLastPosableSlot && i < m_aBones.size(); ++i)
    {
        kalvex::Bone *pBone = m_aBones[i];
        if (!pBone)
            continue;
        // The live part is what remains to be done after m_mAccumulated: with an accumulated shift
        // of 2 along x and a stored one of 5, m shifts by 3. Invert works in place, hence the
        // copy.
        const Matrix m = Matrix(pBone->m_mAccumulated).Invert() * aStored[i];
        // A dual quaternion holds rotation and translation only, so a matrix with scale or shear
        // has to stay a matrix.
        if (m.IsRigid())
        {
            pBone->m_cRigidTransformation = DualQuaternion(m);
            pBone->m_cRigidTransformation.Normalize();
            pBone->m_iTransformationMode = tmRigid;
        }
        else
        {
            pBone->m_mLive = m;
            pBone->m_iTransformationMode = tmMatrix;
        }
    }
    // For a skeleton that is not the active one the joints are set, but nothing is made permanent
    // or redrawn.
    if (s_pActiveSkeleton != this)
        return;
    if (!m_bPosingActive || !m_pSelectedBone)
    {
        const Scene *pScene = Kernel()->Scene();
        for (unsigned g = 0; pScene && g < pScene->GeometryCount(); ++g)
        {
            const Geometry *pGeometry = pScene->Geometry(g);
            Skeleton *pSkeleton = pGeometry ? ByMesh(pGeometry->LowestLevel(), false) : nullptr;
            if (!pSkeleton)
                continue;
            // Inside a step (a pose deleted or brought back, or its undo) the pose is made
            // permanent as part of that step: a step of its own would empty the redo history
            // in the middle of an undo.
            if (!IsOperationRunning())
                DoFinalize(pSkeleton, true);
            else if (pSkeleton->IsPosed())
                pSkeleton->Finalize();
            MarkWeightsChanged(*pGeometry);
        }
    }
    Kernel()->Redraw();
}

void Skeleton::MarkWeightsChanged(const Geometry &cGeometry)
{
    for (unsigned l = 0; l < cGeometry.LevelCount(); ++l)
        if (SubdivisionLevel *pLevel = cGeometry.Level(l))
            if (Node *pData = pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u))
            {
                pData->ContentChanged();
                pLevel->ContentChanged();
            }
}

bool Skeleton::OnPoseEvent(const Attribute &cAttribute, NodeEventType eType)
{
    if (eType != etValueChanged)
        return false;
    if (&cAttribute == &m_eGoToPose)
    {
        const int iChosen = m_eGoToPose.Value();
        if (iChosen >= 0 && unsigned(iChosen) < m_eGoToPose.ItemCount())
            RecallPose(PoseIndex(m_eGoToPose.Item(unsigned(iChosen))));
        return true;
    }
    if (&cAttribute == &m_sCommandLink)
    {
        RecallCommand cCommand;
        const TreeNode *pParent = Parent();
        // A line that names another parent, or is no recall at all, changes nothing but still
        // counts as handled.
        if (!pParent || !ParseRecallCommand(m_sCommandLink.Value(), cCommand) || cCommand.m_sParent != pParent->Name())
            return true;
        RecallPose(cCommand.m_iIndex);
        if (ViewPort *pView = Kernel()->ViewPort())
            pView->Redraw(ViewPort::RedrawNow, 0.0f, 0.0f, 0.0f, 0.0f);
        return true;
    }
    return false;
}

void Skeleton::OnEvent(const EventGate &cGate)
{
    // Only requested here: a delete at this point would destroy the object whose handler is still
    // running.
    if (cGate == m_eDeleteThis)
        RequestDeferredEvent(m_eDeleteThis);
    else if (cGate == m_eSaveNewPose)
    {
        const QString sName = AskPoseName(tr("Save Pose As"), tr("Save Pose"));
        if (!sName.isEmpty())
            CreateNewPose(sName);
    }
    else if (cGate == m_eUpdatePose)
        UpdatePose();
    else if (cGate == m_eDeletePose)
        DeletePose();
    else if (cGate == m_eRenamePose)
        RenamePose();
    else
        kalvex::Bone::OnEvent(cGate);
}

} // namespace kalvex
