#pragma once
/// \file MeshRenderer.h
/// The base of the mesh renderer that a plug-in supplies.

#include "AxisAlignedBoundingBox.h"
#include "TreeNode.h"

namespace kalvex {

class Camera;
class Mesh;
class Selector;

/// Draws one mesh with OpenGL. A plug-in supplies the renderer by registering a class
/// derived from this one with it as registered parent; the main window picks the class at
/// start-up, and each mesh keeps its renderers as children. The framework calls, per
/// renderer: `SetWireFrameMode`, `SetColorMode`, `SetMesh` and `SetLODLevel` (or, for wire
/// frames, `SetMesh`, `SetWireFrameMode`, `SetColorMode`, `SetTextureCoordinateMode`,
/// `SetTangentMode`) once, then per frame the modes and `Render`; vertex and mesh changes
/// arrive through the three change notifications.
///
/// Every operation a renderer must supply raises "Pure virtual function %1 is not overriden
/// in derived class %2" in this base; the change notifications do nothing, and
/// `ReadyForClientRender` is true. `Initialize`, called once per OpenGL context on a
/// throw-away instance, is where a renderer prepares its process-wide OpenGL resources.
/// Thread-safety: GUI thread, with the OpenGL context current.
class MeshRenderer : public virtual TreeNode
{
    KALVEX_DECLARE_CLASS(MeshRenderer)

public:
    MeshRenderer();
    ~MeshRenderer() override;

    /// Empty in the base.
    void Initialize() override;

    virtual void SetMesh(Mesh *pMesh);                                                  // slot 15
    /// Draws the faces the selector accepts (all without selector), seen by the camera
    /// (the current view without camera), limited to the box when it is not empty.
    virtual void Render(const Selector *pFaceSelector, bool bFlag, const Camera *pCamera,
                        const AxisAlignedBoundingBox &cBox);                            // slot 16
    /// Draws identifiers from iFirstID on for picking; returns the first one not used.
    virtual unsigned RenderData(const Selector *pFaceSelector, unsigned iFirstID, const Camera *pCamera); // slot 17
    /// Turns an identifier of `RenderData` back into the renderer's two numbers.
    virtual void DecodeData(unsigned iID, unsigned &outFirst, unsigned &outSecond);     // slot 18
    /// The second number is the mesh caller's and passes through unchanged.
    virtual void OnVertexPositionChange(unsigned iVertex, unsigned iSecond);            // slot 19
    virtual void OnVertexStateChange(unsigned iVertex, unsigned iSecond);               // slot 20
    virtual void OnMeshChange();                                                        // slot 21
    virtual void SetLODLevel(float fLevel);                                             // slot 22
    /// The level this renderer draws; 0 serves every level.
    virtual float LODLevel() const;                                                     // slot 23
    virtual const AxisAlignedBoundingBox &ActiveUVArea() const;                         // slot 24
    virtual void SetWireFrameMode(bool bOn);                                            // slot 25
    virtual bool WireFrameMode() const;                                                 // slot 26
    virtual void SetColorMode(bool bOn);                                                // slot 27
    virtual bool ColorMode() const;                                                     // slot 28
    virtual void SetWireLevel(unsigned iLevel);                                         // slot 29
    virtual unsigned WireLevel() const;                                                 // slot 30
    virtual void SetTextureCoordinateMode(bool bOn);                                    // slot 31
    virtual bool TextureCoordinateMode() const;                                         // slot 32
    virtual void SetTangentMode(bool bOn);                                              // slot 33
    virtual bool TangentMode() const;                                                   // slot 34
    virtual bool ReadyForClientRender();                                                // slot 35
    virtual void SetFacetedMode(bool bOn);                                              // slot 36
    virtual bool FacetedMode() const;                                                   // slot 37
};

} // namespace kalvex
