#include "platform/qt/x11_window_state.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

xcb_connection_t* X11Connection() {
  auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
      xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
  return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_window_t RootOf(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

// Puts a state into, or takes it out of, the _NET_WM_STATE property of a
// window that is not mapped; the other states, Qt's among them, stay.
void SetStateBeforeShow(QWidget* window, const char* name, bool on) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr) return;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
  const xcb_atom_t wanted = InternAtom(connection, name);
  if (state == XCB_ATOM_NONE || wanted == XCB_ATOM_NONE) return;

  const auto cookie = xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
  std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
      xcb_get_property_reply(connection, cookie, nullptr), &std::free);
  std::vector<xcb_atom_t> atoms;
  if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    atoms.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
  }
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
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window->winId());
  event.type = InternAtom(connection, "_NET_WM_STATE");
  event.data.data32[0] = on ? 1 : 0;  // _NET_WM_STATE_ADD or _REMOVE
  event.data.data32[1] = InternAtom(connection, name);
  event.data.data32[3] = 1;  // from an application
  xcb_send_event(connection, 0, RootOf(connection),
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(connection);
}

}  // namespace

void AddSkipTaskbarBeforeShow(QWidget* window) { SetStateBeforeShow(window, "_NET_WM_STATE_SKIP_TASKBAR", true); }

void SetSkipTaskbarWhileMapped(QWidget* window, bool skip) {
  SetStateWhileMapped(window, "_NET_WM_STATE_SKIP_TASKBAR", skip);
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

void SetAboveBeforeShow(QWidget* window, bool above) { SetStateBeforeShow(window, "_NET_WM_STATE_ABOVE", above); }

void SetAboveWhileMapped(QWidget* window, bool above) { SetStateWhileMapped(window, "_NET_WM_STATE_ABOVE", above); }

bool QueryX11Position(QWidget* window, QPoint* position) {
  xcb_connection_t* connection = X11Connection();
  if (connection == nullptr || xcb_connection_has_error(connection) != 0) return false;
  const auto id = static_cast<xcb_window_t>(window->winId());
  const auto cookie = xcb_translate_coordinates(connection, id, RootOf(connection), 0, 0);
  std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
      xcb_translate_coordinates_reply(connection, cookie, nullptr), &std::free);
  if (!reply) return false;
  *position = QPoint(reply->dst_x, reply->dst_y);
  return true;
}
