// SPDX-License-Identifier: MIT
// The three engines behind one small interface, for the rows of page_test.mjs: Chromium through
// chromedriver and WebKitGTK through WebKitWebDriver (WebDriver over HTTP), Firefox through
// puppeteer-core (WebDriver BiDi; Debian has no geckodriver). Every process started here is ended
// by its pid in close().
import { execFile, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { inflateSync } from 'node:zlib';

export async function waitUntil(what, check, seconds = 10) {
    const end = Date.now() + seconds * 1000;
    let last;
    for (;;) {
        try {
            last = await check();
            if (last)
                return last;
        } catch (error) {
            last = error;
        }
        if (Date.now() > end)
            throw new Error(`timed out waiting for ${what}${last instanceof Error ? `: ${last.message}` : ''}`);
        await new Promise((done) => setTimeout(done, 50));
    }
}

function freePort() {
    return new Promise((done, failed) => {
        const server = createServer();
        server.listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => done(port));
        });
        server.on('error', failed);
    });
}

// Ends the test as skipped (exit 77) when a file it needs is missing, or as failed under CI=true,
// where a skip is no pass.
export function requireFiles(paths) {
    const missing = paths.find((path) => !existsSync(path));
    if (!missing)
        return;
    const ci = process.env.CI === 'true';
    console.log(`${ci ? 'FAIL' : 'SKIP'}: ${missing} is missing${ci ? ' (a skip fails under CI=true)' : ''}`);
    process.exit(ci ? 1 : 77);
}

// WCAG relative luminance of a colour given as three levels, and the contrast of two.
export function luminance([r, g, b]) {
    const linear = (channel) => {
        const c = channel / 255;
        return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}
export function contrast(a, b) {
    const [la, lb] = [luminance(a), luminance(b)];
    return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05);
}

// A decoded PNG screenshot: 8-bit RGB or RGBA, not interlaced, as the engines write them.
export function decodePng(bytes) {
    let at = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (at < bytes.length) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6))
                throw new Error(`unexpected PNG form: depth ${body[8]}, colour type ${body[9]}`);
            channels = body[9] === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(width * height * 3);
    let previous = Buffer.alloc(stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? line[i - channels] : 0, b = previous[i];
            const c = i >= channels ? previous[i - channels] : 0;
            let add = 0;
            if (filter === 1) add = a;
            else if (filter === 2) add = b;
            else if (filter === 3) add = (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            line[i] = (line[i] + add) & 255;
        }
        for (let x = 0; x < width; ++x)
            line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
        previous = line;
    }
    return {
        width, height,
        at(x, y) {
            const i = (y * width + x) * 3;
            return [pixels[i], pixels[i + 1], pixels[i + 2]];
        },
    };
}

class Processes {
    constructor() { this.list = []; }
    start(command, args, env) {
        const child = spawn(command, args, { env: { ...process.env, ...env }, stdio: ['ignore', 'ignore', 'pipe'] });
        child.stderrText = '';
        child.stderr.on('data', (chunk) => { child.stderrText = (child.stderrText + chunk).slice(-4000); });
        this.list.push(child);
        return child;
    }
    async endAll() {
        for (const child of this.list.reverse()) {
            if (child.exitCode !== null || child.signalCode !== null)
                continue;
            const ended = new Promise((done) => child.once('exit', done));
            child.kill('SIGTERM');
            const late = setTimeout(() => child.kill('SIGKILL'), 5000);
            await ended;
            clearTimeout(late);
        }
    }
}

// WebDriver over HTTP: the commands the rows use.
class WebDriverSession {
    constructor(base) { this.base = base; }
    async command(method, path, body) {
        const response = await fetch(`${this.base}${path}`, {
            method, headers: { 'content-type': 'application/json' },
            body: body === undefined ? undefined : JSON.stringify(body),
        });
        const reply = await response.json();
        if (!response.ok)
            throw new Error(`${method} ${path}: ${reply.value?.error} ${reply.value?.message}`);
        return reply.value;
    }
    async start(capabilities) {
        const value = await this.command('POST', '/session', { capabilities: { alwaysMatch: capabilities } });
        this.session = `/session/${value.sessionId}`;
        this.capabilities = value.capabilities;
    }
    open(url) { return this.command('POST', `${this.session}/url`, { url }); }
    run(script, ...args) {
        return this.command('POST', `${this.session}/execute/sync`, { script: `return (${script})(...arguments)`, args });
    }
    async screenshot() {
        return decodePng(Buffer.from(await this.command('GET', `${this.session}/screenshot`), 'base64'));
    }
    actions(sources) { return this.command('POST', `${this.session}/actions`, { actions: sources }); }
    releaseActions() { return this.command('DELETE', `${this.session}/actions`); }
    async pointer(kind, steps) {
        await this.actions([{ type: 'pointer', id: `${kind}1`, parameters: { pointerType: kind }, actions: steps }]);
    }
    // Ctrl with a key, as a user copies and pastes.
    chord(key) {
        return this.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: '\uE009' },
            { type: 'keyDown', value: key }, { type: 'keyUp', value: key }, { type: 'keyUp', value: '\uE009' }] }]);
    }
    async keys(text) {
        const actions = [];
        for (const key of text)
            actions.push({ type: 'keyDown', value: key }, { type: 'keyUp', value: key });
        await this.actions([{ type: 'key', id: 'keyboard', actions }]);
    }
    async element(css) {
        const value = await this.command('POST', `${this.session}/element`, { using: 'css selector', value: css });
        return Object.values(value)[0];
    }
    async computedLabel(css) {
        return this.command('GET', `${this.session}/element/${await this.element(css)}/computedlabel`);
    }
    async end() {
        if (this.session)
            await this.command('DELETE', this.session).catch(() => {});
    }
}

const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);

async function webDriverEngine(name, driverCommand, driverArgs, env, capabilities) {
    const processes = new Processes();
    const port = await freePort();
    const driver = processes.start(driverCommand, [`--port=${port}`, ...driverArgs], env);
    const session = new WebDriverSession(`http://127.0.0.1:${port}`);
    try {
        await waitUntil(`${driverCommand} to listen`, async () => (await fetch(`${session.base}/status`)).ok, 30);
        await session.start(capabilities);
    } catch (error) {
        await processes.endAll();
        throw new Error(`${name}: ${error.message}\n${driver.stderrText}`);
    }
    return {
        name, session,
        open: (url) => session.open(url),
        run: (script, ...args) => session.run(script, ...args),
        screenshot: () => session.screenshot(),
        async screenshotFile(path) {
            writeFileSync(path, Buffer.from(await session.command('GET', `${session.session}/screenshot`), 'base64'));
        },
        // Pointer steps in CSS pixels of the viewport; buttons as WebDriver numbers them
        // (0 left, 1 middle, 2 right).
        pointer: (kind, steps) => session.pointer(kind, steps.map((step) => step.type === 'pointerMove'
                ? { duration: 0, origin: 'viewport', ...step } : step)),
        keys: (text) => session.keys(text),
        chord: (key) => session.chord(key),
        computedLabel: (css) => session.computedLabel(css),
        // The viewport made width x height CSS pixels by sizing the window round it: the browser's
        // own bars take what the window has beyond the viewport. At a fractional scale the window's
        // whole pixels may not give that size exactly: then the nearest, a pixel off at most.
        async resize(width, height) {
            const inner = () => session.run(() => [window.innerWidth, window.innerHeight]);
            let seen = await inner();
            for (let tries = 0; tries < 4 && !(seen[0] === width && seen[1] === height); ++tries) {
                const rect = await session.command('GET', `${session.session}/window/rect`);
                await session.command('POST', `${session.session}/window/rect`,
                    { width: rect.width + width - seen[0], height: rect.height + height - seen[1] });
                const before = seen;
                await waitUntil('the window\'s new size', async () => !same(seen = await inner(), before)
                    || same(seen, [width, height]), 5).catch(() => {});
            }
            if (Math.abs(seen[0] - width) > 1 || Math.abs(seen[1] - height) > 1)
                throw new Error(`${name}: a viewport of ${width}x${height} asked for, ${seen.join('x')} given`);
        },
        cdp: driverCommand.endsWith('chromedriver') ? (command, params) => session.command('POST', `${session.session}/goog/cdp/execute`, { cmd: command, params }) : null,
        async close() {
            await session.end();
            await processes.endAll();
        },
    };
}

// Each engine can be started in the dark scheme (dark), as a desktop set dark starts it. Chromium
// can be given more switches (args) and started headless (headless: no X display, and no zoom),
// its screen then large enough for a phone's viewport at any scale the tests use; Firefox can be
// given more preferences (prefs).
export async function chromium({ scale, profile, dark, headless = false, args = [] }) {
    // Shown on an X display of its own, as a user's browser is, so that a zoom is made as a user
    // makes it, by keys on the window: headless, the browser has no window to zoom.
    const processes = new Processes();
    const display = headless ? null : await ownDisplay(processes);
    let engine;
    try {
        engine = await webDriverEngine('chromium', '/usr/bin/chromedriver', [], display ? { DISPLAY: display } : {}, {
            'goog:chromeOptions': {
                // Debian's /usr/bin/chromium wrapper prints a shell error under the driver: the
                // browser itself is driven.
                binary: '/usr/lib/chromium/chromium',
                args: ['--ozone-platform=x11', '--no-sandbox', '--disable-gpu', `--user-data-dir=${profile}`,
                    `--force-device-scale-factor=${scale}`, '--window-size=600,500', '--lang=de-DE', '--accept-lang=de-DE',
                    '--no-first-run', '--disable-extensions', ...(dark ? ['--force-dark-mode'] : []),
                    ...(headless ? ['--headless', '--screen-info={4000x4000}'] : []), ...args],
            },
        });
    } catch (error) {
        await processes.endAll();
        throw error;
    }
    if (display)
        withDisplay(engine, display, processes);
    // chromedriver takes pointer positions to whole CSS pixels, which reach only some device
    // pixels at fractional scales: the steps go as the DevTools protocol's input events, which
    // take fractions.
    const names = ['left', 'middle', 'right'], bits = [1, 4, 2];
    let x = 0, y = 0, buttons = 0;
    engine.fractional = true;
    engine.pointer = async (kind, steps) => {
        for (const step of steps) {
            if (step.type === 'pointerMove')
                ({ x, y } = step);
            if (kind === 'touch') {
                const type = { pointerMove: buttons ? 'touchMove' : null, pointerDown: 'touchStart', pointerUp: 'touchEnd' }[step.type];
                if (step.type !== 'pointerMove')
                    buttons = step.type === 'pointerDown' ? 1 : 0;
                if (type)
                    await engine.cdp('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y }] });
                continue;
            }
            if (step.type === 'pointerDown')
                buttons |= bits[step.button];
            const event = { x, y, buttons, button: step.type === 'pointerMove' ? 'none' : names[step.button], clickCount: 1 };
            event.type = { pointerMove: 'mouseMoved', pointerDown: 'mousePressed', pointerUp: 'mouseReleased' }[step.type];
            if (step.type === 'pointerUp')
                buttons &= ~bits[step.button];
            await engine.cdp('Input.dispatchMouseEvent', event);
        }
    };
    return engine;
}

// An X display of the engine's own, ended with it: WebKitGTK has no headless mode, and Chromium
// is zoomed through its window.
async function ownDisplay(processes) {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'pipe', 'pipe'] });
    processes.list.push(xvfb);
    let number = '';
    xvfb.stdio[3].on('data', (chunk) => { number += chunk; });
    await waitUntil('Xvfb to start', () => number.includes('\n'), 20);
    return `:${number.trim()}`;
}

function xdotool(display, ...args) {
    return new Promise((done, failed) => execFile('xdotool', args, { env: { ...process.env, DISPLAY: display } },
        (error, stdout) => (error ? failed(error) : done(stdout))));
}

// The engine's close ends its display too; zoom(...keys) presses keys on the page's window, as a
// user zooms ("ctrl+plus", "ctrl+minus", "ctrl+0").
function withDisplay(engine, display, processes) {
    const close = engine.close;
    engine.close = async () => {
        await close();
        await processes.endAll();
    };
    engine.zoom = async (...keys) => {
        // The page's title, which MiniBrowser puts after "[Automation] ".
        const [window] = (await xdotool(display, 'search', '--onlyvisible', '--name', 'Tessalu v1\\.0')).split('\n');
        // Through the X server's test extension to the focused window, as from a keyboard: GTK
        // ignores the keys xdotool's --window sends as events of its own (MiniBrowser 2.50 zooms
        // on none of them).
        await xdotool(display, 'windowfocus', '--sync', window);
        await xdotool(display, 'key', ...keys);
    };
}

// The browser WebKitWebDriver starts, in the library folder of the machine's architecture
// (/usr/lib/x86_64-linux-gnu, /usr/lib/aarch64-linux-gnu, ...).
export const miniBrowser = readdirSync('/usr/lib').map((folder) => `/usr/lib/${folder}/webkit2gtk-4.1/MiniBrowser`)
    .find((path) => existsSync(path)) ?? '/usr/lib/webkit2gtk-4.1/MiniBrowser';

export async function webkit({ scale, dark }) {
    const processes = new Processes();
    const display = await ownDisplay(processes);
    let engine;
    try {
        engine = await webDriverEngine('webkit', '/usr/bin/WebKitWebDriver', [],
            { DISPLAY: display, GDK_SCALE: String(scale), GDK_BACKEND: 'x11', LANG: 'C.UTF-8', LC_ALL: 'C.UTF-8',
                ...(dark ? { GTK_THEME: 'Adwaita:dark' } : {}) }, {
                'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation', '--geometry=600x500'] },
            });
    } catch (error) {
        await processes.endAll();
        throw error;
    }
    // WebKitWebDriver 2.50 misplaces a pointer step at a fractional CSS position (a press on a
    // dialog's button at x.5 missed it): the steps go at whole CSS pixels, which at a scale of 2
    // reach only every other device pixel.
    // On a zoomed page it takes a position in the window's own pixels, not the page's CSS pixels
    // (a driver fault of 2.50 too): there a step goes to the first of the window's pixels in the
    // CSS pixel aimed at, the page's zoom being set by the row that zooms.
    engine.pageZoom = 1;
    const pointer = engine.pointer;
    // (WebKit's own division can put a window pixel on a CSS pixel's very edge in the CSS pixel
    // before: the next one, inside it.) Where the engine counts its zoom in the device pixel ratio
    // (WebKitGTK 2.54) and takes fractional positions (the row sets `fractional`), a position goes
    // to the window pixel that holds it.
    const place = (css) => (engine.pageZoom === 1 ? Math.floor(css)
        : engine.fractional ? Math.floor(css * engine.pageZoom + 1e-3)
            : Math.ceil(Math.floor(css) * engine.pageZoom + 1e-3));
    engine.pointer = (kind, steps) => pointer(kind, steps.map((step) => step.type === 'pointerMove'
            ? { ...step, x: place(step.x), y: place(step.y) } : step));
    withDisplay(engine, display, processes);
    return engine;
}

// WebDriver's key codes as puppeteer names the keys.
const firefoxKeys = { '\uE003': 'Backspace', '\uE004': 'Tab', '\uE007': 'Enter', '\uE00C': 'Escape',
    '\uE00E': 'PageUp', '\uE00F': 'PageDown', '\uE010': 'End', '\uE011': 'Home', '\uE012': 'ArrowLeft',
    '\uE013': 'ArrowUp', '\uE014': 'ArrowRight', '\uE015': 'ArrowDown' };

export async function firefox({ scale, profile, modules, dark, prefs = {} }) {
    const { default: puppeteer } = await import(pathToFileURL(join(resolve(modules), 'puppeteer-core', 'lib', 'esm', 'puppeteer', 'puppeteer-core.js')).href);
    const browser = await puppeteer.launch({
        browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true,
        userDataDir: profile, args: ['--width=600', '--height=500'],
        extraPrefsFirefox: { 'layout.css.devPixelsPerPx': String(scale), 'intl.accept_languages': 'ja',
            ...(dark ? { 'ui.systemUsesDarkTheme': 1, 'layout.css.prefers-color-scheme.content-override': 0 } : {}),
            ...prefs },
    });
    const [page] = await browser.pages();
    await page.setViewport(null);
    const buttonNames = ['left', 'middle', 'right'];
    let held = null;
    return {
        name: 'firefox',
        // Firefox 153 gives pointer events whole CSS pixels (a press at 180.5 comes as 181): the
        // steps go at whole CSS pixels, as there a user's pointer does.
        fractional: false,
        open: (url) => page.goto(url),
        run: (script, ...args) => page.evaluate(`(${script})(...${JSON.stringify(args)})`),
        async screenshot() { return decodePng(Buffer.from(await page.screenshot({ type: 'png' }))); },
        screenshotFile: (path) => page.screenshot({ type: 'png', path }),
        // The device pixel ratio changed while the page is open, as a zoom or a move to another
        // screen changes it, and the viewport with it, as a phone's.
        setScale: (deviceScaleFactor, width = 600, height = 400) => page.setViewport({ width, height, deviceScaleFactor }),
        // The viewport made width x height CSS pixels, its device pixel ratio the one it started
        // with: a headless window is never narrower than 500 pixels, so the page's viewport is
        // sized over BiDi.
        async resize(width, height) {
            await page.setViewport({ width, height });
            await waitUntil(`a viewport of ${width}x${height}`, async () =>
                (await page.evaluate('[window.innerWidth, window.innerHeight].join()')) === `${width},${height}`);
        },
        async pointer(kind, steps) {
            for (const step of steps) {
                if (kind === 'touch') {
                    const x = Math.floor(step.x), y = Math.floor(step.y);
                    if (step.type === 'pointerMove' && held?.move) await held.move(x, y);
                    else if (step.type === 'pointerMove') held = { x, y };
                    else if (step.type === 'pointerDown') held = await page.touchscreen.touchStart(held.x, held.y);
                    else if (step.type === 'pointerUp') { await held.end(); held = null; }
                } else if (step.type === 'pointerMove') await page.mouse.move(Math.floor(step.x), Math.floor(step.y));
                else if (step.type === 'pointerDown') await page.mouse.down({ button: buttonNames[step.button] });
                else if (step.type === 'pointerUp') await page.mouse.up({ button: buttonNames[step.button] });
            }
        },
        async keys(text) {
            for (const key of text)
                if (firefoxKeys[key]) await page.keyboard.press(firefoxKeys[key]);
                else await page.keyboard.sendCharacter(key);
        },
        async chord(key) {
            await page.keyboard.down('Control');
            await page.keyboard.press(key);
            await page.keyboard.up('Control');
        },
        computedLabel: null,
        cdp: null,
        async close() {
            await browser.close();
        },
    };
}

export { Processes, mkdtempSync, rmSync, tmpdir };
