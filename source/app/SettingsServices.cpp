/*
 * Connects the settings file's reader and writer to the live brushes, curves, view and camera.
 * Brushes and curves can be loaded in stages, so that a load that fails halfway leaves the live
 * lists alone, but the two work differently. Brush records are collected and merged on commit,
 * while curves are edited in a full copy that is written back at the end. Each staged load needs
 * its begin call first; without one, reads act on the live lists at once, and the closing calls do
 * nothing.
 */
#include "objectmodel/SettingsServices.h"

#include "BrushOperation.h"
#include "ClassDesc.h"
#include "NURBSCurve.h"
#include "Node.h"
#include "Stream.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/ServiceSlot.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "render/SceneView.h"
#include "render/ViewSettingsRecord.h"
#include "render/XCamera.h"
#include "scene/XScene.h"

#include <QtWidgets/QApplication>

#include <cstdint>
#include <memory>
#include <utility>

namespace kalvex::detail {
namespace {

// Constant-initialised, so it already holds null when static initialisers of other files run.
constinit SettingsServices *s_pInstalledSettingsServices = nullptr;

// A brush record read from the settings file joins the list: class-brush entries are dropped
// (they are made from the registered configurations, whose states come from "brushes.sav"),
// an entry of a known id gives that entry its settings, any other is appended.
void MergeReadBrush(std::unique_ptr<Brush> pRead)
{
    // Returning here destroys the record, as pRead owns it. The same happens after CopyFrom below;
    // only an appended record passes to the list.
    if (pRead->m_iOperationType == Brush::s_iClassBrushType)
        return;
    if (Brush *pExisting = Brush::ByName(pRead->StringID()))
        pExisting->CopyFrom(*pRead);
    else
        Brush::List().append(pRead.release());
}

} // namespace

SettingsServices::SettingsServices() = default;

SettingsServices::~SettingsServices() = default;

int SettingsServices::BrushCount() const
{
    return int(Brush::List().size());
}

void SettingsServices::WriteBrush(Stream &cStream, int iIndex)
{
    Brush::List().at(iIndex)->Serialize(cStream);
}

// The entry is owned locally until it has been read whole, so an error thrown by Serialize frees
// it and neither list sees it.
bool SettingsServices::ReadBrush(Stream &cStream)
{
    auto pEntry = std::make_unique<Brush>();
    pEntry->Serialize(cStream);
    // Outside a staged load a record applies at once.
    if (m_bStagingBrushes)
        m_aStagedBrushes.push_back(std::move(pEntry));
    else
        MergeReadBrush(std::move(pEntry));
    return true;
}

// During a staged load the wish is only noted: the entries are then made after the read records
// are merged, and a discarded load makes none.
void SettingsServices::CreateSoftBrushes()
{
    if (m_bStagingBrushes)
        m_bSoftBrushesAsked = true;
    else
        Brush::CreateLegacyEntries();
}

// Also remembers the two global brush sizes, which are static values outside the staged list and
// so need their own way back. Records left from an earlier load are dropped.
void SettingsServices::BeginBrushLoad()
{
    m_aStagedBrushes.clear();
    m_fStagedGlobalSize = Brush::s_fGlobalSize;
    m_fStagedGlobalScreenSize = Brush::s_fGlobalScreenSize;
    m_bSoftBrushesAsked = false;
    m_bStagingBrushes = true;
}

void SettingsServices::CommitBrushLoad()
{
    if (!m_bStagingBrushes)
        return;
    m_bStagingBrushes = false;
    // The records move to a local list first, so the member is already empty if a merge throws.
    std::vector<std::unique_ptr<Brush>> aRead;
    aRead.swap(m_aStagedBrushes);
    for (std::unique_ptr<Brush> &pRead : aRead)
        MergeReadBrush(std::move(pRead));
    if (std::exchange(m_bSoftBrushesAsked, false))
        Brush::CreateLegacyEntries();
}

// The check matters for the sizes: without a load in progress, the remembered values are old and
// would overwrite the current ones. After a commit this therefore changes nothing.
void SettingsServices::DiscardBrushLoad()
{
    if (!m_bStagingBrushes)
        return;
    m_bStagingBrushes = false;
    m_bSoftBrushesAsked = false;
    m_aStagedBrushes.clear();
    Brush::s_fGlobalSize = m_fStagedGlobalSize;
    Brush::s_fGlobalScreenSize = m_fStagedGlobalScreenSize;
}

void SettingsServices::SerializeBrushConfigurations(Stream &cStream)
{
    BrushOperation::SerializeConfigurationStates(cStream);
}

// The material is read only to move the stream past its record, then destroyed. When false is
// returned nothing has been consumed, and the caller cannot go on because the record's length is
// unknown.
bool SettingsServices::ReadObsoleteMaterial(Stream &cStream)
{
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("IBLMaterial"));
    if (!pClass)
        return false;
    std::unique_ptr<Node> pMaterial(pClass->CreateInstances(1));
    if (pMaterial)
        pMaterial->Serialize(cStream);
    return bool(pMaterial);
}

WindowPlacement SettingsServices::Placement() const
{
    return m_cPlacement;
}

void SettingsServices::ApplyPlacement(const WindowPlacement &cPlacement)
{
    m_cPlacement = cPlacement;
}

QStringList SettingsServices::RecentFiles() const
{
    return InterfaceServices::Current().RecentFiles();
}

QString SettingsServices::StyleSheet() const
{
    const auto *pApplication = qobject_cast<QApplication *>(QCoreApplication::instance());
    return pApplication ? pApplication->styleSheet() : QString();
}

bool SettingsServices::SerializeViewPort(Stream &cStream)
{
    // The view's record; without a view, that of a view as built, read into nothing.
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
    {
        pView->Serialize(cStream);
        return true;
    }
    ViewSettingsRecord cRecord;
    SerializeViewSettings(cStream, cRecord, nullptr);
    return true;
}

// A default QSize is invalid (-1 by -1), which callers can tell from a real size with isValid().
QSize SettingsServices::ViewPortSize() const
{
    return {};
}

void SettingsServices::ResizeViewPort(const QSize &)
{
}

// Does nothing without a scene or when the active camera is not an XCamera; the cast yields null
// for both a null and a foreign camera.
void SettingsServices::SetCameraSensitivity(CameraSensitivity eKind, float fValue)
{
    const XScene *pScene = XScene::Current();
    auto *pCamera = pScene ? dynamic_cast<XCamera *>(pScene->ActiveCamera()) : nullptr;
    if (!pCamera)
        return;
    switch (eKind)
    {
    case CameraSensitivity::Dolly:
        pCamera->SetDollySensitivity(fValue);
        break;
    case CameraSensitivity::Track:
        pCamera->SetTrackSensitivity(fValue);
        break;
    case CameraSensitivity::Rotate:
        pCamera->SetRotateSensitivity(fValue);
        break;
    }
}

// The one place that chooses between the staged copy and the shared list. Counting, appending,
// removing and serializing go through it, so they follow the load without knowing of it.
std::vector<std::unique_ptr<NURBSCurve>> &SettingsServices::Curves()
{
    return m_bStaging ? m_aStagedCurves : SharedFalloffCurves();
}

const std::vector<std::unique_ptr<NURBSCurve>> &SettingsServices::Curves() const
{
    return m_bStaging ? m_aStagedCurves : SharedFalloffCurves();
}

int SettingsServices::CurveCount() const
{
    return int(Curves().size());
}

void SettingsServices::AppendCurve()
{
    Curves().push_back(std::make_unique<NURBSCurve>(3, false));
}

void SettingsServices::RemoveLastCurve()
{
    if (!Curves().empty())
        Curves().pop_back();
}

// An index out of range is harmless while storing, where nothing is written and true is returned.
// While loading it returns false, which makes ReadCurves leave without applying the staged list.
bool SettingsServices::SerializeCurve(Stream &cStream, int iIndex)
{
    if (iIndex < 0 || iIndex >= CurveCount())
        return cStream.IsStoring();
    Curves()[size_t(iIndex)]->Serialize(cStream);
    return true;
}

// The stage starts as deep copies, not empty, so curves beyond those in the file survive. With 7
// shared curves and 5 in the file, the first 5 copies are read over and the last 2 keep their
// content.
void SettingsServices::BeginCurveLoad()
{
    m_aStagedCurves.clear();
    for (const std::unique_ptr<NURBSCurve> &pCurve : SharedFalloffCurves())
        m_aStagedCurves.push_back(std::make_unique<NURBSCurve>(*pCurve));
    // Set last: if copying throws, the accessors still use the shared list.
    m_bStaging = true;
}

// Without bApply the staged copies are simply dropped and the shared list was never touched.
void SettingsServices::EndCurveLoad(bool bApply)
{
    if (!m_bStaging)
        return;
    m_bStaging = false;
    if (bApply)
    {
        // The curves that stay keep their identity; only their content changes.
        FalloffCurveList &aList = SharedFalloffCurves();
        while (aList.size() > m_aStagedCurves.size())
            aList.pop_back();
        // With 7 shared and 10 staged curves, 7 are assigned in place and 3 are moved to the end.
        // With 9 shared and 8 staged, the loop above has already removed the ninth. Pointers to
        // the curves that stay remain valid.
        for (size_t i = 0; i < m_aStagedCurves.size(); ++i)
            if (i < aList.size())
                *aList[i] = *m_aStagedCurves[i];
            else
                aList.push_back(std::move(m_aStagedCurves[i]));
    }
    // Also clears the null entries that the moves left behind.
    m_aStagedCurves.clear();
}

SettingsServices &SettingsServices::Current()
{
    return CurrentService(s_pInstalledSettingsServices);
}

// Returns the previous pointer so that the caller can put it back later. Neither object is deleted
// here, so ownership stays with the callers.
SettingsServices *SettingsServices::Install(SettingsServices *pServices)
{
    return std::exchange(s_pInstalledSettingsServices, pServices);
}

} // namespace kalvex::detail
