// SPDX-License-Identifier: MIT
// A pointer for the end-to-end test: moves, presses and releases a virtual pointer of a wlroots
// compositor as told on standard input, one command a line, and answers each with "ok" once the
// compositor has taken it. It says "ready" first, once the pointer exists: a client that starts
// after that finds the seat with its pointer and misses none of the events.
//   move X Y          to (X, Y) of the output layout, in logical pixels; fractions are kept
//   press [BUTTON]    BUTTON is left (the default), right or middle
//   release [BUTTON]
//   click [BUTTON]
// Usage: virtual_pointer LAYOUT_WIDTH LAYOUT_HEIGHT
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <wayland-client.h>

// Absolute positions travel as whole numbers over an extent: this many steps to a pixel keeps
// positions such as 100.5 exact (the compositor passes them on in 1/256 pixel).
enum { StepsPerPixel = 256 };

static struct zwlr_virtual_pointer_manager_v1 *manager;

static void handleGlobal(void *data, struct wl_registry *registry, uint32_t name,
        const char *interface, uint32_t version)
{
    (void)data;
    (void)version;
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        manager = wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void handleGlobalRemove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = { handleGlobal, handleGlobalRemove };

static uint32_t now(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (uint32_t)(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

static int buttonCode(const char *name)
{
    if (name == NULL || strcmp(name, "left") == 0)
        return BTN_LEFT;
    if (strcmp(name, "right") == 0)
        return BTN_RIGHT;
    if (strcmp(name, "middle") == 0)
        return BTN_MIDDLE;
    return -1;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s LAYOUT_WIDTH LAYOUT_HEIGHT\n", argv[0]);
        return 2;
    }
    const double width = atof(argv[1]);
    const double height = atof(argv[2]);
    if (width <= 0 || height <= 0) {
        fprintf(stderr, "virtual_pointer: the layout size must be positive\n");
        return 2;
    }

    struct wl_display *display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "virtual_pointer: cannot connect to the compositor\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    wl_display_roundtrip(display);
    if (manager == NULL) {
        fprintf(stderr, "virtual_pointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *pointer =
            zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, NULL);
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);
    const uint32_t extentX = (uint32_t)(width * StepsPerPixel);
    const uint32_t extentY = (uint32_t)(height * StepsPerPixel);

    char line[256];
    while (fgets(line, sizeof line, stdin) != NULL) {
        char command[32] = "";
        char argument[32] = "";
        double x = 0;
        double y = 0;
        int ok = 1;
        if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
            if (x < 0 || y < 0 || x > width || y > height) {
                ok = 0;
            } else {
                zwlr_virtual_pointer_v1_motion_absolute(pointer, now(),
                        (uint32_t)(x * StepsPerPixel + 0.5), (uint32_t)(y * StepsPerPixel + 0.5),
                        extentX, extentY);
            }
        } else if (sscanf(line, "%31s %31s", command, argument) >= 1) {
            const int button = buttonCode(argument[0] ? argument : NULL);
            const int press = strcmp(command, "press") == 0 || strcmp(command, "click") == 0;
            const int release = strcmp(command, "release") == 0 || strcmp(command, "click") == 0;
            if (button < 0 || !(press || release))
                ok = 0;
            if (ok && press)
                zwlr_virtual_pointer_v1_button(
                        pointer, now(), (uint32_t)button, WL_POINTER_BUTTON_STATE_PRESSED);
            if (ok && press && release) {
                zwlr_virtual_pointer_v1_frame(pointer);
                wl_display_roundtrip(display);
            }
            if (ok && release)
                zwlr_virtual_pointer_v1_button(
                        pointer, now(), (uint32_t)button, WL_POINTER_BUTTON_STATE_RELEASED);
        } else {
            ok = 0;
        }
        if (ok) {
            zwlr_virtual_pointer_v1_frame(pointer);
            if (wl_display_roundtrip(display) < 0) {
                fprintf(stderr, "virtual_pointer: the compositor went away\n");
                return 1;
            }
        }
        printf("%s\n", ok ? "ok" : "error");
        fflush(stdout);
    }

    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
