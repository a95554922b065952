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
        mark.style.left = x + 'px';
        mark.style.top = y + 'px';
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

    // Said through the live region at most every 200 ms, the last always: screen readers drop an
    // announcement that comes within a tenth of a second of the one before.
    $announcer: { pending: '', last: -Infinity, timer: 0 },
    tessaluSay__deps: ['$announcer', '$text16'],
    tessaluSay: function (at, length) {
        var gap = 200;
        announcer.pending = text16(at, length);
        if (announcer.timer)
            return;
        var say = function () {
            announcer.timer = 0;
            announcer.last = performance.now();
            document.getElementById('Announcement').textContent = announcer.pending;
        };
        var since = performance.now() - announcer.last;
        if (since >= gap)
            say();
        else
            announcer.timer = setTimeout(say, gap - since);
    },

    tessaluShowInformation__deps: ['$text16'],
    tessaluShowInformation: function (title, titleLength, message, messageLength) {
        document.getElementById('InformationTitle').textContent = text16(title, titleLength);
        document.getElementById('InformationMessage').textContent = text16(message, messageLength);
        document.getElementById('Information').showModal();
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
