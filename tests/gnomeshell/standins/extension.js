// The shell's Extension base class, as far as an extension's entry point uses it.
export class Extension {
    constructor(metadata) {
        this.metadata = metadata;
    }
}
