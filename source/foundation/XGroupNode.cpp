#include "foundation/XGroupNode.h"

#include "foundation/XTransformation.h"

namespace kalvex {

XGroupNode::XGroupNode()
{
    LoadTemplate(QString(), false);
}

XGroupNode::~XGroupNode() = default;

void XGroupNode::Serialize(Stream &cStream)
{
    TreeNode::Serialize(cStream);
}

void XGroupNode::SetName(const QString &sName)
{
    // The transformation above shows this name among its own siblings, so uniqueness is
    // judged there.
    if (const XTransformation *pTransformation = TransformationImpl())
        if (const TreeNode *pGrandparent = pTransformation->Parent())
        {
            Node::SetName(pGrandparent->UniqueChildName(pTransformation, sName));
            return;
        }
    TreeNode::SetName(sName);
}

} // namespace kalvex
