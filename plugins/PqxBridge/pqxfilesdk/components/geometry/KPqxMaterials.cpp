/*
 * Holds the default rows of the plain, Lambert and Phong materials, creates their properties from
 * those rows, and compares two materials. Construction runs from base to derived: each class calls
 * its parent first, then hands over its own rows with an equally ordered array of pointers to its
 * property members. All three levels write the same ShadingModel, so its final text depends on
 * that order. The comparison walks the generic property list instead of the members, so it covers
 * whatever properties the objects hold.
 */
#include "geometry/KPqxMaterials.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxTexture.h"
#include "scene/KPqxPropertyRows.h"

#include <array>
#include <iterator>

namespace pqxsdk_2012_0 {

namespace {

// The row carries no text: each caller passes its own model name, which lets the plain and Lambert
// steps share it.
const KPqxPropertyRow s_oMaterialShadingModelRow = {"ShadingModel", &DTKString, {0}, 0, nullptr};
const KPqxPropertyRow s_oMaterialMultiLayerRow = {"MultiLayer", &DTBool, {0}, 0, nullptr};

// In the order of definition, which puts "Bump" before "NormalMap".
const KPqxPropertyRow s_aLambertRows[] = {
    {"EmissiveColor", &DTColor, {0.0, 0.0, 0.0}, 0, nullptr},
    {"EmissiveFactor", &DTNumber, {1.0}, 0, nullptr},
    {"AmbientColor", &DTColor, {0.2, 0.2, 0.2}, 0, nullptr},
    {"AmbientFactor", &DTNumber, {1.0}, 0, nullptr},
    {"DiffuseColor", &DTColor, {0.8, 0.8, 0.8}, 0, nullptr},
    {"DiffuseFactor", &DTNumber, {1.0}, 0, nullptr},
    {"Bump", &DTVector, {0.0, 0.0, 0.0}, 0, nullptr},
    {"NormalMap", &DTVector, {0.0, 0.0, 0.0}, 0, nullptr},
    {"BumpFactor", &DTNumber, {1.0}, 0, nullptr},
    {"TransparentColor", &DTColor, {0.0, 0.0, 0.0}, 0, nullptr},
    {"TransparencyFactor", &DTNumber, {0.0}, 0, nullptr},
    {"DisplacementColor", &DTColor, {0.0, 0.0, 0.0}, 0, nullptr},
    {"DisplacementFactor", &DTNumber, {1.0}, 0, nullptr},
    {"VectorDisplacementColor", &DTColor, {0.0, 0.0, 0.0}, 0, nullptr},
    {"VectorDisplacementFactor", &DTNumber, {1.0}, 0, nullptr},
};
// Also sizes the handle array, so a row added without a handle still compiles and leaves a null
// pointer at the end.
constexpr int s_nLambertRows = static_cast<int>(std::size(s_aLambertRows));

const KPqxPropertyRow s_aPhongRows[] = {
    {"SpecularColor", &DTColor, {0.2, 0.2, 0.2}, 0, nullptr},
    {"SpecularFactor", &DTNumber, {1.0}, 0, nullptr},
    {"ShininessExponent", &DTNumber, {20.0}, 0, nullptr},
    {"ReflectionColor", &DTColor, {0.0, 0.0, 0.0}, 0, nullptr},
    {"ReflectionFactor", &DTNumber, {1.0}, 0, nullptr},
};
constexpr int s_nPhongRows = static_cast<int>(std::size(s_aPhongRows));

// Handles pair with the rows by position alone: index 6 is Bump and 7 NormalMap, although the
// class declares them the other way round.
std::array<KPqxProperty *, s_nLambertRows> LambertHandles(KPqxSurfaceLambert &m)
{
    return {&m.EmissiveColor,     &m.EmissiveFactor,     &m.AmbientColor,           &m.AmbientFactor,
            &m.DiffuseColor,      &m.DiffuseFactor,      &m.Bump,                   &m.NormalMap,
            &m.BumpFactor,        &m.TransparentColor,   &m.TransparencyFactor,     &m.DisplacementColor,
            &m.DisplacementFactor, &m.VectorDisplacementColor, &m.VectorDisplacementFactor};
}

std::array<KPqxProperty *, s_nPhongRows> PhongHandles(KPqxSurfacePhong &m)
{
    return {&m.SpecularColor, &m.SpecularFactor, &m.ShininessExponent, &m.ReflectionColor, &m.ReflectionFactor};
}

} // namespace

// Properties are matched by name, so their order may differ, while source objects must be the same
// ones in the same order.
bool KPqxSurfaceMaterial::IsEqual(const KPqxSurfaceMaterial &pOther) const
{
    if (GetClassId() != pOther.GetClassId() || KPqxObjectNameStem(GetName()) != KPqxObjectNameStem(pOther.GetName()))
        return false;
    int lCount = 0;
    for (KPqxProperty p = GetFirstProperty(); p.IsValid(); p = GetNextProperty(p), ++lCount) {
        const KPqxProperty lOther = pOther.FindProperty(p.GetName().BufferConst());
        if (!lOther.IsValid() || !p.CompareValue(lOther) || p.GetSrcObjectCount() != lOther.GetSrcObjectCount())
            return false;
        for (int i = 0, n = p.GetSrcObjectCount(); i < n; ++i)
            if (p.GetSrcObject(i) != lOther.GetSrcObject(i))
                return false;
    }
    // Catches properties only the other material has: 3 here and 4 there leave -1, so the result
    // is false.
    for (KPqxProperty p = pOther.GetFirstProperty(); p.IsValid(); p = pOther.GetNextProperty(p))
        --lCount;
    return lCount == 0;
}

bool KPqxSurfaceMaterial::ConstructProperties(bool pForceSet)
{
    KPqxObject::ConstructProperties(pForceSet);
    KPqxDefineTextPropertyRow(this, ShadingModel, s_oMaterialShadingModelRow, "Unknown", pForceSet);
    KPqxDefinePropertyRow(this, MultiLayer, s_oMaterialMultiLayerRow, pForceSet);
    return true;
}

bool KPqxSurfaceLambert::ConstructProperties(bool pForceSet)
{
    // Must come first: a forced run writes "Unknown" here, which the last step replaces with
    // "Lambert".
    KPqxSurfaceMaterial::ConstructProperties(pForceSet);
    KPqxDefinePropertyRows(this, LambertHandles(*this).data(), s_aLambertRows, s_nLambertRows, pForceSet);
    // Found again, so the model's name is written only when forced.
    KPqxDefineTextPropertyRow(this, ShadingModel, s_oMaterialShadingModelRow, "Lambert", pForceSet);
    return true;
}

bool KPqxSurfacePhong::ConstructProperties(bool pForceSet)
{
    KPqxSurfaceLambert::ConstructProperties(pForceSet);
    KPqxDefinePropertyRows(this, PhongHandles(*this).data(), s_aPhongRows, s_nPhongRows, pForceSet);
    // Set directly, so it applies whatever pForceSet is; placed before the Lambert step, a forced
    // run would overwrite it.
    ShadingModel.Set(KString("Phong"), true);
    return true;
}

} // namespace pqxsdk_2012_0
