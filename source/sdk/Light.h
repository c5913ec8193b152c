#pragma once
/// \file Light.h
/// A light of the scene.

#include "Color.h"
#include "GroupNode.h"
#include "Matrix.h"

#include <QtCore/QString>

namespace kalvex {

class Image;
class Manipulator;
class Texture;

/// The interface of lights. A light is a group node below the transformation node that
/// places it; renderers and materials see lights only through this interface. The
/// framework's light is `XLight`, which the factory of this class creates.
///
/// The operations marked "raises" raise "Pure virtual function %1 is not overriden in derived
/// class %2" in this base; a derived class supplies them all. The others answer a neutral
/// value. The setters store their values quietly: no change event and no redraw follow.
/// Thread-safety: GUI thread only.
class Light : public virtual GroupNode
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: the framework's lights, one for a count below 2, otherwise an
    /// array; each initialised.
    static Node *CreateInstances(unsigned iCount);

    /// The kind of a light, as `Type` answers it.
    enum LightType : int32_t
    {
        ltDirectional = 0,
        ltPoint = 1,
        ltImageBased = 3
    };

    ~Light() override;

    virtual Color Diffuse();                                  // slot 0, raises
    virtual void SetDiffuse(const Color &cColor);             // slot 1, raises
    virtual float Intensity() const;                          // slot 2, raises
    virtual void SetIntensity(float fIntensity);              // slot 3, raises
    virtual bool IsLockedToCamera() const;                    // slot 4, raises
    virtual void SetLockedToCamera(bool bLocked);             // slot 5, raises
    /// Draws the light's symbol and manipulator as they are switched on.
    virtual bool Render();                                    // slot 6, raises
    virtual Manipulator *GetManipulator();                    // slot 7, raises
    /// Brings the shadow depth map up to date when the light casts shadows.
    virtual void ValidateShadowMap();                         // slot 8, raises
    /// The square depth texture of the shadow map; null in this base.
    virtual Texture *ShadowDepthMap();                        // slot 9
    /// World position to shadow-map texture space, with the depth bias applied.
    virtual const Matrix &ShadowMatrix() const;               // slot 10, raises
    virtual bool CastShadow();                                // slot 11, false
    virtual float ShadowBias();                               // slot 12, 0
    virtual LightType Type();                                 // slot 13, directional
    virtual void SetAttenuation(float fAttenuation);          // slot 14, raises
    virtual float Attenuation() const;                        // slot 15, 0
    /// The light's placement for rendering while it is locked to the camera.
    virtual Matrix LockedToCameraMatrix();                    // slot 16, raises
    virtual Image *HDRImage() const;                          // slot 17, null
    virtual const QString *HDRImageFilename() const;          // slot 18, null

protected:
    Light();
};

} // namespace kalvex
