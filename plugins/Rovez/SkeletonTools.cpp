// The plug-in's initialisation: the four posing tools, the joint display and the Windows-menu
// entry of the pose window.
#include "Skeleton.h"

#include "BoneCreator.h"
#include "BoneManipulator.h"
#include "BrushConfiguration.h"
#include "Displayer.h"
#include "Kernel.h"
#include "PivotManipulator.h"
#include "WeightPainter.h"

namespace kalvex {

namespace {

// One row for each tool. The texts stay in English here, since QT_TRANSLATE_NOOP only marks them
// for translation; RegisterTools looks the translations up.
struct ToolText
{
    // The function itself, not its result, so building the table calls no class code;
    // RegisterTools makes the call.
    const ClassDesc *(*m_pClass)();
    const char *m_pName;
    const char *m_pHelp;
};

// The help texts are shown as they stand; ${SHORTCUT:…} becomes the function's current key.
const ToolText s_aTools[] = {
    {&BoneCreator::StaticClass, QT_TRANSLATE_NOOP("Skeleton", "Create Joint"),
     QT_TRANSLATE_NOOP("Skeleton",
                       "The Create Joint Tool adds a joint for posing.  Click down where you want the joint to be, then "
                       "drag towards the side that you want to move.  The distance you drag specifies how big the falloff "
                       "region will be.<p>To delete a joint, hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key "
                       "and click on it.")},
    {&BoneManipulator::StaticClass, QT_TRANSLATE_NOOP("Skeleton", "Pose"),
     QT_TRANSLATE_NOOP("Skeleton",
                       "The Pose Tool rotates, scales or moves regions of a model specified with the Create Joint Tool.\n"
                       "<p>To rotate around the camera view: click and drag on the model.\n<p>To rotate in the other two "
                       "directions: click and drag on the joint itself.\n<p>To translate: click and drag with the "
                       "${SHORTCUT:Draw secondary}.\n<p>To scale: click and drag on the joint with the ${SHORTCUT:Draw "
                       "secondary}. Hold down the <b>Shift</b> key to constrain scaling to be proportional.\n<p>To invert "
                       "the part of the model that moves: Hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key as "
                       "you stroke.")},
    {&WeightPainter::StaticClass, QT_TRANSLATE_NOOP("Skeleton", "Weights"),
     QT_TRANSLATE_NOOP("Skeleton",
                       "The Weights Tool lets you paint the regions on a model that should be affected by the Pose "
                       "Tool.  If the model is mid-pose, then using this tool will actively change the position of the "
                       "surface as you paint.\n"
                       "<p>\n<p>To reduce the influence: Hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key as you "
                       "stroke.\n<p>To smooth the boundaries of the painted areas: Hold down the <b>Shift</b> key as you "
                       "stroke.")},
    {&PivotManipulator::StaticClass, QT_TRANSLATE_NOOP("Skeleton", "Move Pivot"),
     QT_TRANSLATE_NOOP("Skeleton",
                       "The Move Pivot Tool lets you move the joint pivots that you created with the Create Joint Tool.\n"
                       "<p>For best results, you should tumble the model to look at the joint from several angles to make "
                       "sure it is positioned correctly.")},
};

// %1 takes the tool's title and %2 its help text, both inserted as HTML, so the table's texts may
// use tags such as <b> and <p>.
const char *const s_pHelpTemplate = "<div style=\"background-color:Black; color:White;\">%1</div><p>%2";

// Relies on the translations in force when it runs: a language changed later does not alter the
// titles and help texts already built.
void RegisterTools()
{
    for (const ToolText &t : s_aTools)
    {
        const QString sTitle = Skeleton::tr(t.m_pName);
        // Each arg call fills the lowest-numbered marker still in the text, so the title goes in
        // first and must not hold a marker such as %1 itself, or the help text would land there. A
        // field width of 0 means no padding, which leaves the blank given as fill character
        // without effect.
        const QString sHelp = QString::fromLatin1(s_pHelpTemplate)
                                  .arg(sTitle, 0, QLatin1Char(' '))
                                  .arg(Skeleton::tr(t.m_pHelp), 0, QLatin1Char(' '));
        // The name is passed twice: untranslated, so that it is the same in every language, and as
        // the translated title. fromLatin1 reads one character per byte, so a name in the table
        // has to keep to Latin-1.
        BrushOperation::AddConfiguration(new BrushConfiguration(t.m_pClass(), 0, QString::fromLatin1(t.m_pName), sTitle,
                                                                BrushConfiguration::pcPoseTools, sHelp));
    }
}

} // namespace

// May be called more than once. s_pDisplayer doubles as the mark that the set-up is done: a later
// call registers the preferences again but adds no second set of tools and no second menu entry.
// Until the first call the pointer is null, which is why RecallPose tests it.
void Skeleton::Initializer()
{
    kalvex::Bone::RegisterPreferences();
    if (s_pDisplayer)
        return;
    RegisterTools();
    s_pDisplayer = new Displayer();
    // The first "Poses" is translated for display, while the second is the same in every language.
    Kernel()->AddCallbackMenuItem(Kernel::menuWindows, QString(), tr("Poses"), &Skeleton::ShowPoses,
                                  QStringLiteral("Poses"), 6, -1, false);
}

} // namespace kalvex
