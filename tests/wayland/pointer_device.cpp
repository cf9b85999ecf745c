/* pointer_device - a pointer for a compositor that has none.
 *
 * A headless wlroots compositor started without input devices has a seat
 * without a pointer, so its clients bind no wl_pointer and a click made
 * with sway's "seat - cursor press" reaches nobody.  This client creates
 * one virtual pointer on the seat (the wlroots virtual-pointer protocol,
 * version 1), says "ready" on standard output once the compositor has
 * it, and keeps it until it is ended (SIGTERM) or the compositor goes.
 * It moves nothing itself: the test places and clicks the seat's cursor
 * through sway's commands, which then reach the clients like a mouse.
 *
 * The two interfaces are declared here from the protocol's description
 * (names, versions, requests in opcode order and their signatures); only
 * the requests are needed, the protocol has no events. */
#include <wayland-client.h>

#include <poll.h>
#include <stdio.h>
#include <string.h>

extern const struct wl_interface virtual_pointer_interface;

static const struct wl_interface *create_types[] = {&wl_seat_interface,
                                                    &virtual_pointer_interface};
static const struct wl_interface *no_types[] = {NULL, NULL, NULL, NULL, NULL};

static const struct wl_message manager_requests[] = {
    {"create_virtual_pointer", "?on", create_types},
    {"destroy", "", no_types},
};
static const struct wl_interface manager_interface = {
    "zwlr_virtual_pointer_manager_v1", 1, 2, manager_requests, 0, NULL};

static const struct wl_message pointer_requests[] = {
    {"motion", "uff", no_types},
    {"motion_absolute", "uuuuu", no_types},
    {"button", "uuu", no_types},
    {"axis", "uuf", no_types},
    {"frame", "", no_types},
    {"axis_source", "u", no_types},
    {"axis_stop", "uu", no_types},
    {"axis_discrete", "uufi", no_types},
    {"destroy", "", no_types},
};
const struct wl_interface virtual_pointer_interface = {
    "zwlr_virtual_pointer_v1", 1, 9, pointer_requests, 0, NULL};

struct Globals {
    struct wl_seat *seat;
    struct wl_proxy *manager;
};

static void Global(void *data, struct wl_registry *registry, uint32_t name,
                   const char *interface, uint32_t version)
{
    (void)version;
    Globals *g = static_cast<Globals *>(data);
    if (strcmp(interface, "wl_seat") == 0 && g->seat == NULL)
        g->seat = static_cast<struct wl_seat *>(
            wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (strcmp(interface, manager_interface.name) == 0)
        g->manager = static_cast<struct wl_proxy *>(
            wl_registry_bind(registry, name, &manager_interface, 1));
}

static void GlobalRemove(void *, struct wl_registry *, uint32_t) {}

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "pointer_device: cannot connect to the Wayland display\n");
        return 1;
    }
    Globals g = {NULL, NULL};
    static const struct wl_registry_listener listener = {Global, GlobalRemove};
    wl_registry_add_listener(wl_display_get_registry(display), &listener, &g);
    wl_display_roundtrip(display);
    if (g.seat == NULL || g.manager == NULL) {
        fprintf(stderr, "pointer_device: the compositor offers no %s\n",
                g.seat == NULL ? "seat" : manager_interface.name);
        return 1;
    }
    struct wl_proxy *pointer = wl_proxy_marshal_constructor(
        g.manager, 0, &virtual_pointer_interface, g.seat, NULL);
    if (pointer == NULL || wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "pointer_device: the compositor refused the pointer\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);

    /* Events are read and dropped (none are for us) until the
     * compositor goes; SIGTERM ends the process before that. */
    struct pollfd fd = {wl_display_get_fd(display), POLLIN, 0};
    for (;;) {
        wl_display_flush(display);
        if (poll(&fd, 1, -1) < 0)
            continue;
        if (wl_display_dispatch(display) < 0)
            return 0;
    }
}
