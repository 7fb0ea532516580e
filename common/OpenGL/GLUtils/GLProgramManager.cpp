// The numbered programs: lazy building, locator rows, link-failure memory and context generations.
#include "OpenGL/GLUtils/GLProgramManager.h"

#include "OpenGL/GLUtils/PlatformServices.h"
#include "OpenGL/GLUtils/ProgramTable.h"
#include "OpenGL/ToolsUtil/DynamicShadersManager.h"
#include "OpenGL/ToolsUtil/ShaderResourceReader.h"
#include "OpenGL/ToolsUtil/ShadersManager.h"
#include "algotest/algotest/MyGLShaders.h"
#include "algotest/algotest/algotest_log.h"

#include <algorithm>
#include <cstdlib>
#include <string>

// Indexed by EProgramsId. An entry of 0 means the program is not built, did not link, or was
// forgotten after a context change.
GLuint g_global_programs[KProgramsCount];
// One row per program and one column per slot of KLocatorNames, so g_locators[id][slot] is where
// that program reads the slot's input.
GLint g_locators[KProgramsCount][KLocatorsCount];
// Defined after the tables it fills, so that its constructor runs after theirs (same unit).
GLProgramManager g_programs;

namespace {

// The same two names go both to DynamicShadersManager::init and to readShaderResource, so both
// readers load the same pair of resources.
constexpr const char* KDataResource = "programs_data.bin";
constexpr const char* KIndexResource = "programs_inf.bin";

void forgetAllPrograms() {
  // Sets every id to 0 and every location to -1 without calling the GL, so it also works after the
  // context that made the ids has ended.
  std::fill(std::begin(g_global_programs), std::end(g_global_programs), 0u);
  for (GLint(&row)[KLocatorsCount] : g_locators) std::fill(std::begin(row), std::end(row), -1);
}

void fillLocators(EProgramsId id) {
  const GLuint program = g_global_programs[id];
  // Each slot is looked up by name, as an attribute or as a uniform depending on its flag. The GL
  // returns -1 for a name the program does not use.
  for (int slot = 0; slot < KLocatorsCount; ++slot) {
    const LocatorName& locator = KLocatorNames[slot];
    g_locators[id][slot] =
        locator.attribute ? glGetAttribLocation(program, locator.name) : glGetUniformLocation(program, locator.name);
  }
}

}  // namespace

// Static storage starts as all zeros. Setting the rows to -1 here makes an unbuilt program's slots
// read as absent rather than as location 0.
GLProgramManager::GLProgramManager() { forgetAllPrograms(); }

GLProgramManager::~GLProgramManager() { release(); }

void GLProgramManager::init() {
  if (!m_shaders_manager) m_shaders_manager = createShaderManager();
}

GLuint* GLProgramManager::operator[](EProgramsId id) {
  if (id < 0 || id >= KProgramsCount) {
    algotest::logError(__FILE__, __LINE__, __func__, "Program id %d is out of range [0,%d)", static_cast<int>(id),
                       KProgramsCount);
    std::abort();
  }
  // This must run before the glIsProgram test: a name from an ended context can be a live program
  // of the new one and would pass that test.
  followContextGeneration();
  GLuint& program = g_global_programs[id];
  // A remembered link failure skips the build. A broken program therefore costs one link attempt
  // and one log line per context or release.
  if (!m_link_failed[id] && (program == 0 || glIsProgram(program) != GL_TRUE)) {
    m_link_failed[id] = !initShader(m_shaders_manager, id);
  }
  // The address points into g_global_programs, so it stays valid. The value stored there changes
  // whenever the program is rebuilt.
  return &program;
}

void GLProgramManager::release() {
  delete m_shaders_manager;
  m_shaders_manager = nullptr;
  // Ids of an ended context are never deleted: the new context may have given their names to
  // programs of its own.
  if (getGLContextGeneration() == m_context_generation) {
    for (GLuint program : g_global_programs) {
      if (program != 0 && glIsProgram(program) == GL_TRUE) glDeleteProgram(program);
    }
  }
  forgetAllPrograms();
  // Clearing the failures lets the next request try the link again.
  m_link_failed.fill(false);
}

void GLProgramManager::followContextGeneration() {
  const unsigned generation = getGLContextGeneration();
  if (generation == m_context_generation) return;
  m_context_generation = generation;
  forgetAllPrograms();
  m_link_failed.fill(false);
}

ShadersManager* GLProgramManager::createShaderManager() {
  // The process-wide manager is loaded first. The registry's own manager is then built from a
  // second, separate read of the same resources.
  DynamicShadersManager::init(KDataResource, KIndexResource);
  const std::string data = readShaderResource(KDataResource);
  const std::string index = readShaderResource(KIndexResource);
  if (data.empty() || index.empty()) {
    algotest::logError(__FILE__, __LINE__, __func__, "Shader resources missing: %s has %zu bytes, %s has %zu bytes",
                       KDataResource, data.size(), KIndexResource, index.size());
    std::abort();
  }
  return new ShadersManager(index, data);
}

bool GLProgramManager::initShader(ShadersManager* shadersManager, EProgramsId id) {
  if (!shadersManager) {
    algotest::logError(__FILE__, __LINE__, "initShader", "Shaders manager haven't been initialized");
    std::abort();
  }
  const ProgramFiles& files = KProgramFiles[id];
  g_global_programs[id] = algotest::MyGL::compileProgram(shadersManager->getShaderData(files.vertex),
                                                         shadersManager->getShaderData(files.fragment));
  if (g_global_programs[id] == 0) {
    // Setting the row to -1 keeps stale locations of an earlier build from being used with program
    // 0.
    std::fill(std::begin(g_locators[id]), std::end(g_locators[id]), -1);
    algotest::logError(__FILE__, __LINE__, "initShader",
                       "Program %d (%s, %s) did not link; it is not built again until the program table is "
                       "released or the GL context changes",
                       static_cast<int>(id), files.vertex, files.fragment);
    return false;
  }
  fillLocators(id);
  return true;
}
