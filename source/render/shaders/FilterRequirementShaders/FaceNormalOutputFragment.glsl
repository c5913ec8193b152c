#version 120
// Face normal pass, fragment program: the unit view-space normal of the face's plane, from
// the screen-space derivatives of the view-space position (pointing toward the camera for a
// face seen from its front), alpha 1.

varying vec3 vViewPosition;
varying vec3 vViewNormal;

void main()
{
    vec3 f = cross(dFdx(vViewPosition), dFdy(vViewPosition));
    if (dot(f, f) <= 1e-24)
        f = vViewNormal;
    float fLength = length(f);
    gl_FragColor = vec4(fLength > 0.0 ? f / fLength : vec3(0.0), 1.0);
}
