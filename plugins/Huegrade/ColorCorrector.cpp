// The corrector's settings, curves and lookups, the choice of its target and its record.
#include "ColorCorrector.h"

#include "Error.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "NURBSCurve.h"
#include "Scene.h"
#include "Stream.h"
#include "Texture.h"

#include "Shadercoat/CgProgram.h"

#include <QtCore/QCoreApplication>

#include <cmath>

namespace kalvex {

namespace {

QString Translated(const char *pText)
{
    return QCoreApplication::translate("ColorCorrector", pText);
}

template <class T>
T *NewInstance(const ClassDesc *pClass)
{
    return dynamic_cast<T *>(Kernel()->CreateClassInstance(pClass));
}

} // namespace

ColorCorrector::ColorCorrector()
    : m_fHue(this, QStringLiteral("Hue"), -180.0f, 180.0f, 1.0f, 0),
      m_fSaturation(this, QStringLiteral("Saturation"), -100.0f, 100.0f, 1.0f, 0),
      m_fValue(this, QStringLiteral("Value"), -100.0f, 100.0f, 1.0f, 0), m_eChannel(this, QStringLiteral("Channel")),
      m_pCurveRGB(this, QStringLiteral("curveRGB")), m_pCurveR(this, QStringLiteral("curveR")),
      m_pCurveG(this, QStringLiteral("curveG")), m_pCurveB(this, QStringLiteral("curveB")),
      m_pCurveV(this, QStringLiteral("curveV")), m_pCurveS(this, QStringLiteral("curveS")),
      m_bPreview(this, QStringLiteral("Preview")), m_pTarget(this, QString()), m_pMaterial(this, QString())
{
    Node::SetName(QString());
    m_fHue.SetName(Translated("Hue"));
    m_fHue.SetLabelWidth(0.1f);
    m_fSaturation.SetName(Translated("Saturation"));
    m_fValue.SetName(Translated("Value"));
    m_eChannel.SetName(Translated("Channel"));
    // The item order is the slot order: the channel's value indexes the curve slots and their
    // lookups, so Value, item 4, must stay in step with curveV in aDeclared.
    for (const char *pItem : {"RGB", "Red", "Green", "Blue", "Value", "Saturation"})
        m_eChannel.AddItem(Translated(pItem));
    for (AttributeCurvePointer *pCurve : {&m_pCurveRGB, &m_pCurveR, &m_pCurveG, &m_pCurveB, &m_pCurveV, &m_pCurveS})
        pCurve->SetName(pCurve->ID());
    m_bPreview.SetName(Translated("Preview"));
    m_bPreview.SetValue(true, Attribute::tfSilent);
    m_pTarget.SetVisible(false);
    m_pMaterial.SetVisible(false);

    const AttributeCurvePointer *aDeclared[s_iCurveCount] = {&m_pCurveRGB, &m_pCurveR, &m_pCurveG,
                                                              &m_pCurveB,   &m_pCurveV, &m_pCurveS};
    // One slot for each channel item; more items than aDeclared has entries would read past its
    // end. The curves being edited live in these slots, and the lookups are filled from there, not
    // from the declared attributes.
    m_aCurveSlots.resize(m_eChannel.ItemCount());
    for (unsigned k = 0; k < m_aCurveSlots.size(); ++k)
    {
        m_aCurveSlots[k] = std::make_unique<AttributeCurvePointer>(nullptr, aDeclared[k]->ID());
        m_aCurveSlots[k]->SetName(aDeclared[k]->Name());
        *m_aCurveSlots[k] = *aDeclared[k];
        m_aCurveSlots[k]->SetValue(IdentityCurve(), Attribute::tfSilent);
    }

    for (unsigned k = 0; k < s_iCurveCount; ++k)
        m_aCurveTextures[k] = NewInstance<Texture>(Texture::StaticClass());
    m_pSource = NewInstance<Texture>(Texture::StaticClass());
    // Drawn texel for texel: the saved pixels are read unfiltered.
    m_pSource->SetFiltered(false);
    m_pStaging = NewInstance<Image>(Image::StaticClass());
    m_pStaging->Create(s_iLookupSize, 2, 4, Image::e16float, false, PixelDescriptor::eRGBA);

    // The preview runs once, a short while after the last change.
    m_cTimer.setSingleShot(true);
    connect(&m_cTimer, &QTimer::timeout, this, qOverload<>(&ColorCorrector::Update));

    // Comes last because it reads the slots' curves and writes the staging image, both made above.
    for (unsigned k = 0; k < s_iCurveCount; ++k)
        FillCurveTexture(k);
}

ColorCorrector::~ColorCorrector()
{
    m_cTimer.stop();
    for (auto &pSlot : m_aCurveSlots)
        pSlot->DeleteTarget();
    for (Image *pBackup : m_aBackups)
        delete pBackup;
    delete m_pStaging;
    for (Texture *pTexture : m_aCurveTextures)
        delete pTexture;
    delete m_pSource;
}

// Each control point has y = x, so the whole curve does and its lookup returns the input: entry
// 255 gives 255/511, about 0.499. The caller owns the new curve.
NURBSCurve *ColorCorrector::IdentityCurve()
{
    auto *pCurve = new NURBSCurve(3, false);
    pCurve->AddCP(Vector(0.0f, 0.0f, 0.0f), -1);
    pCurve->AddCP(Vector(1.0f / 3.0f, 1.0f / 3.0f, 0.0f), -1);
    pCurve->AddCP(Vector(2.0f / 3.0f, 2.0f / 3.0f, 0.0f), -1);
    pCurve->AddCP(Vector(1.0f, 1.0f, 0.0f), -1);
    return pCurve;
}

NURBSCurve *ColorCorrector::Curve(unsigned iSlot) const
{
    return iSlot < m_aCurveSlots.size() ? m_aCurveSlots[iSlot]->Value() : nullptr;
}

// Walks the entries in rising x, finds the curve parameter for each and takes y there. Entry 0
// asks for x = 0 and entry 511 for x = 1. The search holds only while the curve's x does not fall
// along its parameter.
std::array<float, ColorCorrector::s_iLookupSize> ColorCorrector::CurveLookup(const NURBSCurve *pCurve)
{
    constexpr unsigned n = s_iLookupSize;
    std::array<float, n> aLookup{};
    const float m = pCurve && pCurve->m_iCount > 0 ? pCurve->GetMaxParam() : 0.0f;
    const bool bUsable = pCurve && pCurve->m_iCount > 0 && std::isfinite(m) && m >= 0.0f;
    float fLow = 0.0f;
    for (unsigned i = 0; i < n; ++i)
    {
        const float x = float(i) / float(n - 1);
        float y = std::numeric_limits<float>::quiet_NaN();
        if (bUsable)
        {
            // The parameter whose x reaches x: x rises along the parameter, so the search for
            // each entry starts where the previous one ended.
            float a = fLow;
            float b = m;
            float t = a;
            // Past the curve's last point the end value is held: a curve ending at x = 0.8 gives
            // its last y for the entries above 0.8. Before the first point, t stays at the start;
            // the branch below covers the part between.
            if ((*pCurve)(b).x <= x)
                t = b;
            else if ((*pCurve)(a).x < x)
            {
                // x(a) < x <= x(b) holds throughout.
                for (int iStep = 0; iStep < 40; ++iStep)
                {
                    // Forty halvings shrink the range by a factor of about 10^12; the loop ends
                    // sooner once the midpoint rounds to one of the ends, when float can split no
                    // further.
                    const float c = 0.5f * (a + b);
                    if (c <= a || c >= b)
                        break;
                    if ((*pCurve)(c).x < x)
                        a = c;
                    else
                        b = c;
                }
                t = 0.5f * (a + b);
            }
            // Keeps the lower bound for the next entry, whose x is larger; a lies at or before the
            // crossing, so nothing is skipped.
            fLow = std::min(a, t);
            y = (*pCurve)(t).y;
        }
        // NaN is tested first because std::clamp would pass it through. An overshoot of 1.2 is cut
        // to 1, and -0.1 to 0.
        aLookup[i] = std::isnan(y) ? x : std::clamp(y, 0.0f, 1.0f);
    }
    return aLookup;
}

void ColorCorrector::Initialize()
{
    FindTarget();
}

void ColorCorrector::FindTarget()
{
    m_pMaterial.SetValue(nullptr, Attribute::tfSilent);
    m_pTarget.SetValue(nullptr, Attribute::tfSilent);
    Scene *pScene = Kernel()->Scene();
    Geometry *pGeometry = pScene ? pScene->ActiveGeometry() : nullptr;
    Material *pMaterial = pGeometry ? pGeometry->Material() : nullptr;
    if (!pMaterial)
        return;
    for (unsigned i = 0; i < pMaterial->TextureCount(); ++i)
    {
        auto *pStack = dynamic_cast<LayerContainer *>(pMaterial->Texture(i));
        Layer *pLayer = pStack ? pStack->ActiveLayer() : nullptr;
        if (!pLayer)
            continue;
        // A mask is never corrected; its layer is.
        if (auto *pParent = dynamic_cast<Layer *>(pLayer->Parent()))
            pLayer = pParent;
        // Compared after the step from mask to layer, so a mask on the bottom layer is refused as
        // well. The loop runs on after a match: with several eligible stacks the last one wins.
        Layer *pBottom = pStack->Layer(0);
        auto *pPool = dynamic_cast<TexturePool *>(pLayer);
        if (!pPool || (pBottom && pBottom->ID() == pLayer->ID()))
            continue;
        m_pMaterial.SetValue(pMaterial, Attribute::tfSilent);
        m_pTarget.SetValue(pPool, Attribute::tfSilent);
    }
}

void ColorCorrector::SetTarget(TexturePool *pLayer, Material *pMaterial)
{
    m_pMaterial.SetValue(pMaterial, Attribute::tfSilent);
    m_pTarget.SetValue(pLayer, Attribute::tfSilent);
}

void ColorCorrector::EnsureBackups()
{
    TexturePool *pTarget = m_pTarget.Value();
    // Copies belong to one pool, known by its node ID. A different or missing target drops them,
    // so one layer's pixels are not written into another.
    if (!pTarget || m_iBackedUp != pTarget->ID())
    {
        for (Image *pBackup : m_aBackups)
            delete pBackup;
        m_aBackups.clear();
        m_iBackedUp = -1;
    }
    if (!pTarget)
        return;
    // Tiles the layer gained since are copied as they are now.
    m_iBackedUp = pTarget->ID();
    for (unsigned i = unsigned(m_aBackups.size()); i < pTarget->TileCount(); ++i)
    {
        // A missing tile still gets an empty image, so copy i stays matched with tile i.
        m_aBackups.push_back(NewInstance<Image>(Image::StaticClass()));
        if (Texture *pTile = pTarget->Tile(i))
            pTile->CopyTo(m_aBackups.back(), true, nullptr, PixelDescriptor::eRGBA);
    }
}

unsigned ColorCorrector::CurrentChannel() const
{
    return unsigned(m_eChannel.Value());
}

void ColorCorrector::RestartTimer()
{
    // Each change restarts the full delay, so dragging a slider gives one preview after it rests.
    // While Update runs nothing is scheduled, so changes made during it do not start another.
    m_cTimer.stop();
    if (!m_bBusy)
        m_cTimer.start(s_iPreviewDelay);
}

void ColorCorrector::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    // Hue, saturation and value wait for the delay; the channel only announces which curve to
    // show, and the preview switch redraws or restores at once.
    if (eType != etValueChanged || m_eChannel.Value() < 0 || CurrentChannel() >= m_aCurveSlots.size())
        return;
    if (&cAttribute == &m_fHue || &cAttribute == &m_fSaturation || &cAttribute == &m_fValue)
        RestartTimer();
    else if (&cAttribute == &m_eChannel)
        emit CurveModeChange(m_eChannel.Value());
    else if (&cAttribute == &m_bPreview)
        Update(true);
}

void ColorCorrector::FillCurveTexture(unsigned iSlot)
{
    m_aLookups[iSlot] = CurveLookup(Curve(iSlot));
    StageLookup(iSlot);
    // The texture follows at the next draw, when the OpenGL context is current.
    m_aLookupOnCard[iSlot] = false;
}

// The staging image is shared by all six slots and holds just the one staged last, so
// PrepareDrawing stages a slot again before copying it to its texture. The value travels in red.
void ColorCorrector::StageLookup(unsigned iSlot)
{
    for (unsigned i = 0; i < s_iLookupSize; ++i)
    {
        const Color cEntry(m_aLookups[iSlot][i], 0.0f, 0.0f, 1.0f);
        m_pStaging->SetColorAt(i, 0, cEntry);
        m_pStaging->SetColorAt(i, 1, cEntry);
    }
}

void ColorCorrector::CurveValueChanged()
{
    m_cTimer.stop();
    if (m_eChannel.Value() < 0 || CurrentChannel() >= m_aCurveSlots.size())
        return;
    FillCurveTexture(CurrentChannel());
    if (!m_bBusy)
        m_cTimer.start(s_iPreviewDelay);
}

void ColorCorrector::ResetCurrentCurve()
{
    if (m_eChannel.Value() < 0 || CurrentChannel() >= m_aCurveSlots.size())
        return;
    AttributeCurvePointer &cSlot = *m_aCurveSlots[CurrentChannel()];
    NURBSCurve *pOld = cSlot.Value();
    // The slot takes the new curve before the old one is deleted, so it is not left pointing at
    // freed memory. This method does not start the preview timer; the dialog calls
    // CurveValueChanged afterwards for that.
    cSlot.SetValue(IdentityCurve(), 0);
    delete pOld;
    FillCurveTexture(CurrentChannel());
}

void ColorCorrector::Serialize(Stream &cStream)
{
    if (cStream.IsStoring())
    {
        cStream.Write(&m_iState, 4);
        cStream.WritePointer(m_pTarget.Value());
        return;
    }
    int32_t iState = 0;
    cStream.Read(&iState, 4);
    // Checked before the member changes. ExecuteAndInvert takes each state other than 0 and 1 as
    // undone, so a stray 7 would step the tiles forward like 2.
    if (iState < 0 || iState > 2)
        throw new Error(QStringLiteral("The colour correction record holds the unknown state %1").arg(iState),
                        Error::ecGeneral, "ColorCorrector::Serialize", "plugins/Huegrade/Huegrade", __LINE__);
    m_iState = iState;
    m_pTarget.SetValue(dynamic_cast<TexturePool *>(cStream.ReadPointer()), Attribute::tfSilent);
}

} // namespace kalvex
