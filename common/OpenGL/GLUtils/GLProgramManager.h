// The registry of the numbered shader programs: compiled on first request, with their locations.
#pragma once

#include "OpenGL/GLUtils/EProgramsId.h"
#include "OpenGL/GLUtils/ProgramLocators.h"

#include <GLES2/gl2.h>

#include <array>

class ShadersManager;

// Builds each numbered program the first time it is asked for, from the sources of its shaders
// manager, and keeps its id in g_global_programs and its locations in g_locators.
//
// Mesa reuses GL names in a new context, so an id of an ended context may name another program
// of the new one. The registry remembers the context generation its ids were made in and forgets
// them (without deleting: they belong to the ended context) once the generation has changed.
//
// A program that does not link is stored as 0 with its row of locations at -1, and is not built
// again (nor reported again) until release() or a new context.
//
// GL thread only, under the process-wide GL lock; unguarded.
class GLProgramManager {
 public:
  GLProgramManager();
  GLProgramManager(const GLProgramManager&) = delete;
  GLProgramManager& operator=(const GLProgramManager&) = delete;
  virtual ~GLProgramManager();

  // Creates the shaders manager from the bundle's shader resources unless there is one. The GL
  // view calls it once, after its first complete framebuffer.
  void init();

  // The address of the program's id in g_global_programs, building the program first when the GL
  // does not know the stored id (0, or an id of an ended context). An id outside 0..132 ends the
  // process.
  GLuint* operator[](EProgramsId id);

  // Deletes the shaders manager and every stored program that the current context knows, and
  // sets all ids to 0 (rows to -1). A later request needs init() again.
  void release();

  // Loads the process-wide shader-source manager, then reads and deciphers the two resources once
  // more into a new manager for the registry (owned by the caller). Missing or empty resources
  // end the process: nothing can be drawn without them.
  static ShadersManager* createShaderManager();

  // Builds one program from the manager's sources and fills its row of g_locators; false when it
  // did not link (its id is then 0 and its row -1). A null manager ends the process.
  static bool initShader(ShadersManager* shadersManager, EProgramsId id);

 private:
  friend class GLProgramManagerTestApi;

  // Forgets the ids and the link failures when they belong to an ended context.
  void followContextGeneration();

  ShadersManager* m_shaders_manager = nullptr;
  unsigned m_context_generation = 0;
  std::array<bool, KProgramsCount> m_link_failed{};
};

// The id of every numbered program, 0 when not built.
extern GLuint g_global_programs[KProgramsCount];
// Each program's attribute and uniform locations by slot; -1 where it has no such input.
extern GLint g_locators[KProgramsCount][KLocatorsCount];
// The process-wide registry.
extern GLProgramManager g_programs;
