#version 120
// World normal pass, vertex program: the normal taken to world space by the transposed
// inverse of the model matrix.
#include "Skinning.bin"

uniform mat4 mModelViewProjMatrix;
uniform mat4 mInverseTransposeModelMatrix;

varying vec3 vWorldNormal;

void main()
{
    vec4 p = gl_Vertex;
    vec3 n = gl_Normal;
    Skin(p, n);
    vWorldNormal = (mInverseTransposeModelMatrix * vec4(n, 0.0)).xyz;
    gl_Position = mModelViewProjMatrix * p;
}
