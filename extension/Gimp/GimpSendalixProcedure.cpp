// Registering "plug-in-sendalix" and running it: the editing window on the drawable, the edit written back on Done.
#include "extension/Gimp/GimpSendalixProcedure.h"

#include <gegl.h>

#include <charconv>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Retouch/Sources/Automation/ScriptedDriver.h"
#include "extension/Gimp/GimpSendalixHandOverFiles.h"
#include "extension/Gimp/GimpSendalixInput.h"
#include "extension/Gimp/GimpSendalixOutput.h"
#include "extension/Host/SendalixHostEndSignals.h"
#include "extension/Host/SendalixHost.h"
#include "extension/SendalixMegapixelLimit.h"
#include "extension/SendalixViewController.h"
#include "iOSUtils/ImageProvider/ImageProvider.h"
#include "platform/AppFolders.h"
#include "platform/Bundle.h"
#include "platform/TestMarkers.h"

namespace gimp_sendalix {
namespace {

constexpr char KNeedsAPersonMessage[] =
    "Sendalix edits a photo with a person at the window: call plug-in-sendalix interactively.";
constexpr char KNotRgbMessage[] = "Sendalix edits RGB layers.";
constexpr char KGroupMessage[] =
    "Sendalix edits a layer's own pixels and a layer group has none: choose one of the group's layers.";

// The descriptor the plug-in writes to GIMP by, when GIMP started this process.
std::optional<int> g_gimpConnection;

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

// The edit of one drawable, from the window opening to the layer written back.
GimpPDBStatusType editDrawable(gint32 image, gint32 drawable, std::string& error) {
  preparePlugInProcess();
  // Only when a test's environment names a source of commands; they wait for the launch.
  const std::unique_ptr<automation::ScriptedDriver> driver = automation::ScriptedDriver::startIfRequested();
  const std::string folder = platform::temporaryFolder();
  removeHandOverFilesOfEndedRuns(folder);
  const std::optional<sendalix_host::HostPhoto> photo = handOverDrawable(image, drawable, folder, error);
  if (!photo) return GIMP_PDB_EXECUTION_ERROR;

  // GIMP gone (killed, crashed) or the plug-in asked to end (a logout, kill), the window ends as if
  // closed and the copies of the layer go; asked to end once Done has begun, the edit is written
  // back first. The signals stay caught until the layer has been written: libgimp's handlers would
  // end the process in the middle, which GIMP reports as a crash, the edit lost.
  const std::unique_ptr<sendalix_host::EndSignals> endSignals = sendalix_host::EndSignals::catchWhileAlive();
  const sendalix_host::HostEdit edit = sendalix_host::editInHostWindow(*photo, {g_gimpConnection, endSignals.get()});
  std::error_code removed;
  std::filesystem::remove(photo->fullSizeImagePath, removed);
  if (!edit.windowMade) {
    error = "The editing window cannot be opened.";
    return GIMP_PDB_EXECUTION_ERROR;
  }
  if (edit.cancelled) return GIMP_PDB_CANCEL;
  std::string reason;
  switch (writeBackEdit(image, drawable, edit.output.get(), reason)) {
    case WriteBack::Unchanged:
      return GIMP_PDB_CANCEL;
    case WriteBack::Written:
      platform::printTestMarker("edit finished");
      return GIMP_PDB_SUCCESS;
    case WriteBack::Failed:
      break;
  }
  error = platform::Bundle::mainBundle().localizedString(SendalixViewController::KEditNotSavedText);
  if (!reason.empty()) error += " " + reason;
  return GIMP_PDB_EXECUTION_ERROR;
}

// Why the drawable cannot be edited, before any work starts; empty when it can.
std::string refusal(gint32 drawable) {
  if (!gimp_drawable_is_rgb(drawable)) return KNotRgbMessage;
  if (gimp_item_is_group(drawable)) return KGroupMessage;
  const std::optional<std::string> tooLarge = sendalix::fullSizeRefusal(
      gimp_drawable_width(drawable), gimp_drawable_height(drawable), ImageProvider::freeMemoryTileBudget());
  return tooLarge.value_or("");
}

}  // namespace

void noteGimpConnection(int argc, char* argv[]) {
  if (argc < 4 || std::strcmp(argv[1], "-gimp") != 0) return;
  const std::string_view text = argv[3];
  int descriptor = -1;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), descriptor);
  if (error == std::errc() && end == text.data() + text.size() && descriptor >= 0) g_gimpConnection = descriptor;
}

void registerProcedure() {
  static const GimpParamDef arguments[] = {
      {GIMP_PDB_INT32, const_cast<gchar*>("run-mode"),
       const_cast<gchar*>("The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1), RUN-WITH-LAST-VALS (2) }")},
      {GIMP_PDB_IMAGE, const_cast<gchar*>("image"), const_cast<gchar*>("Input image")},
      {GIMP_PDB_DRAWABLE, const_cast<gchar*>("drawable"), const_cast<gchar*>("Input drawable")},
  };
  gimp_install_procedure(KProcedureName, "Retouch the layer with Sendalix",
                         "Opens Sendalix's editing window on the layer's pixels at the layer's own size. Done puts "
                         "the edited pixels back into the whole layer, whatever the selection, as one undo step, "
                         "every pixel the edit left alone as it was, and keeps the edit's record on the image; the "
                         "image's metadata stays. Cancel leaves the image untouched. Layer groups, and layers too "
                         "large to edit at their own size, are refused before the window opens. Needs a person: "
                         "interactive only.",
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
  // GIMP reads the answer after the run returns: the messages outlive it.
  static std::string error;
  error = refusal(drawable);
  if (!error.empty()) return answer(GIMP_PDB_CALLING_ERROR, error.c_str(), nreturnVals, returnVals);

  gegl_init(nullptr, nullptr);
  // GIMP's refusals come back to the plug-in, which reports them with what they cost.
  gimp_plugin_set_pdb_error_handler(GIMP_PDB_ERROR_HANDLER_PLUGIN);
  const GimpPDBStatusType status = editDrawable(image, drawable, error);
  answer(status, error.empty() ? nullptr : error.c_str(), nreturnVals, returnVals);
}

}  // namespace gimp_sendalix
