// The engine GL layer's drawing functions for code that works with program objects.
#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "algotest/mathutils/vect.h"

namespace algotest {
namespace MyGL {

// Each function draws with the current program (set by PushProgram) and otherwise with a default
// program that it makes current for the length of the call: the texture program when it draws a
// texture, the colour program otherwise. Positions are transformed on the processor by
// view · projection, texture coordinates by the texture matrix; the colour uniform receives the
// current colour. Arrays enabled and textures bound for a call are disabled and unbound again.
// Rectangles have the corners (x, y), (x+w, y), (x+w, y+h), (x, y+h) with the coordinates
// (s0, t0), (s1, t0), (s1, t1), (s0, t1). GL thread only, under the GL lock.

// A rectangle; texture 0 draws it in the colour only. Without a usable program the process ends.
void displayRectF(float x, float y, float w, float h, float z, GLuint texture, float s0, float t0, float s1, float t1);
void displayRectX(float x, float y, float w, float h, float z, GLuint texture, float s0, float t0, float s1, float t1);

// Two textures (units 0 and 1), each with its own coordinates; draws only with a current program.
void displayDoubleTexRectF(float x, float y, float w, float h, float z, GLuint texture1, float s10, float t10,
                           float s11, float t11, GLuint texture2, float s20, float t20, float s21, float t21);

// A triangle strip at depth 0. With a texture the coordinate list must be as long as the point
// list; a program that reads coordinates gets none when the list is missing, so every vertex
// samples the attribute's constant default.
void displayTriangleStripI(const std::vector<vect2<int>>& points, GLuint texture,
                           const std::vector<vect2<float>>* texcoords);

// A line strip through the points at depth z.
void displayPolyLineF(const std::vector<vect2<float>>& points, float z);

// count points drawn as the given GL primitive.
void displayArrayOfType(const vect3<float>* points, int count, GLenum type);

// A closed outline of `count` segments: the first semi-axis is `axis`, the second is perpendicular
// to it with length `radius`.
void displayEllipseF(const vect2<float>& center, const vect2<float>& axis, float radius, float z, int count);
void displayEllipseI(const vect2<int>& center, const vect2<int>& axis, int radius, int z, int count);

// Vertices with up to three textures (units 0..2), one coordinate set per texture, each as long
// as the vertex list; anything else ends the process. No colour uniform.
void displayArrayWithTextures(GLenum type, const std::vector<vect3<float>>& vertices,
                              const std::vector<GLuint>& textures,
                              const std::vector<std::vector<vect2<float>>>& texcoordSets);

// Debugging text from a 16 x 16 glyph atlas (the font texture when `texture` is 0): characters
// 32..127 in cells of 12 x 16 times scale, a line feed starts a new line 16 x scale further on.
// Leaves blending disabled and no program current; with no atlas at all it draws nothing and
// leaves blending enabled.
void drawBitmapTextI(int x, int y, int z, const std::string& text, GLuint texture, float scale);

}  // namespace MyGL
}  // namespace algotest
