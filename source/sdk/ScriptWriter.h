#pragma once
/// \file ScriptWriter.h
/// One writer per command of a recorded script, so that every component records a command
/// in the one form the script player reads back.

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace kalvex::ScriptWriter {

// Each writer appends its line to the script being recorded (`Kernel::RecordCommand`) and
// does nothing while no script is recorded. A line is the keyword, one blank and the
// arguments separated by single blanks; a text argument is quoted by
// `Kernel::QuoteScriptArgument`, so a name with blanks, quotes or line breaks reads back as
// one argument. Integers and flags (0 or 1) are decimal; floats take the text stream's
// default notation unless the writer says otherwise.
// Thread-safety: GUI thread only.

/// The line without recording it: the keyword and the arguments, each already in its
/// written form, separated by single blanks.
QString Line(const QString &sKeyword, const QStringList &aArguments);
/// A float as the text stream writes it by default.
QString Number(double fValue);
/// Records a line as given.
void Write(const QString &sLine);

// Input events, as the controller's entry points receive them. Positions are fractions of
// the 3D view's width and height.
void KeyPress(bool bAutoRepeat, int iModifiers, int iKey);
void KeyRelease(bool bAutoRepeat, int iModifiers, int iKey);
void InputButton(bool bLeft, bool bMiddle, bool bRight, float fPressure, float fX, float fY, int iModifiers, bool bPressed);
void InputMove(bool bLeft, bool bMiddle, bool bRight, float fPressure, float fX, float fY, int iModifiers);
void InputWheel(bool bLeft, bool bMiddle, bool bRight, float fPressure, float fX, float fY, int iModifiers, float fDelta);

// Menus and trays.
/// A named function chosen from a menu, written just before it runs.
void MenuCommand(const QString &sFunction);
/// A plug-in's callback menu item by its what's-this text (two blanks after the keyword).
void PluginCallbackMenu(const QString &sWhatsThis);
void TrayItemToggle(const QString &sTray, const QString &sItem);
/// Writes "keyrelease 0 0 0" first, so that replay starts the section with no key held.
void SectionStart(const QString &sName);
void SectionEnd();
void SaveScreenshot(const QString &sFileName);
void TestMenu(const QString &sData, const QString &sText);

// Files and scenes.
void ImportObj(const QString &sPath, bool bMerge);
void LoadKvx(const QString &sPath, bool bMerge, bool bInclusion4, bool bInclusion8);
void SaveKvx(const QString &sPath);
void ImportAsLayer(const QString &sPath);
void ImportUV(const QString &sPath);
/// One trailing blank after the file.
void ExportFile(const QString &sFileName);
void NewScene();
void SaveHiResScreenImage(int iWidth, int iHeight, const QString &sFileName, bool bFirst, bool bSecond);

// Layers.
void TextureLayer(const QString &sContainer, int iIndex);
void NewPaintLayer(const QString &sName, int iFirst, int iSecond, const QString &sChannel, const QString &sFormat);
void DeletePaintLayer();
void NewSculptLayer();
void DeleteSculptLayer();
void MergeVisibleSculptLayers();
void FlattenSculptLayers();
void DuplicateSculptLayers();
void DuplicatePaintLayers();
void FreezeFromPaintLayer();
/// Followed by an empty line.
void MergeVisiblePaint();
void MirrorSculpt(int iAxis);
void FlipSculpt(int iAxis);
void SetSculptLayerOpacity(float fOpacity);
void SetPaintLayerOpacity(float fOpacity);
void SetPaintLayerVisibility(bool bVisible);
/// The clicked visibility cell's value: 0, 1, or 2 after a click with a modifier key.
void SetSculptLayerVisibility(int iVisibility);
void SoloSelected();
void SoloAsColor();
void UnsoloSelected();
/// A null name writes the bare word none.
void SelectSculptLayer(const QString &sName);
void SelectPaintLayer(const QString &sLayer, const QString &sChannel);
void RenamePaintLayer(const QString &sName);
void MovePaintLayer(const QString &sMaterial, const QString &sContainer, const QString &sLayer);
/// One trailing blank after the channel.
void ImportPaintLayer(const QString &sFileName, const QString &sChannel);
void ExportPaintLayer(const QString &sFileName, const QString &sFormat);
void ExportPaintChannelToPSD(const QString &sFileName);
/// One trailing blank after the channel.
void ImportPaintChannelFromPSD(const QString &sFileName, const QString &sChannel);
/// Both values quoted.
void FreezeFromSculptLayer(float fFirst, float fSecond);
void PaintLayerSetBlendMode(const QString &sMode);

// View, brush and scene objects.
void ImagePlane(const QString &sFileName);
/// The stencil's image name, or "OFF".
void Stencil(const QString &sName);
void SetViewportFilterVisibility(const QString &sFilter, bool bVisible);
void AddViewportFilter(const QString &sFilter);
/// Red, green and blue in the general format with 6 significant digits.
void SetBrushColor(float fRed, float fGreen, float fBlue);
/// The radius in fixed notation.
void SetBlurRadius(float fRadius);
void SetAttribute(const QString &sClass, const QString &sNode, const QString &sAttribute, const QString &sValue);
void DeleteMaterial(const QString &sName);
void DeleteCurve(int iIndex);
void DrawOnCurve(int iValue, bool bOption);
void ChangeActiveCamera(const QString &sName);
void SelectSceneNode(const QString &sName);
/// A preference change: identifier, name and value as text.
void Preference(const QString &sID, const QString &sName, const QString &sValue);

} // namespace kalvex::ScriptWriter
