// Mutter's display and windows as the extension sees them, and loaders that run either form of
// the extension against them instead of the shell.
import Gio from 'gi://Gio';
import GLib from 'gi://GLib';

import Meta from './meta.js';

class Signals {
    constructor() {
        this._handlers = new Map();
        this._nextId = 1;
    }

    connect(name, handler) {
        const id = this._nextId++;
        this._handlers.set(id, {name, handler});
        return id;
    }

    disconnect(id) {
        if (!this._handlers.delete(id))
            throw new Error(`no handler ${id} to disconnect`);
    }

    emit(name, ...args) {
        for (const {name: wanted, handler} of [...this._handlers.values()]) {
            if (wanted === name)
                handler(this, ...args);
        }
    }

    get handlerCount() {
        return this._handlers.size;
    }
}

export class FakeWindow extends Signals {
    // fields: id, wayland, wmClass, instance, gtkId, sandboxedId, pid, skipTaskbar, title
    constructor(fields) {
        super();
        this.fields = {pid: 0, skipTaskbar: false, title: 'a secret title', ...fields};
    }

    get_id() { return this.fields.id; }
    get_client_type() {
        return this.fields.wayland ? Meta.WindowClientType.WAYLAND : Meta.WindowClientType.X11;
    }

    get_wm_class() { return this.fields.wmClass ?? null; }
    get_wm_class_instance() { return this.fields.instance ?? null; }
    get_gtk_application_id() { return this.fields.gtkId ?? null; }
    get_sandboxed_app_id() { return this.fields.sandboxedId ?? null; }
    get_pid() { return this.fields.pid; }
    get_title() { return this.fields.title; }
    is_skip_taskbar() { return this.fields.skipTaskbar; }

    setWmClass(wmClass) {
        this.fields.wmClass = wmClass;
        this.emit('notify::wm-class');
    }
}

export class FakeDisplay extends Signals {
    constructor() {
        super();
        this.windows = [];
        this.focus_window = null;
    }

    list_all_windows() { return [...this.windows]; }

    add(window) {
        this.windows.push(window);
        this.emit('window-created', window);
    }

    remove(window) {
        this.windows = this.windows.filter(w => w !== window);
        if (this.focus_window === window)
            this.focus_window = null;
        window.emit('unmanaged');
    }

    focus(window) {
        this.focus_window = window;
        this.emit('notify::focus-window');
    }
}

const standIns = GLib.path_get_dirname(GLib.filename_from_uri(import.meta.url)[0]);

// Copies a form's files into a new temporary folder, with the shell's own imports pointing at
// the stand-ins.
function copyForm(form) {
    const source = GLib.build_filenamev([GLib.getenv('TORVIK_GNOME_EXTENSION_DIR'), form,
        GLib.getenv('TORVIK_GNOME_EXTENSION_UUID')]);
    const target = GLib.dir_make_tmp('torvik-extension-XXXXXX');
    const decoder = new TextDecoder();
    for (const name of ['extension.js', 'focusReporter.js', 'metadata.json']) {
        const [, bytes] = GLib.file_get_contents(GLib.build_filenamev([source, name]));
        const text = decoder.decode(bytes)
            .replace("'gi://Meta'", `'file://${standIns}/meta.js'`)
            .replace("'resource:///org/gnome/shell/extensions/extension.js'",
                `'file://${standIns}/extension.js'`);
        GLib.file_set_contents(GLib.build_filenamev([target, name]), text);
    }
    return target;
}

function readText(folder, name) {
    const [, bytes] = GLib.file_get_contents(GLib.build_filenamev([folder, name]));
    return new TextDecoder().decode(bytes);
}

export function metadataOf(form) {
    return JSON.parse(readText(copyForm(form), 'metadata.json'));
}

// The 45+ form: its default export, made as the shell makes it, with global.display = display.
export async function loadModulesForm(display) {
    globalThis.global = {display};
    const folder = copyForm('modules');
    const module = await import(`file://${folder}/extension.js`);
    return new module.default(JSON.parse(readText(folder, 'metadata.json')));
}

// The 42-44 form: its init() result, evaluated as the shell's importer would, with `imports`
// giving GNOME's libraries and the extension's own focusReporter.js.
export function loadScriptsForm(display) {
    const folder = copyForm('scripts');
    const script = (name, ...exported) =>
        new Function('imports', 'global',
            `${readText(folder, name)}\nreturn {${exported.join(', ')}};`);
    const focusReporter = script('focusReporter.js', 'FocusReporter')({}, {display});
    const imports = {
        gi: {Gio, GLib, Meta},
        misc: {extensionUtils: {getCurrentExtension: () => ({imports: {focusReporter}})}},
    };
    return script('extension.js', 'init')(imports, {display}).init();
}
