// Helpers of the browser tests and the page's benchmark: a local web server for the built page,
// the installed Chromium (headless, through its DevTools protocol), and the page's own view of
// the game (window.m3Page: its scene, state probe and the places of named elements).
import puppeteer from 'puppeteer-core';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

export const chromiumPath = process.env.CHROMIUM || '/usr/bin/chromium';
// A phone-sized portrait viewport (CSS pixels).
export const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

const types = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
    '.css': 'text/css', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
    '.png': 'image/png', '.json': 'application/json',
};

// The byte range of one file inside the data package, from the loader's file list in match3.js.
export function packageRange(pageDir, file) {
    const js = fs.readFileSync(path.join(pageDir, 'match3.js'), 'utf8');
    const escaped = file.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
    const m = new RegExp('"filename":\\s*"' + escaped + '",\\s*"start":\\s*(\\d+),\\s*"end":\\s*(\\d+)').exec(js);
    if (!m) throw new Error(file + ' is not in the data package');
    return [Number(m[1]), Number(m[2])];
}

// Serves the page folder on 127.0.0.1 at a free port. Under /broken/ the same page is served
// with its data package's build list damaged; /ref/ serves files of `refDir`.
export async function serve(pageDir, refDir) {
    const broken = () => {
        const data = Buffer.from(fs.readFileSync(path.join(pageDir, 'match3.data')));
        const [start, end] = packageRange(pageDir, '/assets/build.json');
        data.fill(0x20, start, end);
        data.write('{"scenes": [ broken', start);
        return data;
    };
    const server = http.createServer((req, res) => {
        let url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
        let body = null;
        let file;
        if (url.startsWith('/ref/') && refDir) {
            file = path.join(refDir, path.basename(url));
        } else {
            const isBroken = url.startsWith('/broken/');
            if (isBroken) url = url.slice('/broken'.length);
            if (url.endsWith('/')) url += 'index.html';
            file = path.join(pageDir, path.normalize(url).replace(/^(\.\.[/\\])+/, ''));
            if (isBroken && path.basename(file) === 'match3.data') body = broken();
        }
        try {
            if (!body) body = fs.readFileSync(file);
        } catch {
            res.writeHead(404);
            res.end('not found');
            return;
        }
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
            'Content-Length': body.length, 'Cache-Control': 'no-store' });
        res.end(body);
    });
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    return { server, url: 'http://127.0.0.1:' + server.address().port + '/' };
}

export async function launch(extraArgs = []) {
    const args = ['--headless=new', '--no-first-run', '--no-default-browser-check', '--mute-audio',
        '--autoplay-policy=user-gesture-required', ...extraArgs];
    // Chromium's sandbox refuses to run as root (CI machines); elsewhere it stays on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'm3-chromium-'));
    const browser = await puppeteer.launch({ executablePath: chromiumPath, headless: true, args, userDataDir });
    browser.on('disconnected', () => {
        try { fs.rmSync(userDataDir, { recursive: true, force: true, maxRetries: 5 }); } catch { /* Chromium's helpers may still write there; the folder is in the temporary folder */ }
    });
    return browser;
}

export function withTimeout(promise, ms, what) {
    let timer;
    return Promise.race([promise.finally(() => clearTimeout(timer)),
        new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(what + ': no result within ' + ms / 1000 + ' s')), ms); })]);
}

// Opens the page in a tab and waits for its first frame (or its error message).
export async function openPage(context, url, viewport = phone) {
    const page = await context.newPage();
    page.consoleLines = [];
    page.on('console', (m) => page.consoleLines.push(m.type() + ': ' + m.text()));
    page.on('pageerror', (e) => page.consoleLines.push('pageerror: ' + e.message));
    await page.setViewport(viewport);
    await page.goto(url);
    await page.waitForFunction(() => window.m3Page && (window.m3Page.firstFrameMs || window.m3Page.error), { timeout: 30000 });
    return page;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function waitFor(page, fn, arg, timeout = 20000) {
    await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
}

export const waitScene = (page, name, timeout = 20000) =>
    waitFor(page, (n) => window.m3Page.scene === n, name, timeout);

export const probe = (page, names = []) => page.evaluate((n) => window.m3Page.probe(n), names);

// The page point of a named element, once it is on screen.
export async function pointOf(page, name, timeout = 10000) {
    const start = Date.now();
    for (;;) {
        const p = (await probe(page, [name])).elements[name];
        if (p) return p;
        if (Date.now() - start > timeout) throw new Error('the element ' + name + ' did not show');
        await sleep(100);
    }
}

export async function tap(page, [x, y]) {
    await page.touchscreen.touchStart(x, y);
    await sleep(60);
    await page.touchscreen.touchEnd();
    await sleep(60);
}

// Press, move onto the neighbour in a few steps, release: the swap gesture, by touch.
export async function swipe(page, [x1, y1], [x2, y2]) {
    await page.touchscreen.touchStart(x1, y1);
    await sleep(60);
    for (let i = 1; i <= 4; ++i) {
        await page.touchscreen.touchMove(x1 + ((x2 - x1) * i) / 4, y1 + ((y2 - y1) * i) / 4);
        await sleep(30);
    }
    await page.touchscreen.touchEnd();
    await sleep(60);
}

// The canvas as the player sees it: the number of distinct colours (4 bits a channel) and a grid
// of mean colours over the letterboxed 9:16 game screen.
export function canvasLook(page, columns = 9, rows = 16) {
    return page.evaluate(({ columns, rows }) => {
        const canvas = document.getElementById('canvas');
        const ctx = canvas.getContext('2d');
        const w = canvas.width, h = canvas.height;
        const gw = Math.min(w, Math.floor((h * 9) / 16)), gh = Math.min(h, Math.floor((w * 16) / 9));
        const x0 = Math.floor((w - gw) / 2), y0 = Math.floor((h - gh) / 2);
        const data = ctx.getImageData(x0, y0, gw, gh).data;
        return window.m3Look(data, gw, gh, columns, rows);
    }, { columns, rows });
}

// The same measures of a reference picture served under /ref/.
export function referenceLook(page, file, columns = 9, rows = 16) {
    return page.evaluate(async ({ file, columns, rows }) => {
        const img = new Image();
        img.src = '/ref/' + file;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.naturalWidth;
        c.height = img.naturalHeight;
        const ctx = c.getContext('2d');
        ctx.drawImage(img, 0, 0);
        return window.m3Look(ctx.getImageData(0, 0, c.width, c.height).data, c.width, c.height, columns, rows);
    }, { file, columns, rows });
}

// The same measures of what the screen shows (a screenshot of the page, at its device pixel
// ratio), over the 9:16 rectangle in its middle.
export async function screenLook(page, columns = 9, rows = 16) {
    const png = await page.screenshot({ encoding: 'base64' });
    return page.evaluate(async ({ png, columns, rows }) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + png;
        await img.decode();
        const w = img.naturalWidth, h = img.naturalHeight;
        const gw = Math.min(w, Math.floor((h * 9) / 16)), gh = Math.min(h, Math.floor((w * 16) / 9));
        const c = document.createElement('canvas');
        c.width = gw;
        c.height = gh;
        const ctx = c.getContext('2d');
        ctx.drawImage(img, -Math.floor((w - gw) / 2), -Math.floor((h - gh) / 2));
        return window.m3Look(ctx.getImageData(0, 0, gw, gh).data, gw, gh, columns, rows);
    }, { png, columns, rows });
}

// Installs m3Look in the page: the measures canvasLook, screenLook and referenceLook return.
export async function installLook(page) {
    await page.evaluate(() => {
        window.m3Look = (data, w, h, columns, rows) => {
            const colours = new Set();
            const sums = new Float64Array(columns * rows * 3), counts = new Float64Array(columns * rows);
            for (let y = 0; y < h; ++y) {
                const gy = Math.min(rows - 1, Math.floor((y * rows) / h));
                for (let x = 0; x < w; ++x) {
                    const i = (y * w + x) * 4;
                    colours.add(((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4));
                    const g = gy * columns + Math.min(columns - 1, Math.floor((x * columns) / w));
                    sums[g * 3] += data[i]; sums[g * 3 + 1] += data[i + 1]; sums[g * 3 + 2] += data[i + 2];
                    counts[g] += 1;
                }
            }
            const grid = [];
            for (let g = 0; g < columns * rows; ++g)
                for (let c = 0; c < 3; ++c) grid.push(counts[g] ? sums[g * 3 + c] / counts[g] : 0);
            return { colours: colours.size, grid };
        };
    });
}

// The mean difference of two grids of mean colours (0..255).
export function gridDifference(a, b) {
    let sum = 0;
    for (let i = 0; i < a.grid.length; ++i) sum += Math.abs(a.grid[i] - b.grid[i]);
    return sum / a.grid.length;
}
