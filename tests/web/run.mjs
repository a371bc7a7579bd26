// The web page's tests in the installed headless Chromium: node run.mjs --page build-web/page
// [--ref docs/screenshots] [--screenshots DIR] [--only NAME].
// Each test has its own time limit and browser storage; the run fails on the first failure.
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {
    canvasLook, gridDifference, installLook, launch, openPage, phone, pointOf, probe, referenceLook,
    screenLook, serve, sleep, swipe, tap, waitFor, waitScene, withTimeout,
} from './lib.mjs';

const option = (name, fallback) => {
    const i = process.argv.indexOf('--' + name);
    return i > 0 ? process.argv[i + 1] : fallback;
};
const pageDir = path.resolve(option('page', 'build-web/page'));
const refDir = path.resolve(option('ref', 'docs/screenshots'));
const shotDir = option('screenshots', '');
const only = option('only', '');

async function shoot(page, name) {
    if (!shotDir) return;
    fs.mkdirSync(shotDir, { recursive: true });
    await page.screenshot({ path: path.join(shotDir, name) });
}

// Taps the name field, types a name and Enter, then PLAY and the mission selection's play
// button: Level1 (the first mission) loads.
async function enterNameAndPlay(page, name) {
    await waitScene(page, 'MainMenu');
    await tap(page, await pointOf(page, 'NameField'));
    await page.keyboard.type(name, { delay: 30 });
    await page.keyboard.press('Enter');
    await sleep(200);
    await tap(page, await pointOf(page, 'PlayButton'));
    await sleep(800);  // the mission selection opens over the hidden main menu
    await tap(page, await restingPointOf(page, 'PlayButton'));
    await waitScene(page, 'Level1');
}

// Where a named element is once it has stopped moving (two looks 200 ms apart agree), as a player
// would tap it. The advert banner no longer moves the buttons (its strip is kept free from its
// request until the scene load after it goes); this still guards a tap against any element that
// is settling.
async function restingPointOf(page, name, timeout = 10000) {
    const start = Date.now();
    let last = await pointOf(page, name, timeout);
    for (;;) {
        await sleep(200);
        const now = await pointOf(page, name, timeout);
        if (now[0] === last[0] && now[1] === last[1]) return now;
        if (Date.now() - start > timeout) throw new Error('the element ' + name + ' did not come to rest');
        last = now;
    }
}

// Taps Start and waits until the board takes a swap (a suggested swap exists and input is on).
async function startLevel(page) {
    await sleep(1000);  // the goal window slides on; its button takes presses at rest
    await tap(page, await pointOf(page, 'StartButton'));
    await waitFor(page, () => {
        const p = window.m3Page.probe([]);
        return p.swap && p.board && p.board.inputEnabled && !p.board.isRefilling;
    }, null, 15000);
}

async function swapOnce(page) {
    const before = await probe(page);
    await swipe(page, before.swap.from, before.swap.to);
    return before;
}

const tests = {
    // The splash is drawn, then the main menu, which looks like the desktop's (loosely: the
    // same colours in the same places) and is not a blank canvas.
    async splashThenMainMenu(browser, site) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url, { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true });
        await installLook(page);
        assert.equal(await page.evaluate(() => window.m3Page.scenes[0]), 'Splash');
        await sleep(1200);
        const splash = await canvasLook(page);
        assert.ok(splash.colours >= 8, 'the splash shows ' + splash.colours + ' colours');
        await waitScene(page, 'MainMenu', 10000);
        await sleep(1500);
        // On a busy machine the menu's fade-in may still be running 1.5 s in: look again every
        // half second, for at most 8 s, until it matches or stops changing.
        const reference = await referenceLook(page, 'main-menu.png');
        let menu = await canvasLook(page);
        let difference = gridDifference(menu, reference);
        for (let tries = 0; difference >= 24 && tries < 16; ++tries) {
            await sleep(500);
            const again = await canvasLook(page);
            const settled = gridDifference(again, menu) < 0.5;
            menu = again;
            difference = gridDifference(menu, reference);
            if (settled) break;
        }
        assert.ok(menu.colours >= 64, 'the main menu shows only ' + menu.colours + ' colours');
        assert.ok(difference < 24, 'the main menu differs from the desktop one by ' + difference.toFixed(1) + ' on average');
        assert.ok(gridDifference(menu, splash) > 8, 'the main menu looks like the splash');
        await context.close();
    },

    // On phone screens of two and three device pixels per CSS pixel the canvas holds two pixels
    // per CSS pixel each way (at two a pixel for each of the screen's: sharp, not scaled up by
    // the browser; three is drawn at two, as it costs too much), the game fills the screen's
    // letterbox as on a screen of one (what the screen shows looks like the desktop's main
    // menu), and the name field takes a tap and a mouse click where the screen shows it.
    async highDensityScreensShowTheWholeGame(browser, site) {
        for (const [ratio, drawn] of [[2, 2], [3, 2]]) {
            const context = await browser.createBrowserContext();
            const page = await openPage(context, site.url, { ...phone, deviceScaleFactor: ratio });
            await installLook(page);
            await waitScene(page, 'MainMenu', 10000);
            await sleep(2500);  // the menu's fade and the banner's arrival are over
            const pixels = await page.evaluate(() => {
                const c = document.getElementById('canvas');
                return [c.width, c.height, c.clientWidth, c.clientHeight];
            });
            assert.deepEqual(pixels, [phone.width * drawn, phone.height * drawn, phone.width, phone.height],
                'at a pixel ratio of ' + ratio + ' the canvas (pixels, CSS size)');
            const reference = await referenceLook(page, 'main-menu.png');
            for (const [what, look] of [['screen', await screenLook(page)], ['canvas', await canvasLook(page)]]) {
                const difference = gridDifference(look, reference);
                assert.ok(difference < 24, 'at a pixel ratio of ' + ratio + ' the ' + what + ' differs from the main menu by ' + difference.toFixed(1) + ' on average');
            }
            const field = await restingPointOf(page, 'NameField');
            await tap(page, field);
            await waitFor(page, () => window.m3Page.textFocus && document.activeElement.id === 'text-input', null, 5000);
            await page.keyboard.sendCharacter('A');
            await page.keyboard.press('Enter');
            await waitFor(page, () => !window.m3Page.textFocus, null, 5000);
            await page.mouse.click(field[0], field[1]);
            await waitFor(page, () => window.m3Page.textFocus, null, 5000);
            await context.close();
        }
    },

    // A typed name and PLAY, by touch, reach Level1; a swap by touch on its board scores.
    async touchReachesALevelAndSwapScores(browser, site) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url + '?seed=7');
        await waitScene(page, 'MainMenu');
        await sleep(1500);
        await shoot(page, 'web-main-menu.png');
        await enterNameAndPlay(page, 'Ana');
        await shoot(page, 'web-level-start.png');
        await startLevel(page);
        const before = await swapOnce(page);
        assert.equal(before.game.score, 0);
        await waitFor(page, () => window.m3Page.probe([]).game.score > 0, null, 10000);
        await sleep(1500);
        await shoot(page, 'web-level.png');
        await context.close();
    },

    // A phone's on-screen keyboard types into the name field: a tap on the field focuses the
    // page's hidden text input, whose edits (inserted text, a deletion, no key events) reach the
    // field; Enter ends the edit, saves the name and lets the input go. A second tap selects the
    // whole name, in the field and in the input alike, so the next letter replaces it.
    async phoneKeyboardTypesTheName(browser, site) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url);
        await waitScene(page, 'MainMenu');
        const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id === 'text-input');
        const field = await pointOf(page, 'NameField');
        await tap(page, field);
        await waitFor(page, () => window.m3Page.textFocus && document.activeElement.id === 'text-input', null, 5000);
        for (const c of 'Liam') await page.keyboard.sendCharacter(c);
        await page.evaluate(() => document.execCommand('delete'));  // the keyboard's backspace
        await page.keyboard.press('Enter');
        await waitFor(page, () => /"playerName":"Lia"/.test(window.m3Page.probe([]).save || ''), null, 5000);
        assert.equal(await focused(), false, 'the hidden input keeps the keyboard after the edit ended');
        await tap(page, field);
        await waitFor(page, () => { const t = document.getElementById('text-input'); return window.m3Page.textFocus && t.value === 'Lia' && t.selectionStart === 0 && t.selectionEnd === 3; }, null, 5000);
        await page.keyboard.sendCharacter('Ø');
        await page.keyboard.press('Enter');
        await waitFor(page, () => /"playerName":"Ø"/.test(window.m3Page.probe([]).save || ''), null, 5000);
        await context.close();
    },

    // What the game saved (the name, a level unlocked by a win) is there after a reload, and a
    // second tab of the game plays without saving and says so.
    async reloadKeepsNameAndUnlockedLevel(browser, site) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url + '?seed=7');
        assert.equal(await page.evaluate(() => window.m3Page.saving), true);
        await enterNameAndPlay(page, 'Rui');
        await startLevel(page);
        // Plays the suggested swaps until the level is won (Level1 takes about ten).
        for (let moves = 0; moves < 40; ++moves) {
            const p = await probe(page);
            if (p.game.won || (p.game.gameOver && !p.game.won)) break;
            if (!p.swap || !p.board.inputEnabled || p.board.isRefilling) { await sleep(150); --moves; continue; }
            await swipe(page, p.swap.from, p.swap.to);
            await sleep(400);
        }
        // A win stores the next level's unlock ("Level" + number = 1).
        await waitFor(page, () => Object.keys(window.m3Page.probe([]).prefs || {}).some((k) => /^Level\d+$/.test(k)), null, 30000);
        const unlocks = Object.entries((await probe(page)).prefs).filter(([k]) => /^Level\d+$/.test(k));
        await waitFor(page, () => !window.m3Page.storing, null, 5000);
        const second = await openPage(context, site.url);
        assert.equal(await second.evaluate(() => window.m3Page.saving), false);
        assert.match(await second.evaluate(() => document.getElementById('notice').textContent), /without saving/);
        await second.close();
        await page.reload();
        await page.waitForFunction(() => window.m3Page && window.m3Page.firstFrameMs, { timeout: 30000 });
        const after = await probe(page);
        for (const [key, value] of unlocks) assert.equal(after.prefs[key], value, key + ' is kept: ' + JSON.stringify(after.prefs));
        assert.ok(unlocks.length > 0 && unlocks.every(([, v]) => v === 1));
        assert.match(after.save || '', /"playerName":"Rui"/);
        await context.close();
    },

    // A damaged data file gives the error message, not a blank canvas.
    async brokenDataFileShowsTheMessage(browser, site) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url + 'broken/');
        const text = await page.evaluate(() => !document.getElementById('message').hidden && document.getElementById('message-text').textContent);
        assert.ok(text, 'no message shows');
        assert.match(text, /build\.json/);
        await shoot(page, 'web-broken-data.png');
        await context.close();
    },

    // Sound starts silent and begins on the first tap: until then the browser's audio context
    // is held and the game mixes nothing; after a tap the context runs and the game's mixer,
    // called back by the browser, follows the level's music. Nothing is queued ahead.
    async soundBeginsOnTheFirstTap(browser, site) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url + '?scene=Level7&seed=7', phone);
        await waitScene(page, 'Level7');
        await waitFor(page, () => window.Module.SDL2 && window.Module.SDL2.audioContext, null, 5000);
        await sleep(500);
        const sound = () => page.evaluate(() => ({ state: Module.SDL2.audioContext.state, ...window.m3Page.probe([]).sound }));
        assert.deepEqual(await sound(), { state: 'suspended', voices: 0, queuedMs: 0 });
        await tap(page, [4, 4]);  // the letterbox's margin: a tap that presses nothing
        await waitFor(page, () => Module.SDL2.audioContext.state === 'running' && window.m3Page.probe([]).sound.voices > 0, null, 5000);
        assert.equal((await sound()).queuedMs, 0);
        await context.close();
    },

    // The web build's save file for a record is, byte for byte, the one the desktop build
    // writes (tests/web/save-record.txt, which a desktop test checks too): same text, same
    // SHA-256, which is also node's (OpenSSL's) digest of the record with an empty hashValue.
    async saveDigestMatchesTheDesktop(browser, site) {
        const context = await browser.createBrowserContext();
        const page = await openPage(context, site.url);
        const text = await page.evaluate(() => Module.ccall('m3_save_text', 'string',
            ['number', 'string', 'number', 'number', 'number'], [Module.game, 'Zoë ✓', 0.8, 0.25, 1]));
        const record = JSON.parse(text);
        const canonical = text.replace('"hashValue":"' + record.hashValue + '"', '"hashValue":""');
        assert.equal(record.hashValue, crypto.createHash('sha256').update(canonical, 'utf8').digest('hex'));
        const desktop = fs.readFileSync(new URL('./save-record.txt', import.meta.url), 'utf8').trim();
        assert.equal(text, desktop);
        await context.close();
    },
};

const limits = { splashThenMainMenu: 60, highDensityScreensShowTheWholeGame: 60, touchReachesALevelAndSwapScores: 90, phoneKeyboardTypesTheName: 45, reloadKeepsNameAndUnlockedLevel: 180,
    brokenDataFileShowsTheMessage: 45, saveDigestMatchesTheDesktop: 45, soundBeginsOnTheFirstTap: 45 };

const site = await serve(pageDir, refDir);
const browser = await launch();
let failed = 0;
try {
    for (const [name, test] of Object.entries(tests)) {
        if (only && name !== only) continue;
        const start = Date.now();
        try {
            await withTimeout(test(browser, site), limits[name] * 1000, name);
            console.log('ok   ' + name + ' (' + ((Date.now() - start) / 1000).toFixed(1) + ' s)');
        } catch (e) {
            failed += 1;
            console.log('FAIL ' + name + ': ' + (e.stack || e));
            break;
        }
    }
} finally {
    await browser.close();
    site.server.close();
}
process.exit(failed ? 1 : 0);
