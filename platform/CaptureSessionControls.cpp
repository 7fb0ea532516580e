// V4L2 controls through VIDIOC_QUERYCTRL, VIDIOC_G_CTRL and VIDIOC_S_CTRL.
#include "platform/CaptureSessionControls.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr const char* kCaptureControlNotSupported = "not supported";

// The switch covers every enumerator; 0 is returned only for a value outside the enum.
unsigned v4l2ControlId(CaptureControl control) {
  switch (control) {
    case CaptureControl::AutoFocus: return V4L2_CID_FOCUS_AUTO;
    case CaptureControl::AutoExposure: return V4L2_CID_EXPOSURE_AUTO;
    case CaptureControl::FlashLedMode: return V4L2_CID_FLASH_LED_MODE;
    case CaptureControl::FlashStrobeStatus: return V4L2_CID_FLASH_STROBE_STATUS;
    case CaptureControl::TorchIntensity: return V4L2_CID_FLASH_TORCH_INTENSITY;
    case CaptureControl::AutoWhiteBalance: return V4L2_CID_AUTO_WHITE_BALANCE;
  }
  return 0;
}

// Retries when a signal interrupts the call; any other failure returns -1 with errno left set.
int xioctl(int fd, unsigned long request, void* argument) {
  int result;
  do result = ioctl(fd, request, argument);
  while (result == -1 && errno == EINTR);
  return result;
}

// The open node, closed at the end of the scope.
class CaptureControlNode {
 public:
  // An empty path gives -1 without calling open, so every query on a test camera answers none.
  // O_NONBLOCK keeps the open from blocking.
  explicit CaptureControlNode(const std::string& path)
      : m_fd(path.empty() ? -1 : open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) {}
  ~CaptureControlNode() {
    if (m_fd >= 0) close(m_fd);
  }
  CaptureControlNode(const CaptureControlNode&) = delete;
  CaptureControlNode& operator=(const CaptureControlNode&) = delete;

  int fd() const { return m_fd; }

  std::optional<v4l2_queryctrl> query(CaptureControl control) const {
    if (m_fd < 0) return std::nullopt;
    v4l2_queryctrl query{};
    query.id = v4l2ControlId(control);
    // A control the driver lists but flags disabled counts as missing.
    if (xioctl(m_fd, VIDIOC_QUERYCTRL, &query) != 0 || (query.flags & V4L2_CTRL_FLAG_DISABLED)) return std::nullopt;
    return query;
  }

 private:
  int m_fd;
};

}  // namespace

// Only the minimum and maximum are kept; the query's step and default are not returned.
std::optional<CaptureControlRange> CaptureSessionControls::range(CaptureControl control) const {
  const CaptureControlNode node(m_deviceNode);
  const std::optional<v4l2_queryctrl> query = node.query(control);
  if (!query) return std::nullopt;
  return CaptureControlRange{query->minimum, query->maximum};
}

std::optional<int> CaptureSessionControls::value(CaptureControl control) const {
  const CaptureControlNode node(m_deviceNode);
  // Querying first makes a missing or disabled control answer none instead of attempting the get.
  if (!node.query(control)) return std::nullopt;
  v4l2_control current{};
  current.id = v4l2ControlId(control);
  if (xioctl(node.fd(), VIDIOC_G_CTRL, &current) != 0) return std::nullopt;
  return current.value;
}

std::string CaptureSessionControls::setValue(CaptureControl control, int value) const {
  const CaptureControlNode node(m_deviceNode);
  // A node that cannot be opened also answers "not supported", because query() fails on fd -1.
  if (!node.query(control)) return kCaptureControlNotSupported;
  v4l2_control change{};
  change.id = v4l2ControlId(control);
  change.value = value;
  // errno is read right after the failing ioctl, before anything else can overwrite it.
  if (xioctl(node.fd(), VIDIOC_S_CTRL, &change) != 0) return std::strerror(errno);
  return {};
}

}  // namespace platform
