/*
 * Gives a joint a slot in its skeleton's table, composes and applies its live pose, and stores it
 * in versioned files. The pose sits in a dual quaternion or a matrix; the mode says which one
 * counts, and the other may be stale. A composed transformation is passed unchanged to the joints
 * below, so each joint holds its complete pose and maps points without walking up the tree.
 * Finalize folds the pose into the rest positions and the accumulated matrix, and the next
 * composition starts from the identity.
 */
#include "Bone.h"

#include "Error.h"
#include "Geometry.h"
#include "Kernel.h"
#include "Preferences.h"
#include "Skeleton.h"
#include "StreamCounts.h"

namespace kalvex {

namespace {

const char *const s_pColorKey = "Joint Weight";
const char *const s_pColorCategory = "Color";
/// Weights store the joint index in a byte: slots 0 to 255, the skeleton's own slot 0 and
/// at most 255 joints below it.
constexpr int s_iSlotCount = 256;

} // namespace

Bone::Bone(Skeleton *pSkeleton, int iIndex) : m_iIndex(iIndex)
{
    if (pSkeleton)
        SetSkeleton(pSkeleton, iIndex);
    m_mAccumulated.SetIdentity();
    // Never read before a composition sets it, but kept defined so that files are reproducible.
    m_mLive.SetIdentity();
}

Bone::Bone(const Bone &cOther) : Node(), TreeNode()
{
    *this = cOther;
}

// No base class assignment is called, so the name and the place in the scene tree stay the
// target's own. The index and skeleton are copied, but the skeleton's table is not touched.
Bone &Bone::operator=(const Bone &cOther)
{
    m_iIndex = cOther.m_iIndex;
    m_cRigidTransformation = cOther.m_cRigidTransformation;
    m_mAccumulated = cOther.m_mAccumulated;
    m_mLive = cOther.m_mLive;
    m_iTransformationMode = cOther.m_iTransformationMode;
    m_vPivot = cOther.m_vPivot;
    m_vSecondPoint = cOther.m_vSecondPoint;
    m_pSkeleton = cOther.m_pSkeleton;
    m_iReserved1 = cOther.m_iReserved1;
    m_iReserved2 = cOther.m_iReserved2;
    m_iMirrorIndex = cOther.m_iMirrorIndex;
    m_aGeometries = cOther.m_aGeometries;
    m_bEmpty = cOther.m_bEmpty;
    return *this;
}

Bone::~Bone() = default;

void Bone::SetSkeleton(Skeleton *pSkeleton, int iIndex)
{
    if (!pSkeleton)
    {
        m_pSkeleton = nullptr;
        return;
    }
    QVector<Bone *> &aTable = pSkeleton->m_aBones;
    int iSlot = -1;
    if (iIndex > 0 && iIndex < aTable.size() && !aTable[iIndex])
        iSlot = iIndex;
    else
    {
        // A requested slot that is taken or out of range ends up here. In a table of 4 whose slot
        // 2 is null, a request for 3 (taken) or 9 gets slot 2; with no null entry the slot is 4,
        // one past the end, and the table grows.
        const qsizetype iFree = aTable.indexOf(nullptr);
        iSlot = iFree >= 0 ? int(iFree) : int(aTable.size());
    }
    if (iSlot >= s_iSlotCount)
        throw (new Error(QString(), Error::ecGeneral, "Bone::SetSkeleton", __FILE__, __LINE__))
            ->Format(QStringLiteral("A skeleton can have at most %1 joints").arg(s_iSlotCount - 1));

    m_pSkeleton = pSkeleton;
    if (iSlot == aTable.size())
        aTable.append(this);
    else
        aTable[iSlot] = this;
    m_iIndex = iSlot;
    if (Name().isEmpty())
        SetName(QStringLiteral("Joint %1").arg(iSlot));
}

void Bone::AddGeometry(Geometry *pGeometry)
{
    m_aGeometries.append(pGeometry);
}

void Bone::RemoveGeometry(Geometry *pGeometry)
{
    m_aGeometries.removeOne(pGeometry);
}

bool Bone::IsGeometryContained(const Geometry *pGeometry) const
{
    return m_aGeometries.contains(const_cast<Geometry *>(pGeometry));
}

Matrix Bone::Transformation() const
{
    switch (m_iTransformationMode)
    {
    case tmMatrix:
        return m_mLive;
    case tmRigid:
        return m_cRigidTransformation.ToMatrix();
    default:
        return Matrix().SetIdentity();
    }
}

Vector Bone::TransformToStatic(const Vector &cPoint) const
{
    switch (m_iTransformationMode)
    {
    case tmMatrix:
    {
        Matrix cInverse = m_mLive;
        return cInverse.Invert().Transform(cPoint, 1.0f);
    }
    case tmRigid:
    {
        DualQuaternion cInverse = m_cRigidTransformation;
        return MoveRigidly(cInverse.Invert(), cPoint);
    }
    default:
        return cPoint;
    }
}

Vector Bone::Pivot() const
{
    return TransformToLive(m_vPivot);
}

void Bone::SetPivot(const Vector &cPoint)
{
    m_vPivot = TransformToStatic(cPoint);
}

void Bone::AddTransformation(const Matrix &cM)
{
    // The matrix is kept current only in mode 2, so in the other modes it is first loaded from the
    // pose that counts.
    if (m_iTransformationMode == tmRigid)
        m_mLive = m_cRigidTransformation.ToMatrix();
    else if (m_iTransformationMode == tmNone)
        m_mLive.SetIdentity();
    // Points are row vectors, so the right-hand factor acts last; in the dual quaternion product
    // the later transformation stands on the left.
    m_mLive = m_mLive * cM;
    // The product is tested, not cM: a scale by 2 followed by one by 0.5 returns the joint to mode
    // 1.
    if (m_mLive.IsRigid())
    {
        m_cRigidTransformation = DualQuaternion(m_mLive);
        m_iTransformationMode = tmRigid;
    }
    else
        m_iTransformationMode = tmMatrix;
    ForEachChildBone([&](Bone &cChild) { cChild.AddTransformation(cM); });
}

void Bone::AddRigidTransformation(const DualQuaternion &cD)
{
    if (m_iTransformationMode == tmMatrix)
    {
        // This call already descends to the child joints; without the return they would be moved
        // twice.
        AddTransformation(cD.ToMatrix());
        return;
    }
    m_cRigidTransformation = cD * m_cRigidTransformation;
    // MoveRigidly needs a unit dual quaternion, and rounding over repeated products would drift
    // away from one.
    m_cRigidTransformation.Normalize();
    ForEachChildBone([&](Bone &cChild) { cChild.AddRigidTransformation(cD); });
    if (m_iTransformationMode == tmNone)
        m_iTransformationMode = tmRigid;
}

void Bone::AddRotation(const Vector &cCenter, const Vector &cAxis, float fAngle)
{
    AddRigidTransformation(DualQuaternion(cCenter, cAxis, fAngle));
}

void Bone::Finalize()
{
    // Both points must move before the pose is reset. With pivot (1, 0, 0) and a live shift by (0,
    // 2, 0) the stored pivot becomes (1, 2, 0), and Pivot() returns that same point before and
    // after.
    m_vPivot = TransformToLive(m_vPivot);
    m_vSecondPoint = TransformToLive(m_vSecondPoint);
    m_mAccumulated = m_mAccumulated * Transformation();
    m_mLive.SetIdentity();
    m_cRigidTransformation.SetIdentity();
    m_iTransformationMode = tmNone;
}

void Bone::Serialize(Stream &cStream)
{
    const bool bStoring = cStream.IsStoring();
    const int iVersion = cStream.ClassVersion(&s_cMyClass);
    cStream == m_iIndex;
    if (iVersion >= 2)
    {
        cStream == m_mAccumulated;
        cStream == m_mLive;
    }
    else if (!bStoring)
    {
        detail::SkipBytes(cStream, 32);
        m_mAccumulated.SetIdentity();
    }
    cStream == m_cRigidTransformation;
    if (iVersion >= 1)
        cStream == m_iTransformationMode;
    else if (!bStoring)
    {
        // Version 0 holds a flag byte in place of the mode: nonzero gives mode 1, zero gives mode
        // 2.
        uint8_t iRigid = 0;
        cStream >> iRigid;
        m_iTransformationMode = iRigid ? tmRigid : tmMatrix;
    }
    cStream == m_vPivot;
    cStream == m_vSecondPoint;
    cStream == m_pSkeleton;
    cStream == m_iReserved1;
    cStream == m_iReserved2;
    TreeNode::Serialize(cStream);

    if (iVersion >= 3)
    {
        // A byte list that no longer carries anything: written empty, its content skipped.
        if (bStoring)
            cStream << int32_t(0);
        else
            detail::SkipBytes(cStream, uint64_t(detail::ReadCount(cStream)));
        cStream == m_iMirrorIndex;
    }
    else if (!bStoring)
    {
        // Joints of old files were named "bone..."; the rest of the name stays.
        const QString sName = Name();
        // The match is case-sensitive: "bone12" becomes "Joint12", while "Bone12" is kept.
        if (sName.startsWith(QLatin1String("bone")))
            Node::SetName(QStringLiteral("Joint") + sName.mid(4));
    }

    if (iVersion >= 5)
        detail::SerializeNodeList(cStream, m_aGeometries);
    if (iVersion >= 6)
        cStream == m_bEmpty;
}

void Bone::RegisterPreferences()
{
    Preferences *pPreferences = Kernel()->Preferences();
    // An attribute that is already there is left alone, so repeated calls keep its current value.
    if (!pPreferences || pPreferences->AttributeByID(QString::fromLatin1(s_pColorKey)))
        return;
    pPreferences->RegisterColorVariable(QString::fromLatin1(s_pColorKey), QString::fromLatin1(s_pColorCategory),
                                        tr(s_pColorKey), tr(s_pColorCategory), kalvex::Color(0.2f, 0.8f, 0.0f, 1.0f));
}

kalvex::Color Bone::BoneColor()
{
    RegisterPreferences();
    const Preferences *pPreferences = Kernel()->Preferences();
    // The cast gives null for a missing attribute or one of another type. The fallback colour
    // repeats the default registered above, so the two have to change together.
    const auto *pColor = pPreferences ? dynamic_cast<const AttributeInstance<kalvex::Color> *>(
                                            pPreferences->AttributeByID(QString::fromLatin1(s_pColorKey)))
                                      : nullptr;
    return pColor ? pColor->Value() : kalvex::Color(0.2f, 0.8f, 0.0f, 1.0f);
}

} // namespace kalvex
