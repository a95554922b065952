// SPDX-License-Identifier: MIT
// The page's side of the window operations (page.cpp): the document's controls, set from the
// mixer's calls. Texts come as UTF-16 units in the module's memory.
mergeInto(LibraryManager.library, {
    $text16: function (at, length) {
        return String.fromCharCode.apply(null, HEAPU16.subarray(at >> 1, (at >> 1) + length));
    },
    $control: function (family, index) {
        return document.getElementById(family + '_' + index);
    },

    tessaluEntryText__deps: ['$control'],
    tessaluEntryText: function (index, at, room) {
        var text = control('Text1', index).value.slice(0, room);
        for (var i = 0; i < text.length; ++i)
            HEAPU16[(at >> 1) + i] = text.charCodeAt(i);
        return text.length;
    },

    tessaluSetSwatch__deps: ['$control'],
    tessaluSetSwatch: function (swatch, red, green, blue) {
        var element = control('Picture1', swatch);
        element.replaceChildren();
        element.style.backgroundColor = 'rgb(' + red + ',' + green + ',' + blue + ')';
    },

    tessaluDrawSwatchText__deps: ['$control', '$text16'],
    tessaluDrawSwatchText: function (swatch, x, y, at, length, red, green, blue) {
        var mark = document.createElement('span');
        mark.className = 'mark';
        mark.setAttribute('aria-hidden', 'true');
        // In the window's pixels, which shrink with it on a narrow viewport (--u).
        mark.style.left = 'calc(' + x + ' * var(--u))';
        mark.style.top = 'calc(' + y + ' * var(--u))';
        mark.style.color = 'rgb(' + red + ',' + green + ',' + blue + ')';
        mark.textContent = text16(at, length);
        control('Picture1', swatch).appendChild(mark);
    },

    tessaluNameSwatch__deps: ['$control', '$text16'],
    tessaluNameSwatch: function (swatch, at, length) {
        control('Picture1', swatch).setAttribute('aria-label', text16(at, length));
    },

    tessaluSetLabel__deps: ['$control', '$text16'],
    tessaluSetLabel: function (label, at, length) {
        control('Label2', label).textContent = text16(at, length);
    },

    tessaluSetInvalid__deps: ['$control'],
    tessaluSetInvalid: function (index, invalid) {
        var entry = control('Text1', index);
        if (invalid)
            entry.setAttribute('aria-invalid', 'true');
        else
            entry.removeAttribute('aria-invalid');
    },

    // Said through the live region, when page.cpp's pacing says.
    tessaluSay__deps: ['$text16'],
    tessaluSay: function (at, length) {
        document.getElementById('Announcement').textContent = text16(at, length);
    },
    tessaluSayIn: function (milliseconds) {
        setTimeout(function () { _tessaluSayDue(); }, milliseconds);
    },

    // The strip as a slider: the column of the last pick and what that pick said.
    tessaluSetSlider__deps: ['$text16'],
    tessaluSetSlider: function (value, at, length) {
        var strip = document.getElementById('Picture2');
        strip.setAttribute('aria-valuenow', value);
        strip.setAttribute('aria-valuetext', text16(at, length));
    },

    tessaluPutStrip: function (at, width, height) {
        var canvas = document.getElementById('Strip');
        if (canvas.width !== width || canvas.height !== height) {
            canvas.width = width;
            canvas.height = height;
        }
        var pixels = new ImageData(
                new Uint8ClampedArray(HEAPU8.buffer, at, width * height * 4), width, height);
        canvas.getContext('2d').putImageData(pixels, 0, 0);
    },

    tessaluButtonTextColour: function () {
        var rgb = getComputedStyle(document.getElementById('Label2_3')).color.match(/\d+/g);
        return (+rgb[0]) | (+rgb[1]) << 8 | (+rgb[2]) << 16;
    },
});
