// activation_token: asks the Wayland compositor of WAYLAND_DISPLAY for an activation token, as
// a launcher does for the program it starts, and prints it. Without a seat or a surface behind
// it, a compositor may hand out a token that it will not honour; what it does with it is the
// test's to see. Exit status 1 when the compositor offers no xdg_activation_v1.

#include <cstdio>
#include <cstring>
#include <string>

#include <wayland-client.h>

#include "xdg-activation-v1-client-protocol.h"

namespace {

xdg_activation_v1* activation = nullptr;

void Global(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        activation = static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

void GlobalRemove(void*, wl_registry*, uint32_t) {}

void Done(void* data, xdg_activation_token_v1*, const char* token) { *static_cast<std::string*>(data) = token; }

} // namespace

int main()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::perror("connecting to the Wayland display");
        return 2;
    }
    wl_registry* registry = wl_display_get_registry(display);
    const wl_registry_listener registryListener{Global, GlobalRemove};
    wl_registry_add_listener(registry, &registryListener, nullptr);
    if (wl_display_roundtrip(display) < 0)
        return 2;
    if (activation == nullptr) {
        std::fprintf(stderr, "the compositor offers no xdg_activation_v1\n");
        return 1;
    }
    std::string token;
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation);
    const xdg_activation_token_v1_listener tokenListener{Done};
    xdg_activation_token_v1_add_listener(request, &tokenListener, &token);
    xdg_activation_token_v1_commit(request);
    // The compositor answers with done once; a handful of round trips bound the wait.
    for (int i = 0; i < 10 && token.empty(); ++i)
        if (wl_display_roundtrip(display) < 0)
            return 2;
    if (token.empty()) {
        std::fprintf(stderr, "the compositor gave no token\n");
        return 2;
    }
    std::printf("%s\n", token.c_str());
    xdg_activation_token_v1_destroy(request);
    xdg_activation_v1_destroy(activation);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
