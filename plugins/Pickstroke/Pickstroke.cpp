// The object selection brush: its construction, tool and strokes.
#include "Pickstroke.h"

#include "BrushConfiguration.h"
#include "Kernel.h"
#include "SurfacePoint.h"

#include <memory>

namespace kalvex {

namespace pickstroke {

// The pointer attribute belongs to the brush but is an internal link, so it is hidden and its
// first value is set silently.
FacesPerMesh::FacesPerMesh(Pickstroke &cBrush, Mesh *pMesh) : m_pMesh(&cBrush, QString())
{
    m_pMesh.SetVisible(false);
    m_pMesh.SetValue(pMesh, Attribute::tfSilent);
}

} // namespace pickstroke

namespace {

const char *const s_pPickstrokeHelpTemplate = "<div style=\"background-color:Black; color:White;\">%1</div><p>%2";

} // namespace

Pickstroke::Pickstroke()
    : m_bDrawKmin(this, QStringLiteral("DrawKmin")), m_bDrawKmax(this, QStringLiteral("DrawKmax")),
      m_bDrawNormal(this, QStringLiteral("DrawNormal")), m_eDraw(this, QString())
{
    LoadTemplate(QString(), false);
    for (const char *pID : {"stampcfg", "flood", "inverted"})
        if (Attribute *pAttribute = AttributeByID(QString::fromLatin1(pID)))
            pAttribute->SetVisible(false);
    m_cSteadyStroke.SetVisible(false);
    m_eDraw.SetVisible(false);
    // Connecting the gate to the kernel's overlay event is what brings OnEvent its calls, and with
    // them the curvature display.
    m_eDraw.Connect(Kernel()->m_eDrawOverlays);
    m_bDrawKmin.SetValue(true, Attribute::tfSilent);
    m_bDrawKmax.SetValue(true, Attribute::tfSilent);
    m_bDrawNormal.SetValue(true, Attribute::tfSilent);
}

Pickstroke::~Pickstroke()
{
    ClearRecords();
}

void Pickstroke::RegisterTools()
{
    if (!Kernel()->IsTestModeOn())
        return;
    const QString sHelp =
        QString::fromLatin1(s_pPickstrokeHelpTemplate)
            .arg(tr("Object Selection"), 0, QLatin1Char(' '))
            .arg(tr("The Object Selection Tool selects the surface as you stroke over it.\n<p>To deselect the surface "
                    "instead, hold down the <b>${SHORTCUT:Draw inverse-NoMouse}</b> key as you stroke."),
                 0, QLatin1Char(' '));
    BrushOperation::AddConfiguration(new BrushConfiguration(StaticClass(), 0, QStringLiteral("Pickstroke"),
                                                            tr("Pickstroke"), BrushConfiguration::pcSculptTools,
                                                            sHelp));
}

// The store holds plain pointers and the brush owns the records, so they are deleted before the
// list is emptied. The patch pointer may name one of them and is reset too.
void Pickstroke::ClearRecords()
{
    for (pickstroke::FacesPerMesh *pRecord : m_aRecords)
        delete pRecord;
    m_aRecords.Clear();
    m_pPatchRecord = nullptr;
}

// The state is 0 after a stroke begins on a mesh, then goes to 1 and alternates between 2 and 1 on
// further calls.
bool Pickstroke::ExecuteAndInvert()
{
    if (m_iUndoState == 0 || m_iUndoState == 2)
        m_iUndoState = 1;
    else if (m_iUndoState == 1)
        m_iUndoState = 2;
    Kernel()->Redraw();
    // The records are no part of the undo record: undo could not take the selection back,
    // so no step is recorded.
    return false;
}

void Pickstroke::BeginStroke(Mesh *pMesh, Modifier, TriggerType)
{
    if (!pMesh)
        return;
    // The records are the only list of the meshes the last stroke touched, so those meshes must be
    // told of the change before ClearRecords drops it.
    for (pickstroke::FacesPerMesh *pRecord : m_aRecords)
        if (Mesh *pRecorded = pRecord->m_pMesh.Value())
            pRecorded->ContentChanged();
    ClearRecords();
    m_iUndoState = 0;
}

void Pickstroke::EndStroke()
{
    Kernel()->DoOperation(this, false);
}

// Only the point's mesh and face matter: position, size and strength are ignored, so the fill's
// extent does not depend on the brush radius.
void Pickstroke::AddPatch(const SurfacePoint *pPoint, const Vector &, float, float, float, AxisAlignedBoundingBox &)
{
    Mesh *pMesh = pPoint ? pPoint->Mesh() : nullptr;
    if (!pMesh)
        return;
    m_pPatchRecord = nullptr;
    for (pickstroke::FacesPerMesh *pRecord : m_aRecords)
        if (pRecord->m_pMesh.Value() == pMesh)
        {
            m_pPatchRecord = pRecord;
            break;
        }
    if (!m_pPatchRecord)
    {
        // The unique_ptr owns the record until the store has accepted it, so the early return
        // below frees it.
        auto pRecord = std::make_unique<pickstroke::FacesPerMesh>(*this, pMesh);
        // Without room for the record the fill could not list what it selects: nothing is done.
        if (m_aRecords.Add(pRecord.get()) == ~uint32_t(0))
            return;
        m_pPatchRecord = pRecord.release();
        // Runs only with a mesh's first patch in a stroke; clearing again later would wipe the
        // marks that earlier patches set.
        pMesh->ClearFaceTempStates();
    }
    // The fill calls back into Tester, which finds the record to extend through m_pPatchRecord;
    // the pointer is therefore set before this call and reset after it.
    pMesh->EnumerateFaces(pPoint->FaceIndex(), this, false);
    m_pPatchRecord = nullptr;
}

void Pickstroke::Operator(Mesh *, unsigned)
{
}

// Accepting a face selects it at once, so a second visit is refused and no face is listed twice in
// a stroke unless something deselects it meanwhile. A patch that hits an already selected face
// adds nothing there.
bool Pickstroke::Tester(Mesh *pMesh, unsigned iFace)
{
    if (iFace >= pMesh->FaceCount() || pMesh->IsFaceSelected(iFace) || !pMesh->IsFaceVisible(iFace))
        return false;
    pMesh->SetFaceSelected(iFace, true, true, false);
    pMesh->SetFaceTemp(iFace, true);
    // A face the list cannot take stays selected, unlisted.
    if (m_pPatchRecord)
        m_pPatchRecord->m_aFaces.Add(iFace);
    return true;
}

} // namespace kalvex
