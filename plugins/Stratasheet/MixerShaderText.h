#pragma once
/// \file MixerShaderText.h
/// The text of the layer mixer's programs: the mixer file, the effect kernel of a buffer
/// blend mode and the paint-buffer step.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kalvex {

/// The buffer blend modes: how the paint buffer is applied to the layer painted on.
enum BufferBlendMode : int
{
    BufferNormal = 0,
    BufferErase = 1000,
    BufferFirstEffect = 1001, ///< 1001 to 1013: the effects of `BufferEffectName`
    BufferLastEffect = 1013
};

/// The mixer's shader files below the data folder.
inline constexpr const char *s_pMixerFile = "Effects/texturemixer.bin";
inline constexpr const char *s_pPaintUtilitiesFile = "Shaders/TexturePaint/paint_utilities.bin";
inline constexpr const char *s_pPaintEffectFile = "Shaders/TexturePaint/paint_FX_%1.bin";

/// The effect kernel's name part ("DodgeHighlights" … "Invert") of a buffer blend mode from
/// 1001 to 1013; empty for every other value.
QString BufferEffectName(int iBufferBlendMode);
/// The paint-buffer function the mode applies: "Erase" for 1000, "Effect" for the effects,
/// "Normal" for every other value.
QString PaintBufferFunction(int iBufferBlendMode);

/// The assembled text and the files it could not read (paths as tried).
struct MixerShaderText
{
    QByteArray m_aText;
    QStringList m_aUnreadable;
};

/// The mixer file's text and a line break; for an effect mode the utilities' text and a line
/// break and the effect file's text, else the stub `effectKernel`; last the `ApplyPaintBuffer`
/// line calling the mode's paint-buffer function. Files are read from the folder with `CgFile`.
MixerShaderText AssembleMixerShaderText(const QString &sDataFolder, int iBufferBlendMode);

} // namespace kalvex
