// The camera list from GStreamer's device monitor, and the list that tests put in its place.
#include "platform/CaptureSessionDevices.h"

#include <gst/gst.h>

#include <mutex>

namespace platform {

namespace {

std::mutex& replacedCaptureDevicesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::optional<std::vector<CaptureDevice>>& replacedCaptureDevices() {
  static std::optional<std::vector<CaptureDevice>> devices;
  return devices;
}

// The V4L2 provider names the node in "device.path" (newer ones also in "api.v4l2.path").
std::string v4l2DeviceNode(GstDevice* device) {
  GstStructure* properties = gst_device_get_properties(device);
  if (!properties) return {};
  const gchar* node = gst_structure_get_string(properties, "api.v4l2.path");
  if (!node) node = gst_structure_get_string(properties, "device.path");
  std::string result = node ? node : "";
  gst_structure_free(properties);
  return result;
}

std::vector<CaptureDevice> monitoredCaptureDevices() {
  initialiseCaptureStreaming();
  GstDeviceMonitor* monitor = gst_device_monitor_new();
  GstCaps* caps = gst_caps_new_empty_simple("video/x-raw");
  gst_device_monitor_add_filter(monitor, "Video/Source", caps);
  gst_caps_unref(caps);
  // Without start() the monitor probes its providers once for this list.
  GList* found = gst_device_monitor_get_devices(monitor);
  std::vector<CaptureDevice> devices;
  for (GList* item = found; item; item = item->next) {
    GstDevice* device = GST_DEVICE(item->data);
    std::string node = v4l2DeviceNode(device);
    if (node.empty()) continue;
    gchar* name = gst_device_get_display_name(device);
    devices.push_back(CaptureDevice{name ? name : node, std::move(node), std::nullopt});
    g_free(name);
  }
  g_list_free_full(found, gst_object_unref);
  gst_object_unref(monitor);
  return devices;
}

}  // namespace

std::vector<CaptureDevice> captureDevices() {
  {
    const std::lock_guard<std::mutex> lock(replacedCaptureDevicesMutex());
    if (replacedCaptureDevices()) return *replacedCaptureDevices();
  }
  return monitoredCaptureDevices();
}

void replaceCaptureDevices(std::optional<std::vector<CaptureDevice>> devices) {
  const std::lock_guard<std::mutex> lock(replacedCaptureDevicesMutex());
  replacedCaptureDevices() = std::move(devices);
}

void initialiseCaptureStreaming() {
  static std::once_flag once;
  std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

}  // namespace platform
