#include "platform/qt/x11_window_state.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t RootOf(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

std::vector<xcb_atom_t> AtomList(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property) {
  const auto cookie = xcb_get_property(connection, 0, window, property, XCB_ATOM_ATOM, 0, 1024);
  Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  std::vector<xcb_atom_t> atoms;
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
  }
  return atoms;
}

void SendToWindowManager(xcb_connection_t* connection, xcb_window_t window, const char* type,
                         std::initializer_list<std::uint32_t> data) {
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  event.type = InternAtom(connection, type);
  std::size_t i = 0;
  for (std::uint32_t value : data) event.data.data32[i++] = value;
  xcb_send_event(connection, 0, RootOf(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

// The X server's time now. Qt keeps the time of the last event it saw, which
// is older than the user's click whenever the click went to another program
// (a tray host, a panel): a request with that time loses against the click.
// The server's own clock is read on a connection of our own, where waiting
// for the answer takes no event away from Qt's. 0 (the current time) when the
// server cannot be reached.
std::uint32_t ServerTimeNow() {
  xcb_connection_t* own = xcb_connect(nullptr, nullptr);
  std::uint32_t time = XCB_CURRENT_TIME;
  if (xcb_connection_has_error(own) == 0) {
    // A property change on a window of this connection's own comes back as
    // an event with the server's time.
    const xcb_window_t probe = xcb_generate_id(own);
    const xcb_window_t root = RootOf(own);
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(own, XCB_COPY_FROM_PARENT, probe, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    xcb_change_property(own, XCB_PROP_MODE_APPEND, probe, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, "");
    xcb_flush(own);
    while (xcb_generic_event_t* event = xcb_wait_for_event(own)) {
      const bool found = (event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY;
      if (found) time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
      std::free(event);
      if (found) break;
    }
  }
  xcb_disconnect(own);
  return time;
}

// The logical position of a point in the X server's pixels. Qt places each
// screen's top-left corner at the same point in both and scales the rest of
// the screen by its device pixel ratio (QT_SCALE_FACTOR, Xft.dpi).
QPoint LogicalFromDevice(QPoint device) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  const QScreen* holder = QGuiApplication::primaryScreen();
  for (const QScreen* screen : screens) {
    const QRect g = screen->geometry();
    const QRect deviceRect(g.topLeft(), g.size() * screen->devicePixelRatio());
    if (deviceRect.contains(device)) {
      holder = screen;
      break;
    }
  }
  if (holder == nullptr) return device;
  const QPoint origin = holder->geometry().topLeft();
  const QPointF scaled = QPointF(device - origin) / holder->devicePixelRatio();
  return origin + scaled.toPoint();
}

}  // namespace

// The other states, Qt's among them, stay.
void SetStateBeforeShow(QWidget* window, const char* name, bool on) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
  const xcb_atom_t wanted = InternAtom(connection, name);
  if (state == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE) return;

  std::vector<xcb_atom_t> atoms = AtomList(connection, id, state);
  const auto found = std::find(atoms.begin(), atoms.end(), wanted);
  if ((found != atoms.end()) == on) return;
  if (on) {
    atoms.push_back(wanted);
  } else {
    atoms.erase(found);
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(atoms.size()), atoms.data());
  xcb_flush(connection);
}

void SetStateWhileMapped(QWidget* window, const char* name, bool on) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  constexpr std::uint32_t kFromApplication = 1;
  // _NET_WM_STATE_ADD (1) or _REMOVE (0).
  SendToWindowManager(connection, static_cast<xcb_window_t>(window->winId()), "_NET_WM_STATE",
                      {on ? 1u : 0u, InternAtom(connection, name), 0, kFromApplication});
}

bool IsX11Desktop() { return X11Connection() != nullptr; }

bool IsXwayland() {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return false;
  // Newer Xwayland servers have an extension of that name; older ones (22.1)
  // only name their outputs after themselves.
  static constexpr char kName[] = "XWAYLAND";
  const auto cookie = xcb_query_extension(connection, sizeof kName - 1, kName);
  std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
      xcb_query_extension_reply(connection, cookie, nullptr), &std::free);
  if (reply && reply->present != 0) return true;
  const QList<QScreen*> screens = QGuiApplication::screens();
  return std::any_of(screens.begin(), screens.end(),
                     [](const QScreen* screen) { return screen->name().startsWith(QLatin1String(kName)); });
}

void SetX11InputShape(QWidget* window, const QRegion* area) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  if (area == nullptr) {
    xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
  } else {
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(static_cast<std::size_t>(area->rectCount()));
    for (const QRect& r : *area)
      rectangles.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                            static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                         static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
  }
  xcb_flush(connection);
}


bool X11WindowManagerSupports(const char* atom) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return false;
  const std::vector<xcb_atom_t> supported =
      AtomList(connection, RootOf(connection), InternAtom(connection, "_NET_SUPPORTED"));
  return std::find(supported.begin(), supported.end(), InternAtom(connection, atom)) != supported.end();
}

void SetX11WindowType(QWidget* window, bool utility) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // The most specific type first; the borderless hint for KWin and plain
  // normal after it for window managers that know neither.
  std::vector<xcb_atom_t> types;
  if (utility) types.push_back(InternAtom(connection, "_NET_WM_WINDOW_TYPE_UTILITY"));
  types.push_back(InternAtom(connection, "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE"));
  types.push_back(InternAtom(connection, "_NET_WM_WINDOW_TYPE_NORMAL"));
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t property = InternAtom(connection, "_NET_WM_WINDOW_TYPE");
  if (AtomList(connection, id, property) == types) return;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(types.size()), types.data());
  xcb_flush(connection);
}

void ActivateX11Window(QWidget* window) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  // Source 2 says the request stands for a direct action of the user's, as a
  // pager's does; with the time of now, which follows that action. openbox
  // and KWin grant a pager's request outright; mutter grants a request whose
  // time is not older than the user's last action. Qt's own request (source
  // 1, the time of the last event Qt saw) is refused by mutter and KWin
  // whenever the action was a click in another program's window, such as
  // the tray host's menu, which is how full screen is usually chosen.
  constexpr std::uint32_t kFromPager = 2;
  SendToWindowManager(connection, static_cast<xcb_window_t>(window->winId()), "_NET_ACTIVE_WINDOW",
                      {kFromPager, ServerTimeNow(), XCB_NONE});
}

bool QueryX11Position(QWidget* window, QPoint* position) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const auto cookie = xcb_translate_coordinates(connection, id, RootOf(connection), 0, 0);
  Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(connection, cookie, nullptr),
                                                 &std::free);
  if (!reply) return false;
  // The server counts in device pixels; every other position of the
  // program's is logical.
  *position = LogicalFromDevice(QPoint(reply->dst_x, reply->dst_y));
  return true;
}
