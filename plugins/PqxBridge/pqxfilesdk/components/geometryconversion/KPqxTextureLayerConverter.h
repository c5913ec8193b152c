#pragma once
/// \file KPqxTextureLayerConverter.h
/// Turns the textures connected to a scene's materials into texture layer elements of the
/// geometries using them. This form converts nothing yet: the readers already give each
/// geometry its texture layer elements.

namespace pqxsdk_2012_0 {

class KPqxScene;
class KPqxSdkManager;

class KPqxTextureLayerConverter
{
public:
    explicit KPqxTextureLayerConverter(KPqxSdkManager *pManager)
        : mManager(pManager)
    {
    }
    /// Converts the scene's material textures; true for a scene (nothing is changed).
    bool ConvertToLayerElements(KPqxScene *pScene);

private:
    KPqxSdkManager *mManager;
};

} // namespace pqxsdk_2012_0
