#pragma once
/// \file Exposurefx.h
/// Tone mapping of the 3D view: exposure that adapts over frames, glare and gamma.

#include "AttributeFloatRange.h"
#include "ShaderProfile.h"
#include "ViewPortFilter.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <memory>

class QOpenGLContext;

namespace kalvex {

class CgProgram;
class Texture;

/// The view filter that maps the frame's colour to the screen: each frame a pyramid of
/// half-size passes finds the brightest luminance on the graphics card, the adapted luminance
/// moves a share of the way to it ("Adaption time" × 0.1 per frame, none while the
/// calibration is locked), and the final pass divides the colour by "Luminance Max" × the
/// adapted luminance, adds glare from a downscaled copy and applies the gamma. The programs come
/// from "Shaders/Tonemapping/%1.bin".
///
/// The programs need the view's OpenGL context: they are built at construction when a context
/// is current, otherwise at the first `Process`, and built again (with the textures) when a
/// frame comes in another context. The output and the pyramid exist while the
/// filter is switched on and get the view's size at the first frame of a new size.
/// Thread-safety: GUI thread only; `Process` with the view's OpenGL context current.
class Exposurefx : public ViewPortFilter
{
    KALVEX_DECLARE_CLASS(Exposurefx)

public:
    Exposurefx();
    ~Exposurefx() override;

    /// "Tonemapper", translated.
    QString Name(const ClassDesc *pClass = nullptr) const override;
    /// Redraws after a change of the gamma, the luminance maximum or the glare.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override;
    /// Switched off, the output and the pyramid go; switched on, a missing output is made empty.
    void SetVisible(bool bVisible) override;
    int Requirement() const override { return RequireColor; }
    /// Tone-maps `m_pColor` into the output and leaves the output there. A view shorter than
    /// 2 pixels on a side, or programs that could not be built, pass the colour through.
    void Process(ViewPortState &cState) override;

    /// floor(log2(min(w, h))): the number of pyramid levels for a view of that size.
    static int LevelCount(unsigned iWidth, unsigned iHeight);
    /// The largest green value of the RGB floats (-10000 for none); values that are not finite
    /// count as not finite for the whole result.
    static float LargestGreen(const float *pRGB, size_t iTexels);

    float AdaptedLuminance() const { return m_fAdaptedLuminance; }
    /// The maximum luminance the last frame measured.
    float MeasuredLuminance() const { return m_fMeasuredLuminance; }
    const QList<Texture *> &Levels() const { return m_aLevels; }
    CgProgram *Program(int i) const { return m_aPrograms[size_t(i)].get(); }

    AttributeFloatRange m_fGamma;
    AttributeFloatRange m_fLuminanceMax;
    AttributeInstance<int> m_iLevelCount;
    AttributeFloatRange m_fGlareScale;
    AttributeFloatRange m_fGlareBias;
    AttributeFloatRange m_fAdaptionTime;
    AttributeFloatRange m_fAdaptionEpsilon;

    Texture *m_pOutput = nullptr;

private:
    enum ProgramIndex
    {
        Luminance = 0,
        MinMax = 1,
        Downscale = 2,
        Gamma = 3
    };

    bool LoadWhenDue();
    std::unique_ptr<CgProgram> LoadProgram(const QString &sName);
    void ClearLevels();
    void CreateLevels(int iCount, unsigned iWidth, unsigned iHeight);
    void RebuildLevels(int iCount, unsigned iWidth, unsigned iHeight);
    /// Draws the program from the source into the target.
    void Pass(CgProgram &cProgram, Texture &cSource, Texture &cTarget);
    float ReadLastLevel();
    void Adapt(float fMeasured);

    std::unique_ptr<CgProgram> m_aPrograms[4];
    QList<Texture *> m_aLevels;
    float m_fAdaptedLuminance = 1.0f;
    float m_fMeasuredLuminance = 0.0f;
    QPointer<QOpenGLContext> m_pGLContext;
    ShaderProfile m_eVertexProfile = ShaderProfile::GLSLVertex;
    ShaderProfile m_eFragmentProfile = ShaderProfile::GLSLFragment;
    bool m_bLoaded = false;
    bool m_bBrokenReported = false;
};

} // namespace kalvex
