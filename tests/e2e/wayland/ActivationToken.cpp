// torvik-e2e-activation-token APP_ID: a launcher's part before it starts a program: asks the
// compositor for an activation token for a window of APP_ID and prints it.
#include "platform/services/WaylandAttention.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s APP_ID\n", argv[0]);
        return 2;
    }
    const QByteArray token = torvik::UnbackedActivationToken(argv[1]);
    if (token.isEmpty()) {
        std::fprintf(stderr, "the compositor of WAYLAND_DISPLAY made no token\n");
        return 1;
    }
    std::printf("%s\n", token.constData());
    return 0;
}
