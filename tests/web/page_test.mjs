// SPDX-License-Identifier: MIT
// The page in a real browser: one table of rows, each an act and what the user then sees, run in
// Chromium, Firefox and WebKitGTK alike, and the rows about the strip again at each device pixel
// ratio. Colours are read back from screenshots, the readouts from the page.
// Usage: node page_test.mjs chromium|firefox|webkit PAGE CONTROLS_TSV PICKS_TSV BEHAVIOURS_TSV
//        [NODE_MODULES]
import { readFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import * as engines from './drivers.mjs';
import { behaviourRows, readBehaviours } from './behaviours.mjs';
import { requireFiles, waitUntil, mkdtempSync, rmSync, tmpdir } from './drivers.mjs';
import { join } from 'node:path';

const [engineName, pagePath, controlsPath, picksPath, behavioursPath, modules] = process.argv.slice(2);
const url = pathToFileURL(pagePath).href;
// The window's title: the program's name and version, as CMake gives it.
const title = `Tessalu v${process.env.TESSALU_VERSION}`;
// The table of behaviours both front ends run.
const behaviours = readBehaviours(behavioursPath, process.env.TESSALU_VERSION);

// What the engine needs; without it the run is skipped (77), and under CI=true it fails.
const needs = {
    chromium: ['/usr/lib/chromium/chromium', '/usr/bin/chromedriver', '/usr/bin/Xvfb', '/usr/bin/xdotool'],
    firefox: ['/usr/bin/firefox-esr', join(modules || '', 'puppeteer-core', 'package.json')],
    webkit: ['/usr/bin/WebKitWebDriver', engines.miniBrowser, '/usr/bin/Xvfb', '/usr/bin/xdotool'],
}[engineName];
requireFiles([pagePath, ...needs]);

// The one description of the window: control, role, name, description, value, x, y, width, height.
const controls = readFileSync(controlsPath, 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#')).slice(1)
    .map((line) => {
        const [control, role, name, description, value, x, y, width, height] = line.split('\t');
        return { control, role, name, description, value, box: [x, y, width, height].map(Number) };
    });

// The worked picks on the ends the page starts with, black to white (the table the mixer's,
// window, end-to-end and AT-SPI tests read too): the column, the blend, and Label2(4)'s text.
const picks = readFileSync(picksPath, 'utf8').split('\n')
    .filter((line) => line && !line.startsWith('#')).slice(1)
    .map((line) => line.split('\t'))
    .filter(([end0, end1]) => end0 === '0 0 0' && end1 === '255 255 255')
    .map(([, , column, blend, shares]) => ({ column: Number(column), blend: blend.split(' ').map(Number), shares }));
if (!picks.length)
    throw new Error(`no pick of black to white in ${picksPath}`);

// Scales each engine can be given: WebKitGTK takes only whole ones (GDK_SCALE).
const scales = { chromium: [1, 1.25, 1.5, 2], firefox: [1, 1.25, 1.5, 2], webkit: [1, 2] }[engineName];

// --- What the user sees ----------------------------------------------------------------------

const level = (x) => Math.trunc(255 * x / 200); // column x of the black-to-white strip
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
function expect(what, seen, wanted) {
    if (!same(seen, wanted))
        throw new Error(`${what}: saw ${JSON.stringify(seen)}, wanted ${JSON.stringify(wanted)}`);
}
async function textOf(b, id) {
    return b.run((id) => document.getElementById(id).textContent, id);
}
async function readouts(b) {
    return b.run(() => [0, 1, 2, 4].map((j) => document.getElementById(`Label2_${j}`).textContent));
}
async function boxOf(b, id) {
    return b.run((id) => {
        const r = document.getElementById(id).getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
    }, id);
}
// The colour in the middle of a control's box, from a screenshot.
async function colourOf(b, id, shot) {
    const [x, y, w, h] = await boxOf(b, id);
    shot = shot || await b.screenshot();
    return shot.at(Math.floor((x + w / 2) * b.scale), Math.floor((y + h / 2) * b.scale));
}
// WebKitGTK's screenshot can show a frame from before the last change: a colour is waited for.
async function expectColour(b, what, id, wanted) {
    let seen;
    try {
        await waitUntil(what, async () => same(seen = await colourOf(b, id), wanted), 5);
    } catch {
        throw new Error(`${what}: saw ${JSON.stringify(seen)}, wanted ${JSON.stringify(wanted)}`);
    }
}
// A screenshot once two in a row agree.
async function settledShot(b) {
    let shot = await b.screenshot();
    for (let tries = 0; tries < 20; ++tries) {
        const next = await b.screenshot();
        if (next.width === shot.width && next.height === shot.height
                && [...Array(shot.height).keys()].every((y) => same(next.at(Math.floor(shot.width / 3), y), shot.at(Math.floor(shot.width / 3), y))
                    && same(next.at(Math.floor(shot.width / 6), y), shot.at(Math.floor(shot.width / 6), y))))
            return next;
        shot = next;
    }
    return shot;
}
async function typeInto(b, index, text) {
    await b.run((i) => { const e = document.getElementById(`Text1_${i}`); e.focus(); e.select(); }, index);
    await b.keys(text);
}
const grey = (v) => [v, v, v];
// Device pixels to a column of the strip: the device pixel ratio, times the window's fit where it
// is shrunk to a narrow viewport (b.unit, set by the row that narrows it).
const unitOf = (b) => b.unit ?? b.scale;

// Presses on the strip at CSS pixel (x, y) of the viewport with a button (0 left, 1 middle, 2 right).
async function press(b, x, y, button = 0) {
    await b.pointer('mouse', [{ type: 'pointerMove', x, y }, { type: 'pointerDown', button },
        { type: 'pointerUp', button }]);
}
// The strip's first device pixel (column 0, black at start) and a device row through its middle.
async function stripOnScreen(b, shot) {
    const [left, top, width, height] = await boxOf(b, 'Strip');
    const y = Math.floor((top + height / 2) * b.scale);
    for (let device = Math.floor(left * b.scale) - 2; device < (left + 2) * b.scale; ++device)
        if (same(shot.at(device, y), grey(0)))
            return { first: device, y };
    throw new Error('no black column 0 at the strip\'s left edge');
}
async function stripPoint(b, column) {
    const [x, y] = await boxOf(b, 'Strip');
    return { x: x + column + 0.5, y: y + 14.5 };
}

// --- The table ---------------------------------------------------------------------------------

const rows = [
    ['start: every control where the window has it', async (b) => {
        for (const c of controls) {
            const box = (await boxOf(b, c.control)).map((v) => Math.round(v * 64) / 64);
            expect(`${c.control} box`, box, c.box);
        }
    }],
    ['start: the design texts, the ends black and white, focus in Text1_0', async (b) => {
        expect('entries', await b.run(() => [0, 1, 2, 3, 4, 5].map((i) => document.getElementById(`Text1_${i}`).value)),
            ['0', '0', '0', '255', '255', '255']);
        expect('readouts', await readouts(b), ['赤', '緑', '青', '']);
        expect('headings', await b.run(() => ['Label1_0', 'Label1_1', 'Label1_2', 'Label2_3', 'Command1']
            .map((id) => document.getElementById(id).textContent)), ['赤', '緑', '青', '2色の比率', 'バージョン情報']);
        // A screenshot taken as soon as the page has loaded can come before its first frame.
        await expectColour(b, 'end 0', 'Picture1_0', grey(0));
        expect('end 1', await colourOf(b, 'Picture1_1'), grey(255));
        expect('focus', await b.run(() => document.activeElement.id), 'Text1_0');
    }],
    ['start: the strip runs from black to white, column by column, crisp', async (b) => {
        const shot = await settledShot(b);
        const { first, y } = await stripOnScreen(b, shot);
        // Each column is whole device pixels of one colour: one or two at fractional scales.
        let device = first;
        for (let column = 0; column <= 200; ++column) {
            let run = 0;
            while (same(shot.at(device, y), grey(level(column))))
                ++device, ++run;
            // The last column may run on into the border's light edge where that is white.
            if (run < Math.floor(unitOf(b)) || (run > Math.ceil(unitOf(b)) && column < 200))
                throw new Error(`column ${column}: ${run} device pixels of ${level(column)} at device pixel ${device - first}, saw ${shot.at(device, y)}`);
            // Columns of the same level (never more than two side by side) share their run.
            if (column < 200 && level(column + 1) === level(column))
                ++column;
        }
    }],
    ['every control named and described as on the desktop', async (b) => {
        for (const c of controls) {
            const [label, description] = await b.run((id) => {
                const e = document.getElementById(id);
                const by = e.getAttribute('aria-describedby');
                return [e.getAttribute('aria-label') ?? e.textContent, by && document.getElementById(by).textContent];
            }, c.control);
            if (!c.control.startsWith('Picture1'))
                expect(`${c.control} name`, label, c.name);
            expect(`${c.control} description`, description, c.description);
            if (b.computedLabel && c.role !== 'label')
                expect(`${c.control} name as computed`, await b.computedLabel(`#${c.control}`), label);
        }
    }],
    ['pick: each worked column with the left button, column 100 last', async (b) => {
        // The rows after this one keep column 100's readouts.
        for (const pick of [...picks.filter((p) => p.column !== 100), ...picks.filter((p) => p.column === 100)]) {
            const { x, y } = await stripPoint(b, pick.column);
            await press(b, x, y);
            const [red, green, blue] = pick.blend;
            expect(`readouts at column ${pick.column}`, await readouts(b), [`赤 － ${red}`, `緑 － ${green}`, `青 － ${blue}`, pick.shares]);
            await expectColour(b, `blend at column ${pick.column}`, 'Picture1_2', pick.blend);
        }
    }],
    ['type 128 into Text1_1: end 0 turns green', async (b) => {
        await typeInto(b, 1, '128');
        await expectColour(b, 'end 0', 'Picture1_0', [0, 128, 0]);
        expect('readouts kept', (await readouts(b))[3], ' 50 ： 50');
    }],
    ['type full-width １２８ into Text1_2: end 0 gets blue', async (b) => {
        await typeInto(b, 2, '１２８');
        await expectColour(b, 'end 0', 'Picture1_0', [0, 128, 128]);
    }],
    ['type 300 and -5: stored as 255 and 0', async (b) => {
        await typeInto(b, 0, '300');
        await typeInto(b, 1, '-5');
        await expectColour(b, 'end 0', 'Picture1_0', [255, 0, 128]);
    }],
    ['the decimal separator is the browser language\'s, the point where it names no locale', async (b) => {
        // Each engine is started in a language of its own: Chromium in German (a comma), Firefox
        // in Japanese (a point), WebKitGTK under LANG=C.UTF-8, which it reports as "C", a name
        // no locale has (the point).
        const separator = { chromium: ',', firefox: '.', webkit: '.' }[b.name];
        const other = separator === '.' ? ',' : '.';
        await typeInto(b, 2, `2${separator}5`);
        await expectColour(b, `2${separator}5 entered as 2`, 'Picture1_0', [255, 0, 2]);
        // Typed key by key, "2" enters and the next two fail: the mark is drawn and named once.
        await typeInto(b, 2, `2${other}5`);
        expect(`2${other}5`, await textOf(b, 'Picture1_0'), 'エラー');
        expect('its name', await b.run(() => document.getElementById('Picture1_0').getAttribute('aria-label')),
            '端 0 の色 エラー。赤 255、緑 0、青 2');
        await typeInto(b, 2, '128');
        await expectColour(b, 'end 0 as before', 'Picture1_0', [255, 0, 128]);
    }],
    ['a fourth character cannot be typed', async (b) => {
        await typeInto(b, 3, '1234');
        expect('entry', await b.run(() => document.getElementById('Text1_3').value), '123');
    }],
    ['paste of a copied cell with its line break: the number alone is entered', async (b) => {
        // Copied from a text area the test puts on the page, as from a spreadsheet's cell.
        await b.run(() => {
            const cell = document.createElement('textarea');
            cell.id = 'Cell';
            cell.value = '１２８\r\n';
            document.body.appendChild(cell);
            cell.focus();
            cell.select();
        });
        await b.chord('c');
        await b.run(() => { document.getElementById('Cell').remove(); const e = document.getElementById('Text1_1'); e.focus(); e.select(); });
        await b.chord('v');
        await waitUntil('the paste', async () => (await b.run(() => document.getElementById('Text1_1').value)) === '１２８');
        await expectColour(b, 'end 0', 'Picture1_0', [255, 128, 128]);
        await typeInto(b, 1, '-5');
        await expectColour(b, 'end 0 as before', 'Picture1_0', [255, 0, 128]);
    }],
    ['bad text: "エラー" on the swatch, its colour kept, its name says so', async (b) => {
        await typeInto(b, 0, 'a');
        expect('mark', await textOf(b, 'Picture1_0'), 'エラー');
        expect('name', await b.run(() => document.getElementById('Picture1_0').getAttribute('aria-label')),
            '端 0 の色 エラー。赤 255、緑 0、青 128');
        await waitUntil('the announcement', async () => (await textOf(b, 'Announcement')) === '端 0 の色 エラー');
        await typeInto(b, 0, '0');
        expect('mark gone', await textOf(b, 'Picture1_0'), '');
        await typeInto(b, 1, '0');
        await typeInto(b, 2, '0');
        await typeInto(b, 3, '255');
        await expectColour(b, 'end 0 black again', 'Picture1_0', grey(0));
    }],
    ['a finger dragging on the strip picks and scrolls nothing', async (b) => {
        // The page made taller than the window, as on a phone held sideways, so that it can scroll.
        await b.run(() => {
            const tall = document.createElement('div');
            tall.id = 'Tall';
            tall.style.height = '3000px';
            document.body.appendChild(tall);
        });
        const from = await stripPoint(b, 100), to = await stripPoint(b, 150);
        await b.pointer('touch', [{ type: 'pointerMove', ...from }, { type: 'pointerDown', button: 0 },
            { type: 'pointerMove', x: from.x + 10, y: from.y - 60 }, { type: 'pointerMove', x: from.x + 20, y: from.y - 90 },
            { type: 'pointerMove', ...to }, { type: 'pointerUp', button: 0 }]);
        expect('readouts', await readouts(b), ['赤 － 191', '緑 － 191', '青 － 191', ' 25 ： 75']);
        // Only Chromium pans the page under a finger sent by its driver: Firefox 153 over BiDi
        // makes the touch inside the page, past the part of the browser that pans, and
        // WebKitWebDriver 2.50 sends it as a mouse (pointerType "mouse"). There a page that
        // scrolls passes this check too.
        expect('scrolled', await b.run(() => [window.scrollX, window.scrollY]), [0, 0]);
        await b.run(() => document.getElementById('Tall').remove());
    }],
    ['the version box: opened by the button (click, Enter), closed by Esc, Enter and OK', async (b) => {
        // Firefox 153 over WebDriver BiDi (puppeteer-core 24.43) delivers Enter and Space to a
        // focused button as key events that do not activate it (a driver fault): there the box is
        // opened by a click, and Enter does not close it.
        const keysActivate = b.name !== 'firefox';
        const closes = keysActivate ? ['\uE00C', '\uE007', 'OK'] : ['\uE00C', 'OK'];
        for (const [i, close] of closes.entries()) {
            if (keysActivate && i % 2 === 0) {
                await b.run(() => document.getElementById('Command1').focus());
                await b.keys('\uE007');
            } else {
                const [x, y, w, h] = await boxOf(b, 'Command1');
                await press(b, x + w / 2, y + h / 2);
            }
            await waitUntil('the box', () => b.run(() => document.getElementById('Information').open));
            expect('title', await textOf(b, 'InformationTitle'), 'バージョン情報');
            expect('message', await textOf(b, 'InformationMessage'), `${title}\n        by ＱＵＶＡ`);
            expect('focus', await b.run(() => document.activeElement.id), 'InformationOk');
            if (close === 'OK') {
                const [x, y, w, h] = await boxOf(b, 'InformationOk');
                await press(b, x + w / 2, y + h / 2);
            } else {
                await b.keys(close);
            }
            await waitUntil('the box to close', async () => !await b.run(() => document.getElementById('Information').open));
        }
    }],
];

// Rows whose act only the DevTools protocol offers (Chromium): an input method's composition,
// the accessibility tree as the engine exports it, and the colour schemes.
const devToolsRows = [
    ['a composition is entered once, when committed, into its entry; a press on the strip commits it', async (b) => {
        await b.run(() => {
            window.marksDrawn = 0;
            new MutationObserver((changes) => { window.marksDrawn += changes.reduce((n, c) => n + c.addedNodes.length, 0); })
                .observe(document.getElementById('Picture1_0'), { childList: true });
        });
        await b.run(() => { const e = document.getElementById('Text1_1'); e.focus(); e.select(); });
        // "ａ" alone would be a bad entry: while it is composed, nothing is entered.
        await b.cdp('Input.imeSetComposition', { text: 'ａ', selectionStart: 1, selectionEnd: 1 });
        await b.cdp('Input.imeSetComposition', { text: '６４', selectionStart: 2, selectionEnd: 2 });
        await expectColour(b, 'end 0 while composing', 'Picture1_0', grey(0));
        const { x, y } = await stripPoint(b, 0);
        await press(b, x, y);
        expect('entry', await b.run(() => document.getElementById('Text1_1').value), '６４');
        expect('focus kept', await b.run(() => document.activeElement.id), 'Text1_1');
        expect('the pick after the entry', await readouts(b), ['赤 － 0', '緑 － 64', '青 － 0', ' 100 ： 0']);
        await expectColour(b, 'end 0', 'Picture1_0', [0, 64, 0]);
        expect('marks drawn', await b.run(() => window.marksDrawn), 0);
        await b.run(() => document.getElementById('Text1_1').select());
        await b.cdp('Input.imeSetComposition', { text: '０', selectionStart: 1, selectionEnd: 1 });
        await b.cdp('Input.insertText', { text: '０' });
        await expectColour(b, 'end 0 black again', 'Picture1_0', grey(0));
    }],
    ['a drop of a copied cell with its tab and line break: the number alone is entered where it falls', async (b) => {
        await typeInto(b, 5, '\uE003\uE003\uE003');
        await expectColour(b, 'end 1 before the drop', 'Picture1_1', grey(255));
        const [left, top, width, height] = await boxOf(b, 'Text1_5');
        const at = { x: left + width / 2, y: top + height / 2 };
        const data = { items: [{ mimeType: 'text/plain', data: '６４\t\r\n' }], dragOperationsMask: 1 };
        for (const type of ['dragEnter', 'dragOver', 'drop'])
            await b.cdp('Input.dispatchDragEvent', { type, ...at, data });
        await waitUntil('the drop', async () => (await b.run(() => document.getElementById('Text1_5').value)) === '６４');
        await expectColour(b, 'end 1', 'Picture1_1', [255, 255, 64]);
        await typeInto(b, 5, '255');
        await expectColour(b, 'end 1 as before', 'Picture1_1', grey(255));
    }],
    ['the accessibility tree: each control with its name and description', async (b) => {
        const { root } = await b.cdp('DOM.getDocument', { depth: 0 });
        for (const c of controls) {
            const { nodeId } = await b.cdp('DOM.querySelector', { nodeId: root.nodeId, selector: `#${c.control}` });
            const { nodes } = await b.cdp('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
            const node = nodes.find((n) => !n.ignored) || nodes[0];
            // The blend swatch's name tells the last pick, which earlier rows made.
            if (c.control === 'Picture1_2')
                expect(`${c.control} name`, node.name?.value.startsWith('選んだ混色 赤 '), true);
            else if (c.role !== 'label')
                expect(`${c.control} name`, node.name?.value, c.name);
            expect(`${c.control} description`, node.description?.value, c.description);
        }
        const { nodeId } = await b.cdp('DOM.querySelector', { nodeId: root.nodeId, selector: '#Announcement' });
        const { nodes } = await b.cdp('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
        expect('live region', [nodes[0].role?.value, nodes[0].properties?.find((p) => p.name === 'live')?.value.value],
            ['status', 'polite']);
        // The version box: a modal dialog named by its title and described by its message.
        await b.run(() => document.getElementById('Command1').click());
        const box = await b.cdp('DOM.querySelector', { nodeId: root.nodeId, selector: '#Information' });
        const [dialog] = (await b.cdp('Accessibility.getPartialAXTree', { nodeId: box.nodeId, fetchRelatives: false })).nodes;
        expect('the box', [dialog.role?.value, dialog.name?.value, dialog.description?.value,
            dialog.properties?.find((p) => p.name === 'modal')?.value.value],
        // Its description is said as text is, the line break and indent as one space.
        ['dialog', 'バージョン情報', `${title} by ＱＵＶＡ`, true]);
        await b.keys('\uE00C');
        await waitUntil('the box to close', async () => !await b.run(() => document.getElementById('Information').open));
    }],
    ['dark and forced colours: the page follows the scheme, the strip and swatches keep their colours', async (b) => {
        const luminance = async () => {
            // rgb(r, g, b), or color(srgb r g b) from 0 to 1 where the face is mixed.
            const colour = await b.run(() => getComputedStyle(document.documentElement).backgroundColor);
            const [r, g, bl] = colour.match(/[\d.]+/g).map(Number).map((v) => (colour.startsWith('color(') ? v * 255 : v));
            return (r + g + bl) / 3;
        };
        const light = await luminance();
        for (const features of [[{ name: 'prefers-color-scheme', value: 'dark' }], [{ name: 'forced-colors', value: 'active' }, { name: 'prefers-color-scheme', value: 'dark' }]]) {
            await b.cdp('Emulation.setEmulatedMedia', { features });
            const what = features.map((f) => f.value).join(', ');
            if (!(await luminance() < 128 && light > 128))
                throw new Error(`${what}: the window's face did not turn dark`);
            const shot = await settledShot(b);
            const { first, y } = await stripOnScreen(b, shot);
            expect(`${what}: column 0`, shot.at(first, y), grey(0));
            // The whole viewport in the face, beyond the window too (the window's lower left
            // corner holds no control).
            expect(`${what}: the viewport beyond the window`, shot.at(shot.width - 1, shot.height - 1),
                shot.at(20, 225));
            await expectColour(b, `${what}: end 0`, 'Picture1_0', grey(0));
            await expectColour(b, `${what}: end 1`, 'Picture1_1', grey(255));
            const mark = await b.run(() => getComputedStyle(document.getElementById('Label2_3')).color);
            if (!/^rgb\((2[0-9][0-9]|1[5-9][0-9])/.test(mark))
                throw new Error(`${what}: the labels' text is ${mark}, not light`);
        }
        await b.cdp('Emulation.setEmulatedMedia', { features: [] });
    }],
    ['an engine without Uint8Array.fromBase64 (Chrome before 140, Safari before 18.2) starts the page alike', async (b) => {
        const { identifier } = await b.cdp('Page.addScriptToEvaluateOnNewDocument', { source: 'delete Uint8Array.fromBase64;' });
        try {
            await b.open(url);
            expect('Uint8Array.fromBase64', await b.run(() => typeof Uint8Array.fromBase64), 'undefined');
            await rows[2][1](b);
            const at = await stripPoint(b, 100);
            await press(b, at.x, at.y);
            expect('readouts', await readouts(b), ['赤 － 127', '緑 － 127', '青 － 127', ' 50 ： 50']);
        } finally {
            await b.cdp('Page.removeScriptToEvaluateOnNewDocument', { identifier });
            await b.open(url);
        }
    }],
];

const dragRow = ['drag with each button off both ends; release and move change nothing', async (b) => {
        // WebKitWebDriver 2.50 sends the release of the right or middle button as a left release
        // (a driver fault): there the page goes on seeing that button held, so the left button's
        // drag comes first, and after the others only the drag itself is checked. This row comes
        // last in the table for the same reason.
        const webkit = b.name === 'webkit';
        // The user's last selection (Ctrl+A in an entry), the caret at the end of another entry:
        // under X11 a middle button's release pastes that selection at the caret, unless the
        // strip takes it.
        await b.run(() => document.getElementById('Text1_3').focus());
        await b.chord('a');
        await b.run(() => {
            const e = document.getElementById('Text1_1');
            e.focus();
            e.setSelectionRange(e.value.length, e.value.length);
        });
        const entries = () => b.run(() => [0, 1, 2, 3, 4, 5].map((i) => document.getElementById(`Text1_${i}`).value));
        const before = await entries();
        for (const button of webkit ? [0, 2, 1] : [2, 1, 0]) {
            const from = await stripPoint(b, 100), last = await stripPoint(b, 200), first = await stripPoint(b, 0);
            const [left, , width] = await boxOf(b, 'Picture2');
            await b.pointer('mouse', [{ type: 'pointerMove', ...from }, { type: 'pointerDown', button },
                { type: 'pointerMove', ...last }, { type: 'pointerMove', x: left + width + 20, y: from.y }]);
            expect(`button ${button} past the right end`, await readouts(b), ['赤 － 255', '緑 － 255', '青 － 255', ' 0 ： 100']);
            await b.pointer('mouse', [{ type: 'pointerMove', ...first }, { type: 'pointerMove', x: left - 20, y: from.y }]);
            expect(`button ${button} past the left end`, await readouts(b), ['赤 － 0', '緑 － 0', '青 － 0', ' 100 ： 0']);
            await b.pointer('mouse', [{ type: 'pointerUp', button }, { type: 'pointerMove', ...from }]);
            if (!webkit || button === 0)
                expect(`button ${button} released, then moved`, (await readouts(b))[0], '赤 － 0');
            expect(`entries after button ${button}`, await entries(), before);
        }
    }];

// At each scale: presses on every device pixel of columns 0, 1, 100, 199 and 200, and on the
// device pixels just outside the strip, each read back against the screenshot's colour there.
const scaleRow = ['pick on every device pixel of columns 0, 1, 100, 199, 200', async (b) => {
    const shot = await settledShot(b);
    const { first } = await stripOnScreen(b, shot);
    const [left, top, width, height] = await boxOf(b, 'Strip');
    const y = top + height / 2;
    let end = first;
    while (!same(shot.at(end, Math.floor(y * b.scale)), grey(255)))
        ++end;
    while (same(shot.at(end, Math.floor(y * b.scale)), grey(255)))
        ++end;
    const wanted = new Map(picks.map((p) => [p.blend[0], p.column]));
    let pressed = 0;
    // Engines that take fractional CSS positions are aimed at the middle of each device pixel;
    // the others at each whole CSS pixel near the five columns. The device pixel pressed is the
    // one the engine put the pointer on, as the press's event reports it.
    await b.run(() => window.addEventListener('pointerdown', (e) => { window.pressedAt = e.clientX; }, true));
    const aims = [];
    if (b.fractional) {
        for (let device = first; device < end; ++device)
            aims.push((device + 0.5) / b.scale);
    } else {
        for (let css = Math.floor(first / b.scale); css <= Math.ceil(end / b.scale); ++css)
            aims.push(css);
    }
    const row = Math.floor(y * b.scale);
    const near = (x) => [-1, 0, 1].some((d) => wanted.has(shot.at(Math.floor(x * b.scale) + d, row)[0]));
    for (const x of aims.filter(near)) {
        await press(b, x, y);
        const pressedAt = await b.run(() => window.pressedAt);
        const device = Math.floor(pressedAt * b.scale + 1e-3);
        if (device < first || device >= end)
            continue;
        // Where the page is not told of a zoom (WebKitGTK 2.50), a press tells it only the CSS
        // pixel pressed (its edges in device pixels as WebKit rounds them), whose device pixels
        // can show two columns: either is the one drawn there.
        const under = [device];
        for (let d = device + 1; b.zoomUntold && d < Math.ceil((pressedAt + 1) * b.scale + 1e-3); ++d)
            under.push(d);
        const seen = (await readouts(b))[0];
        const colour = under.map((d) => shot.at(d, row)).find((c) => seen === `赤 － ${c[0]}`) ?? shot.at(device, row);
        expect(`device pixel ${device - first} (${colour})`, seen, `赤 － ${colour[0]}`);
        await expectColour(b, `blend at device pixel ${device - first}`, 'Picture1_2', colour);
        ++pressed;
    }
    if (pressed < picks.length)
        throw new Error(`only ${pressed} device pixels of the ${picks.length} worked columns found`);
    // Just off both ends: a pick near column 100 first (a column can be narrower than the CSS
    // pixel a press is whole to), which a press there leaves as it is.
    for (const aim of [first - 1, end]) {
        await press(b, (first + 100.5 * unitOf(b)) / b.scale, y);
        const before = (await readouts(b))[0];
        await press(b, b.fractional ? (aim + 0.5) / b.scale : aim < first ? Math.floor(aim / b.scale) : Math.ceil(aim / b.scale), y);
        const device = Math.floor(await b.run(() => window.pressedAt) * b.scale + 1e-3);
        if (device >= first && device < end)
            throw new Error(`a press meant for device pixel ${aim - first} landed on ${device - first}`);
        expect(`device pixel ${device - first}, off the strip`, (await readouts(b))[0], before);
    }
}];

// The scale changed while the page is open, as a user changes it: in Chromium and WebKitGTK by
// zoom keys on the browser's window, in Firefox (headless, without a window) by a new device pixel
// ratio over BiDi, as a move to another screen gives. Each step: the act, and the device pixels
// to the CSS pixel it comes to. The strip is laid out again on the new device pixels, crisp, and
// picks stay exact.
const scaleChanges = {
    chromium: [[['ctrl+plus'], 1.1], [['ctrl+plus'], 1.25], [['ctrl+plus'], 1.5], [['ctrl+0'], 1],
        [['ctrl+minus'], 0.9], [['ctrl+minus', 'ctrl+minus', 'ctrl+minus', 'ctrl+minus'], 0.5], [['ctrl+0'], 1],
        // Zoomed to 200 % the 600-pixel window is 300 CSS pixels wide, narrower than the window.
        [['ctrl+plus', 'ctrl+plus', 'ctrl+plus', 'ctrl+plus', 'ctrl+plus'], 2], [['ctrl+0'], 1]],
    firefox: [[1.5, 1.5], [1.25, 1.25], [1, 1]],
    // MiniBrowser zooms in steps of 1.2. Not out: WebKitGTK 2.50 tells the page nothing of a zoom
    // (below), and zoomed out it scales the strip's 201 columns onto fewer device pixels, leaving
    // out columns the page cannot know of (at 1 / 1.2, column 3), which a press can then pick.
    webkit: [[['ctrl+plus'], 1.2], [['ctrl+plus'], 1.44], [['ctrl+0'], 1]],
}[engineName];
const scaleChangeRow = ['the scale changes while the page is open: each step crisp, picks exact', async (b) => {
    const [startRatio, startWidth] = await b.run(() => [window.devicePixelRatio, window.innerWidth]);
    const fractional = b.fractional;
    for (const [act, scale] of scaleChanges) {
        if (b.setScale)
            await b.setScale(...[act].flat());
        else
            await b.zoom(...act);
        // WebKitGTK 2.50 leaves devicePixelRatio as it was on a zoom (WebKit bug 124862), and
        // tells the page nothing else of it: there the zoom shows only in the viewport's width in
        // CSS pixels, the window's staying. The page lays the strip out on the device pixels it is
        // told of, and the browser scales that picture by the zoom, crisp by image-rendering.
        let told;
        await waitUntil(`the scale ${scale}`, async () => {
            const [ratio, width] = await b.run(() => [window.devicePixelRatio, window.innerWidth]);
            told = ratio;
            return Math.abs((b.name === 'webkit' && ratio === startRatio ? ratio * startWidth / width : ratio) - scale) < 0.01;
        });
        b.scale = scale;
        b.pageZoom = b.name === 'webkit' ? scale / startRatio : 1;
        b.zoomUntold = scale !== told;
        // WebKitGTK 2.54 counts the zoom in the ratio, and gives a press its fractional position.
        if (b.name === 'webkit')
            b.fractional = told !== startRatio;
        try {
            const fit = await fitted(b);
            b.unit = scale * fit;
            await waitUntil(`the strip's canvas at ${told}`, async () => Math.abs(await b.run(() => document.getElementById('Strip').width) - 201 * told * fit) < 1);
            await rows[2][1](b);
            await scaleRow[1](b);
        } catch (error) {
            throw new Error(`at ${scale}: ${error.message}`);
        }
    }
    delete b.unit;
    b.zoomUntold = false;
    b.fractional = fractional;
}];

// Where the viewport is narrower than the window, the window shrinks evenly to its width, whole,
// and nothing scrolls that fits: its fit (1 where the viewport has room). Firefox (153) may keep
// the width it laid the page out at while a classic scrollbar showed for a moment during a
// change of viewport, when the scrollbar has gone again: up to a scrollbar's width (16 pixels)
// narrower than the room, still whole and even.
async function fitted(b) {
    let seen;
    const fit = () => {
        const { form, room, height, scroll, client } = seen;
        const wanted = Math.min(388, room);
        return form[2] <= wanted + 0.5 && form[2] >= wanted - (room < 388 ? 16 : 0.5)
            && Math.abs(form[3] - 260 * form[2] / 388) < 0.5
            && form[0] >= 0 && form[0] + form[2] <= room + 0.01 && scroll[0] <= client[0]
            && (form[3] > height || scroll[1] <= client[1]) && form[2] / 388;
    };
    return waitUntil('the window fitted to the viewport', async () => {
        seen = await b.run(() => {
            const form = document.getElementById('Form1').getBoundingClientRect();
            const page = document.documentElement;
            return { form: [form.left, form.top, form.width, form.height], room: document.body.getBoundingClientRect().width,
                height: window.innerHeight, scroll: [page.scrollWidth, page.scrollHeight], client: [page.clientWidth, page.clientHeight] };
        });
        return fit();
    }).catch((error) => { throw new Error(`${error.message}: ${JSON.stringify(seen)}`); });
}

// A phone's viewport, 320 x 256 CSS pixels at the ratio the browser was started at (as 400 % zoom
// of a 1280 x 1024 window gives at 2): the window shrinks to fit, the strip crisp, picks exact.
// Firefox only, over BiDi: Chromium's narrow viewport is its zoom (scaleChanges), and WebKitGTK's
// window is no narrower than 447 pixels. (Firefox 153 gives a ResizeObserver the device box of
// the ratio it was started at, not of one BiDi sets: the ratio is kept.)
const phoneRow = ['a phone\'s viewport: the window shrunk to fit, crisp, picks exact', async (b) => {
    await b.setScale(b.scale, 320, 256);
    try {
        const fit = await fitted(b);
        if (fit > 0.83)
            throw new Error(`the window's fit is ${fit}, at 320 pixels`);
        // The strip's columns from its canvas's own box, as the page takes them: Firefox (ESR in
        // Debian 13) may leave the window's box at the width of a moment when a scrollbar showed
        // while its controls are laid out for the viewport without it.
        let canvas;
        await waitUntil('the strip\'s canvas, one pixel a device pixel', async () => {
            canvas = await b.run(() => { const c = document.getElementById('Strip'); return [c.width, c.getBoundingClientRect().width]; });
            return Math.abs(canvas[0] - canvas[1] * b.scale) < 1;
        }).catch((error) => { throw new Error(`${error.message}: canvas ${canvas[0]} device pixels over ${canvas[1]} CSS pixels at ${b.scale}`); });
        b.unit = b.scale * canvas[1] / 201;
        await rows[2][1](b);
        await scaleRow[1](b);
    } finally {
        delete b.unit;
        await b.setScale(b.scale);
    }
}];

// --- The run -----------------------------------------------------------------------------------

let passed = 0, failed = 0;
const work = mkdtempSync(join(tmpdir(), 'tessalu-web-'));
try {
    for (const scale of scales) {
        const profile = mkdtempSync(join(work, `profile-${scale}-`));
        const b = await engines[engineName]({ scale, profile, modules, display: process.env.DISPLAY });
        try {
            await b.open(url);
            b.scale = await b.run(() => window.devicePixelRatio);
            const launchDark = () => engines[engineName]({ scale, profile: mkdtempSync(join(work, 'dark-')), modules, display: process.env.DISPLAY, dark: true });
            const table = scale === 1 ? [...behaviourRows(behaviours, url, launchDark), ...rows, ...(b.cdp ? devToolsRows : []), scaleRow, scaleChangeRow, dragRow]
                : [rows[0], rows[2], scaleRow, ...(b.setScale ? [phoneRow] : [])];
            for (const [name, row] of table) {
                const label = `${engineName} ×${scale}: ${name}`;
                try {
                    await row(b);
                    console.log(`ok   ${label}`);
                    ++passed;
                } catch (error) {
                    console.log(`FAIL ${label}\n     ${error.message}`);
                    // What the engine showed then, kept where the caller asks for it.
                    if (process.env.TESSALU_WEB_FAILED_SHOTS)
                        await b.screenshotFile(join(process.env.TESSALU_WEB_FAILED_SHOTS,
                            `${engineName}-${scale}-${passed + failed}.png`)).catch(() => {});
                    ++failed;
                }
            }
        } finally {
            await b.close();
        }
    }
} finally {
    rmSync(work, { recursive: true, force: true });
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
