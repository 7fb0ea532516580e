// sendalix: the plug-in's editing window inside GIMP, started by GIMP for Filters ▸ Enhance ▸ Sendalix….
#include "extension/Gimp/GimpSendalixProcedure.h"
#include "extension/Host/SendalixHost.h"
#include "platform/ProgramName.h"

namespace {

void query() { gimp_sendalix::registerProcedure(); }

void run(const gchar* name, gint nparams, const GimpParam* param, gint* nreturnVals, GimpParam** returnVals) {
  gimp_sendalix::runProcedure(name, nparams, param, nreturnVals, returnVals);
}

}  // namespace

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

int main(int argc, char* argv[]) {
  // Before GIMP's call reaches anything that reads a folder or a setting (the refusals read the
  // device profile): the plug-in's own, never the program's.
  platform::ProgramName::fix(KPlugInProgramName);
  gimp_sendalix::noteGimpConnection(argc, argv);
  return gimp_main(&PLUG_IN_INFO, argc, argv);
}
