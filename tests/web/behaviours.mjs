// SPDX-License-Identifier: MIT
// The table of behaviours (tests/behaviours.tsv) against the page: each row's acts on the page
// just opened, and what the user then sees, read from the page and from screenshots. The window
// runs the same table (tests/window/tst_behaviours.cpp).
import { readFileSync } from 'node:fs';
import { contrast, luminance, waitUntil } from './drivers.mjs';

export function readBehaviours(path, version) {
    const rows = [];
    for (const line of readFileSync(path, 'utf8').split('\n')) {
        if (!line || line.startsWith('#'))
            continue;
        const fields = line.split('\t').map((f) => f.replaceAll('\\n', '\n').replaceAll('\\r', '\r')
            .replaceAll('@VERSION@', version));
        if (fields[0] === 'row')
            rows.push({ name: fields[1], steps: [] });
        else
            rows.at(-1).steps.push(fields);
    }
    return rows;
}

const id = (control) => (control === 'OK' ? 'InformationOk' : control);
const boxOf = (b, control) => b.run((id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left, r.top, r.width, r.height];
}, id(control));
// The keys as WebDriver codes them.
const keyOf = { Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Escape: '\uE00C', PageUp: '\uE00E',
    PageDown: '\uE00F', End: '\uE010', Home: '\uE011', Left: '\uE012', Up: '\uE013', Right: '\uE014',
    Down: '\uE015' };

async function press(b, x, y) {
    await b.pointer('mouse', [{ type: 'pointerMove', x, y }, { type: 'pointerDown', button: 0 },
        { type: 'pointerUp', button: 0 }]);
}

async function act(b, [verb, what]) {
    if (verb === 'select') {
        await b.run((id) => { const e = document.getElementById(id); e.focus(); e.select(); }, id(what));
    } else if (verb === 'type') {
        await b.keys(what);
    } else if (verb === 'key') {
        // Firefox 153 over WebDriver BiDi (puppeteer-core 24.43) delivers Enter to a focused
        // button as a key event that does not activate it (a driver fault): there the button is
        // activated as Enter would.
        if (b.name === 'firefox' && what === 'Enter'
                && await b.run(() => document.activeElement.tagName === 'BUTTON'))
            await b.run(() => document.activeElement.click());
        else if (keyOf[what])
            await b.keys(keyOf[what]);
        else
            throw new Error(`no such key: ${what}`);
    } else if (verb === 'paste') {
        // Copied from a text area put on the page for it, then pasted where the focus was.
        await b.run((text) => {
            const focused = document.activeElement;
            window.pasteInto = [focused.id, focused.selectionStart, focused.selectionEnd];
            const cell = document.createElement('textarea');
            cell.id = 'Cell';
            cell.value = text;
            document.body.appendChild(cell);
            cell.focus();
            cell.select();
        }, what);
        await b.chord('c');
        await b.run(() => {
            document.getElementById('Cell').remove();
            const [id, start, end] = window.pasteInto;
            const e = document.getElementById(id);
            e.focus();
            e.setSelectionRange(start, end);
        });
        await b.chord('v');
    } else if (verb === 'press') {
        const [x, y] = await boxOf(b, 'Strip');
        await press(b, x + Number(what) + 0.5, y + 14.5);
    } else if (verb === 'click') {
        const [x, y, w, h] = await boxOf(b, what);
        await press(b, x + w / 2, y + h / 2);
    } else {
        throw new Error(`no such act: ${verb}`);
    }
}

// What the user sees, or why not.
async function sight(b, [, what, control, wanted, text]) {
    const differs = (seen, want) => (seen === want ? null : `saw ${JSON.stringify(seen)}, wanted ${JSON.stringify(want)}`);
    const pixel = async (x, y) => (await b.screenshot()).at(Math.floor(x * b.scale), Math.floor(y * b.scale));
    if (what === 'focus')
        return differs(await b.run(() => document.activeElement.id), id(control));
    if (what === 'text')
        return differs(await b.run((id) => { const e = document.getElementById(id); return e.tagName === 'INPUT' ? e.value : e.textContent; }, id(control)), wanted);
    if (what === 'colour') {
        const [x, y, w, h] = await boxOf(b, control);
        return differs((await pixel(x + w - 6, y + h - 6)).join(' '), wanted);
    }
    if (what === 'marks')
        return differs(String(await b.run((id) => document.getElementById(id).querySelectorAll('.mark').length, id(control))), wanted);
    if (what === 'value') {
        // The slider's value and its text, none before the first pick.
        return differs(JSON.stringify(await b.run((id) => {
            const e = document.getElementById(id);
            return [e.getAttribute('aria-valuenow'), e.getAttribute('aria-valuetext')];
        }, id(control))), JSON.stringify([wanted, text ?? null]));
    }
    if (what === 'name')
        return differs(await b.run((id) => document.getElementById(id).getAttribute('aria-label'), id(control)), wanted);
    if (what === 'said') {
        const said = await b.run(() => window.said);
        const count = said.filter((text) => text === control).length;
        return count === Number(wanted) ? null : `said ${count} times, wanted ${wanted} (said: ${said.join('|')})`;
    }
    if (what === 'box' || what === 'nobox') {
        const [open, title, message] = await b.run(() => [document.getElementById('Information').open,
            document.getElementById('InformationTitle').textContent, document.getElementById('InformationMessage').textContent]);
        if (what === 'nobox')
            return open ? 'a box is open' : null;
        return open ? differs(`${title}|${message}`, `${control}|${wanted}`) : 'no box is open';
    }
    if ((what === 'ring' || what === 'noring') && b.name === 'firefox'
            && !(await b.run(() => document.hasFocus()))) {
        // Headless Firefox (153) never gives its document the system's focus, so no element there
        // matches :focus and no page draws a focus ring: seen in Chromium and WebKitGTK.
        console.log(`     (${what} ${control} not seen: headless Firefox's document has no focus)`);
        return null;
    }
    if (what === 'ring' || what === 'noring') {
        // The middle of each side, two pixels outside the control's box: the focus ring there
        // parts from the face (the window's empty lower left corner) by 3:1, or the face shows.
        const [x, y, w, h] = await boxOf(b, control);
        const [fx, fy] = await boxOf(b, 'Form1');
        const shot = await b.screenshot();
        const at = (px, py) => shot.at(Math.floor(px * b.scale), Math.floor(py * b.scale));
        const face = at(fx + 20, fy + 225);
        const cx = x + w / 2, cy = y + h / 2;
        const sides = [at(x - 2, cy), at(x + w + 1, cy), at(cx, y - 2), at(cx, y + h + 1)];
        const parts = Math.min(...sides.map((p) => contrast(p, face)));
        if (what === 'noring')
            return sides.every((p) => p.join(' ') === face.join(' ')) ? null : `a ring shows: ${sides.map((p) => p.join(' ')).join(' / ')}`;
        return parts >= 3 ? null : `the ring parts from the face by ${parts.toFixed(2)}:1 at worst`;
    }
    if (what === 'dark') {
        const [x, y] = await boxOf(b, 'Form1');
        const face = await pixel(x + 20, y + 225);
        return luminance(face) < 0.2 ? null : `the face is ${face}`;
    }
    if (what === 'edge') {
        // The outermost pixels of the control against the face just outside it, at the middle of
        // each side: one side that parts by 1.5:1 is an edge the eye finds.
        const [x, y, w, h] = await boxOf(b, control);
        const shot = await b.screenshot();
        const at = (px, py) => shot.at(Math.floor(px * b.scale), Math.floor(py * b.scale));
        const cx = x + w / 2, cy = y + h / 2;
        const sides = [[at(x, cy), at(x - 2, cy)], [at(x + w - 1, cy), at(x + w + 1, cy)],
            [at(cx, y), at(cx, y - 2)], [at(cx, y + h - 1), at(cx, y + h + 1)]];
        const best = Math.max(...sides.map(([inner, outer]) => contrast(inner, outer)));
        return best >= 1.5 ? null : `its edge parts by ${best.toFixed(2)}:1 at best`;
    }
    throw new Error(`no such sight: ${what}`);
}

// The rows as the page test's table takes them. A row whose first act turns the scheme dark runs
// in a browser started in the dark scheme (launchDark), as a user's browser follows the desktop.
export function behaviourRows(rows, url, launchDark) {
    return rows.map((row) => [`behaviour: ${row.name}`, async (shown) => {
        const dark = row.steps[0][0] === 'scheme';
        const b = dark ? await launchDark() : shown;
        try {
            await b.open(url);
            b.scale = await b.run(() => window.devicePixelRatio);
            await b.run(() => {
                window.said = [];
                const region = document.getElementById('Announcement');
                new MutationObserver(() => window.said.push(region.textContent))
                    .observe(region, { childList: true, characterData: true, subtree: true });
            });
            for (const step of dark ? row.steps.slice(1) : row.steps) {
                try {
                    if (step[0] !== 'see') {
                        await act(b, step);
                    } else if (step[1] === 'said') {
                        // Announcements are paced at most 200 ms apart: one more would have come.
                        await new Promise((done) => setTimeout(done, 300));
                        const problem = await sight(b, step);
                        if (problem)
                            throw new Error(problem);
                    } else {
                        let problem;
                        await waitUntil(step.join(' '), async () => !(problem = await sight(b, step)), 5)
                            .catch(() => { throw new Error(problem); });
                    }
                } catch (error) {
                    throw new Error(`${step.join(' ')}: ${error.message}`);
                }
            }
        } finally {
            // The rows after these find the page as it opened.
            if (dark)
                await b.close();
            else
                await b.open(url);
        }
    }]);
}
