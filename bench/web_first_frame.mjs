// SPDX-License-Identifier: MIT
// The page's first frame against a blank page with the same fonts and texts but no program, in
// Chromium, interleaved; and the page's size, part by part. Prints web_first_frame_vs_blank (the
// ratio of the medians) and web_file_bytes.
// Usage: node web_first_frame.mjs PAGE [RUNS]
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { gzipSync } from 'node:zlib';
import { chromium } from '../tests/web/drivers.mjs';

const [pagePath, runsText] = process.argv.slice(2);
const runs = Number(runsText || 31);
const page = readFileSync(pagePath, 'utf8');

// What each part weighs: the module (base64 in the file), the rest of the script, the markup and
// style.
const module64 = page.match(/base64,([A-Za-z0-9+/=]+)/)[1];
const scripts = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)].map((m) => m[1]).join('');
const bytes = Buffer.byteLength(page);
console.log(`web_file_bytes ${bytes} (gzip ${gzipSync(page).length}): module ${Buffer.from(module64, 'base64').length}`
    + ` as ${module64.length} of base64, script ${Buffer.byteLength(scripts) - module64.length},`
    + ` markup and style ${bytes - Buffer.byteLength(scripts)}`);

// The blank page: the same document without its script, so the same fonts and texts are laid
// out and painted, and nothing is computed or drawn on the strip.
const work = mkdtempSync(join(tmpdir(), 'tessalu-bench-'));
const blank = join(work, 'blank.html');
writeFileSync(blank, page.replace(/<script>[\s\S]*?<\/script>/g, ''));

const median = (values) => values.sort((a, b) => a - b)[values.length >> 1];
const firstPaint = async (b, url) => {
    await b.open(url);
    return b.run(() => new Promise((done) => {
        const seen = () => performance.getEntriesByType('paint').find((e) => e.name === 'first-paint');
        const wait = () => (seen() ? done(seen().startTime) : requestAnimationFrame(wait));
        wait();
    }));
};
const b = await chromium({ scale: 1, profile: join(work, 'profile') });
const times = { page: [], blank: [] };
try {
    // One load of each first, so that both are read from the same warm caches.
    await firstPaint(b, pathToFileURL(pagePath).href);
    await firstPaint(b, pathToFileURL(blank).href);
    for (let i = 0; i < runs; ++i) {
        times.page.push(await firstPaint(b, pathToFileURL(pagePath).href));
        times.blank.push(await firstPaint(b, pathToFileURL(blank).href));
    }
} finally {
    await b.close();
    rmSync(work, { recursive: true, force: true });
}
const [p, q] = [median(times.page), median(times.blank)];
console.log(`first frame: page ${p.toFixed(1)} ms, blank ${q.toFixed(1)} ms (medians of ${runs}, Chromium)`);
console.log(`web_first_frame_vs_blank ${(p / q).toFixed(3)}`);
