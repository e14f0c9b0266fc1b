// Runs and does nothing: the tests look for it among the shell's enabled extensions.
class Probe {
    enable() {}
    disable() {}
}

function init() {
    return new Probe();
}
