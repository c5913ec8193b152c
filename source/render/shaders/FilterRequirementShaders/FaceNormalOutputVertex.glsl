#version 120
// Face normal pass, vertex program: the view-space position, from which the fragment takes
// the plane of the face, and the view-space vertex normal for faces too thin to have one.
#include "Skinning.bin"

uniform mat4 mModelViewProjMatrix;
uniform mat4 mModelView;
uniform mat4 mModelViewInv;

varying vec3 vViewPosition;
varying vec3 vViewNormal;

void main()
{
    vec4 p = gl_Vertex;
    vec3 n = gl_Normal;
    Skin(p, n);
    vViewPosition = (mModelView * p).xyz;
    vViewNormal = (mModelViewInv * vec4(n, 0.0)).xyz;
    gl_Position = mModelViewProjMatrix * p;
}
