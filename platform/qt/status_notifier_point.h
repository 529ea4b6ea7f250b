// Where a StatusNotifier host asks for the tray menu. Qt's StatusNotifier
// item receives ContextMenu(x, y) from the host but passes on only that the
// menu was asked for; the point goes to its "qt.qpa.tray" debug log, and is
// read from there. Hosts that ask so (swaybar) lay out their panel in the
// desktop's coordinates, where under Wayland the X pointer is not.
#pragma once
#include <QPoint>
#include <optional>
#include <utility>

class StatusNotifierPoint final {
 public:
  // Listens from here on; one at a time.
  StatusNotifierPoint();
  ~StatusNotifierPoint();
  StatusNotifierPoint(const StatusNotifierPoint&) = delete;
  StatusNotifierPoint& operator=(const StatusNotifierPoint&) = delete;

  // The point of the host's last call, if one came since the last Take.
  std::optional<QPoint> Take() { return std::exchange(point_, std::nullopt); }

 private:
  friend struct StatusNotifierLog;
  std::optional<QPoint> point_;
};
