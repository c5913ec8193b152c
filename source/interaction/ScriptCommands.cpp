// The command table of script playback: one keyword a row, each reading its arguments in its
// own way (numbers one after another, quoted fields or tokens) and performing its effect
// through the host.
#include "interaction/ScriptPlayer.h"

#include "Error.h"
#include "Material.h"
#include "Node.h"
#include "Scene.h"
#include "interaction/GUIInterface.h"
#include "interaction/LineTokens.h"
#include "interaction/ScriptHost.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <algorithm>

namespace GUI {
namespace {

// Reads the seven numbers shared by the pointer commands in their recorded order: three buttons,
// pressure, x, y and modifiers. The stream is taken by reference and stays just behind the
// modifiers, so a caller can go on to read the extra number of its own command.
PointerEvent PointerOf(StreamNumbers &cNumbers, const QSize &cView)
{
    PointerEvent cPointer;
    // Only the value 1 counts as a held button; any other number reads as released.
    cPointer.m_bLeft = cNumbers.Int() == 1;
    cPointer.m_bMiddle = cNumbers.Int() == 1;
    cPointer.m_bRight = cNumbers.Int() == 1;
    cPointer.m_fPressure = cNumbers.Float();
    // Recorded positions are fractions of the view, so a view of another size replays them
    // at the same relative spot.
    cPointer.m_fX = cNumbers.Float() * float(cView.width());
    // A recorded 0.25 lands on pixel 150 in a view 600 high and on 300 in one 1200 high.
    cPointer.m_fY = cNumbers.Float() * float(cView.height());
    cPointer.m_iModifiers = cNumbers.Int();
    return cPointer;
}

// Rebuilds a key event from three numbers in the order auto-repeat, modifiers, key, and hands it
// to the host directly instead of posting it to Qt's event queue. Press and release share the
// argument format, so the keyword alone decides the direction.
void KeyEvent(ScriptHost &cHost, const QString &sRest, bool bPress)
{
    StreamNumbers cNumbers(sRest);
    const int iAutoRepeat = cNumbers.Int();
    const int iModifiers = cNumbers.Int();
    const int iKey = cNumbers.Int();
    // The text stays empty and the count is 1, so a handler can tell the key only by its code and
    // modifiers. A handler that reads text() gets nothing from a replayed key.
    QKeyEvent cEvent(bPress ? QEvent::KeyPress : QEvent::KeyRelease, iKey, Qt::KeyboardModifiers(iModifiers), QString(),
                     iAutoRepeat == 1, 1);
    if (bPress)
        cHost.KeyPressed(cEvent);
    else
    {
        cHost.KeyReleased(cEvent);
        // The held key is cleared after the release has been handled, so the release handler still
        // runs with the state the press left.
        cHost.ClearHeldKey();
    }
}

// The file commands that open a dialog or write where the user chose: a script leaves them
// alone when it names them as menu commands.
bool IsFileMenuCommand(const QString &sName)
{
    // The whole name is compared, including case, so "Import" does not cover "Import UV" and each
    // variant needs its own entry.
    static const QStringList s_aNames = {QStringLiteral("Save screen image"), QStringLiteral("Draw on curve"),
                                         QStringLiteral("Import UV"),         QStringLiteral("Import as layer"),
                                         QStringLiteral("Import"),            QStringLiteral("Open"),
                                         QStringLiteral("Export faces"),      QStringLiteral("Save scene as"),
                                         QStringLiteral("Save scene")};
    return s_aNames.contains(sName);
}

// Calls a layer panel slot that expects an axis, as the mirror and flip commands do. Without a
// layer panel the command has no effect.
void LayerPanelWithAxis(ScriptHost &cHost, const char *pSlot, const QString &sRest)
{
    LineTokens cTokens(sRest);
    const int iAxis = cTokens.NextInt();
    if (!cHost.HasLayerPanel())
        return;
    // The panel's slot reads the axis from the data of the action that called it.
    QAction cAction(QStringLiteral("dummy"));
    // The action is a local object that ends with this function, so the slot has to read the axis
    // during the call and must not keep the pointer.
    cAction.setData(iAxis);
    cHost.CallLayerPanel(pSlot, &cAction);
}

// Calls a slot that takes no arguments, named by its text, and does nothing while there is no
// layer panel. The names are plain strings, so renaming a slot in the panel means changing the
// command table by hand.
void LayerPanel(ScriptHost &cHost, const char *pSlot)
{
    if (cHost.HasLayerPanel())
        cHost.CallLayerPanel(pSlot);
}

// Like LayerPanel, but passes one number on to the slot; the opacity commands use it. The value
// goes through as read, with no range applied here.
void LayerPanelWithValue(ScriptHost &cHost, const char *pSlot, const QString &sRest)
{
    LineTokens cTokens(sRest);
    const float fValue = cTokens.NextFloat();
    if (cHost.HasLayerPanel())
        cHost.CallLayerPanel(pSlot, fValue);
}

// Selects a sculpt layer of the active geometry by its name. The word "none" stores -1, which
// stands for no layer, and a name that matches nothing leaves the stored selection as it was.
void SelectSculptLayer(ScriptHost &cHost, const QString &sRest)
{
    LineTokens cTokens(sRest);
    const QString sName = cTokens.Next();
    if (cHost.HasActiveGeometry())
    {
        if (sName == QLatin1String("none"))
            cHost.StoreSculptLayerSelection(-1);
        else
            for (int i = 0; i < cHost.SculptLayerCount(); ++i)
                if (cHost.SculptLayerName(i) == sName)
                    cHost.StoreSculptLayerSelection(i);
    }
    // The panels are refreshed even when there is no active geometry or no match. The argument 0
    // goes with the sculpt layer command here, while the paint layer commands pass 1.
    cHost.RefreshLayerPanels(0);
}

// Reads red, green and blue and sets them in two places: as text on the running brush operation,
// if there is one, and as a colour on the host. Alpha is not part of the command and is fixed at
// 1.
void SetBrushColor(ScriptHost &cHost, const QString &sRest)
{
    LineTokens cTokens(sRest);
    const float fRed = cTokens.NextFloat();
    const float fGreen = cTokens.NextFloat();
    const float fBlue = cTokens.NextFloat();
    // The shortest text that reads back to the same value is written, so no precision is lost on
    // the way through the attribute. QString::number ignores the user's locale, so the decimal
    // sign is a point: 1, 0.5 and 0 become "1 0.5 0 1".
    auto g = [](float f) { return QString::number(double(f), 'g', QLocale::FloatingPointShortest); };
    if (cHost.HasBrushOperation())
        cHost.SetBrushOperationAttribute(QStringLiteral("Color"),
                                         QStringLiteral("%1 %2 %3 %4").arg(g(fRed), g(fGreen), g(fBlue), g(1.0f)));
    cHost.SetBrushColor(kalvex::Color(fRed, fGreen, fBlue, 1.0f));
}

// Translates a camera name into the index the host works with; the first camera of that name wins.
// An unknown name is only logged and the function returns normally, unlike the brush command,
// which throws.
void ChangeActiveCamera(ScriptHost &cHost, const QString &sRest)
{
    LineTokens cTokens(sRest);
    const QString sName = cTokens.Next();
    for (unsigned i = 0; i < cHost.CameraCount(); ++i)
        if (cHost.CameraName(i) == sName)
        {
            cHost.ChangeActiveCamera(i);
            return;
        }
    cHost.Log(QStringLiteral("Error: Cannot find camera: %1\n").arg(sName));
}

// Searches the global node list for a material with the given name and leaves the deletion to the
// host. The type is tested as well as the name, so another kind of node with the same name is
// passed over. An unknown name is ignored without a message.
void DeleteMaterial(ScriptHost &cHost, const QString &sRest)
{
    LineTokens cTokens(sRest);
    const QString sName = cTokens.Next();
    for (kalvex::Node *pNode = kalvex::Node::First(); pNode; pNode = pNode->Next())
        if (auto *pMaterial = dynamic_cast<kalvex::Material *>(pNode); pMaterial && pMaterial->Name() == sName)
        {
            // The search has to stop here: the call may have destroyed the node, and the loop's
            // next step would read from it.
            cHost.DeleteMaterial(pMaterial);
            return;
        }
}

// Passes a tray and an item on to the host, first turning a relative item of the file trays into a
// full path. With the working folder /work, the Stamp item "a.png" becomes "/work/a.png". Items of
// other trays, absolute paths and the word "OFF", which is not a file name, go through unchanged.
void ToggleTrayItem(ScriptHost &cHost, const QString &sRest)
{
    LineTokens cTokens(sRest);
    const QString sTray = cTokens.Next();
    QString sItem = cTokens.Next();
    static const QStringList s_aFileTrays = {QStringLiteral("Stamp"), QStringLiteral("Stencil"),
                                             QStringLiteral("Material Preset"), QStringLiteral("Lighting Preset")};
    // The items of these trays are files, recorded relative to the working folder.
    if (s_aFileTrays.contains(sTray) && sItem != QLatin1String("OFF") && QDir::isRelativePath(sItem))
        sItem = QDir::currentPath() + QLatin1Char('/') + sItem;
    cHost.ToggleTrayItem(sTray, sItem);
}

// Triggers the first menu action with the given text, trying the menus in the order of the menu
// bar. Without a menu bar or a match nothing happens.
void TriggerMenuItem(ScriptHost &cHost, const QString &sRest)
{
    LineTokens cTokens(sRest);
    const QString sText = cTokens.Next();
    QMenuBar *pBar = cHost.MenuBar();
    if (!pBar)
        return;
    for (QAction *pAction : pBar->actions())
        if (QAction *pFound = Interface::FindMenuAction(pAction->menu(), sText))
        {
            // Triggering can run code that changes the menus, so the function returns at once and
            // does not continue over the action list.
            pFound->trigger();
            return;
        }
}

} // namespace

// Looks the keyword up in the table and runs its row with the unparsed rest of the line; each row
// picks the reader that suits its arguments. The match is exact and depends on case, so
// "inputwheel" does not find "inputWheel". A keyword without a row is not an error here but goes
// on to the host.
void ScriptPlayer::Perform(Run &cRun, const QString &sKeyword, const QString &sRest)
{
    ScriptHost &cHost = m_cHost;
    using Command = void (*)(ScriptPlayer &, Run &, ScriptHost &, const QString &);
    // Built once, on the first call, and shared by all players afterwards. The rows are plain
    // function pointers, so their lambdas cannot capture anything: the player, run and host come
    // in as arguments on each call. Changing a key sends scripts that still use the old one to the
    // fallback at the end.
    static const QHash<QString, Command> s_aCommands = {
        {QStringLiteral("keypress"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { KeyEvent(h, s, true); }},
        {QStringLiteral("keyrelease"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { KeyEvent(h, s, false); }},
        {QStringLiteral("inputbutton"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             StreamNumbers n(s);
             // The pointer is read in a statement of its own because C++ does not fix the order in
             // which call arguments are evaluated. Inside one call, the button state after it
             // could be read first and shift every number.
             const PointerEvent cPointer = PointerOf(n, h.ViewSize());
             h.PointerButton(cPointer, n.Int() == 1);
         }},
        {QStringLiteral("inputmove"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             StreamNumbers n(s);
             h.PointerMoved(PointerOf(n, h.ViewSize()));
         }},
        {QStringLiteral("inputWheel"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             StreamNumbers n(s);
             PointerEvent cPointer = PointerOf(n, h.ViewSize());
             // The wheel movement follows the seven common numbers, so it can be read only after
             // PointerOf has consumed them.
             cPointer.m_fWheelDelta = n.Float();
             h.WheelTurned(cPointer);
         }},
        {QStringLiteral("menucommand"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             const QString sName = LineTokens(s).Next();
             // A file command is skipped without a message and playback carries on with the next
             // line.
             if (!IsFileMenuCommand(sName))
                 h.ExecuteFunction(sName);
         }},
        {QStringLiteral("include"),
         [](ScriptPlayer &p, Run &r, ScriptHost &, const QString &s) {
             // A relative name is tested against the working folder first, so a file there wins
             // over one beside the script. If it is not found, "part" included from /scripts/main
             // becomes /scripts/part.
             QString sFile = QuotedFields(s).Field(1);
             // A name that does not exist as given is taken next to the including script.
             if (!QFileInfo::exists(sFile))
                 sFile = QFileInfo(r.m_sFileName).absolutePath() + QLatin1Char('/') + sFile;
             // The included script's report is not part of this one; its sections count only there.
             p.PlayNested(sFile, int(p.m_aPlaying.size()));
         }},
        {QStringLiteral("importobj"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             const QuotedFields q(s);
             // The scene has to be replaced before the import, or the imported mesh would be
             // dropped along with the old scene. The value 0 asks for the new scene; any other
             // keeps the present one.
             if (q.Word(1) == 0)
                 h.NewDefaultScene();
             h.ImportMesh(q.Field(1), q.Word(2) == 0);
             // The geometry is made active only when it is the sole one after the import. With two
             // or more, this command leaves the choice of active geometry alone.
             if (h.GeometryCount() == 1)
                 h.ActivateGeometry(0);
         }},
        {QStringLiteral("flood"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.Flood(LineTokens(s).NextInt() == 1); }},
        {QStringLiteral("importaslayer"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             // The second argument tells the load commands apart, since they share this call: 1
             // here, 2 for importUV and 0 for loadkvx.
             h.LoadFiles(QuotedFields(s).Field(1), 1, kalvex::Scene::LoadData::ByMerge(true));
         }},
        {QStringLiteral("importUV"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             h.LoadFiles(QuotedFields(s).Field(1), 2, kalvex::Scene::LoadData::ByMerge(true));
         }},
        {QStringLiteral("loadkvx"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             const QuotedFields q(s);
             // The script controls just two of the include flags, the third and the fourth; the
             // others are fixed to true. A flag is on only when its word is exactly 1.
             kalvex::Scene::LoadData cData =
                 kalvex::Scene::LoadData::ByInclude(true, true, q.Word(2) == 1, q.Word(3) == 1, true, true, true);
             // The merge setting is not among the arguments of ByInclude, so it is written
             // afterwards, and before the data goes to LoadFiles. It comes from the first word,
             // ahead of the two include flags.
             cData.Merge() = q.Word(1) == 1;
             h.LoadFiles(q.Field(1), 0, cData);
         }},
        {QStringLiteral("savekvx"),
         [](ScriptPlayer &p, Run &, ScriptHost &h, const QString &s) { h.SaveScene(p.OutputName(QuotedFields(s).Field(1))); }},
        {QStringLiteral("texturelayer"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             const QuotedFields q(s);
             h.SelectTextureLayer(q.Field(1), q.Word(1));
             h.Redraw();
         }},
        {QStringLiteral("sectionstart"),
         [](ScriptPlayer &p, Run &r, ScriptHost &, const QString &s) { p.StartSection(r, QuotedFields(s).Field(1)); }},
        {QStringLiteral("sectionend"), [](ScriptPlayer &p, Run &r, ScriptHost &, const QString &) { p.EndSection(r); }},
        {QStringLiteral("savescreenshot"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             // Pending events are handled first, so that updates queued by earlier commands can
             // take effect before the view is captured.
             h.ProcessEvents();
             const QString sFolder = h.BenchmarkFolder();
             // An empty folder name means there is nowhere to write, and the command then ends
             // without a picture or a message.
             if (!sFolder.isEmpty())
                 h.SaveViewScreenshot(Confined(sFolder, QuotedFields(s).Field(1), h));
         }},
        {QStringLiteral("savewindowscreenshot"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             const QString sFolder = h.BenchmarkFolder();
             if (!sFolder.isEmpty())
                 h.SaveWindowScreenshot(Confined(sFolder, QuotedFields(s).Field(1), h));
         }},
        {QStringLiteral("stamp"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.SetStamp(QuotedFields(s).Field(1)); }},
        {QStringLiteral("stencil"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.SetStencil(QuotedFields(s).Field(1)); }},
        {QStringLiteral("imageplane"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.LoadImagePlane(QuotedFields(s).Field(1)); }},
        {QStringLiteral("brush"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             const QString sName = QuotedFields(s).Field(1);
             // The error is thrown as a pointer to a heap object, so a handler must catch
             // kalvex::Error * and not a reference. The message is looked up under the
             // "GUI::Interface" context; changing the context or the text loses its translation.
             if (!h.SelectBrush(sName))
                 throw new kalvex::Error(
                     QCoreApplication::translate("GUI::Interface", "No brush with the name %1 exists").arg(sName),
                     kalvex::Error::ecGeneral, "GUI::Interface::PlayFile", "source/Interface", __LINE__);
         }},
        {QStringLiteral("newpaintlayer"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             // Each token is taken into a local in the order of the script line: name, two
             // numbers, channel, format. Reading them inside the call below would leave that order
             // to the compiler.
             LineTokens t(s);
             const QString sName = t.Next();
             const int iA = t.NextInt();
             const int iB = t.NextInt();
             const QString sChannel = t.Next();
             const QString sFormat = t.Next();
             // The paint layer panels are refreshed before the new layer is created, and also when
             // there is no layer panel to create it in.
             h.RefreshLayerPanels(1);
             if (h.HasLayerPanel())
                 h.CreatePaintLayer(sName, iA, iB, sChannel, sFormat);
         }},
        {QStringLiteral("deletepaintlayer"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { LayerPanel(h, "OnDeleteItemPaint"); }},
        {QStringLiteral("newsculptlayer"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { LayerPanel(h, "OnNewLayerSculpt"); }},
        {QStringLiteral("deletesculptlayer"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { LayerPanel(h, "OnDeleteItemSculpt"); }},
        {QStringLiteral("mirrorsculpt"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { LayerPanelWithAxis(h, "OnMirrorSculpt", s); }},
        {QStringLiteral("flipsculpt"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { LayerPanelWithAxis(h, "OnFlipSculpt", s); }},
        {QStringLiteral("setsculptlayeropacity"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { LayerPanelWithValue(h, "OnOpacityChangedSculpt", s); }},
        {QStringLiteral("mergevisiblesculptlayers"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { LayerPanel(h, "OnMergeVisibleSculpt"); }},
        {QStringLiteral("selectsculptlayer"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { SelectSculptLayer(h, s); }},
        {QStringLiteral("flattensculptlayers"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { LayerPanel(h, "OnFlattenSculpt"); }},
        {QStringLiteral("duplicatesculptlayers"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { LayerPanel(h, "OnDuplicateSculpt"); }},
        {QStringLiteral("setpaintlayeropacity"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { LayerPanelWithValue(h, "OnOpacityChangedPaint", s); }},
        {QStringLiteral("setpaintlayervisibility"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.SetPaintLayerVisible(LineTokens(s).NextInt() != 0); }},
        {QStringLiteral("setviewportfiltervisibility"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             LineTokens t(s);
             // The name is read ahead of the call, so the only token left for the argument list is
             // the visibility. Any number but 0 means visible.
             const QString sName = t.Next();
             h.SetViewportFilterVisible(sName, t.NextInt() != 0);
             h.Redraw();
         }},
        {QStringLiteral("addviewportfilter"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             h.AddViewportFilter(LineTokens(s).Next());
             h.Redraw();
         }},
        {QStringLiteral("importPaintLayer"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             const QuotedFields q(s);
             if (h.HasLayerPanel())
                 h.ImportPaintLayer(q.Field(1), q.Field(3));
             // The view is redrawn whether or not a layer panel was there to take the import.
             h.Redraw();
         }},
        {QStringLiteral("exportPaintLayer"),
         [](ScriptPlayer &p, Run &, ScriptHost &h, const QString &s) {
             const QuotedFields q(s);
             // The output name goes through OutputName before the host sees it, as in the other
             // saving and exporting commands; importPaintLayer passes its file name on as written.
             if (h.HasLayerPanel())
                 h.ExportPaintLayer(p.OutputName(q.Field(1)), q.Field(3));
         }},
        {QStringLiteral("setbrushsize"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.ChangeBrushSize(LineTokens(s).NextFloat()); }},
        {QStringLiteral("setbrushstrength"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.ChangeBrushStrength(LineTokens(s).NextFloat()); }},
        {QStringLiteral("setbrushcolor"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { SetBrushColor(h, s); }},
        {QStringLiteral("setblurradius"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             // The radius is held between 1 and 100: 0 becomes 1 and 250 becomes 100, while 40
             // passes unchanged.
             h.SetBlurRadius(std::clamp(LineTokens(s).NextFloat(), 1.0f, 100.0f));
         }},
        {QStringLiteral("renamepaintlayer"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.RenamePaintLayer(LineTokens(s).Next()); }},
        {QStringLiteral("selectpaintlayer"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             LineTokens t(s);
             const QString sLayer = t.Next();
             h.SelectPaintLayer(sLayer, t.Next());
             // The refresh comes after the selection so that the panels are rebuilt with the new
             // choice.
             h.RefreshLayerPanels(1);
         }},
        {QStringLiteral("duplicatepaintlayers"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { LayerPanel(h, "OnDuplicatePaint"); }},
        {QStringLiteral("freezefromsculptlayer"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             LineTokens t(s);
             // Both numbers are read before the panel is checked and go to the slot in the order
             // of the script line.
             const float fFirst = t.NextFloat();
             const float fSecond = t.NextFloat();
             if (h.HasLayerPanel())
                 h.CallLayerPanel("OnFreezeFromSculpt", fFirst, fSecond);
         }},
        {QStringLiteral("freezefrompaintlayer"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { LayerPanel(h, "OnFreezeFromPaint"); }},
        {QStringLiteral("paintlayersetblendmode"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.SetPaintLayerBlendMode(LineTokens(s).Next()); }},
        {QStringLiteral("deletematerial"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { DeleteMaterial(h, s); }},
        {QStringLiteral("setattribute"),
         [](ScriptPlayer &, Run &, ScriptHost &, const QString &s) {
             LineTokens t(s);
             const QString sClass = t.Next();
             const QString sNode = t.Next();
             const QString sAttribute = t.Next();
             // This row bypasses the host and calls the interface's static function itself, so a
             // substitute host does not see attribute changes. The value is the fourth token,
             // after class, node and attribute.
             Interface::SetNodeAttribute(sClass, sNode, sAttribute, t.Next());
         }},
        {QStringLiteral("testmenu"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             const QuotedFields q(s);
             // The hook gets its input packed in a temporary action, with the third field as its
             // text and the first as its data. The action ends with this row, so the hook must not
             // hold on to it.
             QAction cAction(q.Field(3));
             cAction.setData(q.Field(1));
             h.RunTestingHook(cAction);
         }},
        {QStringLiteral("newscene"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { h.NewScene(); }},
        {QStringLiteral("deletecurve"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.DeleteCurve(LineTokens(s).NextInt()); }},
        {QStringLiteral("mergevisiblepaint"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { LayerPanel(h, "OnMergeVisiblePaint"); }},
        {QStringLiteral("drawoncurve"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             LineTokens t(s);
             const int iValue = t.NextInt();
             // The number is already in a local, so the flag is the next token when the call's
             // arguments are evaluated.
             h.DrawOnCurve(iValue, t.NextInt() != 0);
         }},
        {QStringLiteral("movepaintlayer"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) {
             LineTokens t(s);
             const QString sMaterial = t.Next();
             const QString sContainer = t.Next();
             // The first two names are fixed before the call, which leaves the third token as the
             // only one read inside it. Swapping the reads would move the wrong layer or move it
             // to the wrong place.
             h.MovePaintLayer(sMaterial, sContainer, t.Next());
         }},
        {QStringLiteral("exportfile"),
         [](ScriptPlayer &p, Run &, ScriptHost &h, const QString &s) { h.ExportSelection(p.OutputName(LineTokens(s).Next())); }},
        {QStringLiteral("savehiresscreenimage"),
         [](ScriptPlayer &p, Run &, ScriptHost &h, const QString &s) {
             LineTokens t(s);
             const int iWidth = t.NextInt();
             const int iHeight = t.NextInt();
             const QString sFile = p.OutputName(t.Next());
             // Two flags end the line, and each is on only for the value 1. The first is stored
             // ahead of the call so that the second cannot be read in its place.
             const int iFirst = t.NextInt();
             h.SaveHiResScreenImage(iWidth, iHeight, sFile, iFirst == 1, t.NextInt() == 1);
         }},
        {QStringLiteral("changeactivecamera"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { ChangeActiveCamera(h, s); }},
        {QStringLiteral("selectscenenode"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { h.SelectSelectionSets(LineTokens(s).Next()); }},
        {QStringLiteral("recreateUVs"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { h.ExecuteFunction(QStringLiteral("Recreate UVs")); }},
        {QStringLiteral("hideSeleted"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { h.ExecuteFunction(QStringLiteral("Hide selected")); }},
        {QStringLiteral("unhideAll"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { h.ExecuteFunction(QStringLiteral("Unhide all")); }},
        {QStringLiteral("toggleWireframe"),
         [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { h.ExecuteFunction(QStringLiteral("Toggle wireframe")); }},
        {QStringLiteral("undo"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { h.ExecuteFunction(QStringLiteral("Undo")); }},
        {QStringLiteral("redo"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &) { h.ExecuteFunction(QStringLiteral("Redo")); }},
        {QStringLiteral("trayItemToggle"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { ToggleTrayItem(h, s); }},
        {QStringLiteral("OnPluginCallBackMenu"), [](ScriptPlayer &, Run &, ScriptHost &h, const QString &s) { TriggerMenuItem(h, s); }},
    };
    // Searching with constFind gives an iterator, so a missing keyword can be told apart without
    // adding an entry. In the fallback the keyword and the rest are joined as they are, with no
    // separator put between them.
    if (const auto it = s_aCommands.constFind(sKeyword); it != s_aCommands.constEnd())
        (*it)(*this, cRun, cHost, sRest);
    else
        // Plug-ins and the preferences act on their own keywords through "nextcommand".
        cHost.NextCommand(sKeyword + sRest);
}

} // namespace GUI
