#pragma once
/// \file TextureMixer.h
/// Blends paint layers into one texture.

#include "Image.h"
#include "Node.h"

#include <QtCore/QString>

namespace kalvex {

class Texture;

/// The interface of the mixer that blends paint layers into one texture with a numbered set
/// of blend modes; the paint-layer plug-in implements it. Every operation of the base raises
/// "Pure virtual function %1 is not overriden in derived class %2" (code 4).
/// Thread-safety: GUI thread only, with the OpenGL context current.
class TextureMixer : public Node
{
public:
    static ClassDesc s_cMyClass;
    static const ClassDesc *StaticClass() { return &s_cMyClass; }
    const ClassDesc *RuntimeClass() const override { return &s_cMyClass; }
    /// The registered factory: bare mixers, one for a count below 2, else an array; each
    /// initialised.
    static Node *CreateInstances(unsigned iCount);

    /// Copies nothing of its own; the copy is a node of its own.
    TextureMixer(const TextureMixer &cOther);
    TextureMixer &operator=(const TextureMixer &cOther);
    ~TextureMixer() override;

    virtual unsigned BlendModeCount() const;                                     // 1
    /// The translated name of a mode, for menus.
    virtual QString BlendModeDisplayName(int iMode);                             // 2
    /// The untranslated name of a mode, for files and scripts.
    virtual QString BlendModeName(int iMode);                                    // 3
    virtual void SetBlendMode(int iMode);                                        // 4
    virtual void SetLayerCount(unsigned iCount);                                 // 5
    /// Describes one input layer: colour texture name, opacity, mask texture name (0 for
    /// none) and mask opacity.
    virtual void SetLayerData(unsigned iLayer, int iColorTexture, float fOpacity, int iMaskTexture,
                              float fMaskOpacity);                               // 6
    /// Renders the blend of the described layers into the target, re-creating it first in
    /// the format with a size that fits when it does not.
    virtual void Mix(Texture *pTarget, unsigned iWidth, unsigned iHeight, enum Image::Format eFormat); // 7

protected:
    TextureMixer();
};

} // namespace kalvex
