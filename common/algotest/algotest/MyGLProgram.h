// The interfaces of GL resource holders and GL programs of the engine GL layer.
#pragma once

#include <GLES2/gl2.h>

namespace algotest {
namespace MyGL {

// Base of the holders of GL resources.
class GLObject {
 public:
  virtual ~GLObject() = default;
  // Frees the GL object and forgets it.
  virtual void release() = 0;
};

// A GL program with the locations of the engine's standard inputs; -1 where it has no such input.
class Program : public GLObject {
 public:
  // 0 when there is no usable program.
  virtual GLuint getProgramId() = 0;
  virtual GLint getVertexLoc1() const = 0;
  virtual GLint getTexCoordLoc1() const = 0;
  virtual GLint getTexCoordLoc2() const = 0;
  virtual GLint getTexCoordLoc3() const = 0;
  virtual GLint getTexSamplerLoc1() const = 0;
  virtual GLint getTexSamplerLoc2() const = 0;
  virtual GLint getTexSamplerLoc3() const = 0;
  virtual GLint getColorLoc1() const = 0;
};

}  // namespace MyGL
}  // namespace algotest
