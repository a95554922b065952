// SPDX-License-Identifier: MIT
// Input and display settings for the end-to-end test under KWin: moves and presses KWin's fake
// pointer, types on its fake keyboard and changes the scale of its one output, as told on standard
// input, one command a line, and answers each with "ok" once KWin has taken it (a scale once KWin
// has applied it). It says "ready" first, once the fake input device and the output exist.
//   move X Y          to (X, Y) of the compositor's space, in logical pixels; fractions are kept
//   click             the left button pressed and released
//   key KEY[+KEY...]  the keys pressed in turn and released the other way round: ctrl, a, 0-9,
//                     enter (ctrl+a selects all)
//   scale S           the output's scale, as display settings set it
// Usage: kwin_control
#include "fake-input-client-protocol.h"
#include "kde-output-device-v2-client-protocol.h"
#include "kde-output-management-v2-client-protocol.h"

#include <linux/input-event-codes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wayland-client.h>

static struct org_kde_kwin_fake_input *fakeInput;
static struct kde_output_management_v2 *management;
static struct kde_output_device_v2 *device;

#ifdef KDE_OUTPUT_DEVICE_REGISTRY_V2_OUTPUT_SINCE_VERSION
// Newer KWin (6.7 in Debian unstable) announces its output devices through a registry of them
// (from version 21 of the protocol), not as globals of their own.
static void handleOutput(void *data, struct kde_output_device_registry_v2 *devices,
        struct kde_output_device_v2 *output)
{
    (void)data;
    (void)devices;
    if (device == NULL)
        device = output;
}

static void handleFinished(void *data, struct kde_output_device_registry_v2 *devices)
{
    (void)data;
    (void)devices;
}

static const struct kde_output_device_registry_v2_listener devicesListener = {
    .finished = handleFinished,
    .output = handleOutput,
};
#endif

static void handleGlobal(void *data, struct wl_registry *registry, uint32_t name,
        const char *interface, uint32_t version)
{
    (void)data;
    // Keys came with version 4 of the fake input (KWin 5.23).
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        fakeInput = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
    else if (strcmp(interface, kde_output_management_v2_interface.name) == 0)
        management = wl_registry_bind(registry, name, &kde_output_management_v2_interface, 1);
    else if (strcmp(interface, kde_output_device_v2_interface.name) == 0 && device == NULL)
        device = wl_registry_bind(registry, name, &kde_output_device_v2_interface, 1);
#ifdef KDE_OUTPUT_DEVICE_REGISTRY_V2_OUTPUT_SINCE_VERSION
    else if (strcmp(interface, kde_output_device_registry_v2_interface.name) == 0
            && version >= KDE_OUTPUT_DEVICE_REGISTRY_V2_OUTPUT_SINCE_VERSION)
        kde_output_device_registry_v2_add_listener(
                wl_registry_bind(registry, name, &kde_output_device_registry_v2_interface,
                        KDE_OUTPUT_DEVICE_REGISTRY_V2_OUTPUT_SINCE_VERSION),
                &devicesListener, NULL);
#endif
}

static void handleGlobalRemove(void *data, struct wl_registry *registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener registryListener = { handleGlobal, handleGlobalRemove };

// The outcome of the last configuration: 0 while KWin has not answered, 1 applied, -1 failed.
static void handleApplied(void *data, struct kde_output_configuration_v2 *configuration)
{
    (void)configuration;
    *(int *)data = 1;
}

static void handleFailed(void *data, struct kde_output_configuration_v2 *configuration)
{
    (void)configuration;
    *(int *)data = -1;
}

// Named, since later versions of the protocol add events (KWin 6's failure_reason), which a
// configuration made from version 1 of the manager is never sent.
static const struct kde_output_configuration_v2_listener configurationListener = {
    .applied = handleApplied,
    .failed = handleFailed,
};

static int setScale(struct wl_display *display, double scale)
{
    int outcome = 0;
    struct kde_output_configuration_v2 *configuration =
            kde_output_management_v2_create_configuration(management);
    kde_output_configuration_v2_add_listener(configuration, &configurationListener, &outcome);
    kde_output_configuration_v2_scale(configuration, device, wl_fixed_from_double(scale));
    kde_output_configuration_v2_apply(configuration);
    while (outcome == 0)
        if (wl_display_dispatch(display) < 0)
            return 0;
    kde_output_configuration_v2_destroy(configuration);
    return outcome > 0;
}

static int keyCode(const char *name)
{
    if (strcmp(name, "ctrl") == 0)
        return KEY_LEFTCTRL;
    if (strcmp(name, "a") == 0)
        return KEY_A;
    if (strcmp(name, "enter") == 0)
        return KEY_ENTER;
    if (strcmp(name, "0") == 0)
        return KEY_0;
    if (name[0] >= '1' && name[0] <= '9' && name[1] == '\0')
        return KEY_1 + (name[0] - '1');
    return -1;
}

// A chord such as "ctrl+a": every key known, or none pressed.
static int typeKeys(char *chord)
{
    int codes[8];
    int count = 0;
    for (char *name = strtok(chord, "+"); name != NULL; name = strtok(NULL, "+")) {
        if (count == 8 || (codes[count] = keyCode(name)) < 0)
            return 0;
        ++count;
    }
    if (count == 0)
        return 0;
    for (int i = 0; i < count; ++i)
        org_kde_kwin_fake_input_keyboard_key(fakeInput, (uint32_t)codes[i], 1);
    for (int i = count - 1; i >= 0; --i)
        org_kde_kwin_fake_input_keyboard_key(fakeInput, (uint32_t)codes[i], 0);
    return 1;
}

int main(void)
{
    struct wl_display *display = wl_display_connect(NULL);
    if (display == NULL) {
        fprintf(stderr, "kwin_control: cannot connect to the compositor\n");
        return 1;
    }
    struct wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, NULL);
    // The globals, then what a registry of output devices announces.
    wl_display_roundtrip(display);
    wl_display_roundtrip(display);
    if (fakeInput == NULL || management == NULL || device == NULL) {
        fprintf(stderr, "kwin_control: the compositor offers no%s%s%s\n",
                fakeInput ? "" : " fake input (version 4)", management ? "" : " output management",
                device ? "" : " output device");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(fakeInput, "Tessalu tests", "end-to-end test input");
    wl_display_roundtrip(display);
    printf("ready\n");
    fflush(stdout);

    char line[256];
    while (fgets(line, sizeof line, stdin) != NULL) {
        char command[32] = "";
        char argument[64] = "";
        double x = 0;
        double y = 0;
        int ok = 1;
        sscanf(line, "%31s %63s", command, argument);
        if (strcmp(command, "move") == 0 && sscanf(line, "move %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(
                    fakeInput, wl_fixed_from_double(x), wl_fixed_from_double(y));
        } else if (strcmp(command, "click") == 0) {
            org_kde_kwin_fake_input_button(fakeInput, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
            wl_display_roundtrip(display);
            org_kde_kwin_fake_input_button(fakeInput, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (strcmp(command, "key") == 0) {
            ok = typeKeys(argument);
        } else if (strcmp(command, "scale") == 0 && atof(argument) > 0) {
            ok = setScale(display, atof(argument));
        } else {
            ok = 0;
        }
        if (wl_display_roundtrip(display) < 0) {
            fprintf(stderr, "kwin_control: the compositor went away\n");
            return 1;
        }
        printf("%s\n", ok ? "ok" : "error");
        fflush(stdout);
    }

    kde_output_device_v2_destroy(device);
    kde_output_management_v2_destroy(management);
    // Bound at version 4, which has no destroy request (it came with 5): the proxy alone goes.
    wl_proxy_destroy((struct wl_proxy *)fakeInput);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
