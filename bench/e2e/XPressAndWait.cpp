// Waits until a top-level window titled MAIN is mapped, gives it the input focus, presses
// and releases Return through XTest, then blocks on X events until a dialog window titled BOX
// is mapped. Prints the nanoseconds from the press to the map, then the two window ids.
// Fails when another dialog appears first (an error box) or when time runs out.
//
//   brindle_xpress_and_wait MAIN BOX [SETTLE_MS [TIMEOUT_S]]
//
// Meant for a display without a window manager, where top-level windows are the root's
// children and their MapNotify reaches a client watching the root's substructure.

#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr xcb_keysym_t kReturnKeysym = 0xff0d;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "brindle_xpress_and_wait: %s\n", why.c_str());
    std::exit(1);
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    const auto reply = own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, uint16_t(std::char_traits<char>::length(name)), name), nullptr));
    if (!reply) fail(std::string("cannot intern ") + name);
    return reply->atom;
}

struct Atoms {
    explicit Atoms(xcb_connection_t* c)
        : name(atom(c, "_NET_WM_NAME")),
          utf8(atom(c, "UTF8_STRING")),
          type(atom(c, "_NET_WM_WINDOW_TYPE")),
          dialog(atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")) {}
    xcb_atom_t name, utf8, type, dialog;
};

std::string title(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window) {
    const auto reply = own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atoms.name, atoms.utf8, 0, 4096), nullptr));
    if (!reply) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       size_t(xcb_get_property_value_length(reply.get())));
}

bool isDialog(xcb_connection_t* c, const Atoms& atoms, xcb_window_t window) {
    const auto reply = own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atoms.type, XCB_ATOM_ATOM, 0, 32), nullptr));
    if (!reply) return false;
    const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    for (int i = 0; i < count; ++i)
        if (types[i] == atoms.dialog) return true;
    return false;
}

// The next MapNotify among the root's children, or nothing when the deadline passes.
std::optional<xcb_window_t> nextMapped(xcb_connection_t* c, Clock::time_point deadline) {
    for (;;) {
        while (xcb_generic_event_t* raw = xcb_poll_for_event(c)) {
            const auto event = own(raw);
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY)
                return reinterpret_cast<const xcb_map_notify_event_t*>(event.get())->window;
        }
        if (xcb_connection_has_error(c)) fail("the X connection broke");
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, int(left.count()));
    }
}

// A viewable child of the root with this title, if one is mapped already.
std::optional<xcb_window_t> mappedAlready(xcb_connection_t* c, const Atoms& atoms,
                                          xcb_window_t root, const std::string& wanted) {
    const auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const auto attributes = own(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            title(c, atoms, children[i]) == wanted)
            return children[i];
    }
    return std::nullopt;
}

xcb_keycode_t returnKey(xcb_connection_t* c) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const auto map = own(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, uint8_t(count)), nullptr));
    if (!map) fail("no keyboard mapping");
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int perKey = map->keysyms_per_keycode;
    for (int key = 0; key < count; ++key)
        for (int i = 0; i < perKey; ++i)
            if (syms[key * perKey + i] == kReturnKeysym)
                return xcb_keycode_t(setup->min_keycode + key);
    fail("no key gives Return");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 3 || argc > 5)
        fail("usage: brindle_xpress_and_wait MAIN BOX [SETTLE_MS [TIMEOUT_S]]");
    const std::string mainTitle = argv[1];
    const std::string boxTitle = argv[2];
    const int settleMs = argc > 3 ? std::atoi(argv[3]) : 500;
    const int timeoutS = argc > 4 ? std::atoi(argv[4]) : 600;

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) fail("cannot open the display");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const Atoms atoms(c);
    const xcb_keycode_t key = returnKey(c);
    const auto extension =
        own(xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 1), nullptr));
    if (!extension) fail("the display has no XTest");

    // Watching first, then looking: a window mapped in between is seen either way.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const auto deadline = Clock::now() + std::chrono::seconds(timeoutS);
    std::optional<xcb_window_t> mainWindow = mappedAlready(c, atoms, root, mainTitle);
    while (!mainWindow) {
        const std::optional<xcb_window_t> mapped = nextMapped(c, deadline);
        if (!mapped) fail("the main window did not appear");
        if (title(c, atoms, *mapped) == mainTitle) mainWindow = mapped;
    }
    // Lets the program finish its start (first paint, settings) outside the timing.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, *mainWindow, XCB_CURRENT_TIME);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    const auto pressed = Clock::now();
    xcb_test_fake_input(c, XCB_KEY_PRESS, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    for (;;) {
        const std::optional<xcb_window_t> mapped = nextMapped(c, deadline);
        if (!mapped) fail("no window titled " + boxTitle + " appeared");
        const auto appeared = Clock::now();
        if (!isDialog(c, atoms, *mapped)) continue;  // the progress window is a tool window
        const std::string mappedTitle = title(c, atoms, *mapped);
        if (mappedTitle != boxTitle) fail("another box appeared first: " + mappedTitle);
        const long long ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(appeared - pressed).count();
        std::printf("%lld %u %u\n", ns, unsigned(*mainWindow), unsigned(*mapped));
        break;
    }
    xcb_disconnect(c);
    return 0;
}
