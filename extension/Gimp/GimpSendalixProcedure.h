// The procedure GIMP knows the plug-in by: its registration and its runs.
#pragma once

#include <libgimp/gimp.h>

namespace gimp_sendalix {

inline constexpr char KProcedureName[] = "plug-in-sendalix";

// Notes the pipe the plug-in writes to GIMP by, from the command line GIMP starts a plug-in with
// ("-gimp READ WRITE -run|-query ..."), so that a run's window ends when GIMP's end of it closes:
// GIMP is gone. Before gimp_main.
void noteGimpConnection(int argc, char* argv[]);

// Registers the procedure (run mode, image, drawable) for RGB images under Filters ▸ Enhance.
void registerProcedure();

// One call of the procedure. Interactive and with-last-values runs open the editing window on the
// drawable; a non-interactive run is a calling error, since the edit needs a person.
void runProcedure(const gchar* name, gint nparams, const GimpParam* param, gint* nreturnVals, GimpParam** returnVals);

}  // namespace gimp_sendalix
