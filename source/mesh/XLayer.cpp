/*
 * Holds a layer's transparency and its four links, and checks that those links agree with each
 * other. XLayerContainer rewrites the links directly, so a change to one side of a link must be
 * matched on the other. CheckValidity tests both sides, comparing layers by ID, and throws at the
 * first mismatch.
 */
#include "mesh/XLayer.h"
#include "mesh/ValidityError.h"

#include "Error.h"
#include "Stream.h"

#include <QtCore/QSet>

XLayer::XLayer() = default;

XLayer::~XLayer() = default;

float XLayer::Transparency() const
{
    return m_fTransparency;
}

XLayer *XLayer::Children() const
{
    return m_pFirstChild;
}

XLayer *XLayer::Next() const
{
    return m_pNext;
}

XLayer *XLayer::Prev() const
{
    return m_pPrevious;
}

void XLayer::ChangeTransparency(float fValue, bool, bool)
{
    m_fTransparency = fValue;
}

bool XLayer::MergeFrom(XLayer *, float)
{
    return true;
}

void XLayer::Serialize(kalvex::Stream &cStream)
{
    TreeNode::Serialize(cStream);
    if (!cStream.IsNewerThan(502))
        return;
    // The order of these four references is the stored layout; reading and writing share it.
    cStream == m_pNext;
    cStream == m_pPrevious;
    cStream == m_pFirstChild;
    cStream == m_pParent;
}

namespace {

[[noreturn]] void ThrowInvalidLayer(const char *pMessage, uint32_t iLine)
{
    kalvex::detail::ThrowInvalid("XLayer::CheckValidity", "Layer", pMessage, iLine);
}

} // namespace

void XLayer::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
    if (m_pNext && (!m_pNext->m_pPrevious || m_pNext->m_pPrevious->ID() != ID()))
        ThrowInvalidLayer("Next pointer invalid", __LINE__);
    if (m_pPrevious && (!m_pPrevious->m_pNext || m_pPrevious->m_pNext->ID() != ID()))
        ThrowInvalidLayer("Prev pointer invalid", __LINE__);
    if (m_pParent)
    {
        // Links read from a damaged file may run in a circle: each layer is visited once.
        int iMatches = 0;
        QSet<const XLayer *> aSeen;
        for (const XLayer *pSibling = m_pParent->m_pFirstChild; pSibling; pSibling = pSibling->m_pNext)
        {
            // Counting comes before the circle test, so a list A, B, A reaches two matches for A
            // and throws. A circle that does not return to this layer, such as A, B, C, B, only
            // ends the walk.
            if (pSibling->ID() == ID() && ++iMatches > 1)
                ThrowInvalidLayer("Found layer more than once in child list", __LINE__);
            if (aSeen.contains(pSibling))
                break;
            aSeen.insert(pSibling);
        }
        if (iMatches == 0)
            ThrowInvalidLayer("Could not find self in parent's child list", __LINE__);
    }
    // Layers are not tree-node children of each other, so the parent that a child names is
    // its layer parent link.
    QSet<const XLayer *> aSeen;
    for (const XLayer *pChild = m_pFirstChild; pChild && !aSeen.contains(pChild); pChild = pChild->m_pNext)
    {
        aSeen.insert(pChild);
        // A child without a parent link fails as well; an empty child list passes.
        if (!pChild->m_pParent || pChild->m_pParent->ID() != ID())
            ThrowInvalidLayer("Child's parent not this", __LINE__);
    }
}
