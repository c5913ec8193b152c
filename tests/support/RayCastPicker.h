#pragma once
// A screen-space picker for tests and the viewer harness, so that camera picks and the
// cursor pick run end to end without the picking plug-ins. It is not shipped: its class is
// registered the first time `RayCastPicker::StaticClass` is called, never at load, so a
// program has it only when it asks for it.
//
// A pick unprojects the pixel (y from the top) at window depths 0 and 1 through the camera,
// carries that segment into the space of each visible level of the current scene (the active
// level of every visible geometry), skips chunks of faces whose boxes the segment does not
// touch, and keeps the nearest segment hit on a visible face, from either side. The chunk
// boxes of a level are kept between picks and rebuilt when its mesh version, face count or
// vertex count changes.
// Thread-safety: GUI thread only.

#include "AxisAlignedBoundingBox.h"
#include "ScreenSpacePicker.h"
#include "Vector.h"

#include <unordered_map>
#include <vector>

class XMesh;

namespace kalvex::test {

class RayCastPicker : public ScreenSpacePicker
{
public:
    /// Faces per chunk box.
    static constexpr unsigned s_iChunkFaces = 1024;

    /// The class "RayCastPicker" (base `ScreenSpacePicker`), registered on the first call.
    static const ClassDesc *StaticClass();
    const ClassDesc *RuntimeClass() const override { return StaticClass(); }
    static Node *CreateInstances(unsigned iCount);

    RayCastPicker();
    ~RayCastPicker() override;

    void SetFramebufferSize(unsigned iWidth, unsigned iHeight) override;
    /// False for a camera other than the framework's, or when nothing is hit.
    bool Pick(const Camera *pCamera, float fX, float fY, SurfacePoint &outPoint) override;
    /// The nearest hit of the world segment on the visible levels of the current scene; the
    /// point's fraction tells where along the segment.
    bool PickSegment(const Vector &cStart, const Vector &cEnd, SurfacePoint &outPoint);

    unsigned m_iWidth = 0;
    unsigned m_iHeight = 0;

private:
    /// The boxes of consecutive runs of s_iChunkFaces faces, and what they were built from.
    struct ChunkBoxes
    {
        int m_iVersion = 0;
        unsigned m_iFaceCount = 0;
        unsigned m_iVertexCount = 0;
        std::vector<AxisAlignedBoundingBox> m_aBoxes;
    };

    const ChunkBoxes &BoxesOf(XMesh &cMesh);

    std::unordered_map<int, ChunkBoxes> m_aChunks; ///< by the mesh node's ID
};

} // namespace kalvex::test
