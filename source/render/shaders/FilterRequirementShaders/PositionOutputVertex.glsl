#version 120
// World position pass, vertex program: the surface point in world space for the fragment.
#include "Skinning.bin"

uniform mat4 mModelViewProjMatrix;
uniform mat4 mModelMatrix;

varying vec3 vWorldPosition;

void main()
{
    vec4 p = gl_Vertex;
    vec3 n = gl_Normal;
    Skin(p, n);
    vWorldPosition = (mModelMatrix * p).xyz;
    gl_Position = mModelViewProjMatrix * p;
}
