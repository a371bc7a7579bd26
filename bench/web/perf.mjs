// The web page's figures in the installed headless Chromium (docs/performance.md):
//   flock /work/measure.lock taskset -c 0,1 node bench/web/perf.mjs --page build-web/page
// first frame after navigation, the gzip-compressed download, the frame interval on Level7
// during 10 s of cascades, and the CPU the page takes (browser processes included) resting on
// Level7's goal window for 15 s, beside the same browser's CPU with a blank page, a still canvas,
// a canvas whose page asks for every animation frame and a page playing silent sound (the
// baselines: silent sound under each latency hint and processor size among them). `--only
// first,rest,restSound,cascade,baseline` measures some of them (restSound: resting after a tap
// that starts the sound, and how late an effect started then would be heard; not in the default
// set); `--baselines a,b` only those baselines; `--cold` starts a new browser (a fresh profile,
// no compiled code cached) for each first-frame run; `--dpr N` opens the Level7 pages at N
// device pixels per CSS pixel (1 by default).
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

// A page running an audio context with the latency hint `hint` (undefined: the browser's default,
// 'interactive') and `graph` built on it (`c`), which reports the context's state and latencies.
const soundPage = (hint, graph) => '<script>const c = new AudioContext(' +
    (hint === undefined ? '' : JSON.stringify({ latencyHint: hint })) + '); ' + graph +
    ' window.m3Sound = () => ({ state: c.state, rate: c.sampleRate, baseMs: 1000 * c.baseLatency, outputMs: 1000 * (c.outputLatency || 0) });</script>';
// Silent sound through a script processor node of `frames` frames, as SDL plays it (`tone`: a
// quiet 440 Hz tone, for the browser's cost of sound that is heard).
const scriptProcessor = (frames, tone) => 'const n = c.createScriptProcessor(' + frames + ', 0, 2); let k = 0; n.onaudioprocess = ' +
    (tone ? '(e) => { for (let ch = 0; ch < 2; ++ch) { const d = e.outputBuffer.getChannelData(ch); for (let i = 0; i < d.length; ++i) d[i] = 0.1 * Math.sin((k + i) * 0.0627); } k += ' + frames + '; };' : '() => {};') +
    ' n.connect(c.destination);';
const baselines = {
    blank: '',
    stillCanvas: '<canvas width=390 height=844></canvas>',
    animationFrames: '<canvas width=390 height=844></canvas><script>const f = () => requestAnimationFrame(f); f();</script>',
    sound: soundPage(undefined, scriptProcessor(1024)),
    sound2048: soundPage(undefined, scriptProcessor(2048)),
    tone: soundPage(undefined, scriptProcessor(1024, true)),
    sound4096: soundPage(undefined, scriptProcessor(4096)),
    loopingBuffer: soundPage(undefined, 'const b = c.createBufferSource(); b.buffer = c.createBuffer(2, c.sampleRate, c.sampleRate); b.loop = true; b.connect(c.destination); b.start();'),
};
// The floors under them: a running context with nothing connected (`context`), and the script
// processors, under each latency hint (`contextPlayback`, `sound4096Hint50ms`, ...).
for (const [suffix, hint] of [['', undefined], ['Playback', 'playback'], ['Hint50ms', 0.05], ['Hint100ms', 0.1], ['Hint200ms', 0.2]]) {
    baselines['context' + suffix] = soundPage(hint, '');
    if (hint === undefined) continue;
    baselines['sound' + suffix] = soundPage(hint, scriptProcessor(1024));
    baselines['sound2048' + suffix] = soundPage(hint, scriptProcessor(2048));
    baselines['tone' + suffix] = soundPage(hint, scriptProcessor(1024, true));
    baselines['tone2048' + suffix] = soundPage(hint, scriptProcessor(2048, true));
    baselines['sound4096' + suffix] = soundPage(hint, scriptProcessor(4096));
}
// `--baselines a,b` measures only those baselines.
const b = process.argv.indexOf('--baselines');
const baselineNames = b > 0 ? process.argv[b + 1].split(',') : Object.keys(baselines);

// How late a sound effect started now would be heard (ms): the game's sound after the buffer the
// browser last took from it (the script processor's playback time) and whatever is queued behind
// that, placed on the page's clock by the context's output timestamp (which includes the
// browser's output latency). The frame that starts the effect (at most one frame after the tap)
// comes on top.
async function installSoundLead(page) {
    await page.evaluate(() => {
        const sound = Module.SDL2.audioContext, node = Module.SDL2.audio.scriptProcessorNode;
        const handler = node.onaudioprocess;
        let last = null;
        node.onaudioprocess = (e) => { handler(e); last = { at: e.playbackTime, frames: e.outputBuffer.length }; };
        window.m3SoundLead = () => {
            if (!last) return null;
            const queuedMs = window.m3Page.probe([]).sound.queuedMs;
            const t = sound.getOutputTimestamp(), now = performance.now();
            return t.performanceTime + (last.at + last.frames / sound.sampleRate - t.contextTime) * 1000 + queuedMs - now;
        };
    });
}
const leads = { rest: [], cascade: [] };
const summary = (values) => values.length ? 'mean ' + (values.reduce((a, b) => a + b, 0) / values.length).toFixed(0) + ', ' +
    percentile(values, 5).toFixed(0) + ' to ' + percentile(values, 95).toFixed(0) + ' (5th to 95th percentile, ' + values.length + ' samples)' : 'none';

const site = await serve(pageDir);
let browser = await launch();
const results = { firstFrameMs: [], p95Ms: [], restingCpuPercent: [], restingSoundCpuPercent: [], baseline: {} };
try {
    if (only.includes('baseline')) {
        for (const name of baselineNames) {
            const context = await browser.createBrowserContext();
            const page = await context.newPage();
            await page.setViewport(phone);
            await page.setContent(baselines[name]);
            await sleep(2000);
            const cpu = await cpuPercent(browser, 10);
            const sound = await page.evaluate(() => window.m3Sound && window.m3Sound());
            results.baseline[name] = { cpu, sound };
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
            await installSoundLead(page);
            leads.rest.push(...await page.evaluate(async () => {
                const out = [];
                while (out.length < 100) {
                    await new Promise((resolve) => setTimeout(resolve, 10 + Math.random() * 30));
                    const lead = window.m3SoundLead();
                    if (lead !== null) out.push(lead);
                }
                return out;
            }));
        }
        if (!only.includes('cascade')) { await context.close(); continue; }
        // Cascades: the suggested swap whenever the board takes one, for 10 s, with the
        // browser's animation-frame intervals recorded meanwhile.
        await sleep(1000);  // the goal window slides on; its button takes presses at rest
        await tap(page, await pointOf(page, 'StartButton'));
        await waitFor(page, () => { const p = window.m3Page.probe([]); return p.swap && p.board.inputEnabled; }, null, 15000);
        await installSoundLead(page);
        await page.evaluate(() => {
            window.m3Intervals = [];
            let last = performance.now();
            const tick = (now) => { window.m3Intervals.push(now - last); last = now; if (window.m3Intervals.length < 100000) requestAnimationFrame(tick); };
            requestAnimationFrame(tick);
        });
        const end = Date.now() + 10000;
        while (Date.now() < end) {
            const p = await probe(page);
            const lead = await page.evaluate(() => window.m3SoundLead());
            if (lead !== null) leads.cascade.push(lead);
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
if (leads.rest.length) console.log('an effect started at rest with the music playing would be heard after (ms): ' + summary(leads.rest));
if (leads.cascade.length) console.log('an effect started during the cascades would be heard after (ms): ' + summary(leads.cascade));
for (const [name, { cpu, sound }] of Object.entries(results.baseline))
    console.log('baseline, ' + name + ', 10 s: CPU ' + cpu.toFixed(1) + ' % of a core' + (sound ? ' (sound ' + sound.state + ' at ' + sound.rate +
        ' Hz, base latency ' + sound.baseMs.toFixed(1) + ' ms, output latency ' + sound.outputMs.toFixed(1) + ' ms)' : ''));
