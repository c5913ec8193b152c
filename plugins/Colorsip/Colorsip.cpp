// The eye-dropper brush: its construction, tool selection and strokes.
#include "Colorsip.h"

#include "BrushConfiguration.h"
#include "ClassDesc.h"
#include "ImagePlaneInterface.h"
#include "Interface.h"
#include "Kernel.h"
#include "ViewPort.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtOpenGLWidgets/QOpenGLWidget>

namespace kalvex {

namespace {

const char *const s_pHelpTemplate = "<div style=\"background-color:Black; color:White;\">%1</div><p>%2";

} // namespace

// The camera and scene are captured here, and PickColor later reads these attributes instead of
// asking the kernel for its current scene. Without a scene both are null.
Colorsip::Colorsip()
    : m_pActiveCamera(this, QStringLiteral("activecamera")), m_cPaintColor(this, QStringLiteral("paintcolor")),
      m_pScene(this, QStringLiteral("scene")), m_pMesh(this, QStringLiteral("mesh"))
{
    m_cPaintColor.SetValue(Color(1.f, 1.f, 1.f, 1.f), Attribute::tfSilent);
    LoadTemplate(QString(), false);
    // Hides every attribute, inherited ones included, so that the paint colour, shown again right
    // after, is the one left visible.
    for (unsigned i = 0; i < AttributeCount(); ++i)
        if (Attribute *pAttribute = AttributeByIndex(int(i)))
            pAttribute->SetVisible(false);
    m_cPaintColor.SetVisible(true);
    m_pMesh.SetValue(nullptr, Attribute::tfSilent);
    Scene *pScene = Kernel()->Scene();
    m_pActiveCamera.SetValue(pScene ? pScene->ActiveCamera() : nullptr, Attribute::tfSilent);
    m_pScene.SetValue(pScene, Attribute::tfSilent);
}

Colorsip::~Colorsip() = default;

void Colorsip::RegisterTools()
{
    const QString sHelp =
        QString::fromLatin1(s_pHelpTemplate)
            .arg(tr("Eyedropper"), 0, QLatin1Char(' '))
            .arg(tr("The Eyedropper Tool can select a color from anywhere in the 3d view. This color will be used by "
                    "the paint tools (except Projection Paint).  If you select a color from a model in the scene, you "
                    "will get the base color, unaffected by shading and shadowing."),
                 0, QLatin1Char(' '));
    BrushOperation::AddConfiguration(new BrushConfiguration(StaticClass(), 9, QStringLiteral("Eyedropper"),
                                                            tr("Eyedropper"), BrushConfiguration::pcPaintTools,
                                                            sHelp));
}

// Walks the global node list to the first node with the picker's class and name, and stops there
// even if that node lacks the attribute. Without a picker nothing happens. It uses no state of the
// brush, which EndStroke depends on for its last call.
void Colorsip::SetColorPickerAttribute(const QString &sName, const QString &sText)
{
    for (Node *pNode = Node::First(); pNode; pNode = pNode->Next())
    {
        if (pNode->RuntimeClass()->Name() != QLatin1String("QorvtColorPicker") ||
            pNode->Name() != QLatin1String("ColorChooser"))
            continue;
        for (unsigned i = 0; i < pNode->AttributeCount(); ++i)
        {
            Attribute *pAttribute = pNode->AttributeByIndex(int(i));
            if (pAttribute && pAttribute->Name() == sName)
            {
                pAttribute->SetFromString(sText, 1);
                // The change event is raised explicitly after the value is set from text.
                pAttribute->StartEvent(etValueChanged);
                return;
            }
        }
        return;
    }
}

void Colorsip::SetActiveConfiguration(BrushConfiguration *pConfiguration)
{
    BrushOperation::SetActiveConfiguration(pConfiguration);
    m_cPaintColor.SetVisible(true);
    // The picker's button shows as pressed from the tool's selection until EndStroke resets it.
    SetColorPickerAttribute(QStringLiteral("ColorButtonPressed"), QStringLiteral("true"));
    m_bRememberSize.SetValue(false, Attribute::tfSilent);
}

// Freezes the view into a snapshot that serves the whole stroke, then takes the first colour at
// the cursor, so a click without any movement also picks.
void Colorsip::BeginStroke(Mesh *pMesh, Modifier eModifier, TriggerType eTrigger)
{
    // Qt keeps override cursors on a stack, so each call here needs the matching restore in
    // EndStroke. A hot spot of -1, -1 means the pixmap's centre.
    QGuiApplication::setOverrideCursor(QCursor(QPixmap(OverlayIcon()), -1, -1));
    // The 3D view's own pixels stand for the screen: they are what the cursor is over, on any
    // display server and screen layout, and view pixel (x, y) is snapshot pixel (x, y).
    kalvex::ViewPort *pView = Kernel()->ViewPort();
    auto *pWidget = dynamic_cast<QOpenGLWidget *>(pView);
    // When the view is no OpenGL widget, the snapshot is a null image, which PickColor passes on
    // as a null pointer.
    m_cSnapshot = pWidget ? pWidget->grabFramebuffer() : QImage();
    // Paint may have been added to the sampled tile since the last stroke.
    m_cTileCopy.Forget();
    BrushOperation::BeginStroke(pMesh, eModifier, eTrigger);
    if (pView)
        PickColor(pView->CursorXPosition(), pView->CursorYPosition());
}

// The order matters: the colour is copied to a local before the previous brush is restored, and
// the picker receives it last, from that copy.
void Colorsip::EndStroke()
{
    QGuiApplication::restoreOverrideCursor();
    Kernel()->DoOperation(this, false);
    SetColorPickerAttribute(QStringLiteral("ColorButtonPressed"), QStringLiteral("false"));
    const Color cSaved = m_cPaintColor.Value();
    // Giving the previous tool back may delete this brush: nothing below touches a member.
    if (kalvex::Interface *pInterface = Kernel()->Interface())
        pInterface->RestorePreviousBrush();
    // Sends red, green and blue separated by spaces and drops alpha: (1, 0.5, 0) becomes "1 0.5
    // 0".
    SetColorPickerAttribute(QStringLiteral("CurrentColor"), QStringLiteral("%1 %2 %3")
                                                                .arg(double(cSaved.r), 0, 'g', -1)
                                                                .arg(double(cSaved.g), 0, 'g', -1)
                                                                .arg(double(cSaved.b), 0, 'g', -1));
}

// Samples the stroke's snapshot again at the new position. The dirty box is left untouched, as
// picking changes no geometry.
void Colorsip::MouseMove(float fX, float fY, float, float, AxisAlignedBoundingBox &)
{
    PickColor(fX, fY);
}

// Assignment from another kind of brush copies just the base part; the paint colour is taken over
// only from another Colorsip. Camera, scene and mesh are not copied here.
BrushOperation &Colorsip::operator=(const BrushOperation &cOther)
{
    BrushOperation::operator=(cOther);
    if (const auto *pOther = dynamic_cast<const Colorsip *>(&cOther))
        m_cPaintColor.SetValue(pOther->m_cPaintColor.Value(), Attribute::tfSilent);
    return *this;
}

// Gathers what the picking function needs into a local SipScene, leaving the defaults wherever
// there is no view, image plane or scene. The struct holds borrowed pointers, including one to the
// snapshot member, and lasts only for this call.
void Colorsip::PickColor(float x, float y)
{
    colorsip::SipScene cScene;
    cScene.m_pCamera = m_pActiveCamera.Value();
    if (kalvex::ViewPort *pView = Kernel()->ViewPort())
    {
        cScene.m_iWidth = pView->Width();
        cScene.m_iHeight = pView->Height();
    }
    if (ImagePlaneInterface *pPlane = kalvex::ViewPort::ActiveImagePlane())
    {
        cScene.m_cPlane.m_cImageToScreen = pPlane->ImageToScreenMatrix();
        cScene.m_cPlane.m_fDepth = pPlane->Depth();
        cScene.m_cPlane.m_bVisible = pPlane->Visible();
        cScene.m_cPlane.m_pImage = pPlane->Image();
    }
    if (Scene *pScene = m_pScene.Value())
        cScene.m_pActivePaintLayer = pScene->ActivePaintLayer();
    cScene.m_pSnapshot = m_cSnapshot.isNull() ? nullptr : &m_cSnapshot;
    // The tile copy is a member so that it carries over between the picks of one stroke;
    // BeginStroke makes it forget its content.
    colorsip::PickSipColour(cScene, x, y, m_cTileCopy, m_cPicked);
    // Only the brush's own attribute changes during the stroke; the colour picker gets the result
    // in EndStroke.
    m_cPaintColor.SetValue(m_cPicked, Attribute::tfSilent);
}

} // namespace kalvex
