/*
 * Turns user actions into text commands and hands them to the kernel for recording. Most functions
 * format their values with Quoted, Flag, Integer or Number and pass them to Command, which joins
 * them through Line and sends the result through Write. A few call Write themselves because their
 * text has an additional blank or a line end. Nothing is stored here between calls, so the
 * recorded order is simply the order of the calls.
 */
#include "ScriptWriter.h"

#include "Kernel.h"

#include <QtCore/QTextStream>

namespace kalvex::ScriptWriter {
namespace {

// The named commands below pass their callers' texts through here, which leaves the quoting rule
// to the kernel alone.
QString Quoted(const QString &sText)
{
    return Kernel::QuoteScriptArgument(sText);
}

QString Flag(bool bValue)
{
    return bValue ? QStringLiteral("1") : QStringLiteral("0");
}

QString Integer(int iValue)
{
    return QString::number(iValue);
}

void Command(const QString &sKeyword, const QStringList &aArguments = {})
{
    Write(Line(sKeyword, aArguments));
}

/// The buttons, pressure and position that every pointer line begins with.
QStringList PointerArguments(bool bLeft, bool bMiddle, bool bRight, float fPressure, float fX, float fY, int iModifiers)
{
    // These seven fields keep their order in all pointer lines. InputButton appends the pressed
    // flag as an eighth and InputWheel the delta, while InputMove adds nothing.
    return {Flag(bLeft), Flag(bMiddle), Flag(bRight), Number(fPressure), Number(fX), Number(fY), Integer(iModifiers)};
}

} // namespace

// Arguments are joined exactly as given, so a text that may hold blanks must be quoted before it
// gets here. An empty list yields the bare keyword without a trailing blank: "newscene" alone, but
// "mirrorsculpt 1" with one argument.
QString Line(const QString &sKeyword, const QStringList &aArguments)
{
    return aArguments.isEmpty() ? sKeyword : sKeyword + QLatin1Char(' ') + aArguments.join(QLatin1Char(' '));
}

// Uses the default format of QTextStream, six significant digits with an exponent where that is
// shorter: 0.5 gives "0.5" and 1234567 gives "1.23457e+06". The six digits also hide the noise of
// a float widened to double, so 0.1f still gives "0.1".
QString Number(double fValue)
{
    QString sText;
    QTextStream(&sText) << fValue;
    return sText;
}

// Passes the text on unchanged and adds no line end. The result of Kernel() is used without a
// test, so a kernel must exist before anything is recorded.
void Write(const QString &sLine)
{
    Kernel()->RecordCommand(sLine);
}

void KeyPress(bool bAutoRepeat, int iModifiers, int iKey)
{
    // Flags become 1 or 0 and the codes plain decimal numbers: KeyPress(false, 0, 65) records
    // "keypress 0 0 65".
    Command(QStringLiteral("keypress"), {Flag(bAutoRepeat), Integer(iModifiers), Integer(iKey)});
}

void KeyRelease(bool bAutoRepeat, int iModifiers, int iKey)
{
    Command(QStringLiteral("keyrelease"), {Flag(bAutoRepeat), Integer(iModifiers), Integer(iKey)});
}

void InputButton(bool bLeft, bool bMiddle, bool bRight, float fPressure, float fX, float fY, int iModifiers, bool bPressed)
{
    // A left press at (10, 20) with pressure 0.5 and no modifiers records "inputbutton 1 0 0 0.5
    // 10 20 0 1".
    Command(QStringLiteral("inputbutton"),
            PointerArguments(bLeft, bMiddle, bRight, fPressure, fX, fY, iModifiers) << Flag(bPressed));
}

void InputMove(bool bLeft, bool bMiddle, bool bRight, float fPressure, float fX, float fY, int iModifiers)
{
    Command(QStringLiteral("inputmove"), PointerArguments(bLeft, bMiddle, bRight, fPressure, fX, fY, iModifiers));
}

void InputWheel(bool bLeft, bool bMiddle, bool bRight, float fPressure, float fX, float fY, int iModifiers, float fDelta)
{
    Command(QStringLiteral("inputWheel"),
            PointerArguments(bLeft, bMiddle, bRight, fPressure, fX, fY, iModifiers) << Number(fDelta));
}

void MenuCommand(const QString &sFunction)
{
    Command(QStringLiteral("menucommand"), {Quoted(sFunction)});
}

// Goes straight to Write because Line would put a single blank between keyword and argument.
void PluginCallbackMenu(const QString &sWhatsThis)
{
    // This command alone has two blanks after its keyword.
    Write(QStringLiteral("OnPluginCallBackMenu  ") + Quoted(sWhatsThis));
}

void TrayItemToggle(const QString &sTray, const QString &sItem)
{
    Command(QStringLiteral("trayItemToggle"), {Quoted(sTray), Quoted(sItem)});
}

void SectionStart(const QString &sName)
{
    // One call records two commands: "keyrelease 0 0 0" comes first, then the section line.
    // SectionEnd has no such companion.
    KeyRelease(false, 0, 0);
    Command(QStringLiteral("sectionstart"), {Quoted(sName)});
}

void SectionEnd()
{
    Command(QStringLiteral("sectionend"));
}

void SaveScreenshot(const QString &sFileName)
{
    Command(QStringLiteral("savescreenshot"), {Quoted(sFileName)});
}

void TestMenu(const QString &sData, const QString &sText)
{
    Command(QStringLiteral("testmenu"), {Quoted(sData), Quoted(sText)});
}

void ImportObj(const QString &sPath, bool bMerge)
{
    // The third field is a constant 0 that no parameter controls; it has to stay for the line to
    // keep its three arguments.
    Command(QStringLiteral("importobj"), {Quoted(sPath), Flag(bMerge), QStringLiteral("0")});
}

void LoadKvx(const QString &sPath, bool bMerge, bool bInclusion4, bool bInclusion8)
{
    Command(QStringLiteral("loadkvx"), {Quoted(sPath), Flag(bMerge), Flag(bInclusion4), Flag(bInclusion8)});
}

void SaveKvx(const QString &sPath)
{
    Command(QStringLiteral("savekvx"), {Quoted(sPath)});
}

void ImportAsLayer(const QString &sPath)
{
    Command(QStringLiteral("importaslayer"), {Quoted(sPath)});
}

void ImportUV(const QString &sPath)
{
    Command(QStringLiteral("importUV"), {Quoted(sPath)});
}

void ExportFile(const QString &sFileName)
{
    // Line never adds a blank after the last argument, so the one that ends this command is
    // appended by hand. ImportPaintLayer and ImportPaintChannelFromPSD do the same, whereas
    // ExportPaintLayer does not.
    Write(Line(QStringLiteral("exportfile"), {Quoted(sFileName)}) + QLatin1Char(' '));
}

void NewScene()
{
    Command(QStringLiteral("newscene"));
}

void SaveHiResScreenImage(int iWidth, int iHeight, const QString &sFileName, bool bFirst, bool bSecond)
{
    Command(QStringLiteral("savehiresscreenimage"),
            {Integer(iWidth), Integer(iHeight), Quoted(sFileName), Flag(bFirst), Flag(bSecond)});
}

void TextureLayer(const QString &sContainer, int iIndex)
{
    Command(QStringLiteral("texturelayer"), {Quoted(sContainer), Integer(iIndex)});
}

void NewPaintLayer(const QString &sName, int iFirst, int iSecond, const QString &sChannel, const QString &sFormat)
{
    // The two integers stand bare between quoted texts, as the second and third of five fields.
    Command(QStringLiteral("newpaintlayer"), {Quoted(sName), Integer(iFirst), Integer(iSecond), Quoted(sChannel), Quoted(sFormat)});
}

void DeletePaintLayer()
{
    // The line is the keyword alone; which layer was meant is not part of the record.
    Command(QStringLiteral("deletepaintlayer"));
}

void NewSculptLayer()
{
    Command(QStringLiteral("newsculptlayer"));
}

void DeleteSculptLayer()
{
    Command(QStringLiteral("deletesculptlayer"));
}

void MergeVisibleSculptLayers()
{
    Command(QStringLiteral("mergevisiblesculptlayers"));
}

void FlattenSculptLayers()
{
    Command(QStringLiteral("flattensculptlayers"));
}

void DuplicateSculptLayers()
{
    Command(QStringLiteral("duplicatesculptlayers"));
}

void DuplicatePaintLayers()
{
    Command(QStringLiteral("duplicatepaintlayers"));
}

void FreezeFromPaintLayer()
{
    Command(QStringLiteral("freezefrompaintlayer"));
}

void MergeVisiblePaint()
{
    // The line end is part of the recorded text; no other function here appends one.
    Write(QStringLiteral("mergevisiblepaint\n"));
}

void MirrorSculpt(int iAxis)
{
    Command(QStringLiteral("mirrorsculpt"), {Integer(iAxis)});
}

void FlipSculpt(int iAxis)
{
    Command(QStringLiteral("flipsculpt"), {Integer(iAxis)});
}

void SetSculptLayerOpacity(float fOpacity)
{
    Command(QStringLiteral("setsculptlayeropacity"), {Number(fOpacity)});
}

void SetPaintLayerOpacity(float fOpacity)
{
    Command(QStringLiteral("setpaintlayeropacity"), {Number(fOpacity)});
}

void SetPaintLayerVisibility(bool bVisible)
{
    Command(QStringLiteral("setpaintlayervisibility"), {Flag(bVisible)});
}

void SetSculptLayerVisibility(int iVisibility)
{
    // Written as a number and not through Flag, so a value such as 2 is kept, while the paint
    // layer's visibility can only be 1 or 0.
    Command(QStringLiteral("setsculptlayervisibility"), {Integer(iVisibility)});
}

void SoloSelected()
{
    Command(QStringLiteral("soloselected"));
}

void SoloAsColor()
{
    Command(QStringLiteral("soloascolor"));
}

void UnsoloSelected()
{
    Command(QStringLiteral("unsoloselected"));
}

void SelectSculptLayer(const QString &sName)
{
    // Only a null string records the bare word none. An empty but non-null name is quoted like any
    // other, so callers must pass QString() and not "" to record that no layer is selected.
    Command(QStringLiteral("selectsculptlayer"), {sName.isNull() ? QStringLiteral("none") : Quoted(sName)});
}

void SelectPaintLayer(const QString &sLayer, const QString &sChannel)
{
    Command(QStringLiteral("selectpaintlayer"), {Quoted(sLayer), Quoted(sChannel)});
}

void RenamePaintLayer(const QString &sName)
{
    Command(QStringLiteral("renamepaintlayer"), {Quoted(sName)});
}

void MovePaintLayer(const QString &sMaterial, const QString &sContainer, const QString &sLayer)
{
    Command(QStringLiteral("movepaintlayer"), {Quoted(sMaterial), Quoted(sContainer), Quoted(sLayer)});
}

void ImportPaintLayer(const QString &sFileName, const QString &sChannel)
{
    Write(Line(QStringLiteral("importPaintLayer"), {Quoted(sFileName), Quoted(sChannel)}) + QLatin1Char(' '));
}

void ExportPaintLayer(const QString &sFileName, const QString &sFormat)
{
    Command(QStringLiteral("exportPaintLayer"), {Quoted(sFileName), Quoted(sFormat)});
}

void ExportPaintChannelToPSD(const QString &sFileName)
{
    Command(QStringLiteral("exportPaintChannelToPSD"), {Quoted(sFileName)});
}

void ImportPaintChannelFromPSD(const QString &sFileName, const QString &sChannel)
{
    Write(Line(QStringLiteral("importPaintChannelFromPSD"), {Quoted(sFileName), Quoted(sChannel)}) + QLatin1Char(' '));
}

void FreezeFromSculptLayer(float fFirst, float fSecond)
{
    // Here the numbers are formatted first and then quoted as texts, unlike the opacity commands,
    // which write Number's result bare.
    Command(QStringLiteral("freezefromsculptlayer"), {Quoted(Number(fFirst)), Quoted(Number(fSecond))});
}

void PaintLayerSetBlendMode(const QString &sMode)
{
    Command(QStringLiteral("paintlayersetblendmode"), {Quoted(sMode)});
}

void ImagePlane(const QString &sFileName)
{
    Command(QStringLiteral("imageplane"), {Quoted(sFileName)});
}

void Stencil(const QString &sName)
{
    Command(QStringLiteral("stencil"), {Quoted(sName)});
}

void SetViewportFilterVisibility(const QString &sFilter, bool bVisible)
{
    Command(QStringLiteral("setviewportfiltervisibility"), {Quoted(sFilter), Flag(bVisible)});
}

void AddViewportFilter(const QString &sFilter)
{
    Command(QStringLiteral("addviewportfilter"), {Quoted(sFilter)});
}

void SetBrushColor(float fRed, float fGreen, float fBlue)
{
    // Six significant digits without trailing zeros: 1 gives "1" and a third gives "0.333333".
    auto g = [](float f) { return QString::number(double(f), 'g', 6); };
    Command(QStringLiteral("setbrushcolor"), {g(fRed), g(fGreen), g(fBlue)});
}

void SetBlurRadius(float fRadius)
{
    // Fixed notation with six decimals, not the shorter form of Number: 2.5 gives "2.500000", and
    // a very small radius never turns into an exponent.
    Command(QStringLiteral("setblurradius"), {QString::number(double(fRadius), 'f')});
}

void SetAttribute(const QString &sClass, const QString &sNode, const QString &sAttribute, const QString &sValue)
{
    Command(QStringLiteral("setattribute"), {Quoted(sClass), Quoted(sNode), Quoted(sAttribute), Quoted(sValue)});
}

void DeleteMaterial(const QString &sName)
{
    Command(QStringLiteral("deletematerial"), {Quoted(sName)});
}

void DeleteCurve(int iIndex)
{
    // Records a position, where DeleteMaterial records a name, so the line stands for whichever
    // curve holds that index.
    Command(QStringLiteral("deletecurve"), {Integer(iIndex)});
}

void DrawOnCurve(int iValue, bool bOption)
{
    Command(QStringLiteral("drawoncurve"), {Integer(iValue), Flag(bOption)});
}

void ChangeActiveCamera(const QString &sName)
{
    Command(QStringLiteral("changeactivecamera"), {Quoted(sName)});
}

void SelectSceneNode(const QString &sName)
{
    Command(QStringLiteral("selectscenenode"), {Quoted(sName)});
}

void Preference(const QString &sID, const QString &sName, const QString &sValue)
{
    // The value is a quoted text, as in SetAttribute, so the caller decides how a number or a
    // switch is spelled before it gets here.
    Command(QStringLiteral("preference"), {Quoted(sID), Quoted(sName), Quoted(sValue)});
}

} // namespace kalvex::ScriptWriter
