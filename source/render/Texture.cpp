/*
 * Supplies the common base for textures: most operations here only throw through
 * ThrowNotOverridden, naming themselves, until a derived class replaces them. What works at this
 * level is creating instances, collecting the dirty tile, looking up translations and drawing one
 * texture into another. That drawing is built on the replaceable operations: it needs OpenGLName
 * from the source, and SetAsRenderTarget and RestoreRenderTarget from the target. The dirty tile
 * is the only state that copying or assigning a texture carries over.
 */
#include "Texture.h"

#include "Color.h"
#include "CurrentGLFunctions.h"
#include "Error.h"

#include <QtCore/QCoreApplication>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <algorithm>
#include <cstdint>

namespace kalvex {

Texture::Texture() = default;

// The node part starts fresh through Node() instead of being copied, so the new texture takes over
// nothing of the other's place among the nodes.
Texture::Texture(const Texture &cOther) : Node(), m_cDirtyTile(cOther.m_cDirtyTile)
{
}

// The base class's assignment is deliberately not called: this texture keeps its own node state.
Texture &Texture::operator=(const Texture &cOther)
{
    m_cDirtyTile = cOther.m_cDirtyTile;
    return *this;
}

Texture::~Texture() = default;

// A count of 0 or 1 gives a single object, a larger one an array. The two come from new and new[],
// so they must be released with the matching form of delete.
Node *Texture::CreateInstances(unsigned iCount)
{
    if (iCount < 2)
    {
        Texture *pTexture = new Texture();
        pTexture->Initialize();
        return pTexture;
    }
    Texture *pTextures = new Texture[iCount];
    // Construction alone is not enough: each element needs its own Initialize, just like the
    // single object above.
    for (unsigned i = 0; i < iCount; ++i)
        pTextures[i].Initialize();
    return pTextures;
}

void Texture::Create(unsigned, unsigned, unsigned, enum Image::Format)
{
    ThrowNotOverridden("kalvex::Texture::Create");
}

void Texture::Create(unsigned, unsigned, unsigned, enum Image::Format, const Color &)
{
    ThrowNotOverridden("kalvex::Texture::Create");
}

// Like the other functions here that return a value, this one has no return statement and relies
// on ThrowNotOverridden not coming back.
bool Texture::CreateFromFile(const QString &)
{
    ThrowNotOverridden("kalvex::Texture::CreateFromFile");
}

const Image *Texture::AsImage()
{
    ThrowNotOverridden("kalvex::Texture::AsImage");
}

void Texture::CopyTo(Image *, bool, const ImgTile *, PixelDescriptor::MemoryChannelOrder)
{
    ThrowNotOverridden("kalvex::Texture::CopyTo");
}

// Draws this texture over the whole target with the fixed-function pipeline. Between the two
// render-target calls the target is bound, so a step added there must not leave early without
// restoring it.
void Texture::CopyTo(Texture &cTarget) const
{
    // A refusal throws before any OpenGL state has been touched.
    if (!cTarget.SetAsRenderTarget())
        throw new Error(QStringLiteral("%1: %2").arg(QStringLiteral("kalvex::Texture::CopyTo"),
                                                     tr("target texture cant be rendered to")),
                        Error::ecGeneral, "kalvex::Texture::CopyTo", __FILE__, __LINE__);
    // Without current OpenGL functions nothing is drawn, but the target is still restored below.
    if (QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions())
    {
        // Depth test, blending, culling and lighting could each drop or tint pixels; with them
        // off, the quad simply replaces what the target held.
        pGL->glDisable(GL_DEPTH_TEST);
        pGL->glDisable(GL_BLEND);
        pGL->glBlendFunc(GL_ONE, GL_ZERO);
        pGL->glDisable(GL_CULL_FACE);
        pGL->glEnable(GL_TEXTURE_2D);
        pGL->glDisable(GL_LIGHTING);
        pGL->glBindTexture(GL_TEXTURE_2D, OpenGLName());
        // With both matrices at identity, the vertex coordinates are clip coordinates, and ±1 are
        // the edges of the viewport. Pushing first keeps the caller's matrices.
        pGL->glMatrixMode(GL_PROJECTION);
        pGL->glPushMatrix();
        pGL->glLoadIdentity();
        pGL->glMatrixMode(GL_MODELVIEW);
        pGL->glPushMatrix();
        pGL->glLoadIdentity();
        // One quad over the whole viewport that the target's render-target binding set.
        pGL->glBegin(GL_QUADS);
        // Under texture modulation the current colour multiplies the texels, so it has to be white
        // to leave them unchanged.
        pGL->glColor3f(1.0f, 1.0f, 1.0f);
        // Texture corner (0, 0) goes to the lower left and (1, 1) to the upper right, so the copy
        // is neither flipped nor turned.
        pGL->glTexCoord2f(0.0f, 0.0f);
        pGL->glVertex2f(-1.0f, -1.0f);
        pGL->glTexCoord2f(1.0f, 0.0f);
        pGL->glVertex2f(1.0f, -1.0f);
        pGL->glTexCoord2f(1.0f, 1.0f);
        pGL->glVertex2f(1.0f, 1.0f);
        pGL->glTexCoord2f(0.0f, 1.0f);
        pGL->glVertex2f(-1.0f, 1.0f);
        pGL->glEnd();
        // Each matrix mode has its own stack, so the mode must be selected before its pop.
        // Modelview is left selected at the end.
        pGL->glMatrixMode(GL_MODELVIEW);
        pGL->glPopMatrix();
        pGL->glMatrixMode(GL_PROJECTION);
        pGL->glPopMatrix();
        pGL->glMatrixMode(GL_MODELVIEW);
    }
    if (!cTarget.RestoreRenderTarget())
        throw new Error(QStringLiteral("%1: %2").arg(QStringLiteral("kalvex::Texture::CopyTo"),
                                                     tr("render target cant be restored")),
                        Error::ecGeneral, "kalvex::Texture::CopyTo", __FILE__, __LINE__);
}

unsigned Texture::Width() const
{
    ThrowNotOverridden("kalvex::Texture::Width");
}

unsigned Texture::Height() const
{
    ThrowNotOverridden("kalvex::Texture::Height");
}

unsigned Texture::BitDepth() const
{
    ThrowNotOverridden("kalvex::Texture::BitDepth");
}

enum Image::Format Texture::Format()
{
    ThrowNotOverridden("kalvex::Texture::Format");
}

bool Texture::Activate() const
{
    ThrowNotOverridden("kalvex::Texture::Activate");
}

bool Texture::Deactivate() const
{
    ThrowNotOverridden("kalvex::Texture::Deactivate");
}

// CopyTo binds the name returned here as its source, so a texture that is to be copied has to
// override this.
unsigned Texture::OpenGLName() const
{
    ThrowNotOverridden("kalvex::Texture::OpenGLName");
}

bool Texture::SetAsRenderTarget()
{
    ThrowNotOverridden("kalvex::Texture::SetAsRenderTarget");
}

bool Texture::RestoreRenderTarget()
{
    ThrowNotOverridden("kalvex::Texture::RestoreRenderTarget");
}

AttributeInstance<bool> *Texture::getFilteringPref()
{
    ThrowNotOverridden("kalvex::Texture::getFilteringPref");
}

void Texture::CopyFrom(Image *)
{
    ThrowNotOverridden("kalvex::Texture::CopyFrom");
}

void Texture::ReplaceWith(Image *)
{
    ThrowNotOverridden("kalvex::Texture::ReplaceWith");
}

void Texture::SetLocation(unsigned)
{
    ThrowNotOverridden("kalvex::Texture::SetLocation");
}

unsigned Texture::Location() const
{
    ThrowNotOverridden("kalvex::Texture::Location");
}

long long Texture::TotalMemoryUsage() const
{
    ThrowNotOverridden("kalvex::Texture::TotalMemoryUsage");
}

long long Texture::GPUMemoryUsageInBytes() const
{
    ThrowNotOverridden("kalvex::Texture::GPUMemoryUsageInBytes");
}

void Texture::SetLive(bool)
{
    ThrowNotOverridden("kalvex::Texture::SetLive");
}

bool Texture::IsLive() const
{
    ThrowNotOverridden("kalvex::Texture::IsLive");
}

bool Texture::NewVersion()
{
    ThrowNotOverridden("kalvex::Texture::NewVersion");
}

bool Texture::PrevVersion()
{
    ThrowNotOverridden("kalvex::Texture::PrevVersion");
}

bool Texture::NextVersion()
{
    ThrowNotOverridden("kalvex::Texture::NextVersion");
}

int Texture::NumVersions()
{
    ThrowNotOverridden("kalvex::Texture::NumVersions");
}

bool Texture::MergeOldestVersions()
{
    ThrowNotOverridden("kalvex::Texture::MergeOldestVersions");
}

bool Texture::PurgeNewerVersions()
{
    ThrowNotOverridden("kalvex::Texture::PurgeNewerVersions");
}

bool Texture::PurgeAllButCurrentVersion()
{
    ThrowNotOverridden("kalvex::Texture::PurgeAllButCurrentVersion");
}

bool Texture::BeginUndoableOperation()
{
    ThrowNotOverridden("kalvex::Texture::BeginUndoableOperation");
}

bool Texture::EndUndoableOperation()
{
    ThrowNotOverridden("kalvex::Texture::EndUndoableOperation");
}

void Texture::SetFiltered(bool)
{
    ThrowNotOverridden("kalvex::Texture::SetFiltered");
}

void Texture::SetConvert32To16bitFloat(bool)
{
    ThrowNotOverridden("kalvex::Texture::SetConvert32To16bitFloat");
}

void Texture::setProxyLevel(unsigned char)
{
    ThrowNotOverridden("kalvex::Texture::setProxyLevel");
}

unsigned char Texture::getProxyLevel() const
{
    ThrowNotOverridden("kalvex::Texture::getProxyLevel");
}

bool Texture::IsDirty() const
{
    ThrowNotOverridden("kalvex::Texture::IsDirty");
}

void Texture::SetDirty(bool)
{
    ThrowNotOverridden("kalvex::Texture::SetDirty");
}

// Two opposite corners are enough to grow the dirty tile: a tile at x = 10 with width 20 includes
// 10 and 30.
void Texture::AddToDirtyTile(const ImgTile &cTile)
{
    m_cDirtyTile.ExpandToInclude(cTile.x, cTile.y);
    // The pixel just past the tile on both axes, saturated rather than wrapped at the limit.
    const auto fPast = [](int32_t iStart, int32_t iExtent) {
        // The sum is formed in 64 bits, since a 32-bit one could overflow: 2147483640 + 20 becomes
        // 2147483647.
        return int(std::clamp<int64_t>(int64_t(iStart) + iExtent, INT32_MIN, INT32_MAX));
    };
    m_cDirtyTile.ExpandToInclude(fPast(cTile.x, cTile.width), fPast(cTile.y, cTile.height));
}

// Adds just the given point; unlike the tile overload it includes nothing past it.
void Texture::AddToDirtyTile(int iX, int iY)
{
    m_cDirtyTile.ExpandToInclude(iX, iY);
}

// The context is fixed to "Texture", so translations must be filed under that name to be found.
QString Texture::tr(const char *pText, const char *pComment)
{
    return QCoreApplication::translate("Texture", pText, pComment);
}

// The count picks the plural form and replaces %n in the text.
QString Texture::tr(const char *pText, const char *pComment, int iCount)
{
    return QCoreApplication::translate("Texture", pText, pComment, iCount);
}

// Does the same as tr, because translate already reads its source text as UTF-8.
QString Texture::trUtf8(const char *pText, const char *pComment)
{
    return QCoreApplication::translate("Texture", pText, pComment);
}

QString Texture::trUtf8(const char *pText, const char *pComment, int iCount)
{
    return QCoreApplication::translate("Texture", pText, pComment, iCount);
}

} // namespace kalvex
