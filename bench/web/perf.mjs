// The web page's figures in the installed headless Chromium (docs/performance.md):
//   flock /work/measure.lock taskset -c 0,1 node bench/web/perf.mjs --page build-web/page
// first frame after navigation, the gzip-compressed download, the frame interval on Level7
// during 10 s of cascades, and the CPU the page takes (browser processes included) resting on
// Level7's goal window for 15 s.
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, openPage, phone, pointOf, probe, serve, sleep, swipe, tap, waitFor, waitScene } from '../../tests/web/lib.mjs';

const i = process.argv.indexOf('--page');
const pageDir = path.resolve(i > 0 ? process.argv[i + 1] : 'build-web/page');
const r = process.argv.indexOf('--runs');
const runs = r > 0 ? Number(process.argv[r + 1]) : 3;

function gzipSize(file) {
    return zlib.gzipSync(fs.readFileSync(path.join(pageDir, file)), { level: 9 }).length;
}

// CPU seconds (user + system) of a process and all its descendants, from /proc.
function treeCpuSeconds(rootPid) {
    const hz = 100;
    const children = new Map();
    const cpu = new Map();
    for (const entry of fs.readdirSync('/proc')) {
        if (!/^\d+$/.test(entry)) continue;
        try {
            const stat = fs.readFileSync('/proc/' + entry + '/stat', 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            const ppid = Number(fields[1]);
            cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / hz);
            if (!children.has(ppid)) children.set(ppid, []);
            children.get(ppid).push(Number(entry));
        } catch { /* the process ended meanwhile */ }
    }
    let total = 0;
    const stack = [rootPid];
    while (stack.length) {
        const pid = stack.pop();
        total += cpu.get(pid) || 0;
        stack.push(...(children.get(pid) || []));
    }
    return total;
}

const percentile = (values, p) => {
    const sorted = [...values].sort((a, b) => a - b);
    return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
};

const site = await serve(pageDir);
const browser = await launch();
const results = { firstFrameMs: [], p95Ms: [], restingCpuPercent: [] };
try {
    for (let run = 0; run < runs; ++run) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url);
        results.firstFrameMs.push(await page.evaluate(() => window.m3Page.firstFrameMs));
        await context.close();
    }
    for (let run = 0; run < runs; ++run) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url + '?scene=Level7&seed=' + (7 + run), phone);
        await waitScene(page, 'Level7');
        // Resting on the goal window: nothing pressed for 15 s after it has slid on.
        await pointOf(page, 'StartButton');
        await sleep(2000);
        const pid = browser.process().pid;
        const cpu0 = treeCpuSeconds(pid), t0 = Date.now();
        await sleep(15000);
        const cpu1 = treeCpuSeconds(pid), t1 = Date.now();
        results.restingCpuPercent.push((100 * (cpu1 - cpu0)) / ((t1 - t0) / 1000));
        // Cascades: the suggested swap whenever the board takes one, for 10 s, with the
        // browser's animation-frame intervals recorded meanwhile.
        await tap(page, await pointOf(page, 'StartButton'));
        await waitFor(page, () => { const p = window.m3Page.probe([]); return p.swap && p.board.inputEnabled; }, null, 15000);
        await page.evaluate(() => {
            window.m3Intervals = [];
            let last = performance.now();
            const tick = (now) => { window.m3Intervals.push(now - last); last = now; if (window.m3Intervals.length < 100000) requestAnimationFrame(tick); };
            requestAnimationFrame(tick);
        });
        const end = Date.now() + 10000;
        while (Date.now() < end) {
            const p = await probe(page);
            if (p.swap && p.board.inputEnabled && !p.board.isRefilling) await swipe(page, p.swap.from, p.swap.to);
            else await sleep(50);
        }
        const intervals = await page.evaluate(() => window.m3Intervals.slice(1));
        results.p95Ms.push(percentile(intervals, 95));
        await context.close();
    }
} finally {
    await browser.close();
    site.server.close();
}
const wasm = gzipSize('match3.wasm'), data = gzipSize('match3.data'), js = gzipSize('match3.js');
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';
console.log('first frame after navigation (ms): ' + results.firstFrameMs.map((v) => v.toFixed(0)).join(', '));
console.log('download, gzip -9: wasm ' + mb(wasm) + ' + data ' + mb(data) + ' = ' + mb(wasm + data) + ' (and match3.js ' + mb(js) + ')');
console.log('Level7, 10 s of cascades, p95 frame interval (ms): ' + results.p95Ms.map((v) => v.toFixed(1)).join(', '));
console.log('Level7 goal window, 15 s at rest, CPU (% of a core, browser included): ' + results.restingCpuPercent.map((v) => v.toFixed(1)).join(', '));
