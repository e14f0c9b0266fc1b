// The tests' view into the shell: unsafe mode lets them call Eval and take screenshots without
// being on the shell's list of allowed programs, and the overview the shell starts in is left,
// so windows are shown and clicked as on a desktop in use.
const Main = imports.ui.main;

class Harness {
    enable() {
        global.context.unsafe_mode = true;
        if (Main.layoutManager._startingUp) {
            this._startup = Main.layoutManager.connect('startup-complete', () => {
                Main.layoutManager.disconnect(this._startup);
                this._startup = 0;
                Main.overview.hide();
            });
        } else {
            Main.overview.hide();
        }
    }

    disable() {
        if (this._startup) {
            Main.layoutManager.disconnect(this._startup);
            this._startup = 0;
        }
        global.context.unsafe_mode = false;
    }
}

function init() {
    return new Harness();
}
