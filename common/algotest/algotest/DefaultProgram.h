// A compiled GL program with the engine's standard input locations.
#pragma once

#include "algotest/algotest/MyGLProgram.h"

namespace algotest {

// Holds one GL program and the locations of "xc" (position), "yc", "Ac", "Bc" (texture
// coordinates), "Nb", "Qb", "Tb" (samplers) and "S" (colour).
//
// A program belongs to the GL context it was made in. Mesa reuses names in a new context, so a
// program from an earlier context generation is forgotten, never deleted: it could name
// somebody else's program now.
class DefaultProgram : public MyGL::Program {
 public:
  DefaultProgram() = default;
  // Takes over a linked program id (0 for none) of the current context.
  explicit DefaultProgram(GLuint programId);
  ~DefaultProgram() override;
  DefaultProgram(const DefaultProgram&) = delete;
  DefaultProgram& operator=(const DefaultProgram&) = delete;

  void release() override;
  // 0 when no program is held or the context that made it is gone.
  GLuint getProgramId() override;
  GLint getVertexLoc1() const override { return m_vertex; }
  GLint getTexCoordLoc1() const override { return m_tex_coord[0]; }
  GLint getTexCoordLoc2() const override { return m_tex_coord[1]; }
  GLint getTexCoordLoc3() const override { return m_tex_coord[2]; }
  GLint getTexSamplerLoc1() const override { return m_sampler[0]; }
  GLint getTexSamplerLoc2() const override { return m_sampler[1]; }
  GLint getTexSamplerLoc3() const override { return m_sampler[2]; }
  GLint getColorLoc1() const override { return m_colour; }

  // Deletes the program held before (when its context is still the current one), then holds
  // programId and looks its locations up.
  void setProgram(GLuint programId);

 protected:
  // Drops a program of an earlier context generation without deleting it.
  void forgetStaleProgram();

 private:
  void resetLocations();

  GLuint m_id = 0;
  unsigned m_generation = 0;  // of the context that made m_id
  GLint m_vertex = -1;
  GLint m_tex_coord[3] = {-1, -1, -1};
  GLint m_sampler[3] = {-1, -1, -1};
  GLint m_colour = -1;
};

}  // namespace algotest
