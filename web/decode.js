// SPDX-License-Identifier: MIT
// The module, base64 in the page, decoded by the engine where it can: Emscripten 3.1 (Debian 12
// and 13) decodes it with a loop over atob's text, a few milliseconds before the first frame that
// Uint8Array.fromBase64 does in a fraction of one. This declaration, the later, stands for
// Emscripten's; newer Emscripten embeds the module otherwise and decodes it in this way itself.
function intArrayFromBase64(s) {
    if (Uint8Array.fromBase64)
        return Uint8Array.fromBase64(s);
    var text = atob(s);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i)
        bytes[i] = text.charCodeAt(i);
    return bytes;
}
