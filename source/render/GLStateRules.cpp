/*
 * Holds the table of OpenGL state values that drawing code has to leave in place, and hands it out
 * as a read-only span. Each row joins an enumerator with the kind of query that reads it, the
 * value it must have and the text to report when it differs. The rows are plain constants and
 * nothing here calls OpenGL, so the table can be fetched without a current context. Whoever walks
 * the span does the querying and the comparing, and meets the rules in the order written here.
 */
#include "render/GLStateRules.h"

#include <QtGui/qopengl.h>

namespace kalvex::detail {

namespace {

using K = GLStateRule::Kind;

// The kind must suit what OpenGL returns for the state: GL_POLYGON_MODE yields two integers, front
// and back, so it is TwoIntegers and its single GL_FILL stands for both. Expected values are
// floats even for enumerators, which is exact up to 2^24; GL_TEXTURE0, for example, is 33984. A
// constant that a float cannot hold exactly is a narrowing conversion inside these braces and does
// not compile. Most switches expect 0, but GL_DEPTH_WRITEMASK expects 1, so a routine that leaves
// glDepthMask(GL_FALSE) behind breaks that rule. Moving a row changes the reporting order.
const GLStateRule s_aRules[] = {
    {GL_BLEND, K::Boolean, 0,
     "GL_BLEND: whether blending is enabled. The initial value is GL_FALSE. See glBlendFunc."},
    {GL_CLIENT_ACTIVE_TEXTURE, K::Integer, GL_TEXTURE0,
     "GL_CLIENT_ACTIVE_TEXTURE_ARB: the current client active multitexture unit. The initial value is "
     "GL_TEXTURE0_ARB. See glClientActiveTextureARB."},
    {GL_COLOR_ARRAY, K::Boolean, 0,
     "GL_COLOR_ARRAY: whether the color array is enabled. The initial value is GL_FALSE. See glColorPointer."},
    {GL_CULL_FACE, K::Boolean, 0,
     "GL_CULL_FACE: whether polygon culling is enabled. The initial value is GL_FALSE. See glCullFace."},
    {GL_CULL_FACE_MODE, K::Integer, GL_BACK,
     "GL_CULL_FACE_MODE: which polygon faces are to be culled. The initial value is GL_BACK. See glCullFace."},
    {GL_DEPTH_BIAS, K::Float, 0,
     "GL_DEPTH_BIAS: the depth bias factor used during pixel transfers. The initial value is 0. See "
     "glPixelTransfer."},
    {GL_DEPTH_FUNC, K::Integer, GL_LESS,
     "GL_DEPTH_FUNC: the depth comparison function. The initial value is GL_LESS. See glDepthFunc."},
    {GL_DEPTH_TEST, K::Boolean, 0,
     "GL_DEPTH_TEST: whether depth testing of fragments is enabled. The initial value is GL_FALSE. See "
     "glDepthFunc and glDepthRange."},
    {GL_DEPTH_WRITEMASK, K::Boolean, 1,
     "GL_DEPTH_WRITEMASK: if the depth buffer is enabled for writing. The initial value is GL_TRUE. See "
     "glDepthMask."},
    {GL_FRONT_FACE, K::Integer, GL_CCW,
     "GL_FRONT_FACE: whether clockwise or counterclockwise polygon winding is treated as front-facing. The "
     "initial value is GL_CCW. See glFrontFace."},
    {GL_LIGHTING, K::Boolean, 0,
     "GL_LIGHTING: whether lighting is enabled. The initial value is GL_FALSE. See glLightModel."},
    {GL_LINE_SMOOTH, K::Boolean, 0,
     "GL_LINE_SMOOTH: whether antialiasing of lines is enabled. The initial value is GL_FALSE. See "
     "glLineWidth."},
    {GL_LINE_STIPPLE, K::Boolean, 0,
     "GL_LINE_STIPPLE: whether stippling of lines is enabled. The initial value is GL_FALSE. See "
     "glLineStipple."},
    {GL_LINE_WIDTH, K::Float, 1,
     "GL_LINE_WIDTH: the line width as specified with glLineWidth. The initial value is 1."},
    {GL_NORMAL_ARRAY, K::Boolean, 0,
     "GL_NORMAL_ARRAY: whether the normal array is enabled. The initial value is GL_FALSE. See "
     "glNormalPointer."},
    {GL_NORMALIZE, K::Boolean, 0,
     "GL_NORMALIZE: whether normals are automatically scaled to unit length after they have been transformed "
     "to eye coordinates. The initial value is GL_FALSE. See glNormal."},
    {GL_POINT_SMOOTH, K::Boolean, 0,
     "GL_POINT_SMOOTH: whether antialiasing of points is enabled. The initial value is GL_FALSE. See "
     "glPointSize."},
    {GL_POLYGON_MODE, K::TwoIntegers, GL_FILL,
     "GL_POLYGON_MODE: whether front-facing and back-facing polygons are rasterized as points, lines, or "
     "filled polygons. The initial value is GL_FILL. See glPolygonMode."},
    {GL_POLYGON_OFFSET_FILL, K::Boolean, 0,
     "GL_POLYGON_OFFSET_FILL: whether polygon offset is enabled for polygons in fill mode. The initial value "
     "is GL_FALSE. See glPolygonOffset."},
    {GL_POLYGON_OFFSET_LINE, K::Boolean, 0,
     "GL_POLYGON_OFFSET_LINE: whether polygon offset is enabled for polygons in line mode. The initial value "
     "is GL_FALSE. See glPolygonOffset."},
    {GL_POLYGON_OFFSET_POINT, K::Boolean, 0,
     "GL_POLYGON_OFFSET_POINT: whether polygon offset is enabled for polygons in point mode. The initial "
     "value is GL_FALSE. See glPolygonOffset."},
    {GL_POLYGON_SMOOTH, K::Boolean, 0,
     "GL_POLYGON_SMOOTH: whether antialiasing of polygons is enabled. The initial value is GL_FALSE. See "
     "glPolygonMode."},
    {GL_RESCALE_NORMAL, K::Boolean, 0,
     "GL_RESCALE_NORMAL: whether normal rescaling is enabled. See glEnable."},
    {GL_SCISSOR_TEST, K::Boolean, 0,
     "GL_SCISSOR_TEST: whether scissoring is enabled. The initial value is GL_FALSE. See glScissor."},
    {GL_SHADE_MODEL, K::Integer, GL_SMOOTH,
     "GL_SHADE_MODEL: whether the shading mode is flat or smooth. The initial value is GL_SMOOTH. See "
     "glShadeModel."},
    {GL_STENCIL_FAIL, K::Integer, GL_KEEP,
     "GL_STENCIL_FAIL: what action is taken when the stencil test fails. The initial value is GL_KEEP. See "
     "glStencilOp."},
    {GL_STENCIL_FUNC, K::Integer, GL_ALWAYS,
     "GL_STENCIL_FUNC: what function is used to compare the stencil reference value with the stencil buffer "
     "value. The initial value is GL_ALWAYS. See glStencilFunc."},
    {GL_STENCIL_PASS_DEPTH_FAIL, K::Integer, GL_KEEP,
     "GL_STENCIL_PASS_DEPTH_FAIL: what action is taken when the stencil test passes, but the depth test "
     "fails. The initial value is GL_KEEP. See glStencilOp."},
    {GL_STENCIL_PASS_DEPTH_PASS, K::Integer, GL_KEEP,
     "GL_STENCIL_PASS_DEPTH_PASS: what action is taken when the stencil test passes and the depth test "
     "passes. The initial value is GL_KEEP. See glStencilOp."},
    {GL_STENCIL_REF, K::Integer, 0,
     "GL_STENCIL_REF: the reference value that is compared with the contents of the stencil buffer. The "
     "initial value is 0. See glStencilFunc."},
    {GL_STENCIL_TEST, K::Boolean, 0,
     "GL_STENCIL_TEST: whether stencil testing of fragments is enabled. The initial value is GL_FALSE. See "
     "glStencilFunc and glStencilOp."},
    {GL_TEXTURE_1D, K::Boolean, 0,
     "GL_TEXTURE_1D: whether 1D texture mapping is enabled. The initial value is GL_FALSE. See glTexImage1D."},
    {GL_TEXTURE_2D, K::Boolean, 0,
     "GL_TEXTURE_2D: whether 2D texture mapping is enabled. The initial value is GL_FALSE. See glTexImage2D."},
    {GL_TEXTURE_3D, K::Boolean, 0,
     "GL_TEXTURE_3D: whether 3D texture mapping is enabled. The initial value is GL_FALSE. See glTexImage3D."},
    {GL_TEXTURE_COORD_ARRAY, K::Boolean, 0,
     "GL_TEXTURE_COORD_ARRAY: a single boolean value indicating whether the texture coordinate array is "
     "enabled. The initial value is GL_FALSE. See glTexCoordPointer."},
    {GL_VERTEX_ARRAY, K::Boolean, 0,
     "GL_VERTEX_ARRAY: a single boolean value indicating whether the vertex array is enabled. The initial "
     "value is GL_FALSE. See glVertexPointer."},
};
// Adding or removing a row stops the build here until the number is changed too. The same count is
// written in the comment on the declaration of GLStateRules, which the compiler cannot check, so
// both have to be edited together.
static_assert(std::size(s_aRules) == 36);

} // namespace

// The span refers to the table itself and copies nothing. The table has static storage, so the
// span and the help text pointers in its rows stay valid for the whole run of the program, and
// callers may keep them. The elements are const, so no caller can alter a rule for the others.
std::span<const GLStateRule> GLStateRules()
{
    // The array converts to a span that takes its length from the array type, so a loop over the
    // result follows the table's size without a separate count.
    return s_aRules;
}

} // namespace kalvex::detail
