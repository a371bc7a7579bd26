// The web page's figures in the installed headless Chromium (docs/performance.md):
//   flock /work/measure.lock taskset -c 0,1 node bench/web/perf.mjs --page build-web/page
// first frame after navigation, the gzip-compressed download, the frame interval on Level7
// during 10 s of cascades, and the CPU the page takes (browser processes included) resting on
// Level7's goal window for 15 s, beside the same browser's CPU with a blank page, a still canvas,
// a canvas whose page asks for every animation frame and a page playing silent sound (the
// baselines). `--only first,rest,restSound,cascade,baseline` measures some of them (restSound:
// resting after a tap that starts the sound; not in the default set); `--cold` starts a new
// browser (a fresh profile, no compiled code cached) for each first-frame run; `--dpr N` opens the
// Level7 pages at N device pixels per CSS pixel (1 by default).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, openPage, phone, pointOf, probe, serve, sleep, swipe, tap, waitFor, waitScene } from '../../tests/web/lib.mjs';

const i = process.argv.indexOf('--page');
const pageDir = path.resolve(i > 0 ? process.argv[i + 1] : 'build-web/page');
const r = process.argv.indexOf('--runs');
const runs = r > 0 ? Number(process.argv[r + 1]) : 3;
const o = process.argv.indexOf('--only');
const only = o > 0 ? process.argv[o + 1].split(',') : ['first', 'cascade', 'rest', 'baseline'];
const cold = process.argv.includes('--cold');
const d = process.argv.indexOf('--dpr');
const dpr = d > 0 ? Number(process.argv[d + 1]) : 1;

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

// The CPU (% of a core) the browser's processes take over `seconds`.
async function cpuPercent(browser, seconds) {
    const pid = browser.process().pid;
    const cpu0 = treeCpuSeconds(pid), t0 = Date.now();
    await sleep(seconds * 1000);
    const cpu1 = treeCpuSeconds(pid), t1 = Date.now();
    return (100 * (cpu1 - cpu0)) / ((t1 - t0) / 1000);
}

const baselines = {
    blank: '',
    stillCanvas: '<canvas width=390 height=844></canvas>',
    animationFrames: '<canvas width=390 height=844></canvas><script>const f = () => requestAnimationFrame(f); f();</script>',
    // Sound playing as the game's does (a script processor node of 1024 frames), silent.
    sound: '<script>const c = new AudioContext(), n = c.createScriptProcessor(1024, 0, 2); n.onaudioprocess = () => {}; n.connect(c.destination);</script>',
    sound4096: '<script>const c = new AudioContext(), n = c.createScriptProcessor(4096, 0, 2); n.onaudioprocess = () => {}; n.connect(c.destination);</script>',
};

const site = await serve(pageDir);
let browser = await launch();
const results = { firstFrameMs: [], p95Ms: [], restingCpuPercent: [], restingSoundCpuPercent: [], baseline: {} };
try {
    if (only.includes('baseline')) {
        for (const [name, html] of Object.entries(baselines)) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport(phone);
            await page.setContent(html);
            await sleep(2000);
            results.baseline[name] = await cpuPercent(browser, 10);
            await context.close();
        }
    }
    for (let run = 0; only.includes('first') && run < runs; ++run) {
        if (cold && run > 0) { await browser.close(); browser = await launch(); }
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url);
        results.firstFrameMs.push(await page.evaluate(() => window.m3Page.firstFrameMs));
        await context.close();
    }
    for (let run = 0; ['rest', 'restSound', 'cascade'].some((f) => only.includes(f)) && run < runs; ++run) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url + '?scene=Level7&seed=' + (7 + run), { ...phone, deviceScaleFactor: dpr });
        await waitScene(page, 'Level7');
        // Resting on the goal window: nothing pressed for 15 s after it has slid on.
        await pointOf(page, 'StartButton');
        if (only.includes('rest')) {
            await sleep(2000);
            results.restingCpuPercent.push(await cpuPercent(browser, 15));
        }
        if (only.includes('restSound')) {
            // The same after a tap on the letterbox's margin, which starts the sound (the
            // level's music plays on).
            await tap(page, [4, 4]);
            await sleep(2000);
            results.restingSoundCpuPercent.push(await cpuPercent(browser, 15));
        }
        if (!only.includes('cascade')) { await context.close(); continue; }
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
if (results.firstFrameMs.length) console.log('first frame after navigation (ms' + (cold ? ', a new browser each run' : '') + '): ' + results.firstFrameMs.map((v) => v.toFixed(0)).join(', '));
console.log('download, gzip -9: wasm ' + mb(wasm) + ' + data ' + mb(data) + ' = ' + mb(wasm + data) + ' (and match3.js ' + mb(js) + ')');
if (results.p95Ms.length) console.log('Level7, 10 s of cascades, p95 frame interval (ms): ' + results.p95Ms.map((v) => v.toFixed(1)).join(', '));
if (results.restingCpuPercent.length) console.log('Level7 goal window, 15 s at rest, CPU (% of a core, browser included): ' + results.restingCpuPercent.map((v) => v.toFixed(1)).join(', '));
if (results.restingSoundCpuPercent.length) console.log('the same after a tap, with the sound playing: ' + results.restingSoundCpuPercent.map((v) => v.toFixed(1)).join(', '));
for (const [name, v] of Object.entries(results.baseline)) console.log('baseline, ' + name + ', 10 s: CPU ' + v.toFixed(1) + ' % of a core');
