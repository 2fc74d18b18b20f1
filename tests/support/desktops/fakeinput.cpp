// Input for KWin as a user gives it: a Wayland client of KWin's fake-input
// protocol, which KWin takes for a device of its seat, so that KWin sees the
// click and the keys and gives the focus as it gives it on a real device.
// It reads one command a line from its standard input, answers "ok" or
// "failed" on its standard output, and keeps the device until the input ends:
//   click X Y   the left button pressed and released at that point of the output
//   key CODE    the key of that evdev code pressed and released
#include "fake-input-client-protocol.h"
// The protocol's tables, which wayland-scanner writes in C; declared by the
// header above, so that they keep the names that the library looks up.
#include "fake-input-protocol.c"

#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

constexpr unsigned leftButton = 0x110; // BTN_LEFT
constexpr unsigned pressed = 1;
constexpr unsigned released = 0;
constexpr std::chrono::milliseconds holdTime(150); // as long as a user holds a button

org_kde_kwin_fake_input* device = nullptr;

void announced(void* /*data*/, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4) {
        device = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    }
}

void withdrawn(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

const wl_registry_listener registryListener{announced, withdrawn};

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fputs("ostrel_fakeinput: no Wayland display\n", stderr);
        std::puts("failed");
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, nullptr);
    // KWin may announce the protocol a little after its socket is up.
    for (int waited = 0; device == nullptr && waited < 100 && wl_display_roundtrip(display) >= 0; ++waited) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (device == nullptr) {
        std::fputs("ostrel_fakeinput: the compositor offers no fake input of version 4\n", stderr);
        std::puts("failed");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(device, "Ostrel suite", "clicks and keys of the suite");
    wl_display_roundtrip(display);
    std::puts("ok");
    std::fflush(stdout);

    char line[256];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        int x = 0;
        int y = 0;
        unsigned code = 0;
        bool done = true;
        if (std::sscanf(line, "click %d %d", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(device, wl_fixed_from_int(x), wl_fixed_from_int(y));
            wl_display_roundtrip(display);
            org_kde_kwin_fake_input_button(device, leftButton, pressed);
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(holdTime);
            org_kde_kwin_fake_input_button(device, leftButton, released);
        } else if (std::sscanf(line, "key %u", &code) == 1) {
            org_kde_kwin_fake_input_keyboard_key(device, code, pressed);
            wl_display_roundtrip(display);
            std::this_thread::sleep_for(holdTime);
            org_kde_kwin_fake_input_keyboard_key(device, code, released);
        } else {
            done = false;
        }
        done = wl_display_roundtrip(display) >= 0 && done;
        std::puts(done ? "ok" : "failed");
        std::fflush(stdout);
    }
    org_kde_kwin_fake_input_destroy(device);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
