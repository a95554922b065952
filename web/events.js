// SPDX-License-Identifier: MIT
// The page's events, each forwarded to one event procedure (main.cpp): entries, the strip, the
// version button. Runs once the module is ready, before the page is first drawn.
(function () {
    var strip = document.getElementById('Picture2');
    var canvas = document.getElementById('Strip');

    // The browser's language names the decimal separator; a language no locale knows (WebKitGTK
    // under LANG=C.UTF-8 reports "C", which Intl refuses) leaves the point.
    function decimalSeparator() {
        var languages = (navigator.languages || []).concat([navigator.language]);
        for (var i = 0; i < languages.length; ++i) {
            try {
                var parts = new Intl.NumberFormat(languages[i]).formatToParts(1.5);
                for (var j = 0; j < parts.length; ++j)
                    if (parts[j].type === 'decimal' && parts[j].value.length === 1)
                        return parts[j].value.charCodeAt(0);
            } catch (e) {
            }
        }
        return 46;
    }

    // The canvas gets one pixel of its own for each device pixel it covers, so that the picture
    // is drawn by whole device pixels, crisp at any scale. Where the engine gives no device box
    // (WebKit), main.cpp places its edges as the engine places them.
    var scale = 0;
    function measure(deviceBox) {
        scale = window.devicePixelRatio || 1;
        var box = canvas.getBoundingClientRect();
        _tessaluStripDevice(deviceBox ? deviceBox.inlineSize : -1,
                deviceBox ? deviceBox.blockSize : -1, box.left, box.top, box.right, box.bottom,
                scale);
    }
    _tessaluStart(decimalSeparator());
    measure(null);
    var observer = new ResizeObserver(function (entries) {
        var entry = entries[entries.length - 1];
        measure(entry.devicePixelContentBoxSize ? entry.devicePixelContentBoxSize[0] : null);
    });
    try {
        observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (e) {
        observer.observe(canvas); // WebKit 2.50 knows no device box and refuses to observe one
    }
    // Zoom changes the scale without a resize where the observer has no device box (WebKit).
    function watchScale() {
        matchMedia('(resolution: ' + window.devicePixelRatio + 'dppx)').addEventListener(
                'change', function () { measure(null); watchScale(); }, { once: true });
    }
    watchScale();
    window.addEventListener('resize', function () { measure(null); });

    // Entries: every change the user makes is entered, a composition once, when committed.
    var entered = [];
    var composing = false;
    function enter(entry, index) {
        if (entry.value === entered[index])
            return;
        entered[index] = entry.value;
        _tessaluTextChange(index);
    }
    // Pasted and dropped text is cleaned as it is typed: no control characters or line breaks
    // (a spreadsheet's cell ends in one), and cut to the room left in the entry.
    function insertCleaned(entry, text) {
        text = text.replace(/[\u0000-\u001f\u007f-\u009f\u2028\u2029]/g, '');
        var start = entry.selectionStart, end = entry.selectionEnd;
        text = text.slice(0, Math.max(0, 3 - (entry.value.length - (end - start))));
        if (!text && start === end)
            return;
        entry.setRangeText(text, start, end, 'end');
    }
    for (var i = 0; i < 6; ++i) {
        (function (entry, index) {
            entered[index] = entry.value;
            entry.addEventListener('input', function (event) {
                if (!event.isComposing && !composing)
                    enter(entry, index);
            });
            entry.addEventListener('compositionstart', function () { composing = true; });
            entry.addEventListener('compositionend', function () {
                composing = false;
                enter(entry, index);
            });
            entry.addEventListener('beforeinput', function (event) {
                if (event.inputType !== 'insertFromPaste' && event.inputType !== 'insertFromDrop')
                    return;
                var text = event.data != null ? event.data
                        : event.dataTransfer ? event.dataTransfer.getData('text/plain') : '';
                event.preventDefault();
                insertCleaned(entry, text);
                enter(entry, index);
            });
        })(document.getElementById('Text1_' + i), i);
    }

    // The strip: a press of any button, pen or finger picks, and so does a move while one is held,
    // also outside the strip once pressed on it. It takes no focus from an entry and scrolls
    // nothing.
    function shift(event) {
        return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
    }
    function pointer(down, buttons, event) {
        var box = canvas.getBoundingClientRect();
        _tessaluPointer(down, buttons, shift(event), event.clientX, event.clientY, box.left,
                box.top, scale);
    }
    var ButtonOf = [1, 4, 2, 8, 8];
    var held = false;
    strip.addEventListener('pointerdown', function (event) {
        // A composition in progress is committed first, into its entry, as leaving it would.
        var focused = document.activeElement;
        if (composing && focused && focused.id.indexOf('Text1_') === 0) {
            focused.blur();
            focused.focus();
        }
        held = true;
        strip.setPointerCapture(event.pointerId);
        pointer(1, ButtonOf[event.button] || 1, event);
    });
    // Moves are taken from the whole page, so that a drag goes on past the strip's edges even
    // where the capture is lost (Chromium 156 drops it on input sent through its DevTools
    // protocol). A further button pressed during a drag comes as a move; it picks as a press does.
    window.addEventListener('pointermove', function (event) {
        if (held)
            pointer(0, event.buttons & 15, event);
    });
    function release(event) {
        if (!(event.buttons & 15))
            held = false;
    }
    window.addEventListener('pointerup', release);
    window.addEventListener('pointercancel', function () { held = false; });
    // The pointer's default actions: focus, text selection, middle-button scrolling.
    var mouseHeld = false;
    strip.addEventListener('mousedown', function (event) {
        mouseHeld = true;
        event.preventDefault();
    });
    // And the middle button's release, which under X11 pastes the selection into the focused entry
    // (Chromium 156): a release after a press on the strip is the strip's, wherever it comes.
    window.addEventListener('mouseup', function (event) {
        if (!mouseHeld)
            return;
        event.preventDefault();
        mouseHeld = (event.buttons & 7) !== 0;
    }, true);
    strip.addEventListener('contextmenu', function (event) { event.preventDefault(); });

    // Keys on the strip, as on a slider: each picks its column (form::StripKey, in its order) as a
    // press of the left button there does, and scrolls nothing.
    var StripKeys = ['ArrowLeft', 'ArrowRight', 'ArrowDown', 'ArrowUp', 'Home', 'End', 'PageDown',
        'PageUp'];
    strip.addEventListener('keydown', function (event) {
        var key = StripKeys.indexOf(event.key);
        if (key < 0 || event.ctrlKey || event.altKey || event.metaKey)
            return;
        event.preventDefault();
        _tessaluStripKey(key, event.shiftKey ? 1 : 0);
    });

    // Command1_Click: the version box, whose title and message the markup holds.
    var button = document.getElementById('Command1');
    button.addEventListener('click', function () {
        document.getElementById('Information').showModal();
    });
    // The button's text takes the largest size up to the window's at which it fits on its one
    // line: VL PGothic and Noto Sans CJK JP set its kana full width, wider than the button. Again
    // whenever its text grows, as under a user's style that spaces letters out; in the window's
    // pixels (em), which shrink with it on a narrow viewport.
    var size = 16;
    function fit() {
        while (button.scrollWidth > button.clientWidth && size > 8)
            button.style.fontSize = --size / 16 + 'em';
    }
    fit();
    new ResizeObserver(fit).observe(button.firstElementChild);

    // The focus in the first entry with the caret after its text, as on the desktop: what the user
    // types first follows the level ("12" makes "012", which is 12).
    var first = document.getElementById('Text1_0');
    first.focus();
    first.setSelectionRange(first.value.length, first.value.length);
})();
