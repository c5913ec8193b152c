/*
 * Turns the component descriptions of a mesh's provider children into a list of OpenGL attribute
 * sources, then copies vertex data through that list. ListVertexAttributes walks the children and
 * has Decode translate each description; a refusal is noted as text and the walk goes on.
 * PutVertexAttributes serves one vertex per call and matches sources to output pointers by
 * position, so both arrays must keep the same order.
 */
#include "VertexAttributes.h"

#include "Error.h"
#include "Mesh.h"
#include "VertexDataProvider.h"

#include <QtGui/qopengl.h>

#include <cstring>

namespace kalvex::detail {

namespace {

constexpr int s_iColourType = 2;
constexpr int s_iFloatType = 0;
constexpr int s_iShortType = 3;
constexpr int s_iAttributeLimit = 16;

/// The source a description asks for; false with the reason when it cannot be fed.
bool Decode(const VertexDataProvider::ComponentDescription &d, VertexAttributeSource &outSource, QString &outWhy)
{
    const int iType = d.m_iFirst, iCount = d.m_iSecond, iAttribute = d.m_iThird;
    // Zero and negative indices are refused before the cast to unsigned below, which would turn -1
    // into a huge index. 1 to 15 pass.
    if (iAttribute <= 0 || iAttribute >= s_iAttributeLimit)
    {
        outWhy = QStringLiteral("attribute %1 is not a generic attribute the renderer feeds").arg(iAttribute);
        return false;
    }
    outSource.m_iAttribute = unsigned(iAttribute);
    switch (iType)
    {
    case s_iFloatType:
    case s_iShortType:
        // Leaving the switch by break leads to the shared message about the count; an unknown type
        // returns with its own message instead.
        if (iCount < 1 || iCount > 4)
            break;
        outSource.m_iType = iType == s_iFloatType ? GL_FLOAT : GL_UNSIGNED_SHORT;
        outSource.m_iSize = iCount;
        // Tightly packed: three floats take 12 bytes, three shorts 6.
        outSource.m_iBytes = unsigned(iCount) * (iType == s_iFloatType ? 4u : 2u);
        return true;
    case s_iColourType:
        if (iCount != 1)
            break;
        outSource.m_iType = GL_UNSIGNED_BYTE;
        // The description counts a colour as one element, while OpenGL sees four separate byte
        // values.
        outSource.m_iSize = 4;
        outSource.m_bNormalized = true;
        outSource.m_iBytes = 4;
        return true;
    default:
        outWhy = QStringLiteral("element type %1 is unknown").arg(iType);
        return false;
    }
    outWhy = QStringLiteral("%1 elements of type %2 do not fit one attribute").arg(iCount).arg(iType);
    return false;
}

} // namespace

std::vector<VertexAttributeSource> ListVertexAttributes(const Mesh &cMesh, QStringList &outRefused)
{
    std::vector<VertexAttributeSource> aSources;
    // No count is asked for: the first index that yields no provider ends the walk.
    for (unsigned i = 0;; ++i)
    {
        const auto *pProvider =
            dynamic_cast<const VertexDataProvider *>(cMesh.ChildByClass(VertexDataProvider::StaticClass(), i));
        if (!pProvider)
            break;
        // The handler sits inside the loop over providers, so one that raises halfway keeps the
        // components already accepted and the next provider still gets its turn.
        try
        {
            const int iCount = pProvider->ComponentCount();
            for (int k = 0; k < iCount; ++k)
            {
                VertexAttributeSource cSource;
                cSource.m_pProvider = pProvider;
                cSource.m_iProviderID = pProvider->ID();
                cSource.m_iComponent = k;
                QString sWhy;
                if (!Decode(pProvider->Component(k), cSource, sWhy))
                {
                    outRefused << QStringLiteral("component %1 of %2: %3").arg(k).arg(pProvider->Name(), sWhy);
                    continue;
                }
                bool bTaken = false;
                // The first component to claim an attribute keeps it. Accepted indices are
                // distinct and lie in 1 to 15, so this scan stays short.
                for (const VertexAttributeSource &cOther : aSources)
                    bTaken = bTaken || cOther.m_iAttribute == cSource.m_iAttribute;
                if (bTaken)
                    outRefused << QStringLiteral("component %1 of %2: attribute %3 is fed already")
                                      .arg(k)
                                      .arg(pProvider->Name())
                                      .arg(cSource.m_iAttribute);
                else
                    aSources.push_back(cSource);
            }
        }
        catch (Error *pError)
        {
            outRefused << QStringLiteral("%1: %2").arg(pProvider->Name(), pError->Message());
            pError->Discard();
        }
    }
    return aSources;
}

void PutVertexAttributes(const std::vector<VertexAttributeSource> &aSources, unsigned iVertex, unsigned char **aOutputs)
{
    for (size_t s = 0; s < aSources.size(); ++s)
    {
        const VertexAttributeSource &cSource = aSources[s];
        const void *pData = cSource.m_pProvider->VertexData(iVertex, cSource.m_iComponent);
        if (pData)
            std::memcpy(aOutputs[s], pData, cSource.m_iBytes);
        else
            std::memset(aOutputs[s], 0, cSource.m_iBytes);
        // The caller's pointer itself is advanced, by the same step for data and for zeros, so
        // successive calls lay vertices end to end.
        aOutputs[s] += cSource.m_iBytes;
    }
}

} // namespace kalvex::detail
