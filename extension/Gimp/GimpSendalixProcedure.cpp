// Registering "plug-in-sendalix" and running it: the editing window on the drawable, the edit written back on Done.
#include "extension/Gimp/GimpSendalixProcedure.h"

#include <gegl.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "extension/Gimp/GimpSendalixInput.h"
#include "extension/Gimp/GimpSendalixOutput.h"
#include "extension/Host/SendalixHost.h"
#include "extension/SendalixViewController.h"
#include "platform/AppFolders.h"
#include "platform/Bundle.h"
#include "platform/TestMarkers.h"

namespace gimp_sendalix {
namespace {

constexpr char KNeedsAPersonMessage[] =
    "Sendalix edits a photo with a person at the window: call plug-in-sendalix interactively.";
constexpr char KNotRgbMessage[] = "Sendalix edits RGB layers.";

// The answer GIMP gets: a status, with a message for a calling or execution error. GIMP reads it
// after the run returns, hence the values that outlive the call.
void answer(GimpPDBStatusType status, const char* message, gint* nreturnVals, GimpParam** returnVals) {
  static GimpParam values[2];
  values[0].type = GIMP_PDB_STATUS;
  values[0].data.d_status = status;
  *nreturnVals = 1;
  if (message != nullptr) {
    values[1].type = GIMP_PDB_STRING;
    values[1].data.d_string = const_cast<gchar*>(message);
    *nreturnVals = 2;
  }
  *returnVals = values;
}

// The edit of one drawable, from the window opening to the image written back.
GimpPDBStatusType editDrawable(gint32 image, gint32 drawable, std::string& error) {
  preparePlugInProcess();
  // Only when a test's environment names a source of commands; they wait for the launch.
  const std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  const std::optional<GimpHandOver> handOver = handOverDrawable(image, drawable, platform::temporaryFolder(), error);
  if (!handOver) return GIMP_PDB_EXECUTION_ERROR;

  const sendalix_host::HostEdit edit = sendalix_host::editInHostWindow(handOver->photo);
  std::error_code removed;
  if (!handOver->madeFile.empty()) std::filesystem::remove(handOver->madeFile, removed);
  if (!edit.windowMade) {
    error = "The editing window cannot be opened.";
    return GIMP_PDB_EXECUTION_ERROR;
  }
  if (edit.cancelled) return GIMP_PDB_CANCEL;
  switch (writeBackEdit(image, drawable, edit.output.get())) {
    case WriteBack::Unchanged:
      return GIMP_PDB_CANCEL;
    case WriteBack::Written:
      platform::printTestMarker("edit finished");
      return GIMP_PDB_SUCCESS;
    case WriteBack::Failed:
      break;
  }
  gimp_message(platform::Bundle::mainBundle().localizedString(SendalixViewController::KEditNotSavedText).c_str());
  return GIMP_PDB_EXECUTION_ERROR;
}

}  // namespace

void registerProcedure() {
  static const GimpParamDef arguments[] = {
      {GIMP_PDB_INT32, const_cast<gchar*>("run-mode"),
       const_cast<gchar*>("The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1), RUN-WITH-LAST-VALS (2) }")},
      {GIMP_PDB_IMAGE, const_cast<gchar*>("image"), const_cast<gchar*>("Input image")},
      {GIMP_PDB_DRAWABLE, const_cast<gchar*>("drawable"), const_cast<gchar*>("Input drawable")},
  };
  gimp_install_procedure(KProcedureName, "Retouch the layer with Sendalix",
                         "Opens Sendalix's editing window on the layer's pixels. Done puts the edited pixels back "
                         "into the layer as one undo step, with the image's metadata updated and the edit's record "
                         "kept on the image; Cancel leaves the image untouched. Needs a person: interactive only.",
                         "Mendora", "Mendora", "2026", "Sendalix…", "RGB*", GIMP_PLUGIN, G_N_ELEMENTS(arguments), 0,
                         arguments, nullptr);
  gimp_plugin_menu_register(KProcedureName, "<Image>/Filters/Enhance");
}

void runProcedure(const gchar* /*name*/, gint nparams, const GimpParam* param, gint* nreturnVals, GimpParam** returnVals) {
  if (nparams < 3) return answer(GIMP_PDB_CALLING_ERROR, "plug-in-sendalix takes a run mode, an image and a drawable.",
                                 nreturnVals, returnVals);
  const auto runMode = static_cast<GimpRunMode>(param[0].data.d_int32);
  if (runMode == GIMP_RUN_NONINTERACTIVE) return answer(GIMP_PDB_CALLING_ERROR, KNeedsAPersonMessage, nreturnVals, returnVals);
  const gint32 image = param[1].data.d_image;
  const gint32 drawable = param[2].data.d_drawable;
  if (!gimp_drawable_is_rgb(drawable)) return answer(GIMP_PDB_CALLING_ERROR, KNotRgbMessage, nreturnVals, returnVals);

  gegl_init(nullptr, nullptr);
  // GIMP reads the answer after the run returns: the message outlives it.
  static std::string error;
  const GimpPDBStatusType status = editDrawable(image, drawable, error);
  answer(status, error.empty() ? nullptr : error.c_str(), nreturnVals, returnVals);
}

}  // namespace gimp_sendalix
