// sendalix: the plug-in's editing window inside GIMP, started by GIMP for Filters ▸ Enhance ▸ Sendalix….
#include "extension/Gimp/GimpSendalixProcedure.h"

namespace {

void query() { gimp_sendalix::registerProcedure(); }

void run(const gchar* name, gint nparams, const GimpParam* param, gint* nreturnVals, GimpParam** returnVals) {
  gimp_sendalix::runProcedure(name, nparams, param, nreturnVals, returnVals);
}

}  // namespace

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

int main(int argc, char* argv[]) {
  gimp_sendalix::noteGimpConnection(argc, argv);
  return gimp_main(&PLUG_IN_INFO, argc, argv);
}
