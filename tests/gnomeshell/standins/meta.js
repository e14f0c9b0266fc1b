// The part of mutter's Meta the extension reads.
export default {
    WindowClientType: {WAYLAND: 0, X11: 1},
};
