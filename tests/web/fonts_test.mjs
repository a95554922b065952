// SPDX-License-Identifier: MIT
// Every text of the page whole with each Japanese Gothic face a Linux machine may have, that
// face the only Japanese one the browser can find (the machine's font configuration, every face
// that covers Japanese refused but that package's files): after a pick and a bad entry, each
// text lies within its control's box, none runs into another, and an entry shows its three
// characters. Chromium also tells the face it drew each text with, which must be that one.
// Usage: node fonts_test.mjs chromium|firefox|webkit PAGE [NODE_MODULES]
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import * as engines from './drivers.mjs';
import { requireFiles } from './drivers.mjs';

const [engineName, pagePath, modules] = process.argv.slice(2);

// Each package's font files, and the face the page must then draw with (as Chromium names it).
const faces = {
    ipa: { face: 'IPAPGothic', files: ['/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf',
        '/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf'] },
    vl: { face: 'VL PGothic', files: ['/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf',
        '/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf'] },
    takao: { face: 'TakaoPGothic', files: ['/usr/share/fonts/truetype/takao-gothic/TakaoGothic.ttf',
        '/usr/share/fonts/truetype/takao-gothic/TakaoPGothic.ttf'] },
    noto: { face: 'Noto Sans CJK JP', files: ['/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc',
        '/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc'] },
};
requireFiles([pagePath, ...Object.values(faces).flatMap((f) => f.files)]);

// What is not whole, read in the page: each text on one line, its em box (the size of its font
// across the middle of the line) within its control's room and clear of the other controls, and
// each entry's text within its width. The font's whole line can be taller than a label's box
// (Noto Sans CJK JP's is 24 pixels at 16), which clips nothing in the page.
function faults() {
    const found = [];
    const inside = (a, b) => a.left >= b.left - 0.01 && a.right <= b.right + 0.01
        && a.top >= b.top - 0.01 && a.bottom <= b.bottom + 0.01;
    const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const show = (r) => `${r.left.toFixed(1)},${r.top.toFixed(1)} ${r.width.toFixed(1)}x${r.height.toFixed(1)}`;
    const controls = [...document.getElementById('Form1').children];
    for (const control of controls) {
        if (control.tagName === 'INPUT') {
            if (control.scrollWidth > control.clientWidth)
                found.push(`${control.id}: "${control.value}" ${control.scrollWidth} px wide in ${control.clientWidth}`);
            continue;
        }
        for (const holder of [control, ...control.querySelectorAll('*')]) {
            const node = [...holder.childNodes].find((n) => n.nodeType === Node.TEXT_NODE && n.data.trim());
            if (!node)
                continue;
            const range = document.createRange();
            range.selectNodeContents(node);
            const lines = new Set([...range.getClientRects()].map((r) => Math.round(r.top)));
            const line = range.getBoundingClientRect();
            const size = parseFloat(getComputedStyle(holder).fontSize);
            const text = new DOMRect(line.left, line.top + (line.height - size) / 2, line.width, size);
            const box = control.getBoundingClientRect();
            const style = getComputedStyle(control);
            const room = new DOMRect(box.left + parseFloat(style.borderLeftWidth), box.top + parseFloat(style.borderTopWidth),
                box.width - parseFloat(style.borderLeftWidth) - parseFloat(style.borderRightWidth),
                box.height - parseFloat(style.borderTopWidth) - parseFloat(style.borderBottomWidth));
            const what = `${control.id}: "${node.data}"`;
            if (lines.size !== 1)
                found.push(`${what} on ${lines.size} lines`);
            if (!inside(text, room))
                found.push(`${what} at ${show(text)}, out of ${show(room)}`);
            for (const other of controls)
                if (other !== control && meets(text, other.getBoundingClientRect()))
                    found.push(`${what} at ${show(text)} runs into ${other.id}`);
        }
    }
    return found;
}

const work = mkdtempSync(join(tmpdir(), 'tessalu-web-fonts-'));
let failed = 0;
try {
    for (const [name, { face, files }] of Object.entries(faces)) {
        const config = join(work, `${name}.conf`);
        writeFileSync(config, `<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><include>/etc/fonts/fonts.conf</include><selectfont>
<rejectfont><pattern><patelt name="lang"><string>ja</string></patelt></pattern></rejectfont>
<acceptfont>${files.map((f) => `<pattern><patelt name="file"><string>${f}</string></patelt></pattern>`).join('')}</acceptfont>
</selectfont></fontconfig>\n`);
        // The browser and its driver take the configuration from the environment they start in.
        process.env.FONTCONFIG_FILE = config;
        const profile = mkdtempSync(join(work, `profile-${name}-`));
        const b = await engines[engineName]({ scale: 1, profile, modules, display: process.env.DISPLAY });
        try {
            await b.open(pathToFileURL(pagePath).href);
            // A pick in the middle of the strip and a bad entry: the readouts, the shares and the
            // mark are on show with the headings and the button.
            const [x, y] = await b.run(() => {
                const r = document.getElementById('Strip').getBoundingClientRect();
                return [r.left + 100.5, r.top + r.height / 2];
            });
            await b.pointer('mouse', [{ type: 'pointerMove', x, y }, { type: 'pointerDown', button: 0 },
                { type: 'pointerUp', button: 0 }]);
            await b.run(() => { const e = document.getElementById('Text1_0'); e.focus(); e.select(); });
            await b.keys('x');
            await engines.waitUntil('the mark on end 0', () => b.run(() =>
                document.getElementById('Picture1_0').textContent.includes('エラー')));
            await b.run(() => { const e = document.getElementById('Text1_3'); e.focus(); e.select(); });
            await b.keys('２５５');
            const problems = await b.run(faults);
            if (b.cdp) {
                await b.cdp('DOM.enable', {});
                await b.cdp('CSS.enable', {});
                const { root } = await b.cdp('DOM.getDocument', { depth: -1 });
                for (const id of ['Label1_0', 'Label2_3', 'Command1']) {
                    const { nodeId } = await b.cdp('DOM.querySelector', { nodeId: root.nodeId, selector: `#${id}` });
                    const { fonts } = await b.cdp('CSS.getPlatformFontsForNode', { nodeId });
                    const used = fonts.map((f) => f.familyName);
                    if (!used.includes(face))
                        problems.push(`${id}: drawn with ${used.join(', ')}, not ${face}`);
                }
            }
            const button = await b.run(() => getComputedStyle(document.getElementById('Command1')).fontSize);
            console.log(`${problems.length ? 'FAIL' : 'ok  '} ${engineName}, ${face} alone (the button's text ${button})`
                + problems.map((p) => `\n     ${p}`).join(''));
            failed += problems.length ? 1 : 0;
        } finally {
            await b.close();
        }
    }
} finally {
    rmSync(work, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
