#include "Mapper.h"

#include "Kernel.h"
#include "SubdivisionLevel.h"
#include "TangentGenerator.h"
#include "VectorDisplacementMap.h"

namespace kalvex {

namespace {

QString LevelText(const SubdivisionLevel *pLevel)
{
    return pLevel ? QStringLiteral("%1 faces, %2 vertices").arg(pLevel->FaceCount()).arg(pLevel->VertexCount())
                  : QStringLiteral("none");
}

} // namespace

Mapper::Mapper()
{
    auto pComponent = std::make_unique<VectorDisplacementMap>();
    pComponent->m_pMapper = this;
    pComponent->m_pExtraction = this;
    m_aComponents.push_back(std::move(pComponent));
}

Mapper::~Mapper() = default;

void Mapper::SetTargetCount(int iCount)
{
    m_aTargets.resize(qMax(iCount, 0));
}

void Mapper::SetTarget(int iIndex, SubdivisionLevel *pLevel)
{
    if (iIndex >= 0 && iIndex < m_aTargets.size())
        m_aTargets[iIndex] = pLevel;
}

void Mapper::SetSourceCount(unsigned iCount)
{
    m_aSources.resize(qsizetype(iCount));
}

void Mapper::SetSource(unsigned iIndex, SubdivisionLevel *pLevel)
{
    if (iIndex < unsigned(m_aSources.size()))
        m_aSources[qsizetype(iIndex)] = pLevel;
}

Component *Mapper::ComponentByName(const QString &sName) const
{
    for (const std::unique_ptr<Component> &pComponent : m_aComponents)
        if (pComponent->Name(nullptr) == sName)
            return pComponent.get();
    return nullptr;
}

void Mapper::SetSmoothing(bool bTargets, bool bSources)
{
    m_bLowLimitSurface = bTargets;
    m_bHighLimitSurface = bSources;
}

void Mapper::SetMapWidth(int iWidth)
{
    m_iMapWidth = iWidth;
}

void Mapper::SetMapHeight(int iHeight)
{
    m_iMapHeight = iHeight;
}

void Mapper::SetTangentGenerator(TangentGenerator *pGenerator)
{
    m_pTangentGenerator.reset(pGenerator);
}

bool Mapper::Execute(bool bInteractive)
{
    const auto *pKernel = Kernel();
    for (qsizetype i = 0; i < m_aTargets.size(); ++i)
        pKernel->Log(QStringLiteral("extraction target %1: %2\n").arg(i).arg(LevelText(m_aTargets[i])));
    for (qsizetype i = 0; i < m_aSources.size(); ++i)
        pKernel->Log(QStringLiteral("extraction source %1: %2\n").arg(i).arg(LevelText(m_aSources[i])));
    pKernel->Log(QStringLiteral("extraction map: %1 x %2, lowlimitsurface %3, highlimitsurface %4, interactive %5\n")
                     .arg(m_iMapWidth)
                     .arg(m_iMapHeight)
                     .arg(int(m_bLowLimitSurface))
                     .arg(int(m_bHighLimitSurface))
                     .arg(int(bInteractive)));
    pKernel->Log(QStringLiteral("extraction tangent generator: %1\n")
                     .arg(m_pTangentGenerator ? m_pTangentGenerator->RuntimeClass()->Name() : QStringLiteral("own")));
    for (const std::unique_ptr<Component> &pComponent : m_aComponents)
        if (pComponent->m_bEnabled.Value())
            pKernel->Log(QStringLiteral("extraction component \"%1\": %2\n")
                             .arg(pComponent->Name(nullptr), pComponent->AttributeValue(QStringLiteral("targetfilename"))));
    pKernel->Log(QStringLiteral("extraction: no map written\n"));
    return false;
}

} // namespace kalvex
