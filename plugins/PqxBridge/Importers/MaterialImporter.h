#pragma once
// The importer of a Lambert or Phong material of an imported scene.

#include "SdkClassImporter.h"

#include "geometry/KPqxMaterials.h"

#include <QtCore/QString>

namespace pqxsdk_2012_0 {
class KPqxFileTexture;
class KPqxLayeredTexture;
} // namespace pqxsdk_2012_0

namespace kalvex {

class Material;
class PqxImportData;

/// Turns a Lambert or Phong material into an application material.
class MaterialImporter : public SdkClassImporter<pqxsdk_2012_0::KPqxSurfaceLambert, pqxsdk_2012_0::KPqxSurfacePhong>
{
public:
    /// A new "KVStandardMaterial" named after the SDK material: "Diffuse", "Incandescence" and
    /// "Bump Map" are each colour times its factor, opaque; a Phong material also sets
    /// "Specular" the same way, "Gloss" a grey of (shininess - 2) / 98, at least 0.01,
    /// "reflectivity" its reflection factor and "envmap" the file of its reflection texture
    /// (see `ReflectionFileName`). Then the textures of `ImportTextureChannels`. Null for
    /// another object and without a registered "KVStandardMaterial" material class.
    Node *Create(pqxsdk_2012_0::KPqxObject *pSource, PqxImportData &cData) override;
    /// The textures connected to the material's colour properties, as layers of the channels
    /// they map to ("DiffuseColor" to "Diffuse", "Bump" to "Bump Map" and so on); a property
    /// whose channel the material lacks is passed over. The first mapped channel, in property
    /// order, that then holds more than one layer gets its layer 1 active; the others keep
    /// theirs.
    void ImportTextureChannels(pqxsdk_2012_0::KPqxObject *pSource, Material *pMaterial, PqxImportData &cData);
    /// The first file texture of the reflection: its absolute file when that exists, else its
    /// relative name in the project's folder with "/" for every "\"; empty without one.
    static QString ReflectionFileName(const pqxsdk_2012_0::KPqxSurfacePhong &cMaterial);

    /// The paint layer blend mode a layered texture's mode stands for; a mode without one
    /// (0, 1, 3, 5, 30 and every value outside 0 to 30) is reported and gives 0, the normal mode.
    static int BlendModeFromPqx(int iPqxMode, PqxImportData &cData);
    /// A new paint layer on the material's channel of that index holding the texture's file,
    /// named after the texture without the material's name in front; the channel is shown
    /// (render mode 1) and marked dirty, and takes the texture's "VectorSpace" and
    /// "VectorEncoding" as integer attributes (told, not reported as a problem). A file found under neither of its names is
    /// reported and adds nothing; a channel that holds no layers adds nothing, silently.
    static void ImportFileTexture(pqxsdk_2012_0::KPqxFileTexture *pTexture, unsigned iChannel, Material *pMaterial,
                                  PqxImportData &cData);
    /// One paint layer per layer of the texture, bottom first, with its stored blend mode and
    /// alpha; the bottom layer's "Translucent" is the normal mode. A first layer of 2 × 2 pixels whose texture is named after the channel and
    /// "Background" is the channel's plain colour: it sets the material's attribute of the
    /// channel's name instead of making a layer.
    static void ImportLayeredTexture(pqxsdk_2012_0::KPqxLayeredTexture *pTexture, unsigned iChannel,
                                     Material *pMaterial, PqxImportData &cData);

protected:
    /// The texture imports the channels go through: `ImportFileTexture` and
    /// `ImportLayeredTexture`.
    virtual void ImportFileTextureInto(pqxsdk_2012_0::KPqxFileTexture *pTexture, unsigned iChannel,
                                       Material *pMaterial, PqxImportData &cData);
    virtual void ImportLayeredTextureInto(pqxsdk_2012_0::KPqxLayeredTexture *pTexture, unsigned iChannel,
                                          Material *pMaterial, PqxImportData &cData);
};

} // namespace kalvex
