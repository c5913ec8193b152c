#version 120
// Linear depth pass, vertex program: the distance in front of the camera along its view
// axis (the view looks along -z).
#include "Skinning.bin"

uniform mat4 mModelViewProjMatrix;
uniform mat4 mModelViewMatrix;

varying float vViewDepth;

void main()
{
    vec4 p = gl_Vertex;
    vec3 n = gl_Normal;
    Skin(p, n);
    vViewDepth = -(mModelViewMatrix * p).z;
    gl_Position = mModelViewProjMatrix * p;
}
