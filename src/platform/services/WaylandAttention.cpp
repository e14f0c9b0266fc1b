/*
 * Fetches an activation token over a short-lived Wayland connection of its own. The first round
 * trip lets OnGlobal find and bind the activation interface, later ones wait for OnDone to store
 * the token. Both callbacks fill the one Request on the caller's stack, which outlives the
 * connection.
 */
#include "platform/services/WaylandAttention.h"

#include "xdg-activation-v1-client-protocol.h"

#include <cstring>
#include <wayland-client.h>

namespace torvik {

namespace {

// The compositor sends the token once the request is committed; a few round trips give it the
// time, and a compositor that sends none gets no more.
constexpr int kRoundTrips = 3;

struct Request {
    xdg_activation_v1* activation = nullptr;
    QByteArray token;
    bool done = false;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    // The null check binds the first matching global only, so there is a single proxy to destroy.
    auto* request = static_cast<Request*>(data);
    if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0 &&
        request->activation == nullptr) {
        request->activation = static_cast<xdg_activation_v1*>(
            wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
    }
}

// Does nothing, but libwayland aborts on an event whose listener entry is null.
void OnGlobalRemoved(void*, wl_registry*, std::uint32_t) {}

constexpr wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemoved};

void OnDone(void* data, xdg_activation_token_v1*, const char* token) {
    auto* request = static_cast<Request*>(data);
    // Copies the text, which libwayland frees after the callback.
    request->token = token;
    request->done = true;
}

constexpr xdg_activation_token_v1_listener kTokenListener{OnDone};

} // namespace

QByteArray UnbackedActivationToken(const QByteArray& appId) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return {};
    }
    Request request;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, &request);
    wl_display_roundtrip(display);
    if (request.activation != nullptr) {
        xdg_activation_token_v1* token = xdg_activation_v1_get_activation_token(request.activation);
        xdg_activation_token_v1_add_listener(token, &kTokenListener, &request);
        xdg_activation_token_v1_set_app_id(token, appId.constData());
        // The app id has to be set before the commit, which ends the setup. No input serial is
        // given, which leaves the token unbacked.
        xdg_activation_token_v1_commit(token);
        for (int trip = 0; trip < kRoundTrips && !request.done; ++trip) {
            if (wl_display_roundtrip(display) < 0) {
                break;
            }
        }
        xdg_activation_token_v1_destroy(token);
        xdg_activation_v1_destroy(request.activation);
    }
    // Proxies go before the connection they belong to.
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return request.token;
}

} // namespace torvik
