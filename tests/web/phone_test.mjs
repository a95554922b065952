// SPDX-License-Identifier: MIT
// The page on phones, at their own device scales and viewports, and in a 1280-pixel window zoomed
// to 400 %: the whole window in view, and a finger's tap on every device pixel of strip columns
// 0, 1, 100, 199 and 200 picks the column drawn on that device pixel, as the screenshot shows it.
// Chromium runs headless, its scale its --force-device-scale-factor and the viewport sized by its
// window; Firefox headless, its scale its layout.css.devPixelsPerPx. A scale set by the DevTools'
// device emulation is not used: it leaves the canvas on one device pixel per CSS pixel.
// Usage: node phone_test.mjs chromium|firefox PAGE [NODE_MODULES]
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import * as engines from './drivers.mjs';
import { requireFiles, waitUntil } from './drivers.mjs';

const [engineName, pagePath, modules] = process.argv.slice(2);
const url = pathToFileURL(pagePath).href;

const needs = {
    chromium: ['/usr/lib/chromium/chromium', '/usr/bin/chromedriver'],
    firefox: ['/usr/bin/firefox-esr', join(modules || '', 'puppeteer-core', 'package.json')],
}[engineName];
requireFiles([pagePath, ...needs]);

// Each phone: its viewport in CSS pixels, its scale, and the viewport it is turned or resized to
// while the page is open, if any.
const phones = [
    { name: '320x568 at 2', size: [320, 568], scale: 2 },
    { name: '360x740 at 3', size: [360, 740], scale: 3 },
    { name: '390x844 at 3', size: [390, 844], scale: 3 },
    { name: '412x915 at 2.625, then 320 wide', size: [412, 915], scale: 2.625, then: [320, 915] },
    { name: '740x360 at 3, held sideways', size: [740, 360], scale: 3 },
    { name: 'a 1280x1024 window at 400 %', size: [320, 256], scale: 4 },
];
// The strip's columns checked, and the level each has on the black-to-white strip the page
// starts with: five levels no other column shares.
const columns = [0, 1, 100, 199, 200];
const level = (column) => Math.trunc(255 * column / 200);

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const boxOf = (b, id) => b.run((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
}, id);

// The whole window in view: nothing past the viewport's right edge, the window's box within the
// viewport across, and, where the window fits the viewport's height at the viewport's width,
// within it down too, with nothing to scroll.
async function whole(b) {
    const seen = await b.run(() => {
        const r = document.getElementById('Form1').getBoundingClientRect();
        const root = document.documentElement;
        return { width: window.innerWidth, height: window.innerHeight, scale: window.devicePixelRatio, scrollWidth: root.scrollWidth,
            scrollHeight: root.scrollHeight, box: [r.left, r.top, r.right, r.bottom],
            controls: [...document.getElementById('Form1').children].map((c) => {
                const box = c.getBoundingClientRect();
                return [c.id, box.left, box.top, box.right, box.bottom];
            }) };
    });
    const problems = [];
    const [left, top, right, bottom] = seen.box;
    // Laid out on device pixels, an edge may move by up to half of one.
    const slack = 0.5 / seen.scale;
    const show = (box) => box.map((v) => Math.round(v * 100) / 100).join(',');
    if (seen.scrollWidth > seen.width)
        problems.push(`the page is ${seen.scrollWidth} px wide in a viewport ${seen.width} wide`);
    if (left < -slack || right > seen.width + slack)
        problems.push(`the window (${show(seen.box)}) runs past the viewport's ${seen.width} px across`);
    const fitted = (bottom - top) * Math.min(1, seen.width / (right - left));
    if (fitted <= seen.height) {
        if (seen.scrollHeight > seen.height)
            problems.push(`the page is ${seen.scrollHeight} px tall in a viewport ${seen.height} tall, which the window fits`);
        if (top < -slack || bottom > seen.height + slack)
            problems.push(`the window (${show(seen.box)}) runs past the viewport's ${seen.height} px down`);
    }
    for (const [id, l, t, r, bt] of seen.controls)
        if (l < left - slack || r > right + slack || t < top - slack || bt > bottom + slack)
            problems.push(`${id} (${show([l, t, r, bt])}) is outside the window (${show(seen.box)})`);
    if (problems.length)
        throw new Error(`${seen.width}x${seen.height}: ${problems.join('; ')}`);
}

async function readouts(b) {
    return b.run(() => [0, 1, 2].map((j) => document.getElementById(`Label2_${j}`).textContent));
}

// A screenshot once two in a row agree along the strip's middle row.
async function settledShot(b, row) {
    let shot = await b.screenshot();
    for (let tries = 0; tries < 20; ++tries) {
        const next = await b.screenshot();
        if (next.width === shot.width && [...Array(shot.width).keys()].every((x) => same(next.at(x, row), shot.at(x, row))))
            return next;
        shot = next;
    }
    return shot;
}

// A tap on every device pixel of the five columns, read back against the screenshot's colour of
// that device pixel: the readouts and the blend swatch show that colour.
async function exact(b) {
    const scale = await b.run(() => window.devicePixelRatio);
    const [left, top, width, height] = await boxOf(b, 'Strip');
    const y = top + height / 2;
    const row = Math.floor(y * scale);
    const shot = await settledShot(b, row);
    // The device pixels whose middles lie on the strip's box, and of them those of the five columns.
    const wanted = new Set(columns.map(level));
    const devices = [];
    for (let device = Math.floor(left * scale); device < Math.ceil((left + width) * scale); ++device) {
        const middle = (device + 0.5) / scale;
        if (middle >= left && middle < left + width)
            devices.push(device);
    }
    const grey = (c) => c[0] === c[1] && c[1] === c[2];
    const ours = devices.filter((d) => d < shot.width && grey(shot.at(d, row)) && wanted.has(shot.at(d, row)[0]));
    for (const column of columns)
        if (!ours.some((d) => shot.at(d, row)[0] === level(column)))
            throw new Error(`column ${column} (level ${level(column)}) is on no device pixel of the strip's middle row at ${scale}`);
    // Engines that take fractional CSS positions are aimed at the middle of each device pixel.
    // Firefox puts a touch on a whole CSS pixel, as for a real finger (Gecko's touch points are
    // whole CSS pixels): there each whole CSS pixel over those device pixels is tapped, and the
    // device pixel tapped is read from the tap's own event.
    await b.run(() => {
        window.tappedAt = null;
        window.addEventListener('pointerdown', (e) => { window.tappedAt = [e.clientX, e.pointerType]; }, true);
    });
    const aims = b.fractional ? ours.map((d) => (d + 0.5) / scale)
        : [...new Set(ours.map((d) => Math.floor((d + 0.5) / scale)))];
    let tapped = 0;
    for (const x of aims) {
        await b.run(() => { window.tappedAt = null; });
        await b.pointer('touch', [{ type: 'pointerMove', x, y }, { type: 'pointerDown', button: 0 },
            { type: 'pointerUp', button: 0 }]);
        const at = await b.run(() => window.tappedAt);
        if (!at)
            throw new Error(`a tap at ${x.toFixed(3)},${y.toFixed(3)} reached no pointer event`);
        const device = Math.floor(at[0] * scale + 1e-3);
        if (!devices.includes(device))
            continue;
        const colour = shot.at(device, row);
        const where = `device pixel ${device - devices[0]} of the strip (${colour.join(' ')}), tapped by ${at[1]} at ${at[0]}`;
        if (!same(await readouts(b), [`赤 － ${colour[0]}`, `緑 － ${colour[1]}`, `青 － ${colour[2]}`]))
            throw new Error(`${where}: the readouts say ${(await readouts(b)).join(', ')}`);
        const [sx, sy, sw, sh] = await boxOf(b, 'Picture1_2');
        let swatch;
        await waitUntil(`the blend swatch at ${where}`, async () => {
            swatch = (await b.screenshot()).at(Math.floor((sx + sw / 2) * scale), Math.floor((sy + sh / 2) * scale));
            return same(swatch, colour);
        }, 5).catch(() => { throw new Error(`${where}: the blend swatch shows ${swatch.join(' ')}`); });
        ++tapped;
    }
    if (tapped < columns.length)
        throw new Error(`only ${tapped} taps landed on the five columns' device pixels`);
    return tapped;
}

let failed = 0;
const work = mkdtempSync(join(tmpdir(), 'tessalu-web-phone-'));
try {
    for (const phone of phones) {
        const [width, height] = phone.size;
        const profile = mkdtempSync(join(work, 'profile-'));
        const b = await (engineName === 'chromium'
            ? engines.chromium({ scale: phone.scale, profile, headless: true, args: ['--touch-events=enabled'] })
            : engines.firefox({ scale: phone.scale, profile, modules }));
        const label = `${engineName}, ${phone.name}`;
        try {
            await b.resize(width, height);
            await b.open(url);
            await waitUntil('the page to start', () => b.run(() => document.getElementById('Strip').width > 0));
            const problems = [];
            const steps = [[`${width}x${height}`, null], ...(phone.then ? [[`${phone.then.join('x')}`, phone.then]] : [])];
            let taps = 0;
            for (const [what, size] of steps) {
                if (size)
                    await b.resize(...size);
                for (const check of [whole, exact]) {
                    try {
                        taps += (await check(b)) || 0;
                    } catch (error) {
                        problems.push(`${size ? `resized to ${what}: ` : ''}${error.message}`);
                    }
                }
            }
            const [ratio, seen] = await b.run(() => [window.devicePixelRatio, `${window.innerWidth}x${window.innerHeight}`]);
            console.log(`${problems.length ? 'FAIL' : 'ok  '} ${label} (viewport ${seen} at ${ratio}, ${taps} taps)`
                + problems.map((p) => `\n     ${p}`).join(''));
            failed += problems.length ? 1 : 0;
        } catch (error) {
            console.log(`FAIL ${label}\n     ${error.message}`);
            ++failed;
        } finally {
            await b.close();
        }
    }
} finally {
    rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
