/*
 * Default bodies for a per-face layout generator: every query, setter and layout call raises the
 * not-overridden error, so an operation that an implementation leaves out shows up when it is
 * first called, not when it is compiled. Constructing or copying a node carries no layout data.
 */
#include "UVGeneratorNode.h"

namespace kalvex {

UVGeneratorNode::UVGeneratorNode() : Node(QString(), QString()), TreeNode()
{
}

// Ignores its source: the copy starts with empty strings and a fresh tree part, like a newly made
// node.
UVGeneratorNode::UVGeneratorNode(const UVGeneratorNode &) : Node(QString(), QString()), TreeNode()
{
}

// The tree part carries only links, which a copy does not take over.
UVGeneratorNode &UVGeneratorNode::operator=(const UVGeneratorNode &)
{
    return *this;
}

UVGeneratorNode::~UVGeneratorNode() = default;

UVGeneratorNode::DimData4 UVGeneratorNode::FaceSize(unsigned) const
{
    // The function returns a value but has no return statement, so this call must not come back.
    ThrowNotOverridden("UVGeneratorNode::FaceSize");
}

UVGeneratorNode::DimData4 UVGeneratorNode::FaceSizeExponent(unsigned) const
{
    ThrowNotOverridden("UVGeneratorNode::FaceSizeExponent");
}

void UVGeneratorNode::SetFaceSize(unsigned, unsigned, unsigned)
{
    ThrowNotOverridden("UVGeneratorNode::SetFaceSize");
}

char UVGeneratorNode::FaceOrientation(unsigned) const
{
    ThrowNotOverridden("UVGeneratorNode::FaceOrientation");
}

UVGeneratorNode::DimData2 UVGeneratorNode::FaceUVPosition(unsigned) const
{
    ThrowNotOverridden("UVGeneratorNode::FaceUVPosition");
}

UVGeneratorNode::DimData2 UVGeneratorNode::FaceUVSize(unsigned) const
{
    ThrowNotOverridden("UVGeneratorNode::FaceUVSize");
}

UVGeneratorNode::DimData2 UVGeneratorNode::FaceUVArea(unsigned) const
{
    ThrowNotOverridden("UVGeneratorNode::FaceUVArea");
}

unsigned UVGeneratorNode::UVTileSize() const
{
    ThrowNotOverridden("UVGeneratorNode::UVTileSize");
}

void UVGeneratorNode::SetUVTileSize(unsigned)
{
    ThrowNotOverridden("UVGeneratorNode::SetUVTileSize");
}

void UVGeneratorNode::GenerateUVs(bool, Vector, int)
{
    ThrowNotOverridden("UVGeneratorNode::GenerateUVs");
}

} // namespace kalvex
