// SPDX-License-Identifier: MIT
// The page against the web's own audits, one check a run:
//   axe          axe-core's rules, best practices included, in the page at start and in four
//                states after it, in the engine named
//   edges        every control's edge told from what surrounds it at 3:1 (WCAG contrast), read
//                from a screenshot, in the light and dark schemes and in forced colours
//   spacing      every text whole with the text spacing WCAG 1.4.12 asks a page to bear
//   html         the sealed file under html-validate's recommended rules (no browser)
//   description  the file's meta description, in Japanese (no browser)
// Usage: node audit_test.mjs axe|edges|spacing chromium|firefox PAGE NODE_MODULES
//        node audit_test.mjs html|description PAGE NODE_MODULES
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import * as engines from './drivers.mjs';
import { contrast, requireFiles, waitUntil } from './drivers.mjs';

const check = process.argv[2];
const inBrowser = ['axe', 'edges', 'spacing'].includes(check);
const [engineName, pagePath, modules] = inBrowser ? process.argv.slice(3) : [null, ...process.argv.slice(3)];
if (!['axe', 'edges', 'spacing', 'html', 'description'].includes(check) || !pagePath)
    throw new Error('usage: audit_test.mjs axe|edges|spacing chromium|firefox PAGE NODE_MODULES, or html|description PAGE NODE_MODULES');
const url = pathToFileURL(pagePath).href;

const needs = [pagePath,
    ...{ axe: [join(modules, 'axe-core', 'axe.min.js')], html: [join(modules, 'html-validate', 'package.json')] }[check] ?? [],
    ...!inBrowser ? [] : {
        chromium: ['/usr/lib/chromium/chromium', '/usr/bin/chromedriver', '/usr/bin/Xvfb'],
        firefox: ['/usr/bin/firefox-esr', join(modules, 'puppeteer-core', 'package.json')],
    }[engineName]];
requireFiles(needs);

let failed = 0;
function report(label, problems) {
    console.log(`${problems.length ? 'FAIL' : 'ok  '} ${label}${problems.map((p) => `\n     ${p}`).join('')}`);
    failed += problems.length ? 1 : 0;
}

// --- Acts on the page ------------------------------------------------------------------------

const boxOf = (b, id) => b.run((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
}, id);
async function click(b, id, across = 0.5) {
    const [x, y, w, h] = await boxOf(b, id);
    await b.pointer('mouse', [{ type: 'pointerMove', x: x + w * across, y: y + h / 2 },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }]);
}
const select = (b, id) => b.run((id) => { const e = document.getElementById(id); e.focus(); e.select(); }, id);
const started = (b) => waitUntil('the page to start', () => b.run(() => document.getElementById('Strip').width > 0));

// The states a user meets, each from the page just opened.
const states = [
    ['at start', async () => {}],
    ['after a pick', async (b) => {
        await click(b, 'Strip');
        await waitUntil('the pick', () => b.run(() => document.getElementById('Label2_0').textContent !== '赤'));
    }],
    ['with a failed entry', async (b) => {
        await select(b, 'Text1_0');
        await b.keys('x');
        await waitUntil('the mark', () => b.run(() => document.getElementById('Picture1_0').textContent.includes('エラー')));
    }],
    ['with the version box open', async (b) => {
        await click(b, 'Command1');
        await waitUntil('the box', () => b.run(() => document.getElementById('Information').open));
    }],
    ['with the strip focused (Tab from Text1_5)', async (b) => {
        await b.run(() => document.getElementById('Text1_5').focus());
        await b.keys('\uE004');
    }],
];

// --- axe-core --------------------------------------------------------------------------------

// axe's source goes in through the driver's script execution, which the page's
// Content-Security-Policy does not govern; axe then runs every rule it runs by default.
async function axe(b) {
    const source = readFileSync(join(modules, 'axe-core', 'axe.min.js'), 'utf8');
    for (const [state, act] of states) {
        await b.open(url);
        await started(b);
        await act(b);
        await b.run(`function () { ${source}\n; return typeof window.axe; }`);
        const violations = await b.run(() => window.axe.run(document, { resultTypes: ['violations'] })
            .then((r) => r.violations.map((v) => ({ id: v.id, impact: v.impact, help: v.help,
                nodes: v.nodes.map((n) => `${n.target.join(' ')}: ${n.failureSummary.replaceAll('\n', ' ')}`) }))));
        const focus = await b.run(() => document.activeElement?.id || document.activeElement?.tagName.toLowerCase());
        report(`${engineName}, axe ${state}, focus on ${focus}`, violations.flatMap((v) =>
            [`${v.id} (${v.impact}): ${v.help}`, ...v.nodes.map((n) => `  ${n}`)]));
    }
}

// --- Control edges ---------------------------------------------------------------------------

// The controls whose edge shows where they are: the entries, the swatches, the strip's frame and
// the version button.
const edged = ['Text1_0', 'Text1_1', 'Text1_2', 'Text1_3', 'Text1_4', 'Text1_5', 'Picture1_0', 'Picture1_1',
    'Picture2', 'Picture1_2', 'Command1'];
// Each scheme as the engine starts in it. Forced colours are each engine's own mode: Chromium's
// --force-high-contrast (the mode Windows' contrast themes turn on) and Firefox's colours chosen
// by the user over the page's (browser.display.document_color_use 2, "always").
const schemes = {
    chromium: [['light', {}], ['dark', { dark: true }], ['forced colours', { args: ['--force-high-contrast'] }],
        ['forced colours, dark', { dark: true, args: ['--force-high-contrast'] }]],
    firefox: [['light', {}], ['dark', { dark: true }], ['forced colours', { prefs: { 'browser.display.document_color_use': 2 } }]],
}[engineName];

// Across each side at its middle: the face 3 CSS pixels outside, the control's border (its
// outermost device pixels, as wide as the border, one at least), and its fill a CSS pixel inside
// the border (clear of an entry's text). A side is an edge where a border pixel parts from the
// face outside or from the fill inside by 3:1. Every control needs one such side at least: its
// outline is then found (WCAG 1.4.11), as a sunken frame's dark sides show it on a light face
// while its light sides part from the face by little.
async function edges(b, scheme) {
    // A screenshot taken as the page starts can come before its first frame: the sides are read
    // until two screenshots in a row read alike.
    let problems = null;
    for (let tries = 0; tries < 10; ++tries) {
        const next = await edgeFaults(b, await b.screenshot());
        if (problems && JSON.stringify(next) === JSON.stringify(problems))
            break;
        problems = next;
    }
    report(`${engineName}, control edges, ${scheme}`, problems);
}
async function edgeFaults(b, shot) {
    const scale = await b.run(() => window.devicePixelRatio);
    const problems = [];
    for (const id of edged) {
        const [x, y, w, h, borders] = await b.run((id) => {
            const e = document.getElementById(id), r = e.getBoundingClientRect(), s = getComputedStyle(e);
            return [r.left, r.top, r.width, r.height,
                [s.borderLeftWidth, s.borderRightWidth, s.borderTopWidth, s.borderBottomWidth].map(parseFloat)];
        }, id);
        const at = (px, py) => shot.at(Math.floor(px * scale), Math.floor(py * scale));
        const cx = x + w / 2, cy = y + h / 2, d = 1 / scale;
        // Each side: a point just inside the edge, the way inward, and the border's width.
        const sides = { left: [x + d / 2, cy, 1, 0, borders[0]], right: [x + w - d / 2, cy, -1, 0, borders[1]],
            top: [cx, y + d / 2, 0, 1, borders[2]], bottom: [cx, y + h - d / 2, 0, -1, borders[3]] };
        const seen = [];
        for (const [side, [sx, sy, ix, iy, border]] of Object.entries(sides)) {
            const outside = at(sx - ix * 3, sy - iy * 3), inside = at(sx + ix * (border + 1), sy + iy * (border + 1));
            const band = [];
            for (let step = 0; step === 0 || step < border * scale - 0.01; ++step)
                band.push(at(sx + ix * step * d, sy + iy * step * d));
            const best = Math.max(...band.map((p) => Math.max(contrast(p, outside), contrast(p, inside))));
            seen.push([side, best, `${side} side ${best.toFixed(2)}:1 (face ${outside.join(' ')}, border ${band.map((p) => p.join(' ')).join(' / ')}, fill ${inside.join(' ')})`]);
        }
        if (seen.every(([, best]) => best < 3))
            problems.push(`${id}: ${seen.map(([, , text]) => text).join('; ')}`);
    }
    return problems;
}

// --- Text spacing ----------------------------------------------------------------------------

// WCAG 1.4.12's spacing, applied after load as a user's style sheet would be: a constructed
// style sheet, which the page's Content-Security-Policy leaves alone.
function spaced() {
    const sheet = new CSSStyleSheet();
    sheet.replaceSync(`* { line-height: 1.5 !important; letter-spacing: 0.12em !important; word-spacing: 0.16em !important; }
        p { margin-bottom: 2em !important; }`);
    document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
}

// Each text shown, and what keeps it from being whole: its em box across the line (as wide as its
// text, as tall as its font) out of its element's box within the border, or out of a box that
// clips it; an entry's text wider than the entry.
function broken(within) {
    const found = [];
    const show = (r) => `${r.left.toFixed(1)},${r.top.toFixed(1)} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`;
    const inside = (a, b) => a.left >= b.left - 0.01 && a.right <= b.right + 0.01
        && a.top >= b.top - 0.01 && a.bottom <= b.bottom + 0.01;
    const room = (e) => {
        const box = e.getBoundingClientRect(), s = getComputedStyle(e);
        const [l, r, t, b] = [s.borderLeftWidth, s.borderRightWidth, s.borderTopWidth, s.borderBottomWidth].map(parseFloat);
        return new DOMRect(box.left + l, box.top + t, box.width - l - r, box.height - t - b);
    };
    const shown = (e) => e.getClientRects().length && getComputedStyle(e).visibility === 'visible'
        && !e.closest('.offscreen, [hidden]');
    for (const e of document.querySelectorAll(`${within} *`)) {
        if (!shown(e))
            continue;
        if (e.tagName === 'INPUT') {
            if (e.scrollWidth > e.clientWidth)
                found.push(`${e.id}: "${e.value}" ${e.scrollWidth} px wide in ${e.clientWidth}`);
            continue;
        }
        for (const node of e.childNodes) {
            if (node.nodeType !== Node.TEXT_NODE || !node.data.trim())
                continue;
            const what = `${e.id || e.tagName.toLowerCase()}: "${node.data.trim()}"`;
            const range = document.createRange();
            range.selectNodeContents(node);
            const size = parseFloat(getComputedStyle(e).fontSize);
            for (const line of range.getClientRects()) {
                if (!line.width)
                    continue;
                const text = new DOMRect(line.left, line.top + (line.height - size) / 2, line.width, size);
                if (!inside(text, room(e)))
                    found.push(`${what} at ${show(text)}, out of its box ${show(room(e))}`);
                for (let clip = e.parentElement; clip && clip !== document.body; clip = clip.parentElement) {
                    const s = getComputedStyle(clip);
                    if ((s.overflowX !== 'visible' || s.overflowY !== 'visible') && !inside(text, room(clip)))
                        found.push(`${what} at ${show(text)}, clipped by ${clip.id || clip.tagName.toLowerCase()} ${show(room(clip))}`);
                }
            }
        }
    }
    return found;
}

async function spacing(b) {
    // The readouts, the shares and the mark on show, then the version box's texts.
    await b.open(url);
    await started(b);
    await states[1][1](b);
    await states[2][1](b);
    await b.run(spaced);
    // The sheet taken, as a Content-Security-Policy that governed it would not let it be.
    const [spacing, size] = await b.run(() => ['letterSpacing', 'fontSize']
        .map((property) => getComputedStyle(document.getElementById('Label1_0'))[property]));
    if (Math.abs(parseFloat(spacing) - 0.12 * parseFloat(size)) > 0.01)
        throw new Error(`the spacing was not applied: letter-spacing ${spacing} at ${size}`);
    report(`${engineName}, text spacing: the window after a pick and a failed entry`, await b.run(broken, 'body'));
    await states[3][1](b);
    report(`${engineName}, text spacing: the version box`, await b.run(broken, '#Information'));
}

// --- The file --------------------------------------------------------------------------------

async function html() {
    const { HtmlValidate } = createRequire(join(resolve(modules), 'index.js'))('html-validate');
    const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });
    const { results } = await validator.validateFile(pagePath);
    report('html-validate, recommended', results.flatMap((r) => r.messages)
        .map((m) => `${m.line}:${m.column} ${m.ruleId}: ${m.message}`));
}

function description() {
    // The head as the file has it, before its script.
    const head = readFileSync(pagePath, 'utf8').split('</head>')[0];
    const metas = [...head.matchAll(/<meta\s[^>]*name="description"[^>]*>/g)].map(([tag]) => tag);
    const content = metas.map((tag) => tag.match(/content="([^"]*)"/)?.[1] ?? '');
    const problems = [];
    if (metas.length !== 1)
        problems.push(`${metas.length} meta descriptions in the head, wanted one`);
    else if (!/[\u3040-\u30ff\u3400-\u9fff]/u.test(content[0]))
        problems.push(`the description "${content[0]}" has no kana or kanji`);
    report(`the meta description${content.length === 1 ? `: ${content[0]}` : ''}`, problems);
}

// --- The run ---------------------------------------------------------------------------------

const work = mkdtempSync(join(tmpdir(), 'tessalu-web-audit-'));
const launch = (options = {}) => engines[engineName]({ scale: 1, profile: mkdtempSync(join(work, 'profile-')), modules, ...options });
try {
    if (check === 'html') {
        await html();
    } else if (check === 'description') {
        description();
    } else if (check === 'edges') {
        for (const [scheme, options] of schemes) {
            const b = await launch(options);
            try {
                await b.open(url);
                await started(b);
                // The scheme taken, as the page's media queries see it.
                const media = await b.run(() => ['(prefers-color-scheme: dark)', '(forced-colors: active)']
                    .map((query) => matchMedia(query).matches));
                const wanted = [Boolean(options.dark), scheme.startsWith('forced')];
                if (JSON.stringify(media) !== JSON.stringify(wanted))
                    throw new Error(`${scheme}: dark and forced colours are ${media}, wanted ${wanted}`);
                // The edges at rest: a focused entry's ring, drawn over its border, is another
                // matter than the edge that shows where the entry is.
                await b.run(() => document.activeElement.blur());
                await edges(b, scheme);
            } finally {
                await b.close();
            }
        }
    } else {
        const b = await launch();
        try {
            await (check === 'axe' ? axe : spacing)(b);
        } finally {
            await b.close();
        }
    }
} finally {
    rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
