#pragma once
// Doubles for the brush base's tests: an interface that records floods, stamp turns and
// brush selections and answers stamp and falloff queries as set; a usage module that records
// actions; a script recording; and small brush classes registered for the tests.

#include "BrushOperation.h"
#include "InsightModule.h"
#include "Matrix.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/KernelState.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTextStream>

#include <memory>
#include <utility>
#include <vector>

namespace kalvex::test {

/// A brush of the class, made through its factory.
template <class T>
std::unique_ptr<T> MakeBrush()
{
    return std::unique_ptr<T>(dynamic_cast<T *>(T::CreateInstances(1)));
}

/// The bytes of a plain value as a stream holds them.
template <class T>
QByteArray Raw(T tValue)
{
    return QByteArray(reinterpret_cast<const char *>(&tValue), int(sizeof(T)));
}

class BrushInterface : public detail::InterfaceServices
{
public:
    BrushInterface() : m_pPrevious(Install(this)) { m_cStampMatrix.SetIdentity(); }
    ~BrushInterface() override { Install(m_pPrevious); }
    BrushInterface(const BrushInterface &) = delete;
    BrushInterface &operator=(const BrushInterface &) = delete;

    void RunFloodCommand() override { ++m_iFloods; }
    NURBSCurve *CurrentFalloffPreset() const override { return m_pPreset; }
    bool IsStampInUse() const override { return m_bStampInUse; }
    Image *StampImage() const override { return m_pStampImage; }
    Matrix StampMatrix() const override { return m_cStampMatrix; }
    QString StampName() const override { return m_sStampName; }
    Vector StampDirection() const override { return m_cStampDirection; }
    void TurnStamp(const Vector &cNormal, const Vector &cDirection) override { m_aTurns.emplace_back(cNormal, cDirection); }
    /// Records "<name> <0|1>".
    void SelectBrush(const QString &sName, bool bFlag) override
    {
        m_aSelections << QStringLiteral("%1 %2").arg(sName).arg(int(bFlag));
    }
    void HideHUDMessage(int iKind) override { m_aHiddenHUDKinds.push_back(iKind); }
    int MirrorPlanes() const override { return m_iMirrorPlanes; }
    bool MirrorPlaneNormals(QList<Vector> &outNormals, QList<Vector> &outPositions) const override
    {
        outNormals = m_aMirrorPlaneNormals;
        outPositions.clear();
        return false;
    }

    int m_iFloods = 0;
    NURBSCurve *m_pPreset = nullptr;
    bool m_bStampInUse = false;
    Image *m_pStampImage = nullptr;
    Matrix m_cStampMatrix;
    QString m_sStampName;
    Vector m_cStampDirection;
    std::vector<std::pair<Vector, Vector>> m_aTurns;
    QStringList m_aSelections;
    std::vector<int> m_aHiddenHUDKinds;
    int m_iMirrorPlanes = 0;
    QList<Vector> m_aMirrorPlaneNormals;

private:
    detail::InterfaceServices *m_pPrevious;
};

class RecordingInsight : public InsightModule
{
public:
    RecordingInsight() : m_pPrevious(Install(this)) {}
    ~RecordingInsight() override { Install(m_pPrevious); }
    void ReportAction(const QString &sAction) override { m_aActions << sAction; }

    QStringList m_aActions;

private:
    InsightModule *m_pPrevious;
};

/// Script recording on, into a text, for its lifetime.
class ScriptRecording
{
public:
    ScriptRecording()
    {
        detail::SetScriptStream(&m_cStream);
        detail::SetCommandRecording(true);
    }
    ~ScriptRecording()
    {
        detail::SetCommandRecording(false);
        detail::SetScriptStream(nullptr);
    }
    ScriptRecording(const ScriptRecording &) = delete;
    ScriptRecording &operator=(const ScriptRecording &) = delete;

    QStringList Lines() const { return m_sText.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

private:
    QString m_sText;
    QTextStream m_cStream{&m_sText};
};

/// A brush that overrides `AddPatch` only: it records each patch with the previous patch
/// position seen inside it.
class PatchBrush : public BrushOperation
{
    KALVEX_DECLARE_CLASS(PatchBrush)

public:
    struct Patch
    {
        const SurfacePoint *m_pPoint;
        Vector m_cPosition;
        float m_fSize;
        float m_fRawStrength;
        float m_fStrengthFactor;
        Vector m_cPrevious;
    };

    void AddPatch(const SurfacePoint *pPoint, const Vector &cPosition, float fSize, float fRawStrength,
                  float fStrengthFactor, AxisAlignedBoundingBox &cDirty) override
    {
        m_aPatches.push_back({pPoint, cPosition, fSize, fRawStrength, fStrengthFactor, PreviousPatchPosition()});
        cDirty.Extend(cPosition);
    }
    /// Records the key of every attribute announced with type 0, then handles it as a brush.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (eType == etValueChanged)
            m_aEvents << cAttribute.ID();
        BrushOperation::OnNodeEvent(cAttribute, eType);
    }
    using BrushOperation::operator=;

    std::vector<Patch> m_aPatches;
    QStringList m_aEvents;
};

/// A brush class with a setting of its own ("hardness"), which its assignment copies too,
/// and a size accessor of its own (twice the stored size).
class HardBrush : public BrushOperation
{
    KALVEX_DECLARE_CLASS(HardBrush)

public:
    HardBrush() : m_fHardness(this, QStringLiteral("hardness")) {}
    float BrushSize() const override { return 2.0f * BrushOperation::BrushSize(); }
    BrushOperation &operator=(const BrushOperation &cOther) override
    {
        BrushOperation::operator=(cOther);
        if (const auto *pHard = dynamic_cast<const HardBrush *>(&cOther))
            m_fHardness = pHard->m_fHardness;
        return *this;
    }
    void Serialize(Stream &cStream) override
    {
        BrushOperation::Serialize(cStream);
        m_fHardness.Serialize(cStream);
    }

    AttributeInstance<float> m_fHardness;
};

/// A brush class that overrides nothing.
class PlainBrush : public BrushOperation
{
    KALVEX_DECLARE_CLASS(PlainBrush)
};

} // namespace kalvex::test
