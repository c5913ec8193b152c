// The surface of a posed mesh in the 3D view, the body of the two skinning vertex programs:
// the vertex and its normal moved by the joint palette (Skinning), placed by mTransformation,
// lit as the fixed-function pipeline lights it (light 0, the material colour from gl_Color),
// and the joint-weight colour of generic attribute 3 laid over the lit colour by its alpha.
// The fixed-function fragment stage (or a material's fragment program) takes the colour and
// texture coordinate 0 from here.
#include "FilterRequirementShaders/Skinning.bin"

// Generic attribute 3 (bound by the program layer).
attribute vec4 aWeightColour;

// Object space to clip space: the placement's local-to-world matrix times the camera's.
uniform mat4 mTransformation;
// Fixed-function lighting when the program was set up: 0 off (the colour is gl_Color), 1 on,
// 2 on with two-sided lighting, where a surface seen from behind is lit by its turned normal.
uniform int bLighting;

vec4 LitColour(vec3 cEye, vec3 cNormal)
{
    vec4 cMaterial = gl_Color;
    vec3 cLit = gl_FrontMaterial.emission.rgb + gl_LightModel.ambient.rgb * cMaterial.rgb +
                gl_LightSource[0].ambient.rgb * cMaterial.rgb;
    vec4 cLight = gl_LightSource[0].position;
    vec3 cToLight = cLight.xyz;
    float fAttenuation = 1.0;
    if (cLight.w != 0.0)
    {
        cToLight = cLight.xyz / cLight.w - cEye;
        float d = length(cToLight);
        fAttenuation = 1.0 / max(gl_LightSource[0].constantAttenuation + gl_LightSource[0].linearAttenuation * d +
                                     gl_LightSource[0].quadraticAttenuation * d * d,
                                 1e-6);
    }
    vec3 L = normalize(cToLight);
    float fDiffuse = dot(cNormal, L);
    if (fDiffuse > 0.0)
    {
        cLit += fAttenuation * fDiffuse * gl_LightSource[0].diffuse.rgb * cMaterial.rgb;
        vec3 H = normalize(L + vec3(0.0, 0.0, 1.0));
        float fSpecular = max(dot(cNormal, H), 0.0);
        if (fSpecular > 0.0)
            cLit += fAttenuation * pow(fSpecular, gl_FrontMaterial.shininess) * gl_LightSource[0].specular.rgb *
                    gl_FrontMaterial.specular.rgb;
    }
    return vec4(clamp(cLit, 0.0, 1.0), cMaterial.a);
}

void VertexShaderMain()
{
    vec4 p = gl_Vertex;
    vec3 n = gl_Normal;
    Skin(p, n);
    vec4 cEye = gl_ModelViewMatrix * p;
    vec3 cEyeNormal = normalize(gl_NormalMatrix * n);
    if (bLighting == 2 && dot(cEyeNormal, cEye.xyz) > 0.0)
        cEyeNormal = -cEyeNormal;
    vec4 cColour = bLighting != 0 ? LitColour(cEye.xyz / cEye.w, cEyeNormal) : gl_Color;
    // The weight colour is stored premultiplied by its coverage.
    cColour.rgb = aWeightColour.rgb + cColour.rgb * (1.0 - aWeightColour.a);
    gl_FrontColor = cColour;
    gl_BackColor = cColour;
    gl_TexCoord[0] = gl_TextureMatrix[0] * gl_MultiTexCoord0;
    gl_ClipVertex = cEye;
    gl_Position = mTransformation * p;
}
